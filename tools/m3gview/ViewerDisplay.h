// m3gview's GL surface: an OpenGL ES 1 context on an EGL pbuffer (Mesa's
// surfaceless platform, no display needed) or in an X11 window, and the
// window's input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the window's input asks of the view.
class ViewerInput {
public:
    virtual ~ViewerInput() = default;
    // A drag with the left button (orbit) or another (pan), in pixels.
    virtual void OnDrag(int dx, int dy, bool pan) = 0;
    // Wheel steps, or the zoom keys: positive is nearer.
    virtual void OnZoom(int steps) = 0;
    // A key's text: "Left", "Right", "Up", "Down" (with shift the pan keys
    // "ShiftLeft" ...), "r", "c", "space", "q"...
    virtual void OnKey(const std::string& key) = 0;
    virtual void OnResize(int width, int height) = 0;
};

class ViewerDisplay {
public:
    ViewerDisplay() = default;
    ~ViewerDisplay();
    ViewerDisplay(const ViewerDisplay&) = delete;
    ViewerDisplay& operator=(const ViewerDisplay&) = delete;

    // Either makes the context current on success; false with the reason.
    bool OpenHeadless(int width, int height, std::string& error);
    // `noDisplay` is set when the failure is that there is no X display to use.
    bool OpenWindow(int width, int height, const std::string& title, std::string& error, bool& noDisplay);

    // Shows the frame (window) or finishes it (pbuffer).
    void Present();
    // RGB rows of the framebuffer, top row first.
    std::vector<uint8_t> ReadRgb() const;
    // Delivers the window's pending events; false once it was closed.
    bool Pump(ViewerInput& input);

    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    bool Finish(bool window, const std::string& title, std::string& error);

    void* m_display = nullptr;  // EGLDisplay
    void* m_config = nullptr;
    void* m_surface = nullptr;
    void* m_context = nullptr;
    void* m_x = nullptr;  // the X connection, in a window
    unsigned long m_window = 0;
    unsigned long m_colormap = 0;
    unsigned long m_deleteAtom = 0;
    int m_width = 0;
    int m_height = 0;
    int m_dragX = 0;
    int m_dragY = 0;
    int m_dragButton = 0;
    bool m_closed = false;
};
