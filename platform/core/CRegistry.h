#pragma once
// The framework's container of named things: a list of elements ordered by
// priority, each with a 32-bit handle, the class id of its data and the data
// pointer, queried by class id and/or handle. A registry is itself an executable;
// CExecutableRegistry runs each element's executable once per pass. Registries
// never own their elements or the elements' data: the owner removes and deletes them.
#include "platform/core/CExecutable.h"
#include "platform/core/CHash.h"

#include <cstdint>

// Fixed handles of the framework.
#define HANDLE_EVENT_SYSTEM 0xF762DDF9u
#define HANDLE_RESOURCE_PACK 0xA0D7812Du
#define HANDLE_EXECUTABLES 0x957CE610u
#define KEYSET_UI 0x92484FB2u
#define KEYSET_GAME 0xC84E9C27u

class CRegistry;

class CSystemElement : public CClass {
public:
    CSystemElement(uint32_t classId, uint32_t handle, CClass* data, uint32_t dataClassId, int priority)
        : CClass(classId), m_priority(priority), m_handle(handle), m_dataClassId(dataClassId), m_pData(data) {}
    ~CSystemElement() override {}

    // Sets the data to the executable of the resource whose handle is this
    // element's: 1, or 0 when the resource manager has no such resource.
    int FetchDataFromResourceManager();

    int m_priority;
    uint32_t m_handle;
    // The class id of the data object, or 0; for a raw data block its length.
    uint32_t m_dataClassId;
    CClass* m_pData;
};

class CRegistryElement : public CSystemElement {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRegistryElement", 0);

    CRegistryElement();
    CRegistryElement(uint32_t handle, uint32_t dataClassId, int priority);
    // A raw data block: its length goes where the data's class id would be.
    CRegistryElement(void* data, uint32_t length, int priority);
    CRegistryElement(uint32_t handle, CClass* data, uint32_t dataClassId, int priority);
    ~CRegistryElement() override {}

    CRegistryElement(const CRegistryElement&) = delete;
    CRegistryElement& operator=(const CRegistryElement&) = delete;

    bool IsLinked() const { return m_pNext != nullptr; }

    // Toward the last element (the tail) and toward the first (the head); null
    // while the element is in no list.
    CRegistryElement* m_pNext = nullptr;
    CRegistryElement* m_pPrev = nullptr;
};

// The abstract registry.
class CSystem : public CExecutable {
public:
    explicit CSystem(uint32_t classId) : CExecutable(classId, InfinitelyRunning, 0, 0) {}
    ~CSystem() override {}

    virtual CRegistryElement* CreateSystemElement(uint32_t handle, CClass* data, uint32_t dataClassId,
                                                  int priority) = 0;
    virtual CRegistryElement* CreateSystemElement(uint32_t handle, int priority) = 0;
    virtual void Add(CRegistryElement* element) = 0;
    virtual int Remove(CRegistryElement* element) = 0;
    virtual void RemoveAll() = 0;
    virtual int Query(uint32_t classId, uint32_t handle, CRegistryElement** outElement) = 0;
};

class CRegistry : public CSystem {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRegistry", 0);

    // Something that answers a registry's operations faster than its list; while
    // not busy it receives them, does the list work through the registry (with
    // busy set) and keeps its own index.
    class Accelerator : public CClass {
    public:
        Accelerator() : CClass(CStringToKey("Accelerator", 0)) {}
        ~Accelerator() override {}

        virtual void Add(CRegistryElement* element) = 0;
        virtual int Remove(CRegistryElement* element) = 0;
        virtual void RemoveAll() = 0;
        virtual int Query(uint32_t classId, uint32_t handle, CRegistryElement** outElement) = 0;
        virtual void SyncWithRegistry(CRegistry* registry) { m_pRegistry = registry; }

        unsigned char m_busy = 0;
        CRegistry* m_pRegistry = nullptr;
    };

    CRegistry();
    // Deletes only the accelerator.
    ~CRegistry() override;

    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    void OnExecute() override {}

