/*
 * Opens an OpenGL ES 1 context on an EGL pbuffer or in an X11 window, presents or reads back its
 * frames and turns X events into ViewerInput calls. OpenHeadless and OpenWindow each get an EGL
 * display and then meet in Finish, which chooses the config, makes the surface and context and
 * makes them current. From then on a non-null m_x marks window mode for Present, Pump and the
 * destructor. Resources go into members as soon as they exist, so the destructor can clean up
 * after an open that failed halfway.
 */
#include "tools/m3gview/ViewerDisplay.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef M3GVIEW_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#endif

#ifndef EGL_PLATFORM_SURFACELESS_MESA
// Fallbacks for EGL headers that lack these names; the numbers are the registered enum values.
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif
#ifndef EGL_PLATFORM_X11_EXT
#define EGL_PLATFORM_X11_EXT 0x31D5
#endif

namespace {

EGLDisplay PlatformDisplay(EGLenum platform, void* native) {
    // Asking without a display yields the client extensions, or null where EGL does not support
    // that query, hence the null test below.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // eglGetProcAddress may return a pointer even for a function that is not supported, so the
    // extension string has to agree before it is called.
    if (extensions && std::strstr(extensions, "EGL_EXT_platform_base") && getPlatformDisplay) {
        const EGLDisplay display = getPlatformDisplay(platform, native, nullptr);
        if (display != EGL_NO_DISPLAY) return display;
    }
    // The older call takes no platform, so EGL works it out from the native handle.
    return eglGetDisplay(static_cast<EGLNativeDisplayType>(native));
}

// eglGetError also resets the stored error, so call this straight after the EGL call that failed.
// A failed allocation reads "cannot create the EGL surface (EGL error 0x3003)".
std::string EglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " (EGL error " + code + ")";
}

}  // namespace

ViewerDisplay::~ViewerDisplay() {
    if (m_display) {
        // A context or surface that is still current is only marked for deletion, so both are
        // unbound before they are destroyed.
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_context) eglDestroyContext(m_display, m_context);
        if (m_surface) eglDestroySurface(m_display, m_surface);
        // A window's display goes with its X connection; Mesa's surfaceless one
        // stays initialised, as eglTerminate leaves blocks behind there.
        if (m_x) eglTerminate(m_display);
    }
#ifdef M3GVIEW_HAVE_X11
    // Runs after the EGL part, because the EGL display and surface use this connection. Closing it
    // comes last, once the window and colormap are gone.
    if (Display* x = static_cast<Display*>(m_x)) {
        if (m_window) XDestroyWindow(x, m_window);
        if (m_colormap) XFreeColormap(x, m_colormap);
        XCloseDisplay(x);
    }
#endif
}

bool ViewerDisplay::OpenHeadless(int width, int height, std::string& error) {
    m_width = width;
    m_height = height;
    // m_x stays null on this path, which is what later selects the pbuffer behaviour.
    const EGLDisplay display = PlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        error = "no EGL display (Mesa's surfaceless platform)";
        return false;
    }
    m_display = display;
    return Finish(false, std::string(), error);
}

bool ViewerDisplay::OpenWindow(int width, int height, const std::string& title, std::string& error,
                               bool& noDisplay) {
    noDisplay = false;
    m_width = width;
    m_height = height;
#ifdef M3GVIEW_HAVE_X11
    const char* name = std::getenv("DISPLAY");
    // An empty DISPLAY counts as unset. XOpenDisplay(nullptr) reads the variable itself; name
    // serves only this test and the message.
    if (!name || !*name) {
        error = "DISPLAY is not set";
        noDisplay = true;
        return false;
    }
    Display* x = XOpenDisplay(nullptr);
    if (!x) {
        error = std::string("cannot open the X display ") + name;
        noDisplay = true;
        return false;
    }
    // Stored before the EGL steps, so the destructor closes the connection if one of them fails.
    // From here on noDisplay stays false: there is a display, and the failure lies elsewhere.
    m_x = x;
    const EGLDisplay display = PlatformDisplay(EGL_PLATFORM_X11_EXT, x);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        error = "no EGL display on the X server";
        return false;
    }
    m_display = display;
    return Finish(true, title, error);
#else
    (void)title;
    error = "this build has no X11 for a window";
    noDisplay = true;
    return false;
#endif
}

