// Texture, targetable and render-to-texture surfaces on a real GL ES 1.1 context:
// the tile grid and its upload, drawn back and read with glReadPixels; the format
// policy for decoded images; render to texture through framebuffer objects; and
// the rebuild of every GL object after a loss of the context.
#include "support/DeviceFixture.h"
#include "support/PngFixture.h"

#include "graphics/device/CRenderSurface_OGLES_Texture.h"
#include "graphics/device/kavjni_tools.h"
#include "platform/io/CArrayInputStream.h"
#include "platform/math/CRectangle.h"

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Param = ICRenderSurface::Param;

// Forces the device's maximum texture size for the devices started meanwhile.
class TextureLimit {
public:
    // The limit is static state that a device picks up when it starts. Declare this object before
    // the DeviceEnvironment: the device then starts under the limit, and the old value returns
    // after the device is gone.
    explicit TextureLimit(int32_t limit) : m_saved(CGraphics_OGLES::GetMaxTextureSizeLimit()) {
        CGraphics_OGLES::SetMaxTextureSizeLimit(limit);
    }
    ~TextureLimit() { CGraphics_OGLES::SetMaxTextureSizeLimit(m_saved); }

private:
    int32_t m_saved;
};

uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 0xFF) {
    // Red ends up in the top byte, so Rgba(0x11, 0x22, 0x33) is 0x112233FF. The channels are
    // widened before the shift because a uint8_t promotes to a signed int, which a shift by 24
    // could overflow.
    return uint32_t(r) << 24 | uint32_t(g) << 16 | uint32_t(b) << 8 | a;
}

// A colour for every texel, distinct across a 512 x 256 area.
uint32_t PatternAt(unsigned x, unsigned memoryRow) {
    // Red and green take the low bytes of x and the row, blue the bits above them. x = 299, row =
    // 199 gives 0x2BC750FF: 299 - 256 = 0x2B, 199 = 0xC7, and 0x40 | 1 << 4 | 0 = 0x50. The fixed
    // 0x40 and the full alpha keep each colour apart from a cleared background of 0.
    return Rgba(static_cast<uint8_t>(x), static_cast<uint8_t>(memoryRow),
                static_cast<uint8_t>(0x40 | (x >> 8) << 4 | (memoryRow >> 8)));
}

// Writes the pattern into an a8b8g8r8 colour buffer (bytes R, G, B, A), row by
// row of memory, and uploads it again.
void FillPattern(CRenderSurface_OGLES_Texture& surface) {
    // The assertions leave just this helper, not the test that called it; the test goes on with
    // the failure recorded.
    CRenderSurfaceBuffer* buffer = surface.GetColorBuffer();
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->m_format, ColorFormat_A8B8G8R8);
    for (unsigned y = 0; y < buffer->m_height; ++y) {
        // The cast keeps the offset signed: y is unsigned, and a negative pitch multiplied by it
        // could wrap.
        uint8_t* row = buffer->m_pPixels + static_cast<ptrdiff_t>(y) * buffer->m_pitch;
        for (unsigned x = 0; x < buffer->m_width; ++x) {
            const uint32_t c = PatternAt(x, y);
            row[4 * x + 0] = static_cast<uint8_t>(c >> 24);
            row[4 * x + 1] = static_cast<uint8_t>(c >> 16);
            row[4 * x + 2] = static_cast<uint8_t>(c >> 8);
            row[4 * x + 3] = static_cast<uint8_t>(c);
        }
    }
    // Writing to the buffer changes nothing in GL. The texture objects have to be made again from
    // it before a drawing shows the pattern.
    ASSERT_EQ(surface.InitializeTextureObjects(), 1);
}

