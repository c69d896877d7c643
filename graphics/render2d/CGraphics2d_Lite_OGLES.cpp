/*
 * Draws lines, polygons, rectangles and surfaces through fixed-point OpenGL ES, and keeps its own
 * copy of the colour, states, clip and transform. Initialize allocates the stacks and vertex
 * pools, and RenderBegin then brings GL in line with them at the start of a frame. Setters offer
 * their command to Record first: the copy is updated either way, but GL is normally called only
 * when Record returns true. Draws look at DrawsRecorded in the same manner and either store their
 * geometry or send it. Surfaces are cut into tiles, one per texture, while rectangles are expanded
 * from corner pairs in a scratch pool.
 */
#include "graphics/render2d/CGraphics2d_Lite_OGLES.h"

#include <GLES/gl.h>

#include "graphics/device/CGraphics_HAL.h"
#include "graphics/device/CGraphics_OGLES.h"
#include "graphics/device/CRenderSurface.h"
#include "graphics/device/CRenderSurface_OGLES_Texture.h"
#include "graphics/device/kavjni_tools.h"
#include "graphics/display/DisplayProgramTags.h"
#include "platform/core/CApplet.h"
#include "platform/math/CMathFixed.h"
#include "platform/core/ICCore.h"

// Shared by all renderers of this class. While it is 0, UpdateActiveClipRect_HW returns at once
// and SetClip does not touch the GL scissor.
uint8_t CGraphics2d_Lite_OGLES::actuallySetClip = 0;

