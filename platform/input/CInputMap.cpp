/*
 * Turns key events into action messages. Register finds a set in the executor's registry by handle
 * and adds a mapping that has a listener of its own; EventCallback hands that listener's events to
 * HandleEvent, which posts on press or release and keeps the held flag. OnExecute reads the flag
 * on its passes and posts the repeats, so events and timing meet only in the mapping's key state.
 * PostAction puts the message into the executor's registry instead of calling a receiver. Deleting
 * a mapping deletes its listener too.
 */
#include "platform/input/CInputMap.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/CEvent.h"
#include "platform/core/CEventListener.h"
#include "platform/core/CHandleFactory.h"
#include "platform/android/CStdUtil_Android.h"

namespace {

// Events after which no key counts as held: the focus gain and two ids that
// other layers may send to reset input.
const uint32_t kInputResetEvent1 = 0x6740942Fu;
// Both ids have the values of EVENT_INPUT_STATE_RESET_A and _B in CInputState.h. Change them
// together, or mappings and state trackers would reset on different events.
const uint32_t kInputResetEvent2 = 0x518E1A3Bu;

const int kListenerPriority = 0x3FFFFFFF;

CExecutableRegistry* ExecutorRegistry() {
    const CApp* app = CApplet::m_pApp;
    return app && app->m_pExecutor ? app->m_pExecutor->GetRegistry() : nullptr;
}

// Matches class id as well as handle, which is what makes the cast below valid. Null without an
// application, an executor, such a set or its data.
CInputMap* FindSet(uint32_t setHandle) {
    CExecutableRegistry* registry = ExecutorRegistry();
    CRegistryElement* element = nullptr;
    if (!registry || !registry->QueryClassIdAndHandle(CInputMap::kClassId, setHandle, &element) || !element->m_pData)
        return nullptr;
    return static_cast<CInputMap*>(element->m_pData);
}

int FrameDeltaMs() {
    const CApp* app = CApplet::m_pApp;
    return app && app->m_pExecutor ? app->m_pExecutor->GetFrameDelta() : 0;
}

}  // namespace

// --- CInputMap ---

CInputMap::~CInputMap() { UnregisterAll(); }

// Takes the last element anew each time, since the one before is gone. Remove comes before the
// deletes so that the registry never links to a freed element.
void CInputMap::UnregisterAll() {
    while (!IsEmpty()) {
        CRegistryElement* element = GetLast();
        Remove(element);
        delete element->m_pData;
        delete element;
    }
}

// --- CKeyInputMapping ---

CKeyInputMapping::CKeyInputMapping() : CInputMapping(kClassId) {}

CKeyInputMapping::~CKeyInputMapping() { Destroy(); }

// The old listener goes first, so a repeated Init does not leave two of them posting for one key.
int CKeyInputMapping::Init() {
    Destroy();
    // The listener holds a plain pointer to this mapping as its context, so it must not outlive
    // the mapping; the destructor sees to that.
    m_pListener = new CEventListener(CHandleFactory::GetNewHandle(), this, &CKeyInputMapping::EventCallback,
                                     kListenerPriority);
    if (!m_pListener)
        return 0;
    const uint32_t ids[] = {EVENT_KEY_PRESSED, EVENT_KEY_RELEASED, EVENT_FOCUS_GAINED, kInputResetEvent1,
                            kInputResetEvent2};
    for (uint32_t id : ids)
        m_pListener->Register(id, kListenerPriority);
    ResetState();
    return 1;
}

void CKeyInputMapping::Destroy() {
    // The listener's destructor takes it out of every id's registry.
    delete m_pListener;
    m_pListener = nullptr;
}

void CKeyInputMapping::ResetState() {
    m_held = 0;
    m_heldTime = 0;
    m_repeatMark = 0;
}

// Does not look for an equal mapping: registering the same key and action twice gives two mappings
// and two messages per press. The mapping belongs to the set only once its element exists; until
// then each failure deletes it here.
int CKeyInputMapping::Register(uint32_t setHandle, uint32_t action, eKeyCode key, unsigned char flags,
                               int repeatDelayMs, int repeatIntervalMs, unsigned char repeatSwitch) {
    CInputMap* set = FindSet(setHandle);
    if (!set)
        return 0;
    CKeyInputMapping* mapping = new CKeyInputMapping();
    if (!mapping)
        return 0;
    if (!mapping->Init()) {
        delete mapping;
        return 0;
    }
    mapping->m_action = action;
    mapping->m_keyCode = key;
    mapping->m_flags = flags;
    mapping->m_repeatDelay = repeatDelayMs;
    mapping->m_repeatInterval = repeatIntervalMs;
    mapping->m_repeatSwitch = repeatSwitch;
    CRegistryElement* element =
        set->CreateSystemElement(CHandleFactory::GetNewHandle(), mapping, kClassId, kElementPriority);
    if (!element) {
        delete mapping;
        return 0;
    }
    set->Add(element);
    return 1;
}

