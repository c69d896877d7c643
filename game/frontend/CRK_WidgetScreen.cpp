/*
 * Runs the shared life of a screen made of widgets: building, focus, layout, input, fade and
 * drawing. One list owns the widgets, the layout table included, and the focus is an index into
 * that list, so the order in which widgets are added is also the order in which the focus moves. A
 * touch moves the focus first and then goes to the layout table; what the table leaves goes to the
 * softkey base. Layout may change the screen's own height to fit its content, and drawing computes
 * the rectangle again from that height.
 */
#include "game/frontend/CRK_WidgetScreen.h"

#include "engine3d/host/CVelmor.h"
#include "engine3d/render/CkvGraphics3D.h"
#include "game/CGameApp.h"
#include "game/CRK_MenuTools.h"
#include "game/CRK_SoundManager.h"
#include "game/data/HKHelper.h"
#include "game/frontend/CRK_FrontendUtil.h"
#include "game/frontend/CRK_ImageWidgets.h"
#include "game/frontend/CRK_TableWidget.h"

#include "graphics/device/ICGraphics.h"
#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/ICGraphics2d.h"
#include "ui/CUtility.h"
#include "ui/UIEvents.h"
#include "ui/widgets/CSpacerWidget.h"
#include "ui/widgets/CTextWidget.h"

namespace {

const int kCaptionFont = 0;
const uint32_t kBlack = 0xFF000000u;

int16_t S16(int v) { return static_cast<int16_t>(v); }

}  // namespace

CRK_WidgetScreen::CRK_WidgetScreen() {
    m_classId = kClassId;
    m_widgets.setGrowthStep(4);
    // The table is the first widget in the list, at index 0, and the list deletes it. If it cannot
    // be added, m_pLayoutTable stays null, which is why its users test it.
    if (CRK_TableWidget* table = own(new CRK_TableWidget())) {
        table->setDimensions(3, 1);
        table->SetInteractable(0);
        table->SetActive(1);
        table->SetVisible(1);
        m_pLayoutTable = table;
    }
    setState(STATE_SHOWN);
}

CRK_WidgetScreen::~CRK_WidgetScreen() {
    for (int i = 0; i < m_widgets.size(); ++i) {
        delete m_widgets[i];
        m_widgets[i] = nullptr;
    }
    m_widgets.removeAllElements();
    m_pLayoutTable = nullptr;
    CRK_FrontendUtil::ReleaseImage(kTopSeparatorImage, m_pTopSeparator);
    CRK_FrontendUtil::ReleaseImage(kBottomSeparatorImage, m_pBottomSeparator);
}

CWidget* CRK_WidgetScreen::AddToList(CWidget* widget) {
    if (!widget) return nullptr;
    const int before = m_widgets.size();
    m_widgets.addElement(widget);
    // A failed append shows only as an unchanged size. The widget is deleted then, so a caller
    // must go on with the returned pointer and not the one it passed in.
    if (m_widgets.size() == before) {
        delete widget;
        return nullptr;
    }
    return widget;
}

// --- building ---

void CRK_WidgetScreen::setLayoutWidget(CUIWidget* widget, eLayoutPosition row) {
    if (m_pLayoutTable) m_pLayoutTable->setWidget(widget, row, 0);
}

void CRK_WidgetScreen::setCaptionText(int textId, bool closeButton) {
    CStrWChar text;
    CUtility::GetString(text, textId);
    setCaptionText(text.GetBuffer(), closeButton);
}

