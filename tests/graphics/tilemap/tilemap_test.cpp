// Tile maps without GL: the recording renderer notes every tile drawn with its
// position and source rectangle.
#include "graphics/tilemap/CTileMap.h"

#include "support/Recording2dFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t kOne = 0x10000;

tTileBlock Block(int base, uint8_t flags = 0, int overlay = 0) {
    tTileBlock b = {};
    b.baseTile = base;
    b.overlayTiles[0] = overlay;
    b.flags = flags;
    return b;
}

tTileAnim Anim(uint8_t mode, int first, int end, uint8_t duration = 1) {
    tTileAnim a = {};
    a.mode = mode;
    a.duration = duration;
    a.first = first;
    a.end = end;
    return a;
}

class TileMap : public Recording2dFixture {
protected:
    void SetUp() override {
        Recording2dFixture::SetUp();
        // Four blocks: none, a plain one, a collidable one with an overlay, one
        // with only the bottom-left corner (not collidable).
        blocks = {Block(0), Block(1), Block(2, 0x0F, 5), Block(3, 0x04)};
        anims = {Anim(0, 0, 0), Anim(tTileAnim::Mode_LoopForward, 0, 2, 1)};
        frames = {1, 2};
        cells.assign(8 * 4, 1);
        ASSERT_EQ(layer.SetLayerData(&image, 32, 32, 1, cells.data(), 8, 4, blocks.data(),
                                     static_cast<int>(blocks.size()), anims.data(), static_cast<int>(anims.size()),
                                     frames.data(), static_cast<int>(frames.size())),
                  1);
    }

    SizedSurface image{100, 64};
    std::vector<tTileBlock> blocks;
    std::vector<tTileAnim> anims;
    std::vector<short> frames;
    std::vector<short> cells;
    CTileMapLayer layer;
};

}  // namespace

TEST_F(TileMap, LayerDataAndBlocks) {
    EXPECT_EQ(layer.m_tilesPerRow, 3);
    EXPECT_EQ(layer.m_tileRows, 2);
    EXPECT_EQ(layer.m_pTilePositions[4].x, 32);
    EXPECT_EQ(layer.m_pTilePositions[4].y, 32);
    EXPECT_EQ(layer.m_mapWidth, 256);
    EXPECT_EQ(layer.m_mapHeight, 128);
    EXPECT_EQ(layer.m_walkStep, 16 * kOne);
    EXPECT_EQ(layer.m_animPeriod, 100);

    EXPECT_EQ(layer.GetBlock(0), nullptr);
    EXPECT_EQ(layer.GetBlock(4), nullptr);
    EXPECT_EQ(layer.GetBlock(2), &blocks[2]);
    EXPECT_TRUE(layer.IsCollidable(2));
    EXPECT_FALSE(layer.IsCollidable(3));
    EXPECT_FALSE(layer.IsCollidable(7));
    EXPECT_EQ(layer.GetRadius(2), 32);
    EXPECT_EQ(layer.GetRadius(1), 0);
    CVector2d extent;
    layer.GetExtent(2, extent);
    EXPECT_EQ(extent.x, 16 * kOne);
    layer.GetExtent(3, extent);
    EXPECT_EQ(extent.x, 0);
    CVector2d corners[4];
    int count = -1;
    layer.GetBounds(2, corners, count);
    ASSERT_EQ(count, 4);
    // Top-left, top-right, bottom-right, bottom-left.
    EXPECT_EQ(corners[1].x, 16 * kOne);
    EXPECT_EQ(corners[1].y, -16 * kOne);
    EXPECT_EQ(corners[3].x, -16 * kOne);
    EXPECT_EQ(corners[3].y, 16 * kOne);
    layer.GetBounds(3, corners, count);
    EXPECT_EQ(count, 1);

    // Cells: values outside the blocks or animations are refused.
    layer.SetMapCell(1, 0, 3);
    EXPECT_EQ(layer.GetBlockID(1, 0), 3);
    layer.SetMapCell(1, 0, 4);
    layer.SetMapCell(1, 0, -2);
    layer.SetMapCell(9, 0, 2);
    EXPECT_EQ(layer.GetBlockID(1, 0), 3);
    EXPECT_EQ(layer.GetBlockID(-1, 0), 0);
    layer.SetMapCell(2, 0, -1);
    EXPECT_EQ(cells[2], -1);
    EXPECT_EQ(layer.GetBlockID(2, 0), 1);
}

