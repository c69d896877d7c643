#pragma once
// The OpenGL ES 1.x 2D renderer. It draws in fixed point into whatever target the
// graphics device has bound, keeps the five states and the colour on bounded
// stacks and the transform twice: in the GL model-view matrix and in a software
// copy that GetTransform hands out.
#include <stdint.h>

#include "graphics/render2d/CGraphics2dAbstract.h"
#include "math/CVector2d.h"
#include "platform/math/CMatrix2d.h"
#include "platform/math/CRectangle.h"

class CDisplayListRecorder;

class CGraphics2d_Lite_OGLES : public CGraphics2dAbstract {
public:
    enum OrthoAdjustMode : uint32_t {
        // Pops the projection pushed by any other mode.
        OrthoAdjust_Restore = 0,
        OrthoAdjust_Pixel = 1,
    };

    // Room of each state stack: the base entry and two nested pushes.
    static constexpr unsigned kStateDepth = 3;
    // Room of the transform stacks (the GL model-view stack holds at least as many).
    static constexpr unsigned kTransformDepth = 32;
    // Reference of the alpha test (about 0.1).
    static constexpr int32_t kAlphaReference = 0x1998;
    // Above this alpha component a primitive counts as opaque for the automatic
    // state configuration.
    static constexpr int32_t kOpaqueAlpha = 0xFAE1;

    // While 0 the renderer never touches the GL scissor; the scenes that clip set
    // it around their drawing.
    static uint8_t actuallySetClip;

    // The display program this renderer records and replays.
    class DisplayProgram;

    CGraphics2d_Lite_OGLES();
    ~CGraphics2d_Lite_OGLES() override;

    int Initialize() override;
    void Destroy() override;
    void RenderBegin() override;
    void RenderEnd() override { m_inFrame = 0; }
    // Recording into and replaying display programs of this renderer.
    void DisplayListBegin(IDisplayProgram& program, IDisplayProgram::Mode mode) override;
    void DisplayListEnd() override;
    void Run(IDisplayProgram& program) override;
    void SetOrigin(Origin origin) override { m_origin = origin; }
    void SetShaderMode(ShaderMode) override {}
    void SetShader(ICShader*) override {}
    void SetColor(int a, int r, int g, int b) override;
    void SetColor(const Color_ARGB_fixed& color) override;
    void SetColor(unsigned int argb) override;
    void Enable(State state) override;
    void Disable(State state) override;
    // A push beyond the stack's room and a pop of its base entry change nothing.
    void PushState(State state) override;
    void PopState(State state) override;
    void SetBlendArg(BlendArg arg) override;
    void LoadIdentity() override;
    void LoadTransform(const CMatrix2d* matrix, const CVector2d* translation) override;
    void MultiplyTransform(const CMatrix2d* matrix, const CVector2d* translation) override;
    void Translate(int x, int y) override;
    void Rotate(int angle) override;
    void Scale(int sx, int sy) override;
    // Bounded like the state stacks: a push beyond kTransformDepth levels and a pop
    // of the base level change neither GL nor the software copy.
    void PushTransform() override;
    void PopTransform() override;
    void GetTransform(CMatrix2d** matrix, CVector2d** translation) override;
    void SetVertexPositionCoords(int components, unsigned int typeId, int stride, const void* data) override;
    void SetClip(unsigned short x, unsigned short y, unsigned short w, unsigned short h) override;
    void SetClip(const CRectangle& rect) override;
    CRectangle GetClip() const override { return m_clip; }
    void Draw(ICRenderSurface& surface, Flip flip, const CRectangle* source) override;
    void Draw(ICRenderText2d& text) override { CGraphics2dAbstract::Draw(text); }
    void Draw(Primitive primitive, int first, int count) override;

    // Sets alpha test, blending and the blend argument from a source pixel format.
    virtual void HandleConfigStateBasedOnSrcFormat(RSBFormat format);

