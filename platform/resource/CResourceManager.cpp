/*
 * Keeps resources in a hash table keyed by handle and loads them from the pack or from a caller's
 * stream. Init ties the manager to a reader, reads the metadata and lends the locale and aggregate
 * tables back to that reader. In the working manager the create calls end in the four-argument
 * CreateResource at the bottom, which resolves aliases, then either counts a resource already
 * loaded or has the factory make a wrapper, loads it and adds it to the table. Release calls lower
 * the user count and delete at the last use; Destroy calls delete whatever the count.
 */
#include "platform/resource/CResourceManager.h"

#include "platform/io/CArrayInputStream.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceFactory.h"
#include "platform/text/CUtf.h"
#include "platform/core/ICStdUtil.h"
#include "platform/core/np_memory.h"


namespace {

// A text handle shown as itself when the test-localisation mode is on: "0x", eight
// hex digits, a NUL and one byte more, read as a stored wide string.
const unsigned kPlaceholderBytes = 12;
// The placeholder of a text shown by handle is one-byte text, so it is loaded under
// the text key (the same string wrapper as the stored-string key, which would read
// the bytes as two-byte units and show every other character).
const uint32_t kMimeTextPlain = 0xF686AADCu;  // CStringToKey("text/plain")

// The kind is bits 24 to 28 and the selector bits 16 to 23, so the aggregate bit stays out of the
// kind: 0x23FF0012 has kind 3 and selector 0xFF.
unsigned Kind(uint32_t h) { return (h >> 24) & 0x1Fu; }
unsigned Selector(uint32_t h) { return (h >> 16) & 0xFFu; }

// A creation list ends at a zero handle or a null name.
bool AtListEnd(unsigned handle) { return handle == 0; }
bool AtListEnd(const CResourceManager::CreationInfoHnd& info) { return info.handle == 0; }
bool AtListEnd(const CResourceManager::CreationInfoStr& info) { return !info.name; }
bool AtListEnd(const CResourceManager::CreationInfoWStr& info) { return !info.name; }

// Creates every entry of a list through create; 1 only when all were created (a
// null list has none to fail). The resources stay with the manager.
template <class Entry, class Create>
int CreateList(const Entry* list, Create create) {
    if (!list) return 1;
    int all = 1;
    for (; !AtListEnd(*list); ++list) {
        CResource* r = nullptr;
        // A failed entry does not stop the loop, so after a result of 0 the other entries may
        // still be held. Each success counts as one use, which needs its own release.
        if (!create(*list, &r)) all = 0;
    }
    return all;
}

// Null for a count of 0 or a size beyond the int that np_malloc takes. The 64-bit count matters:
// 0x10000 slots of 0x10000 bytes would come out as 0 in 32 bits.
template <class T>
T* AllocCount(uint64_t n) {
    if (n == 0 || n * sizeof(T) > 0x7FFFFFFFu) return nullptr;
    return static_cast<T*>(np_malloc(static_cast<int>(n * sizeof(T))));
}

}  // namespace

// ---------------------------------------------------------------------------
// The base: the data, the metadata and the table.

CResourceManager::CResourceManager() : CResourceManager(CStringToKey("CResourceManager", 0)) {}

CResourceManager::CResourceManager(uint32_t classId)
    : CClass(classId),
      m_pReader(nullptr),
      m_localeCount(0),
      m_localeCodeSize(0),
      m_localeNameSize(0),
      m_pLocaleIds(nullptr),
      m_pLocaleCodes(nullptr),
      m_pNameScratch(nullptr),
      m_pLocaleNames(nullptr),
      m_aggregateCount(0),
      m_pAggregateIds(nullptr),
      m_aliasCount(0),
      m_pAliases(nullptr),
      m_bTestLocalisation(0) {}

// CResourceManager_v1 has run its own Destroy before this body starts. Clearing the owner keeps a
// surviving resource's destructor from calling RemoveResource on a manager that is gone.
CResourceManager::~CResourceManager() {
    // Whatever is still in the table no longer has a manager to leave.
    for (int b = 0; b < m_table.GetBucketCount(); ++b)
        for (CHashEntry* e = m_table.GetTableEntry(static_cast<unsigned>(b)); e; e = e->next)
            if (e->value) static_cast<CResource*>(e->value)->m_pOwner = nullptr;
    m_table.Destroy();
}

