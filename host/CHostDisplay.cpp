/*
 * Opens an EGL display, picks a config and builds an OpenGL ES 1 context on a pbuffer or an X11
 * window. CreateHeadless and CreateWindow each obtain a display in their own way, then hand over
 * to Finish, which chooses the config and makes first the surface and then the context. Handles go
 * into the members as soon as they are usable, so a failing step can call Destroy to release what
 * was built so far. MakeCurrent has to succeed before anything is drawn or swapped.
 */
#include "host/CHostDisplay.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "host/CHostWindow.h"

#ifndef EGL_PLATFORM_SURFACELESS_MESA
// Extension tokens, defined here for an installed eglext.h that lacks them.
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif
#ifndef EGL_PLATFORM_X11_EXT
#define EGL_PLATFORM_X11_EXT 0x31D5
#endif

namespace {

struct CColorSizes {
    EGLint red, green, blue, alpha;
};

// The value stays 0 if the query fails, so a failed visual query reads as "no visual".
EGLint Attrib(EGLDisplay display, EGLConfig config, EGLint name) {
    EGLint value = 0;
    eglGetConfigAttrib(display, config, name, &value);
    return value;
}

// An exact match done by hand: eglChooseConfig treats colour sizes as minimums and sorts deeper
// colours first, so asking it for 565 could put an 8888 config in front.
bool HasSizes(EGLDisplay display, EGLConfig config, const CColorSizes& sizes) {
    return Attrib(display, config, EGL_RED_SIZE) == sizes.red &&
           Attrib(display, config, EGL_GREEN_SIZE) == sizes.green &&
           Attrib(display, config, EGL_BLUE_SIZE) == sizes.blue &&
           Attrib(display, config, EGL_ALPHA_SIZE) == sizes.alpha;
}

// Picks a config with exactly the colour sizes the module is told about, in
// EGL's own order (which puts the smallest sufficient depth and stencil
// first); else 8888, and the caller learns through note.
bool ChooseConfig(EGLDisplay display, EGLint surfaceBit, const CGlRequest& request,
                  bool needVisual, EGLConfig& chosen, std::string& note) {
    const EGLint attribs[] = {EGL_SURFACE_TYPE, surfaceBit,
                              EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
                              EGL_COLOR_BUFFER_TYPE, EGL_RGB_BUFFER,
                              EGL_DEPTH_SIZE, request.depthBits,
                              EGL_STENCIL_SIZE, request.stencilBits,
                              EGL_NONE};
    // The first call, without an array, only counts the matches; the second may return fewer, so
    // the vector is cut to what was really written.
    EGLint count = 0;
    if (!eglChooseConfig(display, attribs, nullptr, 0, &count) || count <= 0) return false;
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    if (!eglChooseConfig(display, attribs, configs.data(), count, &count) || count <= 0)
        return false;
    configs.resize(static_cast<size_t>(count));

    static const CColorSizes k565[] = {{5, 6, 5, 0}};
    static const CColorSizes k444[] = {{4, 4, 4, 4}};
    // Both forms of 888 are acceptable, with alpha preferred. Any colour depth other than 565 and
    // 444 ends up here too.
    static const CColorSizes k888[] = {{8, 8, 8, 8}, {8, 8, 8, 0}};
    const CColorSizes* wanted = k888;
    size_t wantedCount = 2;
    if (request.colorDepth == 565) {
        wanted = k565;
        wantedCount = 1;
    } else if (request.colorDepth == 444) {
        wanted = k444;
        wantedCount = 1;
    }
    const CColorSizes fallback = {8, 8, 8, 8};

    // A window surface needs a config with a native X visual, and a visual ID of 0 means it has
    // none; a pbuffer does not care.
    const auto usable = [&](EGLConfig config) {
        return !needVisual || Attrib(display, config, EGL_NATIVE_VISUAL_ID) != 0;
    };
    // Sizes are the outer loop, so every config is tried for 8888 before any is accepted as 8880.
    for (size_t i = 0; i < wantedCount; ++i)
        for (EGLConfig config : configs)
            if (usable(config) && HasSizes(display, config, wanted[i])) {
                chosen = config;
                return true;
            }
    for (EGLConfig config : configs)
        if (usable(config) && HasSizes(display, config, fallback)) {
            chosen = config;
            note = "no config with colour depth " + std::to_string(request.colorDepth) +
                   "; using 8888";
            return true;
        }
    // Last resort: the first usable config, whatever its colours. The note runs the four sizes
    // together, so 5, 5, 5 and 1 bits read as "5551".
    for (EGLConfig config : configs)
        if (usable(config)) {
            chosen = config;
            note = "no config with colour depth " + std::to_string(request.colorDepth) +
                   " or 8888; using " + std::to_string(Attrib(display, config, EGL_RED_SIZE)) +
                   std::to_string(Attrib(display, config, EGL_GREEN_SIZE)) +
                   std::to_string(Attrib(display, config, EGL_BLUE_SIZE)) +
                   std::to_string(Attrib(display, config, EGL_ALPHA_SIZE));
            return true;
        }
    return false;
}

// Asks for the display of a named platform, so that EGL does not have to guess what the native
// pointer is. The extension string is checked as well as the function pointer because
// eglGetProcAddress may return an address for a function that is not supported. The query itself
// gives null where EGL has no client extensions; then, or if the platform call fails, plain
// eglGetDisplay decides, and may still return EGL_NO_DISPLAY.
EGLDisplay PlatformDisplay(EGLenum platform, void* native) {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (clientExtensions && std::strstr(clientExtensions, "EGL_EXT_platform_base") &&
        getPlatformDisplay) {
        const EGLDisplay display = getPlatformDisplay(platform, native, nullptr);
        if (display != EGL_NO_DISPLAY) return display;
    }
    return eglGetDisplay(static_cast<EGLNativeDisplayType>(native));
}

}  // namespace

