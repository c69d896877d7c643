#include "platform/core/CEvent.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/CEventListener.h"
#include "platform/core/CRegistry.h"

namespace {

template <typename T>
constexpr unsigned BlockSizeFor(unsigned requested) {
    return requested > sizeof(T) ? requested : static_cast<unsigned>(sizeof(T));
}

// The listeners of one delivery, fixed when it starts: a listener that a callback
// removes before its turn is skipped, one added during the delivery waits for the
// next event. Small deliveries stay on the stack.
class ListenerSnapshot {
public:
    ~ListenerSnapshot() {
        if (m_items != m_inline) np_free(m_items);
    }

    bool Take(CRegistry* registry) {
        int n = 0;
        for (CRegistryElement* e = registry->GetLast(); !registry->IsSentinel(e); e = e->m_pPrev) ++n;
        if (n > kInline) {
            m_items = static_cast<Item*>(np_malloc(n * static_cast<int>(sizeof(Item))));
            if (!m_items) {
                m_items = m_inline;
                return false;
            }
        }
        m_count = 0;
        for (CRegistryElement* e = registry->GetLast(); !registry->IsSentinel(e); e = e->m_pPrev) {
            m_items[m_count++] = Item{e, e->m_pData};
        }
        return true;
    }

    int Count() const { return m_count; }
    CRegistryElement* Element(int i) const { return m_items[i].element; }
    CClass* Listener(int i) const { return m_items[i].listener; }

private:
    struct Item {
        CRegistryElement* element;
        CClass* listener;
    };
    static constexpr int kInline = 16;
    Item m_inline[kInline];
    Item* m_items = m_inline;
    int m_count = 0;
};

// A pool made on demand must be able to enter the singleton table, else every
// request would make another one.
bool HasSingletonTable() { return CApplet::m_pApp && CApplet::m_pApp->m_pSingletonTable; }

// The listener registry of an event id, or null.
CRegistry* ListenerRegistryOf(uint32_t eventId) {
    CRegistry* eventSystem = CEventListener::GetEventSystem();
    if (!eventSystem) return nullptr;
    CRegistryElement* element = nullptr;
    if (!eventSystem->QueryHandle(eventId, &element) || !element->m_pData) return nullptr;
    return static_cast<CRegistry*>(element->m_pData);
}

bool StillListed(CRegistry* registry, const CRegistryElement* element, const CClass* listener) {
    for (CRegistryElement* e = registry->GetLast(); !registry->IsSentinel(e); e = e->m_pPrev) {
        if (e == element) return e->m_pData == listener;
    }
    return false;
}

}  // namespace

// --- CEvent ---

CEvent::CEvent() : CEvent(kClassId, nullptr, 0, 0, 0, OneShot) {}

CEvent::CEvent(CClass* sender, uint32_t eventId, uint32_t targetHandle, int interval, int runCount)
    : CEvent(kClassId, sender, eventId, targetHandle, interval, runCount) {}

CEvent::CEvent(uint32_t classId, CClass* sender, uint32_t eventId, uint32_t targetHandle, int interval,
               int runCount)
    : CExecutable(classId, runCount, interval, 1), m_eventId(eventId), m_pSender(sender),
      m_targetHandle(targetHandle) {}

void* CEvent::operator new(size_t size) noexcept {
    CEventPool* pool = CEventPool::GetInstance();
    return pool && size <= 0xFFFFFFFFu ? static_cast<CPool*>(pool)->New(static_cast<unsigned>(size)) : nullptr;
}

void CEvent::operator delete(void* block) noexcept {
    // With its pool gone the block went with the pool's area.
    if (!block) return;
    CSingleton* pool = CSingleton::GetFromSingletonTable(SINGLETON_EVENT_POOL);
    if (pool) static_cast<CEventPool*>(pool)->Delete(static_cast<CClass*>(block));
}

void CEvent::OnExecute() {
    m_handledLastDelivery = 0;
    CRegistry* listeners = ListenerRegistryOf(m_eventId);
    if (!listeners) return;

    if (m_targetHandle != 0) {
        CRegistryElement* element = nullptr;
        if (!listeners->QueryHandle(m_targetHandle, &element) || !element->m_pData) return;
        CEventListener* listener = static_cast<CEventListener*>(element->m_pData);
        if (listener->m_pCallback && listener->m_pCallback(this, listener)) {
            m_handled = 1;
            m_handledLastDelivery = 1;
        }
        return;
    }

    ListenerSnapshot snapshot;
    if (!snapshot.Take(listeners)) return;
    for (int i = 0; i < snapshot.Count(); ++i) {
        // A callback may have unregistered listeners, or emptied and so deleted
        // the id's registry: look both up again before every call.
        if (i > 0) {
            listeners = ListenerRegistryOf(m_eventId);
            if (!listeners) return;
            if (!StillListed(listeners, snapshot.Element(i), snapshot.Listener(i))) continue;
        }
        CEventListener* listener = static_cast<CEventListener*>(snapshot.Listener(i));
        if (!listener || !listener->m_pCallback) continue;
        if (listener->m_pCallback(this, listener)) {
            m_handled = 1;
            m_handledLastDelivery = 1;
        }
    }
}

// --- CMessage ---

void* CMessage::operator new(size_t size) noexcept {
    CMessagePool* pool = CMessagePool::GetInstance();
    return pool && size <= 0xFFFFFFFFu ? static_cast<CPool*>(pool)->New(static_cast<unsigned>(size)) : nullptr;
}

void CMessage::operator delete(void* block) noexcept {
    if (!block) return;
    CSingleton* pool = CSingleton::GetFromSingletonTable(SINGLETON_MESSAGE_POOL);
    if (pool) static_cast<CMessagePool*>(pool)->Delete(static_cast<CClass*>(block));
}

uintptr_t CMessage::GetParameterValue(int index) const {
    if (index < 0 || index >= m_parameterCount) return 0;
    return m_parameters[index].value;
}

uint32_t CMessage::GetParameterType(int index) const {
    if (index < 0 || index >= m_parameterCount) return 0;
    return m_parameters[index].type;
}

uintptr_t CMessage::GetEventParameter(const CEvent* event, int index) {
    if (!event || event->GetClassId() != kClassId) return 0;
    return static_cast<const CMessage*>(event)->GetParameterValue(index);
}

// --- pools ---

CEventPool::CEventPool(unsigned count, unsigned size, unsigned char growable)
    : CPool(count, BlockSizeFor<CEvent>(size), growable), CSingleton(SINGLETON_EVENT_POOL) {}

CEventPool* CEventPool::GetInstance() {
    if (CSingleton* pool = CSingleton::GetFromSingletonTable(SINGLETON_EVENT_POOL)) {
        return static_cast<CEventPool*>(pool);
    }
    if (!HasSingletonTable()) return nullptr;
    return new CEventPool(DefaultBlockCount, DefaultBlockSize, 1);
}

CMessagePool::CMessagePool(unsigned count, unsigned size, unsigned char growable)
    : CPool(count, BlockSizeFor<CMessage>(size), growable), CSingleton(SINGLETON_MESSAGE_POOL) {}

CMessagePool* CMessagePool::GetInstance() {
    if (CSingleton* pool = CSingleton::GetFromSingletonTable(SINGLETON_MESSAGE_POOL)) {
        return static_cast<CMessagePool*>(pool);
    }
    if (!HasSingletonTable()) return nullptr;
    return new CMessagePool(DefaultBlockCount, DefaultBlockSize, 1);
}
