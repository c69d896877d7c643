#pragma once
// The menu art every screen shares and the drawing helpers of the front end: the
// big frame (eight edge and corner pieces around a tiled inside) and the thin
// border, tiled images, images at a position, the blend set-up of the menu layer,
// solid fills and the finger hit tests of every touch handler. The application
// makes one instance at start, loads its images once and releases them at exit;
// screens reach it through GetInstance.
//
// CRK_AlphaBlinker is the mix-in through which focusable game widgets paint.
#include "platform/core/CClass.h"

#include <cstdint>

class CRectangle;
class CWidget;
class ICGraphics2d;
class ICRenderSurface;

class CRK_AlphaBlinker {
public:
    static constexpr int BLINK_PERIOD = 500;
    static constexpr int MIN_ALPHA = 0x8000;

    CRK_AlphaBlinker() {}
    virtual ~CRK_AlphaBlinker() {}
    virtual void onPaintBlinked() = 0;

    // The widget is painted steadily, focused or not: its focus shows only in
    // what onPaintBlinked draws.
    void paintBlinked(bool) { onPaintBlinked(); }
    void updateBlinked(int) {}

protected:
    int m_blinkCounter = 0;
};

class CRK_MenuTools : public CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_MenuTools", 0);

    // The images, in the order they are loaded.
    enum eImage {
        FRAME_TOP,
        FRAME_BOTTOM,
        FRAME_LEFT,
        FRAME_RIGHT,
        FRAME_TOP_LEFT,
        FRAME_TOP_RIGHT,
        FRAME_BOTTOM_LEFT,
        FRAME_BOTTOM_RIGHT,
        FRAME_INSIDE,
        BORDER_TOP,
        BORDER_BOTTOM,
        BORDER_LEFT,
        BORDER_RIGHT,
        BORDER_TOP_LEFT,
        BORDER_TOP_RIGHT,
        BORDER_BOTTOM_LEFT,
        BORDER_BOTTOM_RIGHT,
        IMAGE_COUNT
    };
    static const uint32_t kImageIds[IMAGE_COUNT];

    static constexpr int FINGER_SIZE = 10;
    // A widget screen's widget area exceeds its framed rectangle by these margins.
    static constexpr int FRAME_WIDTH = -4;
    static constexpr int FRAME_HEIGHT = -4;
    static constexpr int BORDER_WIDTH = 2;
    static constexpr int BORDER_HEIGHT = 2;

    CRK_MenuTools();
    ~CRK_MenuTools() override;
    CRK_MenuTools(const CRK_MenuTools&) = delete;
    CRK_MenuTools& operator=(const CRK_MenuTools&) = delete;

    // The application's instance, or null.
    static CRK_MenuTools* GetInstance() { return sm_pInstance; }

    // Takes the images the pack has (a missing one is left out of the drawing)
    // and the frame's and the border's corner sizes.
    void loadResources();
    // Gives back the images it holds.
    void releaseResources();

    // The frame around the rectangle, outside it, and its tiled inside.
    void renderFrame(int x, int y, int w, int h) const;
    // The thin border inside the rectangle, over a black inside.
    void renderBorder(int x, int y, int w, int h) const;

    ICRenderSurface* GetImage(eImage image) const { return m_images[image]; }
    int GetFrameCornerWidth() const { return m_frameCornerW; }
    int GetFrameCornerHeight() const { return m_frameCornerH; }
    int GetBorderCornerWidth() const { return m_borderCornerW; }
    int GetBorderCornerHeight() const { return m_borderCornerH; }

    // Covers [x1, x2) x [y1, y2) with copies of the image from (x1, y1); the last
    // row and column are cut, and nothing is drawn for an empty area.
    static void RenderImageTiled(ICRenderSurface* image, int x1, int y1, int x2, int y2);
    // The whole image with its top-left corner at (x, y) of the transform.
    static void DrawImageAt(ICRenderSurface* image, int x, int y);
    // From the identity: translated to (x, y) and scaled by (sx, sy), all 16.16.
    static void DrawImageAt(ICRenderSurface* image, int x, int y, int sx, int sy);
    // An outline one pixel inside the widget's clip rectangle (diagnostic).
    static void DrawWidgetRect(CWidget* widget);
    static void fillRect(const CRectangle& rect, int r, int g, int b);
    // A rectangle of one colour, the current colour of the renderer kept.
    static void FillColor(int x0, int y0, int x1, int y1, uint32_t argb);
    static void BeginBlend(ICGraphics2d* g2d);
    static void EndBlend(ICGraphics2d* g2d);
    // Whether the finger square at (x - 5, y - 5) meets the rectangle, and the
    // area of their overlap.
    static bool FingerOnRect(const CRectangle& rect, int x, int y);
    static int FingerOnRectArea(const CRectangle& rect, int x, int y);

private:
    static CRK_MenuTools* sm_pInstance;

    ICRenderSurface* m_images[IMAGE_COUNT] = {};
    int m_frameCornerW = 0;
    int m_frameCornerH = 0;
    int m_borderCornerW = 0;
    int m_borderCornerH = 0;
};
