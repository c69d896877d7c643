/*
 * Draws scrolling tile layers and answers which cells lie under points and moving shapes.
 * SetLayerData attaches the caller's arrays to a layer and builds a table of tile positions in the
 * image. A cell above 0 names a block, one below 0 is a negated animation index whose current
 * frame names the block, and 0 is empty. CTileMap holds layers it does not own, passes them
 * elapsed time in HandleUpdate and paints them in the order added, a base pass and then an overlay
 * pass. The walks step through the map in 16.16 and collect distinct cells.
 */
#include "graphics/tilemap/CTileMap.h"

#include "graphics/device/ICGraphics.h"
#include "graphics/device/ICRenderSurface.h"
#include "platform/core/np_memory.h"
#include "platform/math/CMathFixed.h"

namespace {

// 1.0 in 16.16, which is also one pixel, the shortest length the walks accept.
constexpr int32_t kOne = 0x10000;

// Drawing is not interested in modes 4 and 5, whose programs advance their layers
// on their own.
constexpr uint32_t kAutoLayerModeA = 4;
constexpr uint32_t kAutoLayerModeB = 5;

// Rounds odd sizes up: 8 and 7 both give 4, and 1 gives 1, so a one-pixel tile still gets a walk
// step above zero.
int32_t HalfUp(int32_t v) { return (v + 1) / 2; }

// The length of a 16.16 vector in 16.16. The squares are summed on 64 bits: in
// 16.16 they overflow from about 181 pixels on, which real maps exceed.
int32_t Length(int32_t dx, int32_t dy) {
    // Each square carries 32 fraction bits and the root halves them, so the result is 16.16 again
    // without a shift: 3 and 4 pixels give 5.0, or 0x50000.
    const uint64_t sum = static_cast<uint64_t>(static_cast<int64_t>(dx) * dx) +
                         static_cast<uint64_t>(static_cast<int64_t>(dy) * dy);
    // floor(sqrt(sum)) by bisection; the root of two squared int32 is below 2^32.
    uint64_t lo = 0;
    uint64_t hi = uint64_t(1) << 32;
    while (lo < hi) {
        // Rounding up keeps mid at 1 or more, so the division below is defined, and lets lo = mid
        // make progress when lo and hi are neighbours.
        const uint64_t mid = (lo + hi + 1) / 2;
        if (mid <= sum / mid)
            lo = mid;
        else
            hi = mid - 1;
    }
    // Large differences can have a root beyond int32; the length saturates instead of turning
    // negative.
    return lo > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(lo);
}

// Divides two 16.16 values; b must not be zero, which callers ensure by rejecting lengths below
// kOne. The product needs 64 bits. 3.0 / 5.0 gives 39321, just under 0.6.
int32_t FixedDiv(int32_t a, int32_t b) {
    return static_cast<int32_t>((static_cast<int64_t>(a) * kOne) / b);
}

}  // namespace

// Layer.

CTileMapLayer::CTileMapLayer() : CClass(kClassId) {}

// The position table is the one allocation a layer owns; the image and the arrays passed to
// SetLayerData are left alone.
CTileMapLayer::~CTileMapLayer() { np_free(m_pTilePositions); }