namespace {

// 1.0 in 16.16 fixed point.
constexpr int32_t kOne = 0x10000;
// Vertices of one quad of a triangle strip.
constexpr int kQuadVertices = 4;
// A surface vertex: 16-bit x, y, s, t.
constexpr int kSurfaceStride = 8;
// Texture coordinates count 4096 as 1.0.
constexpr int32_t kTexCoordOne = 4096;
// The vertex limit the device reports when it has none of its own.
constexpr int32_t kDefaultVertexCount = 96;

// The ConstAlpha arguments share their factors with the SrcAlpha ones. The difference is made in
// the surface Draw, which selects GL_MODULATE for them so that the constant alpha is already
// multiplied into the source alpha.
void BlendFactors(uint32_t arg, GLenum& src, GLenum& dst) {
    switch (arg) {
    case ICGraphics2d::ConstAlphaInvConstAlphaAdd:
    case ICGraphics2d::SrcAlphaInvSrcAlphaAdd:
        src = GL_SRC_ALPHA;
        dst = GL_ONE_MINUS_SRC_ALPHA;
        return;
    case ICGraphics2d::ConstAlphaOneAdd:
    case ICGraphics2d::SrcAlphaOneAdd:
        src = GL_SRC_ALPHA;
        dst = GL_ONE;
        return;
    case ICGraphics2d::OneOneAdd:
        src = GL_ONE;
        dst = GL_ONE;
        return;
    // With both factors zero, a blended pixel comes out as zero.
    default:
        src = GL_ZERO;
        dst = GL_ZERO;
        return;
    }
}

void SetCap(GLenum cap, bool on) {
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

// Turns a 16.16 component into a byte: 0x8000 gives 128 and 0x10000 gives 255. Without the upper
// test 1.0 would shift down to 256 and spill into the neighbouring byte of the packed colour.
int32_t ClampComponent(int32_t c) {
    if (c < 0) return 0;
    if (c >= kOne) return 255;
    return c >> 8;
}

// Smallest power of two not below n: 476 gives 512, 512 stays 512, and 0 or 1 gives 1.
unsigned NextPowerOfTwo(unsigned n) {
    unsigned p = 1;
    while (p < n) p <<= 1;
    return p;
}

}  // namespace

// The pool only grows. On failure the old block and its capacity stay in use; on success the block
// may have moved, so pointers taken from data earlier must be fetched again.
bool CGraphics2d_Lite_OGLES::Pool::Reserve(uint32_t bytes) {
    if (bytes <= capacity) return true;
    uint8_t* grown = static_cast<uint8_t*>(np_realloc(data, static_cast<int>(bytes)));
    if (!grown) return false;
    data = grown;
    capacity = bytes;
    return true;
}

// Resetting the capacity makes the next Reserve allocate afresh instead of trusting the freed
// block.
void CGraphics2d_Lite_OGLES::Pool::Free() {
    np_free(data);
    data = nullptr;
    capacity = 0;
}

CGraphics2d_Lite_OGLES::CGraphics2d_Lite_OGLES() : m_textureEnv(GL_REPLACE) {
    m_initialized = 1;
    m_hardwareReady = 1;
}

CGraphics2d_Lite_OGLES::~CGraphics2d_Lite_OGLES() {
    Destroy();
    DestroyRecorder();
}

// Unknown ids give 0, which is not a GL type.
unsigned int CGraphics2d_Lite_OGLES::GetGLTypeFromClassId(unsigned int typeId) {
    switch (typeId) {
    case DataType_Int8: return GL_BYTE;
    case DataType_UInt8: return GL_UNSIGNED_BYTE;
    case DataType_Int16: return GL_SHORT;
    case DataType_UInt16: return GL_UNSIGNED_SHORT;
    case DataType_Fixed: return GL_FIXED;
    default: return 0;
    }
}

// The sizes are zeroed first and target, when asked for, is written even on failure, so after
// false the caller sees 0 by 0 and a null surface.
bool CGraphics2d_Lite_OGLES::GetTargetSize(unsigned& width, unsigned& height, ICRenderSurface** target) {
    width = 0;
    height = 0;
    ICGraphics* device = ICGraphics::GetInstance();
    ICRenderSurface* surface = device ? device->GetTargetSurface() : nullptr;
    if (target) *target = surface;
    if (!surface) return false;
    surface->GetWidthAndHeight(width, height);
    return true;
}

int CGraphics2d_Lite_OGLES::Initialize() {
    m_orthoAdjustMode = 0;
    // The stacks must exist before the setters below run, because Enable, Disable and SetBlendArg
    // return without effect until they do.
    if (!m_state.Initialize(kStateDepth)) return 0;
    SetActiveAbstractionLayer(ICGraphics::Hardware);
    SetOrigin(Origin_TopLeft);
    Disable(ColorKeyTest);
    Disable(AlphaTest);
    Disable(Blend);
    Disable(ConfigStateBasedOnSrcFormat);
    SetBlendArg(SrcAlphaInvSrcAlphaAdd);
    // Nothing else gives the base colour a value; opaque white draws images and
    // glyphs as they are until a caller sets a colour.
    m_state.m_color.Top() = AbstractState::ColorEntry{0xFFFFFFFFu, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

    unsigned w = 0;
    unsigned h = 0;
    GetTargetSize(w, h, nullptr);
    // Without a target both sizes are 0 and the clip is empty; RenderBegin replaces it once there
    // is a target.
    SetClip(0, 0, static_cast<unsigned short>(w), static_cast<unsigned short>(h));

    // The scratch quads draw without indices: with no display programs in this
    // system, only the vertex pools are needed.
    int32_t vertexCount = kDefaultVertexCount;
    ICGraphics* device = ICGraphics::GetInstance();
    if (const ICGraphics::Description* d = device ? device->GetDescription(ICGraphics::Hardware) : nullptr) {
        // A limit of zero or less keeps the default.
        if (d->maxVertexCount > 0) vertexCount = d->maxVertexCount;
    }
    // Releases blocks left by an earlier Initialize, so a repeated call does not leak them.
    m_primitivePool.Free();
    m_surfacePool.Free();
    np_free(m_pTransformFlags);
    np_free(m_pMatrices);
    // Flags must start at zero, meaning no transform applied, hence calloc. The matrices need no
    // clearing because the loop below sets each one.
    m_pTransformFlags = static_cast<uint32_t*>(np_calloc(kTransformDepth, sizeof(uint32_t)));
    m_pMatrices = static_cast<Matrix*>(np_malloc(kTransformDepth * sizeof(Matrix)));
    // The primitive pool starts with 4 bytes per vertex, 384 for the default 96 vertices, and
    // DrawRectangles enlarges it when needed. The surface pool gets 64 bytes, twice what one
    // textured quad takes.
    if (!m_primitivePool.Reserve(static_cast<uint32_t>(4 * vertexCount)) ||
        !m_surfacePool.Reserve(kQuadVertices * kSurfaceStride * 2) || !m_pTransformFlags || !m_pMatrices) {
        // Any of the four allocations may have succeeded, and Destroy releases those that did.
        Destroy();
        return 0;
    }
    // Counts include the base entry: 1 means nothing is pushed, 0 means there is no stack at all.
    m_transformFlagsCount = 1;
    for (unsigned i = 0; i < kTransformDepth; ++i) m_pMatrices[i] = Matrix::Identity();
    m_matrixCount = 1;
    m_softwareMatrix = 1;
    m_initialized = 1;
    m_hardwareReady = 1;
    return 1;
}

// Zeroing the counts matters as much as freeing: the transform methods test them before touching
// the arrays, and the colour, state and draw methods stop at IsReady once the state stacks are
// gone.
void CGraphics2d_Lite_OGLES::Destroy() {
    DestroyRecorder();
    np_free(m_pTransformFlags);
    np_free(m_pMatrices);
    m_pTransformFlags = nullptr;
    m_pMatrices = nullptr;
    m_transformFlagsCount = 0;
    m_matrixCount = 0;
    m_primitivePool.Free();
    m_surfacePool.Free();
    m_state.Destroy();
    m_hardwareReady = 0;
    m_initialized = 0;
}

// Needs a current GL context. GL state is written outright rather than queried, so a frame does
// not depend on what used the context before. Colour, alpha test and blending come from the stacks
// and carry over from earlier calls, whereas the top transform and, given a target, the clip start
// afresh.
void CGraphics2d_Lite_OGLES::RenderBegin() {
    glDisable(GL_DITHER);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_FLAT);
    // A fragment passes the alpha test only when its alpha is above the reference; one equal to it
    // is cut.
    glAlphaFuncx(GL_GREATER, kAlphaReference);
    glDepthRangex(0, kOne);

    unsigned w = 0;
    unsigned h = 0;
    ICRenderSurface* target = nullptr;
    // Without a target surface the previous clip and projection stay as they are.
    if (GetTargetSize(w, h, &target)) {
        glDisable(GL_SCISSOR_TEST);
        m_clip = CRectangle(0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h));
        m_activeScissor = m_clip;
        CGraphics_HAL* device = CGraphics_HAL::GetDevice();
        if (device && device->GetHardwareDevice())
            device->GetHardwareDevice()->SetWidthAndHeightMappedViewportAndOrthoProjection(
                *static_cast<CRenderSurface*>(target));
        m_orthoAdjustMode = 0;
    }

    glActiveTexture(GL_TEXTURE0);
    // Must match the mode sent to GL on the next line, because the surface Draw sends a mode only
    // when it differs from this copy.
    m_textureEnv = GL_REPLACE;
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

    glMatrixMode_Android(GL_TEXTURE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_2D);
    glLoadIdentity_Android();
    // 16 in 16.16 is 16/65536, or 1/4096, so the short texture coordinate 4096 becomes 1.0. This
    // is what makes kTexCoordOne valid, and the surface Draw depends on it.
    glScalex(16, 16, kOne);
    // The transform methods do not select a matrix mode themselves; they expect the modelview
    // matrix to be current.
    glMatrixMode_Android(GL_MODELVIEW);
    LoadIdentity();

    // Settings made while GL was not being called are held only in the stacks, so they are sent
    // here.
    if (m_state.IsReady()) {
        SetCap(GL_ALPHA_TEST, m_state.m_alphaTest.Top() != 0);
        SetCap(GL_BLEND, m_state.m_blend.Top() != 0);
        GLenum src, dst;
        BlendFactors(m_state.m_blendArg.Top(), src, dst);
        glBlendFunc(src, dst);
    }

