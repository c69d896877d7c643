#pragma once
// Input state trackers: singletons that let code poll the input state once per
// frame instead of listening to events. Each listens to the applet's system
// events through a listener of its own and is stepped by its owner with
// HandleUpdate once per frame.
#include "platform/core/CSingleton.h"

#include <cstdint>

class CEvent;
class CEventListener;

// Besides the focus gain, these two ids reset every tracker.
enum : uint32_t {
    EVENT_INPUT_STATE_RESET_A = 0x6740942F,
    EVENT_INPUT_STATE_RESET_B = 0x518E1A3B,
};

// Presses, releases and held keys per frame, for the framework key codes 0-128.
class CKeyboardState : public CSingleton {
public:
    static constexpr int kKeyCount = 129;
    static constexpr int kListenerPriority = 0x3FFFFFFF;

    struct Record {
        uint8_t pressed[kKeyCount];
        uint8_t released[kKeyCount];
        // Presses minus releases, never below 0.
        uint8_t held[kKeyCount];
        // Milliseconds each key has been held, as of the last update.
        int heldTime[kKeyCount];
        // The third is set by HandleUpdate when any key is held in the frame; the
        // first two are cleared on every update and nothing else sets them.
        uint8_t activity[3];
    };

    CKeyboardState();
    ~CKeyboardState() override;

    // The tracker in the singleton table, else a new one (null without an
    // application or memory).
    static CKeyboardState* GetInstance();

    // 1, or 0 when the listener cannot be created or registered.
    int Init();
    void Destroy();
    void ResetState();
    int HandleEvent(uint32_t id, uint32_t param1, uint32_t param2);
    void HandleUpdate(int elapsedMs);

    const Record& Current() const { return m_current; }
    const Record& Previous() const { return m_previous; }
    int GetIdleTime() const { return m_idleTime; }

private:
    static unsigned char OnEvent(CEvent* event, CEventListener* listener);

    CEventListener* m_pListener = nullptr;
    Record m_current;
    Record m_previous;
    int m_idleTime = 0;
};

// The mouse and touch trackers keep only a frame and time record and react to
// the reset events; pointer and touch events are ignored.
class CPointerStateBase : public CSingleton {
public:
    ~CPointerStateBase() override;

    int Init();
    void Destroy();
    void ResetState();
    int HandleEvent(uint32_t id, uint32_t param1, uint32_t param2);
    void HandleUpdate(int elapsedMs);

    uint8_t GetCurrent() const { return m_current; }
    uint8_t GetPrevious() const { return m_previous; }
    int GetTime() const { return m_time; }

protected:
    // name: the listener's name; events: the tracker's own event ids, 0 ended.
    CPointerStateBase(uint32_t key, const char* name, const uint32_t* events);

private:
    static unsigned char OnEvent(CEvent* event, CEventListener* listener);

    const char* m_pName;
    const uint32_t* m_pEvents;
    CEventListener* m_pListener = nullptr;
    uint8_t m_current = 0;
    uint8_t m_previous = 0;
    int m_time = 0;
};

class CMouseState : public CPointerStateBase {
public:
    CMouseState();
    ~CMouseState() override {}
    static CMouseState* GetInstance();
};

class CTouchState : public CPointerStateBase {
public:
    CTouchState();
    ~CTouchState() override {}
    static CTouchState* GetInstance();
};
