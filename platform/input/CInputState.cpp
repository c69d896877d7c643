/*
 * Keeps input state that can be polled once per frame. A tracker's Init creates a listener whose
 * static OnEvent recovers the tracker from the listener's context and calls HandleEvent. For the
 * keyboard, events add to the current record between updates, and HandleUpdate then times the held
 * keys, copies the record to the previous one and clears the per-frame counts. The pointer
 * trackers share one base class, where events only reset the state and updates add up time.
 * GetInstance alone does not start a tracker: it hears nothing until Init succeeds.
 */
#include "platform/input/CInputState.h"

#include "platform/core/CApplet.h"
#include "platform/core/CEvent.h"
#include "platform/core/CEventListener.h"
#include "platform/core/CHandleFactory.h"

namespace {

// The closing 0 ends the list for the listener's Register, so new ids go before it.
const uint32_t kKeyboardEvents[] = {EVENT_FOCUS_GAINED, EVENT_INPUT_STATE_RESET_A, EVENT_INPUT_STATE_RESET_B,
                                    EVENT_KEY_PRESSED,  EVENT_KEY_RELEASED,        0};
const uint32_t kMouseEvents[] = {EVENT_FOCUS_GAINED,    EVENT_INPUT_STATE_RESET_A, EVENT_INPUT_STATE_RESET_B,
                                 EVENT_POINTER_DRAGGED, EVENT_POINTER_PRESSED,     EVENT_POINTER_RELEASED,
                                 EVENT_POINTER_MOVED,   0};
const uint32_t kTouchEvents[] = {EVENT_FOCUS_GAINED, EVENT_INPUT_STATE_RESET_A, EVENT_INPUT_STATE_RESET_B,
                                 EVENT_TOUCH_DOWN,   EVENT_TOUCH_MOVE,          EVENT_TOUCH_UP,
                                 EVENT_TOUCH_CANCEL, 0};

bool IsResetEvent(uint32_t id) {
    return id == EVENT_FOCUS_GAINED || id == EVENT_INPUT_STATE_RESET_A || id == EVENT_INPUT_STATE_RESET_B;
}

// A listener for the tracker, registered for the id list; null on failure.
CEventListener* MakeListener(const char* name, void* context, CEventListener::Callback callback,
                             const uint32_t* events, int priority) {
    CEventListener* listener = new CEventListener(CHandleFactory::GetNameHandle(name), context, callback, priority);
    if (!listener) return nullptr;
    // A listener that failed to register is deleted, so the caller gets either a fully registered
    // one or null.
    if (!listener->Register(events, priority)) {
        delete listener;
        return nullptr;
    }
    return listener;
}

// Takes the owner's pointer by reference and nulls it, so a second Destroy does nothing and a
// later Init builds a new listener.
void DeleteListener(CEventListener*& listener) {
    if (!listener) return;
    listener->UnregisterAll();
    delete listener;
    listener = nullptr;
}

template <class T>
T* FindOrCreate(uint32_t key) {
    // The cast is unchecked: the key must be the one T's constructor passes to CSingleton.
    if (T* found = static_cast<T*>(CSingleton::GetFromSingletonTable(key))) return found;
    return new T();
}

}  // namespace

// Keyboard.

CKeyboardState::CKeyboardState() : CSingleton(SINGLETON_KEYBOARD_STATE) {
    // Record has no initialisers of its own, so its counters would start with arbitrary values.
    np_memset(&m_current, 0, sizeof m_current);
    np_memset(&m_previous, 0, sizeof m_previous);
}

CKeyboardState::~CKeyboardState() { Destroy(); }

CKeyboardState* CKeyboardState::GetInstance() { return FindOrCreate<CKeyboardState>(SINGLETON_KEYBOARD_STATE); }

// On a tracker that already listens, Init keeps the listener and only clears the state.
int CKeyboardState::Init() {
    if (!m_pListener) {
        m_pListener = MakeListener("KeyboardState", this, &CKeyboardState::OnEvent, kKeyboardEvents,
                                   kListenerPriority);
        if (!m_pListener) return 0;
    }
    ResetState();
    return 1;
}

void CKeyboardState::Destroy() { DeleteListener(m_pListener); }

void CKeyboardState::ResetState() {
    np_memset(&m_current, 0, sizeof m_current);
    np_memset(&m_previous, 0, sizeof m_previous);
    m_idleTime = 0;
}

unsigned char CKeyboardState::OnEvent(CEvent* event, CEventListener* listener) {
    static_cast<CKeyboardState*>(listener->m_pContext)
        ->HandleEvent(event->m_eventId, static_cast<uint32_t>(CMessage::GetEventParameter(event, 0)),
                      static_cast<uint32_t>(CMessage::GetEventParameter(event, 1)));
    return 0;
}

