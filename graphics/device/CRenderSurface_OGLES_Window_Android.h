#pragma once
// The window surface: stands for the host's GL surface. It has the logical screen
// size and the host's colour, depth and stencil formats; its buffers describe them
// and hold no pixels. Binding it makes the screen the render target.
#include "graphics/device/CRenderSurface_OGLES_Texture.h"

class CRenderSurface_OGLES_Window_Android : public CRenderSurface_OGLES_Texture {
public:
    CRenderSurface_OGLES_Window_Android();
    ~CRenderSurface_OGLES_Window_Android() override;

    // Needs full screen and a colour format, refuses mip-mapping; the formats
    // become the host's whatever the list says. 0 (destroyed) without an applet.
    int Initialize(const Param* params) override;
    int Destroy() override;
    // Makes the screen the current target of the device. Coming from a
    // render-to-texture target, the screen's framebuffer is bound again.
    void Bind() override;
    // Only a surface that is already locked is fetched; the screen's pixels live
    // in GL, so a first lock is refused (null pointer, pitch 0, result 0).
    int Lock(unsigned char** pixels, int& pitch, LockType type, const CRectangle* rect) override;
    void Unlock() override;
    // The colour buffer's size; 0 without one.
    int GetWidthAndHeight(unsigned int& width, unsigned int& height) override;
    void UpdateTextureWithTarget() override {}

    int GetLockCount() const { return m_lockCount; }

private:
    int m_lockCount = 0;
};
