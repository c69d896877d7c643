// The menu drawing tools and the game's widgets on the real 2D renderer, over a
// pack of plain images and fonts of chosen heights: the finger overlap, tiled
// images cut at their far edge, the frame around its rectangle, the button's
// height from its font, the carousel's ends and transition, a one-circle
// selector, and a table row that keeps the height it was shrunk to.
#include "FrontendStage.h"

#include "game/CRK_MenuTools.h"
#include "game/frontend/CRK_ButtonWidget.h"
#include "game/frontend/CRK_HorizontalContainerWidget.h"
#include "game/frontend/CRK_SelectorWidget.h"
#include "game/frontend/CRK_TableWidget.h"
#include "ui/widgets/CSpacerWidget.h"

#include <gtest/gtest.h>

namespace {

using namespace frontend_test;

const uint32_t kBlack = 0xFF000000u;

class Widgets : public ::testing::Test {
protected:
    // Fonts 0-4 of 20, 14, 21, 40 and 12 pixels.
    Widgets() : stage({20, 14, 21, 40, 12}) {}
    void SetUp() override { ASSERT_TRUE(stage.ok()) << stage.error; }
    // Makes the widget the focused one, as its screen would.
    static void Focus(CWidget& w) {
        w.SetInteractable(1);
        w.SetInteract(1);
    }
    FrontendStage stage;
};

}  // namespace

TEST(MenuTools, TheFingerSquareOverlap) {
    const CRectangle rect(100, 100, 50, 50);
    const struct {
        int x, y, area;
    } cases[] = {
        {125, 125, 100},  // the whole square inside
        {154, 125, 10},   // one column of the rectangle's right edge
        {97, 125, 20},    // two columns of its left edge
        {95, 125, 0},     // the square ends where the rectangle begins
        {96, 96, 1},      // the corner pixel only
        {125, 155, 0},    // below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(CRK_MenuTools::FingerOnRectArea(rect, c.x, c.y), c.area);
        EXPECT_EQ(CRK_MenuTools::FingerOnRect(rect, c.x, c.y), c.area > 0);
    }
}

TEST_F(Widgets, TilingStopsAtTheFarEdgeAndTheFrameSitsAroundItsRectangle) {
    ICRenderSurface* inside = stage.tools->GetImage(CRK_MenuTools::FRAME_INSIDE);
    ASSERT_NE(inside, nullptr);
    stage.env.BeginFrame();
    stage.env.g().LoadIdentity();
    // 40 x 20 of a 16 x 16 image: the third column and the second row are cut.
    CRK_MenuTools::RenderImageTiled(inside, 10, 10, 50, 30);
    // An empty area draws nothing.
    CRK_MenuTools::RenderImageTiled(inside, 10, 40, 10, 60);
    CRK_MenuTools::RenderImageTiled(inside, 10, 60, 50, 60);
    stage.tools->renderFrame(200, 100, 40, 24);
    stage.env.EndFrame();
    EXPECT_COLOUR(stage.Pixel(10, 10), kFrameInside);
    EXPECT_COLOUR(stage.Pixel(49, 29), kFrameInside);
    EXPECT_COLOUR(stage.Pixel(50, 20), kBlack);
    EXPECT_COLOUR(stage.Pixel(30, 30), kBlack);
    EXPECT_COLOUR(stage.Pixel(9, 20), kBlack);
    EXPECT_COLOUR(stage.Pixel(12, 45), kBlack);
    EXPECT_COLOUR(stage.Pixel(12, 60), kBlack);
    // The inside fills the rectangle; the 8-pixel edges and corners lie outside it.
    EXPECT_COLOUR(stage.Pixel(200, 100), kFrameInside);
    EXPECT_COLOUR(stage.Pixel(239, 123), kFrameInside);
    EXPECT_COLOUR(stage.Pixel(196, 110), kFrameEdge);
    EXPECT_COLOUR(stage.Pixel(243, 110), kFrameEdge);
    EXPECT_COLOUR(stage.Pixel(220, 95), kFrameEdge);
    EXPECT_COLOUR(stage.Pixel(220, 131), kFrameEdge);
    EXPECT_COLOUR(stage.Pixel(192, 92), kFrameCorner);
    EXPECT_COLOUR(stage.Pixel(247, 131), kFrameCorner);
    EXPECT_COLOUR(stage.Pixel(248, 110), kBlack);
    EXPECT_COLOUR(stage.Pixel(220, 132), kBlack);
}