// Fills the caption row with a block of two rows: the head and a line under it. The head is a
// one-row table of caption and close button, or the caption alone when no button is wanted or that
// table cannot be made.
void CRK_WidgetScreen::setCaptionText(const char* text, bool closeButton) {
    CTextWidget* caption = own(new CTextWidget());
    if (!caption) return;
    caption->SetFont(CRK_FrontendUtil::GetFont(kCaptionFont));
    caption->SetAlignment(ALIGN_LEFT | ALIGN_VCENTER);
    caption->SetText(text);
    caption->SetInteractable(0);
    CUIWidget* head = caption;
    if (closeButton) {
        CRK_TableWidget* row = own(new CRK_TableWidget());
        CRK_CloseButtonWidget* close = own(new CRK_CloseButtonWidget());
        if (row) {
            row->setDimensions(1, 2);
            row->setWidget(caption, 0, 0);
            row->setWidget(close, 0, 1);
            row->addShrinkedColumn(1);
            row->SetInteractable(0);
            head = row;
        }
        if (close) close->SetInteractable(0);
    }
    CRK_TableWidget* block = own(new CRK_TableWidget());
    if (!block) return;
    block->setDimensions(2, 1);
    block->setWidget(head, 0, 0);
    block->setWidget(createLine(true, 2), 1, 0);
    block->SetInteractable(0);
    setLayoutWidget(block, LAYOUT_CAPTION);
}

CSpacerWidget* CRK_WidgetScreen::createSpacerWidget(int height) {
    CSpacerWidget* spacer = own(new CSpacerWidget());
    if (!spacer) return nullptr;
    spacer->SetHeight(height);
    spacer->SetInteractable(0);
    return spacer;
}

CRK_ImageSetWidget* CRK_WidgetScreen::createLine(bool full, int inset) {
    CRK_ImageSetWidget* line = own(new CRK_ImageSetWidget());
    if (!line) return nullptr;
    const uint32_t id = full ? kFullLineImage : kLineImage;
    line->setImages(&id, 1);
    line->setState(0);
    line->setInset(0, inset);
    line->SetInteractable(0);
    return line;
}

CRK_ImageSetWidget* CRK_WidgetScreen::createHalfLine(bool full, bool left) {
    CRK_ImageSetWidget* line = createLine(full, 0);
    if (line) line->m_horizontalDrawShift = left ? -kHalfLineShift : kHalfLineShift;
    return line;
}

// --- focus ---

int CRK_WidgetScreen::getCurrentInteractableWidgetNumber() const {
    const bool focused = m_currentIndex >= 0 && m_currentIndex < m_widgets.size() && m_widgets[m_currentIndex] &&
                         m_widgets[m_currentIndex]->GetInteractable();
    // Counts the interactable widgets before the focused one: with such widgets at list indexes 5,
    // 7 and 9 and the focus on 7, the result is 1. Without a valid focus the loop runs to the end
    // and gives their total, here 3.
    int n = 0;
    for (int i = 0; i < m_widgets.size(); ++i) {
        if (focused && i == m_currentIndex) break;
        if (m_widgets[i] && m_widgets[i]->GetInteractable()) ++n;
    }
    return n;
}

// With no valid focus this gives the ID of the last widget in the list, interactable or not. An
// empty list gives 0, which can also be a real ID.
int CRK_WidgetScreen::getCurrentInteractableWidgetID() const {
    if (m_widgets.size() == 0) return 0;
    if (m_currentIndex >= 0 && m_currentIndex < m_widgets.size() && m_widgets[m_currentIndex] &&
        m_widgets[m_currentIndex]->GetInteractable())
        return m_widgets[m_currentIndex]->GetID();
    const CWidget* last = m_widgets.lastElement();
    return last ? last->GetID() : 0;
}

void CRK_WidgetScreen::setCurrentInteractableWidget(const CWidget* widget) {
    if (!widget || !widget->GetInteractable()) return;
    for (int i = 0; i < m_widgets.size(); ++i) {
        if (m_widgets[i] != widget) continue;
        m_currentIndex = i;
        updateInteractableWidgets();
        return;
    }
}

// Widgets are visited in list order, so when OnChangeInteract() runs, those after the focused one
// may still carry their old interact state. The hook is called even if the focus stayed where it
// was.
void CRK_WidgetScreen::updateInteractableWidgets() {
    for (int i = 0; i < m_widgets.size(); ++i) {
        CWidget* w = m_widgets[i];
        if (!w || !w->GetInteractable()) continue;
        if (i == m_currentIndex) {
            w->SetInteract(1);
            OnChangeInteract(w->GetID());
        } else {
            w->SetInteract(0);
        }
    }
}

