#pragma once
// The one object between the host entry points and the application: it owns the
// accelerometer reader, the platform core object and the application, turns host
// input and focus reports into system events, and once per frame hands the queued
// events to the application, runs its timer step and carries out an exit request.
#include <cstddef>
#include <cstdint>

class CApp;
class ICCore;
class CAccelerometer_Android;

// System event ids. Every system event of the module is queued by the applet.
enum : uint32_t {
    EVENT_APP_START = 0x67542658,
    EVENT_APP_STOP = 0x36754280,
    EVENT_REFRESH = 0x24314258,
    EVENT_FOCUS_GAINED = 0x75424363,
    EVENT_FOCUS_LOST = 0x54246DE3,
    EVENT_IN_GAME_PAUSE = 0x71FF1054,
    // param2 of the pointer events: (y << 16) | (x & 0xFFFF), logical pixels.
    EVENT_POINTER_PRESSED = 0x8918794C,
    EVENT_POINTER_DRAGGED = 0x8251B8DE,
    EVENT_POINTER_RELEASED = 0x52A91971,
    // param1 of the key events: the framework key code.
    EVENT_KEY_PRESSED = 0xC7424BE6,
    EVENT_KEY_RELEASED = 0x43A39818,
    // param1/param2: low/high 32 bits of the packed sample (21 bits per axis).
    EVENT_ACCELEROMETER = 0xAD174CEF,
    // Handled by listeners but never queued here.
    EVENT_POINTER_MOVED = 0x7B8428CD,
    EVENT_TOUCH_DOWN = 0x35C43E56,
    EVENT_TOUCH_MOVE = 0x35CB8F1C,
    EVENT_TOUCH_UP = 0x35C38D1C,
    EVENT_TOUCH_CANCEL = 0x5707B968,
    EVENT_GRAPHICS_SURFACE_RESET = 0x747AB255
};

// The per-frame queue of system events, filled between two ticks.
class CSystemEventQueue {
public:
    struct SystemEvent {
        uint32_t id;
        uint32_t param1;
        uint32_t param2;
    };

    // The array is allocated at the first event with this many records; one slot
    // always stays free, so at most Capacity - 1 events wait between two ticks.
    static const int Capacity = 500;

    CSystemEventQueue() = default;
    virtual ~CSystemEventQueue();
    CSystemEventQueue(const CSystemEventQueue&) = delete;
    CSystemEventQueue& operator=(const CSystemEventQueue&) = delete;

    // Appends one event; a full queue (or a failed allocation) drops it silently.
    void Queue(uint32_t id, uint32_t param1, uint32_t param2);
    void Queue(const SystemEvent& event);
    // Copies event index; an index outside the queued events gives zeros.
    void GetEvent(SystemEvent& event, int index) const;
    void ReleaseMemory();

    int GetCount() const { return m_count; }
    int GetCapacity() const { return m_capacity; }
    void Clear() { m_count = 0; }

private:
    SystemEvent* m_items = nullptr;
    int m_capacity = 0;
    int m_count = 0;
};

class CApplet {
public:
    CApplet(int logicalWidth, int logicalHeight);
    virtual ~CApplet();
    CApplet(const CApplet&) = delete;
    CApplet& operator=(const CApplet&) = delete;

    // Through the module allocator; a failed allocation gives a null applet.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // 0 started, -1 the core, the application or its OnInit failed.
    virtual int Load();
    // Always 0; a second call finds nothing left to free.
    virtual int Unload();

    void tick();
    // Takes effect at the end of the current tick.
    void ExitApp();

    void focusLost();
    void focusGained();
    void inGamePause();

    void queueTouchPressed(int x, int y);
    void queueTouchDragged(int x, int y);
    void queueTouchReleased(int x, int y);
    void queueKeyPressed(int androidKeyCode);
    void queueKeyReleased(int androidKeyCode);
    void OnAxesFromJava(int x, int y, int z);
    void refresh();

    // Kept for callers of the framework; nothing in the module uses them.
    void ScaleCoordinates(int& x, int& y) const;
    void TransposeCoordinatesForScreenOrientation(int& x, int& y) const;
    int MapKey(int keyCode) const;

    // Android key code to framework key code; 0 when the key has no mapping.
    static int translateKeyCode(int androidKeyCode);
    // Accelerometer axes (16.16) packed 21 bits each into bits 0-20, 21-41, 42-62.
    static uint64_t PackAccelerometerSample(int x, int y, int z);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool HasFocus() const { return m_hasFocus != 0; }
    bool IsExitRequested() const { return m_exitRequested != 0; }
    CAccelerometer_Android* GetAccelerometer() const { return m_pAccelerometer; }
    const CSystemEventQueue& GetEventQueue() const { return m_eventQueue; }

    static CApplet* m_pThis;
    static CApp* m_pApp;
    static ICCore* m_pCore;

    // Host strings, NUL-terminated; longer host strings are cut to fit.
    static char sm_deviceLocale[10];
    static char sm_deviceLanguage[50];
    static char sm_deviceID[257];
    static char sm_versionMajor[3];
    static char sm_versionMinor[3];
    static char sm_versionMicro[3];
    static char sm_platformVersion[11];

    // Colour formats of the GL surfaces the host made, and its GL version.
    static uint32_t sm_glColorDepth;
    static uint32_t sm_glDepthFormat;
    static uint32_t sm_glStencilFormat;
    static int sm_glVersionMajor;
    static int sm_glVersionMinor;

    // Copies a host string into one of the arrays above, cut to fit with its NUL.
    // A null text leaves the array as it is.
    static void CopyHostString(char* dst, size_t dstSize, const char* text);

private:
    void QueuePointer(uint32_t id, int x, int y);

    int m_width;
    int m_height;
    unsigned char m_exitRequested = 0;
    unsigned char m_hasFocus = 1;
    CSystemEventQueue m_eventQueue;
    CAccelerometer_Android* m_pAccelerometer = nullptr;
};