// May be called again to replace the whole data set. Set the animation period and the paint
// callback afterwards, since both return to their defaults here. A result of 0 still attaches the
// new arrays, but no tile can be drawn.
int CTileMapLayer::SetLayerData(ICRenderSurface* image, int tileWidth, int tileHeight, int radiusFactor,
                                short* cells, int columns, int rows, tTileBlock* blocks, int blockCount,
                                tTileAnim* anims, int animCount, short* frames, int frameCount) {
    unsigned imageWidth = 0;
    unsigned imageHeight = 0;
    if (image) image->GetWidthAndHeight(imageWidth, imageHeight);
    m_pImage = image;
    m_tileWidth = tileWidth;
    m_tileHeight = tileHeight;
    // Partial tiles at the right and bottom edges do not count: a 100-pixel image with 32-pixel
    // tiles has 3 per row. A null image leaves 0.
    m_tilesPerRow = tileWidth > 0 ? static_cast<int32_t>(imageWidth) / tileWidth : 0;
    m_tileRows = tileHeight > 0 ? static_cast<int32_t>(imageHeight) / tileHeight : 0;
    m_tileSource = CRectangle(0, 0, static_cast<int16_t>(tileWidth), static_cast<int16_t>(tileHeight));
    // The radius keeps the fixed-point format of the factor: 0x8000 with a 32-pixel tile gives
    // 0x100000, which is 16.0 in 16.16.
    m_radius = radiusFactor * (tileWidth > tileHeight ? tileWidth : tileHeight);

    np_free(m_pTilePositions);
    m_pTilePositions = nullptr;
    const int32_t tiles = m_tilesPerRow * m_tileRows;
    int result = 1;
    if (tiles > 0) {
        m_pTilePositions = static_cast<TilePosition*>(np_malloc(tiles * static_cast<int>(sizeof(TilePosition))));
        if (m_pTilePositions) {
            for (int32_t i = 0; i < tiles; ++i) {
                // Tiles are numbered row by row. With 3 tiles of 32x32 per row, tile 5 lies at x
                // 64, y 32.
                m_pTilePositions[i].x = static_cast<uint16_t>((i % m_tilesPerRow) * tileWidth);
                m_pTilePositions[i].y = static_cast<uint16_t>((i / m_tilesPerRow) * tileHeight);
            }
        } else {
            // Zero counts make the range check in PaintTile refuse every index while there is no
            // table.
            m_tilesPerRow = 0;
            m_tileRows = 0;
            result = 0;
        }
    }
    m_halfTileWidth = HalfUp(tileWidth);
    m_halfTileHeight = HalfUp(tileHeight);
    // Half the smaller side in 16.16, so a walk running straight along a row or column cannot jump
    // over a cell.
    m_walkStep = (m_halfTileWidth < m_halfTileHeight ? m_halfTileWidth : m_halfTileHeight) << 16;
    m_pCells = cells;
    m_columns = columns;
    m_rows = rows;
    m_pBlocks = blocks;
    m_blockCount = blockCount;
    m_pAnims = anims;
    m_animCount = animCount;
    m_pFrames = frames;
    m_frameCount = frameCount;
    m_mapWidth = columns * tileWidth;
    m_mapHeight = rows * tileHeight;
    m_animPeriod = 100;
    m_animTime = 0;
    m_pPaintCallback = nullptr;
    m_paintContext = 0;
    return result;
}

void CTileMapLayer::SetAnimPeriod(int ms) {
    m_animPeriod = ms;
    m_animTime = 0;
}

// Animation indices start at 1 because cell value 0 already means empty. A bad index or a frame
// outside the table gives 0, which callers treat as no block.
short CTileMapLayer::GetAnimFrameBlockIndex(short anim) const {
    if (!m_pAnims || !m_pFrames || anim < 1 || anim >= m_animCount) return 0;
    const int32_t frame = m_pAnims[anim].current;
    if (frame < 0 || frame >= m_frameCount) return 0;
    return m_pFrames[frame];
}

short CTileMapLayer::GetBlockID(int column, int row) const {
    if (!m_pCells || column < 0 || row < 0 || column >= m_columns || row >= m_rows) return 0;
    const short cell = m_pCells[row * m_columns + column];
    // -32768 has no positive short, so the cast leaves it negative and the lookup returns 0.
    return cell < 0 ? GetAnimFrameBlockIndex(static_cast<short>(-cell)) : cell;
}

tTileBlock* CTileMapLayer::GetBlock(short id) const { return BlockInRange(id) ? &m_pBlocks[id] : nullptr; }

// Ignores positions outside the map and values that name no existing animation or block, so a
// stored value can be resolved later. The negation is done in int, where -32768 does not overflow.
void CTileMapLayer::SetMapCell(int column, int row, short value) {
    if (!m_pCells || column < 0 || row < 0 || column >= m_columns || row >= m_rows) return;
    if (value < 0) {
        const int k = -static_cast<int>(value);
        if (k >= m_animCount) return;
        m_pCells[row * m_columns + column] = value;
        // Animation state is shared by all cells that use it, so placing one more cell restarts
        // the others too.
        ResetAnim(static_cast<short>(k));
    } else if (value < m_blockCount) {
        m_pCells[row * m_columns + column] = value;
    }
}

