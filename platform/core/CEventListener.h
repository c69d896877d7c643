#pragma once
// A listener record: its owner builds it (handle, context, callback) and registers
// it for event ids in the event system, the registry that the application registry
// holds under HANDLE_EVENT_SYSTEM; each id has a registry of its listeners.
#include "platform/core/CClass.h"

#include <cstdint>

class CEvent;
class CEventListener;
class CRegistry;

// Supplied by the application: the sizes of a handle accelerator for the listener
// registry of an event id; non-zero to give the registry one.
int AccelerateEventSpecificListenerQuery(uint32_t eventId, unsigned* outBucketCount, unsigned* outChunkSize);

class CEventListener : public CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("CEventListener", 0);  // 0xA4303BB2
    static constexpr int DefaultPriority = 0x3FFFFFFF;

    // True when the listener handled the event; the owner is the context field.
    typedef unsigned char (*Callback)(CEvent* event, CEventListener* listener);

    CEventListener() : CClass(kClassId) {}
    CEventListener(uint32_t handle, void* context, Callback callback, int priority = DefaultPriority)
        : CClass(kClassId), m_priority(priority), m_pContext(context), m_handle(handle), m_pCallback(callback) {}
    // Unregisters from every id when the handle is set, then clears the record.
    ~CEventListener() override;

    CEventListener(const CEventListener&) = delete;
    CEventListener& operator=(const CEventListener&) = delete;

    // 1, or 0 when there is no event system (or the listener has no handle, which
    // it would need to be found again).
    int Register(uint32_t eventId, int priority);
    // Each id of a zero-terminated list; the first entry is always registered.
    int Register(const uint32_t* eventIds, int priority);
    // Removes this listener from the registry of each listed id.
    void Unregister(const uint32_t* eventIds);
    // Removes this listener from every id's registry.
    void UnregisterAll();

    // Registration for one id: the id's registry, created when missing.
    int RegisterIdSpecfic(uint32_t eventId, int priority);

    // The event system of the application, or null.
    static CRegistry* GetEventSystem();

    int m_priority = DefaultPriority;
    void* m_pContext = nullptr;
    // A name or generated handle; 0 while not registered.
    uint32_t m_handle = 0;
    Callback m_pCallback = nullptr;

private:
    // Takes this listener out of one id's registry; an emptied registry leaves the
    // event system.
    void UnregisterFrom(CRegistry* eventSystem, uint32_t eventId);
};
