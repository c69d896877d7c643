// The hunt camera on an engine world: its window of yaw and pitch and how the
// scope's zoom widens it, turns about the world's vertical whichever way the spot
// faces, turning to a point of the screen, the recoil's kick, the return from the
// scope, the background's scrolling and the sway.
#include "HuntFixture.h"

#include "game/data/HKHelper.h"
#include "game/hunt/HKCamera.h"
#include "platform/resource/CRandGen.h"
#include "support/AppEnvironment.h"

#include <memory>

namespace {

const double kDeg = 3.14159265358979 / 180.0;

double Hfov(double fov, double aspect) { return 2.0 * std::atan(std::tan(fov * 0.5 * kDeg) * aspect) / kDeg; }

std::vector<float> Unit(std::vector<float> v) {
    const float n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (float& c : v) c /= n;
    return v;
}

class HuntCamera : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(CVelmor::GetInstance(), nullptr);
        ASSERT_EQ(HKHelper::GetInstance()->GetScreenWidth(), 480);
        m_ground = std::make_unique<HuntingGround>(m_objects);
    }
    void TearDown() override {
        m_camera.reset();
        m_ground.reset();
        m_objects.Release();
        delete CVelmor::GetInstance();
    }
    HKCamera& Make(float angle, float vertAngle = 0.0f) {
        m_camera = std::make_unique<HKCamera>(m_ground->CameraNode(), angle, vertAngle);
        m_links.camera = m_camera.get();
        return *m_camera;
    }
    std::vector<float> Forward() const { return Unit(m_ground->Forward()); }

    AppEnvironment m_env{480, 320};
    TestLinks m_links;
    EngineObjects m_objects;
    std::unique_ptr<HuntingGround> m_ground;
    std::unique_ptr<HKCamera> m_camera;
};

TEST_F(HuntCamera, RotationsStopAtTheWindowsEdgesAndSaySo) {
    HKCamera& c = Make(30.0f, 0.0f);
    EXPECT_NEAR(c.GetMaxRotAngle(), 30.0f, 0.01f);
    EXPECT_FLOAT_EQ(c.GetMaxVertRotAngle(), 15.0f);
    EXPECT_EQ(c.rotateLeft(25.0f), 1);
    EXPECT_EQ(c.rotateLeft(10.0f), 0);
    EXPECT_FLOAT_EQ(c.GetYaw(), c.GetMaxRotAngle());
    EXPECT_EQ(c.rotateRight(70.0f), 0);
    EXPECT_FLOAT_EQ(c.GetYaw(), -c.GetMaxRotAngle());
    EXPECT_EQ(c.rotateUp(20.0f), 0);
    EXPECT_FLOAT_EQ(c.GetPitch(), 15.0f);
    EXPECT_EQ(c.rotateDown(10.0f), 1);
    EXPECT_EQ(c.rotateDown(40.0f), 0);
    EXPECT_FLOAT_EQ(c.GetPitch(), -15.0f);
    // Unlimited, the angle passes the edge until the constraints are checked.
    EXPECT_EQ(c.rotateLeft(100.0f, true), 1);
    EXPECT_GT(c.GetYaw(), 60.0f);
    c.CheckConstraints();
    EXPECT_FLOAT_EQ(c.GetYaw(), c.GetMaxRotAngle());
}

TEST_F(HuntCamera, TheWindowWidensByHalfTheViewTheZoomTakesAway) {
    HKCamera& c = Make(30.0f);
    float previous = c.GetMaxRotAngle();
    for (float fov : {45.0f, 30.0f, 20.0f, 10.0f}) {
        c.SetFOV(fov);
        EXPECT_FLOAT_EQ(c.GetFOV(), fov);
        float params[4] = {};
        camera_getProjectionParams(m_ground->camera, 4, params, nullptr);
        EXPECT_FLOAT_EQ(params[0], fov);
        const double expected = 30.0 + (Hfov(45.0, 1.5) - Hfov(fov, 1.5)) / 2.0;
        EXPECT_NEAR(c.GetMaxRotAngle(), expected, 0.05) << fov;
        EXPECT_GE(c.GetMaxRotAngle(), previous);
        previous = c.GetMaxRotAngle();
    }
    // Seen through the scope's circle, a part of the screen: wider still.
    const float factor = 258.0f / 480.0f;
    c.SetViewPortWidthAndHeight(factor, 258.0f / 320.0f);
    const double h = Hfov(10.0, 1.5);
    const double seen = std::atan(factor * std::tan(h / 2.0 * kDeg)) / kDeg;
    EXPECT_NEAR(c.GetMaxRotAngle(), previous + (h / 2.0 - seen), 0.05);
}

