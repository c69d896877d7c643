/*
 * Drives OpenGL ES 1.x for the graphics facade: clears, limit queries, and the viewport and
 * projection of a render target. Initialize comes first and needs a current GL context; it takes
 * the parameters, reads version and limits into the capabilities and the description, registers
 * the blit operations and makes the hash table. In a frame, RenderBegin looks at the current
 * target's discarded flag and may call ClearBuffers, which uses the stored clear values. That flag
 * links the frame calls: discarding sets it, and clearing or beginning a frame drops it.
 */
#include "graphics/device/CGraphics_OGLES.h"

#include "graphics/pixels/CBlitUtil.h"
#include "graphics/device/CRenderSurface.h"
#include "graphics/device/kavjni_tools.h"
#include "platform/core/CApplet.h"
#include "platform/core/ICCore.h"
#include "platform/android/KavLog.h"
#include "platform/android/kavjni_globals.h"

#include <GLES/gl.h>

int32_t CGraphics_OGLES::sm_maxTextureSizeLimit = 0;

namespace {

// 16.16 component to 8 bits: below 0 is 0, 1.0 and above is 255.
uint32_t ComponentToByte(int c) {
    // The sign is tested before the cast, which would turn a negative value into a huge one. In
    // between, the top 8 fraction bits remain: 0x8000 (0.5) gives 128.
    if (c < 0) return 0;
    if (c >= 0x10000) return 255;
    return static_cast<uint32_t>(c) >> 8;
}

// What the platform core learns of the GL stack, in the core's order.
const unsigned char kCoreGlCapabilities[9] = {0, 1, 1, 1, 1, 1, 0, 0, 0};

const GLfixed kRotate90 = 0x5A0000;
const GLfixed kRotateMinus90 = static_cast<GLfixed>(0xFFA60000u);

}  // namespace

CGraphics_OGLES::CGraphics_OGLES() {}

// Destroy is not called here, since it ends in ReleaseDevice, which is pure virtual in this class,
// and the derived part is already gone when this runs.
CGraphics_OGLES::~CGraphics_OGLES() {
    m_registry.RemoveAll();
    m_hash.Destroy();
    m_version.ReleaseMemory();
}

void CGraphics_OGLES::Destroy() { ReleaseDevice(); }

void CGraphics_OGLES::RenderBegin(const RenderBeginSettings*) {
    if (m_pCurrentTarget) static_cast<CRenderSurface*>(m_pCurrentTarget)->m_flags &= ~CRenderSurface::Flag_ContentsDiscarded;
}

