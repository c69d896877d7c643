// mkpack's image check against the module itself: for each kind of PNG, on an
// r5g6b5 and an a8b8g8r8 device, with and without the keep-source-depth flag, the
// check says the image decodes exactly when a texture surface of the pack takes it.
#include "support/DeviceFixture.h"
#include "support/PngFixture.h"
#include "tools/mkpack/ImageCheck.h"

#include "graphics/device/CRenderSurface_OGLES_Texture.h"
#include "platform/io/CArrayInputStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// name appears only in failure messages; png is the description that WritePng encodes.
struct Kind {
    const char* name;
    PngImage png;
};

// Ten kinds in all. With two devices and the flag on or off, that makes forty comparisons.
std::vector<Kind> Kinds() {
    const auto image = [](int depth, int colorType) { return UniformPng(5, 3, depth, colorType); };
    std::vector<Kind> kinds = {
        {"rgb", image(8, PNG_COLOR_TYPE_RGB)},
        {"rgba", image(8, PNG_COLOR_TYPE_RGB_ALPHA)},
        {"grey", image(8, PNG_COLOR_TYPE_GRAY)},
        {"grey with alpha", image(8, PNG_COLOR_TYPE_GRAY_ALPHA)},
        {"palette", image(8, PNG_COLOR_TYPE_PALETTE)},
        {"16-bit", image(16, PNG_COLOR_TYPE_RGB)},
    };
    Kind interlaced{"interlaced", image(8, PNG_COLOR_TYPE_RGB)};
    interlaced.png.interlace = true;
    Kind cutOut{"palette with clear entries", image(8, PNG_COLOR_TYPE_PALETTE)};
    // One alpha per palette entry, from entry 0: here entry 1 is fully clear and the others
    // opaque. The next kind has 128 for entry 1, which is neither, and so makes a separate case.
    cutOut.png.transAlpha = {255, 0, 255};
    Kind translucent{"palette with partly transparent entries", image(8, PNG_COLOR_TYPE_PALETTE)};
    translucent.png.transAlpha = {255, 128, 0};
    Kind keyed{"rgb with a transparent colour", image(8, PNG_COLOR_TYPE_RGB)};
    keyed.png.hasTransColor = true;
    keyed.png.transColor.red = keyed.png.transColor.green = keyed.png.transColor.blue = 0x40;
    kinds.insert(kinds.end(), {interlaced, cutOut, translucent, keyed});
    return kinds;
}

TEST(ImageCheck, AgreesWithTheTextureSurfacesOfEachDevice) {
    TempDir dir;
    for (const ColorFormat device : {ColorFormat_R5G6B5, ColorFormat_A8B8G8R8}) {
        // The depth is a static of the application class, so it is set before the environment
        // exists and put back as soon as the device has started. The checks that follow can then
        // leave the test without carrying it over to another.
        const uint32_t savedColorDepth = CApplet::sm_glColorDepth;
        CApplet::sm_glColorDepth = device;
        DeviceEnvironment env(64, 64);
        ASSERT_TRUE(env.glOk());
        ICGraphics* graphics = env.StartDevice();
        CApplet::sm_glColorDepth = savedColorDepth;
        ASSERT_EQ(env.startResult(), 1);
        // Without this a device that fell back to another format would be compared under the wrong
        // label.
        ASSERT_EQ(graphics->GetDefaultColorFormat(), device);
        for (const Kind& kind : Kinds()) {
            // WritePng hands back the encoded bytes, not a path: the same string feeds the
            // module's stream and the checker below.
            const std::string file = WritePng(dir, "kind.png", kind.png);
            ASSERT_FALSE(file.empty()) << kind.name;
            for (const bool keepDepth : {false, true}) {
                SCOPED_TRACE(std::string(kind.name) + (device == ColorFormat_R5G6B5 ? ", r5g6b5" : ", a8b8g8r8") +
                             (keepDepth ? ", keeping the depth" : ""));
                // A new stream and a new texture for each pass, so neither a read position nor an
                // earlier image carries over.
                CArrayInputStream stream;
                ASSERT_EQ(stream.Open(reinterpret_cast<const unsigned char*>(file.data()),
                                      static_cast<unsigned>(file.size())),
                          1);
                const ICRenderSurface::Param params[] = {
                    {ICRenderSurface::Param_PointerToSourceImageStream, reinterpret_cast<uintptr_t>(&stream)},
                    {ICRenderSurface::Param_MimeKeyOfSourceImageStream, ICRenderSurface::MimePNG},
                    {ICRenderSurface::Param_MaintainHighDegreeOfSourceImageStreamColorInfo, keepDepth ? 1u : 0u},
                    {ICRenderSurface::Param_End, 0}};
                CRenderSurface_OGLES_Texture texture;
                // The module's own answer is the expected value. No table here says which kinds
                // decode, so the test follows the decoder if it changes, and a wrong yes fails
                // just as a wrong no does.
                const bool module = texture.Initialize(params) == 1;
                const std::vector<uint8_t> bytes(file.begin(), file.end());
                EXPECT_EQ(mkpack::DecodesAsTexture(bytes, device == ColorFormat_A8B8G8R8, keepDepth), module);
            }
        }
    }
}

}  // namespace
