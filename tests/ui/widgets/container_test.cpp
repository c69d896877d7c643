// Containers, the vertical and layout containers, the page and its slider, the
// frame, the softkey bar and the content widgets on a recording renderer with a
// fixed-width font (8 x 10 per character).
#include "UiTestSupport.h"

#include "platform/resource/CAppProperties.h"
#include "ui/UIEvents.h"
#include "ui/widgets/CContainerWidget.h"
#include "ui/widgets/CFrameWidget.h"
#include "ui/widgets/CImageWidget.h"
#include "ui/widgets/CPageWidget.h"
#include "ui/widgets/CSelectItemWidget.h"
#include "ui/widgets/CSliderWidget.h"
#include "ui/widgets/CSoftkeyWidget.h"
#include "ui/widgets/CSpacerWidget.h"
#include "ui/widgets/CTextWidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Packs a point as pointer events carry it, y in the high 16 bits and x in the low 16, so Pos(5,
// 25) is 25 x 65536 + 5 = 1638405. Both values must lie within 0 to 65535: a negative x would set
// the high bits and overwrite y.
uintptr_t Pos(int x, int y) { return static_cast<uintptr_t>(static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x)); }

// A widget of a fixed content height that can be focusable.
class Block : public CUIWidget {
public:
    // The height stands in for real content, so a test can work out stacks and scroll ends by
    // adding heights. Selectable is set even when focusable is not.
    explicit Block(int height = 20, bool focusable = true) : m_height(height) {
        SetFocusable(focusable ? 1 : 0);
        SetSelectable(1);
    }
    // Asks for all the width on offer but a fixed height. The containers below therefore choose
    // the width, while the heights add up.
    void Layout() override {
        m_contentWidth = kFill;
        m_contentHeight = m_height;
    }
    int m_height;
};

// Takes every press but cannot hold the focus.
class Taker : public Block {
public:
    Taker() : Block(20, false) {}
    // Unpacks the point that Pos packed, through int16_t so that each half keeps its sign. Only a
    // press inside the visible part answers 1; drags, releases and presses elsewhere answer 0.
    int OnMouseEvent(uint32_t id, uintptr_t, uintptr_t pos) override {
        CRectangle clip;
        GetClipRect(clip);
        return id == EVENT_POINTER_PRESSED &&
               CRectUtil::HitTest(clip, static_cast<int16_t>(pos & 0xFFFF), static_cast<int16_t>(pos >> 16));
    }
};

class Containers : public ::testing::Test {
protected:
    // The widgets receive this font as a raw pointer. The fixture owns it, and the test body's
    // locals are gone before the fixture is, so it outlives each widget that uses it.
    void SetUp() override { font.reset(MakeMonoFont()); }
    // Every widget the test adds leaves its container before either goes.
    template <class C>
    void Detach(C& container) {
        while (CUIWidget* w = container.GetFirstChild()) container.RemoveChild(w);
    }
    // Declared before the font, so it is destroyed after it: members go in reverse order.
    UiStage stage;
    std::unique_ptr<CGraphicFont> font;
};

}  // namespace

TEST_F(Containers, ChildrenKeepPositionOrderAndInsertionOrder) {
    CContainerWidget c;
    Block a, b, d;
    c.AddChild(&a, 5);
    c.AddChild(&b, 5);
    c.AddChild(&d, 1);
    // A null child is ignored. The count of 2 after one removal below shows that only three
    // children went in.
    c.AddChild(nullptr, 0);
    EXPECT_EQ(c.GetFirstChild(), &d);
    EXPECT_EQ(c.GetNextChild(&d), &a);
    EXPECT_EQ(c.GetNextChild(&a), &b);
    EXPECT_EQ(c.GetLastChild(), &b);
    EXPECT_EQ(a.GetParent(), &c);
    // GetChild looks up the ID, not the position: b sits at position 5 and is found under 9.
    b.SetID(9);
    EXPECT_EQ(c.GetChild(9), &b);
    c.RemoveChild(&a);
    EXPECT_EQ(a.GetParent(), nullptr);
    EXPECT_EQ(c.GetChildCount(), 2);
    Detach(c);
}

