// The number parsers: ranges in every base and leading-zero rule, and the
// atoi-like conversions of the string utilities.
#include "platform/text/CStrUtil.h"
#include "platform/text/CStrWChar.h"
#include "platform/text/CStrWCharRange.h"
#include "support/FuzzApp.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApp app;
    if (!app.ok())
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* begin = text.data();
    const char* end = begin + text.size();
    static const unsigned kBases[] = {0, 1, 2, 8, 10, 16, 36, 37};
    for (unsigned base : kBases)
        for (unsigned char strict = 0; strict < 2; ++strict) {
            CStrWCharRange r(begin, end);
            unsigned u = 0;
            CNumberParser::ParseUInt(r, u, base, strict);
            CStrWCharRange s(begin, end);
            int v = 0;
            CNumberParser::ParseInt(s, v, base, strict);
        }
    CStrUtil::ParseInt(begin, int(text.size()));
    CStrUtil::ParseInt(begin, -1);  // whole text: the string holds its own NUL
    CStrWChar wide;
    wide.Concatenate(text.c_str());
    CStrUtil::ParseInt(wide, 0);
    CStrUtil::ParseInt(wide, 3);
    return 0;
}
