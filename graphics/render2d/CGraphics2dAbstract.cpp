/*
 * Holds the renderer-independent parts of 2D drawing: stacks of render state, fixed-point matrix
 * products, debug names for enum values and the drawing of prepared text objects. AbstractState
 * keeps a separate stack per kind of state, with the current value on top and a base entry that
 * stays in place. Initialize must succeed before Push or Pop can do anything; until then both
 * return 0. Text is drawn glyph by glyph relative to the current transform, using the font's own
 * lookup tables.
 */
#include "graphics/render2d/CGraphics2dAbstract.h"

#include "graphics/render2d/CGraphicFont.h"
#include "graphics/render2d/ICRenderText2d.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/math/CMathFixed.h"
#include "platform/math/CRectangle.h"

// The keys are hashes of these strings, computed at compile time; a mismatch stops the build.
static_assert(ICGraphics2d::kSingletonKey == CStringToKey("ICGraphics2d", 0), "renderer singleton key");
static_assert(DataType_Int16 == CStringToKey("int16", 0), "int16 type id");
static_assert(DataType_Fixed == CStringToKey("fixed", 0), "fixed type id");

namespace {

// The count starts at 1 because entry 0 is the zero-filled base value. The capacity includes it,
// so a stack of n entries takes n - 1 pushes.
template <class T>
bool AllocStack(CGraphics2dAbstract::AbstractState::Stack<T>& s, unsigned n) {
    s.entries = static_cast<T*>(np_calloc(static_cast<int>(n), static_cast<int>(sizeof(T))));
    s.capacity = s.entries ? n : 0;
    s.count = s.entries ? 1 : 0;
    return s.entries != nullptr;
}

template <class T>
void FreeStack(CGraphics2dAbstract::AbstractState::Stack<T>& s) {
    np_free(s.entries);
    s.entries = nullptr;
    s.capacity = 0;
    s.count = 0;
}

// A count above zero is required because PushTop copies the entry below the new one.
template <class T>
bool CanPush(const CGraphics2dAbstract::AbstractState::Stack<T>& s) {
    return s.entries && s.count > 0 && s.count < s.capacity;
}

// Duplicates the current value, so a push changes nothing until the new top is modified. Callers
// must have checked CanPush.
template <class T>
void PushTop(CGraphics2dAbstract::AbstractState::Stack<T>& s) {
    s.entries[s.count] = s.entries[s.count - 1];
    ++s.count;
}

}  // namespace

int CGraphics2dAbstract::AbstractState::Initialize(unsigned n) {
    // Clears any earlier stacks first, so a repeated call does not leak. It also means that a call
    // with n of 0 leaves the state without stacks.
    Destroy();
    if (n == 0) return 0;
    // The chain stops at the first failed allocation, and Destroy then releases the stacks already
    // made. The state ends up with either every stack or none.
    const bool ok = AllocStack(m_alphaTest, n) && AllocStack(m_blend, n) && AllocStack(m_blendArg, n) &&
                    AllocStack(m_color, n) && AllocStack(m_colorKeyTest, n) &&
                    AllocStack(m_configStateBasedOnSrcFormat, n);
    if (!ok) Destroy();
    return ok ? 1 : 0;
}

void CGraphics2dAbstract::AbstractState::Destroy() {
    FreeStack(m_alphaTest);
    FreeStack(m_blend);
    FreeStack(m_blendArg);
    FreeStack(m_color);
    FreeStack(m_colorKeyTest);
    FreeStack(m_configStateBasedOnSrcFormat);
}

// A push beyond the room would write past the stack, and a pop of the base entry
// would leave no current value: both are refused and leave the stack as it was.
int CGraphics2dAbstract::AbstractState::Push(State state) {
    switch (state) {
    case AlphaTest:
        if (!CanPush(m_alphaTest)) return 0;
        PushTop(m_alphaTest);
        return 1;
    case Blend:
        // Blend mode and its argument form one state in two stacks. Both are checked before either
        // is pushed, so their depths cannot drift apart.
        if (!CanPush(m_blend) || !CanPush(m_blendArg)) return 0;
        PushTop(m_blend);
        PushTop(m_blendArg);
        return 1;
    case Color:
        if (!CanPush(m_color)) return 0;
        PushTop(m_color);
        return 1;
    case ColorKeyTest:
        if (!CanPush(m_colorKeyTest)) return 0;
        PushTop(m_colorKeyTest);
        return 1;
    case ConfigStateBasedOnSrcFormat:
        if (!CanPush(m_configStateBasedOnSrcFormat)) return 0;
        PushTop(m_configStateBasedOnSrcFormat);
        return 1;
    }
    return 0;
}

// Only the count drops; the old entry stays in memory until a later push overwrites it. Stacks
// that were never allocated have a count of 0 and are refused by the same test.
int CGraphics2dAbstract::AbstractState::Pop(State state) {
    switch (state) {
    case AlphaTest:
        if (m_alphaTest.count <= 1) return 0;
        --m_alphaTest.count;
        return 1;
    case Blend:
        if (m_blend.count <= 1 || m_blendArg.count <= 1) return 0;
        --m_blend.count;
        --m_blendArg.count;
        return 1;
    case Color:
        if (m_color.count <= 1) return 0;
        --m_color.count;
        return 1;
    case ColorKeyTest:
        if (m_colorKeyTest.count <= 1) return 0;
        --m_colorKeyTest.count;
        return 1;
    case ConfigStateBasedOnSrcFormat:
        if (m_configStateBasedOnSrcFormat.count <= 1) return 0;
        --m_configStateBasedOnSrcFormat.count;
        return 1;
    }
    return 0;
}