TEST_F(Containers, ARootPostsActivatedAndBackOnlyWithTheMatchingSoftkey) {
    EventRecorder answers({EVENT_WIDGET_ACTIVATED, EVENT_WIDGET_BACK, EVENT_WIDGET_OTHER});
    CContainerWidget root;
    Block child;
    root.AddChild(&child, 0);
    child.SendAnswer(WIDGET_NOTIFY_ACTIVATE, 1, 2);
    child.SendAnswer(WIDGET_NOTIFY_BACK, 1, 2);
    child.SendAnswer(WIDGET_NOTIFY_OTHER, 1, 2);
    // Answers leave the tree as posted events, so the recorder stays empty until the executor has
    // made a pass.
    stage.executor.Pass();
    // With no softkey bar in the root, the activate and back answers are held back and only the
    // third kind gets through.
    ASSERT_EQ(answers.events.size(), 1u);
    EXPECT_EQ(answers.events[0].id, EVENT_WIDGET_OTHER);

    SizedSurface image(30, 20);
    CSoftkeyWidget bar;
    // Only the left side is filled. That is enough for activate to be posted, while back still has
    // no softkey to match and stays unposted.
    bar.SetLeftImage(&image);
    // The largest 32-bit signed position sorts the bar behind the other child.
    root.AddChild(&bar, 0x7FFFFFFF);
    answers.events.clear();
    child.SendAnswer(WIDGET_NOTIFY_ACTIVATE, 1, 2);
    child.SendAnswer(WIDGET_NOTIFY_BACK, 1, 2);
    stage.executor.Pass();
    ASSERT_EQ(answers.events.size(), 1u);
    EXPECT_EQ(answers.events[0].id, EVENT_WIDGET_ACTIVATED);
    // The last argument of SendAnswer arrives as p2.
    EXPECT_EQ(answers.events[0].p2, 2u);
    Detach(root);
}

TEST_F(Containers, APressFocusesOnlyAFocusableTaker) {
    CContainerWidget c;
    c.SetFocusable(1);
    c.SetFocus(1);
    Taker taker;
    Block focusable;
    c.AddChild(&taker, 0);
    c.AddChild(&focusable, 1);
    c.SetRect(CRectangle(0, 0, 100, 100));
    taker.SetRect(CRectangle(0, 0, 100, 20));
    focusable.SetRect(CRectangle(0, 20, 100, 20));
    c.SetFocusToWidget(&focusable);
    // The point (5, 5) lies on the taker, which accepts the press. As it cannot hold the focus,
    // the container still answers 0 and the focus stays where it was.
    EXPECT_EQ(c.HandleEvent(EVENT_POINTER_PRESSED, 0, Pos(5, 5)), 0);
    EXPECT_EQ(c.GetFocusWidget(), &focusable);
    EXPECT_TRUE(focusable.GetFocus());
    // Clearing the focus first makes the next check meaningful: the press itself has to bring the
    // focus back.
    c.SetFocusToWidget(nullptr);
    // y = 25 falls in the second child, which covers 20 to 39.
    EXPECT_EQ(c.HandleEvent(EVENT_POINTER_PRESSED, 0, Pos(5, 25)), 1);
    EXPECT_EQ(c.GetFocusWidget(), &focusable);
    Detach(c);
}

