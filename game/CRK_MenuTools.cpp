/*
 * Holds the shared menu images and draws with them through the 2D renderer. loadResources fills
 * m_images by position from kImageIds and measures the two top-left corners; renderFrame and
 * renderBorder lay out their pieces from those sizes, so a load has to come first. An empty slot
 * is passed along and dropped by RenderImageTiled and DrawImageAt, which is how a partly loaded
 * set still draws. The static helpers need no instance; those that change renderer state put it
 * back themselves, except BeginBlend, whose changes stay in force until EndBlend.
 */
#include "game/CRK_MenuTools.h"

#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/CTextParser.h"
#include "graphics/render2d/CResourceRenderSurface.h"
#include "graphics/render2d/ICGraphics2d.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/math/CRectangle.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"
#include "ui/widgets/CWidget.h"

// Matched to eImage by position alone: 712 is FRAME_TOP, 1204 is FRAME_INSIDE and 1359 is
// BORDER_TOP. A new image needs its id here at the same place as its enumerator.
const uint32_t CRK_MenuTools::kImageIds[IMAGE_COUNT] = {712, 365, 461, 779, 1317, 531, 792,  1029, 1204,
                                                         1359, 1063, 785, 412, 769, 1344, 1150, 1340};

CRK_MenuTools* CRK_MenuTools::sm_pInstance = nullptr;

namespace {

CResourceManager* Manager() { return CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr; }

// A null image measures 0 by 0, so a missing corner piece gives a zero corner size instead of a
// stale one.
void SizeOf(ICRenderSurface* image, int& w, int& h) {
    unsigned uw = 0, uh = 0;
    if (image) image->GetWidthAndHeight(uw, uh);
    w = static_cast<int>(uw);
    h = static_cast<int>(uh);
}

}  // namespace

// The first instance keeps the global pointer; a later one does not replace it, and its destructor
// leaves the pointer alone.
CRK_MenuTools::CRK_MenuTools() : CClass(kClassId) {
    if (!sm_pInstance) sm_pInstance = this;
}

CRK_MenuTools::~CRK_MenuTools() {
    releaseResources();
    if (sm_pInstance == this) sm_pInstance = nullptr;
}

// Releasing first keeps a repeated call from taking a second reference that releaseResources,
// which gives back one per slot, would never return.
void CRK_MenuTools::loadResources() {
    releaseResources();
    CResourceManager* manager = Manager();
    if (!manager) return;
    for (int i = 0; i < IMAGE_COUNT; ++i) {
        CResource* resource = nullptr;
        if (!manager->CreateResource(kImageIds[i], &resource) || !resource) continue;
        // Only a render surface is drawn; anything else under the id goes back.
        if (resource->GetClassId() != CResourceRenderSurface::kClassId || !resource->GetData()) {
            manager->ReleaseResource(kImageIds[i]);
            continue;
        }
        // Only the surface inside the resource is kept. It belongs to the resource, so the pointer
        // is good while the reference taken above is held, and the release goes by id.
        m_images[i] = static_cast<ICRenderSurface*>(resource->GetData());
    }
    // The top-left piece stands for all four corners: the other three are placed by its size, so
    // the art must match it.
    SizeOf(m_images[FRAME_TOP_LEFT], m_frameCornerW, m_frameCornerH);
    SizeOf(m_images[BORDER_TOP_LEFT], m_borderCornerW, m_borderCornerH);
}

// Without a resource manager the slots are still cleared, so no pointer to a surface outlives the
// call.
void CRK_MenuTools::releaseResources() {
    CResourceManager* manager = Manager();
    for (int i = 0; i < IMAGE_COUNT; ++i) {
        // Only what was taken is given back: another holder's count stays.
        if (m_images[i] && manager) manager->ReleaseResource(kImageIds[i]);
        m_images[i] = nullptr;
    }
    m_frameCornerW = m_frameCornerH = m_borderCornerW = m_borderCornerH = 0;
}

