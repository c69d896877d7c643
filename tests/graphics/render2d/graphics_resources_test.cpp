// The graphics resource types of the pack: which wrapper each MIME key makes,
// what each wrapper's creation gives, and the texture rebuild after a loss of the
// GL context: a pack picture drawn again after every GL name was deleted.
#include "support/DemoPack.h"
#include "support/Renderer2dFixture.h"

#include "graphics/render2d/CResourceRenderSurface.h"
#include "graphics/device/CRenderSurface_OGLES_Texture.h"
#include "platform/io/CArrayInputStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(GraphicsResources, FactoryKeys) {
    // A second value of 0 means that the factory gives no wrapper: the check below turns a null
    // result into 0. The key 0xFC31810D is among these, yet CResourceRenderSurface::CreateInternal
    // loads a record under it further down, so the factory and the class do not accept the same
    // set of keys.
    const std::pair<uint32_t, uint32_t> keys[] = {
        {0x107DD145, CResourceDIB::kClassId},           {0xB717945F, CResourceDIB::kClassId},
        {0x40546F85, CResourcePalette::kClassId},       {0x40547DA2, CResourcePalette::kClassId},
        {0xA6EFB9A2, CResourcePalette::kClassId},       {0x59EFBC42, CResourceRenderSurface::kClassId},
        {0x59F4BC42, CResourceRenderSurface::kClassId}, {0x59F4BC59, CResourceRenderSurface::kClassId},
        {0x9F4BC472, CResourceRenderSurface::kClassId}, {0xE179EFBE, CResourceRenderSurface::kClassId},
        {0xE179F4BE, CResourceRenderSurface::kClassId}, {0xD65E722E, CResourceShader::kClassId},
        {0xFC31810D, 0}, {0x593F8140, 0}, {0xF686AADC, 0}, {0, 0}};
    for (const auto& k : keys) {
        std::unique_ptr<CResource> r(CreateGraphicsResource(k.first));
        EXPECT_EQ(r ? r->GetClassId() : 0u, k.second) << std::hex << k.first;
        if (!r) continue;
        // A new wrapper has done no work yet. Its handle stays 0 until creation passes one in, as
        // the next test shows with 7.
        EXPECT_EQ(r->GetHandle(), 0u);
        EXPECT_FALSE(r->IsLoaded());
        EXPECT_EQ(r->GetCount(), 0u);
    }
}

TEST(GraphicsResources, PalettesShadersAndTextureObjects) {
    AppEnvironment app(480, 320);
    CResourcePalette empty;
    // A null stream is not a failure for a palette: it gives RESULT_EMPTY, keeps the handle and
    // still makes a Color_Palette object, whose size then counts no entries.
    EXPECT_EQ(empty.CreateInternal(7, nullptr, 0xA6EFB9A2), CResource::RESULT_EMPTY);
    EXPECT_EQ(empty.GetHandle(), 7u);
    ASSERT_NE(empty.GetData(), nullptr);
    EXPECT_EQ(empty.GetSize(), sizeof(Color_Palette));

    std::vector<uint8_t> words(64, 0x11);
    CArrayInputStream in;
    in.Open(words.data(), static_cast<unsigned>(words.size()));
    CResourcePalette refused;
    // The key decides how the bytes are read. This one refuses the same 64 bytes that MimeRawWords
    // loads below, and a refusal leaves no data behind.
    EXPECT_EQ(refused.CreateInternal(1, &in, 0xA6EFB9A2), CResource::RESULT_FAILED);
    EXPECT_EQ(refused.GetData(), nullptr);

    // A second stream over the same bytes starts at their beginning, whatever the refused attempt
    // has consumed.
    CArrayInputStream raw;
    raw.Open(words.data(), static_cast<unsigned>(words.size()));
    CResourcePalette sixteen;
    ASSERT_EQ(sixteen.CreateInternal(1, &raw, Color_Palette::MimeRawWords), CResource::RESULT_LOADED);
    EXPECT_EQ(sixteen.GetSize(), sizeof(Color_Palette) + 64);

    // Unlike the palette, the shader answers a null stream with RESULT_FAILED and makes no object,
    // even for 0xD65E722E, the key for which the factory makes a shader wrapper.
    for (uint32_t key : {0x2C435E5Au, 0x2C435E5Cu, 0xD65E722Eu, 0x12345678u}) {
        CResourceShader shader;
        EXPECT_EQ(shader.CreateInternal(1, nullptr, key), CResource::RESULT_FAILED) << std::hex << key;
        EXPECT_EQ(shader.GetData(), nullptr);
    }

    CResourceTextureObject object;
    // RESULT_EMPTY does not promise an object here: data stays null and the size is 0, so callers
    // have to test the pointer as well as the result.
    EXPECT_EQ(object.CreateInternal(3, nullptr, 0), CResource::RESULT_EMPTY);
    EXPECT_EQ(object.GetData(), nullptr);
    EXPECT_EQ(object.GetSize(), 0u);
    CArrayInputStream some;
    some.Open(words.data(), 4);
    EXPECT_EQ(object.CreateInternal(3, &some, 0), CResource::RESULT_FAILED);

    // A wrapper built around an existing object counts as loaded at once, with no call of
    // CreateInternal.
    CResourceTarga targa(new CTarga(), 9);
    EXPECT_TRUE(targa.IsLoaded());
    EXPECT_EQ(targa.GetHandle(), 9u);
    EXPECT_EQ(targa.GetSize(), sizeof(CTarga));
}

