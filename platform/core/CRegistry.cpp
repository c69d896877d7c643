/*
 * Keeps elements in a ring around a sentinel, with priority numbers rising from first to last, and
 * searches and runs them from the last backwards. With an accelerator set, operations go to it
 * first; for list work it raises m_busy and calls the registry back, then brings its hash in line.
 * The executable registry runs each element's data and drops the elements whose executable deleted
 * itself. The scene element builds two nested registries and later tears them down with their
 * contents.
 */
#include "platform/core/CRegistry.h"

#include "platform/core/CResourceLink.h"

// --- elements ---

int CSystemElement::FetchDataFromResourceManager() {
    CClass* data = CResourceLink::GetResourceData(m_handle, false);
    // On failure the previous m_pData stays as it was.
    if (!data) return 0;
    m_pData = data;
    return 1;
}

CRegistryElement::CRegistryElement()
    : CSystemElement(kClassId, 0, nullptr, 0, CExecutable::DefaultPriority) {}

CRegistryElement::CRegistryElement(uint32_t handle, uint32_t dataClassId, int priority)
    : CSystemElement(kClassId, handle, nullptr, dataClassId, priority) {}

// The cast only stores the address, so a block that is not a CClass must not be used as one
// through m_pData.
CRegistryElement::CRegistryElement(void* data, uint32_t length, int priority)
    : CSystemElement(kClassId, 0, static_cast<CClass*>(data), length, priority) {}

CRegistryElement::CRegistryElement(uint32_t handle, CClass* data, uint32_t dataClassId, int priority)
    : CSystemElement(kClassId, handle, data, dataClassId, priority) {}

// --- CRegistry ---

CRegistry::CRegistry() : CRegistry(kClassId) {}

CRegistry::CRegistry(uint32_t classId) : CSystem(classId) { ResetList(); }

CRegistry::~CRegistry() { delete m_pAccelerator; }

// An empty list is the sentinel linked to itself, which lets Add and Remove relink neighbours
// without null tests.
void CRegistry::ResetList() {
    m_sentinel.m_pNext = &m_sentinel;
    m_sentinel.m_pPrev = &m_sentinel;
    m_pFirst = &m_sentinel;
    m_pLast = &m_sentinel;
}

CRegistryElement* CRegistry::CreateSystemElement(uint32_t handle, CClass* data, uint32_t dataClassId,
                                                 int priority) {
    return new CRegistryElement(handle, data, dataClassId, priority);
}

// The data stays null, which makes CExecutableRegistry::OnExecute look the executable up by
// handle.
CRegistryElement* CRegistry::CreateSystemElement(uint32_t handle, int priority) {
    return new CRegistryElement(handle, 0, priority);
}

void CRegistry::Add(CRegistryElement* element) {
    if (!element) return;
    // A busy accelerator is the one calling, so the list work is done here; forwarding again would
    // recurse without end.
    if (m_pAccelerator && !m_pAccelerator->m_busy) {
        m_pAccelerator->Add(element);
        return;
    }
    // An element already in a list would corrupt both lists.
    if (element->IsLinked()) return;
    // With priorities 1 and 5 in the list, a new 5 stops at the old 5 and goes before it, so
    // backward walks meet the older one first.
    CRegistryElement* before = m_pFirst;
    while (!IsSentinel(before) && before->m_priority < element->m_priority) before = before->m_pNext;
    // Insert before `before` (the sentinel means: after the last).
    CRegistryElement* after = before->m_pPrev;
    element->m_pNext = before;
    element->m_pPrev = after;
    after->m_pNext = element;
    before->m_pPrev = element;
    m_pFirst = m_sentinel.m_pNext;
    m_pLast = m_sentinel.m_pPrev;
}

