#pragma once
// The X11 side of game-host's window mode: the connection, a fixed-size
// window with the visual of the chosen EGL config, and input turned into the
// calls a phone's host makes. Without X11 at build time every call fails.
#include "host/CHostKeys.h"

#include <cstdint>
#include <string>

class IHostInput;

class CHostWindow {
public:
    // Connects to $DISPLAY; null with error when there is no X server.
    static CHostWindow* OpenDisplay(std::string& error);
    ~CHostWindow();
    CHostWindow(const CHostWindow&) = delete;
    CHostWindow& operator=(const CHostWindow&) = delete;

    void* NativeDisplay() const { return m_display; }
    uintptr_t NativeWindow() const { return m_window; }

    bool CreateWindow(int width, int height, unsigned long visualId, std::string& error);
    // Delivers pending events; false once the window was closed.
    bool Pump(IHostInput& input);

private:
    CHostWindow() = default;

    void* m_display = nullptr;
    uintptr_t m_window = 0;
    unsigned long m_deleteAtom = 0;
    uintptr_t m_colormap = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_buttonDown = false;
    bool m_focused = false;
    bool m_closed = false;
    CHostTilt m_tilt;
};
