#pragma once
// Layered, scrolling tile maps: each layer draws a grid of cells from one tile
// image, with animated cells, optional wrap-around and collision shapes per block,
// and walks that list the cells a line, a swept area or a moving round object
// touches. The caller owns the cells, blocks, animations and frame table.
#include <cstdint>

#include "graphics/render2d/ICGraphics2d.h"
#include "math/CVector2d.h"
#include "platform/core/CClass.h"
#include "platform/math/CRectangle.h"

class CTileMapLayer;
class ICRenderSurface;

struct tTileBlock {
    // The tile drawn in the base pass; 0 none.
    int32_t baseTile;
    // Drawn in the overlay pass; 0 none.
    int32_t overlayTiles[3];
    uint8_t unused[15];
    // Corners of the collision box (Corner_*); Flag_Painter is only passed on.
    uint8_t flags;

    enum : uint8_t {
        Corner_TopLeft = 0x01,
        Corner_TopRight = 0x02,
        Corner_BottomLeft = 0x04,
        Corner_BottomRight = 0x08,
        Flag_Painter = 0x10,
    };
};
static_assert(sizeof(tTileBlock) == 32, "block records are 32 bytes");

struct tTileAnim {
    enum : uint8_t {
        Mode_LoopForward = 1,
        Mode_LoopBackward = 2,
        Mode_OnceForward = 3,
        Mode_OnceForwardHold = 4,
        Mode_PingPongForward = 5,
        Mode_PingPongBackward = 6,
    };
    // The countdown of a stopped animation.
    static constexpr uint8_t kStopped = 127;

    uint8_t mode;
    // Animation ticks a frame lasts.
    uint8_t duration;
    uint8_t countdown;
    uint8_t reserved;
    // Indexes the frame table.
    int32_t current;
    int32_t first;
    // Exclusive.
    int32_t end;
};
static_assert(sizeof(tTileAnim) == 16, "animation records are 16 bytes");

struct tMapCellInfo {
    CTileMapLayer* layer;
    // The cell's centre in layer pixels.
    int32_t x;
    int32_t y;
    int32_t column;
    int32_t row;
    // The line of a walk that found the cell; 0 otherwise.
    int32_t line;
};

// What a layer's paint callback receives about the view.
struct tTilePaintOrigin {
    int32_t originX;
    int32_t originY;
    int32_t width;
    int32_t height;
};

