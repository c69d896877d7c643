/*
 * Buffers what the host reports between frames as small event records, then hands them to the
 * application in arrival order, followed by one timer step. Load has to succeed before tick is
 * useful, because tick returns at once while m_pApp is null. The application and core pointers are
 * static and so shared by all applets, while the queue, the focus flag and the exit flag belong to
 * one instance. An exit request stays a mere flag until the end of tick, which then unloads and
 * calls the host's destroy callback.
 */
#include "platform/core/CApplet.h"

#include "platform/core/CApp.h"
#include "platform/core/ICCore.h"
#include "platform/android/CAccelerometer_Android.h"
#include "platform/android/kavjni_globals.h"
#include "platform/core/np_memory.h"

#include <new>

// --- CSystemEventQueue ---

CSystemEventQueue::~CSystemEventQueue() { ReleaseMemory(); }

void CSystemEventQueue::Queue(uint32_t id, uint32_t param1, uint32_t param2) {
    const SystemEvent event = {id, param1, param2};
    Queue(event);
}

void CSystemEventQueue::Queue(const SystemEvent& event) {
    if (m_capacity == 0) {
        m_items = static_cast<SystemEvent*>(np_malloc(Capacity * static_cast<int>(sizeof(SystemEvent))));
        if (!m_items) return;
        m_capacity = Capacity;
    }
    // With 500 records the last one accepted goes to index 498 and the count stops at 499. This
    // also bounds the loop in tick, where handlers can queue more events while the count is still
    // growing.
    if (m_count >= m_capacity - 1) return;
    m_items[m_count++] = event;
}

void CSystemEventQueue::GetEvent(SystemEvent& event, int index) const {
    if (index < 0 || index >= m_count) {
        event = SystemEvent{0, 0, 0};
        return;
    }
    event = m_items[index];
}

void CSystemEventQueue::ReleaseMemory() {
    np_free(m_items);
    m_items = nullptr;
    // A zero capacity is what makes the next Queue allocate again instead of writing through the
    // null pointer.
    m_capacity = 0;
    m_count = 0;
}

// --- CApplet ---

CApplet* CApplet::m_pThis = nullptr;
CApp* CApplet::m_pApp = nullptr;
ICCore* CApplet::m_pCore = nullptr;

char CApplet::sm_deviceLocale[10] = "en";
char CApplet::sm_deviceLanguage[50] = "English";
char CApplet::sm_deviceID[257] = "";
char CApplet::sm_versionMajor[3] = "1";
char CApplet::sm_versionMinor[3] = "0";
char CApplet::sm_versionMicro[3] = "0";
char CApplet::sm_platformVersion[11] = "4";

uint32_t CApplet::sm_glColorDepth = 0x00021302;    // r5g6b5
uint32_t CApplet::sm_glDepthFormat = 0x005A0102;   // 16-bit depth
uint32_t CApplet::sm_glStencilFormat = 0x005A0102;
int CApplet::sm_glVersionMajor = 1;
int CApplet::sm_glVersionMinor = 1;

CApplet::CApplet(int logicalWidth, int logicalHeight) : m_width(logicalWidth), m_height(logicalHeight) {
    m_pThis = this;
}

CApplet::~CApplet() {
    // If another applet was constructed in the meantime, m_pThis points to that one and has to
    // stay.
    if (m_pThis == this) m_pThis = nullptr;
}

// Being noexcept, a null result makes the new expression skip the constructor and yield null.
void* CApplet::operator new(size_t size) noexcept { return np_malloc(static_cast<int>(size)); }

void CApplet::operator delete(void* block) noexcept { np_free(block); }

void CApplet::CopyHostString(char* dst, size_t dstSize, const char* text) {
    if (!dst || dstSize == 0 || !text) return;
    size_t n = 0;
    // The bound keeps one byte for the NUL: with dstSize 3, "123" is stored as "12".
    while (n + 1 < dstSize && text[n] != '\0') {
        dst[n] = text[n];
        ++n;
    }
    dst[n] = '\0';
}

int CApplet::Load() {
    __kavjni_uptimeMS = 0;
    m_pAccelerometer = new CAccelerometer_Android();
    m_pCore = ICCore::CreateInstance();
    m_pApp = CApp::CreateInstance();
    // On failure nothing is freed here: the Unload that follows frees what exists.
    if (!m_pCore || !m_pApp || m_pApp->OnInit() != 0) return -1;
    m_eventQueue.Queue(EVENT_APP_START, 0, 0);
    return 0;
}

int CApplet::Unload() {
    // Never dispatched: the application's OnFree does the shutdown work.
    m_eventQueue.Queue(EVENT_APP_STOP, 0, 0);
    if (m_pApp) {
        m_pApp->OnFree();
        delete m_pApp;
        // tick tests this pointer in its event loop and again before OnTimer, so a handler may
        // call Unload.
        m_pApp = nullptr;
    }
    delete m_pCore;
    m_pCore = nullptr;
    delete m_pAccelerometer;
    m_pAccelerometer = nullptr;
    return 0;
}