bool CTileMapLayer::IsCollidable(short id) const {
    if (!BlockInRange(id)) return false;
    const uint8_t f = m_pBlocks[id].flags;
    return (f & tTileBlock::Corner_TopLeft) || (f & (tTileBlock::Corner_TopRight | tTileBlock::Corner_BottomRight));
}

int CTileMapLayer::GetRadius(short id) const { return IsCollidable(id) ? m_radius : 0; }

void CTileMapLayer::GetExtent(short id, CVector2d& out) const {
    if (IsCollidable(id))
        out = CVector2d(m_halfTileWidth << 16, m_halfTileHeight << 16);
    else
        out = CVector2d(0, 0);
}

// The corners come clockwise from the top left, with absent ones left out, so the array needs room
// for four. The bits are not in this order: bottom right is tested before bottom left.
void CTileMapLayer::GetBounds(short id, CVector2d* corners, int& count) const {
    count = 0;
    if (!BlockInRange(id) || !corners) return;
    const uint8_t f = m_pBlocks[id].flags;
    const int32_t hw = m_halfTileWidth << 16;
    const int32_t hh = m_halfTileHeight << 16;
    if (f & tTileBlock::Corner_TopLeft) corners[count++] = CVector2d(-hw, -hh);
    if (f & tTileBlock::Corner_TopRight) corners[count++] = CVector2d(hw, -hh);
    if (f & tTileBlock::Corner_BottomRight) corners[count++] = CVector2d(hw, hh);
    if (f & tTileBlock::Corner_BottomLeft) corners[count++] = CVector2d(-hw, hh);
}

// Takes whole map pixels and scales them by the scroll factors into layer pixels. With a factor of
// 0x8000 and 32-pixel tiles, x 200 becomes 100, which is column 3 with its centre at 112.
void CTileMapLayer::GetMapCellInfo(int x, int y, tMapCellInfo& info) {
    info.layer = this;
    info.line = 0;
    x = smult16(x, m_scrollX);
    y = smult16(y, m_scrollY);
    if (m_wrap) {
        if (m_mapWidth > 0) x %= m_mapWidth;
        if (m_mapHeight > 0) y %= m_mapHeight;
    }
    if (x >= 0 && y >= 0 && x < m_mapWidth && y < m_mapHeight && m_tileWidth > 0 && m_tileHeight > 0) {
        info.column = x / m_tileWidth;
        info.row = y / m_tileHeight;
        info.x = m_halfTileWidth + info.column * m_tileWidth;
        info.y = m_halfTileHeight + info.row * m_tileHeight;
    } else {
        // No real centre is negative, so -1 marks a point off the map. WalkLine compares these
        // values too and therefore keeps at most one such entry, which its callers must expect.
        info.x = info.y = info.column = info.row = -1;
    }
}

void CTileMapLayer::GetMapCellInfoByIndex(int column, int row, tMapCellInfo& info) {
    info.layer = this;
    info.line = 0;
    if (column >= 0 && row >= 0 && column < m_columns && row < m_rows) {
        info.column = column;
        info.row = row;
        info.x = m_halfTileWidth + column * m_tileWidth;
        info.y = m_halfTileHeight + row * m_tileHeight;
    } else {
        info.x = info.y = 0;
        info.column = info.row = -1;
    }
}

// Samples the line at a fixed step and also at its far end: 20 pixels with a step of 8 reads
// points at 0, 8, 16 and 20. A cell whose corner is crossed for less than a step can fall between
// samples.
int CTileMapLayer::WalkLine(const CVector2d& from, const CVector2d& to, tMapCellInfo* cells, int capacity,
                            int start) {
    const int32_t dx = to.x - from.x;
    const int32_t dy = to.y - from.y;
    const int32_t length = Length(dx, dy);
    // Also keeps the divisions below away from a zero length.
    if (length < kOne || !cells) return start;
    const int32_t ux = FixedDiv(dx, length);
    const int32_t uy = FixedDiv(dy, length);
    int32_t step = m_walkStep < length ? m_walkStep : length;
    int32_t walked = 0;
    int64_t px = from.x;
    int64_t py = from.y;
    int count = start;
    while (count < capacity && step > 0) {
        // The next free slot doubles as scratch space: a duplicate is written there and then
        // overwritten, so entries at or past the returned count hold no result.
        tMapCellInfo& entry = cells[count];
        // The shift rounds down, so -0.5 becomes -1 and stays off the map instead of landing in
        // cell 0.
        GetMapCellInfo(static_cast<int>(px >> 16), static_cast<int>(py >> 16), entry);
        bool seen = false;
        for (int i = 0; i < count && !seen; ++i) seen = cells[i].x == entry.x && cells[i].y == entry.y;
        if (!seen) ++count;
        // Shortens the last step to land on the end. Once that point has been read the step is 0
        // and the loop ends.
        if (length - walked < step) step = length - walked;
        px += smult16(ux, step);
        py += smult16(uy, step);
        walked += step;
    }
    return count;
}

