// The widget base and the UI widget on a recording renderer: lazy layout, dirty
// propagation, painting rules, coordinates, alignment, the tap that activates, the
// answers that leave the tree as posted events, and a destroyed widget leaving
// its container.
#include "UiTestSupport.h"

#include "ui/UIEvents.h"
#include "ui/widgets/CContainerWidget.h"
#include "ui/widgets/CUIWidget.h"

#include <gtest/gtest.h>

namespace {

// Counts its layouts and paints and can misbehave inside them.
class ProbeWidget : public CUIWidget {
public:
    void Layout() override {
        ++layouts;
        if (setRectInLayout) SetRect(CRectangle(1, 2, 3, 4));
        m_contentWidth = 30;
        m_contentHeight = 20;
    }
    void Paint() override {
        ++paints;
        if (dirtyInPaint) OnSetDirty();
    }
    int layouts = 0;
    int paints = 0;
    bool setRectInLayout = false;
    bool dirtyInPaint = false;
};

std::vector<eWidgetRenderLayer> g_layers;
void RecordLayer(CWidget*, eWidgetRenderLayer layer, void*) { g_layers.push_back(layer); }

uintptr_t Pos(int x, int y) { return static_cast<uintptr_t>(static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x)); }

class Widgets : public ::testing::Test {
protected:
    UiStage stage;
};

}  // namespace

TEST_F(Widgets, LayoutRunsOncePerRequest) {
    ProbeWidget w;
    EXPECT_TRUE(w.GetLayoutPending());
    EXPECT_TRUE(w.GetDirty());
    w.SetRect(CRectangle(0, 0, 100, 50));
    EXPECT_EQ(w.GetContentWidth(), 30);
    EXPECT_EQ(w.GetContentHeight(), 20);
    w.GetRect();
    EXPECT_EQ(w.layouts, 1);
    w.SetAlignment(ALIGN_RIGHT);
    w.GetRect();
    w.GetRect();
    EXPECT_EQ(w.layouts, 2);
    // A rectangle set during the widget's own layout does not ask for another.
    w.setRectInLayout = true;
    w.SetRect(CRectangle(0, 0, 10, 10));
    w.GetRect();
    EXPECT_FALSE(w.GetLayoutPending());
    w.GetContentWidth();
    EXPECT_EQ(w.layouts, 3);
}

TEST_F(Widgets, RequestsClimbToTheRootAndPaintingCleansTheTree) {
    CContainerWidget root;
    CContainerWidget middle;
    ProbeWidget leaf;
    root.AddChild(&middle, 0);
    middle.AddChild(&leaf, 0);
    root.SetRect(CRectangle(0, 0, 200, 100));
    middle.SetRect(CRectangle(10, 10, 100, 50));
    leaf.SetRect(CRectangle(5, 5, 40, 20));
    EXPECT_EQ(root.HandleRender(), 1);
    EXPECT_FALSE(root.GetDirty());
    EXPECT_FALSE(leaf.GetDirty());
    EXPECT_EQ(leaf.paints, 1);
    // Drawn at the sum of the positions.
    leaf.SetDirty();
    EXPECT_TRUE(middle.GetDirty());
    EXPECT_TRUE(root.GetDirty());
    leaf.SetAlignment(ALIGN_HCENTER);
    EXPECT_TRUE(root.GetLayoutPending());
    root.HandleRender();
    EXPECT_EQ(leaf.paints, 2);
    EXPECT_FALSE(leaf.GetLayoutPending());
    // A request from inside Paint is ignored; the widget ends its render clean.
    leaf.dirtyInPaint = true;
    leaf.SetDirty();
    root.HandleRender();
    EXPECT_FALSE(leaf.GetDirty());
    EXPECT_FALSE(root.GetDirty());
    middle.RemoveChild(&leaf);
    root.RemoveChild(&middle);
}

TEST_F(Widgets, HiddenInactiveAndBelowTheClipAreNotPainted) {
    ProbeWidget w;
    w.SetRect(CRectangle(0, 0, 50, 50));
    w.SetVisible(0);
    EXPECT_EQ(w.HandleRender(), 0);
    EXPECT_TRUE(w.GetDirty());
    w.SetVisible(1);
    w.SetActive(0);
    EXPECT_EQ(w.HandleRender(), 0);
    EXPECT_TRUE(w.GetDirty());
    w.SetActive(1);
    EXPECT_EQ(w.HandleRender(), 1);
    EXPECT_EQ(w.paints, 1);

    // A child whose top lies at the bottom of its parent's clip: both callbacks,
    // no paint.
    CContainerWidget parent;
    ProbeWidget child;
    parent.AddChild(&child, 0);
    parent.SetRect(CRectangle(0, 0, 100, 40));
    child.SetRect(CRectangle(0, 40, 100, 20));
    child.SetRenderCB(&RecordLayer, nullptr);
    g_layers.clear();
    parent.HandleRender();
    EXPECT_EQ(child.paints, 0);
    EXPECT_EQ(g_layers, (std::vector<eWidgetRenderLayer>{WIDGET_RENDER_LAYER_BEFORE, WIDGET_RENDER_LAYER_AFTER}));
    CRectangle local;
    child.GetLocalDrawRect(local);
    EXPECT_LE(local.height, 0);
    // Inside, the local rectangle is the visible part in the child's terms.
    child.SetRect(CRectangle(10, 30, 100, 20));
    child.GetLocalDrawRect(local);
    EXPECT_EQ(local, CRectangle(0, 0, 90, 10));
    CRectangle clip;
    child.GetClipRect(clip);
    EXPECT_EQ(clip, CRectangle(10, 30, 90, 10));
    parent.RemoveChild(&child);
}