// Multiplies this matrix by B on the right, so B's transform applies to points first.
void CGraphics2dAbstract::Matrix::multiply(int32_t b11, int32_t b12, int32_t b21, int32_t b22, int32_t dx,
                                           int32_t dy) {
    // The translation must be updated before the coefficients, because dx and dy go through the
    // old ones: with a scale of 2 and tx of 10, a dx of 3 gives 16.
    tx += smult16(a11, dx) + smult16(a12, dy);
    ty += smult16(a21, dx) + smult16(a22, dy);
    // Locals hold the products because each old coefficient is used in two of them.
    const int32_t n11 = smult16(a11, b11) + smult16(a12, b21);
    const int32_t n12 = smult16(a11, b12) + smult16(a12, b22);
    const int32_t n21 = smult16(a21, b11) + smult16(a22, b21);
    const int32_t n22 = smult16(a21, b12) + smult16(a22, b22);
    a11 = n11;
    a12 = n12;
    a21 = n21;
    a22 = n22;
}

// The same right-hand product for the 2x2 part only; tx and ty stay as they are, and r's
// translation is ignored. Passing the matrix itself works, since nothing is stored until the four
// products are done.
void CGraphics2dAbstract::Matrix::precat_R(const Matrix* r) {
    if (!r) return;
    const int32_t n11 = smult16(a11, r->a11) + smult16(a12, r->a21);
    const int32_t n12 = smult16(a11, r->a12) + smult16(a12, r->a22);
    const int32_t n21 = smult16(a21, r->a11) + smult16(a22, r->a21);
    const int32_t n22 = smult16(a21, r->a12) + smult16(a22, r->a22);
    a11 = n11;
    a12 = n12;
    a21 = n21;
    a22 = n22;
}

// Returns null for a value outside the enum, so check the result before printing it.
const char* CGraphics2dAbstract::StateToString(State state) {
    switch (state) {
    case AlphaTest: return "AlphaTest";
    case Blend: return "Blend";
    case Color: return "Color";
    case ColorKeyTest: return "ColorKeyTest";
    case ConfigStateBasedOnSrcFormat: return "ConfigStateBasedOnSrcFormat";
    }
    return nullptr;
}

const char* CGraphics2dAbstract::BlendArgToString(BlendArg arg) {
    switch (arg) {
    case ConstAlphaInvConstAlphaAdd: return "ConstAlphaInvConstAlphaAdd";
    case ConstAlphaOneAdd: return "ConstAlphaOneAdd";
    case SrcAlphaInvSrcAlphaAdd: return "SrcAlphaInvSrcAlphaAdd";
    case SrcAlphaOneAdd: return "SrcAlphaOneAdd";
    case OneOneAdd: return "OneOneAdd";
    }
    return nullptr;
}

// Does nothing unless the text has its font flag, characters and a font. No position is passed in:
// the pen starts at 0 and the caller's transform decides where the text lands.
void CGraphics2dAbstract::Draw(ICRenderText2d& text) {
    if (!(text.m_flags & ICRenderText2d::Flag_FontSet) || !text.m_pModel || !text.m_pFont) return;
    ICGraphics2d* renderer = ICGraphics2d::GetInstance();
    const CGraphicFont& font = *text.m_pFont;
    ICRenderSurface* image = font.GetFontImage();
    const int spacing = font.GetSpacing();
    int pen = 0;
    for (unsigned i = 0; i < text.m_length; ++i) {
        const char c = text.m_pModel[i];
        if (const CGraphicFont::Control* control = font.GetControlChar(c)) {
            // A control moves the pen without drawing, while a character found in neither table is
            // skipped with no movement at all.
            pen += spacing + control->advance;
            continue;
        }
        const CGraphicFont::Glyph* glyph = font.GetChar(c);
        if (!glyph) continue;
        if (renderer && image) {
            const CRectangle source(glyph->imageX, glyph->imageY, glyph->width, glyph->height);
            PushTransform();
            // With spacing 1, a first glyph of advance 7 leaves the pen at 8; a second with
            // xOffset 2 is then translated by 10 pixels, or 0xA0000.
            Translate((pen + glyph->xOffset) * 0x10000, glyph->yOffset * 0x10000);
            renderer->Draw(*image, Flip_None, &source);
            PopTransform();
        }
        pen += spacing + glyph->advance;
    }
}

// The application's pointer is cleared only if it refers to this object, so destroying one
// renderer does not unregister another. The cast makes both sides ICGraphics2d pointers for the
// comparison.
CGraphics2dSingleton::~CGraphics2dSingleton() {
    CApp* app = CApplet::m_pApp;
    if (app && app->m_pGraphics2d == static_cast<ICGraphics2d*>(this)) app->m_pGraphics2d = nullptr;
}
