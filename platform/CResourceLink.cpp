/*
 * Reaches the application's resource manager through the applet, looking it up on each fetch or
 * release, so that both do nothing harmful before an application or manager exists.
 */
#include "platform/CResourceLink.h"

#include "platform/CApp.h"
#include "platform/CApplet.h"
#include "platform/CResource.h"
#include "platform/CResourceManager.h"

namespace {
CResourceManager* Manager() { return CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr; }
}  // namespace

CClass* CResourceLink::GetResourceData(uint32_t handle, bool create) {
    CResourceManager* manager = Manager();
    if (!manager) return nullptr;
    CResource* resource = nullptr;
    // Creation is tried only after a failed lookup. Its result is not tested, since the resource
    // pointer decides what is returned.
    if (!manager->GetResource(handle, &resource) && create) manager->CreateResource(handle, &resource);
    return resource ? static_cast<CClass*>(resource->GetData()) : nullptr;
}

void CResourceLink::ReleaseResource(uint32_t handle) {
    if (CResourceManager* manager = Manager()) manager->ReleaseResource(handle);
}

void CResourceLink::DeleteManager(CResourceManager* manager) { delete manager; }
