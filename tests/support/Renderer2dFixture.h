#pragma once
// The 2D renderer on a real GL ES 1.1 context: the graphics device started on a
// headless surface of the physical size, the facade initialised, and helpers to
// make texture surfaces from pixels and to read back logical pixels.
#include "support/DeviceFixture.h"

#include "graphics/render2d/CGraphics2d_Lite_HAL.h"
#include "graphics/render2d/CGraphics2d_Lite_OGLES.h"
#include "graphics/device/CRenderSurface_OGLES_Texture.h"

#include <GLES/gl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// 0xAARRGGBB of one texel at (x, y), y counted from the top.
using TexelFn = std::function<uint32_t(int x, int y)>;

class Renderer2dEnvironment {
public:
    Renderer2dEnvironment(int physicalWidth, int physicalHeight)
        : m_device(physicalWidth, physicalHeight), m_width(physicalWidth), m_height(physicalHeight) {
        if (!m_device.glOk()) return;
        ICGraphics* device = m_device.StartDevice();
        if (!device || m_device.startResult() != 1) return;
        m_pFacade = ICGraphics2d::GetInstance();
        if (!m_pFacade || m_pFacade->Initialize() != 1) return;
        m_ok = true;
    }
    ~Renderer2dEnvironment() {
        CGraphics2d_Lite_OGLES::actuallySetClip = 0;
        if (m_pFacade) {
            m_pFacade->Destroy();
            delete m_pFacade;
        }
    }

    bool ok() const { return m_ok; }
    ICGraphics2d& g() { return *m_pFacade; }
    CGraphics2d_Lite_OGLES& renderer() {
        return *static_cast<CGraphics2d_Lite_HAL*>(m_pFacade)->GetRenderer();
    }
    DeviceEnvironment& device() { return m_device; }
    unsigned logicalWidth() const { return static_cast<unsigned>(Logical().first); }
    unsigned logicalHeight() const { return static_cast<unsigned>(Logical().second); }

    // Clears to opaque black and starts the frame.
    void BeginFrame(uint32_t clearArgb = 0xFF000000) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(((clearArgb >> 16) & 0xFF) / 255.0f, ((clearArgb >> 8) & 0xFF) / 255.0f,
                     (clearArgb & 0xFF) / 255.0f, (clearArgb >> 24) / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        m_pFacade->RenderBegin();
    }
    void EndFrame() {
        m_pFacade->RenderEnd();
        glFinish();
    }

    // 0xAARRGGBB at the centre of logical pixel (x, y), y from the top.
    uint32_t Logical(int x, int y) const {
        const auto size = Logical();
        const int px = static_cast<int>((x + 0.5) * m_width / size.first);
        const int py = static_cast<int>((y + 0.5) * m_height / size.second);
        return Physical(px, py);
    }
    // 0xAARRGGBB of physical pixel (x, y), y from the top.
    uint32_t Physical(int x, int y) const {
        uint8_t p[4] = {0, 0, 0, 0};
        glReadPixels(x, m_height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return static_cast<uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
    }

    // A texture surface in a8b8g8r8 of w x h texels; null when it cannot be made.
    static std::unique_ptr<CRenderSurface_OGLES_Texture> MakeTexture(int w, int h, const TexelFn& texel,
                                                                     ColorFormat format = ColorFormat_A8B8G8R8) {
        std::unique_ptr<CRenderSurface_OGLES_Texture> s(static_cast<CRenderSurface_OGLES_Texture*>(
            ICRenderSurface::CreateInstance(ICGraphics::Hardware, ICRenderSurface::Type_OffScreen,
                                            ICRenderSurface::NotTargetable)));
        if (!s) return nullptr;
        const ICRenderSurface::Param params[] = {{ICRenderSurface::Param_Width, static_cast<uintptr_t>(w)},
                                                 {ICRenderSurface::Param_Height, static_cast<uintptr_t>(h)},
                                                 {ICRenderSurface::Param_ColorBufferFormat, format},
                                                 {ICRenderSurface::Param_End, 0}};
        if (s->Initialize(params) != 1) return nullptr;
        CRenderSurfaceBuffer* b = s->GetColorBuffer();
        if (!b || !b->m_pPixels) return nullptr;
        // Texture buffers hold the image's bottom row first.
        for (int y = 0; y < h; ++y) {
            uint8_t* row = b->m_pPixels + static_cast<ptrdiff_t>(h - 1 - y) * b->m_pitch;
            for (int x = 0; x < w; ++x) {
                const uint32_t c = texel(x, y);
                if (format == ColorFormat_A8B8G8R8) {
                    row[4 * x + 0] = static_cast<uint8_t>(c >> 16);
                    row[4 * x + 1] = static_cast<uint8_t>(c >> 8);
                    row[4 * x + 2] = static_cast<uint8_t>(c);
                    row[4 * x + 3] = static_cast<uint8_t>(c >> 24);
                } else {
                    const uint16_t v = static_cast<uint16_t>(((c >> 19) & 0x1F) << 11 | ((c >> 10) & 0x3F) << 5 |
                                                             ((c >> 3) & 0x1F));
                    row[2 * x] = static_cast<uint8_t>(v);
                    row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
                }
            }
        }
        if (s->InitializeTextureObjects() != 1) return nullptr;
        return s;
    }

private:
    std::pair<int, int> Logical() const {
        const KavScreenScale s = kavjni_computeScreenScale(m_width, m_height);
        return {s.logicalWidth, s.logicalHeight};
    }

    DeviceEnvironment m_device;
    int m_width;
    int m_height;
    ICGraphics2d* m_pFacade = nullptr;
    bool m_ok = false;
};

// Channel-wise closeness of two 0xAARRGGBB colours, alpha ignored.
inline bool NearRgb(uint32_t a, uint32_t b, int tolerance = 2) {
    for (int shift : {16, 8, 0}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

inline std::string Hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%08X", v);
    return b;
}

#define EXPECT_RGB(actual, expected)                                                                   \
    EXPECT_PRED2([](uint32_t a, uint32_t e) { return NearRgb(a, e); }, (actual), (expected))           \
        << "actual " << Hex(actual) << " expected " << Hex(expected)