// The given rectangle is the inside and the pieces lie around it. With 8 by 8 corners, (20, 20,
// 100, 50) puts the left edge at x 12 to 20, the right edge at 120 to 128 and the top edge at y 12
// to 20.
void CRK_MenuTools::renderFrame(int x, int y, int w, int h) const {
    const int cw = m_frameCornerW;
    const int ch = m_frameCornerH;
    RenderImageTiled(m_images[FRAME_LEFT], x - cw, y, x, y + h);
    RenderImageTiled(m_images[FRAME_RIGHT], x + w, y, x + w + cw, y + h);
    RenderImageTiled(m_images[FRAME_TOP], x, y - ch, x + w, y);
    RenderImageTiled(m_images[FRAME_BOTTOM], x, y + h, x + w, y + h + ch);
    DrawImageAt(m_images[FRAME_TOP_LEFT], x - cw, y - ch);
    DrawImageAt(m_images[FRAME_TOP_RIGHT], x + w, y - ch);
    DrawImageAt(m_images[FRAME_BOTTOM_LEFT], x - cw, y + h);
    DrawImageAt(m_images[FRAME_BOTTOM_RIGHT], x + w, y + h);
    RenderImageTiled(m_images[FRAME_INSIDE], x, y, x + w, y + h);
}

// Here the pieces lie within the rectangle. With 6 by 6 corners, (0, 0, 100, 40) tiles the top
// edge over x 6 to 94 and fills x 6 to 94, y 6 to 34. When the rectangle is no wider or higher
// than two corners, the edge spans between them come out empty or reversed and RenderImageTiled
// drops them; the fill has its own test.
void CRK_MenuTools::renderBorder(int x, int y, int w, int h) const {
    const int bw = m_borderCornerW;
    const int bh = m_borderCornerH;
    RenderImageTiled(m_images[BORDER_LEFT], x, y + bh, x + bw, y + h - bh);
    RenderImageTiled(m_images[BORDER_RIGHT], x + w - bw, y + bh, x + w, y + h - bh);
    RenderImageTiled(m_images[BORDER_TOP], x + bw, y, x + w - bw, y + bh);
    RenderImageTiled(m_images[BORDER_BOTTOM], x + bw, y + h - bh, x + w - bw, y + h);
    DrawImageAt(m_images[BORDER_TOP_LEFT], x, y);
    DrawImageAt(m_images[BORDER_TOP_RIGHT], x + w - bw, y);
    DrawImageAt(m_images[BORDER_BOTTOM_LEFT], x, y + h - bh);
    DrawImageAt(m_images[BORDER_BOTTOM_RIGHT], x + w - bw, y + h - bh);
    if (w > 2 * bw && h > 2 * bh) FillColor(x + bw, y + bh, x + w - bw, y + h - bh, 0xFF000000u);
}

void CRK_MenuTools::RenderImageTiled(ICRenderSurface* image, int x1, int y1, int x2, int y2) {
    if (!image || x1 >= x2 || y1 >= y2) return;
    CDrawUtil::RenderImageTiled(image, x1, y1, x2, y2);
}

void CRK_MenuTools::DrawImageAt(ICRenderSurface* image, int x, int y) {
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (!g || !image) return;
    g->PushTransform();
    // The renderer takes 16.16 fixed point, so pixel 3 becomes 0x30000. The translation adds to
    // the caller's transform, which the push and pop preserve.
    g->Translate(x * 0x10000, y * 0x10000);
    g->Draw(*image, ICGraphics2d::Flip_None, nullptr);
    g->PopTransform();
}

void CRK_MenuTools::DrawImageAt(ICRenderSurface* image, int x, int y, int sx, int sy) {
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (!g || !image) return;
    g->PushTransform();
    // Unlike the overload above, this one discards the caller's transform, and its arguments are
    // already 16.16: a scale of 0x10000 is full size.
    g->LoadIdentity();
    g->Translate(x, y);
    g->Scale(sx, sy);
    g->Draw(*image, ICGraphics2d::Flip_None, nullptr);
    g->PopTransform();
}