// Draws one texture as a quad of window pixels with nearest sampling.
void DrawTexture(GLuint name, int x, int y, int w, int h, float u, float v, int windowWidth, int windowHeight) {
    // Sets up the state it depends on itself, because the tests leave viewports, matrices and a
    // framebuffer of their own behind. The matrices go through plain GL and not the layer's
    // wrappers, which would add the upscale to the model-view identity.
    glBindFramebufferOES_Android(GL_FRAMEBUFFER_OES, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one window pixel and y grows upward, so a quad of w x h pixels showing w x h
    // texels samples each texel at its centre.
    glOrthof(0, static_cast<GLfloat>(windowWidth), 0, static_cast<GLfloat>(windowHeight), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
    // Replace, not modulate: a current colour left by an earlier drawing, such as the red of the
    // render-to-texture test, would otherwise tint the texels.
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const GLfloat positions[] = {GLfloat(x), GLfloat(y), GLfloat(x + w), GLfloat(y), GLfloat(x), GLfloat(y + h),
                                 GLfloat(x + w), GLfloat(y + h)};
    // Runs from 0 to the used part of the texture; u and v are below 1 where the texture was
    // padded.
    const GLfloat texcoords[] = {0, 0, u, 0, 0, v, u, v};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, positions);
    glTexCoordPointer(2, GL_FLOAT, 0, texcoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The arrays point at locals of this function, so they are switched off before it returns; a
    // later draw call would otherwise read dead stack memory.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_TEXTURE_2D);
}

// Draws every tile of a texture surface at its place in the grid, the buffer's
// first memory row at window row y0.
void DrawTiles(CRenderSurface_OGLES_Texture& surface, int x0, int y0, int windowWidth, int windowHeight) {
    const CRenderSurfaceBuffer* buffer = surface.GetColorBuffer();
    CRenderSurface_OGLES_Texture::TileGrid grid;
    // The grid is computed afresh from the buffer's size and must agree with the number of
    // textures the surface made, or the indices below would not match its tiles.
    ASSERT_TRUE(CRenderSurface_OGLES_Texture::ComputeTileGrid(buffer->m_width, buffer->m_height, grid));
    ASSERT_EQ(grid.Count(), surface.GetTextureCount());
    for (unsigned j = 0; j < grid.Count(); ++j) {
        // Tiles are numbered row by row. In a 2 x 2 grid tile 3 has column 1 and row 1.
        const unsigned c = j % grid.columns;
        const unsigned r = j / grid.columns;
        const int w = static_cast<int>(grid.ColumnWidth(c));
        const int h = static_cast<int>(grid.RowHeight(r));
        // A tile is placed by the full tile size but drawn at its own size, and the texture
        // coordinates leave out the padding. For a 300 x 200 image under a limit of 256, tile 1
        // starts 256 pixels to the right, is 44 wide and uses 44 / 64 = 0.6875 of its texture; the
        // height uses 200 / 256 = 0.78125.
        DrawTexture(surface.GetTextureName(j), x0 + static_cast<int>(c * grid.maxWidth),
                    y0 + static_cast<int>(r * grid.maxHeight), w, h, float(w) / grid.UploadWidth(c),
                    float(h) / grid.UploadHeight(r), windowWidth, windowHeight);
    }
}

// Window pixels that differ from the pattern drawn at (x0, y0).
int PatternMismatches(GlContext& gl, int x0, int y0, unsigned width, unsigned height) {
    // Row y of the pattern is expected at window row y0 + y without a flip, since the first memory
    // row is drawn at the bottom and the pixels are read from the bottom up. The area has to lie
    // inside the window: the index is not checked.
    const std::vector<uint8_t> rgba = gl.readPixels();
    int mismatches = 0;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y0 + y) * gl.width() + x0 + x) * 4];
            const uint32_t got = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
            if (got != PatternAt(x, y)) ++mismatches;
        }
    return mismatches;
}

// Returns null if Initialize refuses the list, so callers check the pointer first. The default
// format is the one FillPattern insists on.
std::unique_ptr<CRenderSurface_OGLES_Texture> MakeTexture(unsigned width, unsigned height,
                                                          RSBFormat format = ColorFormat_A8B8G8R8) {
    const Param params[] = {{ICRenderSurface::Param_Width, width},
                            {ICRenderSurface::Param_Height, height},
                            {ICRenderSurface::Param_ColorBufferFormat, format},
                            {ICRenderSurface::Param_End, 0}};
    std::unique_ptr<CRenderSurface_OGLES_Texture> surface(new CRenderSurface_OGLES_Texture());
    if (!surface->Initialize(params)) return nullptr;
    return surface;
}

// The path under test is image size to grid, grid to padded uploads, and uploads back to the
// screen. A seam that is off by one texel, or padding that gets drawn, shows up as mismatches.
TEST(TextureTiles, AnImageAboveTheMaximumBecomesAGridThatDrawsBackExactly) {
    TextureLimit limit(256);
    DeviceEnvironment env(480, 320);
    ASSERT_TRUE(env.glOk());
    env.StartDevice();
    ASSERT_EQ(env.startResult(), 1);
    // Confirms that the forced limit reached the device; without it the image could fit into a
    // single texture.
    EXPECT_EQ(env.Hardware()->GetDescription(ICGraphics::Hardware)->MaxTextureWidth(), 256);

    auto image = MakeTexture(300, 200);
    ASSERT_NE(image, nullptr);
    // Two columns (256 and 44 texels, uploaded at 256 and 64), one row of 200 (256).
    CRenderSurface_OGLES_Texture::TileGrid grid;
    ASSERT_TRUE(CRenderSurface_OGLES_Texture::ComputeTileGrid(300, 200, grid));
    EXPECT_EQ(grid.columns, 2u);
    EXPECT_EQ(grid.rows, 1u);
    EXPECT_EQ(grid.ColumnWidth(1), 44u);
    EXPECT_EQ(grid.UploadWidth(0), 256u);
    EXPECT_EQ(grid.UploadWidth(1), 64u);
    EXPECT_EQ(grid.UploadHeight(0), 256u);
    ASSERT_EQ(image->GetTextureCount(), 2u);
    EXPECT_NE(image->GetTextureName(0), image->GetTextureName(1));
    EXPECT_EQ(glIsTexture(image->GetTextureName(0)), GL_TRUE);
    EXPECT_EQ(glIsTexture(image->GetTextureName(1)), GL_TRUE);

    FillPattern(*image);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawTiles(*image, 10, 20, 480, 320);
    EXPECT_EQ(PatternMismatches(env.gl(), 10, 20, 300, 200), 0);
    // The image covers x 10 to 309, and the pixels on both sides must still be clear. Drawn with
    // its padding, the second column would reach to x 329.
    EXPECT_EQ(env.gl().pixel(9, 20), 0u);
    EXPECT_EQ(env.gl().pixel(310, 20), 0u);

    // At the maximum exactly: one texture, uploaded from the buffer itself.
    auto square = MakeTexture(256, 256);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->GetTextureCount(), 1u);
    FillPattern(*square);
    // Needs no clear beforehand: the quad covers the whole area that is compared.
    DrawTiles(*square, 0, 0, 480, 320);
    EXPECT_EQ(PatternMismatches(env.gl(), 0, 0, 256, 256), 0);
}

