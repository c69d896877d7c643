/*
 * Keeps one counted hold on a render-surface resource of the application's resource manager. A
 * surface comes in by handle through Acquire, or from a PNG file that LoadPng decodes into a new
 * resource and registers. Copying asks the manager for the same handle again, so that every holder
 * has a count of its own, while Swap trades pointers and leaves the counts alone. Reset gives the
 * count back.
 */
#include "net/CVmnImage.h"

#include "graphics/device/ICGraphics.h"
#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/CResourceRenderSurface.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/CHandleFactory.h"
#include "platform/io/CFileInputStream.h"
#include "platform/resource/CResourceManager.h"

namespace {

CResourceManager* Manager() { return CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr; }

// The manager's render surface of that handle (loaded from the pack when not
// held yet), with a count of its own; null otherwise.
CResourceRenderSurface* Acquire(unsigned handle) {
    CResourceManager* manager = Manager();
    CResource* resource = nullptr;
    if (!manager) return nullptr;
    manager->CreateResource(handle, &resource);
    if (!resource) return nullptr;
    // The cast below is unchecked, so the class id must match first. A resource of another kind
    // has its count given back here.
    if (resource->GetClassId() != CResourceRenderSurface::kClassId) {
        manager->ReleaseResource(&resource);
        return nullptr;
    }
    return static_cast<CResourceRenderSurface*>(resource);
}

}  // namespace

CVmnImage::CVmnImage(const CVmnImage& other) : m_pResource(nullptr) {
    if (other.m_pResource) m_pResource = Acquire(other.m_pResource->GetHandle());
}

CVmnImage& CVmnImage::operator=(const CVmnImage& other) {
    // The copy takes its count before the old resource is let go, so self-assignment works. After
    // the swap, the copy's destructor releases what this object held.
    CVmnImage copy(other);
    Swap(copy);
    return *this;
}

void CVmnImage::Swap(CVmnImage& other) {
    CResourceRenderSurface* held = m_pResource;
    m_pResource = other.m_pResource;
    other.m_pResource = held;
}

void CVmnImage::Reset() {
    if (!m_pResource) return;
    CResource* resource = m_pResource;
    m_pResource = nullptr;
    if (CResourceManager* manager = Manager())
        manager->ReleaseResource(&resource);
}

ICRenderSurface* CVmnImage::GetSurface() const { return m_pResource ? m_pResource->GetSurface() : nullptr; }

bool CVmnImage::LoadSurface(unsigned resourceId) {
    Reset();
    m_pResource = Acquire(resourceId);
    return m_pResource != nullptr;
}

bool CVmnImage::LoadPng(const char* path) {
    Reset();
    CResourceManager* manager = Manager();
    if (!path || !path[0] || !manager) return false;
    ICGraphics* device = ICGraphics::GetInstance();
    const unsigned key = device && device->GetDefaultActiveAbstractionLayer() == ICGraphics::Hardware
                             ? CResourceRenderSurface::MimeHardware
                             : CResourceRenderSurface::MimeSoftware;
    CResourceRenderSurface* resource = new CResourceRenderSurface();
    if (!resource) return false;
    CFileInputStream in;
    // The file is opened only once the resource reports itself created but still empty.
    const bool made = resource->CreateInternal(CHandleFactory::GetNewHandle(), nullptr, key) == CResource::RESULT_EMPTY &&
                      in.Open(path);
    bool loaded = false;
    if (made) {
        // The stream travels as a plain integer, which forgets its type, so it is first cast to
        // the CInputStream base.
        const ICRenderSurface::Param params[] = {
            {ICRenderSurface::Param_MimeKeyOfSourceImageStream, ICRenderSurface::MimePNG},
            {ICRenderSurface::Param_PointerToSourceImageStream, reinterpret_cast<uintptr_t>(static_cast<CInputStream*>(&in))},
            {0, 0}};
        loaded = resource->GetSurface()->Initialize(params) == 1;
    }
    // Until AddResource succeeds this method is the sole owner and must destroy the resource
    // itself; afterwards Reset releases it through the manager.
    if (!loaded || !manager->AddResource(*resource)) {
        resource->Destroy();
        delete resource;
        return false;
    }
    m_pResource = resource;
    return true;
}
