#pragma once
// Decodes one input into a pixel buffer the ways the module does: as a texture
// (padded to powers of two, bottom row first, the device's 8888 format) and with
// a placement, colour key and format chosen by the input's last byte.
#include "graphics/pixels/CBlitUtil.h"
#include "graphics/pixels/CRenderSurfaceBuffer.h"
#include "platform/core/np_memory.h"
#include "platform/io/CArrayInputStream.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

inline void FuzzDecodeImage(const uint8_t* data, size_t size, uint32_t mime)
{
    typedef CRenderSurfaceBuffer RSB;
    CBlitUtil_AddBlitOps_OGLES();
    const uint8_t choice = size > 0 ? data[size - 1] : 0;
    static const RSBFormat kFormats[4] = {ColorFormat_A8B8G8R8, ColorFormat_R5G6B5, ColorFormat_B8G8R8,
                                          ColorFormat_P256A8R8G8B8};
    for (int pass = 0; pass < 2; ++pass) {
        CArrayInputStream stream;
        stream.Open(data, static_cast<unsigned>(size));
        RSB::SourceStreamDesc d;
        std::memset(&d, 0, sizeof d);
        d.stream = &stream;
        d.mimeKey = mime;
        RSBFormat format = ColorFormat_A8B8G8R8;
        unsigned char pad = 1;
        if (pass == 0) {
            d.reverseRows = 1;
        } else {
            d.transpose = choice & 1;
            d.mirror = (choice >> 1) & 1;
            d.reverseRows = (choice >> 2) & 1;
            d.colorKeyEnabled = (choice >> 3) & 1;
            d.colorKey = 0x00FF00FF;
            format = kFormats[(choice >> 4) & 3];
            pad = (choice >> 6) & 1;
        }
        void* palette = nullptr;
        RSB buffer;
        const int ok = buffer.Initialize(format, 0, 0, pad, &palette, &d,
                                         (choice & 0x80) ? RSB::PitchNegative : RSB::PitchPositive, 0, nullptr);
        (void)ok;
        stream.Close();
        if (palette != nullptr)
            np_free(palette);
    }
}