void CKeyInputMapping::Unregister(uint32_t setHandle, uint32_t action, eKeyCode key) {
    CInputMap* set = FindSet(setHandle);
    if (!set)
        return;
    CRegistryElement* element = set->GetLast();
    while (!set->IsSentinel(element)) {
        // Read before the element may be deleted below.
        CRegistryElement* const next = element->m_pPrev;
        if (element->m_dataClassId == kClassId && element->m_pData) {
            CKeyInputMapping* mapping = static_cast<CKeyInputMapping*>(element->m_pData);
            // The two filters combine: key 5 with action 0 removes the mappings of key 5 whatever
            // they post, and KEYCODE_NONE with action 0 empties the set of key mappings.
            if ((key == KEYCODE_NONE || mapping->m_keyCode == key) && (action == 0 || mapping->m_action == action)) {
                set->Remove(element);
                delete mapping;
                delete element;
            }
        }
        element = next;
    }
}

void CKeyInputMapping::UnregisterAll(uint32_t setHandle) { Unregister(setHandle, 0, KEYCODE_NONE); }

unsigned char CKeyInputMapping::EventCallback(CEvent* event, CEventListener* listener) {
    if (!event || !listener || !listener->m_pContext)
        return 0;
    CKeyInputMapping* mapping = static_cast<CKeyInputMapping*>(listener->m_pContext);
    mapping->HandleEvent(event->m_eventId, static_cast<uint32_t>(CMessage::GetEventParameter(event, 0)),
                         static_cast<uint32_t>(CMessage::GetEventParameter(event, 1)));
    // Other listeners of the key must see it too.
    return 0;
}

void CKeyInputMapping::HandleEvent(uint32_t id, uint32_t param1, uint32_t) {
    switch (id) {
        case EVENT_KEY_PRESSED:
            if (param1 != static_cast<uint32_t>(m_keyCode))
                return;
            if (m_flags & FLAG_PRESS)
                PostAction();
            // A further press of a key already held posts again but leaves m_heldTime running, so
            // it does not restart the repeat delay.
            m_held = 1;
            return;
        case EVENT_KEY_RELEASED:
            if (param1 != static_cast<uint32_t>(m_keyCode))
                return;
            if (m_flags & FLAG_RELEASE)
                PostAction();
            // Clears the time and the mark too, so the next hold waits the full delay again.
            ResetState();
            return;
        case EVENT_FOCUS_GAINED:
        case kInputResetEvent1:
        case kInputResetEvent2:
            // Drops the hold without posting, even with FLAG_RELEASE set.
            ResetState();
            return;
        default:
            return;
    }
}

void CKeyInputMapping::OnExecute() {
    if (!(m_flags & FLAG_REPEAT) || !m_held)
        return;
    const int previous = m_heldTime;
    const int d = FrameDeltaMs();
    // A key held for weeks stops counting rather than wrapping.
    m_heldTime = d > 0 && m_heldTime > 0x7FFFFFFF - d ? 0x7FFFFFFF : m_heldTime + d;
    // The first pass after the press only starts the count.
    if (previous <= 0)
        return;
    const int over = m_heldTime - m_repeatDelay;
    if (over <= 0)
        return;
    if (m_repeatInterval > 0) {
        // A mark of 0 means no repeat posted yet. With delay 500 and interval 100, a held time of
        // 512 gives over 12: one post, mark 12. The next comes once over reaches 112. A long frame
        // catches up: a first over of 350 posts three times, with marks 100, 200 and 300.
        for (;;) {
            if (m_repeatMark != 0 && !(m_repeatSwitch && over - m_repeatMark >= m_repeatInterval))
                break;
            PostAction();
            m_repeatMark += over < m_repeatInterval ? over : m_repeatInterval;
        }
    } else if (m_repeatMark == 0 || m_repeatSwitch) {
        // Without an interval there is one post per pass after the delay, or a single one when
        // m_repeatSwitch is 0. The held time is above 0 here, so the mark records that a post was
        // made.
        PostAction();
        m_repeatMark = m_heldTime;
    }
}

void CKeyInputMapping::PostAction() {
    if (m_action == 0)
        return;
    CExecutableRegistry* registry = ExecutorRegistry();
    if (!registry)
        return;
    // Two parameters, the key code and the up time in milliseconds. The message is deleted here
    // only if no element could be made to carry it.
    CMessage* message = new CMessage(this, m_action, m_targetHandle, 2, PARAM_TYPE_UINT32, 0,
                                     static_cast<uint32_t>(m_keyCode), PARAM_TYPE_UINT32, 0,
                                     static_cast<uint32_t>(CStdUtil_Android::GetUpTimeMS()));
    if (!message)
        return;
    CRegistryElement* element =
        registry->CreateSystemElement(CHandleFactory::GetNewHandle(), message, CMessage::kClassId,
                                      PRIORITY_POSTED_MESSAGE);
    if (!element) {
        delete message;
        return;
    }
    registry->Add(element);
}