    // Applies the clip to the GL scissor (only while actuallySetClip is set).
    void UpdateActiveClipRect_HW();
    void OrthoAdjust(OrthoAdjustMode mode);

    // The GL type of a vertex data type id; 0 for the 32-bit integer types.
    static unsigned int GetGLTypeFromClassId(unsigned int typeId);

    const AbstractState& GetState() const { return m_state; }
    Origin GetOrigin() const { return m_origin; }
    const CRectangle& GetActiveScissor() const { return m_activeScissor; }
    uint32_t GetQuadCount() const { return m_quadCount; }
    uint32_t GetLastBoundTexture() const { return m_lastBoundTexture; }
    uint32_t GetTextureEnvironment() const { return m_textureEnv; }
    unsigned GetTransformLevels() const { return m_matrixCount; }
    // The top level's set of 1 translated, 2 scaled, 4 rotated.
    uint32_t GetTransformFlags() const { return m_transformFlagsCount ? m_pTransformFlags[m_transformFlagsCount - 1] : 0; }
    const Matrix& GetSoftwareMatrix() const { return m_pMatrices[m_matrixCount - 1]; }

    // The recording state; null until the first recording.
    const CDisplayListRecorder* GetRecorder() const { return m_pRecorder; }

private:
    friend class CDisplayListRecorder;

    // The recording rule of an operation: records it when a program is being
    // recorded; true when the operation may touch GL.
    bool Record(uint32_t tag, unsigned argc = 0, const int32_t* args = nullptr) {
        return !m_pRecorder || RecordOp(tag, argc, args);
    }
    bool RecordOp(uint32_t tag, unsigned argc, const int32_t* args);
    // True while draws go into a program instead of GL.
    bool DrawsRecorded() const;
    void RecordPrimitive(Primitive primitive, int first, int count);
    void RecordTexturedQuad(uint32_t textureName, const int16_t quad[4][4]);
    void BeginRecordedDraw();
    void DestroyRecorder();

    // A scratch block that grows when too small and is freed by Destroy.
    struct Pool {
        uint8_t* data = nullptr;
        uint32_t capacity = 0;

        bool Reserve(uint32_t bytes);
        void Free();
    };

    void ApplyColor() const;
    void SetColorEntry(uint32_t packed, int32_t a, int32_t r, int32_t g, int32_t b);
    void DrawRectangles(int first, int count);
    // The byte stride of the vertex array when its positions can be read back on
    // the CPU (2 to 4 components of the 8- or 16-bit types), else 0.
    unsigned ReadableVertexStride() const;
    // The value of component index of one vertex of such an array.
    static int16_t ReadVertexValue(const uint8_t* vertex, unsigned index, uint32_t type);
    Matrix& TopMatrix() { return m_pMatrices[m_matrixCount - 1]; }
    void MarkTransform(uint32_t bits);
    // Target size; false without a target surface.
    static bool GetTargetSize(unsigned& width, unsigned& height, ICRenderSurface** target);

    uint8_t m_textureOn = 0;
    uint32_t m_textureEnv;
    Origin m_origin = Origin_TopLeft;
    uint32_t m_orthoAdjustMode = 0;
    AbstractState m_state;
    CRectangle m_clip;
    CRectangle m_activeScissor;
    Pool m_primitivePool;
    Pool m_surfacePool;

    int m_vertexComponents = 0;
    uint32_t m_vertexType = 0;
    int m_vertexStride = 0;
    const void* m_pVertexData = nullptr;

    uint32_t* m_pTransformFlags = nullptr;
    unsigned m_transformFlagsCount = 0;
    uint8_t m_softwareMatrix = 1;
    Matrix* m_pMatrices = nullptr;
    unsigned m_matrixCount = 0;
    CMatrix2d m_outMatrix;
    CVector2d m_outVector;

    uint32_t m_quadCount = 0;
    uint32_t m_lastBoundTexture = 0;

    CDisplayListRecorder* m_pRecorder = nullptr;
};
