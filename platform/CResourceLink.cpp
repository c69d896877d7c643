#include "platform/CResourceLink.h"

// No resource manager exists in the module yet, so there is nothing to reach: no
// handle resolves and no manager can be held. The resource manager replaces these
// bodies with its GetResource/CreateResource/ReleaseResource and its deletion.

CClass* CResourceLink::GetResourceData(uint32_t, bool) { return nullptr; }

void CResourceLink::ReleaseResource(uint32_t) {}

void CResourceLink::DeleteManager(CResourceManager*) {}
