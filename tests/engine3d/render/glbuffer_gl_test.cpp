#include <gtest/gtest.h>

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine3d/appearance/CkvCompressedImage2D.h"
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/appearance/CkvTexture2D.h"
#include "engine3d/geometry/CkvVertexBuffer.h"
#include "engine3d/render/CkvGLBufferManager.h"
#include "engine3d/runtime/EngineHarness.h"
#include "support/GlContext.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Texels of one level of a GL texture, read through a framebuffer object (the OES
// entry points come from eglGetProcAddress).
struct TextureReader {
    PFNGLGENFRAMEBUFFERSOESPROC gen = nullptr;
    PFNGLBINDFRAMEBUFFEROESPROC bind = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DOESPROC attach = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSOESPROC status = nullptr;
    PFNGLDELETEFRAMEBUFFERSOESPROC del = nullptr;
    TextureReader() {
        gen = reinterpret_cast<PFNGLGENFRAMEBUFFERSOESPROC>(eglGetProcAddress("glGenFramebuffersOES"));
        bind = reinterpret_cast<PFNGLBINDFRAMEBUFFEROESPROC>(eglGetProcAddress("glBindFramebufferOES"));
        attach = reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DOESPROC>(eglGetProcAddress("glFramebufferTexture2DOES"));
        status = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSOESPROC>(eglGetProcAddress("glCheckFramebufferStatusOES"));
        del = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSOESPROC>(eglGetProcAddress("glDeleteFramebuffersOES"));
    }
    bool ok() const { return gen && bind && attach && status && del; }
    // format/type GL_RGBA/GL_UNSIGNED_BYTE or GL_RGB/GL_UNSIGNED_SHORT_5_6_5.
    Bytes read(GLuint texture, int level, int w, int h, GLenum format, GLenum type, int texelBytes) const {
        GLuint fbo = 0;
        gen(1, &fbo);
        bind(GL_FRAMEBUFFER_OES, fbo);
        attach(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture, level);
        Bytes out;
        if (status(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES) {
            out.assign(static_cast<size_t>(w) * h * texelBytes, 0);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, w, h, format, type, out.data());
        }
        bind(GL_FRAMEBUFFER_OES, 0);
        del(1, &fbo);
        return out;
    }
};

// Draws the bound texture over a w x h viewport texel for texel (REPLACE, nearest
// sampling at texel centres) and reads the RGBA pixels back; works for formats a
// framebuffer cannot hold, the paletted ones among them.
Bytes DrawTexture(int w, int h) {
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const GLfloat quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    const GLfloat uv[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, quad);
    glTexCoordPointer(2, GL_FLOAT, 0, uv);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    Bytes out(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

uint16_t Rgb565(const uint8_t* p) {
    return static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
}

class GLBufferManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        ASSERT_TRUE(reader.ok());
        ASSERT_EQ(engine.initResult(), 0u);
        // Manager operations leave on failure, so the tests call them in a frame.
        ASSERT_EQ(kvTrap([&] { manager = CkvGLBufferManager::getBufferManager(); }), 0u);
    }
    void TearDown() override {
        for (SkvHandle* h : handles) velmorhandle_Release(h);
        handles.clear();
        engine.shutDown();
        EXPECT_EQ(engine_harness::g_live, 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    SkvHandle* New(int32_t publicId) {
        SkvHandle* h = nullptr;
        EXPECT_EQ(velmor_createObject(publicId, &h), 0u);
        handles.push_back(h);
        return h;
    }
    template <class T> static T* Of(SkvHandle* h) { return static_cast<T*>(CkvObject3D::fromHandle(h)); }
    CkvImage2D* Direct(int32_t format, int32_t w, int32_t h, const Bytes& pixels) {
        SkvHandle* handle = New(10);
        EXPECT_EQ(image2d_initialize(handle, format, w, h, static_cast<int32_t>(pixels.size()), pixels.data()), 0u);
        return Of<CkvImage2D>(handle);
    }
    static Bytes Ramp(size_t n, int step) {
        Bytes b(n);
        for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * step);
        return b;
    }
    void Bind(CkvImage2D* image, int32_t s, int32_t t, int32_t level, int32_t filter) {
        ASSERT_EQ(kvTrap([&] { manager->bindTexture(image, 0, 0, s, t, level, filter); }), 0u);
    }
    GLint Param(GLenum p) {
        GLint v = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, p, &v);
        return v;
    }

    GlContext gl{64, 64};  // outlives the engine, whose shutdown deletes GL names
    TextureReader reader;
    EngineHarness engine;
    CkvGLBufferManager* manager = nullptr;
    std::vector<SkvHandle*> handles;
};

