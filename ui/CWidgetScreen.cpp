/*
 * Builds a screen as a chain of nested widgets: the root holds a frame, the frame holds a layout,
 * and the layout holds an optional title above a page that takes the rest. CreateResources must
 * run before Build, because Build decides from the loaded title text and background surface
 * whether to add a title and a render callback. Layout then fits the frame into the part of the
 * root that the softkey bar leaves free. The background is drawn from the frame's callback, and
 * its resource is held until ReleaseResources.
 */
#include "ui/CWidgetScreen.h"

#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/CGraphicFont.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"
#include "ui/CFontMgr.h"
#include "ui/CUtility.h"

#include <initializer_list>

const uint32_t CWidgetScreen::kBackground = 0xFF000000;
const uint32_t CWidgetScreen::kForeground = 0xFFFFFFFF;
const uint32_t CWidgetScreen::kHighlight = 0xFFFF9600;

namespace {

const uint32_t kTitleBackground = 0xFFFF6400;

// Null while no applet exists, so callers test the result before using it.
CResourceManager* Manager() { return CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr; }

CGraphicFont* ScreenFont() {
    CFontMgr* fonts = CFontMgr::GetInstance();
    return fonts ? fonts->GetFont(CSoftkeyScreen::kScreenFont) : nullptr;
}

}  // namespace

CWidgetScreen::CWidgetScreen() {}

// The widgets are members and are destroyed with the screen, so none may still be linked to
// another at that point. RemoveChild ignores a widget that is not in the list, which covers a
// title that was never added.
CWidgetScreen::~CWidgetScreen() {
    // Children leave their parents before the parents go.
    m_layout.RemoveChild(&m_page);
    m_layout.RemoveChild(&m_title);
    m_frame.SetContent(nullptr);
    m_root.RemoveChild(&m_frame);
}

void CWidgetScreen::CreateResources() {
    CSoftkeyScreen::CreateResources();
    if (m_titleId != 0) CUtility::GetString(m_titleText, m_titleId);
    // Both fields are reset first, so a failed load leaves no surface from an earlier run and
    // nothing to release.
    m_pBackground = nullptr;
    m_backgroundHeld = 0;
    CResourceManager* manager = Manager();
    CResource* resource = nullptr;
    if (m_backgroundId != 0 && manager && manager->CreateResource(static_cast<unsigned>(m_backgroundId), &resource) &&
        resource) {
        m_pBackground = static_cast<ICRenderSurface*>(resource->GetData());
        m_backgroundHeld = 1;
    }
}

void CWidgetScreen::ReleaseResources() {
    CSoftkeyScreen::ReleaseResources();
    // The title's resource was released as soon as its text was copied.
    if (m_backgroundHeld)
        if (CResourceManager* manager = Manager()) manager->ReleaseResource(static_cast<unsigned>(m_backgroundId));
    m_backgroundHeld = 0;
    m_pBackground = nullptr;
}

void CWidgetScreen::Activate() {
    CSoftkeyScreen::Activate();
    CUtility::RegisterUIKeys();
}

void CWidgetScreen::Deactivate() {
    CSoftkeyScreen::Deactivate();
    CUtility::UnregisterUIKeys();
}