// Moves the segment a-b along the sweep and runs WalkLine at each stop, so the area is covered by
// parallel lines no further apart than the walk step.
int CTileMapLayer::WalkArea(const CVector2d& a, const CVector2d& b, const CVector2d& sweep, tMapCellInfo* cells,
                            int capacity, int start) {
    const int32_t length = Length(sweep.x, sweep.y);
    if (length < kOne || !cells) return start;
    const int32_t ux = FixedDiv(sweep.x, length);
    const int32_t uy = FixedDiv(sweep.y, length);
    int32_t step = m_walkStep < length ? m_walkStep : length;
    int32_t walked = 0;
    CVector2d e0 = a;
    CVector2d e1 = b;
    int count = start;
    for (int segment = 0;; ++segment) {
        const int before = count;
        count = WalkLine(e0, e1, cells, capacity, count);
        // Only cells new to this line are labelled, so a cell crossed by several lines keeps the
        // number of the first, the one nearest the start of the sweep.
        for (int i = before; i < count; ++i) cells[i].line = segment;
        if (count >= capacity) break;
        if (length - walked < step) step = length - walked;
        // A remainder under one pixel is not worth another line; this is also the exit once the
        // whole sweep is done.
        if (step < kOne) break;
        const int32_t mx = smult16(ux, step);
        const int32_t my = smult16(uy, step);
        e0 = CVector2d(e0.x + mx, e0.y + my);
        e1 = CVector2d(e1.x + mx, e1.y + my);
        walked += step;
    }
    return count;
}

// Sweeps the object's diameter, placed across its direction of motion. For radius 16 and a motion
// of 32 pixels to the right, the line runs from 16 below to 16 above the centre and is swept 48
// pixels.
int CTileMapLayer::WalkObj(const CVector2d& centre, int radius, const CVector2d& motion, tMapCellInfo* cells,
                           int capacity, int start) {
    const int32_t length = Length(motion.x, motion.y);
    if (length < kOne) return start;
    const int32_t ux = FixedDiv(motion.x, length);
    const int32_t uy = FixedDiv(motion.y, length);
    const CVector2d a(centre.x - smult16(radius, uy), centre.y + smult16(radius, ux));
    const CVector2d b(centre.x + smult16(radius, uy), centre.y - smult16(radius, ux));
    // The line starts at the centre, so the extra radius is needed to reach cells touched by the
    // object's front edge at the end of the motion.
    const int32_t reach = length + radius;
    const CVector2d sweep(smult16(ux, reach), smult16(uy, reach));
    return WalkArea(a, b, sweep, cells, capacity, start);
}

// Animation.

void CTileMapLayer::StepAnim(tTileAnim& a) {
    // The end index is exclusive, so this is the last frame shown.
    const int last = a.end - 1;
    switch (a.mode) {
    case tTileAnim::Mode_LoopForward: a.current = a.current + 1 > last ? a.first : a.current + 1; break;
    case tTileAnim::Mode_LoopBackward: a.current = a.current - 1 < a.first ? last : a.current - 1; break;
    // After its last frame the animation shows the first one again and stops there, until
    // ResetAnim restarts it.
    case tTileAnim::Mode_OnceForward:
        if (a.current < last) {
            ++a.current;
        } else {
            a.current = a.first;
            a.countdown = tTileAnim::kStopped;
        }
        break;
    // Stays on the last frame without being marked stopped; its countdown goes on with no visible
    // effect.
    case tTileAnim::Mode_OnceForwardHold:
        if (a.current < last) ++a.current;
        break;
    // Turning round uses up a step, so the end frames last twice as long: frames 0 to 2 run 0, 1,
    // 2, 2, 1, 0, 0, 1. The direction is stored in the mode itself.
    case tTileAnim::Mode_PingPongForward:
        if (a.current < last)
            ++a.current;
        else
            a.mode = tTileAnim::Mode_PingPongBackward;
        break;
    case tTileAnim::Mode_PingPongBackward:
        if (a.current > a.first)
            --a.current;
        else
            a.mode = tTileAnim::Mode_PingPongForward;
        break;
    default: a.countdown = tTileAnim::kStopped; break;
    }
}

