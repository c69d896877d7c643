#pragma once
// What the game's screens and widgets share besides the menu art: front-end
// images taken from the resource manager by id (linear magnification where a
// widget draws them scaled), the logical screen size, the game's fonts and the
// render pass's frame-open flag of the application.
#include "graphics/render2d/CGraphicFont.h"

#include <cstdint>

class ICRenderSurface;

class CRK_FrontendUtil {
public:
    // The image's surface, held until ReleaseImage; null when the pack has no
    // image under the id. With linear set the texture is made with linear
    // magnification, and the filter is nearest again afterwards.
    static ICRenderSurface* CreateImage(uint32_t id, bool linear);
    // Gives back an image CreateImage handed out and clears the pointer; nothing
    // for a null one.
    static void ReleaseImage(uint32_t id, ICRenderSurface*& image);
    // The surface's size; 0 x 0 for none.
    static void ImageSize(ICRenderSurface* image, int& w, int& h);

    // The logical screen the game lays out in: the game context's, else the
    // graphics device's target.
    static void GetScreenSize(int& w, int& h);
    // The render target's size (what widget screens place themselves in).
    static void GetTargetSize(int& w, int& h);

    // The eased share of a transition clock ms into duration, 16.16 from 0 to
    // 0x10000: (1 - sin(90 deg + ms / duration x 180 deg)) / 2.
    static int EaseFraction(int ms, int duration);

    // The game's font 0-4; null when the pack has none.
    static CGraphicFont* GetFont(int index);

    // The application's frame-open byte: set while a screen holds the 2D frame of
    // this render pass open. Without the game's application (a screen shown on
    // its own) a byte of the front end's stands in.
    static unsigned char& FrameOpenFlag();
};
