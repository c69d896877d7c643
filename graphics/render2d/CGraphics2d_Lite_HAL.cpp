/*
 * Gives the program one shared 2D renderer and passes its drawing, state and transform calls on to
 * an OpenGL ES renderer behind it. GetInstance finds or creates the facade, Initialize builds the
 * renderer, and from then on the forwarding methods reach it through one pointer. That pointer is
 * the only link between the two: Destroy clears it, after which calls are dropped until Initialize
 * succeeds again.
 */
#include "graphics/render2d/CGraphics2d_Lite_HAL.h"

#include "graphics/render2d/CGraphics2d_Lite_OGLES.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/math/CRectangle.h"

// The new object has no renderer yet, so whoever obtains it first must call Initialize before
// drawing has any effect.
ICGraphics2d* ICGraphics2d::CreateInstance() { return new CGraphics2d_Lite_HAL(); }

// Looks in the application object first, then in the singleton table, and creates the facade only
// when both have none. Returns null while there is no application, since there is then nowhere to
// keep the pointer.
ICGraphics2d* ICGraphics2d::GetInstance() {
    CApp* app = CApplet::m_pApp;
    if (!app) return nullptr;
    if (app->m_pGraphics2d) return app->m_pGraphics2d;
    ICGraphics2d* found = nullptr;
    // The table holds CSingleton pointers. That class is the second base of the facade, so the
    // pointer must be converted through CGraphics2dSingleton to reach the right address.
    if (CSingleton* entry = CSingleton::GetFromSingletonTable(kSingletonKey))
        found = static_cast<CGraphics2dSingleton*>(entry);
    else
        found = CreateInstance();
    // Later calls return from the cached pointer without a table lookup.
    app->m_pGraphics2d = found;
    return found;
}

CGraphics2d_Lite_HAL::~CGraphics2d_Lite_HAL() { Destroy(); }

int CGraphics2d_Lite_HAL::Initialize() {
    // m_initialized is set only on success, and a failed attempt ends in Destroy, so m_pRenderer
    // is null whenever this test lets the call pass.
    if (m_initialized) Destroy();
    // The renderer reads the device's target and limits; make sure there is one.
    ICGraphics::GetInstance();
    m_pRenderer = new CGraphics2d_Lite_OGLES();
    m_hardwareReady = m_pRenderer && m_pRenderer->Initialize() ? 1 : 0;
    // m_softwareReady starts at 0, so a failed OpenGL ES renderer is enough to fail the whole
    // call.
    if (!m_softwareReady && !m_hardwareReady) {
        Destroy();
        return 0;
    }
    SetActiveAbstractionLayer(m_hardwareReady ? ICGraphics::Hardware : ICGraphics::Software);
    m_initialized = 1;
    return 1;
}

// May be called repeatedly: the pointer is cleared after the delete, so a second call only resets
// the flags.
void CGraphics2d_Lite_HAL::Destroy() {
    if (m_pRenderer) {
        m_pRenderer->Destroy();
        delete m_pRenderer;
        m_pRenderer = nullptr;
    }
    m_hardwareReady = 0;
    m_initialized = 0;
}

// The do-while makes the expansion a single statement that takes a semicolon. It suits void
// methods only, which is why GetClip tests the pointer itself.
#define FORWARD(call) \
    do {              \
        if (m_pRenderer) m_pRenderer->call; \
    } while (0)

