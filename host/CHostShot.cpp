/*
 * Reads the drawn frame back from GL and stores it as a PNG file. SaveFramePng chains the two
 * halves: ReadFrameRgb binds the screen framebuffer for the length of the read, flips the rows and
 * drops alpha, then WritePngRgb encodes the pixels and writes the file. It needs a current GL
 * context on the calling thread.
 */
#include "host/CHostShot.h"

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include "host/CHostPng.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The module may leave a render-to-texture target bound after its frame; the
// screenshot is of the screen, framebuffer 0.
class CScreenFramebuffer {
public:
    // Each early return leaves m_bind null or m_previous 0, and the destructor then restores
    // nothing.
    CScreenFramebuffer() {
        // Asked only when the extension exists, so that no GL error is raised
        // for the module to find on its next frame.
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        if (!extensions || !std::strstr(extensions, "GL_OES_framebuffer_object")) return;
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
        if (bound == 0) return;
        m_bind = reinterpret_cast<PFNGLBINDFRAMEBUFFEROESPROC>(
            eglGetProcAddress("glBindFramebufferOES"));
        if (!m_bind) return;
        m_previous = static_cast<GLuint>(bound);
        m_bind(GL_FRAMEBUFFER_OES, 0);
    }
    ~CScreenFramebuffer() {
        if (m_bind && m_previous) m_bind(GL_FRAMEBUFFER_OES, m_previous);
    }
    CScreenFramebuffer(const CScreenFramebuffer&) = delete;
    CScreenFramebuffer& operator=(const CScreenFramebuffer&) = delete;

private:
    PFNGLBINDFRAMEBUFFEROESPROC m_bind = nullptr;
    GLuint m_previous = 0;
};

}  // namespace

std::vector<uint8_t> ReadFrameRgb(int width, int height) {
    const size_t w = static_cast<size_t>(width);
    const size_t h = static_cast<size_t>(height);
    // RGBA rows are whole words, so the module's pack alignment never matters.
    std::vector<uint8_t> rgba(w * h * 4);
    {
        // Lives only for this block, so the module's own binding is back as soon as the pixels are
        // read.
        CScreenFramebuffer screen;
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    std::vector<uint8_t> rgb(w * h * 3);
    for (size_t y = 0; y < h; ++y) {
        // GL's row 0 is the bottom one: with h = 320, output row 0 comes from row 319 and output
        // row 319 from row 0.
        const uint8_t* src = &rgba[(h - 1 - y) * w * 4];
        uint8_t* dst = &rgb[y * w * 3];
        for (size_t x = 0; x < w; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return rgb;
}

bool WritePngRgb(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                 std::string& error, CHostPngEncoder* encoder) {
    const std::vector<uint8_t> png =
        encoder ? encoder->Encode(width, height, rgb) : EncodePngRgb(width, height, rgb);
    // The encoder reports failure as an empty result; checked before fopen, so a failed encode
    // does not truncate an existing file.
    if (png.empty()) {
        error = path + ": bad image size, or out of memory";
        return false;
    }
    std::FILE* const file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose writes out what stdio still buffers, so a full disk may show only here. It stands
    // first in the condition so that the file is closed after a short write too.
    if (std::fclose(file) != 0 || !written) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool SaveFramePng(const std::string& path, int width, int height, std::string& error,
                  CHostPngEncoder* encoder) {
    return WritePngRgb(path, width, height, ReadFrameRgb(width, height), error, encoder);
}
