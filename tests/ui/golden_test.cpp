// Golden images of the base screens drawn through the real 2D renderer with the
// game pack's fonts: a menu screen, a text screen and a framed page with a slider,
// at 480 x 320 and 800 x 480, compared within a few levels per channel (see
// golden/README.md).
#include "UiGolden.h"

#include "graphics/render2d/CGraphicFont.h"
#include "ui/CFontMgr.h"
#include "ui/CMenuScreen.h"
#include "ui/CTextScreen.h"
#include "ui/UIEvents.h"
#include "ui/widgets/CFrameWidget.h"
#include "ui/widgets/CPageWidget.h"
#include "ui/widgets/CSliderWidget.h"
#include "ui/widgets/CTextWidget.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const int kOk = 0x21FF0001;
const int kBack = 0x21FF0002;

struct Screen {
    int width, height;
};

// The screens run here without a state machine, so the refresh that a machine sends to a newly
// active node is sent by hand before the render.
void DrawNode(GoldenStage& stage, CNode& node) {
    stage.env.BeginFrame(0xFF203040);
    node.RenderBegin();
    node.HandleEvent(EVENT_REFRESH, 0, 0);
    node.HandleRender();
    node.RenderEnd();
    glFinish();
}

void MenuScene(GoldenStage& stage) {
    CMenuScreen menu;
    const char* items[] = {"Hunt", "Trophies", "Options", "About"};
    menu.SetSoftkeys(kOk, kBack, 0, 0);
    menu.SetText("Main menu");
    menu.SetMenu(items, 4);
    menu.m_horizontalInset = 60;
    menu.m_verticalInset = 10;
    menu.Start();
    menu.Activate();
    DrawNode(stage, menu);
    // The test reads the frame only after the scene returns, so the stored image shows the menu
    // after this key; the first frame is drawn but not compared.
    menu.HandleEvent(EVENT_UI_DOWN, KEYCODE_DOWN, 0);
    DrawNode(stage, menu);
    menu.Deactivate();
    menu.Stop();
}

void TextScene(GoldenStage& stage) {
    CTextScreen screen;
    screen.SetSoftkeys(0, kBack, 0, 0);
    screen.m_titleId = 0x21FF0003;  // "Loading..."
    screen.m_flags = CWidgetScreen::FLAG_CENTRED_TEXT | CWidgetScreen::FLAG_PAGE_CENTRED;
    screen.SetText("Long lines of text are wrapped at spaces and centred on the page, line by line.");
    screen.Start();
    screen.Activate();
    DrawNode(stage, screen);
    screen.Deactivate();
    screen.Stop();
}

// A frame of eight 8 x 8 tiles around a page of texts longer than the page, so
// that its slider shows; scrolled down by 60 pixels.
class FramedPage : public CNode {
public:
    // Links the tree from the root through the frame and the page down to the texts. The widgets
    // get plain pointers to one another and to the tiles, all of which are members of this node.
    FramedPage() {
        // In the order of the setters below: four corners in one colour, then top and bottom, then
        // left and right.
        const uint32_t colours[] = {0xFFFFC040, 0xFFFFC040, 0xFFFFC040, 0xFFFFC040,
                                    0xFF40A0FF, 0xFF40A0FF, 0xFF80FF80, 0xFF80FF80};
        for (int i = 0; i < 8; ++i)
            m_tiles[i] = Renderer2dEnvironment::MakeTexture(8, 8, [&](int x, int y) {
                // Black diagonals every fourth pixel. As 8 is a multiple of 4, they run on
                // unbroken from one tile to the next, so a shifted or stretched tile shows up in
                // the image.
                return (x + y) % 4 == 0 ? 0xFF000000u : colours[i];
            });
        m_frame.SetTLImage(m_tiles[0].get());
        m_frame.SetTRImage(m_tiles[1].get());
        m_frame.SetBLImage(m_tiles[2].get());
        m_frame.SetBRImage(m_tiles[3].get());
        m_frame.SetTImage(m_tiles[4].get());
        m_frame.SetBImage(m_tiles[5].get());
        m_frame.SetLImage(m_tiles[6].get());
        m_frame.SetRImage(m_tiles[7].get());
        m_frame.SetColor(0xFF101828, 0xFFFFFFFF, 0xFFFF9600);
        m_frame.SetTransparent(0);
        m_frame.SetFocusable(1);
        m_frame.SetShrinkToFit(0, 0);
        m_root.SetFocusable(1);
        m_root.SetFocus(1);
        m_root.AddChild(&m_frame, 0);
        m_frame.SetContent(&m_page);
        m_page.SetFocusable(1);
        m_page.SetSlider(&m_slider);
        m_slider.SetTransparent(0);
        m_slider.SetColor(0xFF303030, 0xFFFFFFFF, 0xFFFFFFFF);
        m_slider.SetShadeColor(0xFF606060);
        CGraphicFont* font = CFontMgr::GetInstance()->GetFont(1);
        for (int i = 0; i < kTexts; ++i) {
            m_texts[i].SetFont(font);
            m_texts[i].SetText(i % 2 ? "A framed page scrolls its content under a slider."
                                     : "Each text widget wraps itself to the page's width.");
            m_texts[i].SetFocusable(1);
            m_page.Add(&m_texts[i]);
        }
    }
    // Members are destroyed in reverse order, the texts before the page and the page before the
    // frame. Unlinking them first keeps a parent from holding a pointer to a child that is already
    // gone.
    ~FramedPage() override {
        for (CTextWidget& t : m_texts) m_page.RemoveChild(&t);
        m_frame.SetContent(nullptr);
        m_root.RemoveChild(&m_frame);
    }
    // Leaves a margin of 40 pixels at the left and right and 20 at the top and bottom: on 480 x
    // 320 the frame is 400 x 280 at (40, 20). Only the root and the frame are placed here.
    void Place(int w, int h) {
        m_root.SetRect(CRectangle(0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h)));
        m_frame.SetRect(CRectangle(40, 20, static_cast<int16_t>(w - 80), static_cast<int16_t>(h - 40)));
    }
    // Events and rendering both go through the root, so the refresh from DrawNode enters the
    // widget tree at its top.
    int HandleEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override { return m_root.HandleEvent(id, p1, p2); }
    int HandleRender() override { return m_root.HandleRender(); }
    CPageWidget& Page() { return m_page; }