// Runs one full cycle: bind, lock (which reads the screen into the buffer), software drawing, last
// unlock (which uploads the tiles), and UpdateTargetWithTexture, which draws them over the screen.
TEST(TextureTiles, ATargetableSurfaceReadsTheScreenBackAndDrawsItsTilesOverIt) {
    TextureLimit limit(256);
    DeviceEnvironment env(480, 320);
    ASSERT_TRUE(env.glOk());
    ICGraphics* device = env.StartDevice();
    ASSERT_EQ(env.startResult(), 1);

    CRenderSurface_OGLES_Targetable screen;
    const Param params[] = {{ICRenderSurface::Param_Width, 480},
                            {ICRenderSurface::Param_Height, 320},
                            {ICRenderSurface::Param_ColorBufferFormat, ColorFormat_A8B8G8R8},
                            {ICRenderSurface::Param_End, 0}};
    ASSERT_EQ(screen.Initialize(params), 1);
    EXPECT_EQ(screen.GetTextureCount(), 4u);  // 2 x 2 tiles under the maximum of 256

    unsigned char* pixels = nullptr;
    int pitch = 0;
    // Not the render target: no pixels.
    EXPECT_EQ(screen.Lock(&pixels, pitch, ICRenderSurface::LockType_ReadWrite, nullptr), 0);
    EXPECT_EQ(pixels, nullptr);

    // The colour is given as ARGB: red 0x20, green 0x40, blue 0x60.
    device->SetClearColor(0xFF204060u);
    device->ClearBuffers(ICGraphics::ClearColorBuffer);
    // Lock gave no pixels above because the surface was not the target; binding it is what makes
    // the next call succeed.
    screen.Bind();
    ASSERT_EQ(screen.Lock(&pixels, pitch, ICRenderSurface::LockType_ReadWrite, nullptr), 1);
    ASSERT_NE(pixels, nullptr);
    // 480 pixels are padded to 512 texels of 4 bytes. The pitch is negative because the buffer
    // stores the bottom row first while the caller gets the top row as row 0, so going down the
    // screen means going back in memory.
    EXPECT_EQ(pitch, -512 * 4);
    // Row 0 through the pointer is the screen's top row: R, G, B, A of the clear colour.
    EXPECT_EQ(pixels[0], 0x20);
    EXPECT_EQ(pixels[1], 0x40);
    EXPECT_EQ(pixels[2], 0x60);
    // A nested lock of a rectangle counts.
    unsigned char* inner = nullptr;
    int innerPitch = 0;
    const CRectangle rect(2, 3, 4, 5);
    ASSERT_EQ(screen.Lock(&inner, innerPitch, ICRenderSurface::LockType_ReadWrite, &rect), 1);
    // With a pitch of -2048 that is 3 * -2048 + 8 = 6136 bytes before the first lock's pointer.
    EXPECT_EQ(inner, pixels + 3 * pitch + 2 * 4);
    EXPECT_EQ(screen.GetLockCount(), 2);

    // Software draws the pattern (top row first), the last Unlock uploads it.
    for (unsigned y = 0; y < 320; ++y)
        for (unsigned x = 0; x < 480; ++x) {
            // y counts from the top here, while the pattern counts memory rows from the bottom:
            // screen row 0 gets pattern row 319. That is why the comparison at the end needs no
            // flip.
            const uint32_t c = PatternAt(x, 319 - y);
            unsigned char* p = pixels + static_cast<ptrdiff_t>(y) * pitch + 4 * x;
            p[0] = static_cast<unsigned char>(c >> 24);
            p[1] = static_cast<unsigned char>(c >> 16);
            p[2] = static_cast<unsigned char>(c >> 8);
            p[3] = static_cast<unsigned char>(c);
        }
    // Ends the inner lock. The count falls from 2 to 1, so the surface stays locked and no update
    // is due yet.
    screen.Unlock();
    EXPECT_TRUE(screen.IsLocked());
    EXPECT_FALSE(screen.IsTargetUpdatePending());
    screen.Unlock();
    EXPECT_FALSE(screen.IsLocked());
    EXPECT_TRUE(screen.IsTargetUpdatePending());

    // Wipes the screen, so that a match below can come from nothing but the tiles drawn by the
    // update.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    screen.UpdateTargetWithTexture();
    EXPECT_FALSE(screen.IsTargetUpdatePending());
    EXPECT_EQ(PatternMismatches(env.gl(), 0, 0, 480, 320), 0);
}

