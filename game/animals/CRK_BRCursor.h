#pragma once
// The bonus round's aim: one image the finger drags over the screen, kept half an
// image inside it, that fires where it rests on a tap (unless the fire button is
// on) and pans the hunt camera with its horizontal position.
#include "game/hunt/HKCursor.h"
#include "platform/math/CRectangle.h"

class ICRenderSurface;

class CRK_BRCursor : public HKCursor {
public:
    static constexpr int kImageId = 0x551;

    CRK_BRCursor();
    ~CRK_BRCursor() override;

    int GetAimX() override { return m_x / 4096; }
    int GetAimY() override { return m_y / 4096; }
    void onFire() override;
    void onPointerMove(int x, int y, int dx, int dy) override;
    void onPointerBreak() override;
    void onPointerPressed(int x, int y) override;
    void onPointerReleased() override;
    void DrawImpl() override;
    void UpdateImpl(int dt) override;
    void InitImpl() override;
    void DeInitImpl() override {}

    const CRectangle& GetImageRect() const { return m_rect; }
    bool IsPressed() const { return m_pressed != 0; }
    bool HasMoved() const { return m_moved != 0; }

private:
    void PlaceRect();
    void ReleaseImage();

    ICRenderSurface* m_image;
    int m_imageWidth;
    int m_imageHeight;
    CRectangle m_rect;
    uint8_t m_pressed;
    uint8_t m_moved;
};
