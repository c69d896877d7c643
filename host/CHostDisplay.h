#pragma once
// The OpenGL ES 1.1 context game-host gives the module, as a phone's host
// would: headless (Mesa's surfaceless platform and a pbuffer of the physical
// size) or an X11 window.
#include <string>

class CHostWindow;

// The surface formats the host asks for, as the module is told them.
struct CGlRequest {
    int colorDepth = 565;  // 565, 888 or 444
    int depthBits = 16;
    int stencilBits = 0;
};

// Where window input goes; coordinates are window pixels.
class IHostInput {
public:
    virtual ~IHostInput() = default;
    virtual void OnPointerPressed(int x, int y) = 0;
    virtual void OnPointerDragged(int x, int y) = 0;
    virtual void OnPointerReleased(int x, int y) = 0;
    virtual void OnKey(int androidKeyCode, bool pressed) = 0;
    virtual void OnFocus(bool gained) = 0;
    // The phone's tilt (16.16 g per axis), reported once a frame as a phone's
    // sensor keeps reporting.
    virtual void OnTilt(int x, int y, int z) = 0;
};

class CHostDisplay {
public:
    CHostDisplay() = default;
    ~CHostDisplay();
    CHostDisplay(const CHostDisplay&) = delete;
    CHostDisplay& operator=(const CHostDisplay&) = delete;

    // Display, config, surface and context; the context is not yet current.
    bool CreateHeadless(int width, int height, const CGlRequest& request, std::string& error);
    // False (with error) when there is no X server or the host was built
    // without X11.
    bool CreateWindow(int width, int height, const CGlRequest& request, std::string& error);

    bool MakeCurrent(std::string& error);
    void Swap();
    // Window only: hands pending input to the sink; false once the window was
    // closed. Headless: always true.
    bool PumpEvents(IHostInput& input);
    void Destroy();

    bool IsWindow() const { return m_window != nullptr; }
    // Set when no config had the requested colour sizes and 8888 was taken.
    const std::string& Note() const { return m_note; }

private:
    bool Finish(bool windowSurface, int width, int height, const CGlRequest& request,
                std::string& error);

    void* m_display = nullptr;
    void* m_config = nullptr;
    void* m_surface = nullptr;
    void* m_context = nullptr;
    CHostWindow* m_window = nullptr;
    std::string m_note;
};