TEST(TextureUpload, AnUploadAboveTheCapFailsWithoutMakingATexture) {
    DeviceEnvironment env(64, 64);
    ASSERT_TRUE(env.glOk());
    env.StartDevice();
    ASSERT_EQ(env.startResult(), 1);
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    // No limit is forced in this test, so the grid follows GL's own maximum. It has to exceed 5000
    // for the image to remain one tile and run into the upload cap.
    ASSERT_GT(maxTexture, 5000) << "the stack's limit would tile the image instead";

    // One tile under the stack's limit, but its padded width (8192) is above the cap.
    CRenderSurface_OGLES_Texture wide;
    const Param params[] = {{ICRenderSurface::Param_Width, 5000},
                            {ICRenderSurface::Param_Height, 2},
                            {ICRenderSurface::Param_ColorBufferFormat, ColorFormat_R5G6B5},
                            {ICRenderSurface::Param_End, 0}};
    // A failed upload undoes the whole initialisation: no texture, no colour buffer and no
    // initialised flag remain.
    EXPECT_EQ(wide.Initialize(params), 0);
    EXPECT_EQ(wide.GetTextureCount(), 0u);
    EXPECT_EQ(wide.GetColorBuffer(), nullptr);
    EXPECT_EQ(wide.m_flags & CRenderSurface::Flag_Initialized, 0u);

    // Up to the cap the upload goes through.
    auto widest = MakeTexture(4096, 2, ColorFormat_R5G6B5);
    ASSERT_NE(widest, nullptr);
    EXPECT_EQ(widest->GetTextureCount(), 1u);
}

// Covers the parameters set on a texture object, its deletion, and the lists that Initialize turns
// down.
TEST(TextureUpload, FiltersNamesAndParameters) {
    DeviceEnvironment env(64, 64);
    ASSERT_TRUE(env.glOk());
    env.StartDevice();
    ASSERT_EQ(env.startResult(), 1);

    // A surface keeps the magnification filter in force when it was made.
    CRenderSurface_OGLES_Texture::magFilter = GL_LINEAR;
    CRenderSurface_OGLES_Texture smooth;
    // The static filter is read when a surface is constructed, not when its texture is made:
    // smooth stays linear although Initialize runs after this line. Going back to nearest matters
    // for other tests too, since the pattern comparisons need unblended texels.
    CRenderSurface_OGLES_Texture::magFilter = GL_NEAREST;
    const Param params[] = {{ICRenderSurface::Param_Width, 8},
                            {ICRenderSurface::Param_Height, 8},
                            {ICRenderSurface::Param_ColorBufferFormat, ColorFormat_R5G6B5},
                            {ICRenderSurface::Param_End, 0}};
    ASSERT_EQ(smooth.Initialize(params), 1);
    auto sharp = MakeTexture(8, 8, ColorFormat_R5G6B5);
    ASSERT_NE(sharp, nullptr);
    GLint filter = 0;
    glBindTexture(GL_TEXTURE_2D, smooth.GetTextureName(0));
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, sharp->GetTextureName(0));
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(filter, GL_NEAREST);
    // The variable is reused, here for the wrap mode. Clamping also keeps the coordinates valid
    // for tiles drawn to their edges.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &filter);
    EXPECT_EQ(filter, GL_CLAMP_TO_EDGE);

    // Deleting twice deletes once.
    const GLuint name = smooth.GetTextureName(0);
    smooth.DestroyTextureObjects();
    EXPECT_EQ(smooth.GetTextureCount(), 0u);
    EXPECT_EQ(glIsTexture(name), GL_FALSE);
    smooth.DestroyTextureObjects();
    EXPECT_EQ(smooth.GetTextureCount(), 0u);
    // The second call must not delete a name again, since GL may have handed it to another surface
    // by then. The neighbour's texture serves as the check.
    EXPECT_EQ(glIsTexture(sharp->GetTextureName(0)), GL_TRUE);

    // Lists a texture refuses: full screen, a transform above 6, a format GL has no type for.
    const std::vector<std::vector<Param>> refused = {
        {{ICRenderSurface::Param_FullScreen, 1}, {0, 0}},
        {{ICRenderSurface::Param_Width, 4}, {ICRenderSurface::Param_Height, 4},
         {ICRenderSurface::Param_ColorBufferFormat, ColorFormat_R5G6B5},
         {ICRenderSurface::Param_SourceImageStreamTransform, 7}, {0, 0}},
        {{ICRenderSurface::Param_Width, 4}, {ICRenderSurface::Param_Height, 4},
         {ICRenderSurface::Param_ColorBufferFormat, ColorFormat_X8R8G8B8}, {0, 0}},
    };
    for (const auto& list : refused) {
        CRenderSurface_OGLES_Texture t;
        EXPECT_EQ(t.Initialize(list.data()), 0);
        // A refused list leaves no GL object behind, even where the size and format entries came
        // before the bad one.
        EXPECT_EQ(t.GetTextureCount(), 0u);
    }
}