bool ViewerDisplay::Finish(bool window, const std::string& title, std::string& error) {
    const EGLDisplay display = m_display;
    // Selects the API that eglCreateContext below will use on this thread.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = "EGL has no OpenGL ES";
        return false;
    }
    // The colour and depth sizes are minimums, so the chosen config may have more bits than these.
    const EGLint attribs[] = {EGL_SURFACE_TYPE, window ? EGL_WINDOW_BIT : EGL_PBUFFER_BIT,
                              EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
                              EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                              EGL_DEPTH_SIZE, 16,
                              EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed with no match at all, so the count is tested as well. Only the first
    // match is taken.
    if (!eglChooseConfig(display, attribs, &config, 1, &count) || count < 1) {
        error = "no OpenGL ES 1 config with 8-bit colours and a depth buffer";
        return false;
    }
    m_config = config;
    EGLSurface surface = EGL_NO_SURFACE;
    if (window) {
#ifdef M3GVIEW_HAVE_X11
        Display* x = static_cast<Display*>(m_x);
        EGLint visualId = 0;
        // The window has to be created with the visual that belongs to the EGL config; otherwise
        // the window surface can be refused as a mismatch.
        eglGetConfigAttrib(display, config, EGL_NATIVE_VISUAL_ID, &visualId);
        XVisualInfo wanted = {};
        wanted.visualid = static_cast<VisualID>(visualId);
        int visuals = 0;
        XVisualInfo* visual = XGetVisualInfo(x, VisualIDMask, &wanted, &visuals);
        if (!visual || visuals < 1) {
            if (visual) XFree(visual);
            error = "the X server has no visual for the EGL config";
            return false;
        }
        const Window root = RootWindow(x, visual->screen);
        // A window needs a colormap made for its own visual, and the root window's may belong to
        // another one.
        m_colormap = XCreateColormap(x, root, visual->visual, AllocNone);
        XSetWindowAttributes wa = {};
        wa.colormap = m_colormap;
        // Motion is asked for only while a button is held, which is all a drag needs.
        // StructureNotifyMask brings the ConfigureNotify events that report a new size.
        wa.event_mask = ButtonPressMask | ButtonReleaseMask | ButtonMotionMask | KeyPressMask | StructureNotifyMask;
        m_window = XCreateWindow(x, root, 0, 0, static_cast<unsigned>(m_width), static_cast<unsigned>(m_height), 0,
                                 visual->depth, InputOutput, visual->visual, CWColormap | CWEventMask, &wa);
        // The visual points into this list, so it can be freed only after the window has been
        // created.
        XFree(visual);
        if (!m_window) {
            error = "cannot create the X window";
            return false;
        }
        XStoreName(x, m_window, title.c_str());
        // With this protocol set, the window manager's close button sends a ClientMessage, which
        // Pump recognises by the atom, instead of cutting the connection.
        Atom deleteAtom = XInternAtom(x, "WM_DELETE_WINDOW", False);
        m_deleteAtom = deleteAtom;
        XSetWMProtocols(x, m_window, &deleteAtom, 1);
        XMapWindow(x, m_window);
        // Xlib buffers its requests; this sends them to the server before EGL starts to use the
        // window.
        XFlush(x);
        surface = eglCreateWindowSurface(display, config, static_cast<EGLNativeWindowType>(m_window), nullptr);
#endif
    } else {
        const EGLint size[] = {EGL_WIDTH, m_width, EGL_HEIGHT, m_height, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, size);
    }
    if (surface == EGL_NO_SURFACE) {
        error = EglError("cannot create the EGL surface");
        return false;
    }
    m_surface = surface;
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    const EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        error = EglError("cannot create an OpenGL ES 1 context");
        return false;
    }
    m_context = context;
    if (!eglMakeCurrent(display, surface, surface, context)) {
        error = EglError("cannot make the OpenGL ES context current");
        return false;
    }
    // Acts on the surface of the current context, so it must follow eglMakeCurrent. With interval
    // 1, eglSwapBuffers waits for the display's refresh, which paces the window.
    if (window) eglSwapInterval(display, 1);
    return true;
}

void ViewerDisplay::Present() {
    // A pbuffer has nothing to swap, so glFinish waits until the drawing is complete. In a window,
    // read the frame with ReadRgb before this call, as the back buffer may not keep its content
    // after the swap.
    if (m_x) eglSwapBuffers(m_display, m_surface);
    else glFinish();
}