TEST_F(HuntCamera, TheYawTurnsAboutTheVerticalWhicheverWayTheSpotFaces) {
    for (float heading : {0.0f, -90.0f, 150.0f}) {
        SCOPED_TRACE(heading);
        EngineObjects::Orient(m_ground->spot, heading, 0.0f, 0.0f, 1.0f);
        // The spot's own transform as the content leaves it: none.
        Transform identity = Transform::Create();
        m_ground->CameraNode().setTransform(identity);
        HKCamera& c = Make(45.0f);
        c.Update(0);
        const std::vector<float> before = Forward();
        EXPECT_NEAR(before[2], 0.0f, 1e-4f);
        c.rotateLeft(30.0f);
        const std::vector<float> after = Forward();
        // Still level, turned 30 degrees to the left (anticlockwise from above).
        EXPECT_NEAR(after[2], 0.0f, 1e-4f);
        EXPECT_NEAR(before[0] * after[0] + before[1] * after[1], std::cos(30.0 * kDeg), 1e-4);
        EXPECT_GT(before[0] * after[1] - before[1] * after[0], 0.0f);
        c.rotateUp(10.0f);
        EXPECT_NEAR(Forward()[2], std::sin(10.0 * kDeg), 1e-4);
    }
}

TEST_F(HuntCamera, TurningToAPointBringsItToTheCentre) {
    HKCamera& c = Make(45.0f);
    c.Update(0);
    // A quarter of the screen right of the centre: its ray through the view.
    const double slope = 0.5 * 1.5 * std::tan(22.5 * kDeg);
    c.SetTargetPoint(0.75f, 0.5f);
    EXPECT_NEAR(c.GetYaw(), -std::atan(slope) / kDeg, 0.01);
    const std::vector<float> f = Forward();
    const std::vector<float> ray = Unit({static_cast<float>(slope), 1.0f, 0.0f});
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(f[i], ray[i], 1e-4) << i;
    // A point above the centre turns the view up; the centre itself not at all.
    c.SetTargetPoint(0.5f, 0.25f);
    EXPECT_NEAR(c.GetPitch(), std::atan(0.5 * std::tan(22.5 * kDeg)) / kDeg, 0.01);
    const float yaw = c.GetYaw();
    c.SetTargetPoint(0.5f, 0.5f);
    EXPECT_NEAR(c.GetYaw(), yaw, 1e-5f);
}

TEST_F(HuntCamera, TheRecoilKicksUpAndEasesBackWithoutAJump) {
    HKCamera& c = Make(45.0f);
    c.Shot(1.2f, 200);
    std::vector<float> profile;
    for (int e = 1; e <= 200; ++e) {
        c.Update(1);
        profile.push_back(c.GetRecoilAngle());
        if (e == 20) {
            EXPECT_NEAR(Forward()[2], std::sin(1.2 * kDeg), 1e-4);
        }
    }
    EXPECT_NEAR(profile[9], 0.6f, 1e-5f);
    EXPECT_NEAR(profile[19], 1.2f, 1e-5f);
    EXPECT_NEAR(profile[109], 0.6f, 1e-5f);
    EXPECT_NEAR(profile[199], 0.0f, 1e-5f);
    float largestStep = 0.0f;
    for (size_t i = 1; i < profile.size(); ++i)
        largestStep = std::max(largestStep, std::fabs(profile[i] - profile[i - 1]));
    EXPECT_LE(largestStep, 0.061f);
    // Past its duration the kick is over and the view at rest.
    c.Update(5);
    EXPECT_FLOAT_EQ(c.GetRecoilAngle(), 0.0f);
    c.Update(1);
    EXPECT_NEAR(Forward()[2], 0.0f, 1e-5f);
    // A kick of no duration tilts nothing and ends.
    c.Shot(2.0f, 0);
    c.Update(1);
    EXPECT_FLOAT_EQ(c.GetRecoilAngle(), 0.0f);
    EXPECT_NEAR(Forward()[2], 0.0f, 1e-5f);
}

TEST_F(HuntCamera, RestoringTheViewAfterTheScope) {
    HKCamera& c = Make(30.0f);
    c.SetViewPortWidthAndHeight(258.0f / 480.0f, 258.0f / 320.0f);
    c.SetFOV(10.0f);
    c.rotateLeft(80.0f);
    c.rotateUp(10.0f);
    const float zoomedYaw = c.GetYaw();
    EXPECT_GT(zoomedYaw, 45.0f);
    c.SetWandering(1.0f, 1.0f, 500, 500);
    c.Update(100);
    // The aim cursor's return: the whole screen again, then the view restored.
    c.SetViewPortWidthAndHeight(1.0f, 1.0f);
    c.restoreView();
    EXPECT_FLOAT_EQ(c.GetFOV(), 45.0f);
    float params[4] = {};
    camera_getProjectionParams(m_ground->camera, 4, params, nullptr);
    EXPECT_FLOAT_EQ(params[0], 45.0f);
    EXPECT_NEAR(c.GetYaw(), 30.0f, 0.01f);
    EXPECT_FLOAT_EQ(c.GetPitch(), 0.0f);
    EXPECT_FALSE(c.GetWander().IsOn());
    EXPECT_FLOAT_EQ(c.GetWander().offsetX, 0.0f);
}

