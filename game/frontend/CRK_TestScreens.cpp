/*
 * Builds and runs two test screens on top of the shared screen bases. The cheats screen fills the
 * layout rows with a caption, a table of labelled switches and an OK button; a switch reports its
 * change as an event carrying its own address, and its ID picks the cheat to run on the player's
 * data. The accelerometer screen owns a filter that events feed, updates advance and rendering
 * reads, so the circle shows the filter's current position.
 */
#include "game/frontend/CRK_TestScreens.h"

#include "game/CRK_MenuTools.h"
#include "game/data/CRK_PlayerData.h"
#include "game/data/CRK_UnlocksMgr.h"
#include "game/data/HKHelper.h"
#include "game/frontend/CRK_ButtonWidget.h"
#include "game/frontend/CRK_FrontendUtil.h"
#include "game/frontend/CRK_SelectorWidget.h"
#include "game/frontend/CRK_TableWidget.h"
#include "game/hunt/CRK_Accelerometer.h"

#include "platform/core/CApplet.h"
#include "ui/UIEvents.h"
#include "ui/widgets/CSpacerWidget.h"
#include "ui/widgets/CTextWidget.h"

namespace {

const char kCheatsCaption[] = "Cheats";
const int kSwitchCircles = 2;

// Far beyond any screen, well inside an int.
const int kPixelLimit = 1 << 20;

// The filter's position as a pixel: a position that has drifted far off the
// screen (the filter does not bound it) still converts to a defined value.
int ToPixel(float v) {
    // The comparisons are negated so that a NaN, which fails this one, leaves here as
    // -kPixelLimit; converting a NaN or an out-of-range float to int is undefined.
    if (!(v > static_cast<float>(-kPixelLimit))) return -kPixelLimit;
    if (!(v < static_cast<float>(kPixelLimit))) return kPixelLimit;
    return static_cast<int>(v);
}

}  // namespace

// --- CRK_CheatsScreen ---

const char* const CRK_CheatsScreen::CHEATS_LABELS[CHEAT_COUNT] = {"Unlock All", "Add 200 skill pts"};

CRK_CheatsScreen::CRK_CheatsScreen() {
    m_classId = kClassId;
    m_width = 280;
    m_height = 240;
    m_placement = PLACE_DEFAULT;
}

// Every widget goes through own(), so the screen's list owns and deletes it. The base Build() has
// to come last: it puts the focus on the first interactable widget already in the list, here the
// selector with ID 0.
void CRK_CheatsScreen::Build() {
    setCaptionText(kCheatsCaption, true);
    CRK_TableWidget* table = own(new CRK_TableWidget());
    if (table) {
        table->setDimensions(CHEAT_COUNT, 2);
        table->setInset(kTableInsetX, 0);
        table->addShrinkedColumn(0);
        table->SetInteractable(0);
    }
    for (int i = 0; i < CHEAT_COUNT; ++i) {
        CTextWidget* label = own(new CTextWidget());
        if (label) {
            label->SetFont(CRK_FrontendUtil::GetFont(kLabelFont));
            label->SetAlignment(ALIGN_RIGHT);
            label->SetText(CHEATS_LABELS[i]);
            label->SetInteractable(0);
        }
        CRK_SelectorWidget* selector = own(new CRK_SelectorWidget());
        if (selector) {
            selector->init(kSwitchCircles);
            // The row number doubles as the cheat number: processCheat() gets this ID back, so the
            // order of CHEATS_LABELS has to match the CHEAT_ values.
            selector->SetID(i);
            selector->setPosition(1);
            selector->SetInteractable(1);
        }
        if (table) {
            table->setWidget(label, i, 0);
            table->setWidget(selector, i, 1);
        }
    }
    setLayoutWidget(table, LAYOUT_BODY);
    CRK_TableWidget* bottom = own(new CRK_TableWidget());
    if (bottom) {
        bottom->setDimensions(2, 1);
        bottom->SetInteractable(0);
        bottom->setWidget(createSpacerWidget(kSpacerHeight), 0, 0);
    }
    CRK_ButtonWidget* ok = own(new CRK_ButtonWidget());
    if (ok) {
        ok->enableBackImage();
        ok->setText(kOkText);
        ok->SetAlignment(ALIGN_RIGHT);
        ok->SetInteractable(1);
        if (bottom) bottom->setWidget(ok, 1, 0);
    }
    setLayoutWidget(bottom, LAYOUT_BOTTOM);
    CRK_WidgetScreen::Build();
}