int CRegistry::Remove(CRegistryElement* element) {
    if (!element) return 0;
    if (m_pAccelerator && !m_pAccelerator->m_busy) return m_pAccelerator->Remove(element);
    // IsLinked only tells that the element is in some list; that it is this one is up to the
    // caller. The sentinel is linked too, but unlinking it would break the ring.
    if (!element->IsLinked() || IsSentinel(element)) return 0;
    element->m_pPrev->m_pNext = element->m_pNext;
    element->m_pNext->m_pPrev = element->m_pPrev;
    element->m_pNext = nullptr;
    element->m_pPrev = nullptr;
    m_pFirst = m_sentinel.m_pNext;
    m_pLast = m_sentinel.m_pPrev;
    return 1;
}

void CRegistry::RemoveAll() {
    if (m_pAccelerator && !m_pAccelerator->m_busy) {
        m_pAccelerator->RemoveAll();
        return;
    }
    // The elements keep no links into this list, so they can be added elsewhere.
    for (CRegistryElement* e = m_pFirst; !IsSentinel(e);) {
        CRegistryElement* next = e->m_pNext;
        e->m_pNext = nullptr;
        e->m_pPrev = nullptr;
        e = next;
    }
    ResetList();
}

int CRegistry::Query(uint32_t classId, uint32_t handle, CRegistryElement** outElement) {
    if (classId == 0 && handle == 0) return 0;
    if (m_pAccelerator && !m_pAccelerator->m_busy) return m_pAccelerator->Query(classId, handle, outElement);
    // Among several matches the highest priority number wins, and the oldest among equals.
    for (CRegistryElement* e = m_pLast; !IsSentinel(e); e = e->m_pPrev) {
        const bool classMatches = classId == 0 || e->m_dataClassId == classId;
        const bool handleMatches = handle == 0 || e->m_handle == handle;
        if (classMatches && handleMatches) {
            if (outElement) *outElement = e;
            return 1;
        }
    }
    if (outElement) *outElement = nullptr;
    return 0;
}

void CRegistry::SetAccelerator(Accelerator* accelerator) {
    delete m_pAccelerator;
    m_pAccelerator = accelerator;
    // Elements added earlier are known only to the list, so the index is filled here. The
    // accelerator also needs this call to learn its registry.
    if (m_pAccelerator) m_pAccelerator->SyncWithRegistry(this);
}

// --- CExecutableRegistry ---

void CExecutableRegistry::OnExecute() {
    for (CRegistryElement* e = GetLast(); !IsSentinel(e);) {
        CClass* data = e->m_pData;
        // The result is not stored in the element, so the lookup is repeated on each pass.
        if (!data) data = CResourceLink::GetResourceData(e->m_handle, true);
        if (!data) {
            e = e->m_pPrev;
            continue;
        }
        // Nothing checks the type, so every element run here must refer to a CExecutable.
        CExecutable* executable = static_cast<CExecutable*>(data);
        if (executable->Run() == CExecutable::RunDeleted) {
            // The executable is already gone, so only the element is freed. Its m_pPrev is read
            // after Run, which may have changed the list, and before Remove, which nulls it.
            CRegistryElement* next = e->m_pPrev;
            Remove(e);
            delete e;
            e = next;
        } else {
            e = e->m_pPrev;
        }
    }
}

// --- CRegistryAccelerateHandleQuery ---

CRegistryAccelerateHandleQuery::CRegistryAccelerateHandleQuery() {}

int CRegistryAccelerateHandleQuery::Init(unsigned requestedBuckets, unsigned entriesPerChunk) {
    // The final 1 lets the entry pool grow past entriesPerChunk elements.
    return m_hash.Init(requestedBuckets, entriesPerChunk, 1);
}

void CRegistryAccelerateHandleQuery::Add(CRegistryElement* element) {
    if (!m_pRegistry) return;
    const bool wasLinked = element->IsLinked();
    m_busy = 1;
    m_pRegistry->Add(element);
    m_busy = 0;
    // The registry's Add returns nothing and refuses a linked element, so the link state before
    // and after shows whether it went in. Without this test, adding an element twice would give it
    // two hash entries.
    if (!wasLinked && element->IsLinked()) m_hash.Insert(element->m_handle, element);
}

