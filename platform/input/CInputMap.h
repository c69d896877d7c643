#pragma once
// Key-map sets and their mappings. A mapping turns the applet's key events into
// action messages posted to the executor's registry: on press, on release, and
// repeatedly while the key is held, after a delay and at an interval of frame
// time. The executor's registry holds two sets, KEYSET_UI and KEYSET_GAME; the
// screens and the game fill and empty them.
#include "platform/core/CExecutable.h"
#include "platform/core/CRegistry.h"
#include "platform/core/ICCore.h"

#include <cstdint>

class CEvent;
class CEventListener;

// A key-map set; its elements are mappings, which it deletes with itself.
class CInputMap : public CExecutableRegistry {
public:
    static constexpr uint32_t kClassId = CStringToKey("CInputMap", 0);  // 0xF9720BB7

    CInputMap() : CExecutableRegistry(kClassId) {}
    ~CInputMap() override;

    // Deletes every element's mapping and the element.
    void UnregisterAll();
};

// An executable run once per executor pass, posting to a target listener
// handle (0: every listener of the action id).
class CInputMapping : public CExecutable {
public:
    static constexpr uint32_t kClassId = CStringToKey("CInputMapping", 0);  // 0x0BF096F5

    CInputMapping() : CInputMapping(kClassId) {}
    ~CInputMapping() override {}

    uint32_t m_targetHandle = 0;

protected:
    explicit CInputMapping(uint32_t classId) : CExecutable(classId, InfinitelyRunning, 0, 0) {}
};

// A registry with one further word; nothing in the system creates one.
class CInputSequenceMapping : public CRegistry {
public:
    static constexpr uint32_t kClassId = CStringToKey("CInputSequenceMapping", 0);  // 0x0F56A570

    CInputSequenceMapping() : CRegistry(kClassId) {}
    ~CInputSequenceMapping() override {}

    uint32_t m_word = 0;
};

class CKeyInputMapping : public CInputMapping {
public:
    static constexpr uint32_t kClassId = CStringToKey("CKeyInputMapping", 0);  // 0x764A96E1
    static constexpr int kElementPriority = 0x3FFFFFFF;

    // Flag bits.
    enum {
        FLAG_PRESS = 1,    // post on press
        FLAG_REPEAT = 2,   // post repeatedly while held
        FLAG_RELEASE = 4   // post on release
    };

    CKeyInputMapping();
    // Calls Destroy.
    ~CKeyInputMapping() override;

    CKeyInputMapping(const CKeyInputMapping&) = delete;
    CKeyInputMapping& operator=(const CKeyInputMapping&) = delete;

    // The repeats of a held key.
    void OnExecute() override;
    // Builds the listener and registers it for the key and reset events, then
    // resets the key state: 1, or 0 when the listener cannot be created.
    virtual int Init();
    // Unregisters and deletes the listener.
    virtual void Destroy();

    // Adds a new mapping to the set of the executor's registry under setHandle:
    // 1, or 0 when there is no such set (or no mapping could be made).
    static int Register(uint32_t setHandle, uint32_t action, eKeyCode key, unsigned char flags, int repeatDelayMs,
                        int repeatIntervalMs, unsigned char repeatSwitch = 1);
    // Deletes every mapping of the set whose key and action equal the given ones
    // (0 matches any).
    static void Unregister(uint32_t setHandle, uint32_t action, eKeyCode key);
    static void UnregisterAll(uint32_t setHandle);

    void ResetState();
    void HandleEvent(uint32_t id, uint32_t param1, uint32_t param2);

    CEventListener* m_pListener = nullptr;
    eKeyCode m_keyCode = KEYCODE_NONE;
    unsigned char m_flags = 0;
    // The event id of the posted message; 0 posts nothing.
    uint32_t m_action = 0;
    int m_repeatDelay = 0;
    int m_repeatInterval = 0;
    // With 0 only the first repeat is posted.
    unsigned char m_repeatSwitch = 1;
    unsigned char m_held = 0;
    int m_heldTime = 0;
    int m_repeatMark = 0;

private:
    static unsigned char EventCallback(CEvent* event, CEventListener* listener);
    void PostAction();
};