// The added flag keeps a hashed name from being taken for a pack handle. Only the hash is kept, so
// two names with equal keys mean the same resource.
uint32_t CResourceManager::NameHandle(const char* name) { return CStringToKey(name, 0) | HANDLE_NAME; }

CResource* CResourceManager::Find(unsigned handle) const {
    void* value = nullptr;
    if (!m_table.Find(handle, &value)) return nullptr;
    return static_cast<CResource*>(value);
}

int CResourceManager::Init(CBigFileReader& reader, unsigned tableSize, unsigned initialAlloc,
                           unsigned char growFlag) {
    // A second Init therefore drops every resource and table of the first.
    Destroy();
    m_pReader = &reader;
    if (!m_table.Init(tableSize, initialAlloc, growFlag)) {
        Destroy();
        return 0;
    }
    CInputStream meta;
    // The metadata stream runs on the reader's shared streams, so nothing may ask the reader for
    // another stream until ReadMetaData is done. If that fails midway, Destroy frees the arrays it
    // had already stored in members.
    if (!reader.GetStream(RESOURCE_METADATA_ID, meta) || !ReadMetaData(meta)) {
        Destroy();
        return 0;
    }
    return 1;
}

// The layout is the alias count and aliases, then locale count, code size and name size, the
// locale ids, codes and names, and last the aggregate count and ids. Arrays go straight into
// members, so a failure needs no cleanup here.
int CResourceManager::ReadMetaData(CInputStream& in) {
    // Every count is checked against the bytes the stream still holds before it
    // sizes an allocation, so a damaged count fails instead of allocating wildly.
    const uint32_t a = in.ReadUInt32();
    // With 10 bytes left at most 2 entries are accepted.
    if (in.HasError() || a > in.Available() / 4) return 0;
    if (a) {
        m_pAliases = AllocCount<uint32_t>(a);
        if (!m_pAliases) return 0;
        for (uint32_t i = 0; i < a; ++i) m_pAliases[i] = in.ReadUInt32();
    }
    m_aliasCount = a;

    const uint32_t l = in.ReadUInt32();
    const uint32_t c = in.ReadUInt32();
    const uint32_t m = in.ReadUInt32();
    if (in.HasError()) return 0;
    m_localeCount = l;
    m_localeCodeSize = c;
    m_localeNameSize = m;
    // With a code size of 0 no locale arrays are read and the next word is taken as the aggregate
    // count. The locale count stays set, which is why later code tests the array pointers too.
    if (l && c) {
        // For 3 locales with 6-byte codes and 20-byte names this is 12 + 18 + 60 = 90 bytes.
        const uint64_t need = uint64_t(l) * 4 + uint64_t(l) * c + uint64_t(l) * m;
        if (need > in.Available()) return 0;
        m_pLocaleIds = AllocCount<uint32_t>(l);
        m_pLocaleCodes = AllocCount<char>(uint64_t(l) * c);
        if (!m_pLocaleIds || !m_pLocaleCodes) return 0;
        if (m) {
            m_pNameScratch = AllocCount<char>(m);
            m_pLocaleNames = AllocCount<char>(uint64_t(l) * m);
            if (!m_pNameScratch || !m_pLocaleNames) return 0;
        }
        for (uint32_t i = 0; i < l; ++i) m_pLocaleIds[i] = in.ReadUInt32();
        // The 32-bit product is exact, since AllocCount has already refused anything above
        // 0x7FFFFFFF bytes.
        in.Read(reinterpret_cast<unsigned char*>(m_pLocaleCodes), l * c);
        // Codes are compared as texts: a code filling its slot must still end.
        for (uint32_t i = 0; i < l; ++i) m_pLocaleCodes[uint64_t(i) * c + c - 1] = 0;
        // Each name is read raw into the one-slot scratch buffer and converted from there into its
        // own slot. A read error in these loops is caught by the HasError test after the aggregate
        // count.
        for (uint32_t i = 0; m && i < l; ++i) {
            in.Read(reinterpret_cast<unsigned char*>(m_pNameScratch), m);
            CUtf::Utf8ToWcs(reinterpret_cast<const unsigned char*>(m_pNameScratch), m,
                            m_pLocaleNames + uint64_t(i) * m, m);
        }
    }

    const uint32_t g = in.ReadUInt32();
    if (in.HasError() || g > in.Available() / 4) return 0;
    if (g) {
        m_pAggregateIds = AllocCount<uint32_t>(g);
        if (!m_pAggregateIds) return 0;
        for (uint32_t i = 0; i < g; ++i) m_pAggregateIds[i] = in.ReadUInt32();
    }
    m_aggregateCount = g;
    if (in.HasError()) return 0;

    // The reader gets the tables only once everything has been read. It keeps the pointers without
    // copying, so the arrays must not be freed or moved before Destroy takes them back.
    m_pReader->SetLocaleIdTable(m_pLocaleIds, m_pLocaleIds ? m_localeCount : 0);
    m_pReader->SetAggregateIdTable(m_pAggregateIds, m_aggregateCount);
    return 1;
}

