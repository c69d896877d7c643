// The base screens and the font manager on the real 2D renderer with the demo
// pack's fonts and texts: fonts cached once and freed once, the menu's wrap,
// choice, tap and back through the real executor, the limits of the menu, and
// the widget screen's frame beside the softkey bar.
#include "UiTestSupport.h"
#include "support/DemoPack.h"
#include "support/Renderer2dFixture.h"

#include "graphics/device/CRenderSurface_OGLES_Texture.h"
#include "graphics/render2d/CGraphicFont.h"
#include "platform/android/kavjni_globals.h"
#include "platform/resource/CResource.h"
#include "engine3d/host/CVelmor.h"
#include "ui/CEngineLink.h"
#include "ui/CFontMgr.h"
#include "ui/CStateMachineNode.h"
#include "ui/CMenuScreen.h"
#include "ui/CTextScreen.h"
#include "ui/UIEvents.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

namespace {

// Demo pack string ids, reading "OK" and "Back". SetSoftkeys takes the left one first, and a 0
// there leaves the left softkey out.
const int kOk = 0x21FF0001;
const int kBack = 0x21FF0002;
const char* const kItems[] = {"Hunt", "Trophies", "Options"};

// Delivers posted answers to one screen, as the application's listener passes
// them down the tree.
class Forwarder {
public:
    // The node isn't owned and must outlive this object, so the tests declare the menu first.
    explicit Forwarder(CNode* node)
        : m_node(node), m_listener(0xC0DE0002u, this, &Forwarder::Forward) {
        const uint32_t ids[] = {EVENT_WIDGET_ACTIVATED, EVENT_WIDGET_BACK, EVENT_WIDGET_OTHER,
                                EVENT_UI_SOFTKEY_LEFT, EVENT_UI_SOFTKEY_RIGHT, 0};
        m_listener.Register(ids, 0x3FFFFFFF);
    }
    // Filled on delivery, in order. An answer posted but not yet delivered is missing here, which
    // lets a test tell posting from handling.
    std::vector<uint32_t> ids;

private:
    // A static function has no object, so the Forwarder comes from the listener's context. The id
    // is recorded before the node can ignore the event.
    static unsigned char Forward(CEvent* e, CEventListener* l) {
        Forwarder* self = static_cast<Forwarder*>(l->m_pContext);
        self->ids.push_back(e->m_eventId);
        self->m_node->HandleEvent(e->m_eventId, CMessage::GetEventParameter(e, 0), CMessage::GetEventParameter(e, 1));
        return 1;
    }
    CNode* m_node;
    CEventListener m_listener;
};

class Screens : public ::testing::Test {
protected:
    Screens() : env(480, 320), executor(env.device().app()) {}
    // The body runs before the members are destroyed, so the fonts go while the pack and the
    // renderer still exist. The table lookup, unlike GetInstance, doesn't create a manager just to
    // delete it.
    ~Screens() override {
        if (CSingleton* fonts = CSingleton::GetFromSingletonTable(SINGLETON_FONT_MGR))
            delete static_cast<CFontMgr*>(fonts);
    }
    void SetUp() override {
        ASSERT_TRUE(env.ok());
        ASSERT_TRUE(pack.ok());
    }
    void Frame(CNode& node) {
        env.BeginFrame();
        node.HandleEvent(EVENT_REFRESH, 0, 0);
        node.HandleRender();
        env.EndFrame();
    }
    // Packs a point as the pointer events carry it, y in the upper 16 bits and x in the lower. A
    // rectangle at (20, 100) of 440 x 30 gives x 240 and y 115, so 0x007300F0. A negative x would
    // spill into y's half.
    static uintptr_t Centre(CWidget& w) {
        CRectangle r;
        w.GetClipRect(r);
        return static_cast<uintptr_t>(static_cast<uint32_t>(r.y + r.height / 2) << 16 |
                                      static_cast<uint32_t>(r.x + r.width / 2));
    }
    // Must stay declared before executor, whose constructor takes the application object from env.
    Renderer2dEnvironment env;
    DemoPack pack;
    UiExecutor executor;
};

}  // namespace