int CRegistryAccelerateHandleQuery::Remove(CRegistryElement* element) {
    if (!m_pRegistry) return 0;
    m_busy = 1;
    const int removed = m_pRegistry->Remove(element);
    m_busy = 0;
    // The entry of this element, not a newer one that shares its handle.
    if (removed) m_hash.Remove(element->m_handle, element);
    return removed;
}

void CRegistryAccelerateHandleQuery::RemoveAll() {
    if (!m_pRegistry) return;
    m_busy = 1;
    m_pRegistry->RemoveAll();
    m_busy = 0;
    m_hash.RemoveAll();
}

int CRegistryAccelerateHandleQuery::Query(uint32_t classId, uint32_t handle, CRegistryElement** outElement) {
    // The hash is keyed by handle alone, so a search by class has to walk the list.
    if (handle == 0) {
        if (classId == 0 || !m_pRegistry) return 0;
        m_busy = 1;
        const int found = m_pRegistry->Query(classId, 0, outElement);
        m_busy = 0;
        return found;
    }
    void* value = nullptr;
    CRegistryElement* element = nullptr;
    if (m_hash.Find(handle, &value)) element = static_cast<CRegistryElement*>(value);
    if (element && classId != 0 && element->m_dataClassId != classId) element = nullptr;
    if (outElement) *outElement = element;
    return element ? 1 : 0;
}

// Init has to come before this call: a hash without buckets ignores Insert, and the present
// elements would be missing from the index.
void CRegistryAccelerateHandleQuery::SyncWithRegistry(CRegistry* registry) {
    CRegistry::Accelerator::SyncWithRegistry(registry);
    m_hash.RemoveAll();
    if (!registry) return;
    // Oldest first, so the hash's newest-first order follows the list's.
    for (CRegistryElement* e = registry->GetLast(); !registry->IsSentinel(e); e = e->m_pPrev) {
        m_hash.Insert(e->m_handle, e);
    }
}

// --- CSceneElement ---

CSceneElement::~CSceneElement() { Destroy(); }

int CSceneElement::Initialize() {
    if (m_initialized) return 1;
    const uint32_t handles[2] = {kVisualsHandle, kPhysicalsHandle};
    for (uint32_t handle : handles) {
        CRegistry* sub = new CRegistry();
        CRegistryElement* element = sub ? CreateSystemElement(handle, sub, CRegistry::kClassId, DefaultPriority) : nullptr;
        if (!element) {
            delete sub;
            // Destroy returns at once unless the flag is set. If the second sub-registry fails,
            // this lets it take down the first.
            m_initialized = 1;
            Destroy();
            return 0;
        }
        Add(element);
    }
    m_initialized = 1;
    return 1;
}

void CSceneElement::Destroy() {
    if (!m_initialized) return;
    const uint32_t handles[2] = {kVisualsHandle, kPhysicalsHandle};
    for (uint32_t handle : handles) {
        CRegistryElement* subElement = nullptr;
        // A sub-registry that was never added is skipped, as after a half-finished Initialize.
        if (!QueryClassIdAndHandle(CRegistry::kClassId, handle, &subElement)) continue;
        CRegistry* sub = static_cast<CRegistry*>(subElement->m_pData);
        if (sub) {
            while (!sub->IsEmpty()) {
                CRegistryElement* e = sub->GetLast();
                // Unlinking comes before the deletes because Remove still reads and writes the
                // element, and it is what brings the loop to IsEmpty.
                sub->Remove(e);
                if (e->m_pData) {
                    delete e->m_pData;
                } else {
                    CResourceLink::ReleaseResource(e->m_handle);
                }
                delete e;
            }
        }
        // Remove takes the element out of this list while it still exists; its sub-registry is
        // empty by now.
        Remove(subElement);
        delete sub;
        delete subElement;
    }
    m_initialized = 0;
}
