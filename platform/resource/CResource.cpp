/*
 * Ties a resource to the manager that holds it and reports payload sizes. Create loads the payload
 * and then registers the wrapper with the application's manager; the destructor takes it out of
 * the owner's table again.
 */
#include "platform/resource/CResource.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/resource/CResourceManager.h"

CResource::CResource(uint32_t classId)
    : CClass(classId), m_priority(kDefaultPriority), m_handle(0), m_bLoaded(0), m_count(0), m_pOwner(nullptr) {}

CResource::~CResource() {
    if (m_pOwner) m_pOwner->RemoveResource(*this);
}

void CResource::ResetMembers() {
    m_handle = 0;
    m_count = 0;
    m_priority = kDefaultPriority;
}

int CResource::Create(unsigned handle, CInputStream* data, unsigned mimeKey) {
    const int result = CreateInternal(handle, data, mimeKey);
    if (result == RESULT_FAILED) return RESULT_FAILED;
    CResourceManager* manager = CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr;
    // CreateInternal has to run first because the manager files the resource under the handle it
    // stores. A refusal deletes only the payload; the wrapper stays the caller's.
    if (!manager || !manager->AddResource(*this)) {
        Destroy();
        return RESULT_FAILED;
    }
    return result;
}

uint32_t CResourceAggregate::GetSize() const { return m_pPayload ? sizeof(CAggregateResource) : 0; }

uint32_t CResourceBinary::GetSize() const {
    return m_pPayload ? uint32_t(sizeof(CBinary)) + m_pPayload->GetSize() : 0;
}

uint32_t CResourceKeyset::GetSize() const { return m_pPayload ? sizeof(CKeysetResource) : 0; }

uint32_t CResourceMedia::GetSize() const {
    return m_pPayload ? uint32_t(sizeof(CMedia)) + m_pPayload->GetSize() : 0;
}

uint32_t CResourceStrWChar::GetSize() const {
    return m_pPayload ? uint32_t(m_pPayload->GetLength()) + 4u : 0;
}