void CResourceManager::FreeMetaData() {
    np_free(m_pLocaleIds);
    np_free(m_pLocaleCodes);
    np_free(m_pNameScratch);
    np_free(m_pLocaleNames);
    np_free(m_pAggregateIds);
    np_free(m_pAliases);
    ClearLocalAggregateAndMetaData();
}

// Only forgets the pointers, so FreeMetaData has to free them first. It also turns the
// test-localisation mode off, and since Init starts with Destroy, that mode must be switched on
// after Init.
void CResourceManager::ClearLocalAggregateAndMetaData() {
    m_localeCount = 0;
    m_localeCodeSize = 0;
    m_localeNameSize = 0;
    m_pLocaleIds = nullptr;
    m_pLocaleCodes = nullptr;
    m_pNameScratch = nullptr;
    m_pLocaleNames = nullptr;
    m_aggregateCount = 0;
    m_pAggregateIds = nullptr;
    m_aliasCount = 0;
    m_pAliases = nullptr;
    m_bTestLocalisation = 0;
}

void CResourceManager::Destroy() {
    // Comes first because the resources are found through the table.
    DestroyResources();
    m_table.Destroy();
    // The reader holds our tables by pointer; it must not keep them past their life.
    if (m_pReader) {
        // The reader is still called here, so it must outlive the manager's last Destroy.
        m_pReader->SetLocaleIdTable(nullptr, 0);
        m_pReader->SetAggregateIdTable(nullptr, 0);
    }
    m_pReader = nullptr;
    FreeMetaData();
}

// Only later reads from the pack see the new locale. A current-locale resource already loaded
// keeps its old content, because creating it again just raises its count.
void CResourceManager::SetLocale(unsigned index) {
    if (m_pReader) m_pReader->SetCurrentLocale(index);
}

const char* CResourceManager::GetLocaleCode(unsigned i) const {
    if (!m_pLocaleCodes || i >= m_localeCount) return nullptr;
    // Codes lie in fixed slots: with a code size of 6, locale 2 starts at byte 12. The pointer is
    // valid until the next Destroy or Init.
    return m_pLocaleCodes + uint64_t(i) * m_localeCodeSize;
}

const char* CResourceManager::GetLocaleName(unsigned i) const {
    if (!m_pLocaleNames || i >= m_localeCount) return nullptr;
    return m_pLocaleNames + uint64_t(i) * m_localeNameSize;
}

unsigned CResourceManager::PossiblyModifyHandleIfMetaAlias(unsigned handle) const {
    // Name and counter handles pass unchanged, since their other bits could match the alias
    // pattern by chance.
    if (handle & (HANDLE_NAME | HANDLE_COUNTER)) return handle;
    if (Kind(handle) == KIND_ALIAS && Selector(handle) == SELECTOR_META_ALIAS) {
        const unsigned id = handle & HANDLE_ID_MASK;
        // With 5 aliases, id 2 gives the third one and id 5 gives 0, which callers treat as a
        // failure. The result is not resolved a second time.
        return (id < m_aliasCount && m_pAliases) ? m_pAliases[id] : 0;
    }
    return handle;
}

// The base version touches only the table; owner and user count are left to CResourceManager_v1.
int CResourceManager::AddResource(CResource& resource) {
    m_table.Insert(resource.m_handle, &resource);
    return 1;
}

int CResourceManager::RemoveResource(unsigned handle) {
    m_table.Remove(handle);
    return 1;
}

int CResourceManager::RemoveResource(CResource& resource) {
    m_table.Remove(resource.m_handle, &resource);
    return 1;
}