void CApplet::tick() {
    if (!m_pApp) return;
    if (m_pAccelerometer && m_pAccelerometer->CanSample()) {
        const uint64_t sample = PackAccelerometerSample(
            m_pAccelerometer->GetX(), m_pAccelerometer->GetY(), m_pAccelerometer->GetZ());
        // The y axis straddles the two words: 11 of its bits end up in param1 and 10 in param2.
        m_eventQueue.Queue(EVENT_ACCELEROMETER, static_cast<uint32_t>(sample),
                           static_cast<uint32_t>(sample >> 32));
    }
    // Queued behind the input gathered since the last tick, so the application sees that input
    // first.
    m_eventQueue.Queue(EVENT_REFRESH, 0, 0);
    // The count is read again after each event, so an event queued while another
    // is handled is delivered in this same pass.
    for (int i = 0; i < m_eventQueue.GetCount(); ++i) {
        CSystemEventQueue::SystemEvent event;
        m_eventQueue.GetEvent(event, i);
        // A handler may have unloaded the application.
        if (!m_pApp) break;
        m_pApp->OnSystemEvent(event.id, event.param1, event.param2);
    }
    // Runs before OnTimer, so events queued by the timer step wait for the next tick.
    m_eventQueue.Clear();
    if (m_pApp) m_pApp->OnTimer();
    if (m_exitRequested) {
        Unload();
        if (kavjni_destroy) kavjni_destroy();
    }
}

void CApplet::ExitApp() { m_exitRequested = 1; }

void CApplet::focusLost() {
    // The pause call is immediate and repeats on every report; the event is queued only when focus
    // was really held.
    if (m_pApp) m_pApp->OnPause();
    if (m_hasFocus) m_eventQueue.Queue(EVENT_FOCUS_LOST, 0, 0);
    m_hasFocus = 0;
}

void CApplet::focusGained() {
    m_eventQueue.Queue(m_hasFocus ? EVENT_REFRESH : EVENT_FOCUS_GAINED, 0, 0);
    m_hasFocus = 1;
}

void CApplet::inGamePause() {
    if (m_hasFocus) m_eventQueue.Queue(EVENT_IN_GAME_PAUSE, 0, 0);
}

void CApplet::QueuePointer(uint32_t id, int x, int y) {
    // The mask keeps the sign bits of a negative x out of y: x = -1, y = 2 gives 0x0002FFFF.
    const uint32_t packed = (static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFFu);
    m_eventQueue.Queue(id, 0, packed);
}

void CApplet::queueTouchPressed(int x, int y) { QueuePointer(EVENT_POINTER_PRESSED, x, y); }
void CApplet::queueTouchDragged(int x, int y) { QueuePointer(EVENT_POINTER_DRAGGED, x, y); }
void CApplet::queueTouchReleased(int x, int y) { QueuePointer(EVENT_POINTER_RELEASED, x, y); }

void CApplet::queueKeyPressed(int androidKeyCode) {
    const int code = translateKeyCode(androidKeyCode);
    if (code != 0) m_eventQueue.Queue(EVENT_KEY_PRESSED, static_cast<uint32_t>(code), 0);
}

void CApplet::queueKeyReleased(int androidKeyCode) {
    const int code = translateKeyCode(androidKeyCode);
    if (code != 0) m_eventQueue.Queue(EVENT_KEY_RELEASED, static_cast<uint32_t>(code), 0);
}

void CApplet::OnAxesFromJava(int x, int y, int z) {
    if (m_pAccelerometer) m_pAccelerometer->OnAxesFromJava(x, y, z);
}

void CApplet::refresh() { m_eventQueue.Queue(EVENT_REFRESH, 0, 0); }

void CApplet::ScaleCoordinates(int& x, int& y) const {
    if (!m_pCore) return;
    int sx = 0, sy = 0;
    m_pCore->GetDisplayToWindowScale(sx, sy);
    x = static_cast<int>((static_cast<int64_t>(x) * sx) >> 16);
    y = static_cast<int>((static_cast<int64_t>(y) * sy) >> 16);
}

void CApplet::TransposeCoordinatesForScreenOrientation(int&, int&) const {}

int CApplet::MapKey(int) const { return 0; }

// Input and result numbers overlap, so a code must be translated only once: back (4) gives 12, and
// 12 passed in again would give '5'.
int CApplet::translateKeyCode(int androidKeyCode) {
    const int c = androidKeyCode;
    if (c == 4) return 12;                         // back
    if (c >= 7 && c <= 16) return '0' + (c - 7);   // digits
    if (c == 19) return 4;                         // up
    if (c == 20) return 5;                         // down
    if (c == 21) return 6;                         // left
    if (c == 22) return 7;                         // right
    if (c == 23) return 11;                        // centre: select
    if (c >= 29 && c <= 54) return 'a' + (c - 29); // letters
    if (c == 82) return 128;                       // menu
    return 0;
}

uint64_t CApplet::PackAccelerometerSample(int x, int y, int z) {
    const uint64_t mask = 0x1FFFFF;
    // Each axis keeps its low 21 bits in two's complement, which covers -16.0 up to just below
    // 16.0 in 16.16; a reader has to sign-extend from bit 20.
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) & mask) |
           ((static_cast<uint64_t>(static_cast<uint32_t>(y)) & mask) << 21) |
           ((static_cast<uint64_t>(static_cast<uint32_t>(z)) & mask) << 42);
}