void CTileMapLayer::HandleAnim(int elapsedMs) {
    // Without a period no tick can ever be taken off (the loop would never end).
    if (!m_pAnims || m_animPeriod <= 0) return;
    // One clock for the layer: every running animation takes the ticks that passed.
    // Fed once per animation, a stopped animation left its time to the next one,
    // which then ran faster.
    m_animTime += elapsedMs;
    // The remainder is kept for the next call: with a period of 100, 70 left over and 250 elapsed,
    // 3 ticks pass and 20 ms remain.
    const int ticks = m_animTime / m_animPeriod;
    m_animTime -= ticks * m_animPeriod;
    for (int k = 1; k < m_animCount; ++k) {
        tTileAnim& a = m_pAnims[k];
        for (int t = 0; t < ticks && a.countdown != tTileAnim::kStopped; ++t) {
            // Computed in int because a countdown of 0 would wrap as a byte; 0 and 1 both step on
            // this tick. Durations must stay below 127, as a countdown that reaches that value
            // reads as kStopped.
            const int left = static_cast<int>(a.countdown) - 1;
            if (left > 0) {
                a.countdown = static_cast<uint8_t>(left);
                continue;
            }
            StepAnim(a);
            if (a.countdown != tTileAnim::kStopped) a.countdown = a.duration;
        }
    }
}

void CTileMapLayer::ResetAnim(short anim) {
    if (!m_pAnims || anim < 1 || anim >= m_animCount) return;
    tTileAnim& a = m_pAnims[anim];
    switch (a.mode) {
    // A ping-pong animation changes its mode while running, so a reset restarts it from the end
    // that suits its present direction.
    case tTileAnim::Mode_LoopBackward:
    case tTileAnim::Mode_PingPongBackward: a.current = a.end - 1; break;
    // Mode 0 shows its first frame; StepAnim then stops it when the countdown runs out.
    case 0:
    case tTileAnim::Mode_LoopForward:
    case tTileAnim::Mode_OnceForward:
    case tTileAnim::Mode_OnceForwardHold:
    case tTileAnim::Mode_PingPongForward: a.current = a.first; break;
    default: break;
    }
    a.countdown = a.duration;
}

// Painting.

void CTileMapLayer::RaiseDisplayProgramLayer() {
    // The raise is relative to the current value, so repeated calls stack up until someone sets
    // the layer back.
    if (m_pDisplayProgram && m_displayProgramLayerOffset)
        m_pDisplayProgram->SetLayer(m_pDisplayProgram->GetLayer() + m_displayProgramLayerOffset);
}