// Steps forward with wrap-around: with 5 widgets, index 4 goes to 0. The limit of n steps ends the
// loop when nothing is interactable, and an index in range is then back where it started.
void CRK_WidgetScreen::switchToNextInteractableWidget() {
    const int n = m_widgets.size();
    for (int step = 0; step < n; ++step) {
        m_currentIndex = m_currentIndex + 1 >= n ? 0 : m_currentIndex + 1;
        if (m_widgets[m_currentIndex] && m_widgets[m_currentIndex]->GetInteractable()) break;
    }
    updateInteractableWidgets();
}

void CRK_WidgetScreen::switchToPrevInteractableWidget() {
    const int n = m_widgets.size();
    for (int step = 0; step < n; ++step) {
        m_currentIndex = m_currentIndex - 1 < 0 ? n - 1 : m_currentIndex - 1;
        if (m_widgets[m_currentIndex] && m_widgets[m_currentIndex]->GetInteractable()) break;
    }
    updateInteractableWidgets();
}

void CRK_WidgetScreen::checkClickOnInteractableWidget(int x, int y) {
    int best = -1;
    int bestScore = 0;
    for (int i = 0; i < m_widgets.size(); ++i) {
        CWidget* w = m_widgets[i];
        if (!w || !w->GetInteractable()) continue;
        CRectangle clip;
        w->GetClipRect(clip);
        const int score = CRK_MenuTools::FingerOnRectArea(clip, x, y);
        // A tie keeps the earlier widget.
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    if (best < 0) return;
    m_currentIndex = best;
    updateInteractableWidgets();
}

// --- fade state ---

void CRK_WidgetScreen::setState(eState state) {
    m_fadeState = state;
    m_fadeClock = 0;
    m_alpha = state == STATE_SHOWN ? 0x10000 : 0;
}

// --- placement ---

CRectangle CRK_WidgetScreen::getScreenRect() const {
    int W = 0, H = 0;
    CRK_FrontendUtil::GetTargetSize(W, H);
    int x = 0, y = 0;
    // PLACE_CENTRE wins if both bits are set; with neither, x and y start at 0. On a 480 by 320
    // target a 280 by 240 screen is centred at (100, 40), while PLACE_RIGHT puts it at (200, 10).
    if (m_placement & PLACE_CENTRE) {
        x = (W - m_width) / 2;
        y = (H - m_height) / 2;
    } else if (m_placement & PLACE_RIGHT) {
        x = W - m_width;
        y = (H - m_height) / 2 - kRightPlacementRise;
    }
    y += m_verticalOffset;
    return CRectangle(S16(x), S16(y), m_width, m_height);
}

CRectangle CRK_WidgetScreen::getWidgetDimensions() const {
    CRectangle r = getScreenRect();
    if (m_placement & PLACE_NO_FRAME_MARGIN) return r;
    const int w = r.width - 2 * CRK_MenuTools::FRAME_WIDTH;
    const int h = r.height - 2 * CRK_MenuTools::FRAME_HEIGHT;
    return CRectangle(S16(r.x + CRK_MenuTools::FRAME_WIDTH), S16(r.y + CRK_MenuTools::FRAME_HEIGHT),
                      S16(w > 0 ? w : 0), S16(h > 0 ? h : 0));
}

// The height changes by the difference between content and area, which keeps the frame margins:
// with m_height 240, an area of 200 and content of 150, it becomes 190. Content of 230 makes it
// 270 under PLACE_GROW; otherwise the height stays and the body row is asked to give up 30.
void CRK_WidgetScreen::Layout() {
    CSoftkeyScreen::Layout();
    if (!m_pLayoutTable) return;
    CRectangle area = getWidgetDimensions();
    m_pLayoutTable->SetRect(area);
    const int content = m_pLayoutTable->GetContentHeight();
    const int h = area.height;
    if (content < h) {
        if (!(m_placement & PLACE_SHRINK)) return;
        // The lower height stays for later layouts. Without PLACE_GROW, content that grows
        // afterwards is taken out of the body row, not given back as height.
        m_height = S16(m_height + content - h);
    } else if (content > h) {
        if (m_placement & PLACE_GROW)
            m_height = S16(m_height + content - h);
        else
            m_pLayoutTable->shrinkRowBy(LAYOUT_BODY, content - h);
    } else {
        return;
    }
    m_pLayoutTable->SetRect(getWidgetDimensions());
}

void CRK_WidgetScreen::Build() {
    CSoftkeyScreen::Build();
    // Index 0 normally holds the layout table, and the search starts at the widget after it. A
    // derived Build() has to add its widgets before calling this one, or they are not considered
    // for the first focus.
    m_currentIndex = 0;
    switchToNextInteractableWidget();
}

// --- resources ---

void CRK_WidgetScreen::CreateResources() {
    if (!m_separators) return;
    if (!m_pTopSeparator) m_pTopSeparator = CRK_FrontendUtil::CreateImage(kTopSeparatorImage, true);
    if (!m_pBottomSeparator) m_pBottomSeparator = CRK_FrontendUtil::CreateImage(kBottomSeparatorImage, true);
}

void CRK_WidgetScreen::ReleaseResources() {
    CRK_FrontendUtil::ReleaseImage(kTopSeparatorImage, m_pTopSeparator);
    CRK_FrontendUtil::ReleaseImage(kBottomSeparatorImage, m_pBottomSeparator);
}

// --- life ---

void CRK_WidgetScreen::Activate() {
    CSoftkeyScreen::Activate();
    CUtility::RegisterUIKeys();
}

void CRK_WidgetScreen::Deactivate() {
    CSoftkeyScreen::Deactivate();
    CUtility::UnregisterUIKeys();
}

void CRK_WidgetScreen::SetInterrupt(int interrupt) {
    if (interrupt == INTERRUPT_POSITIVE || interrupt == INTERRUPT_NEGATIVE) CRK_SoundManager::Play(kClickSound, false);
    CSoftkeyScreen::SetInterrupt(interrupt);
}

int CRK_WidgetScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    switch (id) {
    case EVENT_RENDER_SURFACE_CHANGED: Layout(); return 1;
    case EVENT_TOUCH_DOWN:
    case EVENT_TOUCH_MOVE:
    case EVENT_POINTER_PRESSED: {
        // A pointer press packs x in the low 16 bits and y in the high 16; touches use 14 bits
        // each. The point (100, 50) is 50 * 65536 + 100 = 3276900 in the first form and 50 * 16384
        // + 100 = 819300 in the second.
        const uint32_t pos = static_cast<uint32_t>(param2);
        if (id == EVENT_POINTER_PRESSED)
            checkClickOnInteractableWidget(static_cast<int>(pos & 0xFFFF), static_cast<int>(pos >> 16));
        else
            checkClickOnInteractableWidget(static_cast<int>(pos & 0x3FFF), static_cast<int>((pos >> 14) & 0x3FFF));
        if (m_pLayoutTable) {
            const int handled = m_pLayoutTable->HandleEvent(id, param1, param2);
            if (handled) return handled;
        }
        // The table had the event already; only the softkey bar is left.
        return CSoftkeyScreen::HandleEvent(id, param1, param2);
    }
    case EVENT_UI_UP:
    case EVENT_UI_DOWN:
        if (!m_keepUpDownKeys) {
            if (id == EVENT_UI_UP)
                switchToPrevInteractableWidget();
            else
                switchToNextInteractableWidget();
            return 1;
        }
        break;
    default: break;
    }
    if (m_pLayoutTable && m_pLayoutTable->HandleEvent(id, param1, param2)) return 1;
    return CSoftkeyScreen::HandleEvent(id, param1, param2);
}

