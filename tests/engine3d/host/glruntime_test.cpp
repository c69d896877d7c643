/*
 * Checks the GL runtime's fixed answers, its vertex interleaving and its image-target calls, with
 * no GL device started. The interleaving tests first read the size and layout, then the bytes
 * written, so a change in attribute order, stride or rounding shows up as a wrong offset or value.
 * The image-target test covers just the refusals; drawing into an image needs a device.
 */
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cstring>

#include "engine3d/host/kvglruntime.h"
#include "platform/android/kavjni_globals.h"

namespace {

TEST(GlRuntime, CapabilityAnswers) {
    EXPECT_EQ(vlmGLShareContext(), 1);
    EXPECT_EQ(vlmGetGLStretchBlit(), nullptr);
    EXPECT_EQ(vlmGLUnpalettizeImage2D(), 0);
    EXPECT_EQ(vlmGLCanDeleteImage2DData(), 0);
    int32_t dims[2] = {0, 0};
    vlmGetGLMaxViewportDims(dims);
    EXPECT_EQ(dims[0], 1024);
    EXPECT_EQ(dims[1], 1024);
    EXPECT_EQ(vlmGetGLMaxTextureSize(), 1024);
    EXPECT_EQ(vlmGLSupportVBO(), 1);
    EXPECT_EQ(vlmGetGLPopulateVBO(), &vlmPopulateVBO_CM_V3F_N3F_T23F_C4UB);
    // The flag is a global that decides the packing answer, so its value is kept and put back for
    // the tests that follow.
    const int saved = KAVJNI_ATITC_COMPRESSION_SUPPORTED;
    KAVJNI_ATITC_COMPRESSION_SUPPORTED = 0;
    EXPECT_EQ(vlmGetGLSubmeshPacking(), VLM_PACKING_UNSTRIP);
    KAVJNI_ATITC_COMPRESSION_SUPPORTED = 1;
    EXPECT_EQ(vlmGetGLSubmeshPacking(), VLM_PACKING_STITCH);
    KAVJNI_ATITC_COMPRESSION_SUPPORTED = saved;
}

TEST(GlRuntime, InterleavesEveryAttribute) {
    const int16_t positions[6] = {1, -2, 3, 400, 500, -600};
    const int8_t normals[6] = {0, 127, -128, 1, 2, 3};
    const float tex[4] = {0.25f, 0.5f, 1.0f, 2.0f};
    const uint8_t rgb[6] = {10, 20, 30, 40, 50, 60};
    vlmVertexData data{};
    data.vertexCount = 2;
    data.positionKind = VLM_KIND_SHORT3;
    data.positions = positions;
    data.normalKind = VLM_KIND_BYTE3;
    data.normals = normals;
    data.colorKind = VLM_KIND_RGB;
    data.colors = rgb;
    data.alpha = 65536;
    data.texCoord0Kind = VLM_KIND_FLOAT2;
    data.texCoords0 = tex;
    vlmVBOFormat layout;
    // A null destination asks for the size and layout alone: position 12, normal 12, two texture
    // floats 8 and colour 4 make a stride of 36, and two vertices take 72 bytes.
    ASSERT_EQ(vlmPopulateVBO_CM_V3F_N3F_T23F_C4UB(&data, nullptr, &layout), 72);
    EXPECT_EQ(layout.position.offset, 0);
    EXPECT_EQ(layout.normal.offset, 12);
    EXPECT_EQ(layout.texCoord0.offset, 24);
    EXPECT_EQ(layout.color.offset, 32);
    EXPECT_EQ(layout.texCoord1.offset, -1);
    EXPECT_EQ(layout.position.stride, 36);
    EXPECT_EQ(layout.color.type, GL_UNSIGNED_BYTE);
    EXPECT_EQ(layout.texCoord0.type, GL_FLOAT);

    uint8_t out[72];
    ASSERT_EQ(vlmPopulateVBO_CM_V3F_N3F_T23F_C4UB(&data, out, &layout), 72);
    // The second vertex starts at byte 36. Its eight floats are position in f[0] to f[2], normal
    // in f[3] to f[5] and texture in f[6] and f[7]; the normal byte 1 becomes 1.0, not scaled by
    // 127.
    float f[8];
    std::memcpy(f, out + 36, 32);
    EXPECT_EQ(f[0], 400.0f);
    EXPECT_EQ(f[2], -600.0f);
    EXPECT_EQ(f[3], 1.0f);
    EXPECT_EQ(f[6], 1.0f);
    EXPECT_EQ(f[7], 2.0f);
    EXPECT_EQ(out[36 + 32], 40);
    EXPECT_EQ(out[36 + 35], 255);  // 255 x 65536 + 0x8000 >> 16

    // RGBA colour of alpha 128 at half alpha: 64; 16.16 texture coordinates of three components.
    const uint8_t rgba[4] = {1, 2, 3, 128};
    // Divided by 65536 these are 0.5, 1.0 and -2.0.
    const int32_t fixed3[3] = {0x8000, 0x10000, -0x20000};
    vlmVertexData second{};
    second.vertexCount = 1;
    second.colorKind = VLM_KIND_RGBA;
    second.colors = rgba;
    second.alpha = 32768;
    second.texCoord1Kind = VLM_KIND_FIXED3;
    second.texCoords1 = fixed3;
    uint8_t small[16];
    // Absent attributes take no room: 12 bytes of texture coordinates and 4 of colour make 16.
    ASSERT_EQ(vlmPopulateVBO_CM_V3F_N3F_T23F_C4UB(&second, small, &layout), 16);
    EXPECT_EQ(layout.position.offset, -1);
    EXPECT_EQ(layout.texCoord1.offset, 0);
    EXPECT_EQ(layout.color.offset, 12);
    std::memcpy(f, small, 12);
    EXPECT_EQ(f[0], 0.5f);
    EXPECT_EQ(f[2], -2.0f);
    // 128 x 32768 + 0x8000 is 4227072, and shifted right by 16 that gives 64.
    EXPECT_EQ(small[15], 64);
}

TEST(GlRuntime, ImageTargetsRefuseWithoutABinding) {
    uint8_t pixels[12] = {};
    vlmImage image{2, 2, 99, 0, pixels, nullptr};
    EXPECT_EQ(vlmGLRebindImage(&image), 0);
    EXPECT_EQ(vlmGLReleaseImage(&image), 0);
    EXPECT_EQ(vlmGLRebindImage(nullptr), 0);
    // Without an application there is no wrapper to give a surface.
    EXPECT_EQ(vlmGLBindImage(&image), 0);
    EXPECT_EQ(image.binding, nullptr);
}

}  // namespace
