#pragma once
// What the resource manager holds: a small wrapper that carries a resource's
// handle, user count and owner, and owns one payload object doing the real work.
// The payload type follows from the resource's MIME key (see CResourceFactory).
#include "platform/resource/CAggregateResource.h"
#include "platform/resource/CBinary.h"
#include "platform/core/CClass.h"
#include "platform/resource/CKeysetResource.h"
#include "platform/media/CMedia.h"
#include "platform/text/CStrWChar.h"

#include <cstdint>

class CInputStream;
class CResourceManager;

class CResource : public CClass {
public:
    static constexpr uint32_t kClassId = 0x42582483u;  // CStringToKey("CResource")
    static constexpr int32_t kDefaultPriority = 0x3FFFFFFF;

    // Results of creation.
    enum {
        RESULT_FAILED = 0,
        RESULT_EMPTY = 1,   // created without data
        RESULT_LOADED = 3,
        RESULT_PRESENT = 4  // already loaded; its count was raised
    };

    explicit CResource(uint32_t classId = kClassId);
    // Takes the resource out of its owner's table first.
    ~CResource() override;

    CResource(const CResource&) = delete;
    CResource& operator=(const CResource&) = delete;

    // Deletes the payload.
    virtual void Destroy() = 0;
    virtual uint32_t GetSize() const = 0;
    // The payload, or null.
    virtual void* GetData() const = 0;
    // Stores the handle and makes the payload: without a stream an empty payload
    // (result 1), with one the payload's load (3, or 0 with the payload deleted).
    virtual int CreateInternal(unsigned handle, CInputStream* data, unsigned mimeKey) = 0;
    // Handle 0, user count 0, default priority.
    virtual void ResetMembers();

    // For a resource a client builds itself: CreateInternal, then entry in the
    // application's resource manager; 0 (and the payload destroyed) when refused.
    int Create(unsigned handle, CInputStream* data, unsigned mimeKey);

    bool operator<(const CResource& other) const { return m_priority < other.m_priority; }

    uint32_t GetHandle() const { return m_handle; }
    bool IsLoaded() const { return m_bLoaded != 0; }
    uint32_t GetCount() const { return m_count; }
    CResourceManager* GetOwner() const { return m_pOwner; }

    int32_t m_priority;
    uint32_t m_handle;
    uint8_t m_bLoaded;
    // Managed by the resource manager.
    uint32_t m_count;
    CResourceManager* m_pOwner;
};

// The shared body of the wrapper family: one owned payload of type T, which loads
// itself with T::Load (CInputStream&, unsigned mimeKey).
template <class T>
class CPayloadResource : public CResource {
public:
    explicit CPayloadResource(uint32_t classId) : CResource(classId), m_pPayload(nullptr) {}
    ~CPayloadResource() override { DestroyPayload(); }

    void Destroy() override { DestroyPayload(); }
    void* GetData() const override { return m_pPayload; }
    T* GetPayload() const { return m_pPayload; }

    int CreateInternal(unsigned handle, CInputStream* data, unsigned mimeKey) override {
        m_handle = handle;
        DestroyPayload();
        m_pPayload = new T();
        if (!m_pPayload) return RESULT_FAILED;
        if (!data) {
            m_bLoaded = 1;
            return RESULT_EMPTY;
        }
        if (!m_pPayload->Load(*data, mimeKey)) {
            DestroyPayload();
            return RESULT_FAILED;
        }
        m_bLoaded = 1;
        return RESULT_LOADED;
    }

protected:
    void DestroyPayload() {
        delete m_pPayload;
        m_pPayload = nullptr;
    }

    T* m_pPayload;
};

class CResourceAggregate : public CPayloadResource<CAggregateResource> {
public:
    static constexpr uint32_t kClassId = 0x35C14556u;
    CResourceAggregate() : CPayloadResource(kClassId) {}
    uint32_t GetSize() const override;
};

class CResourceBinary : public CPayloadResource<CBinary> {
public:
    static constexpr uint32_t kClassId = 0xE70DDE7Du;
    CResourceBinary() : CPayloadResource(kClassId) {}
    uint32_t GetSize() const override;
};

class CResourceKeyset : public CPayloadResource<CKeysetResource> {
public:
    static constexpr uint32_t kClassId = 0xE790BD00u;
    CResourceKeyset() : CPayloadResource(kClassId) {}
    uint32_t GetSize() const override;
};

// A sound's bytes, taken as stored; the decoding media type takes the place of
// the plain binary payload when the sound sources arrive.
class CResourceMedia : public CPayloadResource<CMedia> {
public:
    static constexpr uint32_t kClassId = 0x4F7F1773u;
    CResourceMedia() : CPayloadResource(kClassId) {}
    uint32_t GetSize() const override;
};

class CResourceStrWChar : public CPayloadResource<CStrWChar> {
public:
    static constexpr uint32_t kClassId = 0x012B7B64u;
    CResourceStrWChar() : CPayloadResource(kClassId) {}
    uint32_t GetSize() const override;
};