TEST_F(Containers, AVerticalContainerThatFitsAlignsItsStackAndHidesItsSlider) {
    CVerticalContainerWidget v;
    CSliderWidget slider;
    Block a(30), b(30);
    v.AddChild(&a, 0);
    v.AddChild(&b, 1);
    v.SetSlider(&slider);
    v.SetAlignment(ALIGN_BOTTOM);
    // The inset is taken from both sides: children start at x = 4 and are 100 - 2 x 4 = 92 wide.
    v.SetContentInset(4, 0);
    v.SetRect(CRectangle(0, 0, 100, 200));
    v.HandleLayout();
    EXPECT_FALSE(v.GetOverflow());
    EXPECT_FALSE(slider.GetVisible());
    // Two blocks of 30 need 60 of the 200 pixels, so a bottom-aligned stack starts at 200 - 60 =
    // 140.
    EXPECT_EQ(a.GetRect(), CRectangle(4, 140, 92, 30));
    EXPECT_EQ(b.GetRect(), CRectangle(4, 170, 92, 30));
    // The total counts from the aligned start.
    EXPECT_EQ(v.GetContentHeight(), 200);

    // Ten of them do not fit: the slider shows and the children leave it room.
    Block more[8];
    for (int i = 0; i < 8; ++i) v.AddChild(&more[i], 2 + i);
    // Asks for a fresh layout, so that HandleLayout places the enlarged set of children.
    v.OnSetNewLayout();
    v.HandleLayout();
    EXPECT_TRUE(v.GetOverflow());
    EXPECT_TRUE(slider.GetVisible());
    // The slider takes the rightmost 6 pixels, 94 to 99, over the full height. The children shrink
    // by the same 6, from 92 to 86.
    EXPECT_EQ(slider.GetRect(), CRectangle(94, 0, 6, 200));
    // Once the content overflows, bottom alignment no longer shifts the stack: the first child is
    // back at y = 0.
    EXPECT_EQ(a.GetRect(), CRectangle(4, 0, 86, 30));
    EXPECT_EQ(v.GetContentHeight(), 2 * 30 + 8 * 20);
    Detach(v);
}

TEST_F(Containers, LayoutSectionsAndTheirInsetAppliedTwice) {
    CLayoutWidget layout;
    layout.SetFocusable(1);
    layout.SetFocus(1);
    Block top(20), second(10), bottom(30), fill(0), spare(5);
    layout.Add(&top, LAYOUT_POSITION_TOP);
    layout.Add(&spare, LAYOUT_POSITION_SECOND_TOP);
    layout.Add(&second, LAYOUT_POSITION_SECOND_TOP);  // replaces the first
    layout.Add(&bottom, LAYOUT_POSITION_BOTTOM);
    layout.Add(&fill, LAYOUT_POSITION_FILL);
    // A section holds one widget, so adding another to it detaches the one that was there.
    EXPECT_EQ(spare.GetParent(), nullptr);
    layout.SetContentInset(4, 0);
    layout.SetRect(CRectangle(0, 0, 200, 100));
    layout.HandleLayout();
    // An inset of 4 shows up as 8 on each side, which leaves 200 - 2 x 8 = 184 for the width.
    EXPECT_EQ(top.GetRect(), CRectangle(8, 0, 184, 20));
    EXPECT_EQ(second.GetRect(), CRectangle(8, 20, 184, 10));
    EXPECT_EQ(bottom.GetRect(), CRectangle(8, 70, 184, 30));
    // Fill gets what the other sections leave, 100 - 20 - 10 - 30 = 40, whatever height it reports
    // itself; here that is 0.
    EXPECT_EQ(fill.GetRect(), CRectangle(8, 30, 184, 40));
    // Down from the last focusable child does not wrap.
    EXPECT_EQ(layout.GetFocusWidget(), &top);
    layout.SetFocusToWidget(&bottom);
    EXPECT_EQ(layout.HandleEvent(EVENT_UI_DOWN, 5, 0), 0);
    EXPECT_EQ(layout.GetFocusWidget(), &bottom);
    EXPECT_EQ(layout.HandleEvent(EVENT_UI_UP, 5, 0), 1);
    // Focus follows the order on screen, not the order of adding: fill was added after bottom but
    // lies above it.
    EXPECT_EQ(layout.GetFocusWidget(), &fill);
    Detach(layout);
}

