#pragma once
// How the widgets and screens measure and draw their picture surfaces and the
// render target: whole pixels, no flip, and no surface (or no device) is simply
// nothing.
#include "graphics/device/ICGraphics.h"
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

// The size of the device's render target; 0 x 0 without a device or a target.
inline void TargetSize(int& w, int& h) {
    ICGraphics* device = ICGraphics::GetInstance();
    SurfaceSize(device ? device->GetTargetSurface() : nullptr, w, h);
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