    glDisable(GL_NORMALIZE);
    glDisable(GL_MULTISAMPLE);
    glDisable(GL_DITHER);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_FALSE);
    glDisable(GL_FOG);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHTING);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);

    ICGraphics* gdevice = ICGraphics::GetInstance();
    const ICGraphics::Description* d = gdevice ? gdevice->GetDescription(ICGraphics::Hardware) : nullptr;
    // Without a device description only unit 0 is assumed, and the loop below does not run.
    const int units = d ? d->textureUnits : 1;
    // Switches off the further units so that only unit 0 can contribute texture. GL selects the
    // unit for texturing and the unit for client arrays separately, so both selections are made.
    for (int i = 1; i < units; ++i) {
        glActiveTexture(GL_TEXTURE0 + i);
        glDisable(GL_TEXTURE_2D);
        glClientActiveTexture(GL_TEXTURE0 + i);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }

    ApplyColor();

    // Back to unit 0, because the draws enable texturing and bind textures on whichever unit is
    // selected.
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
    m_textureOn = 0;
    glClientActiveTexture(GL_TEXTURE0);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // With the colour array off, the colour set through glColor4x applies to all vertices. The
    // vertex array stays on, so the draws only have to set its pointer.
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);

    m_quadCount = 0;
    m_lastBoundTexture = 0;
    // From here on SetClip also updates the scissor.
    m_inFrame = 1;
}

// Colour.

void CGraphics2d_Lite_OGLES::ApplyColor() const {
    // Top() indexes count - 1, which is no valid entry before the stacks are allocated.
    if (!m_state.IsReady()) return;
    const AbstractState::ColorEntry& c = m_state.m_color.Top();
    // The entry stores alpha first, GL takes it last.
    glColor4x(c.r, c.g, c.b, c.a);
}

void CGraphics2d_Lite_OGLES::SetColorEntry(uint32_t packed, int32_t a, int32_t r, int32_t g, int32_t b) {
    if (!m_state.IsReady()) return;
    m_state.m_color.Top() = AbstractState::ColorEntry{packed, a, r, g, b};
    const int32_t args[4] = {a, r, g, b};
    if (Record(DPTag_SetColor, 4, args)) ApplyColor();
}

void CGraphics2d_Lite_OGLES::SetColor(int a, int r, int g, int b) {
    // The components are clamped only for the packed word; the stack entry keeps them as given.
    // For example a = 0x10000, r = 0x8000, g = b = 0 packs to 0xFF800000. The casts to unsigned
    // come before the shifts because 255 << 24 does not fit a signed int.
    const uint32_t packed = static_cast<uint32_t>(ClampComponent(a)) << 24 |
                            static_cast<uint32_t>(ClampComponent(r)) << 16 |
                            static_cast<uint32_t>(ClampComponent(g)) << 8 | static_cast<uint32_t>(ClampComponent(b));
    SetColorEntry(packed, a, r, g, b);
}

void CGraphics2d_Lite_OGLES::SetColor(const Color_ARGB_fixed& color) { SetColor(color.a, color.r, color.g, color.b); }

void CGraphics2d_Lite_OGLES::SetColor(unsigned int argb) {
    Color_ARGB_fixed c = {0, 0, 0, 0};
    c.Make(ColorFormat_A8R8G8B8, &argb);
    // The caller's word is stored unchanged, so the colour key test compares its exact bits.
    SetColorEntry(argb, c.a, c.r, c.g, c.b);
}

// States.

void CGraphics2d_Lite_OGLES::Enable(State state) {
    if (!m_state.IsReady()) return;
    const int32_t arg = static_cast<int32_t>(state);
    // Recorded before the stack changes, and the result decides only whether GL is called now.
    const bool gl = Record(DPTag_Enable, 1, &arg);
    switch (state) {
    case AlphaTest:
        m_state.m_alphaTest.Top() = 1;
        if (gl) glEnable(GL_ALPHA_TEST);
        break;
    case Blend:
        m_state.m_blend.Top() = 1;
        if (gl) glEnable(GL_BLEND);
        break;
    // No GL switch belongs to this state or the next one; the Draw methods read both from the
    // stack.
    case ColorKeyTest: m_state.m_colorKeyTest.Top() = 1; break;
    case ConfigStateBasedOnSrcFormat: m_state.m_configStateBasedOnSrcFormat.Top() = 1; break;
    default: break;
    }
}

// Counterpart of Enable, with the same split between stack and GL.
void CGraphics2d_Lite_OGLES::Disable(State state) {
    if (!m_state.IsReady()) return;
    const int32_t arg = static_cast<int32_t>(state);
    const bool gl = Record(DPTag_Disable, 1, &arg);
    switch (state) {
    case AlphaTest:
        m_state.m_alphaTest.Top() = 0;
        if (gl) glDisable(GL_ALPHA_TEST);
        break;
    case Blend:
        m_state.m_blend.Top() = 0;
        if (gl) glDisable(GL_BLEND);
        break;
    case ColorKeyTest: m_state.m_colorKeyTest.Top() = 0; break;
    case ConfigStateBasedOnSrcFormat: m_state.m_configStateBasedOnSrcFormat.Top() = 0; break;
    default: break;
    }
}

void CGraphics2d_Lite_OGLES::PushState(State state) {
    // A refused push is not recorded. An accepted one needs no GL call, since the new top equals
    // the old one.
    if (!m_state.Push(state)) return;
    const int32_t arg = static_cast<int32_t>(state);
    Record(DPTag_PushState, 1, &arg);
}

// OpenGL ES has no stack for these states, so the values uncovered by the pop are sent again. The
// base entry cannot be popped, and a refused pop is neither recorded nor sent.
void CGraphics2d_Lite_OGLES::PopState(State state) {
    if (!m_state.Pop(state)) return;
    const int32_t arg = static_cast<int32_t>(state);
    const bool gl = Record(DPTag_PopState, 1, &arg);
    switch (state) {
    case AlphaTest:
        if (gl) SetCap(GL_ALPHA_TEST, m_state.m_alphaTest.Top() != 0);
        break;
    case Blend:
        // Writes the uncovered argument back onto itself; the point is that SetBlendArg also
        // records it or sends its factors to GL.
        SetBlendArg(static_cast<BlendArg>(m_state.m_blendArg.Top()));
        if (gl) SetCap(GL_BLEND, m_state.m_blend.Top() != 0);
        break;
    // The colour reaches GL even while recording.
    case Color: ApplyColor(); break;
    default: break;
    }
}

