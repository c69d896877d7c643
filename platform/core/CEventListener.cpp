#include "platform/core/CEventListener.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/CRegistry.h"

namespace {

// Takes every element of the listener out of one listener registry; 1 when the
// registry is empty afterwards. Every element goes, so a listener registered twice
// for an id leaves nothing behind that would outlive it.
bool RemoveFromListenerRegistry(CRegistry* registry, const CEventListener* listener) {
    for (CRegistryElement* e = registry->GetLast(); !registry->IsSentinel(e);) {
        CRegistryElement* next = e->m_pPrev;
        if (e->m_handle == listener->m_handle && e->m_pData == listener) {
            registry->Remove(e);
            delete e;
        }
        e = next;
    }
    return registry->IsEmpty();
}

// An emptied listener registry leaves the event system with its element.
void DropListenerRegistry(CRegistry* eventSystem, CRegistryElement* element) {
    eventSystem->Remove(element);
    delete element->m_pData;
    delete element;
}

}  // namespace

CEventListener::~CEventListener() {
    if (m_handle != 0) UnregisterAll();
    m_handle = 0;
    m_pContext = nullptr;
    m_pCallback = nullptr;
}

CRegistry* CEventListener::GetEventSystem() {
    CApp* app = CApplet::m_pApp;
    if (!app || !app->m_pRegistry) return nullptr;
    CRegistryElement* element = nullptr;
    if (!app->m_pRegistry->QueryClassIdAndHandle(CRegistry::kClassId, HANDLE_EVENT_SYSTEM, &element)) return nullptr;
    return static_cast<CRegistry*>(element->m_pData);
}

int CEventListener::RegisterIdSpecfic(uint32_t eventId, int priority) {
    CRegistry* eventSystem = GetEventSystem();
    // Without a handle the listener could not be found again to be removed, and
    // the registry would keep it past its destruction.
    if (!eventSystem || m_handle == 0) return 0;

    CRegistry* listeners = nullptr;
    CRegistryElement* idElement = nullptr;
    if (eventSystem->QueryHandle(eventId, &idElement) && idElement->m_pData) {
        listeners = static_cast<CRegistry*>(idElement->m_pData);
    } else {
        listeners = new CRegistry();
        if (!listeners) return 0;
        unsigned buckets = 0;
        unsigned chunk = 0;
        if (AccelerateEventSpecificListenerQuery(eventId, &buckets, &chunk) != 0) {
            CRegistryAccelerateHandleQuery* accelerator = new CRegistryAccelerateHandleQuery();
            if (accelerator && accelerator->Init(buckets, chunk)) {
                listeners->SetAccelerator(accelerator);
            } else {
                delete accelerator;
            }
        }
        idElement = eventSystem->CreateSystemElement(eventId, listeners, 0, CExecutable::DefaultPriority);
        if (!idElement) {
            delete listeners;
            return 0;
        }
        eventSystem->Add(idElement);
    }

    CRegistryElement* element = listeners->CreateSystemElement(m_handle, this, m_classId, priority);
    if (!element) {
        if (listeners->IsEmpty()) DropListenerRegistry(eventSystem, idElement);
        return 0;
    }
    listeners->Add(element);
    return 1;
}

int CEventListener::Register(uint32_t eventId, int priority) { return RegisterIdSpecfic(eventId, priority); }

int CEventListener::Register(const uint32_t* eventIds, int priority) {
    if (!eventIds || !GetEventSystem()) return 0;
    int result = 1;
    // The first entry is registered whatever it is; a list that is only the
    // terminator ends there instead of being read past.
    const uint32_t* id = eventIds;
    do {
        if (!RegisterIdSpecfic(*id, priority)) result = 0;
    } while (*id++ != 0 && *id != 0);
    return result;
}

void CEventListener::UnregisterFrom(CRegistry* eventSystem, uint32_t eventId) {
    CRegistryElement* idElement = nullptr;
    if (!eventSystem->QueryHandle(eventId, &idElement) || !idElement->m_pData) return;
    CRegistry* listeners = static_cast<CRegistry*>(idElement->m_pData);
    if (RemoveFromListenerRegistry(listeners, this)) DropListenerRegistry(eventSystem, idElement);
}

void CEventListener::Unregister(const uint32_t* eventIds) {
    if (m_handle == 0 || !eventIds) return;
    CRegistry* eventSystem = GetEventSystem();
    if (!eventSystem) return;
    for (const uint32_t* id = eventIds; *id != 0; ++id) UnregisterFrom(eventSystem, *id);
}

void CEventListener::UnregisterAll() {
    if (m_handle == 0) return;
    CRegistry* eventSystem = GetEventSystem();
    if (!eventSystem) return;
    for (CRegistryElement* e = eventSystem->GetLast(); !eventSystem->IsSentinel(e);) {
        CRegistryElement* next = e->m_pPrev;
        CRegistry* listeners = static_cast<CRegistry*>(e->m_pData);
        if (listeners && RemoveFromListenerRegistry(listeners, this)) DropListenerRegistry(eventSystem, e);
        e = next;
    }
}