TEST_F(Widgets, AlignedPositions) {
    struct Case {
        int alignment, start, end, size, h, v;
    };
    const Case cases[] = {
        {ALIGN_HCENTER | ALIGN_VCENTER, 0, 101, 20, 40, 40},  // 50 - 10: the half rounds down
        {ALIGN_LEFT | ALIGN_TOP, 10, 110, 20, 10, 10},
        {ALIGN_RIGHT | ALIGN_BOTTOM, 10, 110, 20, 90, 90},
        {ALIGN_HCENTER | ALIGN_RIGHT | ALIGN_VCENTER | ALIGN_BOTTOM, 0, 100, 21, 40, 40},  // centre wins
        {ALIGN_HCENTER, 0, 100, 130, -15, 0},
    };
    CUIWidget w;
    EXPECT_EQ(w.GetClassId(), 0x1C1F21F2u);
    EXPECT_EQ(w.GetAlignment(), 0x11);
    EXPECT_TRUE(w.GetTransparent());
    for (const Case& c : cases) {
        w.SetAlignment(c.alignment);
        EXPECT_EQ(w.GetHorizontalAlignedPosition(c.start, c.end, c.size), c.h) << std::hex << c.alignment;
        EXPECT_EQ(w.GetVerticalAlignedPosition(c.start, c.end, c.size), c.v) << std::hex << c.alignment;
    }
}

TEST_F(Widgets, FocusAndSelectionFollowTheStyle) {
    CUIWidget w;
    w.SetFocusable(1);
    w.SetFocus(1);
    EXPECT_TRUE(w.GetFocus());
    w.SetFocusable(0);
    EXPECT_FALSE(w.GetFocus());
    EXPECT_EQ(w.m_state & CWidget::STATE_FOCUS, 0u);
    w.SetSelection(1);
    EXPECT_FALSE(w.GetSelection());
    w.SetInteractable(1);
    w.SetInteract(1);
    EXPECT_TRUE(w.GetInteract());
    w.SetInteractable(0);
    EXPECT_FALSE(w.GetInteract());
}

TEST_F(Widgets, ATapOnAFocusedSelectableWidgetPostsActivatedInTheNextPass) {
    EventRecorder answers({EVENT_WIDGET_ACTIVATED, EVENT_WIDGET_BACK, EVENT_WIDGET_OTHER});
    CUIWidget w;
    w.SetRect(CRectangle(10, 10, 50, 30));
    // Not focusable: pointer events are not taken, even inside.
    EXPECT_EQ(w.HandleEvent(EVENT_POINTER_PRESSED, 0, Pos(20, 20)), 0);
    w.SetFocusable(1);
    w.SetSelectable(1);
    // Released without the focus: nothing is sent.
    EXPECT_EQ(w.HandleEvent(EVENT_POINTER_PRESSED, 0, Pos(20, 20)), 1);
    EXPECT_EQ(w.HandleEvent(EVENT_POINTER_RELEASED, 0, Pos(20, 20)), 0);
    stage.executor.Pass();
    EXPECT_TRUE(answers.events.empty());
    // Outside the rectangle nothing is taken.
    w.SetFocus(1);
    EXPECT_EQ(w.HandleEvent(EVENT_POINTER_PRESSED, 0, Pos(70, 20)), 0);
    // Touch positions come packed 14 bits per axis.
    EXPECT_EQ(w.HandleEvent(EVENT_TOUCH_DOWN, 0, 20u << 14 | 20u), 1);
    EXPECT_EQ(w.HandleEvent(EVENT_TOUCH_UP, 0, 20u << 14 | 20u), 0);
    EXPECT_EQ(w.HandleEvent(EVENT_TOUCH_CANCEL, 0, 20u << 14 | 20u), 0);
    EXPECT_TRUE(answers.events.empty());
    stage.executor.Pass();
    ASSERT_EQ(answers.events.size(), 1u);
    EXPECT_EQ(answers.events[0].id, EVENT_WIDGET_ACTIVATED);
    EXPECT_EQ(answers.events[0].p1, 11u);
    EXPECT_EQ(answers.events[0].p2, reinterpret_cast<uintptr_t>(&w));
}

TEST_F(Widgets, ADestroyedWidgetLeavesItsContainer) {
    CContainerWidget container;
    CUIWidget first;
    CUIWidget* middle = new CUIWidget();
    CUIWidget last;
    container.AddChild(&first, 0);
    container.AddChild(middle, 1);
    container.AddChild(&last, 2);
    delete middle;
    EXPECT_EQ(container.GetChildCount(), 2);
    EXPECT_EQ(container.GetNextChild(&first), &last);
    EXPECT_EQ(container.GetPrevChild(&last), &first);
    // Walking and painting the tree touches only live widgets.
    container.SetRect(CRectangle(0, 0, 100, 100));
    container.HandleRender();
    container.RemoveChild(&first);
    container.RemoveChild(&last);
    // A focused child that goes leaves no focus behind it.
    container.SetFocusable(1);
    CUIWidget* focused = new CUIWidget();
    focused->SetFocusable(1);
    container.AddChild(focused, 0);
    container.SetFocusToWidget(focused);
    ASSERT_EQ(container.GetFocusWidget(), focused);
    delete focused;
    EXPECT_EQ(container.GetFocusWidget(), nullptr);
    EXPECT_EQ(container.GetChildCount(), 0);
    // A container that goes first leaves its children without a parent.
    CContainerWidget* parent = new CContainerWidget();
    parent->AddChild(&first, 0);
    delete parent;
    EXPECT_EQ(first.GetParent(), nullptr);
    EXPECT_EQ(first.GetChildNode()->GetOwner(), nullptr);
}
