/*
 * Creates the application's graphics device on demand, builds and tears down its parts, and passes
 * drawing calls on to the hardware device. GetInstance finds or makes the device, but it is
 * unusable for drawing until Initialize has created the listener, the hardware device and the
 * bound window surface, in that order. A failure on the way goes through Destroy, which copes with
 * a half-built device. Later a surface reset event arrives at HandleEvent, which sets up and binds
 * the same window surface again.
 */
#include "graphics/device/CGraphics_HAL.h"

#include "graphics/device/CGraphics_OGLES.h"
#include "graphics/device/CRenderSurface_OGLES_Texture.h"
#include "graphics/device/CRenderSurface_OGLES_Window_Android.h"
#include "graphics/device/ICShader.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/CEvent.h"
#include "platform/core/CEventListener.h"
#include "platform/core/CHandleFactory.h"
#include "platform/core/ICCore.h"

const uint32_t CGraphics_Android::kListenerHandle = CHandleFactory::GetNameHandle("Graphics");

namespace {

// The graphics events the device registers for.
const uint32_t kGraphicsEvents[] = {EVENT_FOCUS_GAINED, EVENT_GRAPHICS_SURFACE_RESET, EVENT_RENDER_SURFACE_CHANGED};

// The window surface: full screen, lockable, r5g6b5 (the host's formats replace it).
const ICRenderSurface::Param kWindowSurfaceParams[] = {
    {ICRenderSurface::Param_FullScreen, 1},
    {ICRenderSurface::Param_Lockable, 1},
    {ICRenderSurface::Param_ColorBufferFormat, ColorFormat_R5G6B5},
    {ICRenderSurface::Param_End, 0},
};

// 1.0 / scale in 16.16: 2^32 / scale on 64 bits, kept in 32 bits.
int32_t Reciprocal(int32_t scale) {
    // The scale must not be 0, which Initialize rejects beforehand. A scale of 2.0 (0x20000) gives
    // 0x8000, which is 0.5.
    return static_cast<int32_t>(static_cast<uint32_t>((int64_t{1} << 32) / scale));
}

}  // namespace

// --- factories of the platform's graphics objects ---

ICGraphics* ICGraphics::CreateInstance() { return new CGraphics_Android(); }

// Looks in the application's cached pointer first, then in the singleton table, and creates a
// device only when both are empty. A device made here has not been initialised.
ICGraphics* ICGraphics::GetInstance() {
    CApp* app = CApplet::m_pApp;
    if (!app) return nullptr;
    if (app->m_pGraphics) return app->m_pGraphics;
    ICGraphics* device = nullptr;
    // The table yields the CSingleton base, which is not the first base of the device, so the cast
    // must go through CGraphicsSingleton to arrive at the right ICGraphics address.
    if (CSingleton* entry = CSingleton::GetFromSingletonTable(kSingletonKey))
        device = static_cast<CGraphicsSingleton*>(entry);
    else
        device = CreateInstance();
    app->m_pGraphics = device;
    return device;
}

// Returns a new surface that is not yet initialised, or null for the software layer.
ICRenderSurface* ICRenderSurface::CreateInstance(ICGraphics::Abstraction abstraction, Type type,
                                                 Targetability targetability) {
    if (abstraction == ICGraphics::Software) return nullptr;
    // The version is discarded, but GetInstance creates and caches the device here if there was
    // none.
    if (ICGraphics* device = ICGraphics::GetInstance()) device->GetVersion(ICGraphics::Hardware);
    // A window surface is chosen before targetability is looked at, so that argument matters for
    // textures only.
    if (type == Type_Window) return new CRenderSurface_OGLES_Window_Android();
    if (targetability == TargetableByHardwareRenderer || targetability == TargetableBySoftwareAndHardwareRenderers)
        return new CRenderSurface_OGLES_Texture_FBO();
    return new CRenderSurface_OGLES_Texture();
}

// No shader object is made for either layer, so callers must be ready for null.
ICShader* ICShader::CreateInstance(ICGraphics::Abstraction) { return nullptr; }

// --- the facade ---

CGraphics_HAL* CGraphics_HAL::GetDevice() { return static_cast<CGraphics_HAL*>(ICGraphics::GetInstance()); }