TEST_F(Containers, PageStepsByItsRatioAndWraps) {
    // A page scrolls for what it holds only below a parent, as in every screen.
    CContainerWidget root;
    CPageWidget page;
    root.AddChild(&page, 0);
    root.SetRect(CRectangle(0, 0, 100, 200));
    page.SetFocusable(1);
    page.SetFocus(1);
    page.SetRect(CRectangle(0, 0, 100, 200));
    page.HandleLayout();
    EXPECT_EQ(page.GetScrollPixels(), 139);  // 45875 x 200 >> 16
    // A fixed step in pixels replaces the ratio and sets it to 0, which is why the ratio is set
    // again before the stepping below.
    page.SetScrollPixels(50);
    EXPECT_EQ(page.m_scrollRatio, 0);

    Block items[3] = {Block(150), Block(150), Block(150)};
    for (Block& b : items) page.Add(&b);
    page.SetScrollRatio(CPageWidget::kDefaultScrollRatio);
    page.HandleLayout();
    ASSERT_EQ(page.GetFocusWidget(), &items[0]);
    // The second item is on screen but cut: focus moves and the page steps.
    EXPECT_EQ(page.HandleEvent(EVENT_UI_DOWN, 5, 0), 1);
    EXPECT_EQ(page.GetFocusWidget(), &items[1]);
    int guard = 0;
    // Steps until the page answers 0. The guard ends the loop after ten steps, so a page that
    // never reports its end fails the checks below instead of hanging the test.
    while (page.HandleEvent(EVENT_UI_DOWN, 5, 0) && ++guard < 10) {
    }
    EXPECT_EQ(page.m_scrollY, 250);  // 450 of content on a 200-pixel page
    EXPECT_EQ(page.GetFocusWidget(), &items[2]);
    // At the end without wrap down answers 0; with wrap it returns to the top.
    EXPECT_EQ(page.HandleEvent(EVENT_UI_DOWN, 5, 0), 0);
    page.m_wrap = 1;
    EXPECT_EQ(page.HandleEvent(EVENT_UI_DOWN, 5, 0), 1);
    EXPECT_EQ(page.GetFocusWidget(), &items[0]);
    EXPECT_EQ(page.m_scrollY, 0);
    // Removing an item renumbers the rest; appending stays at the end.
    page.Remove(&items[1]);
    EXPECT_EQ(items[2].GetChildPosition(), 1);
    Detach(page);
    Detach(root);
}

TEST_F(Containers, ADragScrollsOnlyWhenItStartsBetweenItems) {
    CContainerWidget root;
    CPageWidget page;
    root.AddChild(&page, 0);
    root.SetRect(CRectangle(0, 0, 100, 200));
    page.SetFocusable(1);
    page.SetFocus(1);
    // The items cover 0 to 119, 120 to 149 and 150 to 269. With 270 of content on 200 pixels the
    // scroll ends at 70.
    Block a(120), gap(30, false), b(120);
    page.Add(&a);
    page.Add(&gap);
    page.Add(&b);
    page.SetRect(CRectangle(0, 0, 100, 200));
    page.HandleLayout();
    // On a focusable item: no scroll.
    page.HandleEvent(EVENT_POINTER_PRESSED, 0, Pos(50, 50));
    page.HandleEvent(EVENT_POINTER_DRAGGED, 0, Pos(50, 10));
    page.HandleEvent(EVENT_POINTER_RELEASED, 0, Pos(50, 10));
    EXPECT_EQ(page.m_scrollY, 0);
    // Between items: the content follows the finger up, within its end.
    page.HandleEvent(EVENT_POINTER_PRESSED, 0, Pos(50, 130));
    EXPECT_TRUE(page.m_dragging);
    page.HandleEvent(EVENT_POINTER_DRAGGED, 0, Pos(50, 90));
    // The finger moved from 130 to 90, so the content scrolled by 40.
    EXPECT_EQ(page.m_scrollY, 40);
    page.HandleEvent(EVENT_POINTER_DRAGGED, 0, Pos(50, 0));
    // The full way from 130 to 0 would be 130, which is cut to the end at 70.
    EXPECT_EQ(page.m_scrollY, 70);
    page.HandleEvent(EVENT_POINTER_DRAGGED, 0, Pos(50, 20));
    // Each drag counts from the previous finger position, not from the press: 0 to 20 takes 20 off
    // 70. Counted from the press it would be 110, cut to 70 again.
    EXPECT_EQ(page.m_scrollY, 50);
    page.HandleEvent(EVENT_POINTER_RELEASED, 0, Pos(50, 20));
    EXPECT_FALSE(page.m_dragging);
    Detach(page);
    Detach(root);
}

