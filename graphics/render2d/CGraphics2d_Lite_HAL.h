#pragma once
// The 2D renderer as the rest of the module sees it: a singleton facade that owns
// the OpenGL ES renderer and forwards every operation to it. Between Destroy and
// the next Initialize it has no renderer, and forwarding operations do nothing.
#include "graphics/render2d/CGraphics2dAbstract.h"

class CGraphics2d_Lite_OGLES;

class CGraphics2d_Lite_HAL : public CGraphics2dSingleton {
public:
    CGraphics2d_Lite_HAL() {}
    // Destroys the renderer still owned.
    ~CGraphics2d_Lite_HAL() override;

    // Builds a new renderer (a second call destroys the first); 1 ready, 0 failed
    // (the facade is then destroyed again).
    int Initialize() override;
    void Destroy() override;
    void SetActiveAbstractionLayer(ICGraphics::Abstraction) override {}
    // Always hardware: the only renderer there is.
    ICGraphics::Abstraction GetActiveAbstractionLayer() override { return ICGraphics::Hardware; }

    void RenderBegin() override;
    void RenderEnd() override;
    void DisplayListBegin(IDisplayProgram& program, IDisplayProgram::Mode mode) override;
    void DisplayListEnd() override;
    void Run(IDisplayProgram& program) override;
    void SetOrigin(Origin origin) override;
    void SetShaderMode(ShaderMode mode) override;
    void SetShader(ICShader* shader) override;
    void SetColor(int a, int r, int g, int b) override;
    void SetColor(const Color_ARGB_fixed& color) override;
    void SetColor(unsigned int argb) override;
    void Enable(State state) override;
    void Disable(State state) override;
    void PushState(State state) override;
    void PopState(State state) override;
    void SetBlendArg(BlendArg arg) override;
    void LoadIdentity() override;
    void LoadTransform(const CMatrix2d* matrix, const CVector2d* translation) override;
    void MultiplyTransform(const CMatrix2d* matrix, const CVector2d* translation) override;
    void Translate(int x, int y) override;
    void Rotate(int angle) override;
    void Scale(int sx, int sy) override;
    void PushTransform() override;
    void PopTransform() override;
    void GetTransform(CMatrix2d** matrix, CVector2d** translation) override;
    void SetVertexPositionCoords(int components, unsigned int typeId, int stride, const void* data) override;
    void SetClip(unsigned short x, unsigned short y, unsigned short w, unsigned short h) override;
    void SetClip(const CRectangle& rect) override;
    // The renderer's clip; an empty rectangle without one.
    CRectangle GetClip() const override;
    void Draw(ICRenderSurface& surface, Flip flip, const CRectangle* source) override;
    void Draw(ICRenderText2d& text) override;
    void Draw(Primitive primitive, int first, int count) override;

    CGraphics2d_Lite_OGLES* GetRenderer() const { return m_pRenderer; }

private:
    CGraphics2d_Lite_OGLES* m_pRenderer = nullptr;
};
