// TGA images, raw textures and their conversions, files written through the file
// manager, and GL texture objects defined from them.
#include "support/AppEnvironment.h"
#include "support/DeviceFixture.h"

#include "graphics/render2d/CTexture.h"
#include "graphics/render2d/ICTextureObject.h"
#include "platform/io/CArrayInputStream.h"
#include "platform/io/ICFileMgr.h"
#include "support/TempDir.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a TGA file: an 18-byte header, the id field, then the body as given. Width and height are
// stored low byte first, so 327 (0x147) becomes 0x47, 0x01. The body is not checked against the
// size, which lets the tests make files that are cut short.
std::vector<uint8_t> Tga(uint8_t type, uint8_t depth, uint16_t w, uint16_t h, const std::vector<uint8_t>& body,
                         uint8_t idLength = 0, uint8_t colorMapType = 0) {
    std::vector<uint8_t> b = {idLength, colorMapType, type, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(h),
                              static_cast<uint8_t>(h >> 8), depth, 0};
    // The filler differs from the pixel values used with it, so an id field that was not skipped
    // would show up in the pixels.
    for (uint8_t i = 0; i < idLength; ++i) b.push_back(0xEE);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// The stream reads from the caller's bytes. A mime of 0 is used for the raw form that
// CTexture::Save writes; the default is for TGA files.
int LoadTexture(CTexture& t, const std::vector<uint8_t>& bytes, unsigned mime = CTexture::kMimeTGA) {
    CArrayInputStream in;
    in.Open(bytes.data(), static_cast<unsigned>(bytes.size()));
    return t.Load(in, mime);
}

TEST(TgaLoad, HeaderTable) {
    struct Case {
        const char* name;
        uint8_t type, depth;
        int result;
        uint32_t format, glType, bits, dataSize;
    };
    const Case cases[] = {
        {"16-bit true colour", 2, 16, 1, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, 2 * 6},
        {"24-bit", 2, 24, 1, GL_RGB, GL_UNSIGNED_BYTE, 24, 3 * 6},
        {"32-bit", 2, 32, 1, GL_RGBA, GL_UNSIGNED_BYTE, 32, 4 * 6},
        // Grey of depth 16: luminance of 8 bits while the data counts 2 bytes a pixel.
        {"16-bit grey", 3, 16, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, 2 * 6},
        {"depth 8 refused", 2, 8, 0, 0, 0, 0, 0},
        {"depth 40 refused", 2, 40, 0, 0, 0, 0, 0},
        {"depth 20 refused", 2, 20, 0, 0, 0, 0, 0},
        {"colour-mapped type refused", 1, 24, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTexture t;
        // Six pixels of whole bytes: 18 bytes for depth 24 and 30 for depth 40, so the refusal of
        // depth 40 is not caused by missing data.
        const std::vector<uint8_t> body(static_cast<size_t>(3 * 2 * (c.depth / 8)), 0x5A);
        ASSERT_EQ(LoadTexture(t, Tga(c.type, c.depth, 3, 2, body)), c.result);
        if (!c.result) {
            // A refused load leaves no description, so the remaining columns of such a row are not
            // compared and stay zero.
            EXPECT_EQ(t.GetDescription(), nullptr);
            continue;
        }
        const CTexture::Description* d = t.GetDescription();
        EXPECT_EQ(d->glFormat, c.format);
        // OpenGL ES 1.1 wants the internal format of an image to equal its format, so both are
        // expected to match.
        EXPECT_EQ(d->glInternalFormat, c.format);
        EXPECT_EQ(d->glType, c.glType);
        EXPECT_EQ(d->bitsPerPixel, c.bits);
        // The data size follows the depth in the file, not bitsPerPixel: for 16-bit grey it is 12
        // bytes although 6 pixels of 8 bits would make 6.
        EXPECT_EQ(d->dataSize, c.dataSize);
        EXPECT_EQ(d->width, 3u);
        EXPECT_EQ(d->height, 2u);
    }
}

TEST(TgaLoad, IdFieldIsSkippedAndRunLengthIsDecoded) {
    CTexture withId;
    // Five id bytes lie between header and pixels. The pixel bytes come out in file order, with no
    // exchange of red and blue on loading.
    ASSERT_EQ(LoadTexture(withId, Tga(2, 24, 2, 1, {1, 2, 3, 4, 5, 6}, 5)), 1);
    EXPECT_EQ(std::vector<uint8_t>(withId.GetPixels(), withId.GetPixels() + 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));

    // A run of three (0x82) then two raw pixels (0x01).
    CTexture rle;
    // The top bit of a packet byte marks a run and the low seven bits hold the count less one:
    // 0x82 is 2 + 1 = 3 copies of one pixel, 0x01 is 1 + 1 = 2 literal pixels. Together they fill
    // the width of 5, or 15 bytes.
    ASSERT_EQ(LoadTexture(rle, Tga(10, 24, 5, 1, {0x82, 9, 8, 7, 0x01, 1, 2, 3, 4, 5, 6})), 1);
    EXPECT_EQ(std::vector<uint8_t>(rle.GetPixels(), rle.GetPixels() + 15),
              (std::vector<uint8_t>{9, 8, 7, 9, 8, 7, 9, 8, 7, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(rle.GetDescription()->bitsPerPixel, 24u);

    struct Bad {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Files whose contents contradict their header: 20 bytes where 4 x 4 x 3 = 48 are due, a run
    // of 0x05 + 1 = 6 pixels in an image of two, a run without its colour, and an id of 200 bytes
    // with nothing behind the header. A load has to fail without leaving a description.
    const Bad bad[] = {
        {"empty", {}},
        {"header cut", std::vector<uint8_t>(10, 0)},
        {"pixels cut", Tga(2, 24, 4, 4, std::vector<uint8_t>(20, 1))},
        {"run past the image", Tga(10, 24, 2, 1, {0x85, 1, 2, 3})},
        {"run data cut", Tga(10, 24, 4, 1, {0x83})},
        {"id past the end", Tga(2, 24, 1, 1, {}, 200)},
        // Five bytes a pixel used to be copied into a four-byte pixel.
        {"run-length depth 40", Tga(10, 40, 2, 1, {0x81, 1, 2, 3, 4, 5})},
        {"run-length depth 64", Tga(10, 64, 1, 1, {0x80, 1, 2, 3, 4, 5, 6, 7, 8})},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        CTexture t;
        EXPECT_EQ(LoadTexture(t, b.bytes), 0);
        EXPECT_EQ(t.GetDescription(), nullptr);
    }
}

TEST(TgaTarga, KeepsTheFileImageAndRefusesRunLength) {
    AppEnvironment app(480, 320);
    TempDir dir;
    std::vector<uint8_t> body(1000 - 18);
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i);
    // 18 + 982 bytes: 327 24-bit pixels and one byte more.
    const std::vector<uint8_t> file = Tga(2, 24, 327, 1, body);
    ASSERT_EQ(file.size(), 1000u);
    CTarga t;
    CArrayInputStream in;
    in.Open(file.data(), static_cast<unsigned>(file.size()));
    ASSERT_EQ(t.Load(in, 0), 1);
    // 18 header bytes, 2 of alignment and 982 of body. The padding puts the pixels at offset 20, a
    // multiple of four.
    EXPECT_EQ(t.GetBlockLength(), 1002u);
    EXPECT_EQ(t.GetPixels()[0], 0);
    // Index 981 is the one byte after the 327 x 3 = 981 bytes of pixels, so the surplus is kept
    // too. The cast reduces it to 981 - 768 = 213, as in the loop that filled the body.
    EXPECT_EQ(t.GetPixels()[981], static_cast<uint8_t>(981));

    // Saved with the two alignment bytes between header and pixels.
    ASSERT_NE(ICFileMgr::GetInstance(), nullptr);
    const std::string path = dir.file("out.tga");
    ASSERT_EQ(t.Save(path.c_str()), 1);
    const std::string saved = TempDir::read(path);
    ASSERT_EQ(saved.size(), 1002u);
    EXPECT_EQ(saved.substr(0, 18), std::string(file.begin(), file.begin() + 18));
    EXPECT_EQ(saved.substr(20), std::string(file.begin() + 18, file.end()));

    CTarga copy;
    // Assignment has to carry over the block with its length, not just the header values.
    copy = t;
    EXPECT_EQ(copy.GetBlockLength(), 1002u);
    EXPECT_EQ(copy.GetPixels()[5], 5);

    // A well-formed file with a run of one pixel, so the refusal is due to the run-length type and
    // not to damaged data.
    const std::vector<uint8_t> rle = Tga(10, 24, 1, 1, {0x80, 1, 2, 3});
    CArrayInputStream rleIn;
    rleIn.Open(rle.data(), static_cast<unsigned>(rle.size()));
    EXPECT_EQ(t.Load(rleIn, 0), 0);
    // The object still held the first image before this call; a failed load has to drop it and not
    // keep the old block.
    EXPECT_EQ(t.GetBlockLength(), 0u);
}

TEST(TextureRaw, RoundTripsThroughAFileAndRefusesOversizedData) {
    AppEnvironment app(480, 320);
    TempDir dir;
    ASSERT_NE(ICFileMgr::GetInstance(), nullptr);
    // Nine 32-bit values, 36 bytes in a saved file, with the data size last at offset 32. The size
    // is 2 x 2 pixels x 3 bytes = 12.
    const CTexture::Description d = {GL_RGB, GL_UNSIGNED_BYTE, 24, GL_RGB, {0, 0}, 2, 2, 12};
    const uint8_t pixels[] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12};
    // A pitch of 7 bytes: one byte of padding between the two rows.
    CTexture t(d, pixels, 7);
    ASSERT_NE(t.GetDescription(), nullptr);
    // Rows are packed on the way in. The zero at index 6 of the source is padding and is dropped;
    // the one at index 7 starts the second row. The final 12 lies past that row's six bytes and is
    // not taken.
    EXPECT_EQ(std::vector<uint8_t>(t.GetPixels(), t.GetPixels() + 12),
              (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11}));
    const std::string path = dir.file("raw.tex");
    ASSERT_EQ(t.Save(path.c_str()), 1);
    const std::string bytes = TempDir::read(path);
    ASSERT_EQ(bytes.size(), 36u + 12u);
    CTexture back;
    const std::vector<uint8_t> raw(bytes.begin(), bytes.end());
    ASSERT_EQ(LoadTexture(back, raw, 0), 1);
    EXPECT_EQ(back.GetDescription()->dataSize, 12u);
    EXPECT_EQ(back.GetPixels()[11], 11);

    std::vector<uint8_t> lying = raw;
    // Offset 32 is the low byte of the data size, so the description now claims one byte more than
    // the file holds.
    lying[32] = 13;  // data size 13 with 12 bytes behind the description
    CTexture refused;
    EXPECT_EQ(LoadTexture(refused, lying, 0), 0);
    // Twenty bytes end inside the 36-byte description.
    EXPECT_EQ(LoadTexture(refused, std::vector<uint8_t>(raw.begin(), raw.begin() + 20), 0), 0);

    uint8_t out[6] = {};
    // Pixel (1, 1) of a two-pixel row starts at byte (1 x 2 + 1) x 3 = 9, where the packed data
    // holds 9.
    EXPECT_EQ(t.GetSubImage(1, 1, 1, 1, out, 0), 1);
    EXPECT_EQ(out[0], 9);
    // Column 1 plus a width of 2 reaches 3 in an image 2 wide. The buffer would hold both pixels,
    // so it is the image bounds that refuse the call.
    EXPECT_EQ(t.GetSubImage(1, 1, 2, 1, out, 0), 0) << "beyond the image";
    const uint8_t in[3] = {0xAA, 0xBB, 0xCC};
    // Pixel (0, 1) starts at byte 2 x 3 = 6. The write changes the texture's own copy, which
    // GetPixels shows at once.
    EXPECT_EQ(t.SetSubImage(0, 1, 1, 1, in, 0), 1);
    EXPECT_EQ(t.GetPixels()[6], 0xAA);
    EXPECT_EQ(t.SetSubImage(-1, 0, 1, 1, in, 0), 0);
}

TEST(TextureConvert, ChannelOrdersAndSixteenBitForms) {
    const CTexture::Description d24 = {GL_RGB, GL_UNSIGNED_BYTE, 24, GL_RGB, {0, 0}, 1, 1, 3};
    const uint8_t p123[] = {1, 2, 3};
    struct Order {
        const char* name;
        int (CTexture::*fn)();
        std::vector<uint8_t> result;
    };
    // With the stored bytes taken as B, G, R = 1, 2, 3, the names read from the last byte to the
    // first: ToRBG leaves G, B, R in memory, which is 2, 1, 3.
    const Order orders[] = {{"RBG", &CTexture::ToRBG, {2, 1, 3}},
                            {"BGR", &CTexture::ToBGR, {3, 2, 1}},
                            {"GRB", &CTexture::ToGRB, {1, 3, 2}},
                            {"GBR", &CTexture::ToGBR, {3, 1, 2}}};
    for (const Order& o : orders) {
        // The conversions work in place, so each order starts from a new texture.
        CTexture t(d24, p123, 0);
        EXPECT_EQ((t.*o.fn)(), 1) << o.name;
        EXPECT_EQ(std::vector<uint8_t>(t.GetPixels(), t.GetPixels() + 3), o.result) << o.name;
    }

    // B, G, R (, A) = 0x10, 0x80, 0xF8 (, 0x00).
    const CTexture::Description d32 = {GL_RGBA, GL_UNSIGNED_BYTE, 32, GL_RGBA, {0, 0}, 1, 1, 4};
    const uint8_t bgra[] = {0x10, 0x80, 0xF8, 0x00};
    struct Form {
        const char* name;
        int (CTexture::*fn)();
        uint32_t glType;
        uint16_t from24, from32;
    };
    // Channels keep their upper bits. For R5G6B5, red 0xF8 gives 31 << 11 = 0xF800, green 0x80
    // gives 32 << 5 = 0x400 and blue 0x10 gives 2, together 0xFC02. A 24-bit source has no alpha
    // and counts as opaque, so the A4R4G4B4 results differ in the top digit: F against 0.
    const Form forms[] = {
        {"A4R4G4B4", &CTexture::ToA4R4G4B4, 0x8023, 0xFF81, 0x0F81},
        {"R4G4B4A4", &CTexture::ToR4G4B4A4, GL_UNSIGNED_SHORT_4_4_4_4, 0xF81F, 0xF810},
        {"R5G5B5A1", &CTexture::ToR5G5B5A1, GL_UNSIGNED_SHORT_5_5_5_1, 0xFC05, 0xFC04},
        {"A1R5G5B5", &CTexture::ToA1R5G5B5, 0x8024, 0xFE02, 0x7E02},
        {"R5G6B5", &CTexture::ToR5G6B5, GL_UNSIGNED_SHORT_5_6_5, 0xFC02, 0xFC02},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        // Both textures read the same array; the 24-bit one takes the first three bytes and leaves
        // the alpha.
        CTexture t24(d24, bgra, 0);
        CTexture t32(d32, bgra, 0);
        ASSERT_EQ((t24.*f.fn)(), 1);
        ASSERT_EQ((t32.*f.fn)(), 1);
        EXPECT_EQ(t24.GetDescription()->glType, f.glType);
        EXPECT_EQ(t24.GetDescription()->bitsPerPixel, 16u);
        EXPECT_EQ(t24.GetDescription()->dataSize, 2u);
        // The 16-bit value is stored low byte first.
        EXPECT_EQ(t24.GetPixels()[0] | t24.GetPixels()[1] << 8, f.from24);
        EXPECT_EQ(t32.GetPixels()[0] | t32.GetPixels()[1] << 8, f.from32);
        // A 16-bit image is not converted again.
        EXPECT_EQ((t24.*f.fn)(), 0);
    }
}

TEST(TextureObject, OwnsAGlTextureAndDefinesIt) {
    // Supplies the GL context, so it has to exist before the first GL call and outlive the texture
    // object.
    DeviceEnvironment env(64, 64);
    ASSERT_TRUE(env.glOk());
    EXPECT_EQ(ICTextureObject::CreateInstance(ICGraphics::Software, 0), nullptr);
    ICTextureObject* object = ICTextureObject::CreateInstance(ICGraphics::Hardware, 0);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetAbstraction(), ICGraphics::Hardware);
    ICRenderSurface* surface = nullptr;
    EXPECT_EQ(object->Lock(&surface), 1);
    EXPECT_NE(surface, nullptr);

    // The argument is not a texture name: after Bind(0) the bound name must be the object's own,
    // which is not zero.
    object->Bind(0);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_NE(bound, 0) << "never GL's default texture";
    // The cast relies on the hardware abstraction requested above. The name is kept in a local
    // because it is needed after the object is deleted.
    const GLuint name = static_cast<CTextureObject_OGLES*>(object)->GetName();
    EXPECT_EQ(static_cast<GLuint>(bound), name);

    // Another texture bound meanwhile does not receive the definition.
    GLuint other = 0;
    glGenTextures(1, &other);
    // Takes the binding away from the object, so DefineImage2d has to bind its own texture before
    // it uploads.
    glBindTexture(GL_TEXTURE_2D, other);
    const CTexture::Description d = {GL_RGB, GL_UNSIGNED_BYTE, 24, GL_RGB, {0, 0}, 1, 1, 3};
    const uint8_t bgr[] = {0x10, 0x20, 0x30};
    CTexture texture(d, bgr, 0);
    // Starts at 9 so that the zero must have been written by the call. Here zero is the expected
    // outcome, unlike Load and Save, which return 1.
    unsigned char result = 9;
    object->DefineImage2d(texture, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The caller's pixels must not be reordered in place for the upload, or a second definition
    // from the same texture would swap its colours.
    EXPECT_EQ(texture.GetPixels()[0], 0x10) << "the texture itself keeps its order";
    const unsigned int names[] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER};
    const unsigned int values[] = {GL_NEAREST, GL_LINEAR};
    // Names and values are parallel arrays, and the first argument is the number of pairs.
    object->SetParamsImage2d(2, names, values);
    GLint mag = 0;
    // GL answers for the texture bound at this moment, so the query depends on the object still
    // being bound after the calls above.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
    EXPECT_EQ(mag, GL_LINEAR);
    glDeleteTextures(1, &other);
    delete object;
    // Deleting the object must also delete its GL texture; a name that GL still knew would be a
    // leak.
    EXPECT_FALSE(glIsTexture(name));
}

}  // namespace