void CGraphics2d_Lite_OGLES::SetBlendArg(BlendArg arg) {
    if (!m_state.IsReady()) return;
    // Stored whether or not blending is on; it takes effect once Blend is enabled.
    m_state.m_blendArg.Top() = arg;
    const int32_t recorded = static_cast<int32_t>(arg);
    if (!Record(DPTag_SetBlendArg, 1, &recorded)) return;
    GLenum src, dst;
    BlendFactors(arg, src, dst);
    glBlendFunc(src, dst);
}

// Derives the alpha test and blending from the number of alpha bits. One bit, as in A1R5G5B5,
// needs only the test; four or eight bits, as in A4R4G4B4, need the test and blending; no alpha
// turns both off. The changes go through the ordinary setters, so they are recorded and remain in
// force after the draw.
void CGraphics2d_Lite_OGLES::HandleConfigStateBasedOnSrcFormat(RSBFormat format) {
    if (!m_state.IsReady()) return;
    int alphaBits = 0;
    if (format & ColorFormat_AlphaFlag) {
        switch (format) {
        case ColorFormat_A1R5G5B5:
        case ColorFormat_R5G5B5A1: alphaBits = 1; break;
        case ColorFormat_A4R4G4B4:
        case ColorFormat_R4G4B4A4: alphaBits = 4; break;
        case ColorFormat_A8R8G8B8:
        case ColorFormat_B8G8R8A8:
        case ColorFormat_R8G8B8A8:
        case ColorFormat_A8B8G8R8: alphaBits = 8; break;
        // A format that carries the alpha flag but is not listed counts as having no alpha.
        default: break;
        }
    }
    const bool alphaTest = m_state.m_alphaTest.Top() != 0;
    const bool blend = m_state.m_blend.Top() != 0;
    if (alphaBits == 1) {
        if (!alphaTest) Enable(AlphaTest);
        if (blend) Disable(Blend);
    } else if (alphaBits > 1) {
        if (!alphaTest) Enable(AlphaTest);
        if (!blend) Enable(Blend);
        // Replaces whatever argument the caller had set, including the ConstAlpha ones, so a
        // surface drawn this way is not faded by the current alpha.
        if (m_state.m_blendArg.Top() != SrcAlphaInvSrcAlphaAdd) SetBlendArg(SrcAlphaInvSrcAlphaAdd);
    } else {
        if (alphaTest) Disable(AlphaTest);
        if (blend) Disable(Blend);
    }
}

// Transform.

void CGraphics2d_Lite_OGLES::MarkTransform(uint32_t bits) {
    // Bit 1 stands for a translation, 2 for a scale and 4 for a rotation. Bits accumulate on the
    // top entry until LoadIdentity clears them or PopTransform drops the entry.
    if (m_transformFlagsCount) m_pTransformFlags[m_transformFlagsCount - 1] |= bits;
}

void CGraphics2d_Lite_OGLES::LoadIdentity() {
    if (Record(DPTag_LoadIdentity)) glLoadIdentity_Android();
    if (m_transformFlagsCount) m_pTransformFlags[m_transformFlagsCount - 1] = 0;
    if (m_matrixCount) TopMatrix() = Matrix::Identity();
}

namespace {

// Lays the 2D transform out in GL's column order: e0, e1 form the first column, e2, e3 the second,
// and the translation sits at 12 and 13. A null matrix counts as identity and a null vector as no
// translation.
void BuildGLMatrix(const CMatrix2d* m, const CVector2d* v, GLfixed out[16]) {
    const int32_t e0 = m ? m->e0 : kOne;
    const int32_t e1 = m ? m->e1 : 0;
    const int32_t e2 = m ? m->e2 : 0;
    const int32_t e3 = m ? m->e3 : kOne;
    const GLfixed values[16] = {e0, e1, 0, 0, e2, e3, 0, 0, 0, 0, kOne, 0, v ? v->x : 0, v ? v->y : 0, 0, kOne};
    for (int i = 0; i < 16; ++i) out[i] = values[i];
}

}  // namespace

void CGraphics2d_Lite_OGLES::LoadTransform(const CMatrix2d* matrix, const CVector2d* translation) {
    GLfixed gl[16];
    BuildGLMatrix(matrix, translation, gl);
    // Only these six of the sixteen values can vary, so they are all that gets recorded.
    const int32_t loadArgs[6] = {gl[0], gl[1], gl[4], gl[5], gl[12], gl[13]};
    if (Record(DPTag_LoadTransform, 6, loadArgs)) glLoadMatrixx(gl);
    // The matrix is not examined, so it is marked as possibly containing all three parts.
    MarkTransform(1 | 2 | 4);
    if (!m_matrixCount) return;
    Matrix& a = TopMatrix();
    // Matrix lists its values by row and GL by column, which is why gl[4] comes before gl[1] here.
    a = Matrix{gl[0], gl[4], gl[1], gl[5], gl[12], gl[13]};
}

// Multiplies on the right, as glMultMatrixx does, so the new transform acts on coordinates before
// the ones already in place.
void CGraphics2d_Lite_OGLES::MultiplyTransform(const CMatrix2d* matrix, const CVector2d* translation) {
    GLfixed gl[16];
    BuildGLMatrix(matrix, translation, gl);
    const int32_t multArgs[6] = {gl[0], gl[1], gl[4], gl[5], gl[12], gl[13]};
    if (Record(DPTag_MultiplyTransform, 6, multArgs)) glMultMatrixx(gl);
    MarkTransform(1 | 2 | 4);
    if (!m_matrixCount) return;
    TopMatrix().multiply(gl[0], gl[4], gl[1], gl[5], gl[12], gl[13]);
}

void CGraphics2d_Lite_OGLES::Translate(int x, int y) {
    const int32_t args[2] = {x, y};
    if (Record(DPTag_Translate, 2, args)) glTranslatex(x, y, 0);
    MarkTransform(1);
    if (!m_matrixCount) return;
    Matrix& a = TopMatrix();
    // The offset passes through the 2x2 part, as it does in GL: under a scale of 2, a translation
    // by 5 moves tx by 10.
    a.tx += smult16(a.a11, x) + smult16(a.a12, y);
    a.ty += smult16(a.a21, x) + smult16(a.a22, y);
}