TEST_F(Widgets, AButtonGrowsItsMarginsToTheMinimumHeightOnly) {
    const struct {
        int font, height, margin;
    } cases[] = {
        {0, 32, 6},   // 20 px: (33 - 20) / 2 in whole pixels falls one short
        {1, 32, 9},   // 14 px
        {2, 33, 6},   // 21 px
        {3, 44, 2},   // 40 px: taller than the minimum, the margins stay
        {4, 32, 10},  // 12 px
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font);
        CRK_ButtonWidget button;
        button.setText("Hunt");
        button.setFont(c.font);
        button.SetRect(CRectangle(0, 0, 200, 100));
        EXPECT_EQ(button.GetContentHeight(), c.height);
        EXPECT_EQ(button.getVerticalMargin(), c.margin);
        EXPECT_EQ(button.GetContentWidth(), 4 * 8 + 2 * 2);
    }
    // The back images switch to font 3 and add the left cap's width.
    CRK_ButtonWidget back;
    back.setText("Hunt");
    back.enableBackImage();
    back.SetRect(CRectangle(0, 0, 200, 100));
    EXPECT_EQ(back.getFont(), CRK_ButtonWidget::kBackImageFont);
    EXPECT_EQ(back.GetContentWidth(), 4 * 8 + 2 * 2 + 8);
    EXPECT_EQ(back.GetContentHeight(), 44);
    // Margins set by a menu and no minimum.
    CRK_ButtonWidget tight;
    tight.setText("Hunt");
    tight.setTextMargins(3, 1);
    tight.setMinHeight(0);
    tight.SetRect(CRectangle(0, 0, 200, 100));
    EXPECT_EQ(tight.GetContentHeight(), 22);
}

TEST_F(Widgets, TheCarouselStopsAtItsEndsAndTakesOneStepAtATime) {
    EventRecorder posted({EVENT_WIDGET_OTHER});
    CRK_HorizontalContainerWidget carousel;
    CSpacerWidget elements[3];
    for (int i = 0; i < 3; ++i) {
        elements[i].SetID(10 + i);
        elements[i].SetHeight(40 + i);
        carousel.addWidget(&elements[i], i != 1);
    }
    carousel.SetRect(CRectangle(0, 50, 300, 100));
    EXPECT_EQ(carousel.GetContentHeight(), 42);
    // The element area lies between the arrow areas (arrow width 20 + 40).
    EXPECT_EQ(elements[0].GetRect(), CRectangle(60, 0, 180, 100));
    carousel.setSelected(0);
    const auto step = [&](uint32_t key) { carousel.HandleEvent(key, 0, 0); };

    // Not focused: the keys do nothing.
    step(EVENT_UI_RIGHT);
    EXPECT_FALSE(carousel.isTransitioning());
    Focus(carousel);
    step(EVENT_UI_LEFT);
    EXPECT_FALSE(carousel.isTransitioning());
    EXPECT_EQ(carousel.getSelected(), 0);

    // A step posts the new choice at once; a second one during the transition
    // is ignored.
    step(EVENT_UI_RIGHT);
    EXPECT_TRUE(carousel.isTransitioning());
    EXPECT_EQ(carousel.getSelected(), 1);
    EXPECT_EQ(carousel.getSelectedId(), 11);
    step(EVENT_UI_RIGHT);
    EXPECT_EQ(carousel.getSelected(), 1);
    stage.executor.Pass();
    ASSERT_EQ(posted.events.size(), 1u);
    EXPECT_EQ(posted.events[0].p1, reinterpret_cast<uintptr_t>(&carousel));

    // Eased over 1000 ms: half way at 500 ms, the element 350 px on at the end.
    carousel.HandleUpdate(500);
    EXPECT_EQ(carousel.getScrollPosition(), 175);
    carousel.HandleUpdate(499);
    EXPECT_TRUE(carousel.isTransitioning());
    carousel.HandleUpdate(1);
    EXPECT_FALSE(carousel.isTransitioning());
    EXPECT_EQ(carousel.getScrollPosition(), 350);
    // The element shown is hit where it appears.
    CRectangle clip;
    elements[1].GetClipRect(clip);
    EXPECT_EQ(clip.x, 60);
    EXPECT_EQ(clip.y, 50);

    // A drag to the left steps on; at the last element nothing more.
    carousel.HandleEvent(EVENT_POINTER_PRESSED, 0, FrontendStage::At(150, 100));
    carousel.HandleEvent(EVENT_POINTER_DRAGGED, 0, FrontendStage::At(149, 100));
    EXPECT_EQ(carousel.getSelected(), 2);
    carousel.HandleEvent(EVENT_POINTER_RELEASED, 0, FrontendStage::At(149, 100));
    carousel.HandleUpdate(1000);
    step(EVENT_UI_RIGHT);
    EXPECT_FALSE(carousel.isTransitioning());
    // The previous arrow's area steps back.
    carousel.HandleEvent(EVENT_POINTER_PRESSED, 0, FrontendStage::At(10, 100));
    EXPECT_EQ(carousel.getSelected(), 1);
    stage.executor.Pass();
    EXPECT_EQ(posted.events.size(), 3u);
    EXPECT_FALSE(carousel.isUnlocked(1));
}