// The base class creates and releases nothing: these stubs report failure, and the working manager
// overrides them.
int CResourceManager::CreateResource(unsigned, CResource**) { return 0; }
int CResourceManager::CreateResources(const unsigned*) { return 0; }
int CResourceManager::CreateResource(const CreationInfoHnd&, CResource**) { return 0; }
int CResourceManager::CreateResources(const CreationInfoHnd*) { return 0; }
int CResourceManager::CreateResource(const CreationInfoStr&, CResource**) { return 0; }
int CResourceManager::CreateResources(const CreationInfoStr*) { return 0; }
int CResourceManager::CreateResource(const CreationInfoWStr&, CResource**) { return 0; }
int CResourceManager::CreateResources(const CreationInfoWStr*) { return 0; }

// This lookup neither resolves aliases nor checks that the resource is loaded, unlike the override
// in CResourceManager_v1.
int CResourceManager::GetResource(unsigned handle, CResource** out) {
    CResource* r = Find(handle);
    if (out) *out = r;
    return r ? 1 : 0;
}

int CResourceManager::GetResource(const char* name, CResource** out) { return GetResource(NameHandle(name), out); }
int CResourceManager::ReleaseResource(unsigned) { return 0; }
int CResourceManager::ReleaseResource(const char*) { return 0; }
int CResourceManager::ReleaseResource(CResource**) { return 0; }
int CResourceManager::ReleaseResources(const unsigned*) { return 0; }
int CResourceManager::DestroyResource(unsigned) { return 0; }
int CResourceManager::DestroyResource(const char*) { return 0; }
int CResourceManager::DestroyResources(const unsigned*) { return 0; }
int CResourceManager::DestroyResources() { return 0; }
void CResourceManager::ResubmitResourcesToOpenGL() {}

// ---------------------------------------------------------------------------
// The working manager.

CResourceManager_v1::CResourceManager_v1() : CResourceManager(kClassId) {}

CResourceManager_v1::~CResourceManager_v1() { Destroy(); }

// Refuses a resource it already owns, so one object is never entered or counted twice. The manager
// deletes what it holds, so the resource must come from new.
int CResourceManager_v1::AddResource(CResource& resource) {
    if (resource.m_pOwner == this) return 0;
    resource.m_pOwner = this;
    ++resource.m_count;
    // Removal looks the entry up by m_handle, so the handle must not change while the resource is
    // in the table.
    m_table.Insert(resource.m_handle, &resource);
    return 1;
}

int CResourceManager_v1::RemoveResource(unsigned handle) {
    CResource* r = Find(handle);
    return r ? RemoveResource(*r) : 0;
}

// Takes the resource out without deleting it, whatever its count; it then belongs to the caller.
// With the owner cleared, its destructor will not come back here.
int CResourceManager_v1::RemoveResource(CResource& resource) {
    if (resource.m_pOwner != this) return 0;
    resource.m_pOwner = nullptr;
    resource.m_count = 0;
    m_table.Remove(resource.m_handle, &resource);
    return 1;
}

// Key 0 and no stream leave both to the pack, so a name handle fails here unless it is already
// loaded or the factory knows key 0.
int CResourceManager_v1::CreateResource(unsigned handle, CResource** out) {
    return CreateResource(out, handle, 0, nullptr);
}

int CResourceManager_v1::CreateResources(const unsigned* handles) {
    return CreateList(handles,
                      [this](unsigned handle, CResource** r) { return CreateResource(r, handle, 0, nullptr); });
}

int CResourceManager_v1::CreateResource(const CreationInfoHnd& info, CResource** out) {
    return CreateResource(out, info.handle, info.mimeKey, info.data);
}

int CResourceManager_v1::CreateResources(const CreationInfoHnd* infos) {
    return CreateList(infos, [this](const CreationInfoHnd& info, CResource** r) { return CreateResource(info, r); });
}

int CResourceManager_v1::CreateResource(const CreationInfoStr& info, CResource** out) {
    return CreateResource(out, NameHandle(info.name), info.mimeKey, info.data);
}

int CResourceManager_v1::CreateResources(const CreationInfoStr* infos) {
    return CreateList(infos, [this](const CreationInfoStr& info, CResource** r) { return CreateResource(info, r); });
}

int CResourceManager_v1::CreateResource(const CreationInfoWStr& info, CResource** out) {
    return CreateResource(out, NameHandle(info.name), info.mimeKey, info.data);
}