int CRK_WidgetScreen::HandleUpdate(int elapsedMs) {
    CSoftkeyScreen::HandleUpdate(elapsedMs);
    m_fadeClock += elapsedMs;
    if (m_fadeState != STATE_SHOWN) {
        // Half of the 500 ms gives 0x8000. The product is 64-bit because an int would overflow
        // from 32768 ms on. A late update can push alpha past 0x10000, and setState() then brings
        // it back to exactly that.
        m_alpha = static_cast<int>(static_cast<int64_t>(m_fadeClock) * 0x10000 / STARTING_TIME);
        if (m_fadeClock >= STARTING_TIME) setState(STATE_SHOWN);
        m_root.SetDirty();
    }
    if (m_pLayoutTable) m_pLayoutTable->HandleUpdate(elapsedMs);
    return 0;
}

void CRK_WidgetScreen::paintBackground(int x, int y, int w, int h) {
    if (const CRK_MenuTools* tools = CRK_MenuTools::GetInstance()) tools->renderFrame(x, y, w, h);
}

int CRK_WidgetScreen::HandleRender() {
    unsigned char& frameOpen = CRK_FrontendUtil::FrameOpenFlag();
    if (!frameOpen) {
        RenderBegin();
        frameOpen = 1;
    }
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    int W = 0, H = 0;
    CRK_FrontendUtil::GetTargetSize(W, H);
    if (m_blackFill) CRK_MenuTools::FillColor(0, 0, W, H, kBlack);
    CRK_MenuTools::BeginBlend(g);
    // This hook draws over the black fill and under the frame, and it runs even while the screen
    // is inactive.
    preRender();
    if (m_active && g) {
        g->LoadIdentity();
        const CRectangle r = getScreenRect();
        paintBackground(r.x, r.y, r.width, r.height);
        // The background has just been painted again, so the base's widgets and the table are
        // marked dirty to be drawn over it in each frame.
        m_root.SetDirty();
        CSoftkeyScreen::HandleRender();
        if (m_pLayoutTable) {
            m_pLayoutTable->SetDirty();
            m_pLayoutTable->HandleRender();
        }
        if (m_separators && m_pTopSeparator) {
            int iw = 0, ih = 0;
            CRK_FrontendUtil::ImageSize(m_pTopSeparator, iw, ih);
            // Both separators are placed by the top image's size. With r.y = 40, r.height = 240,
            // ih = 20 and a distance of 20, yc is 30 and the images are drawn at y 10 and 290.
            const int xi = r.x + (r.width - iw) / 2;
            const int yc = r.y - ih / 2;
            CRK_MenuTools::DrawImageAt(m_pTopSeparator, xi, yc - m_separatorDistance);
            CRK_MenuTools::DrawImageAt(m_pBottomSeparator, xi, yc + r.height + m_separatorDistance);
        }
    }
    CRK_MenuTools::EndBlend(g);
    if (frameOpen) {
        RenderEnd();
        frameOpen = 0;
    }
    return 1;
}