CHostDisplay::~CHostDisplay() { Destroy(); }

bool CHostDisplay::CreateHeadless(int width, int height, const CGlRequest& request,
                                  std::string& error) {
    Destroy();
    const EGLDisplay display = PlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        error = "no EGL display (Mesa's surfaceless platform)";
        return false;
    }
    // Stored only once initialised, since Destroy makes EGL calls on any display it finds here.
    m_display = display;
    return Finish(false, width, height, request, error);
}

bool CHostDisplay::CreateWindow(int width, int height, const CGlRequest& request,
                                std::string& error) {
    Destroy();
    // Only the X connection is opened at this point, because EGL needs it for its display. The
    // window itself has to wait for Finish, which knows the visual of the chosen config.
    m_window = CHostWindow::OpenDisplay(error);
    if (!m_window) return false;
    const EGLDisplay display = PlatformDisplay(EGL_PLATFORM_X11_EXT, m_window->NativeDisplay());
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        error = "no EGL display on the X server";
        Destroy();
        return false;
    }
    m_display = display;
    return Finish(true, width, height, request, error);
}

bool CHostDisplay::Finish(bool windowSurface, int width, int height, const CGlRequest& request,
                          std::string& error) {
    const EGLDisplay display = m_display;
    // The bound API is per-thread state that eglReleaseThread resets in Destroy, so it is bound
    // again for each new context.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = "EGL has no OpenGL ES";
        Destroy();
        return false;
    }
    EGLConfig config = nullptr;
    if (!ChooseConfig(display, windowSurface ? EGL_WINDOW_BIT : EGL_PBUFFER_BIT, request,
                      windowSurface, config, m_note)) {
        error = "no OpenGL ES 1 config with " + std::to_string(request.depthBits) +
                " depth and " + std::to_string(request.stencilBits) + " stencil bits";
        Destroy();
        return false;
    }
    m_config = config;

    EGLSurface surface = EGL_NO_SURFACE;
    if (windowSurface) {
        // The X window must have the same visual as the config, or eglCreateWindowSurface can fail
        // with a mismatch.
        const EGLint visual = Attrib(display, config, EGL_NATIVE_VISUAL_ID);
        if (!m_window->CreateWindow(width, height, static_cast<unsigned long>(visual), error)) {
            Destroy();
            return false;
        }
        surface = eglCreateWindowSurface(
            display, config, static_cast<EGLNativeWindowType>(m_window->NativeWindow()), nullptr);
    } else {
        const EGLint attribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, attribs);
    }
    if (surface == EGL_NO_SURFACE) {
        char code[16];
        // The error code is read before Destroy, whose own EGL calls would replace it. A failed
        // allocation, EGL_BAD_ALLOC, prints as 0x3003.
        std::snprintf(code, sizeof(code), "0x%04X", static_cast<unsigned>(eglGetError()));
        error = std::string("cannot create the EGL surface (EGL error ") + code + ")";
        Destroy();
        return false;
    }
    m_surface = surface;

    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    const EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        error = "cannot create an OpenGL ES 1 context";
        Destroy();
        return false;
    }
    m_context = context;
    return true;
}

bool CHostDisplay::MakeCurrent(std::string& error) {
    // The context is the last member Finish sets, so a non-null one implies that display and
    // surface are there too.
    if (!m_context || !eglMakeCurrent(m_display, m_surface, m_surface, m_context)) {
        error = "cannot make the OpenGL ES context current";
        return false;
    }
    return true;
}

void CHostDisplay::Swap() {
    // A phone's swap hands the frame to the GPU; a headless pbuffer's swap does
    // nothing, and llvmpipe then keeps every frame's binned clears and draws
    // (tens of KB a frame, gigabytes over a long run) unless they are flushed.
    if (!m_window) glFlush();
    if (m_surface) eglSwapBuffers(m_display, m_surface);
}

bool CHostDisplay::PumpEvents(IHostInput& input) {
    return m_window ? m_window->Pump(input) : true;
}

// Releases whatever exists, so it serves half-built states and repeated calls alike. The context
// is unbound first, because EGL puts off destroying a context or surface that is still current.
// The window goes last, as the EGL surface and display are built on its X connection; it is
// deleted even when no EGL display was ever stored.
void CHostDisplay::Destroy() {
    if (m_display) {
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_context) eglDestroyContext(m_display, m_context);
        if (m_surface) eglDestroySurface(m_display, m_surface);
        // No eglTerminate: Mesa unloads its driver there and leaves a block of
        // it allocated, which the leak checker then reports against us; the
        // display lives as long as the process anyway.
        eglReleaseThread();
    }
    m_display = m_config = m_surface = m_context = nullptr;
    delete m_window;
    m_window = nullptr;
}