int CResourceManager_v1::CreateResources(const CreationInfoWStr* infos) {
    return CreateList(infos, [this](const CreationInfoWStr& info, CResource** r) { return CreateResource(info, r); });
}

// The user count is not raised: the pointer is borrowed and lasts only as long as someone else's
// use. A wrapper in the table that is not loaded counts as absent.
int CResourceManager_v1::GetResource(unsigned handle, CResource** out) {
    if (out) *out = nullptr;
    const unsigned h = PossiblyModifyHandleIfMetaAlias(handle);
    if (h == 0) return 0;
    CResource* r = Find(h);
    if (!r || !r->IsLoaded()) return 0;
    if (out) *out = r;
    return 1;
}

int CResourceManager_v1::GetResource(const char* name, CResource** out) {
    return GetResource(NameHandle(name), out);
}

int CResourceManager_v1::ReleaseResource(unsigned handle) {
    const unsigned h = PossiblyModifyHandleIfMetaAlias(handle);
    CResource* r = h ? Find(h) : nullptr;
    // Only the local pointer is nulled on the last release, so pointers the caller kept are then
    // dangling.
    return r ? ReleaseResource(&r) : 0;
}

int CResourceManager_v1::ReleaseResource(const char* name) { return ReleaseResource(NameHandle(name)); }

int CResourceManager_v1::ReleaseResource(CResource** resource) {
    if (!resource || !*resource) return 0;
    CResource* r = *resource;
    if (r->m_handle == 0) return 0;
    // A resource created twice has count 2: the first release lowers it to 1 and leaves the
    // caller's pointer set, the second deletes the object and nulls the pointer.
    if (r->m_count > 1) {
        --r->m_count;
        return 1;
    }
    RemoveResource(*r);
    r->m_pOwner = nullptr;
    delete r;
    *resource = nullptr;
    return 1;
}

int CResourceManager_v1::ReleaseResources(const unsigned* handles) {
    int result = 0;
    // The result is that of the last handle alone, so earlier failures do not show; a null or
    // empty list gives 0.
    for (; handles && *handles; ++handles) result = ReleaseResource(*handles);
    return result;
}

// Deletes at once even when other users still count on the resource, and returns 1 also when
// nothing was found.
int CResourceManager_v1::DestroyResource(unsigned handle) {
    const unsigned h = PossiblyModifyHandleIfMetaAlias(handle);
    // The destructor takes the resource out of the table.
    if (CResource* r = h ? Find(h) : nullptr) delete r;
    return 1;
}

int CResourceManager_v1::DestroyResource(const char* name) { return DestroyResource(NameHandle(name)); }

int CResourceManager_v1::DestroyResources(const unsigned* handles) {
    for (; handles && *handles; ++handles) DestroyResource(*handles);
    return 1;
}

int CResourceManager_v1::DestroyResources() {
    for (int b = 0; b < m_table.GetBucketCount(); ++b) {
        // Each round takes the bucket's head afresh, because Remove invalidates the entry; the
        // resource pointer is read out before that.
        while (CHashEntry* e = m_table.GetTableEntry(static_cast<unsigned>(b))) {
            CResource* r = static_cast<CResource*>(e->value);
            m_table.Remove(e->key, r);
            if (r) {
                // The entry is already gone, so the destructor must not call RemoveResource as
                // well.
                r->m_pOwner = nullptr;
                delete r;
            }
        }
    }
    return 1;
}

// The walk follows e->next after each call, so resubmitting a resource must not add or remove
// table entries.
void CResourceManager_v1::ResubmitResourcesToOpenGL() {
    // Every texture goes before any is made again, so names freed by the first
    // pass can be reused by the second.
    for (int pass = 0; pass < 2; ++pass)
        for (int b = 0; b < m_table.GetBucketCount(); ++b)
            for (CHashEntry* e = m_table.GetTableEntry(static_cast<unsigned>(b)); e; e = e->next)
                if (CResource* resource = static_cast<CResource*>(e->value))
                    ResubmitRenderSurfaceToOpenGL(*resource, pass);
}

