#pragma once
// The frame's few reaches into the resource manager, kept in one unit: the
// executable registry's pass, the scene element's teardown and the application's
// teardown go through these, so the resource manager's arrival changes only
// CResourceLink.cpp, not its callers.
#include <cstdint>

class CClass;
class CResourceManager;

class CResourceLink {
public:
    // The data object of the resource under handle from the application's resource
    // manager (GetResource; with create also CreateResource when it is not loaded);
    // null when there is none.
    static CClass* GetResourceData(uint32_t handle, bool create);
    // Releases the resource under handle; nothing when there is no manager.
    static void ReleaseResource(uint32_t handle);
    // Deletes a resource manager the application still holds.
    static void DeleteManager(CResourceManager* manager);
};
