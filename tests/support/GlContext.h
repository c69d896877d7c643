#pragma once
#include <cstdint>
#include <vector>

// A headless OpenGL ES 1.1 context on Mesa through EGL: the surfaceless platform
// and a pbuffer of the given size with a depth and a stencil buffer. The context is
// current on the calling thread from construction to destruction.
class GlContext {
public:
    GlContext(int width, int height);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool ok() const { return m_ok; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // RGBA bytes of the whole surface, row 0 at the bottom (as glReadPixels gives).
    std::vector<uint8_t> readPixels() const;
    // RGBA of one pixel, x and y in GL window coordinates (y from the bottom).
    uint32_t pixel(int x, int y) const;  // 0xRRGGBBAA
    // One 8-bit channel of such a pixel: 24 red, 16 green, 8 blue, 0 alpha.
    static int channel(uint32_t rgba, int shift) { return static_cast<int>((rgba >> shift) & 0xFF); }

private:
    void* m_display = nullptr;
    void* m_surface = nullptr;
    void* m_context = nullptr;
    int m_width;
    int m_height;
    bool m_ok = false;
};
