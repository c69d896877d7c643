// The root node and the intro over the front end's stage: the usual run (logo,
// splash, loading, shell), the back key that the intro swallows, a widget's back
// answer that ends the intro and asks the platform to exit, and the notice about
// damaged saved data between the loading screen and the shell.
#include "FrontendStage.h"

#include "game/CGameData.h"
#include "game/CIntroScene.h"
#include "game/CRootNode.h"
#include "game/CSaveGameMgr.h"
#include "game/frontend/CRK_LoadingScreen.h"

#include "platform/core/CApplet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace frontend_test;

class Intro : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(stage.ok()) << stage.error;
        ASSERT_NE(CGameData::GetInstance(), nullptr);
        ASSERT_NE(CSaveGameMgr::GetInstance(), nullptr);
    }
    void TearDown() override { root.Stop(); }

    void Start() {
        ASSERT_EQ(root.Start(), 0);
        root.HandleUpdate(kFrameMs);
        ASSERT_EQ(root.GetActiveStateId(), CRootNode::STATE_INTRO);
    }
    CIntroScene* Scene() const {
        return root.GetActiveStateId() == CRootNode::STATE_INTRO ? static_cast<CIntroScene*>(root.GetActiveNode())
                                                                  : nullptr;
    }
    int IntroState() const { return Scene() ? Scene()->GetActiveStateId() : 0; }
    // Frames until the condition holds; false after ten seconds of them.
    bool Until(const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) {
            root.HandleUpdate(kFrameMs);
            stage.executor.Pass();
        }
        return done();
    }
    bool UntilIntroState(int state) {
        return Until([&] { return IntroState() == state; });
    }
    // Logo (skipped by a select), splash (a tap) and the loading screen's wait.
    void ToTheLoadingScreensTap() {
        root.HandleEvent(EVENT_UI_SELECT, 0, 0);
        ASSERT_TRUE(UntilIntroState(CIntroScene::STATE_SPLASH));
        root.HandleEvent(EVENT_POINTER_PRESSED, 0, FrontendStage::At(240, 160));
        ASSERT_TRUE(UntilIntroState(CIntroScene::STATE_LOADING));
        ASSERT_TRUE(Until([&] {
            const CNode* node = Scene() ? Scene()->GetActiveNode() : nullptr;
            return node && static_cast<const CRK_LoadingScreen*>(node)->getLoadState() ==
                               CRK_LoadingScreen::LOAD_WAITING_FOR_TAP;
        }));
    }

    static constexpr int kFrameMs = 33;
    FrontendStage stage;
    CRootNode root;
};

}  // namespace

TEST_F(Intro, LogoSplashLoadingAndOnIntoTheShell) {
    Start();
    EXPECT_EQ(IntroState(), CIntroScene::STATE_LOGO);
    EXPECT_EQ(CGameData::GetInstance()->m_pRootResBank, &root.GetResBank());
    // Without a tap the logo runs its course.
    ASSERT_TRUE(UntilIntroState(CIntroScene::STATE_SPLASH));
    // The back key is swallowed, here and on the loading screen.
    EXPECT_EQ(root.HandleEvent(EVENT_UI_BACK, 0, 0), 1);
    root.HandleUpdate(kFrameMs);
    EXPECT_EQ(IntroState(), CIntroScene::STATE_SPLASH);
    root.HandleEvent(EVENT_UI_SELECT, 0, 0);
    ASSERT_TRUE(UntilIntroState(CIntroScene::STATE_LOADING));
    ASSERT_TRUE(Until([&] {
        return static_cast<const CRK_LoadingScreen*>(Scene()->GetActiveNode())->getLoadState() ==
               CRK_LoadingScreen::LOAD_WAITING_FOR_TAP;
    }));
    // The pack has no first bank: the loading screen goes on as if it had loaded.
    EXPECT_EQ(root.GetResBank().GetState(), CResBank::RESBANK_STATE_FAILED);
    EXPECT_EQ(root.HandleEvent(EVENT_UI_BACK, 0, 0), 1);
    root.HandleEvent(EVENT_TOUCH_DOWN, 0, 0);
    ASSERT_TRUE(Until([&] { return root.GetActiveStateId() == CRootNode::STATE_SHELL; }));
    EXPECT_FALSE(CApplet::m_pThis->IsExitRequested());
}

TEST_F(Intro, AWidgetsBackAnswerEndsTheIntroAndTheApplication) {
    Start();
    root.HandleEvent(EVENT_UI_SELECT, 0, 0);
    ASSERT_TRUE(UntilIntroState(CIntroScene::STATE_SPLASH));
    root.HandleEvent(EVENT_WIDGET_BACK, 0, 0);
    ASSERT_TRUE(Until([&] { return CApplet::m_pThis->IsExitRequested(); }));
    EXPECT_EQ(root.GetStateCount(), 0);
}

TEST_F(Intro, DamagedSavedDataShowsTheNoticeBeforeTheShell) {
    // A checksum that does not match the record's bytes.
    stage.data.dir.write("savetv7k.dat", std::string("\xFF\xFF\xFF\xFF\0\0\0\0", 8));
    CSaveGameMgr::GetInstance()->Read();
    ASSERT_TRUE(CSaveGameMgr::GetInstance()->IsDamaged());
    Start();
    ToTheLoadingScreensTap();
    root.HandleEvent(EVENT_POINTER_PRESSED, 0, FrontendStage::At(240, 160));
    ASSERT_TRUE(UntilIntroState(CIntroScene::STATE_NOTICE));
    // Dismissed with select (its left softkey) once it is drawn (its first frame
    // lays it out and focuses its page), it leads into the shell.
    Forwarder forward(&root);
    stage.env.BeginFrame();
    root.HandleRender();
    stage.env.EndFrame();
    root.HandleEvent(EVENT_UI_SELECT, 0, 0);
    ASSERT_TRUE(Until([&] { return root.GetActiveStateId() == CRootNode::STATE_SHELL; }));
}