void CGraphics2d_Lite_HAL::RenderBegin() { FORWARD(RenderBegin()); }
void CGraphics2d_Lite_HAL::RenderEnd() { FORWARD(RenderEnd()); }
void CGraphics2d_Lite_HAL::DisplayListBegin(IDisplayProgram& program, IDisplayProgram::Mode mode) {
    FORWARD(DisplayListBegin(program, mode));
}
void CGraphics2d_Lite_HAL::DisplayListEnd() { FORWARD(DisplayListEnd()); }
void CGraphics2d_Lite_HAL::Run(IDisplayProgram& program) { FORWARD(Run(program)); }
void CGraphics2d_Lite_HAL::SetOrigin(Origin origin) { FORWARD(SetOrigin(origin)); }
void CGraphics2d_Lite_HAL::SetShaderMode(ShaderMode mode) { FORWARD(SetShaderMode(mode)); }
void CGraphics2d_Lite_HAL::SetShader(ICShader* shader) { FORWARD(SetShader(shader)); }
void CGraphics2d_Lite_HAL::SetColor(int a, int r, int g, int b) { FORWARD(SetColor(a, r, g, b)); }
void CGraphics2d_Lite_HAL::SetColor(const Color_ARGB_fixed& color) { FORWARD(SetColor(color)); }
void CGraphics2d_Lite_HAL::SetColor(unsigned int argb) { FORWARD(SetColor(argb)); }
void CGraphics2d_Lite_HAL::Enable(State state) { FORWARD(Enable(state)); }
void CGraphics2d_Lite_HAL::Disable(State state) { FORWARD(Disable(state)); }
void CGraphics2d_Lite_HAL::PushState(State state) { FORWARD(PushState(state)); }
void CGraphics2d_Lite_HAL::PopState(State state) { FORWARD(PopState(state)); }
void CGraphics2d_Lite_HAL::SetBlendArg(BlendArg arg) { FORWARD(SetBlendArg(arg)); }
void CGraphics2d_Lite_HAL::LoadIdentity() { FORWARD(LoadIdentity()); }
void CGraphics2d_Lite_HAL::LoadTransform(const CMatrix2d* matrix, const CVector2d* translation) {
    FORWARD(LoadTransform(matrix, translation));
}
void CGraphics2d_Lite_HAL::MultiplyTransform(const CMatrix2d* matrix, const CVector2d* translation) {
    FORWARD(MultiplyTransform(matrix, translation));
}
void CGraphics2d_Lite_HAL::Translate(int x, int y) { FORWARD(Translate(x, y)); }
void CGraphics2d_Lite_HAL::Rotate(int angle) { FORWARD(Rotate(angle)); }
void CGraphics2d_Lite_HAL::Scale(int sx, int sy) { FORWARD(Scale(sx, sy)); }
void CGraphics2d_Lite_HAL::PushTransform() { FORWARD(PushTransform()); }
void CGraphics2d_Lite_HAL::PopTransform() { FORWARD(PopTransform()); }
// Without a renderer neither output pointer is written, so the caller must give them a value
// beforehand.
void CGraphics2d_Lite_HAL::GetTransform(CMatrix2d** matrix, CVector2d** translation) {
    FORWARD(GetTransform(matrix, translation));
}
void CGraphics2d_Lite_HAL::SetVertexPositionCoords(int components, unsigned int typeId, int stride,
                                                   const void* data) {
    FORWARD(SetVertexPositionCoords(components, typeId, stride, data));
}
void CGraphics2d_Lite_HAL::SetClip(unsigned short x, unsigned short y, unsigned short w, unsigned short h) {
    FORWARD(SetClip(x, y, w, h));
}
void CGraphics2d_Lite_HAL::SetClip(const CRectangle& rect) { FORWARD(SetClip(rect)); }
CRectangle CGraphics2d_Lite_HAL::GetClip() const { return m_pRenderer ? m_pRenderer->GetClip() : CRectangle(); }
void CGraphics2d_Lite_HAL::Draw(ICRenderSurface& surface, Flip flip, const CRectangle* source) {
    FORWARD(Draw(surface, flip, source));
}
void CGraphics2d_Lite_HAL::Draw(ICRenderText2d& text) { FORWARD(Draw(text)); }
void CGraphics2d_Lite_HAL::Draw(Primitive primitive, int first, int count) { FORWARD(Draw(primitive, first, count)); }

#undef FORWARD