// One row of the policy: the device's format, the kind of image and the keep-depth switch go in,
// the texture's format comes out.
struct PolicyCase {
    const char* name;
    ColorFormat device;
    int colorType;
    bool transparency;  // palette with alphas 0 and 255 only
    bool keepDepth;
    ColorFormat expected;  // 0: the surface fails
};

TEST(TextureFormatPolicy, DecodedImagesTakeTheDevicesFormatForTheirKind) {
    // On an r5g6b5 device an opaque image takes r5g6b5, full alpha takes r4g4b4a4, and a palette
    // with just 0 and 255 as alphas gets by with the single alpha bit of r5g5b5a1. On an a8b8g8r8
    // device with the keep-depth switch set, each channel keeps eight bits, and an image without
    // alpha drops that channel.
    const PolicyCase cases[] = {
        {"RGB on r5g6b5", ColorFormat_R5G6B5, PNG_COLOR_TYPE_RGB, false, false, ColorFormat_R5G6B5},
        {"RGB keep depth on a8b8g8r8", ColorFormat_A8B8G8R8, PNG_COLOR_TYPE_RGB, false, true, ColorFormat_B8G8R8},
        {"RGBA on r5g6b5", ColorFormat_R5G6B5, PNG_COLOR_TYPE_RGB_ALPHA, false, false, ColorFormat_R4G4B4A4},
        {"RGBA keep depth on a8b8g8r8", ColorFormat_A8B8G8R8, PNG_COLOR_TYPE_RGB_ALPHA, false, true,
         ColorFormat_A8B8G8R8},
        {"palette", ColorFormat_R5G6B5, PNG_COLOR_TYPE_PALETTE, false, false, ColorFormat_R5G6B5},
        {"palette with a key", ColorFormat_R5G6B5, PNG_COLOR_TYPE_PALETTE, true, false, ColorFormat_R5G5B5A1},
        {"palette with a key, keep depth", ColorFormat_A8B8G8R8, PNG_COLOR_TYPE_PALETTE, true, true,
         ColorFormat_A8B8G8R8},
        // Neither r5g6b5 nor a8b8g8r8: no policy.
        {"x8r8g8b8 device", ColorFormat_X8R8G8B8, PNG_COLOR_TYPE_RGB, false, false, 0},
    };
    TempDir dir;
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t savedColorDepth = CApplet::sm_glColorDepth;
        // The device takes its default format from this static when it starts, so the value is set
        // ahead of StartDevice and put back straight after it. Each case therefore needs a device
        // of its own.
        CApplet::sm_glColorDepth = c.device;
        DeviceEnvironment env(64, 64);
        ASSERT_TRUE(env.glOk());
        ICGraphics* device = env.StartDevice();
        CApplet::sm_glColorDepth = savedColorDepth;
        ASSERT_EQ(env.startResult(), 1);
        EXPECT_EQ(device->GetDefaultColorFormat(), c.device);

        PngImage png;
        png.width = 3;
        png.height = 2;
        png.colorType = c.colorType;
        if (c.colorType == PNG_COLOR_TYPE_PALETTE) {
            png.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
            // One alpha per palette entry: here the second one, green, is fully transparent and
            // the others are opaque.
            if (c.transparency) png.transAlpha = {255, 0, 255};
            png.rows = {0, 1, 2, 2, 1, 0};
        } else {
            // The pixel values do not matter, only the kind of image does. In the RGBA cases the
            // same byte also gives an alpha of 0x80, which is neither clear nor opaque.
            png.rows.assign(PngRowBytes(png) * png.height, 0x80);
        }
        // Returns the encoded bytes, not a path: they are what the stream is opened on below.
        const std::string file = WritePng(dir, "policy.png", png);
        ASSERT_FALSE(file.empty());
        CArrayInputStream stream;
        ASSERT_EQ(stream.Open(reinterpret_cast<const unsigned char*>(file.data()), static_cast<unsigned>(file.size())),
                  1);
        // Gives neither size nor format, so both must come from the decoded image: the size from
        // the PNG, the format from the policy.
        const Param params[] = {
            {ICRenderSurface::Param_PointerToSourceImageStream, reinterpret_cast<uintptr_t>(&stream)},
            {ICRenderSurface::Param_MimeKeyOfSourceImageStream, ICRenderSurface::MimePNG},
            {ICRenderSurface::Param_MaintainHighDegreeOfSourceImageStreamColorInfo, c.keepDepth ? 1u : 0u},
            {ICRenderSurface::Param_End, 0}};
        CRenderSurface_OGLES_Texture texture;
        EXPECT_EQ(texture.Initialize(params), c.expected ? 1 : 0);
        EXPECT_EQ(texture.GetColorFormat(), c.expected);
        if (!c.expected) continue;
        EXPECT_EQ(texture.GetTextureCount(), 1u);
        unsigned int w = 0, h = 0;
        texture.GetWidthAndHeight(w, h);
        EXPECT_EQ(w, 3u);
        EXPECT_EQ(h, 2u);
        // Padded to powers of two for GL.
        EXPECT_EQ(texture.GetColorBuffer()->m_allocWidth, 4u);
        // The width of 3 goes up to 4; the height of 2 is a power of two already and stays.
        // GetWidthAndHeight keeps reporting the image's own 3 x 2.
        EXPECT_EQ(texture.GetColorBuffer()->m_allocHeight, 2u);
    }
}