class CTileMapLayer : public CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("CTileMapLayer", 0);  // 0xB6DC4083

    enum PaintFlags { Paint_Base = 1, Paint_Overlay = 2 };

    // Called before a layer's overlay pass: layer index, the view rectangle, the
    // view's origin and size, two zeros, the context.
    typedef void (*PaintCallback)(int layer, CRectangle& rect, const tTilePaintOrigin& origin, int, int,
                                  uintptr_t context);

    CTileMapLayer();
    ~CTileMapLayer() override;
    CTileMapLayer(const CTileMapLayer&) = delete;
    CTileMapLayer& operator=(const CTileMapLayer&) = delete;

    // 1, or 0 when the tile-position table cannot be allocated.
    int SetLayerData(ICRenderSurface* image, int tileWidth, int tileHeight, int radiusFactor, short* cells,
                     int columns, int rows, tTileBlock* blocks, int blockCount, tTileAnim* anims, int animCount,
                     short* frames, int frameCount);
    void SetAnimPeriod(int ms);

    short GetAnimFrameBlockIndex(short anim) const;
    short GetBlockID(int column, int row) const;
    tTileBlock* GetBlock(short id) const;
    void SetMapCell(int column, int row, short value);

    bool IsCollidable(short id) const;
    int GetRadius(short id) const;
    void GetExtent(short id, CVector2d& out) const;
    // Up to four corners, 16.16 relative to the tile centre.
    void GetBounds(short id, CVector2d* corners, int& count) const;

    void GetMapCellInfo(int x, int y, tMapCellInfo& info);
    void GetMapCellInfoByIndex(int column, int row, tMapCellInfo& info);

    // Points are 16.16 map coordinates; each walk fills at most capacity entries
    // from start, skips cells already in the array (from index 0) and returns the
    // new count.
    int WalkLine(const CVector2d& from, const CVector2d& to, tMapCellInfo* cells, int capacity, int start);
    int WalkArea(const CVector2d& a, const CVector2d& b, const CVector2d& sweep, tMapCellInfo* cells, int capacity,
                 int start);
    // The radius is 16.16 like the points.
    int WalkObj(const CVector2d& centre, int radius, const CVector2d& motion, tMapCellInfo* cells, int capacity,
                int start);

    void HandleAnim(int elapsedMs);
    void ResetAnim(short anim);

    void PaintLayer(CRectangle& rect, int originX, int originY, int flags);
    void PaintBlock(CRectangle& rect, short block, int x, int y, int flags);
    void PaintTile(CRectangle& rect, int tile, int x, int y, int flags);

    int m_layerIndex = 0;
    uint8_t m_visible = 1;
    int32_t m_scrollX = 0x10000;
    int32_t m_scrollY = 0x10000;
    uint8_t m_wrap = 0;
    ICGraphics2d* m_pRenderer = nullptr;
    ICRenderSurface* m_pImage = nullptr;
    CRectangle m_tileSource;
    int32_t m_tileHeight = 0;
    int32_t m_tileWidth = 0;
    int32_t m_tilesPerRow = 0;
    int32_t m_tileRows = 0;
    struct TilePosition {
        uint16_t x;
        uint16_t y;
    };
    TilePosition* m_pTilePositions = nullptr;
    short* m_pCells = nullptr;
    int32_t m_columns = 0;
    int32_t m_rows = 0;
    int32_t m_mapWidth = 0;
    int32_t m_mapHeight = 0;
    tTileBlock* m_pBlocks = nullptr;
    int32_t m_blockCount = 0;
    tTileAnim* m_pAnims = nullptr;
    short* m_pFrames = nullptr;
    int32_t m_animCount = 0;
    int32_t m_frameCount = 0;
    int32_t m_animPeriod = 100;
    int32_t m_animTime = 0;
    int32_t m_halfTileWidth = 0;
    int32_t m_halfTileHeight = 0;
    int32_t m_walkStep = 0;
    int32_t m_radius = 0;
    PaintCallback m_pPaintCallback = nullptr;
    uintptr_t m_paintContext = 0;
    uint32_t m_displayProgramMode = 0;
    ICGraphics2d::IDisplayProgram* m_pDisplayProgram = nullptr;
    int32_t m_displayProgramLayerOffset = 0;

private:
    bool BlockInRange(short id) const { return id >= 1 && id < m_blockCount && m_pBlocks; }
    void RaiseDisplayProgramLayer();
    void StepAnim(tTileAnim& a);
};

class CTileMap : public CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("CTileMap", 0);  // 0x62FA1B6C
    static constexpr int kMaxLayers = 8;

    // The view is the graphics device's current target.
    CTileMap();
    ~CTileMap() override {}
    CTileMap(const CTileMap&) = delete;
    CTileMap& operator=(const CTileMap&) = delete;

    void SetRect(CRectangle& rect);
    void SetWorldSize(int width, int height);
    void SetOrigin(int x, int y);
    int GetWorldWidth() const { return m_worldWidth; }
    int GetWorldHeight() const { return m_worldHeight; }
    int GetOriginX() const { return m_originX; }
    int GetOriginY() const { return m_originY; }
    bool CanScrollLeft() const { return m_originX > 0; }
    bool CanScrollRight() const { return m_originX < m_worldWidth - m_visibleWidth - 1; }
    bool CanScrollUp() const { return m_originY > 0; }
    bool CanScrollDown() const { return m_originY < m_worldHeight - m_visibleHeight - 1; }

    // 1, or 0 for a null layer or a ninth one, which has no place.
    int AddLayer(CTileMapLayer* layer);
    // Null outside the layers added.
    CTileMapLayer* GetLayer(int index) const;
    void SetGraphicsOptimizations(uint32_t mode, ICGraphics2d::IDisplayProgram* program, int layerOffset);

    void HandleUpdate(int elapsedMs);
    void Paint();
    void PaintLayer(int index, int);
    void PaintLayerPortion(int index, int flags);

    CRectangle m_view;
    int32_t m_worldWidth = 0;
    int32_t m_worldHeight = 0;
    int32_t m_visibleWidth = 0;
    int32_t m_visibleHeight = 0;
    int32_t m_originX = 0;
    int32_t m_originY = 0;
    int32_t m_layerCount = 0;
    CTileMapLayer* m_layers[kMaxLayers] = {};
    uint32_t m_displayProgramMode = 0;
    ICGraphics2d::IDisplayProgram* m_pDisplayProgram = nullptr;
    int32_t m_displayProgramLayerOffset = 0;

private:
    void RaiseDisplayProgramLayer();
};