private:
    static constexpr int kTexts = 16;
    // Declared ahead of the widgets, so the textures are released after the frame that points to
    // them.
    std::unique_ptr<CRenderSurface_OGLES_Texture> m_tiles[8];
    CContainerWidget m_root;
    CFrameWidget m_frame;
    CPageWidget m_page;
    CSliderWidget m_slider;
    CTextWidget m_texts[kTexts];
};

void FramedPageScene(GoldenStage& stage) {
    FramedPage node;
    // Takes the size from the stage, so one scene serves each screen size.
    node.Place(static_cast<int>(stage.env.logicalWidth()), static_cast<int>(stage.env.logicalHeight()));
    // A first pass before the scroll request. Its pixels are not the ones compared: DrawNode
    // begins a new frame and draws the scrolled page.
    node.HandleRender();
    node.Page().OnScrollRequest(WIDGET_SCROLL_DOWN, 60);
    DrawNode(stage, node);
}

struct Case {
    const char* scene;
    std::function<void(GoldenStage&)> draw;
    Screen screen;
};

class Golden : public ::testing::TestWithParam<Case> {};

TEST_P(Golden, MatchesTheStoredImage) {
    const Case& c = GetParam();
    GoldenStage stage(c.screen.width, c.screen.height);
    ASSERT_TRUE(stage.env.ok());
    ASSERT_TRUE(stage.pack.ok()) << DEMO_PACK_PATH;
    c.draw(stage);
    // An ASSERT inside a scene would leave only that scene, so the failure is checked again before
    // the image is compared.
    ASSERT_FALSE(HasFatalFailure());
    // For example "menu_480x320". The suite's name generator below builds the same string, so a
    // failing test names its stored image.
    const std::string name =
        std::string(c.scene) + "_" + std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height);
    golden::Check(GOLDEN_DIR, name, golden::ReadFrame(stage.env.device().gl()));
}

// Pairs every scene with every size, 3 x 2 = 6 cases. Google Test calls this while registering the
// tests, before a stage exists, so it must not touch the renderer or the pack. Another size needs
// a stored image for each scene.
std::vector<Case> Cases() {
    const Screen screens[] = {{480, 320}, {800, 480}};
    const std::pair<const char*, std::function<void(GoldenStage&)>> scenes[] = {
        {"menu", MenuScene}, {"text", TextScene}, {"framed_page", FramedPageScene}};
    std::vector<Case> cases;
    for (const auto& s : scenes)
        for (const Screen& screen : screens) cases.push_back({s.first, s.second, screen});
    return cases;
}

// The size has to be in the name, because each scene occurs once per size and Google Test requires
// unique names.
INSTANTIATE_TEST_SUITE_P(Screens, Golden, ::testing::ValuesIn(Cases()), [](const ::testing::TestParamInfo<Case>& i) {
    return std::string(i.param.scene) + "_" + std::to_string(i.param.screen.width) + "x" +
           std::to_string(i.param.screen.height);
});

}  // namespace
