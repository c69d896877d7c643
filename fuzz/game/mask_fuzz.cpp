// The trip map's area mask: any bytes through the bitmap reader, then pixels
// read inside, at the edges and outside the image it reports, each taken to an
// area as the map does.
#include "game/hunt/CBitmapLoader.h"
#include "game/hunt/CGPSMapScreen.h"
#include "platform/io/CArrayInputStream.h"
#include "support/FuzzApp.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApp app;
    if (!app.ok() || size > 0x7FFFFFFF)
        return 0;
    CArrayInputStream stream;
    stream.Open(data, static_cast<unsigned>(size));
    CBitmapLoader mask;
    if (!mask.Load(&stream))
        return 0;
    const int w = mask.GetWidth();
    const int h = mask.GetHeight();
    // A corner of the image (the header may claim far more pixels than it holds).
    for (int y = 0; y < std::min(h, 48); ++y)
        for (int x = 0; x < std::min(w, 48); ++x)
            CGPSMapScreen::AreaOfColour(mask.GetPixelARGB(x, y));
    const int probes[][2] = {{w - 1, h - 1}, {w, 0}, {0, h}, {-1, 0}, {0, -1}, {w / 2, h / 2}, {w - 1, 0}, {0, h - 1}};
    for (const auto& p : probes)
        CGPSMapScreen::AreaOfColour(mask.GetPixelARGB(p[0], p[1]));
    return 0;
}