// Scales the first column by sx and the second by sy. The translation stays, because the scale
// acts on coordinates before it.
void CGraphics2d_Lite_OGLES::Scale(int sx, int sy) {
    const int32_t args[2] = {sx, sy};
    if (Record(DPTag_Scale, 2, args)) glScalex(sx, sy, kOne);
    MarkTransform(2);
    if (!m_matrixCount) return;
    Matrix& a = TopMatrix();
    a.a11 = smult16(a.a11, sx);
    a.a21 = smult16(a.a21, sx);
    a.a12 = smult16(a.a12, sy);
    a.a22 = smult16(a.a22, sy);
}

void CGraphics2d_Lite_OGLES::Rotate(int angle) {
    if (Record(DPTag_Rotate, 1, &angle)) glRotatex(angle, 0, 0, kOne);
    MarkTransform(4);
    if (!m_matrixCount) return;
    const int32_t s = CMathFixed::Sin(angle);
    // The cosine is taken as the sine of the angle plus 90 degrees. At 90 degrees s is 1.0 and c
    // is 0, so (1, 0) turns into (0, 1).
    const int32_t c = CMathFixed::Sin(angle + CMathFixed::Degrees_90);
    const Matrix r{c, -s, s, c, 0, 0};
    TopMatrix().precat_R(&r);
}

void CGraphics2d_Lite_OGLES::PushTransform() {
    // Checked before GL is called so that the GL stack and the two software stacks keep the same
    // depth. There is room for kTransformDepth - 1 pushes above the base entry; one more does
    // nothing.
    if (!m_matrixCount || m_matrixCount >= kTransformDepth || m_transformFlagsCount >= kTransformDepth) return;
    if (Record(DPTag_PushTransform)) glPushMatrix();
    m_pTransformFlags[m_transformFlagsCount] = m_pTransformFlags[m_transformFlagsCount - 1];
    ++m_transformFlagsCount;
    m_pMatrices[m_matrixCount] = m_pMatrices[m_matrixCount - 1];
    ++m_matrixCount;
}

void CGraphics2d_Lite_OGLES::PopTransform() {
    // The base entry is never dropped, and an unmatched pop does not reach GL either.
    if (m_matrixCount <= 1 || m_transformFlagsCount <= 1) return;
    if (Record(DPTag_PopTransform)) glPopMatrix();
    --m_transformFlagsCount;
    --m_matrixCount;
}

// Hands out pointers to two members of the renderer. The caller must not free them, the next call
// overwrites them, and writing through them does not alter the transform.
void CGraphics2d_Lite_OGLES::GetTransform(CMatrix2d** matrix, CVector2d** translation) {
    const Matrix a = m_matrixCount ? TopMatrix() : Matrix::Identity();
    if (matrix) {
        // Column order again, so the result can be passed back to LoadTransform unchanged.
        m_outMatrix.e0 = a.a11;
        m_outMatrix.e1 = a.a21;
        m_outMatrix.e2 = a.a12;
        m_outMatrix.e3 = a.a22;
        *matrix = &m_outMatrix;
    }
    if (translation) {
        m_outVector = CVector2d(a.tx, a.ty);
        *translation = &m_outVector;
    }
}

// Clipping.

void CGraphics2d_Lite_OGLES::SetVertexPositionCoords(int components, unsigned int typeId, int stride,
                                                     const void* data) {
    // Only the pointer is kept, so the array must stay valid until the draws that use it are done.
    m_vertexComponents = components;
    m_vertexType = typeId;
    m_vertexStride = stride;
    m_pVertexData = data;
}

// Set the clip inside a frame: RenderBegin resets it to the whole target whenever there is one.
// Outside a frame only the stored rectangle changes.
void CGraphics2d_Lite_OGLES::SetClip(unsigned short x, unsigned short y, unsigned short w, unsigned short h) {
    m_clip = CRectangle(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w),
                        static_cast<int16_t>(h));
    const int32_t args[4] = {x, y, w, h};
    Record(DPTag_SetClip, 4, args);
    if (m_inFrame) UpdateActiveClipRect_HW();
}

void CGraphics2d_Lite_OGLES::SetClip(const CRectangle& rect) {
    // Negative positions survive the detour through unsigned short: -5 becomes 65531, and the cast
    // to int16_t in the other overload turns it back into -5.
    SetClip(static_cast<unsigned short>(rect.x), static_cast<unsigned short>(rect.y),
            static_cast<unsigned short>(rect.width), static_cast<unsigned short>(rect.height));
}

