#pragma once
// The graphics objects of the resource pack as resources: BMP images, palettes,
// render surfaces (the images and textures every screen draws), shaders, TGA
// images, textures and texture objects. The resource factory makes the first four
// by MIME key; CreateInternal makes the payload and loads it from the stream.
#include <stdint.h>

#include "graphics/pixels/CColor.h"
#include "graphics/pixels/CDIB.h"
#include "graphics/render2d/CTexture.h"
#include "platform/resource/CResource.h"

class ICRenderSurface;
class ICShader;
class ICTextureObject;

class CResourceDIB : public CPayloadResource<CDIB> {
public:
    static constexpr uint32_t kClassId = CStringToKey("CResourceDIB", 0);
    CResourceDIB() : CPayloadResource(kClassId) { ResetMembers(); }
    uint32_t GetSize() const override;
};

class CResourcePalette : public CPayloadResource<Color_Palette> {
public:
    static constexpr uint32_t kClassId = CStringToKey("CResourcePalette", 0);
    CResourcePalette() : CPayloadResource(kClassId) { ResetMembers(); }
    // The palette object and 4 bytes per entry.
    uint32_t GetSize() const override;
};

class CResourceTarga : public CPayloadResource<CTarga> {
public:
    static constexpr uint32_t kClassId = CStringToKey("CResourceTarga", 0);
    CResourceTarga() : CPayloadResource(kClassId) { ResetMembers(); }
    // Wraps an existing image (owned from now on), loaded when there is one.
    CResourceTarga(CTarga* payload, unsigned handle);
    uint32_t GetSize() const override;
};

class CResourceTexture : public CPayloadResource<CTexture> {
public:
    static constexpr uint32_t kClassId = CStringToKey("CResourceTexture", 0);
    CResourceTexture() : CPayloadResource(kClassId) { ResetMembers(); }
    CResourceTexture(CTexture* payload, unsigned handle);
    uint32_t GetSize() const override;
};

class CResourceRenderSurface : public CResource {
public:
    static constexpr uint32_t kClassId = CStringToKey("CResourceRenderSurface", 0);

    // MIME keys of render-surface records.
    enum : uint32_t {
        MimeSoftwareTargetable = 0x59EFBC42,
        MimeHardwareSoftwareTargetable = 0x59F4BC42,
        MimeHardwareTargetable = 0x59F4BC59,
        MimeHardwareBothTargetable = 0x9F4BC472,
        MimeSoftware = 0xE179EFBE,
        MimeHardware = 0xE179F4BE,
        // Follow the device's default abstraction layer.
        MimeDefaultLayer = 0xFC31810D,
        MimeDefaultLayerTargetable = 0x593F8140,
    };

    CResourceRenderSurface();
    ~CResourceRenderSurface() override;

    void Destroy() override;
    uint32_t GetSize() const override { return m_pSurface ? 8 : 0; }
    void* GetData() const override { return m_pSurface; }
    // 0 failed (also for software surfaces, which this platform does not have),
    // 1 created empty, 3 loaded.
    int CreateInternal(unsigned handle, CInputStream* data, unsigned mimeKey) override;

    ICRenderSurface* GetSurface() const { return m_pSurface; }

    // The GL textures of the surface, deleted after a loss of the GL context and
    // made again from the pixels the surface keeps.
    void DestroyTextureObjects();
    void InitializeTextureObjects();

private:
    ICRenderSurface* m_pSurface = nullptr;
};

class CResourceShader : public CResource {
public:
    static constexpr uint32_t kClassId = CStringToKey("CResourceShader", 0);

    CResourceShader();
    ~CResourceShader() override;

    void Destroy() override;
    uint32_t GetSize() const override { return m_pShader ? 8 : 0; }
    void* GetData() const override { return m_pShader; }
    // This platform makes no shaders: every request fails (0).
    int CreateInternal(unsigned handle, CInputStream* data, unsigned mimeKey) override;

private:
    ICShader* m_pShader = nullptr;
};

class CResourceTextureObject : public CResource {
public:
    static constexpr uint32_t kClassId = CStringToKey("CResourceTextureObject", 0);

    CResourceTextureObject();
    ~CResourceTextureObject() override;

    void Destroy() override;
    uint32_t GetSize() const override { return 0; }
    void* GetData() const override { return m_pObject; }
    // 1 without a stream (no payload on this platform), 0 with one.
    int CreateInternal(unsigned handle, CInputStream* data, unsigned mimeKey) override;

private:
    ICTextureObject* m_pObject = nullptr;
};

// The application factory's graphics part: a new, empty wrapper for the MIME keys
// of BMP images and paletted-image records (CResourceDIB), palettes, render-surface
// records and shaders; null for any other key.
CResource* CreateGraphicsResource(unsigned mimeKey);

// The resource manager's texture rebuild: pass 0 deletes, pass 1 re-creates the GL
// textures of a render-surface resource; any other resource is left alone.
void ResubmitRenderSurfaceToOpenGL(CResource& resource, int pass);