TEST_F(Containers, SliderThumbAndTrack) {
    stage.g.primitives.clear();
    CSliderWidget slider;
    EXPECT_EQ(slider.GetWidth(), 6);
    slider.SetRect(CRectangle(0, 0, 6, 300));
    slider.SetTransparent(0);
    // With a scroll range of 0 there is nothing to show a thumb for.
    slider.SetSlider(0, 0, 100);
    slider.HandleRender();
    ASSERT_EQ(stage.g.primitives.size(), 1u);  // only the background
    stage.g.primitives.clear();
    slider.SetColor(0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF);
    slider.SetSlider(900, 900, 100);
    slider.HandleRender();
    ASSERT_EQ(stage.g.primitives.size(), 3u);
    // 298 x 100 / 1000 = 29 is below 320 >> 3 = 40.
    const std::vector<int16_t> thumb = {1, 259, 5, 299};
    EXPECT_EQ(stage.g.primitives[2].corners, thumb);
    EXPECT_EQ(stage.g.primitives[2].color, 0xFFFFFFFFu);
}

TEST_F(Containers, AFrameWrapsItsContentInItsBorder) {
    SizedSurface tile(8, 8);
    CFrameWidget frame;
    Block content(40);
    content.SetID(7);  // the content is the child at position 0 whatever its id
    frame.SetContent(&content);
    frame.SetShrinkToFit(0, 0);
    frame.SetRect(CRectangle(0, 0, 300, 200));
    EXPECT_EQ(frame.GetContentWidth(), CWidget::kFill);
    EXPECT_EQ(frame.GetContentHeight(), CWidget::kFill);

    class Fixed : public CUIWidget {
    public:
        // Unlike Block it reports a real width too, so shrink-to-fit has a size to measure on both
        // axes.
        void Layout() override {
            m_contentWidth = 100;
            m_contentHeight = 40;
        }
    } sized;
    sized.SetID(3);
    frame.SetContent(&sized);
    // Setting new content detaches the old one, which the frame does not delete: here it is a
    // local of the test.
    EXPECT_EQ(content.GetParent(), nullptr);
    EXPECT_EQ(frame.GetContent(), &sized);
    // Calls each of the eight setters through a member pointer, so that all corners and edges are
    // 8 pixels thick.
    for (auto set : {&CFrameWidget::SetTLImage, &CFrameWidget::SetTRImage, &CFrameWidget::SetBLImage,
                     &CFrameWidget::SetBRImage, &CFrameWidget::SetTImage, &CFrameWidget::SetBImage,
                     &CFrameWidget::SetLImage, &CFrameWidget::SetRImage})
        (frame.*set)(&tile);
    frame.SetShrinkToFit(1, 1);
    // The content plus a border on both sides: 100 + 2 x 8 = 116 wide and 40 + 2 x 8 = 56 high.
    EXPECT_EQ(frame.GetContentWidth(), 116);
    EXPECT_EQ(frame.GetContentHeight(), 56);
    // The rectangle given to the frame still decides the placement: the content gets 300 - 16 by
    // 200 - 16, not its own 100 x 40.
    EXPECT_EQ(sized.GetRect(), CRectangle(8, 8, 284, 184));
    frame.SetContent(nullptr);
    EXPECT_EQ(frame.GetContent(), nullptr);
}

TEST_F(Containers, SoftkeyPlacesTouchAreasAndReverse) {
    CSoftkeyWidget bar;
    SizedSurface small(30, 20), narrow(41, 50);
    bar.SetRect(CRectangle(0, 0, 480, 60));
    bar.SetLeftImage(&small);
    bar.SetRightImage(&narrow);
    bar.HandleLayout();
    // Margins (10, 15) and (4, 0): 50 x 50 and 49 x 50 touch areas.
    EXPECT_EQ(bar.GetSlotA().touch, CRectangle(95, 5, 50, 50));
    EXPECT_EQ(bar.GetSlotB().touch.width, 49);
    // In a horizontal bar position 4 sits at x = 0.
    EXPECT_EQ(bar.GetSlotB().touch.x, 0);
    // The first layout places an image as every later one does.
    const CRectangle first = bar.GetSlotA().touch;
    bar.OnSetNewLayout();
    bar.HandleLayout();
    EXPECT_EQ(bar.GetSlotA().touch, first);
    EXPECT_EQ(bar.GetContentHeight(), 50);
    EXPECT_EQ(bar.GetContentWidth(), CWidget::kFill);
}