void CGraphics_OGLES::ClearBuffers(unsigned int mask) {
    if (!m_pCurrentTarget) return;
    CRenderSurface* target = static_cast<CRenderSurface*>(m_pCurrentTarget);
    GLbitfield bits = 0;
    if ((mask & ClearColorBuffer) && (target->m_flags & CRenderSurface::Flag_ColorBufferSupport)) {
        glClearColorx(m_clearColor.r, m_clearColor.g, m_clearColor.b, m_clearColor.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if ((mask & ClearDepthBuffer) && (target->m_flags & CRenderSurface::Flag_DepthBufferSupport)) {
        glClearDepthx(m_clearDepth);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if ((mask & ClearStencilBuffer) && (target->m_flags & CRenderSurface::Flag_StencilBufferSupport)) {
        glClearStencil(m_clearStencil);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    // A clear obeys the scissor box and the depth mask; the whole target is meant.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(bits);
    target->m_flags &= ~CRenderSurface::Flag_ContentsDiscarded;
}

void CGraphics_OGLES::SetClearColor(int a, int r, int g, int b) {
    // The fixed-point colour is kept unclamped for GL, while the packed copy is clamped: a
    // 0x10000, r 0x8000, g 0, b 0 packs to 0xFF800000.
    m_clearColor = Color_ARGB_fixed{a, r, g, b};
    m_clearColorPacked = ComponentToByte(a) << 24 | ComponentToByte(r) << 16 | ComponentToByte(g) << 8 |
                         ComponentToByte(b);
}

void CGraphics_OGLES::SetClearColor(const Color_ARGB_fixed& color) {
    SetClearColor(color.a, color.r, color.g, color.b);
}

void CGraphics_OGLES::SetClearColor(unsigned int argb) {
    m_clearColorPacked = argb;
    const uint32_t word = argb;
    m_clearColor.Make(ColorFormat_A8R8G8B8, &word);
}

const ICGraphics::Description* CGraphics_OGLES::GetDescription(Abstraction layer) const {
    return layer == Hardware ? &m_description : nullptr;
}

const CStrChar* CGraphics_OGLES::GetVersion(Abstraction layer) const {
    return layer == Hardware ? &m_version : nullptr;
}

int32_t CGraphics_OGLES::QueryMaxTextureSize() {
    // With a limit of 2048, a GL value of 8192 becomes 2048 and one of 1024 stays. The size starts
    // at 0 because a failed query leaves it unwritten.
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    if (sm_maxTextureSizeLimit > 0 && size > sm_maxTextureSizeLimit) size = sm_maxTextureSizeLimit;
    return size;
}

void CGraphics_OGLES::SetWidthAndHeightMappedViewportAndOrthoProjection(CRenderSurface& surface) {
    unsigned int w = 0;
    unsigned int h = 0;
    surface.GetWidthAndHeight(w, h);
    const GLfixed fw = static_cast<GLfixed>(w << 16);
    const GLfixed fh = static_cast<GLfixed>(h << 16);

    int orientation = ICCore::ORIENTATION_UPRIGHT;
    const ICCore* core = CApplet::m_pCore;
    // Only a window surface follows the display; other surfaces keep the upright mapping even
    // while rotation is on.
    if ((surface.m_flags & CRenderSurface::Flag_Window) && core && core->m_bDisplayRotation)
        orientation = core->m_displayOrientation;

    switch (orientation) {
        case ICCore::ORIENTATION_UPRIGHT:
            glViewport_Android(0, 0, w, h);
            glMatrixMode_Android(GL_PROJECTION);
            glLoadIdentity_Android();
            // Bottom is the height and top is 0, so y grows downwards and the origin is the upper
            // left corner.
            glOrthox_Android(0, fw, fh, 0, 0, kOrthoFar);
            break;
        case ICCore::ORIENTATION_2:
            // Width and height change places for the quarter turn. The rotation acts on a vertex
            // before the projection: (x, y) becomes (-y, x), so the origin lands lower left, x
            // runs up and y runs right. For 800 x 480, (800, 0) ends at the upper left of a 480 x
            // 800 viewport.
            glViewport_Android(0, 0, h, w);
            glMatrixMode_Android(GL_PROJECTION);
            glLoadIdentity_Android();
            glOrthox_Android(0, -fh, 0, fw, 0, kOrthoFar);
            glRotatex(kRotate90, 0, 0, 0x10000);
            break;
        case ICCore::ORIENTATION_3:
            glViewport_Android(0, 0, w, h);
            glMatrixMode_Android(GL_PROJECTION);
            glLoadIdentity_Android();
            // Both axes are reversed against the upright case, a half turn: the origin lands lower
            // right.
            glOrthox_Android(fw, 0, 0, fh, 0, kOrthoFar);
            break;
        case ICCore::ORIENTATION_4:
            glViewport_Android(0, 0, h, w);
            glMatrixMode_Android(GL_PROJECTION);
            glLoadIdentity_Android();
            // The quarter turn the other way: (x, y) becomes (y, -x), hence the range from -width
            // to 0. The origin lands upper right, x runs down and y runs left.
            glOrthox_Android(fh, 0, -fw, 0, 0, kOrthoFar);
            glRotatex(kRotateMinus90, 0, 0, 0x10000);
            break;
        default:
            // Orientations the projection cannot map leave viewport and projection alone.
            break;
    }
}

void CGraphics_OGLES::InitializeIntrinsicHardwareShaderManagement() { CBlitUtil_AddBlitOps_OGLES(); }

// --- the Android device ---

int CGraphics_OGLES_Android::Initialize(const Param* params) {
    for (const Param* p = params; p && p->id != ParamEnd; ++p) {
        switch (p->id) {
            case ParamValue1: m_param1 = p->value; break;
            case ParamRefuse:
                // Only the low byte counts, so 0x100 is no refusal. A refusal returns before any
                // GL query, but parameters listed earlier are already stored.
                if (p->value & 0xFF) {
                    Destroy();
                    m_refused = 1;
                    return 0;
                }
                break;
            case ParamValue3: m_param3 = p->value; break;
            case ParamWindowToDisplayScaleX: m_windowToDisplayScaleX = static_cast<int32_t>(p->value); break;
            case ParamWindowToDisplayScaleY: m_windowToDisplayScaleY = static_cast<int32_t>(p->value); break;
            default: break;
        }
    }

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    m_version = version ? version : "";

    const int32_t maxTextureSize = QueryMaxTextureSize();
    m_capabilities.glVersionMajor = CApplet::sm_glVersionMajor;
    m_capabilities.glVersionMinor = CApplet::sm_glVersionMinor;
    m_capabilities.flag = 0;
    for (int32_t& size : m_capabilities.maxTextureSize) size = maxTextureSize;

    // Every initialisation registers the operations again.
    InitializeIntrinsicHardwareShaderManagement();

    m_description.abstraction = Hardware;
    m_description.pVersion = &m_version;
    for (int32_t& size : m_description.maxTextureSize) size = maxTextureSize;
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    m_description.textureUnits = units;
    m_description.maxVertexCount = kMaxVertexCount;
    m_description.maxIndexCount = kMaxIndexCount;

    if (ICCore* core = CApplet::m_pCore) {
        for (int i = 0; i < 9; ++i) core->m_glCapabilities[i] = kCoreGlCapabilities[i];
    }

    m_hardwareReady = 1;
    if (!m_hash.Init(kHashBuckets, kHashChunk, 1)) {
        // A device without its table is not ready: the facade then fails instead
        // of reporting a device it cannot use.
        Destroy();
        m_hardwareReady = 0;
    }
    return m_hardwareReady;
}

void CGraphics_OGLES_Android::RenderBegin(const RenderBeginSettings* settings) {
    if (m_pCurrentTarget) {
        CRenderSurface* target = static_cast<CRenderSurface*>(m_pCurrentTarget);
        if (target->m_flags & CRenderSurface::Flag_ContentsDiscarded) {
            if (!(settings && settings->keepDiscardedContents)) ClearBuffers(ClearAllBuffers);
            // ClearBuffers already drops the flag; this line matters when the settings keep the
            // contents.
            target->m_flags &= ~CRenderSurface::Flag_ContentsDiscarded;
        }
    } else {
        KavLog_Print(KAVLOG_ERROR, "!!!!!!!!!!!!!!!!NO ABSTRACT SURFACE!!!!!!!!!!!!!!!!!!");
    }
    // Set even without a target; RenderEnd resets it.
    m_inFrame = 1;
}