std::vector<uint8_t> ViewerDisplay::ReadRgb() const {
    const size_t w = static_cast<size_t>(m_width), h = static_cast<size_t>(m_height);
    std::vector<uint8_t> rgba(w * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Needs the context to be current. RGBA bytes are the combination OpenGL ES is sure to accept,
    // so alpha is read too and dropped while copying.
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint8_t> rgb(w * h * 3);
    for (size_t y = 0; y < h; ++y) {
        // In a 2 by 2 image, output row 0 comes from row 1 of the data, at byte (2 - 1 - 0) * 2 *
        // 4 = 8.
        const uint8_t* from = &rgba[(h - 1 - y) * w * 4];  // GL's rows start at the bottom
        uint8_t* to = &rgb[y * w * 3];
        for (size_t x = 0; x < w; ++x) std::memcpy(to + 3 * x, from + 4 * x, 3);
    }
    return rgb;
}

bool ViewerDisplay::Pump(ViewerInput& input) {
#ifdef M3GVIEW_HAVE_X11
    Display* x = static_cast<Display*>(m_x);
    // Without a window there are no events and nothing sets m_closed, so this returns true.
    if (!x) return !m_closed;
    // XNextEvent blocks on an empty queue, so XPending is asked first. The loop also ends at a
    // close request and leaves later events undelivered.
    while (!m_closed && XPending(x) > 0) {
        XEvent event;
        XNextEvent(x, &event);
        switch (event.type) {
        case ButtonPress:
            // X reports wheel steps as buttons 4 and 5. They are handled before the drag test, so
            // turning the wheel neither starts nor disturbs a drag.
            if (event.xbutton.button == Button4) input.OnZoom(1);
            else if (event.xbutton.button == Button5) input.OnZoom(-1);
            else if (!m_dragButton) {
                // The first button held owns the drag: further presses are ignored, and only the
                // release of this same button ends it.
                m_dragButton = static_cast<int>(event.xbutton.button);
                m_dragX = event.xbutton.x;
                m_dragY = event.xbutton.y;
            }
            break;
        case ButtonRelease:
            if (static_cast<int>(event.xbutton.button) == m_dragButton) m_dragButton = 0;
            break;
        case MotionNotify:
            if (m_dragButton) {
                // Passes the movement since the last event, not since the press. A press at (100,
                // 50) and a move to (110, 45) give dx = 10 and dy = -5; y grows downwards.
                input.OnDrag(event.xmotion.x - m_dragX, event.xmotion.y - m_dragY, m_dragButton != Button1);
                m_dragX = event.xmotion.x;
                m_dragY = event.xmotion.y;
            }
            break;
        case KeyPress: {
            // Index 0 gives the key without its modifiers, so shift is read from the state
            // instead. This is also why XK_equal zooms in: on many keyboards plus is shift and
            // that key.
            const KeySym key = XLookupKeysym(&event.xkey, 0);
            const bool shift = (event.xkey.state & ShiftMask) != 0;
            const char* name = nullptr;
            switch (key) {
            case XK_Left: name = shift ? "ShiftLeft" : "Left"; break;
            case XK_Right: name = shift ? "ShiftRight" : "Right"; break;
            case XK_Up: name = shift ? "ShiftUp" : "Up"; break;
            case XK_Down: name = shift ? "ShiftDown" : "Down"; break;
            case XK_plus: case XK_equal: case XK_KP_Add: case XK_Page_Up: input.OnZoom(1); break;
            case XK_minus: case XK_KP_Subtract: case XK_Page_Down: input.OnZoom(-1); break;
            case XK_r: name = "r"; break;
            case XK_c: name = "c"; break;
            case XK_space: name = "space"; break;
            // These two close the window here and are not passed on to OnKey.
            case XK_q: case XK_Escape: m_closed = true; break;
            default: break;
            }
            if (name) input.OnKey(name);
            break;
        }
        case ConfigureNotify:
            // This event also comes when the window only moves, so sizes are compared first. The
            // members are updated before OnResize, so width() and height() are already right
            // inside the callback.
            if (event.xconfigure.width != m_width || event.xconfigure.height != m_height) {
                m_width = event.xconfigure.width;
                m_height = event.xconfigure.height;
                input.OnResize(m_width, m_height);
            }
            break;
        case ClientMessage:
            if (static_cast<unsigned long>(event.xclient.data.l[0]) == m_deleteAtom) m_closed = true;
            break;
        default:
            break;
        }
    }
#else
    (void)input;
#endif
    return !m_closed;
}
