#pragma once
// A 2D renderer that draws nothing and records what it was asked: the surface
// draws with the translation in force and their source rectangles, the fills and
// the state calls. Installed as the application's cached renderer, it is what the
// fonts and drawing helpers find.

#include "graphics/render2d/CGraphics2dAbstract.h"
#include "graphics/device/ICRenderSurface.h"
#include "platform/math/CRectangle.h"

#include <string>
#include <vector>

class Recording2d : public CGraphics2dAbstract {
public:
    struct SurfaceDraw {
        // Borrowed pointer, good for checking which surface was drawn; the surface must still
        // exist if a test reads through it.
        ICRenderSurface* surface;
        int x, y;  // pixels of the translation
        CRectangle source;
    };
    struct PrimitiveDraw {
        Primitive primitive;
        unsigned int color;
        // x, y pairs copied at draw time exactly as the caller gave them; the translation in force
        // is not added.
        std::vector<int16_t> corners;
    };

    std::vector<SurfaceDraw> surfaces;
    std::vector<PrimitiveDraw> primitives;
    // "push AlphaTest", "disable ColorKeyTest", ... in call order.
    std::vector<std::string> stateCalls;

    int Initialize() override { return 1; }
    void Destroy() override {}
    void RenderBegin() override {}
    void RenderEnd() override {}
    void DisplayListBegin(IDisplayProgram&, IDisplayProgram::Mode) override {}
    void DisplayListEnd() override {}
    void Run(IDisplayProgram&) override {}
    void SetOrigin(Origin) override {}
    void SetShaderMode(ShaderMode) override {}
    void SetShader(ICShader*) override {}
    void SetColor(int, int, int, int) override {}
    void SetColor(const Color_ARGB_fixed&) override {}
    // The one colour overload that is kept. Colours set through the other two leave the recorded
    // value as it was.
    void SetColor(unsigned int argb) override { m_color = argb; }
    void Enable(State s) override { stateCalls.push_back("enable " + Name(s)); }
    void Disable(State s) override { stateCalls.push_back("disable " + Name(s)); }
    void PushState(State s) override { stateCalls.push_back("push " + Name(s)); }
    void PopState(State s) override { stateCalls.push_back("pop " + Name(s)); }
    void SetBlendArg(BlendArg) override {}
    // Resets the top entry only, so offsets saved by earlier pushes come back when popped.
    void LoadIdentity() override { m_stack.back() = {0, 0}; }
    void LoadTransform(const CMatrix2d*, const CVector2d*) override {}
    void MultiplyTransform(const CMatrix2d*, const CVector2d*) override {}
    void Translate(int x, int y) override {
        m_stack.back().x += x;
        m_stack.back().y += y;
    }
    void Rotate(int) override {}
    void Scale(int, int) override {}
    void PushTransform() override { m_stack.push_back(m_stack.back()); }
    void PopTransform() override {
        // The base entry is never popped, because the other methods call back() on the stack
        // without checking for empty.
        if (m_stack.size() > 1) m_stack.pop_back();
    }
    void GetTransform(CMatrix2d**, CVector2d**) override {}
    // Keeps the pointer and ignores the layout arguments: data is read as tightly packed int16 x,
    // y pairs and must stay valid until the primitive is drawn.
    void SetVertexPositionCoords(int, unsigned int, int, const void* data) override {
        m_vertices = static_cast<const int16_t*>(data);
    }
    void SetClip(unsigned short, unsigned short, unsigned short, unsigned short) override {}
    void SetClip(const CRectangle&) override {}
    CRectangle GetClip() const override { return CRectangle(); }
    void Draw(ICRenderSurface& surface, Flip, const CRectangle* source) override {
        // Offsets are 16.16 fixed point: a translation of 327680 is recorded as 5. The shift
        // rounds down, so -32768 (minus half a pixel) becomes -1. A null source is stored as four
        // -1 values, which tells it apart from a rectangle that was passed.
        surfaces.push_back({&surface, m_stack.back().x >> 16, m_stack.back().y >> 16,
                            source ? *source : CRectangle(-1, -1, -1, -1)});
    }
    // Text models go through the shared glyph-by-glyph drawing.
    using CGraphics2dAbstract::Draw;
    void Draw(Primitive primitive, int first, int count) override {
        PrimitiveDraw d{primitive, m_color, {}};
        // Two values per vertex: first 1 and count 2 copy indices 2 to 5.
        for (int i = 2 * first; i < 2 * (first + count); ++i) d.corners.push_back(m_vertices[i]);
        primitives.push_back(d);
    }

    // Translation depth back at the base level.
    bool Balanced() const { return m_stack.size() == 1; }

private:
    struct Offset {
        int x, y;
    };
    static std::string Name(State s) {
        switch (s) {
        case AlphaTest: return "AlphaTest";
        case Blend: return "Blend";
        case Color: return "Color";
        case ColorKeyTest: return "ColorKeyTest";
        default: return "ConfigStateBasedOnSrcFormat";
        }
    }
    std::vector<Offset> m_stack{{0, 0}};
    unsigned int m_color = 0;
    const int16_t* m_vertices = nullptr;
};

// A 10 x 10 surface that is never initialised: the recording renderer only notes it.
class TenByTenSurface : public ICRenderSurface {
public:
    ICGraphics::Abstraction GetAbstraction() override { return ICGraphics::Hardware; }
    int Load(CInputStream&, unsigned int) override { return 0; }
    int Initialize(const Param*) override { return 0; }
    int Destroy() override { return 1; }
    void Bind() override {}
    void DiscardContents() override {}
    void UpdateTextureWithTarget() override {}
    int Lock(unsigned char**, int&, LockType, const CRectangle*) override { return 0; }
    void Unlock() override {}
    int IsLocked() override { return 0; }
    ColorFormat GetColorFormat() override { return 0; }
    // Succeeds although Initialize and Lock return 0, so code that only needs the dimensions can
    // use the surface.
    int GetWidthAndHeight(unsigned int& w, unsigned int& h) override {
        w = 10;
        h = 10;
        return 1;
    }
    int GetDescription(Description&) override { return 0; }
};

// The same of a chosen size.
class SizedSurface : public TenByTenSurface {
public:
    SizedSurface(unsigned w, unsigned h) : m_w(w), m_h(h) {}
    int GetWidthAndHeight(unsigned int& w, unsigned int& h) override {
        w = m_w;
        h = m_h;
        return 1;
    }

private:
    unsigned m_w, m_h;
};