ICRenderSurface* CGraphics_HAL::GetTargetSurface() const {
    return m_pHardware ? m_pHardware->GetTargetSurface() : nullptr;
}

// Without a hardware device or a target the call does nothing, and the caller is not told.
void CGraphics_HAL::RenderBegin(const RenderBeginSettings* settings) {
    if (m_pHardware && m_pHardware->GetTargetSurface()) m_pHardware->RenderBegin(settings);
}

void CGraphics_HAL::RenderEnd() {
    if (m_pHardware && m_pHardware->GetTargetSurface()) m_pHardware->RenderEnd();
}

void CGraphics_HAL::ClearBuffers(unsigned int mask) {
    if (m_pHardware && m_pHardware->GetTargetSurface()) m_pHardware->ClearBuffers(mask);
}

// Clear values need no render target, unlike ClearBuffers. Without a hardware device they are
// dropped, not kept for later.
void CGraphics_HAL::SetClearColor(int a, int r, int g, int b) {
    if (m_pHardware) m_pHardware->SetClearColor(a, r, g, b);
}

void CGraphics_HAL::SetClearColor(const Color_ARGB_fixed& color) {
    if (m_pHardware) m_pHardware->SetClearColor(color);
}

void CGraphics_HAL::SetClearColor(unsigned int argb) {
    if (m_pHardware) m_pHardware->SetClearColor(argb);
}

void CGraphics_HAL::SetClearDepth(int depth) {
    if (m_pHardware) m_pHardware->SetClearDepth(depth);
}

void CGraphics_HAL::SetClearStencil(int stencil) {
    if (m_pHardware) m_pHardware->SetClearStencil(stencil);
}

const ICGraphics::Description* CGraphics_HAL::GetDescription(Abstraction layer) const {
    return layer == Hardware && m_pHardware ? m_pHardware->GetDescription(layer) : nullptr;
}

const CStrChar* CGraphics_HAL::GetVersion(Abstraction layer) const {
    return layer == Hardware && m_pHardware ? m_pHardware->GetVersion(layer) : nullptr;
}

// Overwrites m_pHardware, so an earlier device must have gone through DestroyHardware first.
int CGraphics_HAL::InitializeHardware(const Param* params) {
    m_pHardware = new CGraphics_OGLES_Android();
    // A device that fails to initialise stays in m_pHardware until Destroy releases it, as
    // Initialize does when it finds nothing ready.
    m_hardwareReady = m_pHardware ? static_cast<uint8_t>(m_pHardware->Initialize(params)) : 0;
    return m_hardwareReady;
}

// May be called repeatedly or with no device, since the pointer is tested and then cleared.
void CGraphics_HAL::DestroyHardware() {
    if (m_pHardware) {
        m_pHardware->Destroy();
        delete m_pHardware;
        m_pHardware = nullptr;
    }
    m_hardwareReady = 0;
}

// GetTargetSurface asks the hardware device, so its copy has to follow the facade's. A target set
// while there is no hardware device is recorded in the facade alone.
void CGraphics_HAL::SetCurrentTarget(ICRenderSurface* surface) {
    m_pCurrentTarget = surface;
    if (m_pHardware) m_pHardware->m_pCurrentTarget = surface;
}

// --- the platform device ---