TEST_F(Containers, ReversedSoftkeysSwapPlacesAndTheirTaps) {
    ASSERT_NE(CAppProperties::GetInstance(), nullptr);
    // Must be set before the bar is created, as the bar reports the reversal straight after
    // construction.
    CAppProperties::GetInstance()->GetProperties().Add("Kav-Softkey-Reverse", "true");
    EventRecorder keys({EVENT_KEY_PRESSED});
    CSoftkeyWidget bar;
    EXPECT_TRUE(bar.IsReversed());
    bar.SetLeftText("OK");
    bar.SetLeftFont(font.get());
    bar.SetRect(CRectangle(0, 0, 480, 320));
    bar.SetRect(CRectangle(0, 0, 480, 10));
    bar.HandleLayout();
    EXPECT_TRUE(bar.HasLeft());
    EXPECT_FALSE(bar.HasRight());
    // Left names the key's role and the slot its place: reversed, the left text lies in slot B
    // while HasLeft stays true.
    EXPECT_EQ(bar.GetSlotB().text, std::string("OK"));
    // Two characters of 8 x 10 make a touch area of 16 x 10.
    EXPECT_EQ(bar.GetSlotB().touch, CRectangle(0, 0, 16, 10));
    // Outside both areas: nothing.
    EXPECT_EQ(bar.HandleEvent(EVENT_POINTER_PRESSED, 0, Pos(300, 5)), 0);
    EXPECT_EQ(bar.HandleEvent(EVENT_POINTER_PRESSED, 0, Pos(5, 5)), 1);
    stage.executor.Pass();
    ASSERT_EQ(keys.events.size(), 1u);
    EXPECT_EQ(keys.events[0].p1, 16u);
}

TEST_F(Containers, TextLinesEllipsisAndMinimum) {
    CTextWidget text;
    text.SetFont(font.get());
    text.SetText("aaaa bbbb cccc");  // three lines at 40 pixels
    text.SetMaxLines(2);
    text.SetRect(CRectangle(0, 0, 40, 100));
    text.HandleLayout();
    EXPECT_EQ(text.GetWrappedLines(), 3);
    EXPECT_EQ(text.GetShownLines(), 2);
    EXPECT_EQ(text.GetContentHeight(), 20);
    stage.g.surfaces.clear();
    text.HandleRender();
    // Line 1: "aaaa"; line 2 keeps what fits beside "..." (two characters).
    int maxRight = 0;
    for (const auto& d : stage.g.surfaces) maxRight = std::max(maxRight, d.x + 8);
    // One surface is drawn per visible character. The second line takes 2 + 3 characters, 5 x 8 =
    // 40 pixels, which just fills the width.
    EXPECT_EQ(stage.g.surfaces.size(), 4u + 2u + 3u);
    EXPECT_LE(maxRight, 40);

    CTextWidget shortText;
    shortText.SetFont(font.get());
    shortText.SetText("one");
    shortText.SetMinLines(3);
    shortText.SetRect(CRectangle(0, 0, 200, 100));
    // One line of text still reserves three lines of 10 pixels.
    EXPECT_EQ(shortText.GetContentHeight(), 30);
    // The width is one pixel more than the characters, 3 x 8 + 1.
    EXPECT_EQ(shortText.GetContentWidth(), 25);
    CTextWidget noFont;
    noFont.SetRect(CRectangle(0, 0, 200, 100));
    EXPECT_EQ(noFont.GetContentWidth(), CWidget::kFill);
}