// The commit of an RGB image uploads every level of its mipmap chain in RGB565:
// a 4 x 4 image has levels 0, 1 and 2 (16 + 4 + 1 texels); a 2 x 8 one has levels
// one texel wide, whose two-byte rows must not be padded; the levels of a 16 x 4
// one (64, 16, 4, 2 and 1 texels) go through every width of the conversion loop.
TEST_F(GLBufferManagerTest, RgbUploadsEveryMipmapLevelAsRgb565) {
    struct Case {
        int w, h, levels;
    } cases[] = {{4, 4, 2}, {2, 8, 3}, {16, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Bytes pixels = Ramp(static_cast<size_t>(c.w * c.h * 3), 7);
        pixels[0] = 255, pixels[1] = 128, pixels[2] = 8;
        CkvImage2D* image = Direct(KV_IMAGE_RGB, c.w, c.h, pixels);
        const GLuint name = image->getTileTexture(0, 0);
        ASSERT_NE(name, 0u);
        EXPECT_TRUE(glIsTexture(name));
        EXPECT_FALSE(image->isTileDirty(0, 0));
        ASSERT_EQ(image->mipLevels(), c.levels);
        for (int level = 0; level <= c.levels; ++level) {
            int w = 0, h = 0;
            const uint8_t* expected = image->mipmapLevel(level, &w, &h);
            ASSERT_NE(expected, nullptr);
            // The framebuffer of an RGB565 texture reads back in its own format.
            const Bytes texels = reader.read(name, level, w, h, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2);
            ASSERT_EQ(texels.size(), static_cast<size_t>(w * h * 2)) << "level " << level << " is incomplete";
            for (int i = 0; i < w * h; ++i) {
                uint16_t got;
                std::memcpy(&got, texels.data() + 2 * i, 2);
                EXPECT_EQ(got, Rgb565(expected + 3 * i)) << "level " << level << " texel " << i;
            }
            if (level == 0) {
                uint16_t first;
                std::memcpy(&first, texels.data(), 2);
                EXPECT_EQ(first, 0xFC01) << "(255, 128, 8)";
            }
        }
        // A current tile is not uploaded again.
        int32_t uploaded = -1;
        ASSERT_EQ(kvTrap([&] { uploaded = manager->uploadTexture(image, 0, 0); }), 0u);
        EXPECT_EQ(uploaded, 0);
    }
    EXPECT_EQ(manager->textureCount(), 3);
}

// RGBA bytes arrive unchanged; odd level widths do not shift rows.
TEST_F(GLBufferManagerTest, RgbaUploadsExactBytesAtEveryLevel) {
    const Bytes pixels = Ramp(8 * 2 * 4, 5);
    CkvImage2D* image = Direct(KV_IMAGE_RGBA, 8, 2, pixels);
    const GLuint name = image->getTileTexture(0, 0);
    ASSERT_NE(name, 0u);
    ASSERT_EQ(image->mipLevels(), 3);  // 8x2, 4x1, 2x1, 1x1
    for (int level = 0; level <= 3; ++level) {
        int w = 0, h = 0;
        const uint8_t* expected = image->mipmapLevel(level, &w, &h);
        const Bytes texels = reader.read(name, level, w, h, GL_RGBA, GL_UNSIGNED_BYTE, 4);
        ASSERT_EQ(texels.size(), static_cast<size_t>(w * h * 4)) << "level " << level;
        EXPECT_EQ(0, std::memcmp(texels.data(), expected, texels.size())) << "level " << level;
    }
}

// Palettised images go up in the OES paletted formats, take nearest minification
// whatever the filters asked, and sample as their palette lookups.
TEST_F(GLBufferManagerTest, PalettisedImagesUploadInThePalettedFormats) {
    for (int32_t format : {KV_IMAGE_RGB, KV_IMAGE_RGBA}) {
        SCOPED_TRACE(format);
        const int bpp = CkvImage2D::bytesPerPixel(format);
        const Bytes palette = Ramp(static_cast<size_t>(256 * bpp), 3);
        Bytes indices(32 * 32);
        for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>((i * 37) & 0xFF);
        SkvHandle* handle = New(10);
        ASSERT_EQ(image2d_initializePalettized(handle, format, 32, 32, static_cast<int32_t>(indices.size()),
                                               indices.data(), static_cast<int32_t>(palette.size()), palette.data()),
                  0u);
        CkvImage2D* image = Of<CkvImage2D>(handle);
        ASSERT_TRUE(image->isPalettised());
        ASSERT_NE(image->getTileTexture(0, 0), 0u);
        Bind(image, KV_WRAP_CLAMP, KV_WRAP_CLAMP, KV_FILTER_LINEAR, KV_FILTER_LINEAR);
        EXPECT_EQ(Param(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
        EXPECT_EQ(Param(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        // Sampled at texel centres the linear magnification gives the texels themselves.
        const Bytes drawn = DrawTexture(32, 32);
        for (int i = 0; i < 32 * 32; ++i) {
            const uint8_t* entry = palette.data() + bpp * indices[static_cast<size_t>(i)];
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(drawn[static_cast<size_t>(4 * i + c)], entry[c], 1) << "texel " << i << " channel " << c;
        }
    }
}

// Parameters are set after an upload and when the key changes, not otherwise.
TEST_F(GLBufferManagerTest, ParametersAreSetOnlyWhenTheyChange) {
    CkvImage2D* image = Direct(KV_IMAGE_RGBA, 4, 4, Ramp(64, 1));
    Bind(image, KV_WRAP_CLAMP, KV_WRAP_REPEAT, KV_FILTER_NEAREST, KV_FILTER_LINEAR);
    EXPECT_EQ(Param(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(Param(GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(Param(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(Param(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(image->getTileParamKey(0, 0),
              CkvGLBufferManager::parameterKey(KV_WRAP_CLAMP, KV_WRAP_REPEAT, KV_FILTER_NEAREST, KV_FILTER_LINEAR));
    // Changed behind the manager's back: the same binding again does not touch it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    Bind(image, KV_WRAP_CLAMP, KV_WRAP_REPEAT, KV_FILTER_NEAREST, KV_FILTER_LINEAR);
    EXPECT_EQ(Param(GL_TEXTURE_WRAP_S), GL_REPEAT);
    struct Case {
        int32_t level, filter;
        GLint min, mag;
    } cases[] = {
        {KV_FILTER_LINEAR, KV_FILTER_NEAREST, GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST},
        {KV_FILTER_LINEAR, KV_FILTER_LINEAR, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
        {KV_FILTER_NEAREST, KV_FILTER_NEAREST, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
        {KV_FILTER_BASE_LEVEL, KV_FILTER_NEAREST, GL_NEAREST, GL_NEAREST},
        {KV_FILTER_BASE_LEVEL, KV_FILTER_LINEAR, GL_LINEAR, GL_LINEAR},
    };
    for (const Case& c : cases) {
        Bind(image, KV_WRAP_CLAMP, KV_WRAP_REPEAT, c.level, c.filter);
        EXPECT_EQ(Param(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
        EXPECT_EQ(Param(GL_TEXTURE_MIN_FILTER), c.min) << c.level << " " << c.filter;
        EXPECT_EQ(Param(GL_TEXTURE_MAG_FILTER), c.mag) << c.level << " " << c.filter;
    }
    // A texture binds its image with its own wrapping and filters.
    SkvHandle* th = New(25);  // public id of Texture2D
    CkvTexture2D* texture = Of<CkvTexture2D>(th);
    ASSERT_EQ(kvTrap([&] { texture->setImage(image); }), 0u);
    ASSERT_EQ(texture2d_setWrapping(th, KV_WRAP_REPEAT, KV_WRAP_CLAMP), 0u);
    ASSERT_EQ(texture2d_setFiltering(th, KV_FILTER_LINEAR, KV_FILTER_LINEAR), 0u);
    glBindTexture(GL_TEXTURE_2D, 0);
    ASSERT_EQ(kvTrap([&] { manager->bindTexture(texture); }), 0u);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), image->getTileTexture(0, 0));
    EXPECT_EQ(Param(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(Param(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(Param(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
}

// An image cut into tiles gets one texture per tile; a destroyed image takes its
// textures with it.
TEST_F(GLBufferManagerTest, TilesHaveTexturesOfTheirOwnAndDieWithTheImage) {
    const int w = 1025, h = 2;  // tiles of 1024 x 2 and 1 x 2
    const Bytes pixels = Ramp(static_cast<size_t>(w * h * 4), 1);
    CkvImage2D* image = Direct(KV_IMAGE_RGBA, w, h, pixels);
    ASSERT_TRUE(image->isTiled());
    ASSERT_EQ(image->tilesX(), 2);
    const GLuint first = image->getTileTexture(0, 0), second = image->getTileTexture(1, 0);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(manager->textureCount(), 2);
    const Bytes texels = reader.read(second, 0, 1, 2, GL_RGBA, GL_UNSIGNED_BYTE, 4);
    ASSERT_EQ(texels.size(), 8u);
    EXPECT_EQ(0, std::memcmp(texels.data(), pixels.data() + 1024 * 4, 4));
    EXPECT_EQ(0, std::memcmp(texels.data() + 4, pixels.data() + (w + 1024) * 4, 4));
    velmorhandle_Release(handles.back());
    handles.pop_back();
    EXPECT_FALSE(glIsTexture(first));
    EXPECT_FALSE(glIsTexture(second));
    EXPECT_EQ(manager->textureCount(), 0);
}

// Changed pixels go up again under the same name; new content (a second
// initialisation) gets a new texture and the old one is deleted.
TEST_F(GLBufferManagerTest, ChangedImagesAreUploadedAgain) {
    SkvHandle* handle = New(10);
    ASSERT_EQ(image2d_initializeMutable(handle, KV_IMAGE_RGBA, 2, 2), 0u);
    CkvImage2D* image = Of<CkvImage2D>(handle);
    Bind(image, KV_WRAP_CLAMP, KV_WRAP_CLAMP, KV_FILTER_BASE_LEVEL, KV_FILTER_NEAREST);
    const GLuint name = image->getTileTexture(0, 0);
    ASSERT_NE(name, 0u);
    const Bytes red = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    ASSERT_EQ(image2d_set(handle, 0, 0, 2, 2, static_cast<int32_t>(red.size()), red.data()), 0u);
    EXPECT_TRUE(image->isTileDirty(0, 0));
    Bind(image, KV_WRAP_CLAMP, KV_WRAP_CLAMP, KV_FILTER_BASE_LEVEL, KV_FILTER_NEAREST);
    EXPECT_EQ(image->getTileTexture(0, 0), name);
    EXPECT_EQ(reader.read(name, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, 4), red);

    const Bytes pixels = Ramp(4 * 4 * 4, 9);
    ASSERT_EQ(image2d_initialize(handle, KV_IMAGE_RGBA, 4, 4, static_cast<int32_t>(pixels.size()), pixels.data()), 0u);
    const GLuint renewed = image->getTileTexture(0, 0);
    ASSERT_NE(renewed, 0u);
    EXPECT_EQ(manager->textureCount(), 1);
    EXPECT_EQ(reader.read(renewed, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, 4), pixels);
    // GL may hand the deleted name out again; any other old name must be gone.
    if (renewed != name) {
        EXPECT_FALSE(glIsTexture(name));
    }
}

// Compressed images hand their levels to GL as they are; a partial chain and data
// GL refuses are state errors.
TEST_F(GLBufferManagerTest, CompressedImagesUploadTheirLevelsOrRefuse) {
    const int32_t size = 4 * 4 + 256 * 4;  // one paletted RGBA8 level
    Bytes data(static_cast<size_t>(size), 0);
    for (int i = 0; i < 256; ++i) data[static_cast<size_t>(4 * i)] = static_cast<uint8_t>(i), data[4 * i + 3] = 255;
    for (int i = 0; i < 16; ++i) data[static_cast<size_t>(1024 + i)] = static_cast<uint8_t>(i * 16);
    struct Case {
        int32_t length;  // of level 0
        int32_t extraLevels;
        uint32_t result;
    } cases[] = {
        {size, 0, 0u},            // level 0 alone
        {size, 1, 0x1000Cu},      // two of three levels
        {size - 100, 0, 0x1000Cu},  // GL: invalid value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.extraLevels);
        CkvCompressedImage2D* image = nullptr;
        ASSERT_EQ(kvTrap([&] {
                      image = new CkvCompressedImage2D();
                      image->addRef();
                      image->initializeCompressed(GL_PALETTE8_RGBA8_OES, false, 4, 4, c.length, c.length, data.data());
                      for (int k = 0; k < c.extraLevels; ++k) image->addLevel(size, size, data.data());
                  }),
                  0u);
        EXPECT_EQ(kvTrap([&] { manager->bindTexture(image, 0, 0, KV_WRAP_CLAMP, KV_WRAP_CLAMP, KV_FILTER_BASE_LEVEL,
                                                    KV_FILTER_NEAREST); }),
                  c.result);
        if (c.result == 0) {
            const Bytes drawn = DrawTexture(4, 4);
            for (int i = 0; i < 16; ++i) EXPECT_EQ(drawn[static_cast<size_t>(4 * i)], i * 16) << "texel " << i;
        }
        image->release();
        EXPECT_EQ(manager->textureCount(), 0);
        while (glGetError() != GL_NO_ERROR) {
        }
    }
}

// A vertex buffer with 16-bit positions and RGBA colours: builds its buffer
// object once, refills it in place, re-creates it when the size changes.
class GLBufferObjectTest : public GLBufferManagerTest {
protected:
    void SetUp() override {
        GLBufferManagerTest::SetUp();
        vb = New(30);
        SetArrays(3);
    }
    void SetArrays(int n) {
        SkvHandle* positions = New(29);
        SkvHandle* colors = New(29);
        ASSERT_EQ(vertexarray_initialize(positions, n, 3, 2), 0u);
        ASSERT_EQ(vertexarray_initialize(colors, n, 4, 1), 0u);
        std::vector<int16_t> p(static_cast<size_t>(3 * n));
        std::vector<int8_t> c(static_cast<size_t>(4 * n));
        for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<int16_t>(i * 100 - 300);
        for (size_t i = 0; i < c.size(); ++i) c[i] = static_cast<int8_t>(i * 20);
        ASSERT_EQ(vertexarray_set16(positions, 0, n, 3 * n, p.data()), 0u);
        ASSERT_EQ(vertexarray_set8(colors, 0, n, 4 * n, c.data()), 0u);
        ASSERT_EQ(vertexbuffer_setPositions(vb, nullptr, 1.0f, 0, nullptr), 0u);
        ASSERT_EQ(vertexbuffer_setColors(vb, nullptr), 0u);
        ASSERT_EQ(vertexbuffer_setPositions(vb, positions, 1.0f, 0, nullptr), 0u);
        ASSERT_EQ(vertexbuffer_setColors(vb, colors), 0u);
    }
    GLuint Draw(int32_t alpha) {
        GLuint name = 0;
        EXPECT_EQ(kvTrap([&] { name = Of<CkvVertexBuffer>(vb)->getBufferObject(alpha); }), 0u);
        return name;
    }
    // The buffer's bytes through the OES mapping entry points; empty without them.
    static Bytes Contents(GLuint name) {
        auto map = reinterpret_cast<PFNGLMAPBUFFEROESPROC>(eglGetProcAddress("glMapBufferOES"));
        auto unmap = reinterpret_cast<PFNGLUNMAPBUFFEROESPROC>(eglGetProcAddress("glUnmapBufferOES"));
        if (!map || !unmap) return {};
        const GLint size = BoundSize(name);
        const uint8_t* p = static_cast<const uint8_t*>(map(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES));
        if (!p || size <= 0) return {};
        Bytes out(p, p + size);
        unmap(GL_ARRAY_BUFFER);
        return out;
    }
    static GLint BoundSize(GLuint name) {
        GLint size = -1;
        glBindBuffer(GL_ARRAY_BUFFER, name);
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
        return size;
    }
    SkvHandle* vb = nullptr;
};

TEST_F(GLBufferObjectTest, BuildsRefillsAndRecreatesTheBufferObject) {
    const GLuint name = Draw(255);
    ASSERT_NE(name, 0u);
    EXPECT_TRUE(glIsBuffer(name));
    EXPECT_EQ(manager->bufferObjectCount(), 1);
    const vlmVBOFormat& layout = Of<CkvVertexBuffer>(vb)->bufferFormat();
    ASSERT_GT(layout.position.stride, 0);
    EXPECT_EQ(layout.normal.offset, -1);
    EXPECT_EQ(BoundSize(name), 3 * layout.position.stride);
    EXPECT_EQ(manager->getBufferSize(name), 3 * layout.position.stride);
    // A new alpha refills the same buffer.
    EXPECT_EQ(Draw(128), name);
    EXPECT_EQ(BoundSize(name), 3 * layout.position.stride);
    // Four vertices: a new buffer of the new size.
    SetArrays(4);
    const GLuint bigger = Draw(128);
    ASSERT_NE(bigger, 0u);
    EXPECT_EQ(BoundSize(bigger), 4 * layout.position.stride);
    EXPECT_EQ(manager->bufferObjectCount(), 1);
    // Destroying the vertex buffer deletes its buffer object.
    SkvHandle* owner = vb;
    handles.erase(std::find(handles.begin(), handles.end(), owner));
    velmorhandle_Release(owner);
    EXPECT_FALSE(glIsBuffer(bigger));
    EXPECT_EQ(manager->bufferObjectCount(), 0);
}

// Deleting everything (a lost context) and drawing again gives the same texels and
// the same vertex data under new names.
TEST_F(GLBufferObjectTest, ReleaseAllThenRecreateGivesTheSameContents) {
    const Bytes rgb = Ramp(8 * 8 * 3, 11);
    CkvImage2D* image = Direct(KV_IMAGE_RGB, 8, 8, rgb);
    const Bytes rgba = Ramp(4 * 4 * 4, 13);
    CkvImage2D* other = Direct(KV_IMAGE_RGBA, 4, 4, rgba);
    const GLuint texture = image->getTileTexture(0, 0), otherTexture = other->getTileTexture(0, 0);
    const Bytes before = reader.read(texture, 1, 4, 4, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2);
    ASSERT_FALSE(before.empty());
    const GLuint buffer = Draw(200);
    ASSERT_NE(buffer, 0u);
    const GLint bufferSize = BoundSize(buffer);
    const Bytes vertexData = Contents(buffer);
    EXPECT_FALSE(vertexData.empty()) << "the buffer could not be read back";

    CkvGLBufferManager::releaseEngineObjects();
    EXPECT_EQ(image->getTileTexture(0, 0), 0u);
    EXPECT_TRUE(image->isTileDirty(0, 0));
    EXPECT_EQ(Of<CkvVertexBuffer>(vb)->bufferObject(), 0u);
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_FALSE(glIsTexture(otherTexture));
    EXPECT_FALSE(glIsBuffer(buffer));
    EXPECT_EQ(manager->textureCount(), 0);
    EXPECT_EQ(manager->bufferObjectCount(), 0);

    Bind(image, KV_WRAP_REPEAT, KV_WRAP_REPEAT, KV_FILTER_LINEAR, KV_FILTER_LINEAR);
    const GLuint again = image->getTileTexture(0, 0);
    ASSERT_NE(again, 0u);
    EXPECT_EQ(reader.read(again, 1, 4, 4, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2), before);
    Bind(other, KV_WRAP_REPEAT, KV_WRAP_REPEAT, KV_FILTER_BASE_LEVEL, KV_FILTER_NEAREST);
    const Bytes otherTexels = reader.read(other->getTileTexture(0, 0), 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, 4);
    EXPECT_EQ(otherTexels, rgba);
    const GLuint rebuilt = Draw(200);
    ASSERT_NE(rebuilt, 0u);
    EXPECT_EQ(BoundSize(rebuilt), bufferSize);
    EXPECT_EQ(Contents(rebuilt), vertexData);
    EXPECT_EQ(manager->textureCount(), 2);
    EXPECT_EQ(manager->bufferObjectCount(), 1);
}

}  // namespace