TEST_F(Screens, FontsAreBuiltOnceAndFreedOnce) {
    CFontMgr* fonts = CFontMgr::GetInstance();
    ASSERT_NE(fonts, nullptr);
    EXPECT_EQ(CFontMgr::GetInstance(), fonts);
    CGraphicFont* font = fonts->GetFont(1);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(fonts->GetFont(1), font);
    EXPECT_EQ(fonts->GetFont(5), nullptr);
    // GetResource serves as a plain lookup here. A count of 1 after two GetFont calls shows that
    // the second took no further hold on the image.
    CResource* image = nullptr;
    ASSERT_TRUE(DemoPack::Manager()->GetResource(1070, &image));
    EXPECT_EQ(image->GetCount(), 1u);
    // Glyphs are filtered linearly; images loaded outside a font build stay nearest.
    EXPECT_EQ(static_cast<CRenderSurface_OGLES_Texture*>(font->GetFontImage())->GetMagFilter(),
              static_cast<uint32_t>(GL_LINEAR));
    EXPECT_EQ(CRenderSurface_OGLES_Texture::magFilter, static_cast<uint32_t>(GL_NEAREST));
    CResource* picture = nullptr;
    ASSERT_TRUE(DemoPack::Manager()->CreateResource(DemoPack::kTestPicture, &picture));
    EXPECT_EQ(static_cast<CRenderSurface_OGLES_Texture*>(picture->GetData())->GetMagFilter(),
              static_cast<uint32_t>(GL_NEAREST));
    // The test had this picture created, so it has to give it back, unlike the image it only
    // looked up.
    DemoPack::Manager()->ReleaseResource(&picture);

    fonts->FreeFont(1);
    image = nullptr;
    EXPECT_FALSE(DemoPack::Manager()->GetResource(1070, &image));
    fonts->FreeFont(1);  // a second free finds nothing
    // Not compared with the first font, since the allocator may hand out the same address again.
    CGraphicFont* again = fonts->GetFont(1);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(DemoPack::Manager()->GetResource(1070, &image));
    EXPECT_EQ(image->GetCount(), 1u);
}

TEST_F(Screens, MenuWrapsChoosesAndGoesBack) {
    CMenuScreen menu;
    Forwarder forward(&menu);
    menu.SetSoftkeys(kOk, kBack, 0, 0);
    menu.SetMenu(kItems, 3);
    ASSERT_EQ(menu.Start(), 0);
    menu.Activate();
    Frame(menu);
    CSelectItemGroupWidget& group = menu.GetGroup();
    ASSERT_EQ(group.GetFocusWidget(), &menu.GetItem(0));
    EXPECT_TRUE(menu.GetItem(0).GetFocus());
    // Three steps over three items go 0, 1, 2 and back to 0, so ending on the first item proves
    // the wrap.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(menu.HandleEvent(EVENT_UI_DOWN, KEYCODE_DOWN, 0), 1);
    EXPECT_EQ(group.GetFocusWidget(), &menu.GetItem(0));
    // The fourth step reaches item 1, so the choice checked below differs from the 0 that back
    // leaves.
    menu.HandleEvent(EVENT_UI_DOWN, KEYCODE_DOWN, 0);
    menu.HandleEvent(EVENT_UI_SELECT, KEYCODE_SELECT, 0);
    // Select only posts an answer. The interrupt is set when the next pass delivers it to the menu
    // through the Forwarder.
    EXPECT_EQ(menu.GetInterrupt(), 0);
    executor.Pass();
    EXPECT_EQ(menu.GetChoice(), 1);
    EXPECT_EQ(menu.GetInterrupt(), CNode::INTERRUPT_POSITIVE);

    menu.ClearInterrupt();
    menu.HandleEvent(EVENT_UI_BACK, KEYCODE_BACK, 0);
    executor.Pass();
    EXPECT_EQ(menu.GetChoice(), 0);
    EXPECT_EQ(menu.GetInterrupt(), CNode::INTERRUPT_NEGATIVE);
    menu.Deactivate();
    menu.Stop();
}

TEST_F(Screens, ATapOnAnItemPostsActivatedInTheNextPass) {
    CMenuScreen menu;
    Forwarder forward(&menu);
    menu.SetSoftkeys(kOk, kBack, 0, 0);
    menu.SetMenu(kItems, 3);
    menu.Start();
    menu.Activate();
    Frame(menu);
    const uintptr_t at = Centre(menu.GetItem(2));
    EXPECT_EQ(menu.HandleEvent(EVENT_POINTER_PRESSED, 0, at), 1);
    menu.HandleEvent(EVENT_POINTER_RELEASED, 0, at);
    EXPECT_TRUE(forward.ids.empty());
    EXPECT_EQ(menu.GetInterrupt(), 0);
    executor.Pass();
    EXPECT_EQ(forward.ids, std::vector<uint32_t>{EVENT_WIDGET_ACTIVATED});
    EXPECT_EQ(menu.GetChoice(), 2);
    EXPECT_EQ(menu.GetInterrupt(), CNode::INTERRUPT_POSITIVE);

    // A tap on the right softkey is a key press that the key map turns into the
    // softkey action, which the page answers with back.
    menu.ClearInterrupt();
    const CSoftkeyWidget& bar = menu.GetSoftkeyBar();
    const CRectangle touch = bar.GetSlotB().touch;
    // Slot B is the right softkey. The point lies two pixels inside the top left corner of its
    // touch area.
    menu.HandleEvent(EVENT_POINTER_PRESSED, 0,
                     static_cast<uintptr_t>(static_cast<uint32_t>(touch.y + 2) << 16 |
                                            static_cast<uint32_t>(touch.x + 2)));
    // An event posted during a pass waits for the next one, so this chain of three events needs
    // three passes.
    executor.Pass();  // the key press reaches the key map
    executor.Pass();  // the softkey action reaches the screen
    executor.Pass();  // its answer is delivered
    EXPECT_EQ(menu.GetInterrupt(), CNode::INTERRUPT_NEGATIVE);
    // The tap leaves the focus where it was: the keys still reach the menu.
    EXPECT_EQ(menu.GetRoot().GetFocusWidget(), &menu.GetFrame());
    menu.Deactivate();
    menu.Stop();
}

