// The hunt's cursors over a hunt camera on an engine world: the aim point's lag
// and sway, what a tap, the fire button and the continuous weapon fire, the turn
// at the screen's edges, tilt aiming; the scope's zoom pin on its ring with its
// sounds, its tap and its drag.
#include "HuntFixture.h"
#include "HuntPack.h"
#include "game/COptionsMgr.h"
#include "game/CRK_SoundManager.h"
#include "game/data/HKHelper.h"
#include "game/hunt/CRK_Accelerometer.h"
#include "game/hunt/HKAimCursor.h"
#include "game/hunt/HKCamera.h"
#include "game/hunt/HKScopeCursor.h"
#include "platform/media/ICMediaPlayer.h"
#include "platform/resource/CRandGen.h"
#include "support/AppEnvironment.h"
#include "support/MediaFixture.h"

#include <memory>

namespace {

const double kPx = 4096.0;
const int kCx = 240;
const int kCy = 160;

double Pixels(int32_t fixed) { return fixed / kPx; }

// The media host's callbacks for the length of a test.
struct MediaHost {
    MediaHost() { media_test::InstallHost(); }
    ~MediaHost() { media_test::RemoveHost(); }
};

class Cursors : public ::testing::Test {
protected:
    void SetUp() override {
        m_pack.Sound(CRK_SoundManager::SOUND_TO_RESOURCE_REFLECTION[HKScopeCursor::kSoundPinUp]);
        m_pack.Sound(CRK_SoundManager::SOUND_TO_RESOURCE_REFLECTION[HKScopeCursor::kSoundPinDown]);
        ASSERT_TRUE(m_pack.Open());
        m_options = COptionsMgr::GetInstance();
        ASSERT_NE(m_options, nullptr);
        m_options->Reset();
        m_options->SetEffects(1);
        ICMediaPlayer::GetInstance()->SetSoundEnabled(1);
        m_sounds = new CRK_SoundManager();
        ASSERT_NE(CVelmor::GetInstance(), nullptr);
        m_ground = std::make_unique<HuntingGround>(m_objects);
        m_camera = std::make_unique<HKCamera>(m_ground->CameraNode(), 45.0f, 0.0f);
        m_links.camera = m_camera.get();
        m_aim = std::make_unique<HKAimCursor>();
        m_aim->setConstraints(50, 0, 430, 320);
        m_scope = std::make_unique<HKScopeCursor>();
        m_scope->setConstraints(-10, -10, 10, 10);
    }
    void TearDown() override {
        m_aim.reset();
        m_scope.reset();
        m_camera.reset();
        m_ground.reset();
        m_objects.Release();
        delete CVelmor::GetInstance();
        ICMediaPlayer::GetInstance()->Stop(0);
        delete m_sounds;
        m_pack.Close();
    }
    // Frames of 35 ms.
    void Frames(HKCursor& cursor, int n, int dt = 35) {
        for (int i = 0; i < n; ++i) cursor.update(dt);
    }
    void Tap(HKCursor& cursor, int x, int y) {
        cursor.PointerPressed(x, y);
        cursor.PointerReleased();
    }
    int32_t SoundId(int sound) const { return m_sounds->GetInstanceId(sound); }

