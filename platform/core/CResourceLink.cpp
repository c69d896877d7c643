/*
 * Fetches the resource manager from the application on each call instead of keeping it, so while
 * either is absent a lookup gives null and a release does nothing.
 */
#include "platform/core/CResourceLink.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"

namespace {
CResourceManager* Manager() { return CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr; }
}  // namespace

CClass* CResourceLink::GetResourceData(uint32_t handle, bool create) {
    CResourceManager* manager = Manager();
    if (!manager) return nullptr;
    CResource* resource = nullptr;
    // resource starts null, so null comes back when neither call fills it in.
    if (!manager->GetResource(handle, &resource) && create) manager->CreateResource(handle, &resource);
    return resource ? static_cast<CClass*>(resource->GetData()) : nullptr;
}

void CResourceLink::ReleaseResource(uint32_t handle) {
    if (CResourceManager* manager = Manager()) manager->ReleaseResource(handle);
}

// The header only forward-declares the manager; the delete stands here, where its full type is
// known, so that its destructor runs.
void CResourceLink::DeleteManager(CResourceManager* manager) { delete manager; }
