#pragma once
// The platform's graphics device: CGraphics_HAL forwards the drawing operations to
// the hardware device it owns, CGraphics_Android builds the hardware device, the
// listener for the graphics events and the window surface.
#include "graphics/device/CGraphicsAbstract.h"

class CEvent;
class CEventListener;
class CGraphics_OGLES;

// Graphics events the device listens for; nothing in the module queues the last two.
enum : uint32_t {
    EVENT_RENDER_SURFACE_CHANGED = 0x32B482C3,
};

class CGraphics_HAL : public CGraphicsSingleton {
public:
    CGraphics_HAL() {}
    // The owner runs Destroy first; the destructor does not.
    ~CGraphics_HAL() override {}

    ICRenderSurface* GetTargetSurface() const override;
    // These three act only while the hardware device has a render target.
    void RenderBegin(const RenderBeginSettings* settings) override;
    void RenderEnd() override;
    void ClearBuffers(unsigned int mask) override;
    void SetClearColor(int a, int r, int g, int b) override;
    void SetClearColor(const Color_ARGB_fixed& color) override;
    void SetClearColor(unsigned int argb) override;
    void SetClearDepth(int depth) override;
    void SetClearStencil(int stencil) override;
    const Description* GetDescription(Abstraction layer) const override;
    const CStrChar* GetVersion(Abstraction layer) const override;

    // Creates the hardware device and stores its readiness; the readiness.
    int InitializeHardware(const Param* params);
    void DestroyHardware();

    // Records the render target in the facade and in its hardware device.
    void SetCurrentTarget(ICRenderSurface* surface);
    CGraphics_OGLES* GetHardwareDevice() const { return m_pHardware; }

    // The application's device as this class (every device of the platform is
    // one); null without an application.
    static CGraphics_HAL* GetDevice();

protected:
    // Owned; null until InitializeHardware.
    CGraphics_OGLES* m_pHardware = nullptr;
};

class CGraphics_Android : public CGraphics_HAL {
public:
    // Name handle of the device's listener ("Graphics").
    static const uint32_t kListenerHandle;
    static constexpr int kListenerPriority = 0x3FFFFFFF;

    CGraphics_Android() {}
    ~CGraphics_Android() override {}

    // 1 on success; 0 after Destroy when refused, when a window-to-display scale
    // is 0, or when the listener, the hardware device or the window surface cannot
    // be made.
    int Initialize(const Param* params) override;
    void Destroy() override;
    void SwapBuffers() override {}

    // Initialises the surface as the full-screen window surface in r5g6b5.
    int InitializeWindowSurface(ICRenderSurface& surface);

    // The listener's callback: a graphics-surface reset re-initialises and binds
    // the window surface (handled); every other event is not handled.
    static unsigned char HandleEvent(CEvent* event, CEventListener* listener);
};
