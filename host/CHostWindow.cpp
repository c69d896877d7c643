/*
 * Shows the game in a fixed-size X11 window and turns X events into calls on IHostInput.
 * OpenDisplay makes the connection first, CreateWindow then builds the window for a given visual,
 * and Pump is called repeatedly to drain the queue and report the tilt. The button, focus and
 * closed flags persist between pumps, so that input gets paired presses and releases and real
 * focus changes. Without GAME_HOST_HAVE_X11 the same methods exist but report failure.
 */
#include "host/CHostWindow.h"

#include "host/CHostDisplay.h"

#ifdef GAME_HOST_HAVE_X11

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>

#include "host/CHostKeys.h"

namespace {
Display* Dpy(void* display) { return static_cast<Display*>(display); }
}  // namespace

// The returned object owns the connection and belongs to the caller, who must delete it. It has no
// window until CreateWindow succeeds.
CHostWindow* CHostWindow::OpenDisplay(std::string& error) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        error = "DISPLAY is not set";
        return nullptr;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        error = std::string("cannot open the X display ") + name;
        return nullptr;
    }
    CHostWindow* window = new CHostWindow();
    window->m_display = display;
    return window;
}

// Window and colormap go before the connection they were made on. An id of 0 was not created or is
// already gone, so this also works after a failed CreateWindow.
CHostWindow::~CHostWindow() {
    Display* display = Dpy(m_display);
    if (!display) return;
    if (m_window) XDestroyWindow(display, static_cast<Window>(m_window));
    if (m_colormap) XFreeColormap(display, static_cast<Colormap>(m_colormap));
    XCloseDisplay(display);
}

// The visual has to be the one of the EGL config, or EGL could not make a surface on this window.
bool CHostWindow::CreateWindow(int width, int height, unsigned long visualId, std::string& error) {
    Display* display = Dpy(m_display);
    XVisualInfo wanted = {};
    wanted.visualid = visualId;
    int count = 0;
    XVisualInfo* visual = XGetVisualInfo(display, VisualIDMask, &wanted, &count);
    if (!visual || count < 1) {
        if (visual) XFree(visual);
        error = "the X server has no visual for the EGL config";
        return false;
    }
    const Window root = RootWindow(display, visual->screen);
    const Colormap colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    // Stored at once, so that the destructor frees it if a later step fails.
    m_colormap = colormap;

    XSetWindowAttributes attributes = {};
    attributes.colormap = colormap;
    attributes.background_pixel = 0;
    // Set explicitly because the default border is copied from the parent, which X refuses with
    // BadMatch when the window's depth differs from the root's.
    attributes.border_pixel = 0;
    attributes.event_mask = ButtonPressMask | ButtonReleaseMask | Button1MotionMask | KeyPressMask |
                            KeyReleaseMask | FocusChangeMask | StructureNotifyMask;
    const Window window = XCreateWindow(
        display, root, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
        visual->depth, InputOutput, visual->visual,
        CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    // Freed only here, as the window creation above still reads its depth and visual.
    XFree(visual);
    if (!window) {
        error = "cannot create the X window";
        return false;
    }
    m_window = window;
    m_width = width;
    m_height = height;

    // The module draws for one physical size; the window keeps it.
    XSizeHints hints = {};
    hints.flags = PMinSize | PMaxSize;
    hints.min_width = hints.max_width = width;
    hints.min_height = hints.max_height = height;
    XSetWMNormalHints(display, window, &hints);
    XStoreName(display, window, "game-host");
    Atom deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    // Kept for Pump, which knows a click on the close button by this atom. Without the protocol
    // set below, the window manager may simply cut the connection.
    m_deleteAtom = deleteAtom;
    XSetWMProtocols(display, window, &deleteAtom, 1);
    // A held key then repeats as presses alone, as a phone reports it.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(display, True, &detectable);
    XMapWindow(display, window);
    XFlush(display);
    return true;
}

// Handles what is queued without waiting for more, and returns false once the window is closed.
bool CHostWindow::Pump(IHostInput& input) {
    Display* display = Dpy(m_display);
    // A phone's touches never leave the screen; a drag out of the window is
    // held at its edge.
    const auto clampX = [&](int x) { return std::min(std::max(x, 0), m_width - 1); };
    // With a height of 320, -5 becomes 0 and 400 becomes 319.
    const auto clampY = [&](int y) { return std::min(std::max(y, 0), m_height - 1); };
    // XNextEvent blocks on an empty queue, so XPending is asked before each call.
    while (!m_closed && XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case ButtonPress:
            // The tilt control gets each button press first; one it takes does not reach the
            // pointer.
            if (m_tilt.OnButton(event.xbutton.button, (event.xbutton.state & ShiftMask) != 0)) break;
            if (event.xbutton.button == Button1 && !m_buttonDown) {
                m_buttonDown = true;
                input.OnPointerPressed(clampX(event.xbutton.x), clampY(event.xbutton.y));
            }
            break;
        case MotionNotify:
            if (m_buttonDown)
                input.OnPointerDragged(clampX(event.xmotion.x), clampY(event.xmotion.y));
            break;
        case ButtonRelease:
            // A release counts only after a press that was passed on, so input sees them in pairs.
            if (event.xbutton.button == Button1 && m_buttonDown) {
                m_buttonDown = false;
                input.OnPointerReleased(clampX(event.xbutton.x), clampY(event.xbutton.y));
            }
            break;
        case KeyPress:
        case KeyRelease: {
            // Index 0 is the key without modifiers, so Shift does not change which key is
            // reported.
            const KeySym keysym = XLookupKeysym(&event.xkey, 0);
            // Only presses are offered to the tilt control; releases go on to the key table, where
            // 0 means no Android key and nothing is sent.
            if (event.type == KeyPress && m_tilt.OnKeysym(keysym)) break;
            const int code = AndroidKeyForKeysym(keysym);
            if (code != 0) input.OnKey(code, event.type == KeyPress);
            break;
        }
        case FocusIn:
        case FocusOut: {
            // Grabs (a window manager's key bindings) move no real focus.
            if (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab) break;
            const bool gained = event.type == FocusIn;
            // Repeated events for the same state are dropped, so OnFocus is called on changes
            // only.
            if (gained != m_focused) {
                m_focused = gained;
                input.OnFocus(gained);
            }
            break;
        }
        case ClientMessage:
            if (static_cast<unsigned long>(event.xclient.data.l[0]) == m_deleteAtom)
                m_closed = true;
            break;
        case DestroyNotify:
            m_closed = true;
            // The server has already destroyed the window, so the destructor must not do it again.
            m_window = 0;
            break;
        default:
            break;
        }
    }
    // Sent once per pump even when no event came, after the queue has brought the tilt up to date.
    if (!m_closed) input.OnTilt(m_tilt.x(), m_tilt.y(), m_tilt.z());
    return !m_closed;
}

#else  // no X11: window mode is not available

CHostWindow* CHostWindow::OpenDisplay(std::string& error) {
    error = "game-host was built without X11";
    return nullptr;
}

CHostWindow::~CHostWindow() = default;

bool CHostWindow::CreateWindow(int, int, unsigned long, std::string& error) {
    error = "game-host was built without X11";
    return false;
}

// Answers as a closed window does, so a loop on Pump ends at once.
bool CHostWindow::Pump(IHostInput&) { return false; }

#endif
