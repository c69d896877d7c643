// The image holder on a real GL context: a surface of the game's pack by its id,
// one made from a PNG file, the counts that copies keep, and the files it refuses.
#include "net/CVmnImage.h"

#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/CResourceRenderSurface.h"

#include "support/DemoPack.h"
#include "support/PngFixture.h"
#include "support/Renderer2dFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Three bytes for each of the 8 x 4 pixels, 96 in all. Width and height differ so that swapped
// dimensions would be noticed.
PngImage Picture() {
    PngImage png;
    png.width = 8;
    png.height = 4;
    png.rows.assign(8 * 4 * 3, 0x80);
    return png;
}

}  // namespace

TEST(CVmnImage, PackSurfaceAndPngFile) {
    // Declared first and so destroyed last, after the images that hold surfaces of its context.
    Renderer2dEnvironment env(480, 320);
    ASSERT_TRUE(env.ok());
    DemoPack pack;
    ASSERT_TRUE(pack.ok());

    CVmnImage a;
    EXPECT_EQ(a.GetSurface(), nullptr);
    ASSERT_TRUE(a.LoadSurface(DemoPack::kTestPicture));
    ASSERT_NE(a.GetSurface(), nullptr);
    CResource* resource = nullptr;
    ASSERT_EQ(DemoPack::Manager()->GetResource(DemoPack::kTestPicture, &resource), 1);
    // The lookup itself adds no count: the 1 belongs to the image a.
    EXPECT_EQ(resource->GetCount(), 1u);
    {
        CVmnImage b(a);
        EXPECT_EQ(b.GetSurface(), a.GetSurface());
        EXPECT_EQ(resource->GetCount(), 2u);
        CVmnImage c;
        c = b;
        EXPECT_EQ(resource->GetCount(), 3u);
    }
    EXPECT_EQ(resource->GetCount(), 1u);

    TempDir dir;
    WritePng(dir, "alert.png", Picture());
    CVmnImage png;
    ASSERT_TRUE(png.LoadPng(dir.file("alert.png").c_str()));
    unsigned w = 0, h = 0;
    png.GetSurface()->GetWidthAndHeight(w, h);
    EXPECT_EQ(w, 8u);
    EXPECT_EQ(h, 4u);
    // Both pointers are saved before the swap, which must exchange the same surfaces and not load
    // new ones.
    ICRenderSurface* const fromPng = png.GetSurface();
    ICRenderSurface* const fromPack = a.GetSurface();
    png.Swap(a);
    EXPECT_EQ(a.GetSurface(), fromPng);
    EXPECT_EQ(png.GetSurface(), fromPack);

    // Begins with the PNG signature, so the refusal has to come from the data behind it.
    dir.write("broken.png", "\x89PNG\r\n\x1a\n not really");
    for (const std::string& path : {std::string(), dir.file("missing.png"), dir.file("broken.png")}) {
        CVmnImage refused;
        EXPECT_FALSE(refused.LoadPng(path.c_str())) << path;
        EXPECT_EQ(refused.GetSurface(), nullptr);
    }
    CVmnImage unknown;
    EXPECT_FALSE(unknown.LoadSurface(0x0BADF00D));
    // After the swap the pack's surface is held by png, so its Reset drops the last count and the
    // lookup below finds nothing.
    a.Reset();
    png.Reset();
    EXPECT_EQ(DemoPack::Manager()->GetResource(DemoPack::kTestPicture, &resource), 0);
}