void CRK_WidgetScreen::RenderWorldBehind(const World& world) {
    if (world.isNull()) return;
    HKHelper* helper = HKHelper::GetInstance();
    CVelmor* velmor = CVelmor::GetInstance();
    CVelmorGraphics3D* graphics3D = velmor ? velmor->GetGraphics3D() : nullptr;
    ICGraphics* device = ICGraphics::GetInstance();
    ICRenderSurface* target = device ? device->GetTargetSurface() : nullptr;
    // The early returns come before anything is opened, so the begin and end calls below stay
    // paired.
    if (!graphics3D || !graphics3D->GetHandle() || !target) return;
    // The game's root node closes and reopens the 2D frame around the 3D pass; a
    // screen shown on its own does it itself.
    const CGameApp* app = CGameApp::GetInstance();
    const bool ownFrame = !(app && app->GetRootNode()) && CRK_FrontendUtil::FrameOpenFlag();
    if (helper) helper->BeginRender3DGraphics();
    if (ownFrame) RenderEnd();
    graphics3D->BindTarget(target, nullptr, 1, 0);
    int32_t width = 0;
    if (graphics3d_getWidth(graphics3D->GetHandle(), &width) == 0 && width > 0)
        graphics3d_renderWorld(graphics3D->GetHandle(), world.get());
    graphics3D->ReleaseTarget();
    // Reopens the frame closed above; the shared flag was left set throughout, so it is still
    // right for the caller's 2D drawing.
    if (ownFrame) RenderBegin();
    if (helper) helper->EndRender3DGraphics();
}