    MediaHost m_host;
    AppEnvironment m_env{480, 320};
    TestLinks m_links;
    HuntPack m_pack;
    COptionsMgr* m_options = nullptr;
    CRK_SoundManager* m_sounds = nullptr;
    EngineObjects m_objects;
    std::unique_ptr<HuntingGround> m_ground;
    std::unique_ptr<HKCamera> m_camera;
    std::unique_ptr<HKAimCursor> m_aim;
    std::unique_ptr<HKScopeCursor> m_scope;
};

TEST_F(Cursors, TheAimPointCoversAnEighthOfTheWayPerFrameAtReflexesZero) {
    for (float reflexes : {0.0f, 1.0f}) {
        SCOPED_TRACE(reflexes);
        m_links.skills[HuntLinks::SKILL_REFLEXES] = reflexes;
        m_aim->Init();
        EXPECT_EQ(m_aim->GetAimX(), kCx);
        EXPECT_EQ(m_aim->GetTagX(), kCx);
        m_aim->PointerPressed(kCx, kCy);
        m_aim->PointerMove(kCx + 80, kCy, 80, 0);
        m_aim->update(35);
        EXPECT_EQ(m_aim->GetTagX(), kCx + 80);
        const double share = (1.0 + 5.0 * reflexes) / 8.0;
        double rest = 80.0;
        for (int i = 0; i < 6; ++i) {
            m_aim->update(35);
            const double now = kCx + 80 - Pixels(m_aim->GetAimPoint().getX());
            EXPECT_NEAR(now / rest, 1.0 - share, 0.01) << i;
            rest = now;
        }
        EXPECT_EQ(m_aim->GetAimPoint().getY(), kCy * 4096);
        m_aim->PointerReleased();
    }
}

TEST_F(Cursors, ZeroWanderLeavesTheAimPointOnTheTagsTarget) {
    // First a weapon that sways, then one that does not: nothing of the old sway stays.
    m_links.wanderAmount = 3.0f;
    m_links.wanderTimeX = 400;
    m_links.wanderTimeY = 300;
    m_aim->Init();
    float swayed = 0.0f;
    for (int i = 0; i < 5; ++i) {
        m_aim->update(35);
        swayed = std::max(swayed, std::fabs(m_aim->GetWander().offsetX));
    }
    EXPECT_GT(swayed, 0.0f);
    m_links.weaponType = 2;
    m_links.wanderAmount = 0.0f;
    m_aim->PointerPressed(kCx, kCy);
    m_aim->PointerMove(kCx - 33, kCy + 21, -33, 21);
    Frames(*m_aim, 80);
    EXPECT_FLOAT_EQ(m_aim->GetWander().offsetX, 0.0f);
    EXPECT_FLOAT_EQ(m_aim->GetWander().offsetY, 0.0f);
    EXPECT_EQ(m_aim->GetAimPoint().getTargetX(), m_aim->getTargetX());
    EXPECT_EQ(m_aim->GetAimPoint().getTargetY(), m_aim->getTargetY());
    EXPECT_NEAR(Pixels(m_aim->GetAimPoint().getX()), kCx - 33, 0.3);
    EXPECT_NEAR(Pixels(m_aim->GetAimPoint().getY()), kCy + 21, 0.3);
}

TEST_F(Cursors, AFrameOfNoTimeTakesNoAimStep) {
    m_aim->Init();
    m_aim->PointerPressed(kCx, kCy);
    m_aim->PointerMove(kCx + 40, kCy, 40, 0);
    m_aim->update(35);
    m_aim->update(35);
    const int32_t x = m_aim->GetAimPoint().getX();
    const int32_t speed = m_aim->GetAimPoint().getSpeedX();
    m_aim->update(0);
    EXPECT_EQ(m_aim->GetAimPoint().getX(), x);
    EXPECT_EQ(m_aim->GetAimPoint().getSpeedX(), speed);
    m_aim->update(35);
    EXPECT_GT(m_aim->GetAimPoint().getX(), x);
}

// The largest sway of the aim cursor over two periods, from a seeded generator.
std::pair<float, float> Sway(HKAimCursor& aim) {
    CRandGen::GetInstance()->Seed(11);
    aim.changeWeaponWander();
    float x = 0.0f, y = 0.0f;
    for (int i = 0; i < 24; ++i) {
        aim.update(35);
        x = std::max(x, std::fabs(aim.GetWander().offsetX));
        y = std::max(y, std::fabs(aim.GetWander().offsetY));
    }
    return {x, y};
}

TEST_F(Cursors, TheSwayIsTakenDownByAccuracyTheSteadyButtonAndTheTripod) {
    m_links.wanderAmount = 2.0f;
    m_links.wanderTimeX = 400;
    m_links.wanderTimeY = 300;
    m_aim->Init();
    const auto plain = Sway(*m_aim);
    EXPECT_GT(plain.first, 0.5f);
    EXPECT_LE(plain.first, 10.0f + 1e-4f);
    EXPECT_LE(plain.second, 10.0f + 1e-4f);
    const struct {
        float accuracy;
        bool steady, tripod;
        float factor;
    } cases[] = {
        {1.0f, false, false, 1.0f / 3.0f},
        {0.0f, true, false, 0.5f},
        {0.0f, false, true, 0.8f},
        {0.4f, true, true, 1.0f / 1.8f * 0.5f * 0.8f},
    };
    m_links.steadyCoef = 50;
    m_links.tripodCoef = 20;
    for (const auto& c : cases) {
        m_links.skills[HuntLinks::SKILL_ACCURACY] = c.accuracy;
        m_links.steady = c.steady;
        m_links.tripod = c.tripod;
        const auto reduced = Sway(*m_aim);
        EXPECT_NEAR(reduced.first, plain.first * c.factor, 1e-4f) << c.accuracy << c.steady << c.tripod;
        EXPECT_NEAR(reduced.second, plain.second * c.factor, 1e-4f);
    }
}

TEST_F(Cursors, AWeaponWithoutAWanderTimeDoesNotSwayOnThatAxis) {
    m_links.wanderAmount = 2.0f;
    m_links.wanderTimeX = 0;
    m_links.wanderTimeY = 300;
    m_aim->Init();
    float y = 0.0f;
    for (int i = 0; i < 20; ++i) {
        m_aim->update(35);
        EXPECT_EQ(m_aim->GetWander().offsetX, 0.0f);
        y = std::max(y, std::fabs(m_aim->GetWander().offsetY));
    }
    EXPECT_GT(y, 0.0f);
}

TEST_F(Cursors, ATapFiresOnceAtTheAimPointADragNot) {
    m_aim->Init();
    Tap(*m_aim, 100, 100);
    EXPECT_TRUE(m_aim->IsFireRequested());
    m_aim->update(35);
    ASSERT_EQ(m_links.shots.size(), 1u);
    EXPECT_EQ(m_links.shots[0], std::make_pair(kCx, kCy));
    EXPECT_EQ(m_aim->GetFireFlashTimer(), 35);
    Frames(*m_aim, 3);
    EXPECT_EQ(m_links.shots.size(), 1u);
    EXPECT_EQ(m_aim->GetFireFlashTimer(), -1);
    // A press that moved aims and fires nothing.
    m_aim->PointerPressed(100, 100);
    m_aim->PointerMove(110, 100, 10, 0);
    m_aim->PointerReleased();
    Frames(*m_aim, 3);
    EXPECT_EQ(m_links.shots.size(), 1u);
    // An unready weapon is fired at all the same (the hunt answers its click),
    // without the flash.
    m_links.ready = false;
    Tap(*m_aim, 100, 100);
    Frames(*m_aim, 3);
    EXPECT_EQ(m_links.shots.size(), 2u);
    EXPECT_EQ(m_aim->GetFireFlashTimer(), -1);
    // With the fire button a tap only aims; the button fires.
    m_links.ready = true;
    m_options->SetFireButtonMode(1);
    Tap(*m_aim, 100, 100);
    Frames(*m_aim, 3);
    EXPECT_EQ(m_links.shots.size(), 2u);
    m_aim->Fire();
    Frames(*m_aim, 3);
    EXPECT_EQ(m_links.shots.size(), 3u);
}

TEST_F(Cursors, TheContinuousWeaponFiresWhileATapHasSwitchedItOn) {
    m_links.weaponType = HKAimCursor::kContinuousFireWeapon;
    m_aim->Init();
    Tap(*m_aim, 100, 100);
    Frames(*m_aim, 3);
    EXPECT_EQ(m_links.shots.size(), 3u);
    // Between its shots the weapon is not ready: the request waits.
    m_links.ready = false;
    Frames(*m_aim, 3);
    EXPECT_EQ(m_links.shots.size(), 3u);
    m_links.ready = true;
    m_aim->update(35);
    EXPECT_EQ(m_links.shots.size(), 4u);
    Tap(*m_aim, 100, 100);
    EXPECT_FALSE(m_aim->IsFireRequested());
    Frames(*m_aim, 3);
    EXPECT_EQ(m_links.shots.size(), 4u);
    // The fire button toggles it too; on a reloading weapon it reaches the hunt
    // at once (the empty click).
    m_links.ready = false;
    m_links.reloading = true;
    m_aim->Fire();
    EXPECT_EQ(m_links.shots.size(), 5u);
    EXPECT_TRUE(m_aim->IsFireRequested());
    m_aim->Fire();
    EXPECT_FALSE(m_aim->IsFireRequested());
}

TEST_F(Cursors, TheViewTurnsWhileTheTagPointIsAtTheScreensSide) {
    m_aim->Init();
    m_aim->PointerPressed(kCx, kCy);
    m_aim->PointerMove(kCx + 188, kCy, 188, 0);
    m_aim->update(35);
    EXPECT_EQ(m_aim->GetTagX(), 428);
    EXPECT_FLOAT_EQ(m_camera->GetYaw(), -2.0f);
    m_aim->update(35);
    EXPECT_FLOAT_EQ(m_camera->GetYaw(), -4.0f);
    // Pushed on, it stops at the side and the view goes on turning.
    m_aim->PointerMove(kCx + 250, kCy, 62, 0);
    m_aim->update(35);
    EXPECT_EQ(m_aim->GetTagX(), 430);
    EXPECT_FLOAT_EQ(m_camera->GetYaw(), -6.0f);
    m_aim->PointerMove(60, kCy, -370, 0);
    m_aim->update(35);
    EXPECT_EQ(m_aim->GetTagX(), 60);
    EXPECT_FLOAT_EQ(m_camera->GetYaw(), -6.0f);
    EXPECT_EQ(m_links.steadyButton, std::make_pair(60, kCy + 50));
    m_aim->PointerMove(52, kCy, -8, 0);
    m_aim->update(35);
    EXPECT_FLOAT_EQ(m_camera->GetYaw(), -4.0f);
}

TEST_F(Cursors, AHiddenCursorTakesNothing) {
    m_aim->Init();
    m_aim->Hide();
    EXPECT_FALSE(m_aim->IsVisible());
    m_aim->PointerPressed(kCx, kCy);
    EXPECT_FALSE(m_aim->IsPressed());
    m_aim->Fire();
    Frames(*m_aim, 2);
    EXPECT_TRUE(m_links.shots.empty());
    m_aim->Show();
    m_aim->PointerPressed(kCx, kCy);
    EXPECT_TRUE(m_aim->IsPressed());
    // Hiding ends the press: a tap cut short by it counts as released.
    m_aim->Hide();
    EXPECT_FALSE(m_aim->IsPressed());
}

TEST_F(Cursors, TiltAimingAddsTheFilteredTiltToTheMovement) {
    m_options->SetTiltAiming(1);
    m_aim->Init();
    // Full tilt to the right (the horizontal axis at bit 21).
    const uint64_t right = static_cast<uint64_t>(1 << 17) << 21;
    for (int i = 0; i < 20; ++i)
        m_aim->processAccelerometerEvent(static_cast<uint32_t>(right), static_cast<uint32_t>(right >> 32));
    // 100 ms at 300 pixels a second; the scene follows each sample with a move of 0.
    for (int i = 0; i < 10; ++i) m_aim->update(10);
    m_aim->PointerMove(0, 0, 0, 0);
    m_aim->update(10);
    EXPECT_NEAR(Pixels(m_aim->getX()), kCx + 30.0, 0.01);
    // Without a press the tilt aims, and a tap still fires.
    Tap(*m_aim, 100, 100);
    m_aim->update(10);
    EXPECT_EQ(m_links.shots.size(), 1u);
}

TEST_F(Cursors, TheScopePinSetsTheFieldOfViewWithoutASoundAtItsEnds) {
    m_scope->setPosition(kCx * 4096, kCy * 4096, true);
    m_scope->Init();
    EXPECT_FLOAT_EQ(m_camera->GetFOV(), 30.0f);
    const struct {
        int32_t pin;
        float fov;
        int sound;
    } steps[] = {
        {90 * 4096, 20.0f, HKScopeCursor::kSoundPinUp},
        {180 * 4096, 10.0f, HKScopeCursor::kSoundPinUp},
        {250 * 4096, 10.0f, -1},
        {45 * 4096, 25.0f, HKScopeCursor::kSoundPinDown},
        {-30 * 4096, 30.0f, HKScopeCursor::kSoundPinDown},
        {-60 * 4096, 30.0f, -1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.pin / 4096);
        const int32_t up = SoundId(HKScopeCursor::kSoundPinUp);
        const int32_t down = SoundId(HKScopeCursor::kSoundPinDown);
        m_scope->SetPinPosition(s.pin);
        EXPECT_GE(m_scope->GetPinPosition(), 0);
        EXPECT_LE(m_scope->GetPinPosition(), HKScopeCursor::kMaxPin);
        EXPECT_FLOAT_EQ(m_scope->GetFOV(), s.fov);
        EXPECT_FLOAT_EQ(m_camera->GetFOV(), s.fov);
        EXPECT_EQ(SoundId(HKScopeCursor::kSoundPinUp) != up, s.sound == HKScopeCursor::kSoundPinUp);
        EXPECT_EQ(SoundId(HKScopeCursor::kSoundPinDown) != down, s.sound == HKScopeCursor::kSoundPinDown);
    }
    // Leaving the scope restores the hunter's own view.
    m_scope->DeInit();
    EXPECT_FLOAT_EQ(m_camera->GetFOV(), 45.0f);
}

TEST_F(Cursors, TurningTheRingTurnsThePin) {
    m_scope->Init();
    // From three o'clock a quarter turn clockwise to six.
    m_scope->PointerPressed(kCx + 150, kCy);
    EXPECT_TRUE(m_scope->IsPinDragged());
    m_scope->PointerMove(kCx + 106, kCy + 106, -44, 106);
    m_scope->PointerMove(kCx, kCy + 150, -106, 44);
    EXPECT_NEAR(m_scope->GetPinPosition() / 4096.0, 90.0, 1.5);
    EXPECT_NEAR(m_scope->GetFOV(), 20.0f, 0.2f);
    // Moves that do not turn the ring leave the pin where it is.
    const int32_t pin = m_scope->GetPinPosition();
    for (int i = 0; i < 20; ++i) m_scope->PointerMove(kCx, kCy + 150, 0, 0);
    EXPECT_EQ(m_scope->GetPinPosition(), pin);
    // Back anticlockwise.
    m_scope->PointerMove(kCx + 150, kCy, 150, -150);
    EXPECT_NEAR(m_scope->GetPinPosition() / 4096.0, 0.0, 1.5);
    // Off the ring the drag and the press end; the release fires nothing.
    m_scope->PointerMove(kCx + 20, kCy, -130, 0);
    EXPECT_FALSE(m_scope->IsPinDragged());
    EXPECT_FALSE(m_scope->IsPressed());
    m_scope->PointerReleased();
    EXPECT_TRUE(m_links.shots.empty());
}

TEST_F(Cursors, TheScopeFiresAtTheCentreOnATapAndTurnsTheViewOnADrag) {
    // Entered where the aim point stood, at the centre.
    m_scope->setPosition(kCx * 4096, kCy * 4096, true);
    m_scope->Init();
    EXPECT_FLOAT_EQ(m_camera->GetYaw(), 0.0f);
    EXPECT_EQ(m_scope->GetAimX(), kCx);
    EXPECT_EQ(m_scope->GetAimY(), kCy);
    Tap(*m_scope, kCx + 5, kCy - 5);
    ASSERT_EQ(m_links.shots.size(), 1u);
    EXPECT_EQ(m_links.shots[0], std::make_pair(kCx, kCy));
    // A drag right and up turns the view right and up, and fires nothing.
    m_scope->PointerPressed(kCx, kCy);
    m_scope->PointerMove(kCx + 24, kCy - 16, 24, -16);
    m_scope->PointerReleased();
    EXPECT_EQ(m_links.shots.size(), 1u);
    EXPECT_LT(m_camera->GetYaw(), 0.0f);
    EXPECT_GT(m_camera->GetPitch(), 0.0f);
    // The point returns to its rest.
    EXPECT_EQ(m_scope->getX(), 0);
    // With the fire button a tap fires nothing.
    m_options->SetFireButtonMode(1);
    Tap(*m_scope, kCx, kCy);
    EXPECT_EQ(m_links.shots.size(), 1u);
}

TEST_F(Cursors, TheScopeTurnsTheViewToTheAimPointAndZoomsThere) {
    m_links.wanderAmount = 1.0f;
    m_links.wanderTimeX = 400;
    m_links.wanderTimeY = 300;
    // Zoomed in on an earlier visit, then back to the aim cursor.
    m_scope->setPosition(kCx * 4096, kCy * 4096, true);
    m_scope->Init();
    m_scope->SetPinPosition(90 * 4096);
    m_scope->DeInit();
    m_aim->Init();
    const float yaw = m_camera->GetYaw();
    m_scope->setPosition((kCx + 120) * 4096, kCy * 4096, true);
    m_scope->Init();
    EXPECT_NEAR(m_camera->GetViewPortFactorX(), 258.0f / 480.0f, 1e-6f);
    // Turned right towards the point, in the view before the zoom.
    const double degrees = 180.0 / 3.14159265;
    EXPECT_NEAR(m_camera->GetYaw() - yaw, -std::atan(0.5 * 1.5 * std::tan(22.5 / degrees)) * degrees, 0.01);
    EXPECT_FLOAT_EQ(m_camera->GetFOV(), 20.0f);
    EXPECT_TRUE(m_camera->GetWander().IsOn());
    EXPECT_EQ(m_links.steadyButton, std::make_pair(kCx, 320 - 42));
    // The aim cursor's return gives back the whole screen and the view.
    m_scope->DeInit();
    m_aim->Init();
    EXPECT_FLOAT_EQ(m_camera->GetViewPortFactorX(), 1.0f);
    EXPECT_FLOAT_EQ(m_camera->GetFOV(), 45.0f);
    EXPECT_FALSE(m_camera->GetWander().IsOn());
}

}  // namespace
