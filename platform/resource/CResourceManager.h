#pragma once
// The resource manager: every loaded resource in one table keyed by its handle,
// with a count of its users. Resources are loaded from the pack on first use, made
// by the application's resource factory for their MIME key and deleted when the
// last user releases them. At start it reads the pack's metadata resource: the
// alias table, the locale table and the aggregate table.
#include "platform/core/CClass.h"
#include "platform/core/CHash.h"

#include <cstdint>

class CBigFileReader;
class CInputStream;
class CResource;

// The pack's metadata resource.
#define RESOURCE_METADATA_ID 257u

// Defined by the graphics layer: pass 0 deletes, pass 1 re-creates the GL textures
// of a render-surface resource; any other resource is left alone.
void ResubmitRenderSurfaceToOpenGL(CResource& resource, int pass);

class CResourceManager : public CClass {
public:
    static constexpr unsigned DefaultTableSize = 500;
    static constexpr unsigned DefaultNumOfElementsInInitialAlloc = 33;

    // Handle fields.
    enum : uint32_t {
        HANDLE_NAME = 0x80000000u,
        HANDLE_COUNTER = 0x40000000u,
        HANDLE_AGGREGATE_MEMBER = 0x20000000u,
        HANDLE_ID_MASK = 0x7FFFu
    };
    enum { KIND_TEXT = 1, KIND_ALIAS = 6 };
    enum { SELECTOR_PALETTED_IMAGE = 0, SELECTOR_META_ALIAS = 1, SELECTOR_CURRENT_LOCALE = 0xFF };

    // Creation infos; a list of them ends at an entry whose third field is 0.
    struct CreationInfoHnd {
        uint32_t mimeKey;
        CInputStream* data;
        uint32_t handle;
    };
    struct CreationInfoStr {
        uint32_t mimeKey;
        CInputStream* data;
        const char* name;
    };
    // Wide names are one-byte characters here too.
    struct CreationInfoWStr {
        uint32_t mimeKey;
        CInputStream* data;
        const char* name;
    };

    CResourceManager();
    explicit CResourceManager(uint32_t classId);
    // Tears down the table; the resources still in it are no longer owned.
    ~CResourceManager() override;

    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

    // Keeps the reader, sets up the table and reads the metadata resource; on any
    // failure the manager is left empty (Destroy) and 0 is returned.
    virtual int Init(CBigFileReader& reader, unsigned tableSize, unsigned initialAlloc, unsigned char growFlag);
    // Deletes every resource, drops the table, the reader and all metadata.
    virtual void Destroy();
    virtual int AddResource(CResource& resource);
    virtual int RemoveResource(unsigned handle);
    virtual int RemoveResource(CResource& resource);
    virtual int CreateResource(unsigned handle, CResource** out);
    virtual int CreateResources(const unsigned* handles);
    virtual int CreateResource(const CreationInfoHnd& info, CResource** out);
    virtual int CreateResources(const CreationInfoHnd* infos);
    virtual int CreateResource(const CreationInfoStr& info, CResource** out);
    virtual int CreateResources(const CreationInfoStr* infos);
    virtual int CreateResource(const CreationInfoWStr& info, CResource** out);
    virtual int CreateResources(const CreationInfoWStr* infos);
    virtual int GetResource(unsigned handle, CResource** out);
    virtual int GetResource(const char* name, CResource** out);
    virtual int ReleaseResource(unsigned handle);
    virtual int ReleaseResource(const char* name);
    virtual int ReleaseResource(CResource** resource);
    virtual int ReleaseResources(const unsigned* handles);
    virtual int DestroyResource(unsigned handle);
    virtual int DestroyResource(const char* name);
    virtual int DestroyResources(const unsigned* handles);
    virtual int DestroyResources();
    virtual void ResubmitResourcesToOpenGL();
    // The worker behind every creation.
    virtual int CreateResource(CResource** out, unsigned handle, unsigned mimeKey, CInputStream* data) = 0;

    // The name handle of a resource name (case kept).
    static uint32_t NameHandle(const char* name);

    // The locale index used for the selector 0xFF.
    void SetLocale(unsigned index);
    // Zeroes the metadata fields and the test-localisation flag without freeing.
    void ClearLocalAggregateAndMetaData();
    // A meta alias (kind 6, selector 1) becomes the alias it names (0 past the
    // table); any other handle is returned unchanged.
    unsigned PossiblyModifyHandleIfMetaAlias(unsigned handle) const;

    unsigned GetLocaleCount() const { return m_localeCount; }
    // C bytes holding a NUL-terminated code; null for i past the table.
    const char* GetLocaleCode(unsigned i) const;
    // M one-byte characters holding a NUL-terminated name; null for i past the table.
    const char* GetLocaleName(unsigned i) const;
    unsigned GetAliasCount() const { return m_aliasCount; }
    unsigned GetAggregateCount() const { return m_aggregateCount; }

    void SetTestLocalisation(bool on) { m_bTestLocalisation = on ? 1 : 0; }
    bool GetTestLocalisation() const { return m_bTestLocalisation != 0; }

    CBigFileReader* GetReader() const { return m_pReader; }

protected:
    // The table's resource under handle, or null.
    CResource* Find(unsigned handle) const;
    int ReadMetaData(CInputStream& in);
    void FreeMetaData();

    CHash m_table;
    CBigFileReader* m_pReader;
    uint32_t m_localeCount;
    uint32_t m_localeCodeSize;
    uint32_t m_localeNameSize;
    uint32_t* m_pLocaleIds;
    char* m_pLocaleCodes;
    char* m_pNameScratch;
    char* m_pLocaleNames;
    uint32_t m_aggregateCount;
    uint32_t* m_pAggregateIds;
    uint32_t m_aliasCount;
    uint32_t* m_pAliases;
    uint8_t m_bTestLocalisation;
};

class CResourceManager_v1 : public CResourceManager {
public:
    static constexpr uint32_t kClassId = 0xDF375FA4u;  // CStringToKey("CResourceManager_v1")

    CResourceManager_v1();
    // Runs Destroy: the resources still held and the metadata go with the manager.
    ~CResourceManager_v1() override;

    int AddResource(CResource& resource) override;
    int RemoveResource(unsigned handle) override;
    int RemoveResource(CResource& resource) override;
    int CreateResource(unsigned handle, CResource** out) override;
    int CreateResources(const unsigned* handles) override;
    int CreateResource(const CreationInfoHnd& info, CResource** out) override;
    int CreateResources(const CreationInfoHnd* infos) override;
    int CreateResource(const CreationInfoStr& info, CResource** out) override;
    int CreateResources(const CreationInfoStr* infos) override;
    int CreateResource(const CreationInfoWStr& info, CResource** out) override;
    int CreateResources(const CreationInfoWStr* infos) override;
    int GetResource(unsigned handle, CResource** out) override;
    int GetResource(const char* name, CResource** out) override;
    int ReleaseResource(unsigned handle) override;
    int ReleaseResource(const char* name) override;
    int ReleaseResource(CResource** resource) override;
    int ReleaseResources(const unsigned* handles) override;
    int DestroyResource(unsigned handle) override;
    int DestroyResource(const char* name) override;
    int DestroyResources(const unsigned* handles) override;
    int DestroyResources() override;
    void ResubmitResourcesToOpenGL() override;
    int CreateResource(CResource** out, unsigned handle, unsigned mimeKey, CInputStream* data) override;
};
