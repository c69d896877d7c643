// A small two-layer map drawn through the 2D renderer on a headless GL ES 1.1
// context at 480 x 320: base tiles, an overlay with transparent texels, an
// animated cell and a half-speed wrapping layer with translucent tiles, scrolled
// to a partial-tile origin. Probed at hand-computed pixels, then compared with
// golden/tilemap_480x320.png (GAME_RECORD_GOLDEN=1 records it again).
#include "graphics/tilemap/CTileMap.h"

#include "graphics/display/CDisplayProgram.h"

#include "support/GoldenImage.h"
#include "support/Renderer2dFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kTile = 32;
const uint32_t kTileColors[] = {0, 0xFFCC3333, 0xFF33CC33, 0xFF3333CC, 0xFFCCCC33, 0xFF808080};
constexpr uint32_t kOverlayColor = 0xFFFFFFFF;
constexpr uint32_t kTranslucent = 0x8000FFFF;

// Tiles of a 128 x 64 image, four a row: 1-5 solid with a white border, 6 a white
// disc on transparent texels, 7 translucent cyan.
uint32_t Texel(int x, int y) {
    const int tile = (y / kTile) * 4 + x / kTile;
    const int lx = x % kTile;
    const int ly = y % kTile;
    if (tile >= 1 && tile <= 5) {
        if (lx < 2 || ly < 2 || lx >= kTile - 2 || ly >= kTile - 2) return 0xFFFFFFFF;
        return kTileColors[tile];
    }
    if (tile == 6) {
        const int dx = lx - 16;
        const int dy = ly - 16;
        return dx * dx + dy * dy <= 100 ? kOverlayColor : 0x00000000;
    }
    if (tile == 7) return kTranslucent;
    return 0xFF000000;
}

tTileBlock Block(int base, int overlay = 0) {
    tTileBlock b = {};
    b.baseTile = base;
    b.overlayTiles[0] = overlay;
    return b;
}

}  // namespace

// The map of both tests: layers, blocks, animation and scroll position.
struct SmallMap {
    std::vector<tTileBlock> blocks = {Block(0), Block(1), Block(2), Block(3), Block(4), Block(5, 6), Block(7)};
    std::vector<short> cells = std::vector<short>(20 * 12);
    std::vector<tTileAnim> anims = std::vector<tTileAnim>(2);
    std::vector<short> frames = {1, 5};
    std::vector<short> haze = std::vector<short>(8 * 6, 0);
    CTileMapLayer ground;
    CTileMapLayer sky;
    CTileMap map;

    bool Build(ICRenderSurface* image) {
        // Layer 0: 20 x 12 cells cycling through blocks 1-4, block 5 (grey with
        // the disc overlay) on a diagonal, and one animated cell.
        for (int r = 0; r < 12; ++r)
            for (int c = 0; c < 20; ++c) cells[r * 20 + c] = static_cast<short>(c == r + 3 ? 5 : 1 + (c + r) % 4);
        cells[6 * 20 + 10] = -1;
        anims[1].mode = tTileAnim::Mode_LoopForward;
        anims[1].duration = 1;
        anims[1].first = 0;
        anims[1].end = 2;
        if (ground.SetLayerData(image, kTile, kTile, 1, cells.data(), 20, 12, blocks.data(),
                                static_cast<int>(blocks.size()), anims.data(), 2, frames.data(), 2) != 1)
            return false;
        // Layer 1: 8 x 6 cells, mostly empty, translucent tiles in a sparse grid,
        // scrolling at half speed and repeating.
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 8; ++c)
                if (c % 3 == 2 && r % 2 == 1) haze[r * 8 + c] = 6;
        if (sky.SetLayerData(image, kTile, kTile, 1, haze.data(), 8, 6, blocks.data(),
                             static_cast<int>(blocks.size()), nullptr, 0, nullptr, 0) != 1)
            return false;
        sky.m_scrollX = 0x8000;
        sky.m_scrollY = 0x8000;
        sky.m_wrap = 1;
        map.SetWorldSize(20 * kTile, 12 * kTile);
        if (map.AddLayer(&ground) != 1 || map.AddLayer(&sky) != 1) return false;
        map.SetOrigin(40, 20);
        map.HandleUpdate(100);
        return true;
    }

    void Paint(ICGraphics2d& g) {
        // The tile image carries alpha: let the renderer set the alpha test and
        // blending from it.
        g.Enable(ICGraphics2d::ConfigStateBasedOnSrcFormat);
        map.Paint();
        g.Disable(ICGraphics2d::ConfigStateBasedOnSrcFormat);
    }
};