void CWidgetScreen::Build() {
    CSoftkeyScreen::Build();
    const unsigned char transparent = Transparent();
    m_root.SetTransparent(1);
    // With an inset the frame no longer reaches the bar, and the bar is then made transparent even
    // if the screen itself is opaque.
    m_softkeyBar.SetTransparent(m_horizontalInset > 0 || m_verticalInset > 0 ? 1 : transparent);

    for (CContainerWidget* w : {static_cast<CContainerWidget*>(&m_frame), static_cast<CContainerWidget*>(&m_layout)}) {
        w->SetID(0);
        w->SetColor(kBackground, kForeground, kHighlight);
        w->SetTransparent(transparent);
        w->SetFocusable(1);
        w->SetSelectable(1);
    }
    // Passing this ties the callback to the screen. Without a loaded image no callback is set.
    if (m_pBackground) m_frame.SetRenderCB(&CWidgetScreen::RenderCB, this);
    m_frame.SetContent(&m_layout);

    if (m_titleText.GetLength() > 0) {
        m_title.SetID(0);
        m_title.SetAlignment(ALIGN_HCENTER);
        m_title.SetColor(kTitleBackground, kForeground, kHighlight);
        m_title.SetTransparent(0);
        m_title.SetFont(ScreenFont());
        m_title.SetText(m_titleText.GetBuffer());
        m_layout.Add(&m_title, LAYOUT_POSITION_TOP);
    }

    m_page.SetID(0);
    m_page.SetColor(kBackground, kForeground, kHighlight);
    m_page.SetFocusable(1);
    m_page.SetSelectable(1);
    m_page.SetTransparent(transparent);
    m_page.SetAlignment((m_flags & FLAG_PAGE_CENTRED) ? ALIGN_VCENTER : ALIGN_TOP);
    m_layout.Add(&m_page, LAYOUT_POSITION_FILL);

    m_root.AddChild(&m_frame, 0);
}

// Cuts the softkey bar off the root's rectangle along one axis, then applies the insets. A bar
// narrower than it is high stands at a side and cuts x and width; otherwise it cuts y and height.
void CWidgetScreen::Layout() {
    CSoftkeyScreen::Layout();
    CRectangle R = m_root.GetRect();
    const CRectangle B = m_softkeyBar.GetRect();
    const bool vertical = B.width < B.height;
    int pos = vertical ? R.x : R.y;
    int size = vertical ? R.width : R.height;
    const int barPos = vertical ? B.x : B.y;
    const int barSize = vertical ? B.width : B.height;
    // A bar covering the near edge pushes the start past it. With a root of 0 to 320 and a bar at
    // 0 of size 20, the overlap is 20, giving position 20 and size 300.
    if (barPos <= pos && pos <= barPos + barSize) {
        const int overlap = barPos + barSize - pos;
        pos += overlap;
        size -= overlap;
    }
    const int end = pos + size;
    // A bar covering the far edge ends the area where the bar begins. With the same root and a bar
    // at 300 of size 20, the end 320 lies within the bar and the size becomes 300.
    if (barPos <= end && end <= barPos + barSize) size = barPos - pos;
    if (vertical) {
        R.x = static_cast<int16_t>(pos);
        R.width = static_cast<int16_t>(size);
    } else {
        R.y = static_cast<int16_t>(pos);
        R.height = static_cast<int16_t>(size);
    }
    if (m_horizontalInset > 0 || m_verticalInset > 0) {
        R.x = static_cast<int16_t>(R.x + m_horizontalInset);
        R.width = static_cast<int16_t>(R.width - 2 * m_horizontalInset);
        R.y = static_cast<int16_t>(R.y + m_verticalInset);
        R.height = static_cast<int16_t>(R.height - 2 * m_verticalInset);
    }
    m_frame.SetRect(R);
}

// Static entry that turns the data pointer given in Build back into the screen and forwards to the
// virtual method, which a subclass can override.
void CWidgetScreen::RenderCB(CWidget* widget, eWidgetRenderLayer layer, void* data) {
    if (data) static_cast<CWidgetScreen*>(data)->OnRenderCB(widget, layer);
}

void CWidgetScreen::OnRenderCB(CWidget* widget, eWidgetRenderLayer layer) {
    if (layer != WIDGET_RENDER_LAYER_BEFORE || !m_pBackground || !widget) return;
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (!g) return;
    unsigned iw = 0, ih = 0;
    m_pBackground->GetWidthAndHeight(iw, ih);
    const CRectangle& r = widget->GetRect();
    g->PushTransform();
    // Centres the image on the widget in 16.16 fixed point. A 176 wide image in a 240 wide widget
    // starts 32 in. The casts to int keep the difference signed, so a 300 wide image starts at -30
    // and hangs over both sides equally.
    g->Translate((r.x + ((r.width - static_cast<int>(iw)) >> 1)) * 0x10000,
                 (r.y + ((r.height - static_cast<int>(ih)) >> 1)) * 0x10000);
    g->Draw(*m_pBackground, ICGraphics2d::Flip_None, nullptr);
    g->PopTransform();
}
