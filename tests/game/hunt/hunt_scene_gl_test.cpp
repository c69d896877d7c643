// The hunt scene's drawing on its small hunting ground (HuntScene.h), on GL ES 1.1
// (llvmpipe) read back: the animals are drawn where the shot rules expect them, and
// a trip day's fifth kill takes the aim cursor and the HUD off the screen.
#include "HuntScene.h"

#include "engine3d/render/CkvGraphics3D.h"
#include "game/hunt/HKCursor.h"
#include "support/Renderer2dFixture.h"

namespace {

using namespace hunt_scene;
typedef CVelmorGame S;

const AnimalDescriptor kDoe{AnimalInstance::ANIMAL_DEER, 0};

class HuntDrawing : public HuntSceneT<Renderer2dEnvironment> {
protected:
    HuntDrawing() { m_alertMs = 60000; }
    void SetUp() override {
        ASSERT_TRUE(m_env.ok());
        HuntSceneT<Renderer2dEnvironment>::SetUp();
    }
    void Draw() {
        m_env.BeginFrame(0xFF000000u);
        m_game->HandleRender();
        m_env.EndFrame();
    }
};

TEST_F(HuntDrawing, TheFifthKillOfATripDayTakesTheAimAndTheHudAway) {
    Play(GamePlayTypes::GAME_TYPE_HUNTING_TRIP, {kDoe, kDoe, kDoe, kDoe, kDoe});
    NewHunt(0);
    ASSERT_TRUE(RunTo(S::STATE_HUNTING));
    Draw();
    // Each doe is drawn on its stand, where the shot finds it.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_RGB(m_env.Physical(ZoneX(StandOf(i)), ZoneY()), m_bodyColour);
    }
    HKCursor* aim = m_game->GetAimCursor();
    EXPECT_TRUE(aim->IsVisible());
    EXPECT_TRUE(m_game->GetHUD().IsShown());
    for (int i = 0; i < 5; ++i) {
        m_game->Shot(ZoneX(StandOf(i), ZONE_KILL), ZoneY(ZONE_KILL));
        ASSERT_TRUE(Record(i).isKilled()) << i;
        Frames(10);
        Draw();
    }
    ASSERT_TRUE(m_game->IsShootingDisabled());
    Draw();
    EXPECT_FALSE(aim->IsVisible());
    EXPECT_FALSE(m_game->GetHUD().IsShown());
}

}  // namespace
