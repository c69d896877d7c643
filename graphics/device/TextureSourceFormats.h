#pragma once
// A texture surface's choice of buffer format for an image decoded without an
// explicit format, by the decoder's source format. The texture surface and
// mkpack's image check (which predicts what a pack's textures decode to) both
// take it from here, so that the tool cannot drift from the device.
#include "graphics/pixels/CRenderSurfaceBuffer.h"

#include <stddef.h>

// Fills the decoder's unkeyed and keyed format pairs for a device of a8b8g8r8
// colour (deep8888) or of r5g6b5 colour, with or without the keep-source-depth
// flag; without the flag both kinds of device choose alike.
inline void ChooseTextureSourceFormats(CRenderSurfaceBuffer::SourceStreamDesc& source, bool deep8888,
                                       bool keepSourceDepth) {
    // By source format: unkeyed (default, keep depth on r5g6b5, keep depth on
    // a8b8g8r8) and keyed (default, keep depth).
    struct Row {
        RSBFormat source;
        RSBFormat unkeyed;
        RSBFormat unkeyedDeep565;
        RSBFormat unkeyedDeep8888;
        RSBFormat keyed;
        RSBFormat keyedDeep;
    };
    static const Row kPolicy[] = {
        {ColorFormat_R5G6B5, ColorFormat_R5G6B5, ColorFormat_R5G6B5, ColorFormat_R5G6B5, ColorFormat_R5G5B5A1,
         ColorFormat_R5G5B5A1},
        {ColorFormat_R8G8B8, ColorFormat_R5G6B5, ColorFormat_R5G6B5, ColorFormat_B8G8R8, ColorFormat_R5G5B5A1,
         ColorFormat_A8B8G8R8},
        {ColorFormat_A8R8G8B8, ColorFormat_R4G4B4A4, ColorFormat_A8B8G8R8, ColorFormat_A8B8G8R8,
         ColorFormat_R4G4B4A4, ColorFormat_A8B8G8R8},
        {ColorFormat_P16X8R8G8B8, ColorFormat_R5G6B5, ColorFormat_R5G6B5, ColorFormat_B8G8R8, ColorFormat_R5G5B5A1,
         ColorFormat_A8B8G8R8},
        {ColorFormat_P16A8R8G8B8, ColorFormat_R4G4B4A4, ColorFormat_A8B8G8R8, ColorFormat_A8B8G8R8,
         ColorFormat_R4G4B4A4, ColorFormat_A8B8G8R8},
        {ColorFormat_P256X8R8G8B8, ColorFormat_R5G6B5, ColorFormat_R5G6B5, ColorFormat_B8G8R8, ColorFormat_R5G5B5A1,
         ColorFormat_A8B8G8R8},
        {ColorFormat_P256A8R8G8B8, ColorFormat_R4G4B4A4, ColorFormat_A8B8G8R8, ColorFormat_A8B8G8R8,
         ColorFormat_R4G4B4A4, ColorFormat_A8B8G8R8},
    };
    static_assert(sizeof kPolicy / sizeof kPolicy[0] <= CRenderSurfaceBuffer::kFormatPairs,
                  "the decoder takes at most kFormatPairs pairs");
    for (size_t i = 0; i < sizeof kPolicy / sizeof kPolicy[0]; ++i) {
        const Row& row = kPolicy[i];
        const RSBFormat unkeyed =
            keepSourceDepth ? (deep8888 ? row.unkeyedDeep8888 : row.unkeyedDeep565) : row.unkeyed;
        source.unkeyed[i] = {row.source, unkeyed};
        source.keyed[i] = {row.source, keepSourceDepth ? row.keyedDeep : row.keyed};
    }
}