int CRK_CheatsScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    switch (id) {
    case EVENT_WIDGET_OTHER: {
        // The answer names the widget that changed: only a switch of this
        // screen's own list is looked at.
        for (int i = 0; i < m_widgets.size(); ++i) {
            CWidget* widget = m_widgets[i];
            // param1 is compared as a bare address and is not dereferenced, so an event from a
            // widget outside the list finds no match and runs nothing; the event still counts as
            // handled.
            if (widget && reinterpret_cast<uintptr_t>(widget) == param1 &&
                widget->GetClassId() == CRK_SelectorWidget::kClassId) {
                processCheat(widget->GetID());
                break;
            }
        }
        return 1;
    }
    case EVENT_WIDGET_ACTIVATED:
    // The interrupt is set first, and the break then lets the base screen handle the same event as
    // well.
    case EVENT_UI_BACK: SetInterrupt(INTERRUPT_NEGATIVE); break;
    default: break;
    }
    return CRK_WidgetScreen::HandleEvent(id, param1, param2);
}

// Only the ID arrives here, not the switch's position, so a reported change in either direction
// runs the cheat. Without a player, or with another ID, nothing happens.
void CRK_CheatsScreen::processCheat(int id) {
    CRK_PlayerData* player = GetPlayerData();
    if (!player) return;
    if (id == CHEAT_UNLOCK_ALL)
        player->GetUnlockMgr().UnlockAll();
    else if (id == CHEAT_ADD_SKILL_POINTS)
        player->AddEarnedPoints(kAddedPoints);
}

// --- CRK_AccTestScreen ---

CRK_AccTestScreen::CRK_AccTestScreen() {
    m_classId = kClassId;
    CRK_FrontendUtil::GetScreenSize(m_screenWidth, m_screenHeight);
    m_pFilter = new CRK_Accelerometer();
    m_pFilter->setPos(static_cast<float>(m_screenWidth / 2), static_cast<float>(m_screenHeight / 2));
}

CRK_AccTestScreen::~CRK_AccTestScreen() { delete m_pFilter; }

int CRK_AccTestScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    switch (id) {
    case EVENT_UI_BACK: SetInterrupt(INTERRUPT_NEGATIVE); return 1;
    case EVENT_ACCELEROMETER:
        m_pFilter->processAccelerationEvent(static_cast<uint32_t>(param1), static_cast<uint32_t>(param2));
        return 1;
    default: return CSoftkeyScreen::HandleEvent(id, param1, param2);
    }
}

int CRK_AccTestScreen::HandleUpdate(int elapsedMs) {
    m_pFilter->update(elapsedMs);
    return 1;
}

int CRK_AccTestScreen::HandleRender() {
    // Opens the render pass's 2D frame when no one else has, as the game's
    // other screens do.
    unsigned char& frameOpen = CRK_FrontendUtil::FrameOpenFlag();
    if (!frameOpen) {
        RenderBegin();
        frameOpen = 1;
    }
    const int W = m_screenWidth;
    const int H = m_screenHeight;
    const int x = ToPixel(m_pFilter->getX());
    const int y = ToPixel(m_pFilter->getY());
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (g) {
        g->PushTransform();
        g->LoadIdentity();
        // The circle's fills set the renderer's colour; what is drawn next keeps its own.
        g->PushState(ICGraphics2d::Color);
        CRK_MenuTools::FillColor(0, 0, W, H, 0xFF000000u);
        HKHelper::DrawCircle(x, y, kCircleRadius, static_cast<int>(kCircleColor), true);
        const int half = kMarkerLength / 2;
        // With the circle at x = 100 and H = 320, the bottom marker spans x 96 to 104 and y 296 to
        // 320; the left marker follows y in the same way.
        CRK_MenuTools::FillColor(x - half, H - kMarkerDepth, x + half, H, kMarkerColor);
        CRK_MenuTools::FillColor(0, y - half, kMarkerDepth, y + half, kMarkerColor);
        g->PopState(ICGraphics2d::Color);
        g->PopTransform();
    }
    // The frame is closed even when it was already open on entry, and the shared flag is cleared
    // so that the next screen to render opens a new one.
    if (frameOpen) {
        RenderEnd();
        frameOpen = 0;
    }
    return 1;
}