// A record of {width 8}, {height 4}, {colour format r5g6b5}.
std::vector<uint8_t> SurfaceRecord() {
    const uint32_t pairs[] = {1, 8, 2, 4, 6, ColorFormat_R5G6B5};
    std::vector<uint8_t> b;
    // Each value is written low byte first, so the width 8 becomes 08 00 00 00. Six values give 24
    // bytes.
    for (uint32_t v : pairs)
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return b;
}

TEST(GraphicsResources, RenderSurfacesByKey) {
    Renderer2dEnvironment env(480, 320);
    ASSERT_TRUE(env.ok());
    const std::vector<uint8_t> record = SurfaceRecord();
    // The first two keys do get this wrapper from the factory, but creation still fails with a
    // well-formed record. A wrapper from the factory is therefore no promise that its creation
    // works.
    for (uint32_t key : {0x59EFBC42u, 0xE179EFBEu, 0x11111111u}) {
        CResourceRenderSurface r;
        CArrayInputStream in;
        in.Open(record.data(), static_cast<unsigned>(record.size()));
        EXPECT_EQ(r.CreateInternal(1, &in, key), CResource::RESULT_FAILED) << std::hex << key;
        EXPECT_EQ(r.GetData(), nullptr);
    }
    CResourceRenderSurface empty;
    EXPECT_EQ(empty.CreateInternal(2, nullptr, 0xE179F4BE), CResource::RESULT_EMPTY);
    EXPECT_NE(empty.GetData(), nullptr);
    EXPECT_EQ(empty.GetSize(), 8u);

    // The device's default layer is hardware: this key becomes 0xE179F4BE.
    CResourceRenderSurface byLayer;
    CArrayInputStream in;
    in.Open(record.data(), static_cast<unsigned>(record.size()));
    ASSERT_EQ(byLayer.CreateInternal(3, &in, 0xFC31810D), CResource::RESULT_LOADED);
    ICRenderSurface* surface = byLayer.GetSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->GetAbstraction(), ICGraphics::Hardware);
    unsigned w = 0, h = 0;
    surface->GetWidthAndHeight(w, h);
    EXPECT_EQ(w, 8u);
    EXPECT_EQ(h, 4u);
    // static_cast checks nothing at run time, so this line relies on the key having chosen the
    // OpenGL ES texture class. The 8 by 4 picture fits in one texture.
    EXPECT_EQ(static_cast<CRenderSurface_OGLES_Texture*>(surface)->GetTextureCount(), 1u);
}

// The pixels are read after EndFrame, once the whole frame is drawn. Comparing the results of
// several calls only makes sense if each BeginFrame starts from the same transform and background.
std::vector<uint8_t> DrawPicture(Renderer2dEnvironment& env, ICRenderSurface& picture) {
    env.BeginFrame();
    // Positions are 16.16 fixed point: 7 << 16 is 7 whole pixels. The colour check in the test
    // below adds the same 7 and 5.
    env.g().Translate(7 << 16, 5 << 16);
    env.g().Draw(picture, ICGraphics2d::Flip_Horizontal, nullptr);
    env.EndFrame();
    return env.device().gl().readPixels();
}

TEST(GraphicsResources, PackPictureDrawsTheSameAfterTheContextWasLost) {
    Renderer2dEnvironment env(800, 480);
    ASSERT_TRUE(env.ok());
    DemoPack pack;
    ASSERT_TRUE(pack.ok());
    CResource* resource = nullptr;
    ASSERT_EQ(DemoPack::Manager()->CreateResource(DemoPack::kTestPicture, &resource), CResource::RESULT_LOADED);
    ASSERT_EQ(resource->GetClassId(), CResourceRenderSurface::kClassId);
    ICRenderSurface* picture = static_cast<ICRenderSurface*>(resource->GetData());
    ASSERT_NE(picture, nullptr);
    const std::vector<uint8_t> before = DrawPicture(env, *picture);
    // Something was drawn: the picture's red corner mark, mirrored to the right.
    EXPECT_RGB(env.Logical(7 + 95, 5), 0xFFFF0000);

    // What a lost context leaves: no GL name is valid any more.
    for (GLuint name = 1; name < 4096; ++name)
        if (glIsTexture(name)) glDeleteTextures(1, &name);
    // The surface object still exists and only its GL name is gone. The difference proves that the
    // deletion took effect; without it, the final comparison could pass with no rebuild at all.
    const std::vector<uint8_t> lost = DrawPicture(env, *picture);
    EXPECT_NE(lost, before);

    // The manager's two passes over its render-surface resources.
    ResubmitRenderSurfaceToOpenGL(*resource, 0);
    // The passes run in the order 0, then 1, and the picture is drawn only after both.
    ResubmitRenderSurfaceToOpenGL(*resource, 1);
    // glIsTexture is true only for a name that has been bound as a texture, so a name merely
    // stored or generated would not pass.
    EXPECT_TRUE(glIsTexture(static_cast<CRenderSurface_OGLES_Texture*>(picture)->GetTextureName(0)));
    // The pointer fetched before the loss is used again: the rebuild works inside the same surface
    // object, so holders of the surface need not fetch it anew.
    EXPECT_EQ(DrawPicture(env, *picture), before);
    DemoPack::Manager()->ReleaseResource(&resource);
}

}  // namespace
