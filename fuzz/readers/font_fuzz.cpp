// Bitmap-font metrics, then the look-ups and measuring that use them.
#include "graphics/render2d/CGraphicFont.h"
#include "support/FuzzApp.h"

// Parses the input as metrics and, only if the font then reports having some, measures a fixed
// text and asks about every char value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApp app;
    if (!app.ok())
        return 0;
    CGraphicFont font;
    font.ParseFontMetrics(data, static_cast<unsigned>(size));
    if (font.HasMetrics()) {
        // The bytes from 0x80 up are negative where char is signed.
        static const char kText[] = "The quick brown fox\njumps over 12 lazy dogs!\t\xC3\xA9\x01\x7F\xFF";
        int fit = 0;
        font.MeasureTextWidth(kText, int(sizeof kText - 1), 200, &fit);
        // An int counter is needed, since an 8-bit one could never reach 256.
        for (int c = 0; c < 256; ++c) {
            font.GetChar(static_cast<char>(c));
            font.GetControlChar(static_cast<char>(c));
            font.GetWidth(static_cast<char>(c));
        }
        font.GetFontHeight();
        font.GetMinLineSpacing();
    }
    return 0;
}