TEST_F(TileMap, CellLookupByPositionAndIndex) {
    tMapCellInfo info;
    layer.GetMapCellInfo(40, 70, info);
    EXPECT_EQ(info.layer, &layer);
    EXPECT_EQ(info.column, 1);
    EXPECT_EQ(info.row, 2);
    EXPECT_EQ(info.x, 48);
    EXPECT_EQ(info.y, 80);
    layer.GetMapCellInfo(-1, 5, info);
    EXPECT_EQ(info.x, -1);
    EXPECT_EQ(info.y, -1);
    EXPECT_EQ(info.column, -1);
    EXPECT_EQ(info.row, -1);
    layer.GetMapCellInfoByIndex(8, 0, info);
    EXPECT_EQ(info.x, 0);
    EXPECT_EQ(info.column, -1);
    layer.GetMapCellInfoByIndex(7, 3, info);
    EXPECT_EQ(info.x, 240);
    EXPECT_EQ(info.y, 112);

    // Wrapping repeats the map; 256 + 257 = 513 on a 512-wide map is column 0.
    std::vector<short> wide(16 * 4, 1);
    layer.SetLayerData(&image, 32, 32, 1, wide.data(), 16, 4, blocks.data(), 4, anims.data(), 2, frames.data(), 2);
    layer.m_wrap = 1;
    layer.GetMapCellInfo(513, 0, info);
    EXPECT_EQ(info.column, 0);
    // Scroll factors scale the position first.
    layer.m_wrap = 0;
    layer.m_scrollX = kOne / 2;
    layer.GetMapCellInfo(100, 0, info);
    EXPECT_EQ(info.column, 1);
}

TEST_F(TileMap, WalksFindEachCellOnce) {
    tMapCellInfo found[16] = {};
    // Across row 0 through three cells, then back over them: nothing new.
    int n = layer.WalkLine(CVector2d(10 * kOne, 5 * kOne), CVector2d(90 * kOne, 5 * kOne), found, 16, 0);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(found[0].column, 0);
    EXPECT_EQ(found[1].column, 1);
    EXPECT_EQ(found[2].column, 2);
    n = layer.WalkLine(CVector2d(90 * kOne, 5 * kOne), CVector2d(10 * kOne, 5 * kOne), found, 16, n);
    EXPECT_EQ(n, 3);
    // Shorter than one unit: nothing.
    EXPECT_EQ(layer.WalkLine(CVector2d(0, 0), CVector2d(kOne / 2, 0), found, 16, 0), 0);
    // The capacity bounds what is written.
    EXPECT_EQ(layer.WalkLine(CVector2d(10 * kOne, 5 * kOne), CVector2d(200 * kOne, 5 * kOne), found, 2, 0), 2);
    // A long diagonal: the squared length is beyond 16.16, the walk still reaches
    // the far corner cell.
    n = layer.WalkLine(CVector2d(1 * kOne, 1 * kOne), CVector2d(250 * kOne, 120 * kOne), found, 16, 0);
    ASSERT_GT(n, 0);
    EXPECT_EQ(found[n - 1].column, 7);
    EXPECT_EQ(found[n - 1].row, 3);

    // A swept area: the segment (10,5)-(10,60) moved right by 40 pixels covers
    // columns 0 and 1 of rows 0 and 1, each entry marked with its segment.
    n = layer.WalkArea(CVector2d(10 * kOne, 5 * kOne), CVector2d(10 * kOne, 60 * kOne), CVector2d(40 * kOne, 0),
                       found, 16, 0);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(found[0].line, 0);
    EXPECT_EQ(found[1].line, 0);
    EXPECT_EQ(found[2].column, 1);
    EXPECT_GT(found[2].line, 0);

    // A round object of radius 8 moving right from (20, 48): rows 1 only (40..56),
    // columns 0 to 2 (20 + 40 + 8 = 68).
    n = layer.WalkObj(CVector2d(20 * kOne, 48 * kOne), 8 * kOne, CVector2d(40 * kOne, 0), found, 16, 0);
    ASSERT_EQ(n, 3);
    for (int i = 0; i < n; ++i) EXPECT_EQ(found[i].row, 1);
    EXPECT_EQ(found[2].column, 2);
    EXPECT_EQ(layer.WalkObj(CVector2d(20 * kOne, 48 * kOne), 8 * kOne, CVector2d(0, 0), found, 16, 5), 5);
}