TEST_F(Containers, ImageWidgetSourcePartAndSpacer) {
    SizedSurface image(64, 32);
    CImageWidget w;
    w.SetImage(&image);
    // Selects a 10 x 10 part of the image starting at x = 20. The content size follows this part,
    // not the 64 x 32 image.
    w.SetBlitParam(20, 0, 10, 10);
    w.OnSetNewLayout();
    w.SetRect(CRectangle(0, 0, 100, 100));
    EXPECT_EQ(w.GetContentWidth(), 10);
    EXPECT_EQ(w.GetContentHeight(), 10);
    stage.g.surfaces.clear();
    w.HandleRender();
    ASSERT_EQ(stage.g.surfaces.size(), 1u);
    EXPECT_EQ(stage.g.surfaces[0].source, CRectangle(20, 0, 10, 10));

    CSpacerWidget spacer;
    spacer.SetHeight(12);
    EXPECT_EQ(spacer.GetContentWidth(), CWidget::kFill);
    EXPECT_EQ(spacer.GetContentHeight(), 12);
}

TEST_F(Containers, SelectItemGroupModes) {
    CSelectItemGroupWidget group;
    group.SetFocusable(1);
    group.SetFocus(1);
    CSelectItemWidget items[3];
    for (CSelectItemWidget& item : items) {
        item.SetFont(font.get());
        item.SetText("item");
        group.Add(&item);
    }
    group.SetRect(CRectangle(0, 0, 100, 100));
    group.HandleLayout();
    group.SetFocus(1);
    ASSERT_EQ(group.GetFocusWidget(), &items[0]);
    // Menu mode: the focused item is the checked one.
    EXPECT_TRUE(items[0].GetChecked());
    EXPECT_EQ(group.HandleEvent(EVENT_UI_DOWN, 5, 0), 1);
    EXPECT_FALSE(items[0].GetChecked());
    EXPECT_TRUE(items[1].GetChecked());
    // A null start searches from the first item.
    EXPECT_EQ(group.GetNextCheckedItem(nullptr), &items[1]);
    group.HandleEvent(EVENT_UI_DOWN, 5, 0);
    // Down on the last item without wrap answers 0.
    EXPECT_EQ(group.HandleEvent(EVENT_UI_DOWN, 5, 0), 0);
    group.m_wrap = 1;
    EXPECT_EQ(group.HandleEvent(EVENT_UI_DOWN, 5, 0), 1);
    EXPECT_EQ(group.GetFocusWidget(), &items[0]);

    // Multiple choice with at most two: a third is refused, a checked one unchecks.
    group.SetMode(SIG_MODE_MULTIPLE);
    group.SetMaxMultiSelectItems(2);
    // Clears the check that menu mode left behind, so the count starts at 0.
    group.SetAllChecked(0);
    for (int i = 0; i < 3; ++i) {
        // In this mode moving the focus checks nothing by itself; the select event that follows
        // does.
        group.SetFocusToWidget(&items[i]);
        group.HandleEvent(EVENT_UI_SELECT, 11, 0);
    }
    EXPECT_EQ(group.GetNumCheckedItems(), 2);
    EXPECT_FALSE(group.GetChecked(2));
    // The focus is still on the third item, and the limit of two refuses it again. Selecting the
    // first item then unchecks it, which leaves only the second.
    group.HandleEvent(EVENT_UI_SELECT, 11, 0);
    group.SetFocusToWidget(&items[0]);
    group.HandleEvent(EVENT_UI_SELECT, 11, 0);
    EXPECT_EQ(group.GetNumCheckedItems(), 1);
    EXPECT_TRUE(group.GetChecked(1));
    // Single choice: one checked item.
    group.SetMode(SIG_MODE_SINGLE);
    // The focus is on the first item, so selecting it moves the single check there from the
    // second.
    group.HandleEvent(EVENT_UI_SELECT, 11, 0);
    EXPECT_EQ(group.GetNumCheckedItems(), 1);
    EXPECT_TRUE(group.GetChecked(0));
    // Left and right on an item uncheck and check it.
    EXPECT_EQ(group.HandleEvent(EVENT_UI_LEFT, 6, 0), 1);
    EXPECT_FALSE(group.GetChecked(0));
    EXPECT_EQ(group.Find(5), nullptr);
    Detach(group);
}
