#pragma once
// The part of a decoded buffer beyond the image (the columns right of it and the
// rows below it, up to the allocated, power-of-two size) goes to GL with the
// texture and is sampled at the image's edges by linear filtering: the decoders
// make it transparent black instead of leaving whatever the heap held.
#include "graphics/pixels/CRenderSurfaceBuffer.h"
#include "platform/core/np_memory.h"

#include <stdint.h>

inline void ClearBufferPadding(CRenderSurfaceBuffer& b)
{
    if (b.m_pPixels == nullptr || b.m_pitch == 0)
        return;
    const int bpp = CRenderSurfaceBuffer::BytesPerPixel(b.m_format);
    const unsigned rowBytes = static_cast<unsigned>(b.m_pitch < 0 ? -b.m_pitch : b.m_pitch);
    // 4-bit formats hold two pixels a byte.
    const unsigned imageBytes = bpp != 0 ? unsigned(b.m_width) * unsigned(bpp) : (unsigned(b.m_width) + 1) / 2;
    for (unsigned y = 0; y < b.m_allocHeight; ++y) {
        uint8_t* row = b.m_pPixels + static_cast<intptr_t>(y) * b.m_pitch;
        const unsigned from = y < b.m_height ? imageBytes : 0;
        if (from < rowBytes)
            np_memset(row + from, 0, rowBytes - from);
    }
}