// Draws the cells under the view for the passes named in flags. The origin is in map pixels and is
// scaled by the scroll factors here, which gives layers their different speeds. Visibility is
// checked by CTileMap, not here.
void CTileMapLayer::PaintLayer(CRectangle& rect, int originX, int originY, int flags) {
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (!g || !m_pCells || m_tileWidth <= 0 || m_tileHeight <= 0) return;
    m_pRenderer = g;
    g->PushTransform();
    // Rounded up, and the loops below run one further, because a scrolled view can cut a tile at
    // both edges: a width of 320 with 32-pixel tiles draws 11 columns.
    const int visibleColumns = (rect.width + m_tileWidth - 1) / m_tileWidth;
    const int visibleRows = (rect.height + m_tileHeight - 1) / m_tileHeight;
    int lox = smult16(originX, m_scrollX);
    int loy = smult16(originY, m_scrollY);
    if (m_wrap) {
        if (m_mapWidth > 0) lox %= m_mapWidth;
        if (m_mapHeight > 0) loy %= m_mapHeight;
    }
    // Runs before any cell of the pass, and gets the map origin before scroll scaling. It sits
    // inside the pushed transform, which is popped at the end.
    if ((flags & Paint_Overlay) && m_pPaintCallback) {
        const tTilePaintOrigin origin = {originX, originY, rect.width, rect.height};
        m_pPaintCallback(m_layerIndex, rect, origin, 0, 0, m_paintContext);
    }
    const int firstColumn = lox / m_tileWidth;
    const int firstRow = loy / m_tileHeight;
    // Zero or negative for an origin inside the map: at 70 with 32-pixel tiles, column 2 starts at
    // -6.
    const int startX = firstColumn * m_tileWidth - lox;
    int y = firstRow * m_tileHeight - loy;
    const bool keepLayer = m_pDisplayProgram && m_displayProgramMode != kAutoLayerModeA &&
                           m_displayProgramMode != kAutoLayerModeB;
    int row = firstRow;
    for (int r = 0; r <= visibleRows; ++r, ++row, y += m_tileHeight) {
        if (row >= m_rows) {
            if (!m_wrap) break;
            row = 0;
        }
        int column = firstColumn;
        int x = startX;
        for (int c = 0; c <= visibleColumns; ++c, ++column, x += m_tileWidth) {
            if (column >= m_columns) {
                if (!m_wrap) break;
                column = 0;
            }
            // A negative scroll factor can put the origin before the map.
            if (row < 0 || column < 0) continue;
            short block = m_pCells[row * m_columns + column];
            if (block < 0) block = GetAnimFrameBlockIndex(static_cast<short>(-block));
            if (block <= 0) continue;
            // PaintBlock raises the program's layer for each tile. Restoring it per block makes
            // all blocks start from the same value instead of climbing across the map.
            const int saved = keepLayer ? m_pDisplayProgram->GetLayer() : 0;
            PaintBlock(rect, block, x, y, flags);
            if (keepLayer) m_pDisplayProgram->SetLayer(saved);
        }
    }
    g->PopTransform();
}

void CTileMapLayer::PaintBlock(CRectangle& rect, short block, int x, int y, int flags) {
    if (!BlockInRange(block)) return;
    const tTileBlock& b = m_pBlocks[block];
    // Tile 0 means none here, so the first tile of the image cannot be shown through a block.
    if ((flags & Paint_Base) && b.baseTile > 0) {
        RaiseDisplayProgramLayer();
        PaintTile(rect, b.baseTile, x, y, flags);
    }
    if (flags & Paint_Overlay) {
        for (int32_t tile : b.overlayTiles) {
            if (tile <= 0) continue;
            // Puts each overlay above the one before: from layer 10 with an offset of 2, three
            // overlays use 12, 14 and 16.
            RaiseDisplayProgramLayer();
            PaintTile(rect, tile, x, y, flags);
        }
    }
}

void CTileMapLayer::PaintTile(CRectangle&, int tile, int x, int y, int) {
    ICGraphics2d* g = m_pRenderer ? m_pRenderer : ICGraphics2d::GetInstance();
    // A tile index beyond the image has no position to draw from.
    if (!g || !m_pImage || !m_pTilePositions || tile < 0 || tile >= m_tilesPerRow * m_tileRows) return;
    // The size was set by SetLayerData; only the position changes from tile to tile.
    m_tileSource.x = static_cast<int16_t>(m_pTilePositions[tile].x);
    m_tileSource.y = static_cast<int16_t>(m_pTilePositions[tile].y);
    g->PushTransform();
    // Whole pixels to 16.16, by multiplication because x and y can be negative.
    g->Translate(x * 0x10000, y * 0x10000);
    g->Draw(*m_pImage, ICGraphics2d::Flip_None, &m_tileSource);
    g->PopTransform();
}

// Map.

CTileMap::CTileMap() : CClass(kClassId) {
    // Without a device or target the view stays 0x0 until SetRect is called.
    unsigned w = 0;
    unsigned h = 0;
    ICGraphics* device = ICGraphics::GetInstance();
    if (ICRenderSurface* target = device ? device->GetTargetSurface() : nullptr) target->GetWidthAndHeight(w, h);
    m_view = CRectangle(0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h));
}

