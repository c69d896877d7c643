// The zlib input stream: u32 inflated size, u32 packed length, then the bytes,
// read with a mix of reads and skips the input's first byte picks.
#include "platform/io/CArrayInputStream.h"
#include "platform/io/CZipInputStream.h"
#include "support/FuzzApp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApp app;
    if (!app.ok() || size < 9)
        return 0;
    const uint8_t mode = data[0];
    CArrayInputStream source;
    source.Open(data + 1, static_cast<unsigned>(size - 1));
    uint32_t inflated = source.ReadUInt32();
    uint32_t packed = source.ReadUInt32();
    // The pack reader bounds what it opens by the bytes present; so does this.
    inflated %= 1u << 20;
    if (packed > source.Available())
        packed = source.Available();
    CZipInputStream zip;
    if (!zip.Open(source, packed, inflated))
        return 0;
    unsigned char buffer[3000];
    unsigned step = 1 + (mode & 0x3F) * 40;
    while (zip.Available() > 0 && !zip.HasError()) {
        if (mode & 0x80)
            zip.Skip(step);
        else
            zip.Read(buffer, step < zip.Available() ? step : zip.Available());
        step = step * 7 % 2999 + 1;
    }
    zip.Close();
    return 0;
}
