#pragma once
// Surfaces whose pixels are their colour buffer in memory: pixel access with an
// optional rectangle, colour format, size and description. The OpenGL ES surfaces
// and the window surface inherit these operations. The off-screen software
// surface is part of the surface model; this platform's factory never makes one.
#include "graphics/device/CRenderSurface.h"

class CRenderSurface_SW : public CRenderSurface {
public:
    enum { BufferColor = 0, BufferDepth = 1, BufferStencil = 2 };

    CRenderSurface_SW() { m_flags |= Flag_Software | Flag_TargetableBySoftware; }
    ~CRenderSurface_SW() override {}

    ICGraphics::Abstraction GetAbstraction() override { return ICGraphics::Software; }
    void UpdateTextureWithTarget() override {}
    // The colour buffer's memory, moved to the rectangle when one is given; the
    // lock bits are set. A rectangle outside the surface, or a buffer without
    // memory, gives a null pointer and pitch 0 and leaves the surface unlocked.
    int Lock(unsigned char** pixels, int& pitch, LockType type, const CRectangle* rect) override;
    // One Unlock ends any number of Lock calls.
    void Unlock() override;
    ColorFormat GetColorFormat() override;
    // Of the first buffer present among colour, depth and stencil.
    int GetWidthAndHeight(unsigned int& width, unsigned int& height) override;
    int GetDescription(Description& description) override;

    // Lock's pointer arithmetic on one buffer (colour, depth or stencil) without
    // touching the lock bits; 1/0.
    int FetchFromBuffer(unsigned int index, unsigned char** pixels, int& pitch, const CRectangle* rect);

protected:
    // The description fields that every surface fills alike; 0 when the
    // abstraction or type is unknown or the size unavailable.
    int FillDescription(Description& d);
    // The pointer of the rectangle inside a buffer of this surface's size, or null.
    unsigned char* AddressOf(const CRenderSurfaceBuffer& buffer, const CRectangle* rect);
};

class CRenderSurface_SW_OffScreen : public CRenderSurface_SW {
public:
    CRenderSurface_SW_OffScreen() { m_flags |= Flag_OffScreen; }
    ~CRenderSurface_SW_OffScreen() override {}

    // Destroys the surface first; on any error it is destroyed again and 0 returned.
    int Initialize(const Param* params) override;
};