int CGraphics_Android::Initialize(const Param* params) {
    // Starting again from a live device first releases its parts and restores the default scales.
    if (m_initialized) Destroy();

    // A null list is accepted and leaves the defaults in place; ids not listed below are passed
    // over.
    for (const Param* p = params; p && p->id != ParamEnd; ++p) {
        switch (p->id) {
            case ParamRefuse:
                // Only the low byte counts, so a value of 0x100 does not refuse.
                if (p->value & 0xFF) {
                    // Destroy clears m_refused, so the flag has to be set after it.
                    Destroy();
                    m_refused = 1;
                    return 0;
                }
                break;
            case ParamValue3: m_param3 = p->value; break;
            case ParamWindowToDisplayScaleX:
            case ParamWindowToDisplayScaleY:
                // The platform core gets the reciprocal of each scale; 0 has none.
                if (p->value == 0) {
                    // This also puts back the defaults for values taken from earlier parameters.
                    Destroy();
                    return 0;
                }
                (p->id == ParamWindowToDisplayScaleX ? m_windowToDisplayScaleX : m_windowToDisplayScaleY) =
                    static_cast<int32_t>(p->value);
                break;
            default: break;
        }
    }

    // Passing this as the context is what lets the static HandleEvent find its device.
    m_pEventListener = new CEventListener(kListenerHandle, this, &CGraphics_Android::HandleEvent, kListenerPriority);
    if (!m_pEventListener) {
        Destroy();
        return 0;
    }
    for (uint32_t id : kGraphicsEvents) m_pEventListener->Register(id, kListenerPriority);

    // The hardware device receives the same parameter list; its success is judged by the readiness
    // flags below.
    InitializeHardware(params);
    if (!m_softwareReady && !m_hardwareReady) {
        Destroy();
        return 0;
    }

    // Has to come before the surface is created, because m_defaultLayer selects the kind of
    // surface and the software layer would yield null.
    SetDefaultActiveAbstractionLayer(m_hardwareReady ? Hardware : Software);
    const ICRenderSurface::Targetability targetability =
        m_hardwareReady && m_softwareReady ? ICRenderSurface::TargetableBySoftwareAndHardwareRenderers
        : m_hardwareReady                  ? ICRenderSurface::TargetableByHardwareRenderer
                                           : ICRenderSurface::TargetableBySoftwareRenderer;
    m_pWindowSurface = ICRenderSurface::CreateInstance(m_defaultLayer, ICRenderSurface::Type_Window, targetability);

    // The core gets both directions of the scale, so that 2.0 is stored next to its reciprocal
    // 0.5. Without a core this step is left out and initialisation goes on.
    if (ICCore* core = CApplet::m_pCore) {
        core->m_windowToDisplayScaleX = m_windowToDisplayScaleX;
        core->m_windowToDisplayScaleY = m_windowToDisplayScaleY;
        core->m_displayToWindowScaleX = Reciprocal(m_windowToDisplayScaleX);
        core->m_displayToWindowScaleY = Reciprocal(m_windowToDisplayScaleY);
    }

    if (!m_pWindowSurface || !InitializeWindowSurface(*m_pWindowSurface)) {
        Destroy();
        return 0;
    }
    m_pWindowSurface->Bind();
    // Read from the surface after its initialisation, since the format it ends up with may differ
    // from the one requested.
    SetDefaultColorFormat(m_pWindowSurface->GetColorFormat());
    SetClearColor(0, 0, 0, 0);
    SetClearDepth(0x10000);
    SetClearStencil(0);
    // Set last, so the device counts as initialised only once all the steps above have succeeded.
    m_initialized = 1;
    return 1;
}

// Works from any stage of Initialize, as parts not yet made are null. The window surface is
// deleted while the hardware device still exists, so keep this order. The default layer and colour
// format are not reset.
void CGraphics_Android::Destroy() {
    delete m_pWindowSurface;
    m_pWindowSurface = nullptr;
    DestroyHardware();
    if (m_pEventListener) {
        m_pEventListener->UnregisterAll();
        delete m_pEventListener;
        m_pEventListener = nullptr;
    }
    m_refused = 0;
    m_param3 = kDefaultParam3;
    m_windowToDisplayScaleX = 0x10000;
    m_windowToDisplayScaleY = 0x10000;
    m_initialized = 0;
}

// Shared by Initialize and the reset handler, so both request the same parameters.
int CGraphics_Android::InitializeWindowSurface(ICRenderSurface& surface) {
    return surface.Initialize(kWindowSurfaceParams);
}

unsigned char CGraphics_Android::HandleEvent(CEvent* event, CEventListener* listener) {
    // The listener is registered for three events, but the other two end here as not handled.
    if (!event || !listener || event->m_eventId != EVENT_GRAPHICS_SURFACE_RESET) return 0;
    // The cast relies on the listener having been built with a CGraphics_Android as its context.
    CGraphics_Android* device = static_cast<CGraphics_Android*>(listener->m_pContext);
    if (device && device->m_pWindowSurface) {
        device->InitializeWindowSurface(*device->m_pWindowSurface);
        device->m_pWindowSurface->Bind();
    }
    // A reset counts as handled even when there is no window surface to restore.
    return 1;
}