// Call this before SetWorldSize, which derives the visible size from the view; changing the view
// alone does not update it.
void CTileMap::SetRect(CRectangle& rect) { m_view = rect; }

void CTileMap::SetWorldSize(int width, int height) {
    m_worldWidth = width;
    m_worldHeight = height;
    m_visibleWidth = m_view.width < width ? m_view.width : width;
    m_visibleHeight = m_view.height < height ? m_view.height : height;
    m_originX = 0;
    m_originY = 0;
}

void CTileMap::SetOrigin(int x, int y) {
    // The largest origin is one short of the difference: a world of 1000 with 320 visible stops at
    // 679, the same limit CanScrollRight and CanScrollDown use.
    if (x + m_visibleWidth >= m_worldWidth) x = m_worldWidth - m_visibleWidth - 1;
    if (y + m_visibleHeight >= m_worldHeight) y = m_worldHeight - m_visibleHeight - 1;
    // Checked last: a world no wider than the view left the rule above at -1.
    m_originX = x < 0 ? 0 : x;
    m_originY = y < 0 ? 0 : y;
}

// The map stores the pointer and never deletes the layer, which must outlive its use here. The
// position in the list is both the layer's index and its place in the paint order.
int CTileMap::AddLayer(CTileMapLayer* layer) {
    if (!layer || m_layerCount >= kMaxLayers) return 0;
    layer->m_layerIndex = m_layerCount;
    // Gives a late layer the settings SetGraphicsOptimizations already handed to the others.
    layer->m_displayProgramMode = m_displayProgramMode;
    layer->m_pDisplayProgram = m_pDisplayProgram;
    layer->m_displayProgramLayerOffset = m_displayProgramLayerOffset;
    m_layers[m_layerCount++] = layer;
    return 1;
}

CTileMapLayer* CTileMap::GetLayer(int index) const {
    return index >= 0 && index < m_layerCount ? m_layers[index] : nullptr;
}

void CTileMap::SetGraphicsOptimizations(uint32_t mode, ICGraphics2d::IDisplayProgram* program, int layerOffset) {
    m_displayProgramMode = mode;
    m_pDisplayProgram = program;
    m_displayProgramLayerOffset = layerOffset;
    for (int i = 0; i < m_layerCount; ++i) {
        m_layers[i]->m_displayProgramMode = mode;
        m_layers[i]->m_pDisplayProgram = program;
        m_layers[i]->m_displayProgramLayerOffset = layerOffset;
    }
}

// Hidden layers advance too, so their animations are still in step when shown again.
void CTileMap::HandleUpdate(int elapsedMs) {
    for (int i = 0; i < m_layerCount; ++i) m_layers[i]->HandleAnim(elapsedMs);
}

void CTileMap::RaiseDisplayProgramLayer() {
    if (m_pDisplayProgram && m_displayProgramLayerOffset)
        m_pDisplayProgram->SetLayer(m_pDisplayProgram->GetLayer() + m_displayProgramLayerOffset);
}

void CTileMap::Paint() {
    for (int i = 0; i < m_layerCount; ++i) PaintLayer(i, 0);
}

// Two passes put all overlays of a layer after all its base tiles, whichever cells they belong to.
// The map's raises add up: with offset 1 from 0, and blocks restoring the value, the passes of two
// layers begin at 1, 2, 3 and 4.
void CTileMap::PaintLayer(int index, int) {
    CTileMapLayer* layer = GetLayer(index);
    if (!layer || !layer->m_visible) return;
    RaiseDisplayProgramLayer();
    layer->PaintLayer(m_view, m_originX, m_originY, CTileMapLayer::Paint_Base);
    RaiseDisplayProgramLayer();
    layer->PaintLayer(m_view, m_originX, m_originY, CTileMapLayer::Paint_Overlay);
}

// Runs a single pass, so a caller can draw something between base and overlay. With both flags,
// each cell's overlays follow its own base tile directly.
void CTileMap::PaintLayerPortion(int index, int flags) {
    CTileMapLayer* layer = GetLayer(index);
    if (!layer || !layer->m_visible) return;
    RaiseDisplayProgramLayer();
    layer->PaintLayer(m_view, m_originX, m_originY, flags);
}
