// The auxiliary widgets and the text entry on a recording renderer: the table's
// frame flags, the image grid and its navigation, the navigator, the overlay's
// order, the progress bar's fill, the ticker's motion and the keypad entry's
// multi-tap, commit, modes and limits.
#include "UiTestSupport.h"

#include "ui/UIEvents.h"
#include "ui/widgets/CButtonWidget.h"
#include "ui/widgets/CDisplayTableWidget.h"
#include "ui/widgets/CImageMenuWidget.h"
#include "ui/widgets/CNavigatorWidget.h"
#include "ui/widgets/COverlayWidget.h"
#include "ui/widgets/CProgressWidget.h"
#include "ui/widgets/CTextEditWidget.h"
#include "ui/widgets/CTickerWidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class AuxWidgets : public ::testing::Test {
protected:
    UiStage stage;
    // The expected sizes below rest on glyphs 8 pixels wide and 10 high: five letters measure 40 x
    // 10.
    std::unique_ptr<CGraphicFont> font{MakeMonoFont()};

    // Draws of the surface, in order.
    std::vector<Recording2d::SurfaceDraw> DrawsOf(ICRenderSurface* s) const {
        std::vector<Recording2d::SurfaceDraw> out;
        for (const auto& d : stage.g.surfaces)
            if (d.surface == s) out.push_back(d);
        return out;
    }
};

// A table whose cells are 10 x 10.
class GridTable : public CDisplayTableWidget {
public:
    // Fixed sizes turn the expected numbers into plain arithmetic. The painting methods do
    // nothing, since the tests of this table read only sizes and flags.
    int MeasureRowHeight(int) override { return 10; }
    int MeasureColumnWidth(int, int) override { return 10; }
    void RenderCellBackground(int, int, int, int) override {}
    void RenderCellContent(int, int, int, int) override {}
};

// Records the scroll requests that reach it.
class ScrollCatcher : public CUIWidget {
public:
    // The first value is the direction and the second the distance in pixels. Other notifications
    // also get 0 but leave no record.
    int OnNotification(eWidgetNotification n, uintptr_t a, uintptr_t b) override {
        if (n == WIDGET_NOTIFY_SCROLL) scrolls.push_back({static_cast<int>(a), static_cast<int>(b)});
        return 0;
    }
    std::vector<std::pair<int, int>> scrolls;
};

}  // namespace