// Render to texture: a framebuffer object with the surface's texture attached.
std::unique_ptr<ICRenderSurface> MakeTarget(unsigned width, unsigned height, RSBFormat depth = 0) {
    // Gives null both when the factory makes nothing and when Initialize refuses the list. The
    // depth entry is added only for a non-zero format, and the terminator has to follow it.
    std::unique_ptr<ICRenderSurface> target(ICRenderSurface::CreateInstance(
        ICGraphics::Hardware, ICRenderSurface::Type_OffScreen, ICRenderSurface::TargetableByHardwareRenderer));
    std::vector<Param> params = {{ICRenderSurface::Param_ColorBufferFormat, ColorFormat_A8B8G8R8},
                                 {ICRenderSurface::Param_Width, width},
                                 {ICRenderSurface::Param_Height, height}};
    if (depth) params.push_back({ICRenderSurface::Param_DepthBufferFormat, depth});
    params.push_back({ICRenderSurface::Param_End, 0});
    if (!target || !target->Initialize(params.data())) return nullptr;
    return target;
}

GLuint BoundFramebuffer() {
    // Starts at -1, so a query that writes nothing cannot pass for 0, the screen's framebuffer.
    GLint fb = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &fb);
    return static_cast<GLuint>(fb);
}

uint32_t ReadPixel(int x, int y) {
    // Reads from whichever framebuffer is bound, so while a target is bound this looks into its
    // texture. The zeros are what a failed read returns.
    uint8_t p[4] = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Takes a target through its life: built, bound, drawn into, read, left for the window, sampled as
// a texture, and destroyed while current.
TEST(RenderToTexture, ATargetIsFilledReadBackAndDrawnAsATexture) {
    DeviceEnvironment env(480, 320);
    ASSERT_TRUE(env.glOk());
    ICGraphics* device = env.StartDevice();
    ASSERT_EQ(env.startResult(), 1);
    ICRenderSurface* window = device->GetTargetSurface();

    // The texture behind the 60 x 30 surface is padded to 64 x 32, the size used for the viewport
    // and the quad below.
    auto target = MakeTarget(60, 30, RSBFormat_Z16);
    ASSERT_NE(target, nullptr);
    auto* fbo = static_cast<CRenderSurface_OGLES_Texture_FBO*>(target.get());
    ASSERT_NE(fbo->GetFramebuffer(), 0u);
    EXPECT_NE(fbo->GetDepthRenderbuffer(), 0u);
    ASSERT_EQ(fbo->GetTextureCount(), 1u);
    unsigned int w = 0, h = 0;
    target->GetWidthAndHeight(w, h);
    EXPECT_EQ(w, 60u);
    EXPECT_EQ(h, 30u);
    // Building it left the screen's framebuffer bound.
    EXPECT_EQ(BoundFramebuffer(), 0u);

    target->Bind();
    EXPECT_EQ(device->GetTargetSurface(), target.get());
    EXPECT_EQ(BoundFramebuffer(), fbo->GetFramebuffer());
    EXPECT_EQ(glCheckFramebufferStatusOES_Android(GL_FRAMEBUFFER_OES), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
    device->SetClearColor(0xFF112233u);
    device->ClearBuffers(ICGraphics::ClearColorBuffer | ICGraphics::ClearDepthBuffer);
    // A red square in the lower left, drawn into the texture.
    glViewport(0, 0, 64, 32);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Matches the 64 x 32 viewport, so one unit is one texel and the red square fills texels 0 to
    // 9 in both directions.
    glOrthof(0, 64, 0, 32, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLfloat square[] = {0, 0, 10, 0, 0, 10, 10, 10};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, square);
    glColor4f(1, 0, 0, 1);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    EXPECT_EQ(ReadPixel(5, 5), Rgba(0xFF, 0, 0));
    // The last pixel of the 60 x 30 surface, outside the square, so it shows the clear colour.
    EXPECT_EQ(ReadPixel(59, 29), Rgba(0x11, 0x22, 0x33));

    // Back on the screen: the screen's framebuffer is bound again, the texture keeps its pixels.
    window->Bind();
    EXPECT_EQ(device->GetTargetSurface(), window);
    EXPECT_EQ(BoundFramebuffer(), 0u);
    device->SetClearColor(0xFF000000u);
    device->ClearBuffers(ICGraphics::ClearColorBuffer);
    // Draws the padded texture in full, one texel per pixel, from (100, 100). Window pixel (105,
    // 105) is texel (5, 5) in the red square, (150, 120) is texel (50, 20) in the clear colour,
    // and (99, 99) lies outside the quad.
    DrawTexture(fbo->GetTextureName(0), 100, 100, 64, 32, 1, 1, 480, 320);
    EXPECT_EQ(env.gl().pixel(105, 105), Rgba(0xFF, 0, 0));
    EXPECT_EQ(env.gl().pixel(150, 120), Rgba(0x11, 0x22, 0x33));
    EXPECT_EQ(env.gl().pixel(99, 99), Rgba(0, 0, 0));

    // Destroying the current target leaves the device without one and unbinds it.
    target->Bind();
    // Destroyed while it is the current target: the device must forget the pointer, and GL must
    // not stay bound to the deleted framebuffer.
    target.reset();
    EXPECT_EQ(device->GetTargetSurface(), nullptr);
    EXPECT_EQ(BoundFramebuffer(), 0u);
}

// The record the 3D engine's images are made from: colour format 0 (the device's
// own), no depth, not lockable, and the size.
TEST(RenderToTexture, AnEngineImageRecordGivesAZeroFilledTargetOfItsSize) {
    DeviceEnvironment env(480, 320);
    ASSERT_TRUE(env.glOk());
    ICGraphics* device = env.StartDevice();
    ASSERT_EQ(env.startResult(), 1);
    std::vector<uint8_t> record;
    // Ids and values in the record's order; the size comes last, after the format entries.
    const uint32_t pairs[][2] = {{6, 0}, {7, 0}, {4, 0}, {1, 100}, {2, 50}};
    for (const auto& p : pairs)
        for (uint32_t word : p)
            for (int i = 0; i < 4; ++i) record.push_back(static_cast<uint8_t>(word >> (8 * i)));
    CArrayInputStream stream;
    ASSERT_EQ(stream.Open(record.data(), static_cast<unsigned>(record.size())), 1);
    std::unique_ptr<ICRenderSurface> image(ICRenderSurface::CreateInstance(
        ICGraphics::Hardware, ICRenderSurface::Type_OffScreen, ICRenderSurface::TargetableByHardwareRenderer));
    ASSERT_EQ(image->Load(stream, 0x59F4BC59), 1);
    auto* fbo = static_cast<CRenderSurface_OGLES_Texture_FBO*>(image.get());
    // The 0 in entry 6 is not kept as a format but replaced by the device's default.
    EXPECT_EQ(image->GetColorFormat(), device->GetDefaultColorFormat());
    unsigned int w = 0, h = 0;
    image->GetWidthAndHeight(w, h);
    EXPECT_EQ(w, 100u);
    EXPECT_EQ(h, 50u);
    EXPECT_EQ(fbo->GetTextureCount(), 1u);
    EXPECT_NE(fbo->GetFramebuffer(), 0u);
    // Follows from the 0 in entry 7: without a depth format no renderbuffer is made.
    EXPECT_EQ(fbo->GetDepthRenderbuffer(), 0u);
    EXPECT_EQ(fbo->GetColorBuffer()->m_allocWidth, 128u);
    image->Bind();
    EXPECT_EQ(glCheckFramebufferStatusOES_Android(GL_FRAMEBUFFER_OES), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
    EXPECT_EQ(ReadPixel(99, 49), 0x000000FFu);  // zero-filled (the screen format has no alpha)
}

TEST(RenderToTexture, ATargetOfMoreThanOneTileIsRefused) {
    TextureLimit limit(256);
    DeviceEnvironment env(64, 64);
    ASSERT_TRUE(env.glOk());
    env.StartDevice();
    ASSERT_EQ(env.startResult(), 1);
    // 300 texels under a limit of 256 would need two columns, that is two textures, and a
    // framebuffer can draw into one colour texture at a time. The surface refuses the size instead
    // of rendering to a part of it.
    EXPECT_EQ(MakeTarget(300, 200), nullptr);
    auto fits = MakeTarget(256, 200);
    ASSERT_NE(fits, nullptr);
    EXPECT_NE(static_cast<CRenderSurface_OGLES_Texture_FBO*>(fits.get())->GetFramebuffer(), 0u);
}

// Deletes every GL name, as a new context starts without any.
void LoseContext() {
    // Imitates a lost context while keeping the real one. The surfaces are not told, so they go on
    // holding names that no longer exist, which is the state the rebuild starts from.
    glBindFramebufferOES_Android(GL_FRAMEBUFFER_OES, 0);
    // GL ignores names that are not in use, so the loop needs no list of them. It relies on the
    // tests using names below 256.
    for (GLuint name = 1; name < 256; ++name) {
        glDeleteTextures(1, &name);
        glDeleteFramebuffersOES_Android(1, &name);
        glDeleteRenderbuffersOES_Android(1, &name);
    }
}

// The pixels survive the loss because each texture surface keeps its colour buffer in memory; the
// GL objects are made anew from it.
TEST(ContextLoss, TexturesAndRenderTargetsAreRebuiltAndDrawAsBefore) {
    TextureLimit limit(256);
    DeviceEnvironment env(480, 320);
    ASSERT_TRUE(env.glOk());
    ICGraphics* device = env.StartDevice();
    ASSERT_EQ(env.startResult(), 1);
    ICRenderSurface* window = device->GetTargetSurface();

    auto tiled = MakeTexture(300, 200);
    auto small = MakeTexture(64, 64);
    ASSERT_NE(tiled, nullptr);
    ASSERT_NE(small, nullptr);
    FillPattern(*tiled);
    FillPattern(*small);
    auto target = MakeTarget(32, 32, RSBFormat_Z16);
    ASSERT_NE(target, nullptr);
    auto* fbo = static_cast<CRenderSurface_OGLES_Texture_FBO*>(target.get());

    // Binds the window first, so the scene lands on the screen even if a target was bound before
    // the call.
    auto drawScene = [&]() {
        window->Bind();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawTiles(*tiled, 0, 0, 480, 320);
        // Placed at x 320 to 383 and y 240 to 303, clear of the 300 x 200 image.
        DrawTiles(*small, 320, 240, 480, 320);
        return env.gl().readPixels();
    };
    const std::vector<uint8_t> before = drawScene();
    EXPECT_EQ(PatternMismatches(env.gl(), 0, 0, 300, 200), 0);

    LoseContext();
    EXPECT_EQ(glIsTexture(tiled->GetTextureName(0)), GL_FALSE);
    // The resource manager's resubmission: every surface's objects go, then come back.
    std::vector<CRenderSurface_OGLES_Texture*> surfaces = {tiled.get(), small.get(), fbo};
    // Two passes on purpose. The surfaces hold stale names, and GL may give the same numbers out
    // again: with destroy and rebuild in one pass, a later surface could delete the texture an
    // earlier one had just been given.
    for (CRenderSurface_OGLES_Texture* s : surfaces) s->DestroyTextureObjects();
    for (CRenderSurface_OGLES_Texture* s : surfaces) EXPECT_EQ(s->InitializeTextureObjects(), 1);

    // Compares the whole window byte by byte with the picture from before the loss.
    EXPECT_EQ(drawScene(), before);

    // The render target works again: its new framebuffer holds its new texture.
    ASSERT_NE(fbo->GetFramebuffer(), 0u);
    target->Bind();
    EXPECT_EQ(BoundFramebuffer(), fbo->GetFramebuffer());
    EXPECT_EQ(glCheckFramebufferStatusOES_Android(GL_FRAMEBUFFER_OES), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
    device->SetClearColor(0xFF00FF00u);
    device->ClearBuffers(ICGraphics::ClearColorBuffer);
    window->Bind();
    // Shows that the new framebuffer and the new texture belong together: the green was cleared
    // through the one and is read through the other.
    DrawTexture(fbo->GetTextureName(0), 400, 10, 32, 32, 1, 1, 480, 320);
    EXPECT_EQ(env.gl().pixel(410, 20), Rgba(0, 0xFF, 0));

    // A target lost while it was being drawn into is bound again when rebuilt.
    target->Bind();
    LoseContext();
    fbo->DestroyTextureObjects();
    ASSERT_EQ(fbo->InitializeTextureObjects(), 1);
    // The loss left framebuffer 0 bound while the device still had this surface as its target.
    // Rebuilding must bind the new framebuffer, or further drawing for the target would land on
    // the screen.
    EXPECT_EQ(BoundFramebuffer(), fbo->GetFramebuffer());
}

}  // namespace
