// Display programs on a real GL ES 1.1 context: a scene recorded in a tree mode
// and replayed must give the very pixels that drawing it directly gives; the
// command modes keep the stream in their pools, bounded by them.
#include "graphics/display/CDisplayListRecorder.h"
#include "graphics/display/CDisplayProgram.h"

#include "support/Renderer2dFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Mode = ICGraphics2d::IDisplayProgram::Mode;

constexpr uint32_t kClear = 0xFF101010;

// A 40 x 30 image: an opaque left half, a translucent right half, a transparent
// corner.
uint32_t Texel(int x, int y) {
    if (x < 8 && y < 8) return 0x00000000;
    if (x < 20) return 0xFF20C040 + static_cast<uint32_t>(y) * 4;
    return 0x80FFFF00 + static_cast<uint32_t>(x);
}

// Overlapping draws in an order that batching alone would change: a fill, an
// image over it, a second fill of the first's colour over the image, a fan,
// lines, a mirrored image blended with a constant alpha, and a second image
// under the same states as the first.
void Scene(ICGraphics2d& g, ICRenderSurface& image) {
    const int16_t a[] = {20, 20, 120, 100};
    g.SetColor(0xFFFF0000u);
    g.SetVertexPositionCoords(2, DataType_Int16, 4, a);
    g.Draw(ICGraphics2d::Primitive_Rectangles, 0, 2);

    g.PushState(ICGraphics2d::ConfigStateBasedOnSrcFormat);
    g.Enable(ICGraphics2d::ConfigStateBasedOnSrcFormat);
    g.PushTransform();
    g.Translate(60 << 16, 40 << 16);
    g.Draw(image, ICGraphics2d::Flip_None, nullptr);
    g.PopTransform();
    g.PopState(ICGraphics2d::ConfigStateBasedOnSrcFormat);
    g.Disable(ICGraphics2d::Blend);
    g.Disable(ICGraphics2d::AlphaTest);

    const int16_t c[] = {90, 55, 150, 120};
    g.SetColor(0xFFFF0000u);
    g.SetVertexPositionCoords(2, DataType_Int16, 4, c);
    g.Draw(ICGraphics2d::Primitive_Rectangles, 0, 2);

    const int16_t fan[] = {200, 150, 300, 150, 250, 220};
    g.SetColor(0xFFFFFF00u);
    g.SetVertexPositionCoords(2, DataType_Int16, 4, fan);
    g.Draw(ICGraphics2d::Primitive_Polygon, 0, 3);
    const int16_t lines[] = {10, 200, 180, 200, 10, 210, 180, 260};
    g.SetColor(0xFF00FFFFu);
    g.SetVertexPositionCoords(2, DataType_Int16, 4, lines);
    g.Draw(ICGraphics2d::Primitive_Lines, 0, 4);

    g.PushState(ICGraphics2d::Blend);
    g.Enable(ICGraphics2d::Blend);
    g.SetBlendArg(ICGraphics2d::ConstAlphaInvConstAlphaAdd);
    g.SetColor(0x80FFFFFFu);
    g.PushTransform();
    g.Translate(200 << 16, 20 << 16);
    g.Draw(image, ICGraphics2d::Flip_Horizontal, nullptr);
    g.PopTransform();
    g.PopState(ICGraphics2d::Blend);

    g.SetColor(0xFFFFFFFFu);
    g.PushTransform();
    g.Translate(330 << 16, 40 << 16);
    g.Draw(image, ICGraphics2d::Flip_None, nullptr);
    g.PopTransform();
}

class DisplayProgramGl : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(env.ok());
        image = Renderer2dEnvironment::MakeTexture(40, 30, Texel);
        ASSERT_NE(image, nullptr);
    }

    std::vector<uint8_t> Frame() { return env.device().gl().readPixels(); }

    void Begin() {
        env.BeginFrame(kClear);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDepthMask(GL_FALSE);
        env.g().Disable(ICGraphics2d::Blend);
        env.g().Disable(ICGraphics2d::AlphaTest);
        env.g().SetBlendArg(ICGraphics2d::SrcAlphaInvSrcAlphaAdd);
    }

    std::vector<uint8_t> Direct() {
        Begin();
        Scene(env.g(), *image);
        env.EndFrame();
        return Frame();
    }

    std::unique_ptr<ICGraphics2d::IDisplayProgram> MakeProgram(uint16_t poolWords = 256, uint32_t policy = 1,
                                                               uint32_t arena = 64 * 1024,
                                                               uint16_t furtherWords = 256) {
        std::unique_ptr<ICGraphics2d::IDisplayProgram> p(
            ICGraphics2d::IDisplayProgram::CreateInstance(ICGraphics::Hardware));
        if (!p) return nullptr;
        ICGraphics2d::IDisplayProgram::CreationInfo info = {};
        info.commandPoolWords = poolWords;
        info.furtherPoolWords = furtherWords;
        info.poolPolicy = policy;
        info.arenaBytes = arena;
        if (p->Initialize(info) != 1) return nullptr;
        return p;
    }

    Renderer2dEnvironment env{480, 320};
    std::unique_ptr<CRenderSurface_OGLES_Texture> image;
};

int Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++n;
    return n;
}

}  // namespace