int CKeyboardState::HandleEvent(uint32_t id, uint32_t param1, uint32_t) {
    if (IsResetEvent(id)) {
        ResetState();
        return 0;
    }
    // The unsigned compare also refuses negative codes: -1 arrives as 0xFFFFFFFF. Without this
    // check the code would index past the arrays.
    if (param1 >= static_cast<uint32_t>(kKeyCount)) return 0;
    const uint32_t k = param1;
    // The byte counters stop at 255 rather than wrap back to "not held".
    if (id == EVENT_KEY_PRESSED) {
        if (m_current.pressed[k] < 0xFF) ++m_current.pressed[k];
        if (m_current.held[k] < 0xFF) ++m_current.held[k];
        m_idleTime = 0;
    } else if (id == EVENT_KEY_RELEASED) {
        if (m_current.released[k] < 0xFF) ++m_current.released[k];
        // Two presses and one release take held through 1, 2 and 1, so the key still counts as
        // held, with its time restarted at 0. A release without a press leaves held at 0 but is
        // still counted in released.
        if (m_current.held[k] > 0) --m_current.held[k];
        m_current.heldTime[k] = 0;
        m_idleTime = 0;
    }
    return 0;
}

// Call once per frame with the milliseconds since the last call. A key held over two updates of 16
// ms reads 16, then 32. A key pressed and released between two updates has no held time, but its
// counts still reach the previous record.
void CKeyboardState::HandleUpdate(int elapsedMs) {
    // The any-held byte says whether a key is held in this frame. Left set from an
    // earlier frame, it kept the idle time at 0 for ever after the first held key.
    m_current.activity[2] = 0;
    for (int k = 0; k < kKeyCount; ++k) {
        if (m_current.held[k]) {
            m_current.heldTime[k] += elapsedMs;
            m_current.activity[2] = 1;
        } else {
            m_current.heldTime[k] = 0;
        }
    }
    if (m_current.activity[0] || m_current.activity[1] || m_current.activity[2])
        m_idleTime = 0;
    else
        m_idleTime += elapsedMs;
    // Must come before the clearing: Previous() then shows the whole finished frame, while
    // Current() collects the presses and releases of the next one. The held counts and times stay,
    // because a hold spans frames.
    m_previous = m_current;
    np_memset(m_current.pressed, 0, sizeof m_current.pressed);
    np_memset(m_current.released, 0, sizeof m_current.released);
    m_current.activity[0] = 0;
    m_current.activity[1] = 0;
}

// Mouse and touch.

CPointerStateBase::CPointerStateBase(uint32_t key, const char* name, const uint32_t* events)
    : CSingleton(key), m_pName(name), m_pEvents(events) {}

CPointerStateBase::~CPointerStateBase() { Destroy(); }

int CPointerStateBase::Init() {
    if (!m_pListener) {
        // The name and the id list are kept as plain pointers from the constructor to this call,
        // so both need static storage, as the literals and tables used here have.
        m_pListener = MakeListener(m_pName, this, &CPointerStateBase::OnEvent, m_pEvents,
                                   CKeyboardState::kListenerPriority);
        if (!m_pListener) return 0;
    }
    ResetState();
    return 1;
}

void CPointerStateBase::Destroy() { DeleteListener(m_pListener); }

void CPointerStateBase::ResetState() {
    m_current = 0;
    m_previous = 0;
    m_time = 0;
}

unsigned char CPointerStateBase::OnEvent(CEvent* event, CEventListener* listener) {
    static_cast<CPointerStateBase*>(listener->m_pContext)
        ->HandleEvent(event->m_eventId, static_cast<uint32_t>(CMessage::GetEventParameter(event, 0)),
                      static_cast<uint32_t>(CMessage::GetEventParameter(event, 1)));
    return 0;
}

// The tracker's other ids arrive here as well and change nothing.
int CPointerStateBase::HandleEvent(uint32_t id, uint32_t, uint32_t) {
    if (IsResetEvent(id)) ResetState();
    return 0;
}

// The time runs on through pointer events and returns to 0 only on a reset: updates of 16, 16 and
// 17 ms give 49.
void CPointerStateBase::HandleUpdate(int elapsedMs) {
    m_time += elapsedMs;
    m_previous = m_current;
}

CMouseState::CMouseState() : CPointerStateBase(SINGLETON_MOUSE_STATE, "MouseState", kMouseEvents) {}

CMouseState* CMouseState::GetInstance() { return FindOrCreate<CMouseState>(SINGLETON_MOUSE_STATE); }

CTouchState::CTouchState() : CPointerStateBase(SINGLETON_TOUCH_STATE, "TouchState", kTouchEvents) {}

CTouchState* CTouchState::GetInstance() { return FindOrCreate<CTouchState>(SINGLETON_TOUCH_STATE); }