TEST_F(AuxWidgets, TableFrameFlagsFollowTheTableFlags) {
    // Left-out edges of a 3 x 3 table, row by row (1 top, 2 bottom, 4 left, 8 right).
    struct Case {
        // As the cases show, 0x01 is the outer border, 0x08 the header row and 0x10 the header
        // column, while 0x02 and 0x04 together give the inner lines.
        uint32_t flags;
        int expected[3][3];
    };
    // The masks name edges left out, so a larger mask can mean fewer lines. With the border alone,
    // the top left cell has 0xA = 2 + 8, which leaves its top and left lines, and the middle cell
    // has 0xF, no line at all.
    const Case cases[] = {
        // Every line: every edge of every cell.
        {0x07, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        // Headers with every line: the header row keeps its bottom line, the header
        // column its right line, and the corner cell that is both draws none.
        {0x1F, {{0xF, 0xD, 0xD}, {0x7, 0, 0}, {0x7, 0, 0}}},
        // The outer border alone.
        {0x01, {{0xA, 0xE, 0x6}, {0xB, 0xF, 0x7}, {0x9, 0xD, 0x5}}},
        // The outer border with a header row: one line under the header.
        {0x09, {{0xD, 0xD, 0xD}, {0xA, 0xE, 0x6}, {0x9, 0xD, 0x5}}},
        // Inner lines and headers without the outer border.
        {0x1E, {{0xF, 0xF, 0xF}, {0xF, 0, 0x8}, {0xF, 0x2, 0xA}}},
        // No line at all.
        {0x00, {{0xF, 0xF, 0xF}, {0xF, 0xF, 0xF}, {0xF, 0xF, 0xF}}},
    };
    for (const Case& c : cases) {
        // The table never gets a rectangle, so the frame flags must follow from its shape and
        // flags without a layout.
        GridTable table;
        ASSERT_EQ(table.SetAttributes(3, 3, 1, c.flags), 1);
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                EXPECT_EQ(static_cast<int>(table.GetFrameFlags(r, col)), c.expected[r][col])
                    << "flags 0x" << std::hex << c.flags << std::dec << " cell " << r << "," << col;
    }
}

TEST_F(AuxWidgets, TableMeasuresOnlyForANewWidthAndRefusesAnEmptyShape) {
    GridTable table;
    EXPECT_EQ(table.SetAttributes(0, 3, 1, 7), 0);
    EXPECT_EQ(table.GetRows(), 0);
    ASSERT_EQ(table.SetAttributes(2, 3, 2, 7), 1);
    table.SetRect(CRectangle(0, 0, 100, 50));
    // c + 3 (c + 10) across, c + 2 (c + 10) down.
    EXPECT_EQ(table.GetContentWidth(), 2 + 3 * 12);
    EXPECT_EQ(table.GetContentHeight(), 2 + 2 * 12);
    // A new layout at the same width keeps the measured size.
    table.SetAlignment(ALIGN_RIGHT);
    EXPECT_EQ(table.GetContentHeight(), 2 + 2 * 12);
}

TEST_F(AuxWidgets, HighscoreTablePaintsNamesAndRightAlignedScores) {
    CHighscoreTableWidget table;
    const char* names[] = {"AB", nullptr};
    const int scores[] = {7, 1234};
    ASSERT_EQ(table.SetAttributes(3, 2, 0, 7), 1);
    table.SetContent(font.get(), names, scores, 2);
    table.SetRect(CRectangle(0, 0, 200, 40));
    // Three rows of one text line make 30 although the rectangle is 40 high, while the two columns
    // share its whole width.
    EXPECT_EQ(table.GetContentHeight(), 30);
    EXPECT_EQ(table.GetColumnWidth(0), 100);
    EXPECT_EQ(table.GetColumnWidth(1), 100);
    EXPECT_EQ(table.GetRowHeight(2), 10);
    table.HandleRender();
    // "AB", "7" and "1234": the third row has no entry and the second no name.
    int glyphs = 0;
    // A glyph arrives as one surface draw, so the draws that have a surface count the letters.
    for (const auto& d : stage.g.surfaces) glyphs += d.surface != nullptr;
    EXPECT_EQ(glyphs, 2 + 1 + 4);
}

TEST_F(AuxWidgets, FiveImagesInThreeColumnsMakeTwoRows) {
    SizedSurface image(40, 30);
    CImageMenuWidget menu;
    // A null image is refused with 1 and takes no cell, so just the five added next count.
    EXPECT_EQ(menu.Add(nullptr), 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(menu.Add(&image), 0);
    menu.SetMaxCellsPerRow(3);
    menu.SetRect(CRectangle(0, 0, 480, 200));
    EXPECT_EQ(menu.GetColumns(), 3);
    // Five images in three columns round up to two rows. A cell is 8 pixels higher than its image,
    // so the content is 2 * 38 = 76.
    EXPECT_EQ(menu.GetRows(), 2);
    EXPECT_EQ(menu.GetContentHeight(), 2 * (30 + 8));

    // Without a limit as many columns as fit: (480 - 4) / 48.
    menu.SetMaxCellsPerRow(0);
    // 476 / 48 leaves room for nine columns, but five images need no more than five.
    EXPECT_EQ(menu.GetColumns(), 5);
    menu.SetMaxCellsPerRow(3);

    struct Step {
        int from;
        uint32_t action;
        int to;
        int handled;
    };
    // The rows are 0 1 2 and 3 4. Down from 3 would be 6, past the end, so it stops on the last
    // image, 4. From 4 there is no move left and the event goes unhandled. Right runs on across
    // rows, from 2 to 3.
    const Step steps[] = {
        {1, EVENT_UI_DOWN, 4, 1}, {3, EVENT_UI_DOWN, 4, 1}, {4, EVENT_UI_DOWN, 4, 0}, {4, EVENT_UI_UP, 1, 1},
        {0, EVENT_UI_UP, 0, 0},   {0, EVENT_UI_LEFT, 0, 0}, {2, EVENT_UI_RIGHT, 3, 1}, {4, EVENT_UI_RIGHT, 4, 0},
    };
    for (const Step& s : steps) {
        menu.SetSelectionIndex(s.from);
        EXPECT_EQ(menu.HandleEvent(s.action, 0, 0), s.handled) << s.from;
        EXPECT_EQ(menu.GetSelectionIndex(), s.to) << s.from;
    }
    menu.SetSelectionIndex(9);
    EXPECT_EQ(menu.GetSelectionIndex(), 4);
}

TEST_F(AuxWidgets, ImageMenuScrollsTheSelectedRowIntoViewAndActivates) {
    SizedSurface image(40, 30);
    ScrollCatcher parent;
    parent.SetRect(CRectangle(0, 0, 480, 40));
    CImageMenuWidget menu;
    menu.SetParent(&parent);
    for (int i = 0; i < 5; ++i) menu.Add(&image);
    menu.SetMaxCellsPerRow(3);
    menu.SetRect(CRectangle(0, 0, 480, 76));
    // Down goes from image 0 to image 3 in the second row. The menu doesn't scroll itself but
    // notifies its parent, whose height decides what shows.
    EXPECT_EQ(menu.HandleEvent(EVENT_UI_DOWN, 0, 0), 1);
    // The second row spans 38-76 and 40 pixels show.
    ASSERT_EQ(parent.scrolls.size(), 1u);
    // The distance just brings the row's bottom edge into view: 76 - 40 = 36.
    EXPECT_EQ(parent.scrolls[0], std::make_pair(static_cast<int>(WIDGET_SCROLL_DOWN), 36));
    menu.SetParent(nullptr);

    EventRecorder answers({EVENT_WIDGET_ACTIVATED});
    EXPECT_EQ(menu.HandleEvent(EVENT_UI_SELECT, KEYCODE_SELECT, 0), 1);
    stage.executor.Pass();
    ASSERT_EQ(answers.events.size(), 1u);
    // The answer carries the key and the widget's address, so a listener can tell which widget it
    // came from.
    EXPECT_EQ(answers.events[0].p1, static_cast<uintptr_t>(KEYCODE_SELECT));
    EXPECT_EQ(answers.events[0].p2, reinterpret_cast<uintptr_t>(&menu));
}

TEST_F(AuxWidgets, ImageMenuMarksTheFocusedSelectionWithTheCursor) {
    SizedSurface image(40, 30), cursor(44, 34);
    CImageMenuWidget menu;
    for (int i = 0; i < 3; ++i) menu.Add(&image);
    menu.SetAlignment(ALIGN_LEFT);
    menu.SetHighlightCursor(&cursor);
    menu.SetFocusable(1);
    menu.SetFocus(1);
    menu.SetSelectionIndex(1);
    menu.SetRect(CRectangle(0, 0, 480, 38));
    menu.HandleRender();
    const auto images = DrawsOf(&image);
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[1].x, 48 + 4);
    EXPECT_EQ(images[1].y, 4);
    const auto cursors = DrawsOf(&cursor);
    ASSERT_EQ(cursors.size(), 1u);
    // The cursor is centred on the image: 52 + 20 - 22 = 50 and 4 + 15 - 17 = 2. Being 4 pixels
    // larger, it stands out by 2 on each side.
    EXPECT_EQ(cursors[0].x, 48 + 4 + 20 - 22);
    EXPECT_EQ(cursors[0].y, 4 + 15 - 17);
}

TEST_F(AuxWidgets, NavigatorShowsOnlyTheArrowsThatLeadSomewhere) {
    SizedSurface left(12, 20), right(12, 20);
    const char* texts[] = {"One", "Two", "Three"};
    CNavigatorWidget nav;
    // SetAllText gets no length and the array has no end mark, so the page count has to be set
    // first.
    nav.SetPageCount(3);
    nav.SetLeftImage(&left);
    nav.SetRightImage(&right);
    nav.SetFont(font.get());
    nav.SetAllText(texts);
    nav.SetRect(CRectangle(0, 0, 200, 40));
    EXPECT_EQ(nav.GetContentHeight(), 20);
    EXPECT_STREQ(nav.GetLabel().GetText(), "One");
    // On the first page left has nowhere to go, so the event is unhandled and the left arrow isn't
    // drawn below.
    EXPECT_EQ(nav.HandleEvent(EVENT_UI_LEFT, 0, 0), 0);
    nav.HandleRender();
    EXPECT_TRUE(DrawsOf(&left).empty());
    ASSERT_EQ(DrawsOf(&right).size(), 1u);
    EXPECT_EQ(DrawsOf(&right)[0].x, 200 - 12);

    EventRecorder answers({EVENT_WIDGET_OTHER});
    EXPECT_EQ(nav.HandleEvent(EVENT_UI_RIGHT, 0, 0), 1);
    EXPECT_EQ(nav.HandleEvent(EVENT_UI_RIGHT, 0, 0), 1);
    EXPECT_EQ(nav.HandleEvent(EVENT_UI_RIGHT, 0, 0), 0);
    EXPECT_EQ(nav.GetSelectionIndex(), 2);
    EXPECT_STREQ(nav.GetLabel().GetText(), "Three");
    stage.executor.Pass();
    // The two page changes post one answer each, and the refused third step posts none.
    EXPECT_EQ(answers.events.size(), 2u);

    // A press on the left arrow of a focusable navigator goes back a page.
    nav.SetFocusable(1);
    // The point is y 5 and x 3, within the 12-pixel arrow. The press also gives the navigator the
    // focus, which no call here sets.
    EXPECT_EQ(nav.HandleEvent(EVENT_POINTER_PRESSED, 0, 5u << 16 | 3u), 1);
    EXPECT_EQ(nav.GetSelectionIndex(), 1);
    EXPECT_TRUE(nav.GetFocus());
}

TEST_F(AuxWidgets, OverlayPaintsTheNewestItemFirstOverItsBaseImage) {
    SizedSurface base(100, 50), a(5, 5), b(6, 6);
    COverlayWidget overlay;
    overlay.SetBaseImage(&base);
    // The overlay takes over its items and deletes them, so they must come from new and not be
    // local objects.
    auto* first = new COverlayWidgetDrawImage();
    first->SetImage(&a);
    first->SetPosition(1, 2);
    auto* second = new COverlayWidgetDrawImage();
    second->SetImage(&b);
    second->SetPosition(3, 4);
    overlay.Add(first);
    overlay.Add(second);
    overlay.SetAlignment(ALIGN_HCENTER);
    overlay.SetRect(CRectangle(0, 0, 200, 50));
    EXPECT_EQ(overlay.GetContentWidth(), 100);
    overlay.HandleRender();
    ASSERT_EQ(stage.g.surfaces.size(), 3u);
    EXPECT_EQ(stage.g.surfaces[0].surface, &base);
    // The base is centred at (200 - 100) / 2 = 50. Item positions count from its corner, so the
    // second item lands at 50 + 3 = 53.
    EXPECT_EQ(stage.g.surfaces[0].x, 50);
    EXPECT_EQ(stage.g.surfaces[1].surface, &b);
    EXPECT_EQ(stage.g.surfaces[1].x, 53);
    EXPECT_EQ(stage.g.surfaces[2].surface, &a);
    EXPECT_EQ(stage.g.surfaces[2].y, 2);
    // The overlay deletes both items (the leak check would tell).
}

TEST_F(AuxWidgets, ProgressFillsItsShareAndSkipsAnUnchangedPercent) {
    CProgressWidget bar;
    bar.SetWidth(6);
    bar.SetLength(100);
    // The frame adds a pixel on either side, making 6 x 100 into 8 x 102. Orientation 0 swaps the
    // two measures.
    EXPECT_EQ(bar.GetContentWidth(), 102);
    EXPECT_EQ(bar.GetContentHeight(), 8);
    bar.SetOrientation(0);
    EXPECT_EQ(bar.GetContentWidth(), 8);
    EXPECT_EQ(bar.GetContentHeight(), 102);
    bar.SetOrientation(1);
    bar.SetRect(CRectangle(0, 0, 102, 8));
    bar.SetPercent(50);
    bar.HandleRender();
    EXPECT_FALSE(bar.GetDirty());
    // The render cleared the dirty mark, and setting the same percent must not ask for another
    // redraw.
    bar.SetPercent(50);
    EXPECT_FALSE(bar.GetDirty());
    // The last fill is the done part: half of the 98 pixels inside the frame.
    ASSERT_FALSE(stage.g.primitives.empty());
    const auto& done = stage.g.primitives.back();
    // Corners are stored as x, y pairs, so the difference of entries 2 and 0 is a width. The size
    // check keeps those indices valid.
    ASSERT_GE(done.corners.size(), 4u);
    EXPECT_EQ(done.corners[2] - done.corners[0], 49);
    // A percent above 100 fills the bar and no more: 98 pixels, not 147.
    bar.SetPercent(150);
    EXPECT_TRUE(bar.GetDirty());
    stage.g.primitives.clear();
    bar.HandleRender();
    EXPECT_EQ(stage.g.primitives.back().corners[2] - stage.g.primitives.back().corners[0], 98);
}

TEST_F(AuxWidgets, TickerMovesAPixelPerDelayAndStopsAfterItsCycles) {
    CTickerWidget ticker;
    ticker.SetFont(font.get());
    ticker.SetText("ABCDE");  // 40 pixels
    ticker.SetRect(CRectangle(0, 0, 100, 10));
    EXPECT_TRUE(ticker.IsTickerActive());
    EXPECT_EQ(ticker.GetContentHeight(), 10);
    for (int i = 0; i < 10; ++i) ticker.HandleUpdate(10);
    // Ten updates of 10 ms move the text by 5 pixels, so a pixel takes 20 ms and updates shorter
    // than that add up.
    EXPECT_EQ(ticker.GetOffset(), -5);
    ticker.HandleRender();
    ASSERT_FALSE(stage.g.surfaces.empty());
    EXPECT_EQ(stage.g.surfaces[0].x, 95);

    ticker.SetNumCycles(1);
    ticker.RestartTicker();
    // The text has left once when offset + 100 + 40 < 0: after 141 steps.
    for (int i = 0; i < 140; ++i) ticker.HandleUpdate(20);
    EXPECT_TRUE(ticker.IsTickerActive());
    // At -140 the sum is exactly 0 and not below it, so the cycle needs one more step to end.
    EXPECT_EQ(ticker.GetOffset(), -140);
    ticker.HandleUpdate(20);
    EXPECT_FALSE(ticker.IsTickerActive());
    EXPECT_EQ(ticker.GetCompletedCycles(), 1);
    // A stopped ticker ignores time. A running one would move by 50 pixels here.
    ticker.HandleUpdate(1000);
    EXPECT_EQ(ticker.GetOffset(), 0);
}

TEST_F(AuxWidgets, ButtonShrinksToItsTextAndFramesIt) {
    CButtonWidget button;
    button.SetFont(font.get());
    button.SetText("OK");
    button.SetRect(CRectangle(0, 0, 200, 30));
    EXPECT_EQ(button.GetContentHeight(), 10 + 8);
    EXPECT_EQ(button.GetButtonWidth(), 16 + 8);
    // "OK" is 16 x 10 and gets 4 pixels of padding on each side, so the button is 24 x 18. Centred
    // in 200 it starts at 88, and its label 4 further in, at 92.
    EXPECT_EQ(button.GetLabel().GetRect().x, 4 + 100 - 12);
    CLabelWidget label;
    label.SetFont(font.get());
    label.SetText("Label");
    EXPECT_EQ(label.GetContentWidth(), 40);
    EXPECT_EQ(label.GetContentHeight(), 10);
}

// --- The keypad entry ---

namespace {

// A key sequence: digits and keys as characters, '.' a pause of a second.
std::string Type(CTextEditWidget& edit, const char* keys) {
    // No time passes between keys unless a '.' asks for it, so repeated digits count as
    // multi-taps. The text returned includes a character that is still open, and a later call goes
    // on from the same state.
    for (const char* k = keys; *k; ++k) {
        if (*k == '.')
            edit.HandleUpdate(CTextEditWidget::kCommitMs);
        else
            edit.HandleEvent(EVENT_KEY_PRESSED, static_cast<uintptr_t>(*k), 0);
    }
    return edit.GetTextPtr();
}

}  // namespace

TEST_F(AuxWidgets, TextEditMultiTap) {
    struct Case {
        eTextEditWidgetInputMode mode;
        const char* keys;
        const char* text;
    };
    // In letter mode a key runs through its letters and starts over, so "2222" is back at a.
    // Another key or a pause ends the character: "23" gives ad and "2.2" aa. A * makes the next
    // letter a capital and # gives a space. When digits are allowed too, the digit follows the
    // last letter, so "2222" is 2 and "22222" is a.
    const Case cases[] = {
        {TEXT_EDIT_MODE_ALPHA, "222", "c"},
        {TEXT_EDIT_MODE_ALPHA, "2222", "a"},
        {TEXT_EDIT_MODE_ALPHA, "23", "ad"},
        {TEXT_EDIT_MODE_ALPHA, "2.2", "aa"},
        {TEXT_EDIT_MODE_ALPHA, "7777", "s"},
        {TEXT_EDIT_MODE_ALPHA, "0", ""},
        {TEXT_EDIT_MODE_ALPHA, "*2", "A"},
        {TEXT_EDIT_MODE_ALPHA, "2#3", "a d"},
        {TEXT_EDIT_MODE_ALPHANUMERIC, "2222", "2"},
        {TEXT_EDIT_MODE_ALPHANUMERIC, "22222", "a"},
        {TEXT_EDIT_MODE_ALPHANUMERIC, "00", "0"},
        {TEXT_EDIT_MODE_NUMERIC, "57", "57"},
        {TEXT_EDIT_MODE_NUMERIC, "555#", "555"},
        {TEXT_EDIT_MODE_NONE, "222", ""},
    };
    for (const Case& c : cases) {
        CTextEditWidget edit;
        edit.SetInputMode(c.mode);
        EXPECT_EQ(Type(edit, c.keys), c.text) << "mode " << c.mode << " keys " << c.keys;
    }
}

TEST_F(AuxWidgets, TextEditCommitsAPendingCharacterAfterASecond) {
    CTextEditWidget edit;
    edit.SetInputMode(TEXT_EDIT_MODE_ALPHA);
    Type(edit, "2");
    EXPECT_TRUE(edit.IsPending());
    // 999 ms aren't enough, and one more makes the full second. The update returns 1 while a
    // character is open or being committed, and 0 once there is nothing to do.
    EXPECT_EQ(edit.HandleUpdate(999), 1);
    EXPECT_TRUE(edit.IsPending());
    EXPECT_EQ(edit.HandleUpdate(1), 1);
    EXPECT_FALSE(edit.IsPending());
    EXPECT_EQ(edit.HandleUpdate(1), 0);
    // Had the first character stayed open, this tap would have turned it into b.
    EXPECT_EQ(Type(edit, "2"), "aa");
    // Numeric typing never leaves a character open.
    edit.SetInputMode(TEXT_EDIT_MODE_NUMERIC);
    Type(edit, "3");
    EXPECT_FALSE(edit.IsPending());
}

TEST_F(AuxWidgets, TextEditLimitsCursorBackAndValue) {
    CTextEditWidget edit;
    edit.SetInputMode(TEXT_EDIT_MODE_NUMERIC);
    edit.SetMaxChars(3);
    EXPECT_EQ(Type(edit, "1234"), "123");
    EXPECT_EQ(edit.InsertChar('9'), 0);
    int value = -1;
    EXPECT_EQ(edit.GetIntValue(value), 0);
    EXPECT_EQ(value, 123);
    char out[3];
    // Three bytes hold two characters and the terminator, so the copy is cut while the entry keeps
    // all three digits.
    edit.GetText(out, sizeof out);
    EXPECT_STREQ(out, "12");

    // The cursor moves within the text; typing goes in at it.
    edit.HandleEvent(EVENT_KEY_PRESSED, KEYCODE_LEFT, 0);
    edit.HandleEvent(EVENT_KEY_PRESSED, KEYCODE_LEFT, 0);
    EXPECT_EQ(edit.GetCursorPos(), 1);
    // Two steps left from position 3 give 1. Back removes the character before the cursor, here
    // the 1, and leaves the cursor at 0, which is why the 7 typed below comes first.
    edit.HandleEvent(EVENT_KEY_PRESSED, KEYCODE_BACK, 0);
    EXPECT_EQ(std::string(edit.GetTextPtr()), "23");
    edit.SetMaxChars(100);
    EXPECT_EQ(edit.GetMaxChars(), CTextEditWidget::kMaxChars);
    EXPECT_EQ(Type(edit, "7"), "723");

    // SetText puts the cursor at the end and takes letters even though the mode is still numeric.
    edit.SetText("ab");
    EXPECT_EQ(edit.GetCursorPos(), 2);
    EventRecorder answers({EVENT_WIDGET_BACK, EVENT_WIDGET_ACTIVATED});
    edit.HandleEvent(EVENT_KEY_PRESSED, KEYCODE_BACK, 0);
    EXPECT_EQ(std::string(edit.GetTextPtr()), "a");
    edit.HandleEvent(EVENT_KEY_PRESSED, KEYCODE_BACK, 0);
    // With the text already empty there is nothing to remove, so this back is posted as the
    // widget's answer. The two before it only deleted.
    edit.HandleEvent(EVENT_KEY_PRESSED, KEYCODE_BACK, 0);
    EXPECT_EQ(edit.GetLength(), 0);
    // An empty text is reported by 1, and the value becomes 0 instead of keeping the earlier 123.
    EXPECT_EQ(edit.GetIntValue(value), 1);
    EXPECT_EQ(value, 0);
    edit.HandleEvent(EVENT_KEY_PRESSED, KEYCODE_SELECT, 0);
    stage.executor.Pass();
    ASSERT_EQ(answers.events.size(), 2u);
    EXPECT_EQ(answers.events[0].id, EVENT_WIDGET_BACK);
    EXPECT_EQ(answers.events[1].id, EVENT_WIDGET_ACTIVATED);
    // Key releases and other keys are not the entry's.
    EXPECT_EQ(edit.HandleEvent(EVENT_KEY_RELEASED, '2', 0), 0);
    EXPECT_EQ(edit.HandleEvent(EVENT_KEY_PRESSED, KEYCODE_UP, 0), 0);
}

TEST_F(AuxWidgets, TextEditReadsLargeNumbersWithinTheIntRange) {
    CTextEditWidget edit;
    edit.SetText("99999999999");
    int value = 0;
    EXPECT_EQ(edit.GetIntValue(value), 0);
    // A number too large for an int stops at the largest one instead of wrapping.
    EXPECT_EQ(value, 2147483647);
    edit.SetText("-42x");
    // A leading minus is read and reading ends at the first character that is no digit, so the x
    // doesn't make the call fail.
    EXPECT_EQ(edit.GetIntValue(value), 0);
    EXPECT_EQ(value, -42);
}
