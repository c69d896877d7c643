// Golden images of the auxiliary widgets drawn through the real 2D renderer with
// the game pack's fonts: a high-score table with a header row and column, an
// image menu with its focused selection, and two keypad entries (one focused with
// an open multi-tap character), at 480 x 320 (see golden/README.md).
#include "UiGolden.h"

#include "graphics/render2d/CGraphicFont.h"
#include "ui/CFontMgr.h"
#include "ui/CNode.h"
#include "ui/UIEvents.h"
#include "ui/widgets/CDisplayTableWidget.h"
#include "ui/widgets/CImageMenuWidget.h"
#include "ui/widgets/CTextEditWidget.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Renders lone widgets, each at its own rectangle, in one frame.
class WidgetsNode : public CNode {
public:
    // Draws in list order, so a later widget would cover an earlier one where they overlap. The
    // result 1 reports that the frame was drawn, whatever the widgets returned.
    int HandleRender() override {
        for (CWidget* w : widgets) {
            w->SetDirty();
            w->HandleRender();
        }
        return 1;
    }
    // Borrowed pointers: the scenes push the addresses of their local widgets, which must live
    // until Draw returns.
    std::vector<CWidget*> widgets;
};

// Runs one whole frame without a state machine. glFinish waits for the submitted GL work, so the
// scene can then drop its widgets and textures and the test can read the pixels.
void Draw(GoldenStage& stage, WidgetsNode& node) {
    stage.env.BeginFrame(0xFF203040);
    node.RenderBegin();
    node.HandleRender();
    node.RenderEnd();
    glFinish();
}

CGraphicFont* Font() { return CFontMgr::GetInstance()->GetFont(1); }

void TableScene(GoldenStage& stage) {
    CHighscoreTableWidget table;
    const char* names[] = {"Hunter", "Anna", "Bert", "Cleo", nullptr};
    const int scores[] = {0, 12500, 9800, 420, 7};
    // A failed ASSERT returns from this function only; the test body has to ask for it afterwards.
    ASSERT_EQ(table.SetAttributes(5, 2, 2, 0x1F), 1);
    table.SetContent(Font(), names, scores, 5);
    table.SetColor(0xFF101828, 0xFFFFC040, 0xFFFF9600);
    table.SetTransparent(0);
    table.SetRect(CRectangle(60, 40, 360, 240));
    WidgetsNode node;
    node.widgets.push_back(&table);
    Draw(stage, node);
}

void ImageMenuScene(GoldenStage& stage) {
    const uint32_t colours[] = {0xFFE04040, 0xFF40C040, 0xFF4080FF, 0xFFE0C040, 0xFFC040C0};
    // Declared before the menu, which is handed raw pointers: locals are destroyed in reverse
    // order, so the textures outlive it.
    std::unique_ptr<CRenderSurface_OGLES_Texture> images[5];
    CImageMenuWidget menu;
    for (int i = 0; i < 5; ++i) {
        // No two images share a size: they go from 40 x 56 at i = 0 to 72 x 32 at i = 4.
        const int w = 40 + 8 * i, h = 56 - 6 * i;
        images[i] = Renderer2dEnvironment::MakeTexture(w, h, [&](int x, int y) {
            return (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) ? 0xFFFFFFFFu : colours[i];
        });
        menu.Add(images[i].get());
    }
    menu.SetMaxCellsPerRow(3);
    menu.SetAlignment(ALIGN_HCENTER);
    menu.SetColor(0xFF101828, 0xFFFFFFFF, 0xFFFF9600);
    menu.SetTransparent(0);
    menu.SetFocusable(1);
    menu.SetFocus(1);
    menu.SetRect(CRectangle(40, 60, 400, 200));
    // With three cells per row the indices lie as 0 1 2 over 3 4, so down goes from 0 to 3 and
    // right from 3 to 4.
    menu.HandleEvent(EVENT_UI_DOWN, KEYCODE_DOWN, 0);
    menu.HandleEvent(EVENT_UI_RIGHT, KEYCODE_RIGHT, 0);
    ASSERT_EQ(menu.GetSelectionIndex(), 4);
    WidgetsNode node;
    node.widgets.push_back(&menu);
    Draw(stage, node);
}

void TextEditScene(GoldenStage& stage) {
    CTextEditWidget plain, focused;
    for (CTextEditWidget* e : {&plain, &focused}) {
        e->SetColor(0xFF000000, 0xFFFFFFFF, 0xFFFF9600);
        e->SetShadeColor(0xFF7E9092);
        e->SetTransparent(0);
        e->SetFont(Font());
        e->SetInputMode(TEXT_EDIT_MODE_ALPHA);
    }
    plain.SetText("Midwest");
    plain.SetRect(CRectangle(60, 80, 360, 40));
    focused.SetFocusable(1);
    focused.SetFocus(1);
    focused.SetText("Hunter");
    // '*' then "222": an open upper-case C after the text.
    for (uintptr_t key : {uintptr_t('*'), uintptr_t('2'), uintptr_t('2'), uintptr_t('2')})
        focused.HandleEvent(EVENT_KEY_PRESSED, key, 0);
    // The open character already counts as part of the text, before it is committed.
    ASSERT_STREQ(focused.GetTextPtr(), "HunterC");
    // No update runs between the key presses and the draw, so the image shows the character still
    // open.
    ASSERT_TRUE(focused.IsPending());
    focused.SetRect(CRectangle(60, 160, 360, 40));
    WidgetsNode node;
    node.widgets.push_back(&plain);
    node.widgets.push_back(&focused);
    Draw(stage, node);
}

struct Case {
    // Names both the test and its stored image, so a rename needs the image renamed too. Google
    // Test allows only letters, digits and underscores here.
    const char* scene;
    std::function<void(GoldenStage&)> draw;
};

class AuxGolden : public ::testing::TestWithParam<Case> {};

TEST_P(AuxGolden, MatchesTheStoredImage) {
    const Case& c = GetParam();
    GoldenStage stage(480, 320);
    ASSERT_TRUE(stage.env.ok());
    ASSERT_TRUE(stage.pack.ok()) << DEMO_PACK_PATH;
    c.draw(stage);
    // Stops before the comparison when a scene gave up early, since its frame would be incomplete.
    ASSERT_FALSE(HasFatalFailure());
    golden::Check(GOLDEN_DIR, std::string(c.scene) + "_480x320", golden::ReadFrame(stage.env.device().gl()));
}

INSTANTIATE_TEST_SUITE_P(Widgets, AuxGolden,
                         ::testing::Values(Case{"table", TableScene}, Case{"image_menu", ImageMenuScene},
                                           Case{"text_edit", TextEditScene}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.scene); });

}  // namespace