TEST_F(TileMap, AnimationModes) {
    struct Case {
        uint8_t mode;
        std::vector<int> frames;  // after each tick, from the reset frame
    };
    const Case kCases[] = {
        {tTileAnim::Mode_LoopForward, {2, 3, 4, 2, 3, 4, 2}},
        {tTileAnim::Mode_LoopBackward, {4, 3, 2, 4, 3, 2, 4}},
        {tTileAnim::Mode_OnceForward, {2, 3, 4, 2, 2, 2, 2}},
        {tTileAnim::Mode_OnceForwardHold, {2, 3, 4, 4, 4, 4, 4}},
        // Each end frame lasts two ticks.
        {tTileAnim::Mode_PingPongForward, {2, 3, 4, 4, 3, 2, 2, 3}},
        {tTileAnim::Mode_PingPongBackward, {4, 3, 2, 2, 3, 4, 4, 3}},
        {9, {2, 2, 2}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        std::vector<tTileAnim> a = {Anim(0, 0, 0), Anim(c.mode, 2, 5, 1)};
        a[1].current = 2;
        std::vector<short> table = {0, 0, 1, 2, 3};
        layer.SetLayerData(&image, 32, 32, 1, cells.data(), 8, 4, blocks.data(), 4, a.data(), 2, table.data(), 5);
        layer.ResetAnim(1);
        std::vector<int> seen = {a[1].current};
        for (size_t i = 1; i < c.frames.size(); ++i) {
            layer.HandleAnim(100);
            seen.push_back(a[1].current);
        }
        EXPECT_EQ(seen, c.frames);
    }

    // A frame lasting 3 ticks at 50 ms a tick advances every 150 ms, however the
    // time comes in; a stopped animation does not speed the others up.
    std::vector<tTileAnim> two = {Anim(0, 0, 0), Anim(tTileAnim::Mode_LoopForward, 0, 4, 3),
                                  Anim(tTileAnim::Mode_LoopForward, 0, 4, 3)};
    std::vector<short> table = {1, 2, 3, 1};
    layer.SetLayerData(&image, 32, 32, 1, cells.data(), 8, 4, blocks.data(), 4, two.data(), 3, table.data(), 4);
    layer.SetAnimPeriod(50);
    layer.ResetAnim(1);
    layer.ResetAnim(2);
    two[1].countdown = tTileAnim::kStopped;
    for (int i = 0; i < 15; ++i) layer.HandleAnim(30);  // 450 ms
    EXPECT_EQ(two[2].current, 3);
    EXPECT_EQ(two[1].current, 0);
    EXPECT_EQ(layer.GetAnimFrameBlockIndex(2), 1);
    // Without a period nothing moves (and nothing hangs).
    layer.SetAnimPeriod(0);
    layer.HandleAnim(1000);
    EXPECT_EQ(two[2].current, 3);
}

TEST_F(TileMap, ScrollingAndLayers) {
    CTileMap map;
    CRectangle view(0, 0, 320, 240);
    map.SetRect(view);
    map.SetWorldSize(1000, 240);
    map.SetOrigin(700, 0);
    EXPECT_EQ(map.GetOriginX(), 679);
    EXPECT_FALSE(map.CanScrollRight());
    EXPECT_TRUE(map.CanScrollLeft());
    map.SetOrigin(-5, 0);
    EXPECT_EQ(map.GetOriginX(), 0);
    EXPECT_FALSE(map.CanScrollLeft());
    // As wide (and as high) as the view: the origin stays at 0, not -1.
    map.SetOrigin(0, 0);
    EXPECT_EQ(map.GetOriginY(), 0);
    map.SetWorldSize(320, 240);
    map.SetOrigin(0, 0);
    EXPECT_EQ(map.GetOriginX(), 0);
    EXPECT_FALSE(map.CanScrollRight());

    CTileMapLayer extra[9];
    for (int i = 0; i < 8; ++i) EXPECT_EQ(map.AddLayer(&extra[i]), 1);
    EXPECT_EQ(map.AddLayer(&extra[8]), 0);
    EXPECT_EQ(map.GetLayer(7), &extra[7]);
    EXPECT_EQ(map.GetLayer(8), nullptr);
    EXPECT_EQ(extra[7].m_layerIndex, 7);
    EXPECT_EQ(extra[8].m_layerIndex, 0);
}

TEST_F(TileMap, PaintDrawsVisibleTilesAtTheirPlaces) {
    // Column 1 of row 0 holds the collidable block with an overlay, column 2 an
    // animated one.
    cells[1] = 2;
    cells[2] = -1;
    CTileMap map;
    CRectangle view(0, 0, 64, 32);
    map.SetRect(view);
    map.SetWorldSize(256, 128);
    ASSERT_EQ(map.AddLayer(&layer), 1);
    map.SetOrigin(16, 0);
    map.Paint();
    EXPECT_TRUE(renderer.Balanced());
    // Base pass: columns 0 to 2 (x -16, 16, 48), rows 0 and 1; overlay pass: one tile.
    ASSERT_EQ(renderer.surfaces.size(), 3u * 2u + 1u);
    EXPECT_EQ(renderer.surfaces[0].x, -16);
    EXPECT_EQ(renderer.surfaces[0].y, 0);
    EXPECT_EQ(renderer.surfaces[0].source, CRectangle(32, 0, 32, 32));
    EXPECT_EQ(renderer.surfaces[1].x, 16);
    EXPECT_EQ(renderer.surfaces[1].source, CRectangle(64, 0, 32, 32));
    // The animation's frame 0 is block 1.
    EXPECT_EQ(renderer.surfaces[2].source, CRectangle(32, 0, 32, 32));
    EXPECT_EQ(renderer.surfaces[3].y, 32);
    EXPECT_EQ(renderer.surfaces[6].x, 16);
    EXPECT_EQ(renderer.surfaces[6].source, CRectangle(64, 32, 32, 32));

    // After one tick the animation shows block 2's tile.
    map.HandleUpdate(100);
    renderer.surfaces.clear();
    map.PaintLayerPortion(0, CTileMapLayer::Paint_Base);
    ASSERT_EQ(renderer.surfaces.size(), 6u);
    EXPECT_EQ(renderer.surfaces[2].source, CRectangle(64, 0, 32, 32));

    // Invisible layers and unknown indexes paint nothing.
    renderer.surfaces.clear();
    layer.m_visible = 0;
    map.Paint();
    map.PaintLayer(3, 0);
    EXPECT_TRUE(renderer.surfaces.empty());
}