TEST_F(Screens, AMenuWithoutALeftSoftkeyNeverReportsAChoice) {
    CMenuScreen menu;
    Forwarder forward(&menu);
    // With 0 for the left softkey, select has no answer to post, so nothing arrives even after a
    // full pass.
    menu.SetSoftkeys(0, kBack, 0, 0);
    menu.SetMenu(kItems, 3);
    menu.Start();
    menu.Activate();
    Frame(menu);
    menu.HandleEvent(EVENT_UI_SELECT, KEYCODE_SELECT, 0);
    executor.Pass();
    EXPECT_TRUE(forward.ids.empty());
    EXPECT_EQ(menu.GetInterrupt(), 0);
    menu.Deactivate();
    menu.Stop();
}

TEST_F(Screens, AMenuKeepsAtMostTenItems) {
    const char* texts[12];
    for (const char*& t : texts) t = "item";
    CMenuScreen menu;
    // The flag is global, so its old value is put back before the checks and later tests log as
    // before.
    const int debug = KAVJNI_DEBUG_ENABLED;
    KAVJNI_DEBUG_ENABLED = 1;
    testing::internal::CaptureStderr();
    menu.SetMenu(texts, 12);
    const std::string log = testing::internal::GetCapturedStderr();
    KAVJNI_DEBUG_ENABLED = debug;
    EXPECT_EQ(menu.GetItemCount(), CMenuScreen::kMaxItems);
    EXPECT_NE(log.find("menu of 12 items: only the first 10 are kept"), std::string::npos) << log;
    // Valid indices run from 0 to 9, so these two are the nearest ones outside on either side.
    menu.SetMenuItem(10, "ignored");
    menu.SetMenuItem(-1, "ignored");
    menu.SetItems(-3);
    EXPECT_EQ(menu.GetItemCount(), 0);
    // The cast gives the null the type of a text table. A missing table still makes the four
    // items.
    menu.SetMenu(static_cast<const char* const*>(nullptr), 4);
    EXPECT_EQ(menu.GetItemCount(), 4);
}

TEST_F(Screens, TheFrameFillsWhatTheSoftkeyBarLeaves) {
    CTextScreen screen;
    screen.SetSoftkeys(kOk, kBack, 0, 0);
    screen.m_horizontalInset = 20;
    screen.m_flags = CWidgetScreen::FLAG_CENTRED_TEXT;
    screen.SetText("Centred");
    screen.Start();
    const CRectangle bar = screen.GetSoftkeyBar().GetRect();
    EXPECT_EQ(bar.x, 0);
    EXPECT_EQ(bar.y, 0);
    EXPECT_EQ(bar.width, 480);
    EXPECT_GT(bar.height, 0);
    // The bar starts at y 0, so the frame begins where the bar ends and takes the rest. With a bar
    // of 30 this would be (20, 30, 440, 290): 480 - 2 * 20 wide and 320 - 30 high.
    EXPECT_EQ(screen.GetFrame().GetRect(), CRectangle(20, bar.height, 440, static_cast<int16_t>(320 - bar.height)));
    EXPECT_EQ(screen.m_textWidget.GetAlignment(), ALIGN_HCENTER);
    screen.Stop();
}

namespace {

class OneScreen : public CStateMachineNode {
public:
    // Any state number gets a new plain node. The test keeps no pointer to it and leaves it to the
    // machine.
    int OnCreateState(CNode** out, int) override {
        *out = new CNode();
        return 0;
    }
    void OnStateInterrupt(int, CNode*) override {}
};

}  // namespace

TEST_F(Screens, AFocusLossReachesTheEngineWrapperItFinds) {
    OneScreen machine;
    machine.Start();
    machine.ChangeState(1, TRANSITION_PUSH);
    machine.HandleUpdate(16);
    CEngineLink::ResetClearCount();
    // Without the wrapper nothing is created for the occasion.
    machine.HandleEvent(EVENT_FOCUS_LOST, 0, 0);
    // Looked up by key, because GetInstance would create the very wrapper whose absence is
    // checked.
    EXPECT_EQ(CSingleton::GetFromSingletonTable(CVelmor::kSingletonKey), nullptr);
    // With it, its Graphics3D handle (when the engine made one) is asked to clear.
    CVelmor* wrapper = CVelmor::GetInstance();
    ASSERT_NE(wrapper, nullptr);
    machine.HandleEvent(EVENT_FOCUS_LOST, 0, 0);
    // Both focus losses count, the one without a wrapper too, so the counter tells requests and
    // not handles cleared.
    EXPECT_EQ(CEngineLink::GetClearCount(), 2);
    // The singleton would otherwise outlive this test and be found by later ones.
    delete wrapper;
}