TEST_F(Widgets, ASelectorOfOneCircleTogglesAndATapFillsIt) {
    EventRecorder posted({EVENT_WIDGET_OTHER});
    CRK_SelectorWidget selector;
    selector.init(1);
    selector.SetRect(CRectangle(100, 100, 80, 30));
    EXPECT_EQ(selector.GetContentWidth(), 16);
    EXPECT_EQ(selector.GetContentHeight(), 16);
    Focus(selector);
    const struct {
        uint32_t id;
        uintptr_t at;
        int position;
        size_t posts;
    } steps[] = {
        {EVENT_UI_RIGHT, 0, 1, 1},
        {EVENT_UI_RIGHT, 0, 1, 1},  // no further than the circle count
        {EVENT_UI_LEFT, 0, 0, 2},
        {EVENT_UI_LEFT, 0, 0, 2},
        // The circle is drawn at the left, centred vertically: (100, 107).
        {EVENT_POINTER_PRESSED, FrontendStage::At(108, 115), 1, 3},
        {EVENT_POINTER_PRESSED, FrontendStage::At(108, 115), 1, 4},  // a tap always answers
        {EVENT_POINTER_PRESSED, FrontendStage::At(150, 115), 1, 4},  // beside the circle
    };
    for (const auto& s : steps) {
        selector.HandleEvent(s.id, 0, s.at);
        stage.executor.Pass();
        EXPECT_EQ(selector.getPosition(), s.position);
        EXPECT_EQ(posted.events.size(), s.posts);
    }
    // Not focused, it takes nothing.
    selector.SetInteract(0);
    selector.HandleEvent(EVENT_UI_LEFT, 0, 0);
    EXPECT_EQ(selector.getPosition(), 1);
}

TEST_F(Widgets, ATableLaysOutRowsAndKeepsAShrunkRow) {
    CRK_TableWidget table;
    CSpacerWidget cells[4];
    table.setDimensions(2, 2);
    cells[0].SetHeight(10);
    cells[1].SetHeight(30);
    cells[2].SetHeight(50);
    cells[3].SetWidth(40);
    cells[3].SetHeight(5);
    for (int i = 0; i < 4; ++i) table.setWidget(&cells[i], i / 2, i % 2);
    table.addShrinkedColumn(1);
    table.setInset(5, 2);
    table.SetRect(CRectangle(0, 0, 210, 300));
    table.HandleLayout();
    // Column 1 takes its widest content (40), column 0 the rest of 200.
    EXPECT_EQ(table.getColumnWidth(1), 40);
    EXPECT_EQ(table.getColumnWidth(0), 160);
    EXPECT_EQ(table.GetContentWidth(), 200);
    EXPECT_EQ(table.getRowHeight(0), 30);
    EXPECT_EQ(table.getRowHeight(1), 50);
    EXPECT_EQ(table.GetContentHeight(), 80);
    EXPECT_EQ(cells[2].GetRect(), CRectangle(5, 32, 160, 50));
    EXPECT_EQ(cells[3].GetRect(), CRectangle(165, 32, 40, 50));

    table.shrinkRowBy(1, 20);
    table.SetRect(CRectangle(0, 0, 210, 300));
    table.HandleLayout();
    EXPECT_EQ(table.getRowHeight(1), 30);
    // A later layout keeps it, whatever its cells ask for.
    cells[2].SetHeight(70);
    table.SetRect(CRectangle(0, 0, 210, 400));
    table.HandleLayout();
    EXPECT_EQ(table.getRowHeight(1), 30);
    EXPECT_EQ(cells[2].GetRect().height, 30);
    EXPECT_EQ(table.GetContentHeight(), 60);
    // A cell that goes first leaves an empty cell, not a dangling one.
    {
        CSpacerWidget brief;
        table.setWidget(&brief, 0, 0);
    }
    EXPECT_EQ(table.getWidget(0, 0), nullptr);
}
