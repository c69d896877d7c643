/*
 * Paints a base image and then a list of texts and images on top, all under one translation, so
 * that item positions are relative to the image's corner. The base image alone decides the content
 * size; adding an item therefore needs only a repaint, not a new layout. Items are heap objects
 * handed over through Add and deleted with the widget.
 */
#include "ui/widgets/COverlayWidget.h"

#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/CGraphicFont.h"
#include "graphics/render2d/CTextParser.h"
#include "graphics/render2d/ICGraphics2d.h"

void COverlayWidgetDrawText::Paint() {
    if (m_pFont && m_pText) m_pFont->PaintText(m_pText, -1, m_x, m_y, -1, -1);
}

void COverlayWidgetDrawImage::Paint() {
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (!g || !m_pImage) return;
    g->PushTransform();
    g->Translate(m_x * 0x10000, m_y * 0x10000);
    g->Draw(*m_pImage, ICGraphics2d::Flip_None, nullptr);
    g->PopTransform();
}

COverlayWidget::COverlayWidget() : CUIWidget(kOverlayClassId) {}

COverlayWidget::~COverlayWidget() {
    // The head is fetched anew each time and unlinked before it is deleted, so no freed node is
    // ever followed.
    while (CLinkListNode* node = m_items.GetHead()) {
        m_items.Remove(node);
        delete static_cast<COverlayWidgetDrawItem*>(node);
    }
}

void COverlayWidget::SetBaseImage(ICRenderSurface* image) {
    m_pBaseImage = image;
    OnSetNewLayout();
}

void COverlayWidget::Add(COverlayWidgetDrawItem* item) {
    if (!item) return;
    m_items.Insert(item, item);
    OnSetDirty();
}

void COverlayWidget::Layout() {
    unsigned w = 0, h = 0;
    if (m_pBaseImage) m_pBaseImage->GetWidthAndHeight(w, h);
    m_contentWidth = static_cast<int>(w);
    m_contentHeight = static_cast<int>(h);
}

void COverlayWidget::Paint() {
    if (!GetTransparent())
        CDrawUtil::Fill(0, 0, m_rect.width, m_rect.height, m_backgroundColor, ICGraphics2d::Primitive_Rectangles);
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (!g) return;
    unsigned w = 0, h = 0;
    if (m_pBaseImage) m_pBaseImage->GetWidthAndHeight(w, h);
    g->PushTransform();
    // Only the horizontal alignment is applied; the image's top stays at the widget's top. With no
    // base image the width counts as 0 and the items are still painted.
    g->Translate(GetHorizontalAlignedPosition(0, m_rect.width, static_cast<int>(w)) * 0x10000, 0);
    if (m_pBaseImage) g->Draw(*m_pBaseImage, ICGraphics2d::Flip_None, nullptr);
    for (CLinkListNode* node = m_items.GetHead(); node; node = node->GetNext())
        static_cast<COverlayWidgetDrawItem*>(node)->Paint();
    g->PopTransform();
}