void CRK_MenuTools::DrawWidgetRect(CWidget* widget) {
    if (!widget) return;
    CRectangle r;
    widget->GetClipRect(r);
    // Both ends are inclusive: a clip rectangle at x 10, 20 wide, gives 11 to 28. A side under 3
    // pixels leaves nothing to outline and returns below.
    const int x0 = r.x + 1, y0 = r.y + 1, x1 = r.x + r.width - 2, y1 = r.y + r.height - 2;
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (!g || x1 < x0 || y1 < y0) return;
    // Four separate lines of two points each, so every corner appears twice, making the 8 vertices
    // passed to Draw. Coordinates must fit 16 bits.
    const int16_t lines[16] = {static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1),
                               static_cast<int16_t>(y0), static_cast<int16_t>(x1), static_cast<int16_t>(y0),
                               static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x1),
                               static_cast<int16_t>(y1), static_cast<int16_t>(x0), static_cast<int16_t>(y1),
                               static_cast<int16_t>(x0), static_cast<int16_t>(y1), static_cast<int16_t>(x0),
                               static_cast<int16_t>(y0)};
    g->PushState(ICGraphics2d::Color);
    g->PushTransform();
    g->LoadIdentity();
    g->SetColor(0xFFFF00FFu);
    g->SetVertexPositionCoords(2, DataType_Int16, 4, lines);
    g->Draw(ICGraphics2d::Primitive_Lines, 0, 8);
    g->PopTransform();
    g->PopState(ICGraphics2d::Color);
}

// Only the low 8 bits of each component count, so 256 turns into 0. For example 255, 128, 0 gives
// the opaque colour 0xFFFF8000.
void CRK_MenuTools::fillRect(const CRectangle& rect, int r, int g, int b) {
    const uint32_t argb = 0xFF000000u | static_cast<uint32_t>(r & 0xFF) << 16 | static_cast<uint32_t>(g & 0xFF) << 8 |
                          static_cast<uint32_t>(b & 0xFF);
    FillColor(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, argb);
}

void CRK_MenuTools::FillColor(int x0, int y0, int x1, int y1, uint32_t argb) {
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (!g) return;
    // A fill sets the renderer's colour, whose alpha would then fade every image
    // drawn after it.
    g->PushState(ICGraphics2d::Color);
    CDrawUtil::Fill(x0, y0, x1, y1, argb, ICGraphics2d::Primitive_Rectangles);
    g->PopState(ICGraphics2d::Color);
}

// Saves the three states before changing them, so each call needs one EndBlend on the same
// renderer; without it the blend and colour would carry over to later drawing.
void CRK_MenuTools::BeginBlend(ICGraphics2d* g2d) {
    if (!g2d) return;
    g2d->PushState(ICGraphics2d::ConfigStateBasedOnSrcFormat);
    g2d->PushState(ICGraphics2d::Blend);
    g2d->PushState(ICGraphics2d::Color);
    g2d->Disable(ICGraphics2d::ConfigStateBasedOnSrcFormat);
    g2d->Enable(ICGraphics2d::Blend);
    g2d->SetBlendArg(ICGraphics2d::ConstAlphaInvConstAlphaAdd);
    g2d->SetColor(0x10000, 0, 0, 0);
}

// Pops in the reverse order of BeginBlend's pushes, and skips a null renderer just as BeginBlend
// does, so the pair stays balanced.
void CRK_MenuTools::EndBlend(ICGraphics2d* g2d) {
    if (!g2d) return;
    g2d->PopState(ICGraphics2d::Color);
    g2d->PopState(ICGraphics2d::Blend);
    g2d->PopState(ICGraphics2d::ConfigStateBasedOnSrcFormat);
}

// Clips the finger square to the rectangle and returns the overlap in square pixels, 100 at most.
// For a rectangle at (0, 0) of 20 by 20 and a touch at (2, 10), x runs from 0 to 7 and y from 5 to
// 15, giving 70. A touch at x -5 only meets the edge and gives 0.
int CRK_MenuTools::FingerOnRectArea(const CRectangle& rect, int x, int y) {
    const int half = FINGER_SIZE / 2;
    const int left = x - half > rect.x ? x - half : rect.x;
    const int right = x + half < rect.x + rect.width ? x + half : rect.x + rect.width;
    const int top = y - half > rect.y ? y - half : rect.y;
    const int bottom = y + half < rect.y + rect.height ? y + half : rect.y + rect.height;
    if (right <= left || bottom <= top) return 0;
    return (right - left) * (bottom - top);
}

bool CRK_MenuTools::FingerOnRect(const CRectangle& rect, int x, int y) { return FingerOnRectArea(rect, x, y) > 0; }
