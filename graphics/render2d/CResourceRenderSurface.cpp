/*
 * Wraps graphics objects as resources that own a payload, can be filled from a stream and can be
 * emptied again. CreateGraphicsResource makes an empty wrapper; for surfaces, shaders and texture
 * objects, CreateInternal then replaces the payload and reports the outcome through its result
 * code. For render surfaces the key picks the abstraction layer and which renderers may draw into
 * the surface, and the same key goes on to the surface's own Load. ResubmitRenderSurfaceToOpenGL
 * drops and rebuilds GL textures while the wrapper keeps its handle and surface pointer.
 */
#include "graphics/render2d/CResourceRenderSurface.h"

#include "graphics/device/CRenderSurface_OGLES_Texture.h"
#include "graphics/device/ICGraphics.h"
#include "graphics/device/ICRenderSurface.h"
#include "graphics/device/ICShader.h"
#include "graphics/render2d/ICTextureObject.h"

// Each id is computed from a name string in the header. These checks stop the build when a string
// or the hash changes, because ids are compared at run time, as in ResubmitRenderSurfaceToOpenGL.
static_assert(CResourceDIB::kClassId == 0x824D74F7, "CResourceDIB class id");
static_assert(CResourcePalette::kClassId == 0x625FA174, "CResourcePalette class id");
static_assert(CResourceRenderSurface::kClassId == 0x23441AF5, "CResourceRenderSurface class id");
static_assert(CResourceShader::kClassId == 0xE61C2A06, "CResourceShader class id");
static_assert(CResourceTarga::kClassId == 0x4F664193, "CResourceTarga class id");
static_assert(CResourceTexture::kClassId == 0x660AB014, "CResourceTexture class id");
static_assert(CResourceTextureObject::kClassId == 0x16F2C9F4, "CResourceTextureObject class id");

namespace {

// Shader record keys.
constexpr uint32_t kMimeShaderHardwareA = 0x2C435E5A;
constexpr uint32_t kMimeShaderHardwareB = 0x2C435E5C;
constexpr uint32_t kMimeShaderSoftware = 0xD65E722E;

}  // namespace

uint32_t CResourceDIB::GetSize() const { return m_pPayload ? sizeof(CDIB) : 0; }

// The entries are added by hand because sizeof covers only the palette object: 256 entries add
// 1024 bytes.
uint32_t CResourcePalette::GetSize() const {
    return m_pPayload ? static_cast<uint32_t>(sizeof(Color_Palette) + 4 * m_pPayload->m_count) : 0;
}

// A null payload is accepted and leaves the wrapper not loaded. ResetMembers has to run before the
// payload, handle and flag are stored.
CResourceTarga::CResourceTarga(CTarga* payload, unsigned handle) : CPayloadResource(kClassId) {
    ResetMembers();
    m_pPayload = payload;
    m_handle = handle;
    m_bLoaded = payload ? 1 : 0;
}

uint32_t CResourceTarga::GetSize() const { return m_pPayload ? sizeof(CTarga) : 0; }

CResourceTexture::CResourceTexture(CTexture* payload, unsigned handle) : CPayloadResource(kClassId) {
    ResetMembers();
    m_pPayload = payload;
    m_handle = handle;
    m_bLoaded = payload ? 1 : 0;
}

uint32_t CResourceTexture::GetSize() const { return m_pPayload ? sizeof(CTexture) : 0; }

// Render surfaces.

CResourceRenderSurface::CResourceRenderSurface() : CResource(kClassId) { ResetMembers(); }

CResourceRenderSurface::~CResourceRenderSurface() { Destroy(); }

// Clearing the pointer makes repeated calls harmless: CreateInternal calls this before making a
// new surface and the destructor calls it again. The handle and m_bLoaded stay as they are.
void CResourceRenderSurface::Destroy() {
    delete m_pSurface;
    m_pSurface = nullptr;
}

// The old surface is deleted before the key is examined, so an unknown key leaves the wrapper
// without a surface.
int CResourceRenderSurface::CreateInternal(unsigned handle, CInputStream* data, unsigned mimeKey) {
    m_handle = handle;
    Destroy();
    unsigned key = mimeKey;
    // The two default-layer keys are turned into concrete ones first, so both the switch and the
    // surface's Load see the resolved key. On a hardware device MimeDefaultLayer becomes
    // MimeHardware; without a device, or with another layer, the request fails.
    if (key == MimeDefaultLayer || key == MimeDefaultLayerTargetable) {
        ICGraphics* device = ICGraphics::GetInstance();
        const ICGraphics::Abstraction layer =
            device ? device->GetDefaultActiveAbstractionLayer() : ICGraphics::Abstraction_None;
        if (layer == ICGraphics::Hardware)
            key = key == MimeDefaultLayer ? MimeHardware : MimeHardwareTargetable;
        else if (layer == ICGraphics::Software)
            key = key == MimeDefaultLayer ? MimeSoftware : MimeSoftwareTargetable;
        else
            return RESULT_FAILED;
    }
    ICGraphics::Abstraction abstraction;
    ICRenderSurface::Targetability targetability;
    switch (key) {
    case MimeSoftwareTargetable:
        abstraction = ICGraphics::Software;
        targetability = ICRenderSurface::TargetableBySoftwareRenderer;
        break;
    case MimeHardwareSoftwareTargetable:
        abstraction = ICGraphics::Hardware;
        targetability = ICRenderSurface::TargetableBySoftwareRenderer;
        break;
    case MimeHardwareTargetable:
        abstraction = ICGraphics::Hardware;
        targetability = ICRenderSurface::TargetableByHardwareRenderer;
        break;
    case MimeHardwareBothTargetable:
        abstraction = ICGraphics::Hardware;
        targetability = ICRenderSurface::TargetableBySoftwareAndHardwareRenderers;
        break;
    case MimeSoftware:
        abstraction = ICGraphics::Software;
        targetability = ICRenderSurface::NotTargetable;
        break;
    case MimeHardware:
        abstraction = ICGraphics::Hardware;
        targetability = ICRenderSurface::NotTargetable;
        break;
    default: return RESULT_FAILED;
    }
    m_pSurface = ICRenderSurface::CreateInstance(abstraction, ICRenderSurface::Type_OffScreen, targetability);
    if (!m_pSurface) {
        m_bLoaded = 1;
        return RESULT_FAILED;
    }
    // No stream is a valid request for an empty surface, which the caller can fill later;
    // RESULT_EMPTY tells it apart from a loaded one.
    if (!data) {
        m_bLoaded = 1;
        return RESULT_EMPTY;
    }
    // A surface whose load failed is deleted, so GetData gives null instead of a half-filled
    // object.
    if (!m_pSurface->Load(*data, key)) {
        Destroy();
        return RESULT_FAILED;
    }
    m_bLoaded = 1;
    return RESULT_LOADED;
}

