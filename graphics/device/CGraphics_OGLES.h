#pragma once
// The hardware device behind the graphics facade: it speaks OpenGL ES 1.x on the
// context that the host made current before the module started, so it creates no
// context and presents nothing. It keeps the clear values, clears the buffers of
// the current render target, reads the GL limits, registers the platform's blit
// operations and sets the viewport and projection for a render target.
#include <stdint.h>

#include "graphics/device/CGraphicsAbstract.h"
#include "platform/core/CHash.h"
#include "platform/core/CRegistry.h"
#include "platform/text/CStrChar.h"

class CRenderSurface;

class CGraphics_OGLES : public CGraphicsAbstract {
public:
    // What the device learnt of the GL stack.
    struct Capabilities {
        int32_t glVersionMajor;
        int32_t glVersionMinor;
        uint8_t flag;
        int32_t maxTextureSize[4];
    };

    // Shape of the 2D renderer's primitive buffer.
    static constexpr int32_t kMaxVertexCount = 96;
    static constexpr int32_t kMaxIndexCount = 192;
    // Far plane of every orthographic projection (32767.0).
    static constexpr int32_t kOrthoFar = 0x7FFF0000;

    CGraphics_OGLES();
    ~CGraphics_OGLES() override;

    // Releases the device; the GL limits, the version and the clear values stay.
    void Destroy() override;
    ICRenderSurface* GetTargetSurface() const override { return m_pCurrentTarget; }
    // Clears only the target's contents-discarded flag.
    void RenderBegin(const RenderBeginSettings* settings) override;
    void RenderEnd() override {}
    void ClearBuffers(unsigned int mask) override;
    void SetClearColor(int a, int r, int g, int b) override;
    void SetClearColor(const Color_ARGB_fixed& color) override;
    void SetClearColor(unsigned int argb) override;
    void SetClearDepth(int depth) override { m_clearDepth = depth; }
    void SetClearStencil(int stencil) override { m_clearStencil = stencil; }
    const Description* GetDescription(Abstraction layer) const override;
    const CStrChar* GetVersion(Abstraction layer) const override;

    virtual void ReleaseDevice() = 0;
    virtual int CreateContext(void* display, const int* attributes) = 0;
    virtual void ReleaseContext(void* context) = 0;
    virtual void SetCurrentContext(void* context) = 0;

    // Viewport and orthographic projection (through the GL call layer) for drawing
    // into the surface; mapped to the display orientation for a window surface
    // while the platform core's display rotation is on.
    void SetWidthAndHeightMappedViewportAndOrthoProjection(CRenderSurface& surface);
    void InitializeIntrinsicHardwareShaderManagement();
    void DestroyIntrinsicHardwareShaderManagement() {}

    // Phones report far smaller texture limits than a desktop GL stack; a limit
    // above 0 caps what the device reads as GL_MAX_TEXTURE_SIZE from the next
    // initialisation on (0 takes the GL value as it is).
    static void SetMaxTextureSizeLimit(int32_t limit) { sm_maxTextureSizeLimit = limit; }
    static int32_t GetMaxTextureSizeLimit() { return sm_maxTextureSizeLimit; }

    uint32_t GetClearColorPacked() const { return m_clearColorPacked; }
    const Color_ARGB_fixed& GetClearColor() const { return m_clearColor; }
    int GetClearDepth() const { return m_clearDepth; }
    int GetClearStencil() const { return m_clearStencil; }
    const Capabilities& GetCapabilities() const { return m_capabilities; }

protected:
    // GL_MAX_TEXTURE_SIZE under the limit above.
    static int32_t QueryMaxTextureSize();

    uint32_t m_clearColorPacked = 0;
    Color_ARGB_fixed m_clearColor = {0, 0, 0, 0};
    int m_clearDepth = 0;
    int m_clearStencil = 0;
    Description m_description = {};
    CStrChar m_version;
    Capabilities m_capabilities = {};
    // Owned by the device, filled by nothing.
    CHash m_hash;
    CRegistry m_registry;

private:
    static int32_t sm_maxTextureSizeLimit;
};

class CGraphics_OGLES_Android : public CGraphics_OGLES {
public:
    // Hash of the device: 100 buckets asked, 50 entries per chunk.
    static constexpr unsigned kHashBuckets = 100;
    static constexpr unsigned kHashChunk = 50;

    CGraphics_OGLES_Android() {}
    ~CGraphics_OGLES_Android() override {}

    // 1 when ready; 0 when refused by parameter 2 or when the device's own table
    // cannot be made.
    int Initialize(const Param* params) override;
    // Clears a discarded target (unless the settings keep it) and marks the frame.
    void RenderBegin(const RenderBeginSettings* settings) override;
    void RenderEnd() override { m_inFrame = 0; }
    void SwapBuffers() override {}
    void ReleaseDevice() override {}
    int CreateContext(void*, const int*) override { return 0; }
    void ReleaseContext(void*) override {}
    void SetCurrentContext(void*) override {}
};