TEST_F(HuntCamera, TheBackgroundScrollsWithTheView) {
    SkvHandle* background = m_objects.New(kBackground);
    ASSERT_EQ(world_setBackground(m_ground->world, background), 0u);
    HKCamera& c = Make(45.0f);
    // Without an image nothing is cropped.
    c.Update(10);
    int32_t crop[4] = {-1, -1, -1, -1};
    background_getCropX(background, &crop[0]);
    const int32_t untouched = crop[0];
    SkvHandle* image = m_objects.New(kImage2D);
    ASSERT_EQ(image2d_initializeMutable(image, 99, 640, 480), 0u);
    ASSERT_EQ(background_setImage(background, image), 0u);

    const struct {
        float yaw, pitch, height;
        int x, y;
    } cases[] = {
        // (640 - 480) / 2 and (480 - 320) / 2 at rest; 480 / 80 pixels per degree
        // of yaw, 2 x 320 / 90 per degree of elevation, 2 per unit of height.
        {0.0f, 0.0f, 0.0f, 80, 80},
        {8.0f, 0.0f, 0.0f, 32, 80},
        {-10.0f, 9.0f, 0.0f, 140, 16},
        {0.0f, -4.5f, 2.0f, 80, 108},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.yaw);
        EngineObjects::Translate(m_ground->camera, 0.0f, 0.0f, k.height);
        c.centerView();
        c.rotateLeft(k.yaw - c.GetYaw());
        c.rotateUp(k.pitch);
        c.Update(10);
        background_getCropX(background, &crop[0]);
        background_getCropY(background, &crop[1]);
        background_getCropWidth(background, &crop[2]);
        background_getCropHeight(background, &crop[3]);
        EXPECT_NEAR(crop[0], k.x, 1);
        EXPECT_NEAR(crop[1], k.y, 1);
        EXPECT_EQ(crop[2], 480);
        EXPECT_EQ(crop[3], 320);
    }
    EXPECT_NE(untouched, 32);
}

TEST_F(HuntCamera, AWorldWithoutABackgroundIsLeftAlone) {
    HKCamera& c = Make(45.0f);
    c.rotateLeft(5.0f);
    c.Update(10);
    EXPECT_NEAR(Forward()[2], 0.0f, 1e-4f);
}

// The largest offsets of a seeded sway over two periods.
std::pair<float, float> Sway(HKCamera& c) {
    CRandGen::GetInstance()->Seed(7);
    c.SetWandering(2.0f, 3.0f, 400, 300);
    float x = 0.0f, y = 0.0f;
    for (int i = 0; i < 80; ++i) {
        c.Update(10);
        x = std::max(x, std::fabs(c.GetWander().offsetX));
        y = std::max(y, std::fabs(c.GetWander().offsetY));
    }
    return {x, y};
}

TEST_F(HuntCamera, TheSwayIsHalvedAndTakenDownByAccuracyAndTheSteadyButton) {
    HKCamera& c = Make(45.0f);
    const auto plain = Sway(c);
    EXPECT_GT(plain.first, 0.05f);
    EXPECT_LE(plain.first, 1.0f + 1e-5f);
    EXPECT_LE(plain.second, 1.5f + 1e-5f);
    EXPECT_GT(std::fabs(Forward()[0]) + std::fabs(Forward()[2]), 0.0f);
    m_links.skills[HuntLinks::SKILL_ACCURACY] = 1.0f;
    m_links.steady = true;
    m_links.steadyCoef = 40;
    // The tripod does not steady the camera.
    m_links.tripod = true;
    m_links.tripodCoef = 90;
    const auto reduced = Sway(c);
    EXPECT_NEAR(reduced.first, plain.first / 3.0f * 0.6f, 1e-5f);
    EXPECT_NEAR(reduced.second, plain.second / 3.0f * 0.6f, 1e-5f);
}

TEST_F(HuntCamera, TheBulletCameraFliesForOneAndAHalfSeconds) {
    SkvHandle* bullet = m_objects.Child(m_ground->world, kGroupClass, "bulletTransform");
    SkvHandle* cylinder = m_objects.Child(m_ground->world, kGroupClass, "Cylinder03Transform");
    node_setRenderingEnable(cylinder, 0);
    HKCamera& c = Make(45.0f);
    c.ShotEffect(vlmVector3D{0.0f, 40.0f, 0.0f});
    EXPECT_TRUE(c.IsShotEffectInProgress());
    for (int t = 0; t < HKCamera::kBulletFlightMs; t += 100) c.Update(100);
    EXPECT_TRUE(c.IsShotEffectInProgress());
    uint8_t on = 0;
    node_isRenderingEnabled(bullet, &on);
    EXPECT_EQ(on, 1);
    c.Update(100);
    EXPECT_FALSE(c.IsShotEffectInProgress());
    node_isRenderingEnabled(bullet, &on);
    EXPECT_EQ(on, 0);
    node_isRenderingEnabled(cylinder, &on);
    EXPECT_EQ(on, 1);
    // The bullet ended at the target.
    float t[3] = {};
    transformable_getTranslation(bullet, t);
    EXPECT_NEAR(t[1], 40.0f, 1e-3f);
}

}  // namespace
