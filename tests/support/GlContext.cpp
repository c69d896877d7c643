/*
 * Opens an EGL display, makes a pbuffer and a GLES1 context current, and reads pixels back through
 * glReadPixels. A failed step in the constructor prints a line to stderr and returns with m_ok
 * still false, so ok() has to be asked before drawing or reading. The surface and context are
 * stored once eglMakeCurrent has succeeded. The read methods use whatever context is current on
 * the calling thread, not the stored handles.
 */
#include "GlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <cstdio>
#include <cstring>

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

namespace {
EGLDisplay openDisplay() {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay dpy = EGL_NO_DISPLAY;
    if (getPlatformDisplay)
        dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // Covers both a missing entry point and a surfaceless platform that yields no display.
    if (dpy == EGL_NO_DISPLAY) dpy = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    return dpy;
}
}  // namespace

GlContext::GlContext(int width, int height) : m_width(width), m_height(height) {
    EGLDisplay dpy = openDisplay();
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, nullptr, nullptr)) {
        std::fprintf(stderr, "GlContext: no EGL display\n");
        return;
    }
    m_display = dpy;
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
                                    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                                    EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 16, EGL_STENCIL_SIZE, 8,
                                    EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, so count must be checked before config
    // is used.
    if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count < 1) {
        std::fprintf(stderr, "GlContext: no GLES1 pbuffer config\n");
        return;
    }
    const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(dpy, config, surfaceAttribs);
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    EGLContext context = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttribs);
    if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(dpy, surface, surface, context)) {
        std::fprintf(stderr, "GlContext: cannot make a GLES1 context current\n");
        return;
    }
    m_surface = surface;
    m_context = context;
    m_ok = true;
}

GlContext::~GlContext() {
    if (!m_display) return;
    // Unbound first, because EGL defers destroying a context or surface that is still current.
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_context) eglDestroyContext(m_display, m_context);
    if (m_surface) eglDestroySurface(m_display, m_surface);
    // The display stays initialised: Mesa leaves a block behind in eglTerminate
    // that the leak checker would blame on the test, and the next context reuses it.
}

std::vector<uint8_t> GlContext::readPixels() const {
    std::vector<uint8_t> rgba(static_cast<size_t>(m_width) * m_height * 4);
    // Keeps rows unpadded: at width 3 a row is 12 bytes, which an alignment of 8 would stretch to
    // 16, past the vector's end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

uint32_t GlContext::pixel(int x, int y) const {
    // Stays zero if glReadPixels fails, so the result is then 0.
    uint8_t p[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    // Bytes 255, 128, 0, 255 give 0xFF8000FF; the casts keep the shift by 24 out of int's sign
    // bit.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
