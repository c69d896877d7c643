#pragma once
// How the widgets measure and draw their picture surfaces: whole pixels, no
// flip, and no surface (or no 2D device) is simply nothing.
#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/ICGraphics2d.h"

namespace widgetdraw {

// The surface's size in pixels; 0 x 0 without one.
inline void SurfaceSize(ICRenderSurface* s, int& w, int& h) {
    unsigned uw = 0, uh = 0;
    if (s) s->GetWidthAndHeight(uw, uh);
    w = static_cast<int>(uw);
    h = static_cast<int>(uh);
}

// The surface with its top-left corner at (x, y).
inline void DrawAt(ICRenderSurface* s, int x, int y) {
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (!g || !s) return;
    g->PushTransform();
    g->Translate(x * 0x10000, y * 0x10000);
    g->Draw(*s, ICGraphics2d::Flip_None, nullptr);
    g->PopTransform();
}

}  // namespace widgetdraw
