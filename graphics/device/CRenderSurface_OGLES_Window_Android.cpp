/*
 * Sets up and binds the surface that stands for the screen. Initialize checks a parameter list,
 * but takes the size and formats from the applet and creates placeholder buffers with them. Bind
 * hands the surface to the device, leaving an off-screen framebuffer first if one was the target.
 * Lock and Unlock keep a count beside the inherited lock bits.
 */
#include "graphics/device/CRenderSurface_OGLES_Window_Android.h"

#include "graphics/device/CGraphics_HAL.h"
#include "graphics/device/CGraphics_OGLES.h"
#include "graphics/device/kavjni_tools.h"
#include "platform/core/CApplet.h"

CRenderSurface_OGLES_Window_Android::CRenderSurface_OGLES_Window_Android() {
    // The base CRenderSurface_SW sets the software bit, and FillDescription tests that bit before
    // the hardware one, so it has to be cleared here for the surface to be described as hardware.
    m_flags = (m_flags & ~(Flag_OffScreen | Flag_Software)) | Flag_Window | Flag_Hardware | Flag_TargetableByHardware;
}

CRenderSurface_OGLES_Window_Android::~CRenderSurface_OGLES_Window_Android() {
    CRenderSurface_OGLES_Window_Android::Destroy();
}

int CRenderSurface_OGLES_Window_Android::Destroy() { return CRenderSurface_OGLES_Texture::Destroy(); }

int CRenderSurface_OGLES_Window_Android::Initialize(const Param* params) {
    Destroy();
    bool colorFormatGiven = false;
    for (const Param* p = params; p && p->id != Param_End; ++p) {
        // Only the low byte counts, so 0x100 reads as false. A false full-screen entry does not
        // undo an earlier true one.
        const bool on = (p->value & 0xFF) != 0;
        switch (p->id) {
            case Param_FullScreen:
                if (on) m_flags |= Flag_FullScreen;
                break;
            case Param_MipMappable:
                if (on) {
                    Destroy();
                    return 0;
                }
                break;
            case Param_ColorBufferFormat:
                // Only the presence of the entry matters; its value is never read.
                m_flags |= Flag_ColorBufferSupport;
                colorFormatGiven = true;
                break;
            case Param_DepthBufferFormat: m_flags |= Flag_DepthBufferSupport; break;
            case Param_StencilBufferFormat: m_flags |= Flag_StencilBufferSupport; break;
            default: break;
        }
    }
    const CApplet* applet = CApplet::m_pThis;
    // A null or empty list ends here too, because neither condition can then be met.
    if (!(m_flags & Flag_FullScreen) || !colorFormatGiven || !applet) {
        Destroy();
        return 0;
    }
    const unsigned short width = static_cast<unsigned short>(applet->GetWidth());
    const unsigned short height = static_cast<unsigned short>(applet->GetHeight());
    // The screen always has a depth buffer; the host swaps and discards.
    m_flags |= Flag_DepthBufferSupport | Flag_SwapTrue | Flag_SwapDiscard;
    const RSBFormat formats[FormatCount] = {CApplet::sm_glColorDepth, CApplet::sm_glDepthFormat,
                                            CApplet::sm_glStencilFormat};
    ICGraphics::GetInstance();
    CreatePlaceholderBuffers(formats, width, height);
    m_flags |= Flag_Initialized;
    m_lockCount = 0;
    return 1;
}

void CRenderSurface_OGLES_Window_Android::Bind() {
    CGraphics_HAL* device = CGraphics_HAL::GetDevice();
    if (!device) return;
    CGraphics_OGLES* hardware = device->GetHardwareDevice();
    // The old target must be read before SetCurrentTarget below replaces it.
    ICRenderSurface* previous = hardware ? hardware->m_pCurrentTarget : device->m_pCurrentTarget;
    if (previous == this) return;
    // A render-to-texture target left its framebuffer bound; drawing meant for the
    // screen would land in its texture.
    if (previous && (static_cast<CRenderSurface*>(previous)->m_flags & Flag_TargetableByHardware) &&
        !(static_cast<CRenderSurface*>(previous)->m_flags & Flag_Window))
        glBindFramebufferOES_Android(GL_FRAMEBUFFER_OES, 0);
    device->SetCurrentTarget(this);
}

int CRenderSurface_OGLES_Window_Android::Lock(unsigned char** pixels, int& pitch, LockType, const CRectangle* rect) {
    // Without a lock already held, FetchFromBuffer is not called, so the lines below must clear
    // the outputs themselves.
    if (IsLocked() && FetchFromBuffer(BufferColor, pixels, pitch, rect)) {
        ++m_lockCount;
        m_flags |= Flag_Locked;
        return 1;
    }
    if (pixels) *pixels = nullptr;
    pitch = 0;
    return 0;
}

void CRenderSurface_OGLES_Window_Android::Unlock() {
    if (!IsLocked()) return;
    // Nested locks need as many unlocks: with a count of 2, the first call leaves 1 and returns,
    // the second goes on to reset the colour buffer.
    if (--m_lockCount > 0) return;
    m_lockCount = 0;
    if (CRenderSurfaceBuffer* buffer = GetColorBuffer())
        InitializePlaceholder(*buffer, buffer->m_format, buffer->m_width, buffer->m_height);
    m_flags &= ~Flag_Locked;
}

int CRenderSurface_OGLES_Window_Android::GetWidthAndHeight(unsigned int& width, unsigned int& height) {
    const CRenderSurfaceBuffer* buffer = GetColorBuffer();
    // Unlike the inherited version, this looks at the colour buffer alone and writes zeros when
    // there is none.
    width = buffer ? buffer->m_width : 0;
    height = buffer ? buffer->m_height : 0;
    return buffer ? 1 : 0;
}