TEST(TileMapGolden, TwoLayersScrolledMatchTheProbesAndTheStoredImage) {
    Renderer2dEnvironment env(480, 320);
    ASSERT_TRUE(env.ok());
    auto image = Renderer2dEnvironment::MakeTexture(128, 64, Texel);
    ASSERT_NE(image, nullptr);
    SmallMap small;
    EXPECT_EQ(small.map.m_view, CRectangle(0, 0, 480, 320));
    ASSERT_TRUE(small.Build(image.get()));

    env.BeginFrame(0xFF101010);
    small.Paint(env.g());
    env.EndFrame();

    // Screen (x, y) shows world (x + 40, y + 20) of the ground layer.
    // World (70, 40): cell (2, 1), block 1 + 3 % 4 = 4, inside the border.
    EXPECT_RGB(env.Logical(30, 20), kTileColors[4]);
    // World (50, 52): cell (1, 1), block 3; its border at local x 0-1 lies at world 32-33.
    EXPECT_RGB(env.Logical(10, 32), kTileColors[3]);
    EXPECT_RGB(env.Logical(-8 + 32 + 1, 32), 0xFFFFFFFF);
    // Cell (4, 1) is block 5: grey with the white disc centred at world (144, 48);
    // the disc's transparent texels leave the grey.
    EXPECT_RGB(env.Logical(144 - 40, 48 - 20), kOverlayColor);
    EXPECT_RGB(env.Logical(144 - 40 + 13, 48 - 20), kTileColors[5]);
    // The animated cell (10, 6) shows frame 1 after one tick: block 5 again.
    EXPECT_RGB(env.Logical(10 * 32 + 6 - 40, 6 * 32 + 6 - 20), kTileColors[5]);
    // The sky layer at half speed: origin (20, 10); its cell (2, 1) spans world
    // (64..95, 32..63), on screen (44..75, 22..53), over ground cell (2, 1) and (3, 1).
    // Translucent cyan over block 4 yellow (0xCC, 0xCC, 0x33): (0x66, 0xE5, 0x99) or so.
    const uint32_t mixed = env.Logical(50, 30);
    EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xFF), (0xCC * 0x7F + 0x00 * 0x80) / 0xFF, 3);
    EXPECT_NEAR(static_cast<int>((mixed >> 8) & 0xFF), (0xCC * 0x7F + 0xFF * 0x80) / 0xFF, 3);

    golden::Check(GOLDEN_DIR, "tilemap_480x320", golden::ReadFrame(env.device().gl()));
}

TEST(TileMapGolden, RecordedIntoADisplayProgramByLayersReplaysTheSameImage) {
    Renderer2dEnvironment env(480, 320);
    ASSERT_TRUE(env.ok());
    auto image = Renderer2dEnvironment::MakeTexture(128, 64, Texel);
    ASSERT_NE(image, nullptr);
    std::unique_ptr<ICGraphics2d::IDisplayProgram> program(
        ICGraphics2d::IDisplayProgram::CreateInstance(ICGraphics::Hardware));
    ASSERT_NE(program, nullptr);
    ICGraphics2d::IDisplayProgram::CreationInfo info = {};
    info.commandPoolWords = 512;
    info.furtherPoolWords = 512;
    info.poolPolicy = 1;
    info.arenaBytes = 64 * 1024;
    ASSERT_EQ(program->Initialize(info), 1);
    SmallMap small;
    ASSERT_TRUE(small.Build(image.get()));
    // Each pass and each tile raises the layer by one, so overlays and the upper
    // layer come after the tiles below them however the tiles are batched.
    small.map.SetGraphicsOptimizations(ICGraphics2d::IDisplayProgram::Mode_TreeLayered, program.get(), 1);

    env.BeginFrame(0xFF101010);
    env.g().DisplayListBegin(*program, ICGraphics2d::IDisplayProgram::Mode_TreeLayered);
    small.Paint(env.g());
    env.g().DisplayListEnd();
    EXPECT_RGB(env.Logical(30, 20), 0xFF101010);
    env.g().Run(*program);
    env.EndFrame();
    // Two raises a layer pass; the tiles' own raises are taken back after each block.
    EXPECT_EQ(program->GetLayer(), 4);
    golden::Check(GOLDEN_DIR, "tilemap_480x320", golden::ReadFrame(env.device().gl()));
}