// The abstraction check guards the unchecked cast: only hardware surfaces are treated as the GL
// texture class.
void CResourceRenderSurface::DestroyTextureObjects() {
    if (m_pSurface && m_pSurface->GetAbstraction() == ICGraphics::Hardware)
        static_cast<CRenderSurface_OGLES_Texture*>(m_pSurface)->DestroyTextureObjects();
}

void CResourceRenderSurface::InitializeTextureObjects() {
    if (!m_pSurface || m_pSurface->GetAbstraction() != ICGraphics::Hardware) return;
    CRenderSurface_OGLES_Texture* surface = static_cast<CRenderSurface_OGLES_Texture*>(m_pSurface);
    // A surface that never got its textures (empty, or sharing a reference
    // image) has none to make again.
    if (!(surface->m_flags & CRenderSurface::Flag_Initialized) || surface->GetReferenceImage()) return;
    surface->InitializeTextureObjects();
}

// Returns a wrapper without payload, owned by the caller. The default-layer surface keys and the
// hardware shader keys have no case here and give null, although the CreateInternal methods accept
// them.
CResource* CreateGraphicsResource(unsigned mimeKey) {
    switch (mimeKey) {
    case 0x107DD145:
    case 0xB717945F: return new CResourceDIB();
    case 0x40546F85:
    case 0x40547DA2:
    case 0xA6EFB9A2: return new CResourcePalette();
    case CResourceRenderSurface::MimeSoftwareTargetable:
    case CResourceRenderSurface::MimeHardwareSoftwareTargetable:
    case CResourceRenderSurface::MimeHardwareTargetable:
    case CResourceRenderSurface::MimeHardwareBothTargetable:
    case CResourceRenderSurface::MimeSoftware:
    case CResourceRenderSurface::MimeHardware: return new CResourceRenderSurface();
    case kMimeShaderSoftware: return new CResourceShader();
    default: return nullptr;
    }
}

void ResubmitRenderSurfaceToOpenGL(CResource& resource, int pass) {
    // The class id stands in for a dynamic cast and makes the static_cast below valid.
    if (resource.GetClassId() != CResourceRenderSurface::kClassId) return;
    CResourceRenderSurface& surface = static_cast<CResourceRenderSurface&>(resource);
    // Pass 0 deletes; every other pass value rebuilds, so the deleting pass has to come first.
    if (pass == 0)
        surface.DestroyTextureObjects();
    else
        surface.InitializeTextureObjects();
}

// Shaders.

CResourceShader::CResourceShader() : CResource(kClassId) { ResetMembers(); }

CResourceShader::~CResourceShader() { Destroy(); }

void CResourceShader::Destroy() {
    delete m_pShader;
    m_pShader = nullptr;
}

// Only a request with a known key, a created shader and no stream gives RESULT_EMPTY. With a
// stream the result is RESULT_FAILED, but a shader that was created stays in the wrapper.
int CResourceShader::CreateInternal(unsigned handle, CInputStream* data, unsigned mimeKey) {
    m_handle = handle;
    Destroy();
    ICGraphics::Abstraction abstraction;
    if (mimeKey == kMimeShaderHardwareA || mimeKey == kMimeShaderHardwareB)
        abstraction = ICGraphics::Hardware;
    else if (mimeKey == kMimeShaderSoftware)
        abstraction = ICGraphics::Software;
    else
        return RESULT_FAILED;
    m_pShader = ICShader::CreateInstance(abstraction);
    m_bLoaded = 1;
    if (!m_pShader) return RESULT_FAILED;
    // No shader of this platform has a load operation of its own.
    return data ? RESULT_FAILED : RESULT_EMPTY;
}

// Texture objects.

CResourceTextureObject::CResourceTextureObject() : CResource(kClassId) { ResetMembers(); }

CResourceTextureObject::~CResourceTextureObject() { Destroy(); }

void CResourceTextureObject::Destroy() {
    delete m_pObject;
    m_pObject = nullptr;
}

// The key is ignored. The object is always requested for the software layer, and a null one still
// counts as an empty success; a stream makes the request fail and the object is deleted again.
int CResourceTextureObject::CreateInternal(unsigned handle, CInputStream* data, unsigned) {
    m_handle = handle;
    Destroy();
    m_pObject = ICTextureObject::CreateInstance(ICGraphics::Software, 0);
    if (data) {
        Destroy();
        return RESULT_FAILED;
    }
    m_bLoaded = 1;
    return RESULT_EMPTY;
}