    // New elements for the caller to Add; the caller deletes them after Remove.
    CRegistryElement* CreateSystemElement(uint32_t handle, CClass* data, uint32_t dataClassId,
                                          int priority) override;
    CRegistryElement* CreateSystemElement(uint32_t handle, int priority) override;
    // Inserts before the first element whose priority number is equal or greater.
    void Add(CRegistryElement* element) override;
    // Unlinks the element (not deleted): 1, or 0 when it is in no list.
    int Remove(CRegistryElement* element) override;
    // Empties the list; the elements and their data are not touched.
    void RemoveAll() override;
    // Walks from the last element toward the first: with both non-zero both must
    // match, else the one given. 1 and the element, or 0 and null; with both 0,
    // 0 and the out pointer untouched.
    int Query(uint32_t classId, uint32_t handle, CRegistryElement** outElement) override;

    int QueryClassId(uint32_t classId, CRegistryElement** outElement) {
        return Query(classId, 0, outElement);
    }
    int QueryHandle(uint32_t handle, CRegistryElement** outElement) { return Query(0, handle, outElement); }
    int QueryClassIdAndHandle(uint32_t classId, uint32_t handle, CRegistryElement** outElement) {
        return Query(classId, handle, outElement);
    }

    // Takes ownership of the accelerator (deleting any previous one) and syncs it
    // with the present elements. Null removes the accelerator.
    void SetAccelerator(Accelerator* accelerator);
    Accelerator* GetAccelerator() const { return m_pAccelerator; }

    // The ends of the list; both are the sentinel when it is empty. Walk from
    // GetLast() through m_pPrev (or from GetFirst() through m_pNext) until
    // IsSentinel.
    CRegistryElement* GetFirst() const { return m_pFirst; }
    CRegistryElement* GetLast() const { return m_pLast; }
    bool IsSentinel(const CRegistryElement* element) const { return element == &m_sentinel; }
    bool IsEmpty() const { return m_pFirst == &m_sentinel; }

protected:
    explicit CRegistry(uint32_t classId);

private:
    void ResetList();

    CRegistryElement m_sentinel;
    CRegistryElement* m_pFirst;
    CRegistryElement* m_pLast;
    Accelerator* m_pAccelerator = nullptr;
};

// A registry whose execution runs every element's executable once per pass,
// highest priority number first.
class CExecutableRegistry : public CRegistry {
public:
    static constexpr uint32_t kClassId = CStringToKey("CExecutableRegistry", 0);  // 0x773D40D7

    CExecutableRegistry() : CRegistry(kClassId) {}
    ~CExecutableRegistry() override {}

    // One pass. An element without data runs the executable of the resource of
    // its handle; one whose executable finished and deleted itself is removed and
    // deleted.
    void OnExecute() override;

protected:
    explicit CExecutableRegistry(uint32_t classId) : CRegistry(classId) {}
};

// Handle accelerator: a hash from handle to element.
class CRegistryAccelerateHandleQuery : public CRegistry::Accelerator {
public:
    CRegistryAccelerateHandleQuery();
    ~CRegistryAccelerateHandleQuery() override {}

    // Initialises the hash (requested buckets, entries per pool chunk, growth
    // allowed): 1, or 0 when it has no entry pool.
    int Init(unsigned requestedBuckets, unsigned entriesPerChunk);

    void Add(CRegistryElement* element) override;
    int Remove(CRegistryElement* element) override;
    void RemoveAll() override;
    // With a handle the hash answers (the newest element with that handle; with a
    // class id as well it must match); with only a class id the list answers.
    int Query(uint32_t classId, uint32_t handle, CRegistryElement** outElement) override;
    // Stores the registry and enters every present element by handle.
    void SyncWithRegistry(CRegistry* registry) override;

    CHash m_hash;
};

class CPriorityClass : public CClass {
public:
    CPriorityClass() : CClass(CStringToKey("CPriorityClass", 0)) {}
    ~CPriorityClass() override {}
};

// A registry holding two sub-registries. Nothing in the system creates one.
class CSceneElement : public CRegistry {
public:
    static constexpr uint32_t kClassId = CStringToKey("CSceneElement", 0);
    static constexpr uint32_t kVisualsHandle = 0xA0E4D381u;
    static constexpr uint32_t kPhysicalsHandle = 0xFEDB6515u;

    CSceneElement() : CRegistry(kClassId) {}
    ~CSceneElement() override;

    // Creates and adds the two sub-registries: 1, or 0 when one cannot be made.
    virtual int Initialize();
    // Deletes the sub-registries' data (or releases the resource of a data-less
    // element's handle), their elements, the sub-registries and their elements.
    virtual void Destroy();
    virtual int DestroyAllVisuals() { return 0; }
    virtual int DestroyAllPhysicals() { return 0; }

    unsigned char m_initialized = 0;
};