// Settles three things before the load: the resolved handle h, the MIME key and the stream. The
// caller's out pointer is null unless the call succeeds. A resource already loaded is returned
// with its count raised, and the key and data passed in are then ignored.
int CResourceManager_v1::CreateResource(CResource** out, unsigned handle, unsigned mimeKey, CInputStream* data) {
    CResource* scratch = nullptr;
    if (!out) out = &scratch;
    *out = nullptr;
    const unsigned h = PossiblyModifyHandleIfMetaAlias(handle);
    if (h == 0) return CResource::RESULT_FAILED;

    CResource* existing = Find(h);
    if (existing && existing->IsLoaded()) {
        ++existing->m_count;
        *out = existing;
        return CResource::RESULT_PRESENT;
    }

    const bool packHandle = (h & (HANDLE_NAME | HANDLE_COUNTER)) == 0;
    const bool member = (h & HANDLE_AGGREGATE_MEMBER) != 0;
    unsigned key = mimeKey;
    CInputStream* stream = data;
    // These streams and the buffer are declared out here because stream may point at them until
    // CreateInternal has finished reading.
    CInputStream packStream;
    CArrayInputStream placeholderStream;
    unsigned char placeholder[kPlaceholderBytes];
    CResource* resource = existing;

    if (existing) {
        // A wrapper found but not loaded is filled in place, so pointers to it stay valid. It is
        // in the table already and skips both the factory and AddResource; its load gets the
        // caller's key.
        ++existing->m_count;
    } else {
        if (!packHandle) {
            // name and counter handles: the caller's key
        } else if (Kind(h) == KIND_ALIAS && Selector(h) == SELECTOR_PALETTED_IMAGE) {
            // A paletted image is three alias entries: image data, a value for the
            // image type and the palette. Building one needs the image and palette
            // types of the graphics layer, which this module does not have yet.
            return CResource::RESULT_FAILED;
        } else if (!member) {
            // For a plain pack handle the pack's key wins over the caller's, even when the caller
            // supplies the data.
            key = m_pReader ? m_pReader->GetMimeKey(static_cast<int>(h)) : 0;
        } else if (data) {
            // a member with the caller's data: the caller's key
        } else if (Kind(h) == KIND_TEXT && Selector(h) == SELECTOR_CURRENT_LOCALE && m_bTestLocalisation) {
            // Zeroing first leaves the bytes after the printed text at 0, which ends the string.
            np_memset(placeholder, 0, sizeof placeholder);
            ICStdUtil::SWPrintF(reinterpret_cast<char*>(placeholder), sizeof placeholder, "0x%8.8x", h);
            placeholderStream.Open(placeholder, kPlaceholderBytes);
            stream = &placeholderStream;
            key = kMimeTextPlain;
        } else {
            // The key is asked for before the stream is opened, because GetMimeKey may load
            // another aggregate's table and so invalidate a stream handed out earlier.
            key = m_pReader ? m_pReader->GetMimeKey(static_cast<int>(h)) : 0;
        }

        CResourceFactory* factory =
            static_cast<CResourceFactory*>(CSingleton::GetFromSingletonTable(SINGLETON_RESOURCE_FACTORY));
        CResourceFactory* temporary = nullptr;
        if (!factory) {
            factory = new CResourceFactory();
            if (!factory) return CResource::RESULT_FAILED;
            // Without a singleton table the new factory could not enter one; it is
            // then this call's alone.
            if (CSingleton::GetFromSingletonTable(SINGLETON_RESOURCE_FACTORY) != factory) temporary = factory;
        }
        const int made = factory->CreateResource(key, &resource);
        delete temporary;
        // An unknown key ends here, including the 0 that the reader gives for an absent resource.
        if (!made || !resource) return CResource::RESULT_FAILED;
    }

    if (!stream && packHandle) {
        // A failed open leaves the stream closed, so the load fails.
        if (m_pReader) m_pReader->GetStream(static_cast<int>(h), packStream);
        // The stream is set even when nothing could be opened: a null one would make
        // CreateInternal report an empty payload as a success. That is what a name or counter
        // handle without data gets.
        stream = &packStream;
    }

    // The resolved handle is stored, so the alias and its target lead to the same table entry.
    const int result = resource->CreateInternal(h, stream, key);
    if (!existing) {
        if (result == CResource::RESULT_FAILED) {
            delete resource;
            return CResource::RESULT_FAILED;
        }
        // A new resource enters the table only after its load succeeded, so lookups never meet a
        // failed one. Entering it sets the owner and makes the count 1.
        if (!AddResource(*resource)) {
            resource->Destroy();
            delete resource;
            return CResource::RESULT_FAILED;
        }
    }
    *out = resource;
    return result;
}