// Turns the clip into a GL scissor box, which is measured from the lower left corner of the
// physical surface.
void CGraphics2d_Lite_OGLES::UpdateActiveClipRect_HW() {
    if (!actuallySetClip) return;
    unsigned W = 0;
    unsigned H = 0;
    ICRenderSurface* target = nullptr;
    if (!GetTargetSize(W, H, &target)) return;
    const CRectangle whole(0, 0, static_cast<int16_t>(W), static_cast<int16_t>(H));
    m_activeScissor = whole;
    // A program recording in a mode other than 0 keeps the clip for its replay.
    const bool gl = !DrawsRecorded();
    // A clip covering the whole target needs no scissor, so the test is switched off.
    if (m_clip == whole) {
        if (gl) glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Limits the clip to the target. The result is stored even when the GL calls below are
    // skipped.
    m_activeScissor.Clip(m_clip);
    if (!gl) return;
    glEnable(GL_SCISSOR_TEST);

    const int ax = m_activeScissor.x;
    const int ay = m_activeScissor.y;
    const int aw = m_activeScissor.width;
    const int ah = m_activeScissor.height;
    const int iw = static_cast<int>(W);
    const int ih = static_cast<int>(H);
    // With this origin the rectangle already counts from the bottom, as GL does.
    if (m_origin == Origin_BottomLeft) {
        glScissor_Android(ax, ay, aw, ah);
        return;
    }
    int orientation = ICCore::ORIENTATION_UPRIGHT;
    const ICCore* core = CApplet::m_pCore;
    // Rotation applies only to window targets, and only while display rotation is on; other
    // surfaces count as upright.
    if ((static_cast<CRenderSurface*>(target)->m_flags & CRenderSurface::Flag_Window) && core &&
        core->m_bDisplayRotation)
        orientation = core->m_displayOrientation;
    // Orientations 2 and 4 exchange the axes, hence the swapped width and height. For a 480 by 320
    // target and the clip (10, 20, 100, 50) the boxes are (10, 250, 100, 50) upright, (20, 10, 50,
    // 100) for 2, (370, 20, 100, 50) for 3 and (250, 370, 50, 100) for 4.
    switch (orientation) {
    case ICCore::ORIENTATION_UPRIGHT: glScissor_Android(ax, ih - ay - ah, aw, ah); break;
    case ICCore::ORIENTATION_2: glScissor_Android(ay, ax, ah, aw); break;
    case ICCore::ORIENTATION_3: glScissor_Android(iw - ax - aw, ay, aw, ah); break;
    case ICCore::ORIENTATION_4: glScissor_Android(ih - ay - ah, iw - ax - aw, ah, aw); break;
    default: break;
    }
}

// Swaps in a projection spanning one pixel less than the target each way, and takes it off again
// with OrthoAdjust_Restore. The old projection is kept on GL's projection stack, so the two calls
// must come in pairs.
void CGraphics2d_Lite_OGLES::OrthoAdjust(OrthoAdjustMode mode) {
    m_orthoAdjustMode = mode;
    if (mode == OrthoAdjust_Restore) {
        glMatrixMode_Android(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode_Android(GL_MODELVIEW);
        return;
    }
    unsigned W = 0;
    unsigned H = 0;
    ICRenderSurface* target = nullptr;
    if (GetTargetSize(W, H, &target)) {
        int orientation = ICCore::ORIENTATION_UPRIGHT;
        const ICCore* core = CApplet::m_pCore;
        if ((static_cast<CRenderSurface*>(target)->m_flags & CRenderSurface::Flag_Window) && core &&
            core->m_bDisplayRotation)
            orientation = core->m_displayOrientation;
        // Sizes in 16.16, multiplied as unsigned: a width of 480 gives 479 and 480 times 0x10000.
        const GLfixed w1 = static_cast<GLfixed>((W - 1) * 0x10000u);
        const GLfixed h1 = static_cast<GLfixed>((H - 1) * 0x10000u);
        const GLfixed wf = static_cast<GLfixed>(W * 0x10000u);
        const GLfixed hf = static_cast<GLfixed>(H * 0x10000u);
        const bool known = orientation >= ICCore::ORIENTATION_UPRIGHT && orientation <= ICCore::ORIENTATION_4;
        glMatrixMode_Android(GL_PROJECTION);
        if (known) {
            glPushMatrix();
            glLoadIdentity_Android();
        }
        switch (orientation) {
        case ICCore::ORIENTATION_UPRIGHT: glOrthox_Android(0, w1, h1, 0, 0, CGraphics_OGLES::kOrthoFar); break;
        // The picture is turned a quarter here and in orientation 4, so width and height change
        // places and the projection is rotated by 90 or -90 degrees, written in 16.16.
        case ICCore::ORIENTATION_2:
            glOrthox_Android(0, kOne - hf, 0, w1, 0, CGraphics_OGLES::kOrthoFar);
            glRotatex(0x5A0000, 0, 0, kOne);
            break;
        case ICCore::ORIENTATION_3: glOrthox_Android(w1, 0, 0, h1, 0, CGraphics_OGLES::kOrthoFar); break;
        case ICCore::ORIENTATION_4:
            glOrthox_Android(h1, 0, kOne - wf, 0, 0, CGraphics_OGLES::kOrthoFar);
            glRotatex(static_cast<GLfixed>(0xFFA60000u), 0, 0, kOne);
            break;
        default: break;
        }
    }
    // Leaves the modelview matrix selected, which the transform methods expect.
    glMatrixMode_Android(GL_MODELVIEW);
}

// Drawing.

void CGraphics2d_Lite_OGLES::Draw(Primitive primitive, int first, int count) {
    if (!m_state.IsReady()) return;
    const AbstractState::ColorEntry& color = m_state.m_color.Top();
    // The current colour plays the part of the source format: alpha above kOpaqueAlpha selects a
    // format without alpha, turning test and blending off, and anything lower selects one with
    // eight alpha bits, turning both on.
    if (m_state.m_configStateBasedOnSrcFormat.Top())
        HandleConfigStateBasedOnSrcFormat(color.a > kOpaqueAlpha ? ColorFormat_X8R8G8B8 : ColorFormat_A8R8G8B8);
    const bool alphaTest = m_state.m_alphaTest.Top() != 0;
    // Settles by hand what the tests would do to a flat colour: fully transparent, or magenta in
    // the packed colour whatever its alpha, means nothing is drawn.
    if (alphaTest && color.a == 0) return;
    if (m_state.m_colorKeyTest.Top() && (color.packed & 0x00FFFFFFu) == 0x00FF00FFu) return;
    // The skips above have already been decided, using the colour and states current at recording
    // time.
    if (DrawsRecorded()) {
        RecordPrimitive(primitive, first, count);
        return;
    }

    // Texturing must be off, or the last bound texture would affect the flat colour.
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    m_textureOn = 0;
    // The primitive is drawn in the flat current colour, which the alpha test
    // must not cut.
    if (alphaTest) glDisable(GL_ALPHA_TEST);
    switch (primitive) {
    case Primitive_Lines:
    // A polygon is drawn as a fan around its first vertex, so it should be convex.
    case Primitive_Polygon:
        if (m_pVertexData && count > 0) {
            glVertexPointer(m_vertexComponents, GetGLTypeFromClassId(m_vertexType), m_vertexStride, m_pVertexData);
            glDrawArrays(primitive == Primitive_Lines ? GL_LINES : GL_TRIANGLE_FAN, first, count);
        }
        break;
    case Primitive_Rectangles: DrawRectangles(first, count); break;
    default: break;
    }
    // Only the GL switch was changed, not the stack, so it is put back to agree with the stack
    // again.
    if (alphaTest) glEnable(GL_ALPHA_TEST);
}

// Bytes from one vertex to the next, or 0 for data DrawRectangles cannot read: types other than
// signed 8 and 16 bit, or component counts outside 2 to 4. A stride that is not positive means
// tightly packed, so three 16-bit components give 6.
unsigned CGraphics2d_Lite_OGLES::ReadableVertexStride() const {
    if (m_vertexType != DataType_Int8 && m_vertexType != DataType_Int16) return 0;
    const int components = m_vertexComponents;
    if (components < 2 || components > 4) return 0;
    const unsigned elementSize = m_vertexType == DataType_Int8 ? 1 : 2;
    return m_vertexStride > 0 ? static_cast<unsigned>(m_vertexStride) : components * elementSize;
}

// Widens 8-bit values with their sign. The 16-bit ones are copied bytewise because the caller's
// stride may place them at odd addresses.
int16_t CGraphics2d_Lite_OGLES::ReadVertexValue(const uint8_t* vertex, unsigned index, uint32_t type) {
    if (type == DataType_Int8) return static_cast<int8_t>(vertex[index]);
    int16_t v;
    __builtin_memcpy(&v, vertex + 2 * index, sizeof v);
    return v;
}

// Takes the vertices in pairs, each pair being two opposite corners, and draws every pair as a
// strip of four vertices.
void CGraphics2d_Lite_OGLES::DrawRectangles(int first, int count) {
    if (!m_pVertexData || first < 0 || count < 2) return;
    const unsigned stride = ReadableVertexStride();
    if (!stride) return;
    const int components = m_vertexComponents;
    // A 3-component vertex takes four 16-bit slots, keeping each vertex 4-aligned.
    const int slots = components == 3 ? 4 : components;
    const int vertexBytes = slots * 2;
    const uint32_t need = static_cast<uint32_t>(count) * stride;
    const uint32_t quad = static_cast<uint32_t>(kQuadVertices * vertexBytes);
    // At least one output quad must fit, even when the input is smaller than that.
    if (!m_primitivePool.Reserve(need > quad ? need : quad)) return;
    const uint8_t* source = static_cast<const uint8_t*>(m_pVertexData);
    // An unpaired last vertex is ignored: five vertices from 0 on give two rectangles, starting at
    // 0 and 2.
    for (int k = first; k + 1 < first + count; k += 2) {
        const uint8_t* c0 = source + static_cast<size_t>(k) * stride;
        const uint8_t* c1 = c0 + stride;
        const int16_t x0 = ReadVertexValue(c0, 0, m_vertexType);
        const int16_t y0 = ReadVertexValue(c0, 1, m_vertexType);
        const int16_t x1 = ReadVertexValue(c1, 0, m_vertexType);
        const int16_t y1 = ReadVertexValue(c1, 1, m_vertexType);
        // Depth and w are taken from the first corner and used for all four.
        const int16_t z = components >= 3 ? ReadVertexValue(c0, 2, m_vertexType) : 0;
        const int16_t w = components == 4 ? ReadVertexValue(c0, 3, m_vertexType) : 0;
        // Strip order, left edge and then right edge. Going round the outline instead would fold
        // the second triangle over the first.
        const int16_t corners[kQuadVertices][2] = {{x0, y0}, {x0, y1}, {x1, y0}, {x1, y1}};
        // Each rectangle reuses the same memory, which works because glDrawArrays has read client
        // arrays by the time it returns.
        int16_t* out = reinterpret_cast<int16_t*>(m_primitivePool.data);
        for (int v = 0; v < kQuadVertices; ++v) {
            int16_t* vertex = out + v * slots;
            vertex[0] = corners[v][0];
            vertex[1] = corners[v][1];
            if (components >= 3) vertex[2] = z;
            if (slots == 4) vertex[3] = components == 4 ? w : 0;
        }
        // The type is GL_SHORT even for 8-bit input, because the values were widened on the way.
        glVertexPointer(components, GL_SHORT, vertexBytes, m_primitivePool.data);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, kQuadVertices);
        ++m_quadCount;
    }
}

// Draws the image, or the source box of it, with the box's top left corner at the origin of the
// current transform. Each texture holds one tile; the part of a tile inside the box becomes one
// quad, mirrored within the box if asked.
void CGraphics2d_Lite_OGLES::Draw(ICRenderSurface& surface, Flip flip, const CRectangle* source) {
    if (!m_state.IsReady()) return;
    CRenderSurface& rs = static_cast<CRenderSurface&>(surface);
    if (!(rs.m_flags & CRenderSurface::Flag_Initialized)) return;
    // Only the GL surfaces have textures; no software surface exists at run time.
    if (surface.GetAbstraction() != ICGraphics::Hardware) return;
    // Valid only because of the abstraction test just before.
    const CRenderSurface_OGLES_Texture& texture = static_cast<const CRenderSurface_OGLES_Texture&>(rs);
    const CRenderSurfaceBuffer* buffer = rs.GetColorBuffer();
    if (!buffer) return;
    const int W = buffer->m_width;
    const int H = buffer->m_height;
    if (m_state.m_configStateBasedOnSrcFormat.Top()) HandleConfigStateBasedOnSrcFormat(buffer->m_format);

    const bool flipX = flip == Flip_Horizontal || flip == Flip_Both;
    const bool flipY = flip == Flip_Vertical || flip == Flip_Both;
    const unsigned count = texture.GetTextureCount();
    int sx = 0, sy = 0, sw = W, sh = H;
    if (source) {
        sx = source->x;
        sy = source->y;
        sw = source->width;
        sh = source->height;
        if (count > 1 && (flipX || flipY)) {
            // Mirroring works within the source box, which must then lie on the image.
            const int x0 = sx < 0 ? 0 : sx;
            const int y0 = sy < 0 ? 0 : sy;
            const int x1 = sx + sw > W ? W : sx + sw;
            const int y1 = sy + sh > H ? H : sy + sh;
            sx = x0;
            sy = y0;
            // A box entirely off the image ends with size 0, and the overlap test in the loop then
            // rejects every tile.
            sw = x1 > x0 ? x1 - x0 : 0;
            sh = y1 > y0 ? y1 - y0 : 0;
        }
    }
    // Tile rows count upward from the bottom of the image, so the box needs its distance from
    // there: H = 100, sy = 10 and sh = 30 give 60.
    const int sb = H - sy - sh;

    const bool recorded = DrawsRecorded();
    if (recorded) BeginRecordedDraw();
    const bool blend = m_state.m_blend.Top() != 0;
    const uint32_t arg = m_state.m_blendArg.Top();
    // GL_MODULATE multiplies the texel by the colour set below, white with the current alpha. This
    // is how the ConstAlpha arguments fade an image: an alpha of 0x8000 halves the texel's own.
    const uint32_t env = blend && (arg == ConstAlphaInvConstAlphaAdd || arg == ConstAlphaOneAdd) ? GL_MODULATE : GL_REPLACE;
    // Skipped while recording, so that m_textureEnv keeps describing what GL really has.
    if (env != m_textureEnv && !recorded) {
        m_textureEnv = env;
        glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfixed>(env));
    }
    const int32_t alpha = m_state.m_color.Top().a;
    if (!recorded) glColor4x(kOne, kOne, kOne, alpha);

    if (!m_surfacePool.Reserve(kQuadVertices * kSurfaceStride)) {
        // White has already been sent, so the current colour is restored on this way out too.
        ApplyColor();
        return;
    }
    int16_t* vertices = reinterpret_cast<int16_t*>(m_surfacePool.data);

    ICGraphics* device = ICGraphics::GetInstance();
    const ICGraphics::Description* d = device ? device->GetDescription(ICGraphics::Hardware) : nullptr;
    // A tile is as large as the biggest texture the device takes. Without a known limit the whole
    // image counts as one tile.
    const int maxW = d && d->MaxTextureWidth() > 0 ? d->MaxTextureWidth() : (W > 0 ? W : 1);
    const int maxH = d && d->MaxTextureHeight() > 0 ? d->MaxTextureHeight() : (H > 0 ? H : 1);
    // Rounded up: a width of 1500 with tiles of 1024 makes two columns. An empty image gets 0,
    // which keeps the loop from dividing by it.
    const int columns = W > 0 ? (W + maxW - 1) / maxW : 0;

    for (unsigned j = 0; columns > 0 && j < count; ++j) {
        const int cx = static_cast<int>(j % columns) * maxW;
        const int ry = static_cast<int>(j / columns) * maxH;
        // The last column and row hold only what remains, 476 pixels in the 1500 example.
        const int tw = maxW < W - cx ? maxW : W - cx;
        const int th = maxH < H - ry ? maxH : H - ry;
        // Overlap of tile and box in image pixels, columns from the left and rows from the bottom.
        const int c0 = cx > sx ? cx : sx;
        const int c1 = cx + tw < sx + sw ? cx + tw : sx + sw;
        const int r0 = ry > sb ? ry : sb;
        const int r1 = ry + th < sb + sh ? ry + th : sb + sh;
        if (c0 >= c1 || r0 >= r1) continue;

        int x0 = c0 - sx;
        int x1 = c1 - sx;
        // Converts rows from the bottom into distances below the top of the box. With H = 100 and
        // sy = 10, rows 60 to 90 become y 0 to 30.
        int y0 = (H - r1) - sy;
        int y1 = (H - r0) - sy;
        // Mirrors the position inside the box, so tiles change places too: in a box 50 wide, 0 to
        // 10 becomes 40 to 50. The content of each tile is mirrored through the texture
        // coordinates further down.
        if (flipX) {
            const int nx0 = sw - x1;
            x1 = sw - x0;
            x0 = nx0;
        }
        if (flipY) {
            const int ny0 = sh - y1;
            y1 = sh - y0;
            y0 = ny0;
        }
        // The texture sides are powers of two, so a tile 476 wide fills only part of a 512 texture
        // and coordinates are relative to 512.
        const int P = static_cast<int>(NextPowerOfTwo(static_cast<unsigned>(tw)));
        const int Q = static_cast<int>(NextPowerOfTwo(static_cast<unsigned>(th)));
        // Moved inward by 1/4096 at both ends so that sampling does not cross the edge. The full
        // 476 tile runs from 1 to 476 * 4096 / 512 - 1 = 3807.
        int us = (c0 - cx) * kTexCoordOne / P + 1;
        int ue = (c1 - cx) * kTexCoordOne / P - 1;
        int vs = (r0 - ry) * kTexCoordOne / Q + 1;
        int ve = (r1 - ry) * kTexCoordOne / Q - 1;
        if (flipX) {
            const int t = us;
            us = ue;
            ue = t;
        }
        // v grows from the bottom of the image, so with the origin at the top the y0 edge normally
        // takes the upper end. A vertical flip or a bottom origin each reverse that, and together
        // they cancel out.
        const bool straight = (flipY && m_origin == Origin_TopLeft) || (!flipY && m_origin == Origin_BottomLeft);
        const int vAtY0 = straight ? vs : ve;
        const int vAtY1 = straight ? ve : vs;
        const int quad[kQuadVertices][4] = {
            {x0, y0, us, vAtY0}, {x0, y1, us, vAtY1}, {x1, y0, ue, vAtY0}, {x1, y1, ue, vAtY1}};
        for (int v = 0; v < kQuadVertices; ++v)
            for (int k = 0; k < 4; ++k) vertices[v * 4 + k] = static_cast<int16_t>(quad[v][k]);

        const GLuint name = texture.GetTextureName(j);
        if (recorded) {
            RecordTexturedQuad(name, reinterpret_cast<const int16_t(*)[4]>(vertices));
            continue;
        }
        glBindTexture(GL_TEXTURE_2D, name);
        m_lastBoundTexture = name;
        // Switched on here because the primitive Draw and RenderBegin leave both off.
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        m_textureOn = 1;
        glVertexPointer(2, GL_SHORT, kSurfaceStride, vertices);
        // s and t follow x and y within each vertex, two shorts in.
        glTexCoordPointer(2, GL_SHORT, kSurfaceStride, vertices + 2);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, kQuadVertices);
        ++m_quadCount;
    }
    // The white set for the texture must not leak into later draws.
    if (!recorded) ApplyColor();
}