TEST_F(DisplayProgramGl, TreeModesReplayPixelIdenticalToDirectDrawing) {
    const std::vector<uint8_t> direct = Direct();
    // Mode 3 batches the two red fills into one draw; modes 4 and 5 keep the
    // order by layers (and depth).
    for (Mode mode : {ICGraphics2d::IDisplayProgram::Mode_TreeLayeredAuto,
                      ICGraphics2d::IDisplayProgram::Mode_TreeDepthAuto}) {
        SCOPED_TRACE(static_cast<int>(mode));
        auto program = MakeProgram();
        ASSERT_NE(program, nullptr);
        Begin();
        env.g().DisplayListBegin(*program, mode);
        Scene(env.g(), *image);
        env.g().DisplayListEnd();
        // Nothing reached GL while recording.
        EXPECT_RGB(env.Logical(70, 60), kClear);
        EXPECT_RGB(env.Logical(250, 170), kClear);
        env.g().Run(*program);
        env.EndFrame();
        const std::vector<uint8_t> replayed = Frame();
        EXPECT_EQ(Differences(direct, replayed), 0);

        // A second run of the same program draws the same again.
        Begin();
        env.g().Run(*program);
        env.EndFrame();
        EXPECT_EQ(Differences(direct, Frame()), 0);
    }
}

TEST_F(DisplayProgramGl, WithoutAutomaticLayersSameStatesAreBatched) {
    Direct();
    EXPECT_RGB(env.Logical(95, 60), 0xFFFF0000);
    auto program = MakeProgram();
    ASSERT_NE(program, nullptr);
    Begin();
    env.g().DisplayListBegin(*program, ICGraphics2d::IDisplayProgram::Mode_TreeLayered);
    Scene(env.g(), *image);
    env.g().DisplayListEnd();
    env.g().Run(*program);
    env.EndFrame();
    // Drawn directly, the second red fill covers the image at (95, 60); batched
    // with the first, it lies under the image's translucent half there.
    EXPECT_RGB(env.Logical(95, 60), 0xFFFF8011);
    // Elsewhere the scene is the same.
    EXPECT_RGB(env.Logical(140, 110), 0xFFFF0000);
    EXPECT_RGB(env.Logical(250, 170), 0xFFFFFF00);
}

TEST_F(DisplayProgramGl, CommandModesKeepTheStreamWithinTheirPools) {
    const std::vector<uint8_t> direct = Direct();

    // Mode 0 draws at once and writes what its one pool holds, not a word more.
    auto immediate = MakeProgram(24, 0, 1024, 0);
    ASSERT_NE(immediate, nullptr);
    auto* core = static_cast<CGraphics2d_Lite_OGLES::DisplayProgram*>(immediate.get());
    Begin();
    env.g().DisplayListBegin(*immediate, ICGraphics2d::IDisplayProgram::Mode_Immediate);
    Scene(env.g(), *image);
    env.g().DisplayListEnd();
    env.EndFrame();
    EXPECT_EQ(Differences(direct, Frame()), 0);
    EXPECT_LE(core->WordsWritten(), 24u);
    EXPECT_GT(core->WordsWritten(), 0u);
    // The first recorded operation is the Disable of Blend.
    EXPECT_EQ(core->m_firstPool.data[0], DPTag_Disable);
    EXPECT_EQ(core->m_firstPool.data[1], static_cast<CGraphicsAbstract::DisplayProgram::Word>(ICGraphics2d::Blend));

    // Mode 1 only writes the stream: nothing is drawn, growing pools hold all of
    // it, and a run replays only the (empty) component tree.
    auto commands = MakeProgram(8, 1);
    ASSERT_NE(commands, nullptr);
    auto* stream = static_cast<CGraphics2d_Lite_OGLES::DisplayProgram*>(commands.get());
    // Without explicit sizes a buffer holds what the device draws at once: 96
    // vertices of 20 bytes and their 16-bit indices.
    EXPECT_EQ(stream->m_vertexBytes, 1920);
    EXPECT_EQ(stream->m_indexBytes, 192);
    Begin();
    env.g().DisplayListBegin(*commands, ICGraphics2d::IDisplayProgram::Mode_Commands);
    Scene(env.g(), *image);
    env.g().DisplayListEnd();
    env.g().Run(*commands);
    env.EndFrame();
    EXPECT_RGB(env.Logical(70, 60), kClear);
    EXPECT_RGB(env.Logical(250, 170), kClear);
    EXPECT_GT(stream->WordsWritten(), 60u);
    EXPECT_NE(stream->m_firstPool.next, nullptr);
    EXPECT_EQ(stream->m_pFirstComponent, nullptr);
}

TEST_F(DisplayProgramGl, AFullArenaDropsDrawsInsteadOfOverrunning) {
    // Room for the first buffer or two only.
    auto program = MakeProgram(256, 0, 2600);
    ASSERT_NE(program, nullptr);
    Begin();
    env.g().DisplayListBegin(*program, ICGraphics2d::IDisplayProgram::Mode_TreeLayeredAuto);
    for (int i = 0; i < 40; ++i) Scene(env.g(), *image);
    env.g().DisplayListEnd();
    env.g().Run(*program);
    env.EndFrame();
    // The first fill made it.
    EXPECT_RGB(env.Logical(30, 30), 0xFFFF0000);
}

TEST_F(DisplayProgramGl, AProgramDeletedWhileRecordedEndsTheRecording) {
    auto program = MakeProgram();
    ASSERT_NE(program, nullptr);
    Begin();
    env.g().DisplayListBegin(*program, ICGraphics2d::IDisplayProgram::Mode_TreeLayeredAuto);
    program.reset();
    // Drawing goes to GL again, and touches nothing of the deleted program.
    Scene(env.g(), *image);
    env.EndFrame();
    EXPECT_RGB(env.Logical(30, 30), 0xFFFF0000);
}
