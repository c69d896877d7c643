// What the hunt's parts draw, on GL ES 1.1 (llvmpipe) read back: the world's
// culled groups as the renderer draws them, the hit rectangles' frames, the aim
// cursor's two images at its two points and the scope's ring turned by its pin.
#include "HuntFixture.h"
#include "HuntPack.h"
#include "engine3d/render/CkvGraphics3D.h"
#include "game/COptionsMgr.h"
#include "game/hunt/Collision.h"
#include "game/hunt/HKAimCursor.h"
#include "game/hunt/HKCamera.h"
#include "game/hunt/HKScopeCursor.h"
#include "game/hunt/HKWorld.h"
#include "support/Renderer2dFixture.h"

#include <memory>

namespace {

const uint32_t kBlack = 0xFF000000u;
const uint32_t kRed = 0xFFFF0000u;
const uint32_t kGreen = 0xFF00FF00u;
const uint32_t kBlue = 0xFF0000FFu;
const uint32_t kYellow = 0xFFFFFF00u;

class HuntDrawing : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_env.ok()); }
    void TearDown() override {
        m_aim.reset();
        m_scope.reset();
        m_world.reset();
        m_camera.reset();
        m_ground.reset();
        m_objects.Release();
        delete CVelmor::GetInstance();
        m_pack.Close();
    }
    void StartEngine() {
        ASSERT_NE(CVelmor::GetInstance(), nullptr);
        m_ground = std::make_unique<HuntingGround>(m_objects);
        m_camera = std::make_unique<HKCamera>(m_ground->CameraNode(), 45.0f, 0.0f);
        m_links.camera = m_camera.get();
    }

    Renderer2dEnvironment m_env{480, 320};
    TestLinks m_links;
    HuntPack m_pack;
    EngineObjects m_objects;
    std::unique_ptr<HuntingGround> m_ground;
    std::unique_ptr<HKCamera> m_camera;
    std::unique_ptr<HKWorld> m_world;
    std::unique_ptr<HKAimCursor> m_aim;
    std::unique_ptr<HKScopeCursor> m_scope;
};

TEST_F(HuntDrawing, CulledGroupsPartlyInViewAreStillDrawn) {
    ASSERT_TRUE(m_pack.Open());
    StartEngine();
    SkvHandle* background = m_objects.New(kBackground);
    background_setColor(background, kBlack);
    ASSERT_EQ(world_setBackground(m_ground->world, background), 0u);
    // Ten units ahead the view reaches 10 x tan(22.5) x 1.5 = 6.21 to either side:
    // a square in the middle, one whose centre is past the left side, one far off.
    const struct {
        const char* name;
        float x;
        uint32_t colour;
    } squares[] = {{"Ahead", 0.0f, kGreen}, {"Edge", -7.0f, kRed}, {"Gone", -20.0f, kBlue}};
    std::vector<SkvHandle*> groups;
    for (const auto& s : squares) {
        SkvHandle* g = m_objects.Child(m_ground->world, kGroupClass, s.name);
        EngineObjects::SetUserParameter(g, "cull", "1");
        m_objects.Square(g, "", 1, 1.5f, s.colour, s.x, 10.0f, 0.0f);
        groups.push_back(g);
    }
    m_world = std::make_unique<HKWorld>(m_ground->WorldNode(), 0);
    ASSERT_EQ(m_world->GetCullSphereCount(), 3);
    m_camera->Update(0);
    m_world->update(10.0f);
    uint8_t on[3] = {};
    for (int i = 0; i < 3; ++i) node_isRenderingEnabled(groups[i], &on[i]);
    EXPECT_EQ(on[0], 1);
    EXPECT_EQ(on[1], 1);
    EXPECT_EQ(on[2], 0);

    SkvHandle* g3d = CVelmor::GetInstance()->GetGraphics3D()->GetHandle();
    ASSERT_EQ(graphics3d_setBackBufferData(g3d, 480, 320, nullptr, 0), 0u);
    ASSERT_EQ(graphics3d_renderWorld(g3d, m_ground->world), 0u);
    glFinish();
    EXPECT_RGB(m_env.Physical(240, 160), kGreen);
    // The edge square covers -8.5 .. -5.5 of -6.21 .. 6.21: the left 27 pixels.
    EXPECT_RGB(m_env.Physical(5, 160), kRed);
    EXPECT_RGB(m_env.Physical(40, 160), kBlack);
}

TEST_F(HuntDrawing, HitRectanglesAreFramedAndTheirBoundsToo) {
    Collision c;
    c.append(CRectangle(20, 20, 30, 20), 0, 0);
    c.append(CRectangle(100, 60, 20, 20), 0, 0);
    m_env.BeginFrame(kBlack);
    c.Draw();
    m_env.EndFrame();
    EXPECT_RGB(m_env.Logical(35, 20), 0xFFFFFFFFu);   // the bounds' top over the first's
    EXPECT_RGB(m_env.Logical(20, 30), 0xFFFFFFFFu);
    EXPECT_RGB(m_env.Logical(49, 30), 0xFFFF00FFu);   // the first's right side
    EXPECT_RGB(m_env.Logical(100, 70), 0xFFFF00FFu);  // the second's left side
    EXPECT_RGB(m_env.Logical(119, 79), 0xFFFFFFFFu);  // the bounds' corner
    EXPECT_RGB(m_env.Logical(35, 30), kBlack);
    EXPECT_RGB(m_env.Logical(70, 50), kBlack);
}

TEST_F(HuntDrawing, TheAimCursorDrawsItsCrossAtTheAimPointAndItsReticleAtTheTag) {
    m_pack.Image(732, 20, 20, kGreen);  // the reticle of weapon type 0
    m_pack.Image(497, 20, 20, kRed);    // its cross
    ASSERT_TRUE(m_pack.Open());
    StartEngine();
    m_aim = std::make_unique<HKAimCursor>();
    m_aim->setConstraints(50, 0, 430, 320);
    m_aim->Init();
    m_aim->PointerPressed(240, 160);
    m_aim->PointerMove(300, 160, 60, 0);
    m_aim->update(35);
    m_aim->update(35);
    const int aimX = m_aim->GetAimX();
    ASSERT_EQ(m_aim->GetTagX(), 300);
    ASSERT_GT(aimX, 240);
    ASSERT_LT(aimX, 280);
    m_env.BeginFrame(kBlack);
    m_aim->draw();
    m_env.EndFrame();
    // Each image from its point less 50 pixels.
    EXPECT_RGB(m_env.Logical(300 - 50 + 10, 160 - 50 + 10), kGreen);
    EXPECT_RGB(m_env.Logical(aimX - 50 + 2, 160 - 50 + 10), kRed);
    EXPECT_RGB(m_env.Logical(300, 160), kBlack);
    // Hidden, it draws nothing.
    m_aim->Hide();
    m_env.BeginFrame(kBlack);
    m_aim->draw();
    m_env.EndFrame();
    EXPECT_RGB(m_env.Logical(300 - 50 + 10, 160 - 50 + 10), kBlack);
}

TEST_F(HuntDrawing, TheScopesRingTurnsWithItsPin) {
    m_pack.Image(388, 64, 64, kBlue);  // the scope of weapon type 0
    m_pack.Image(HKScopeCursor::kDotImageId, 8, 8, kYellow);
    ASSERT_TRUE(m_pack.Open());
    StartEngine();
    m_scope = std::make_unique<HKScopeCursor>();
    m_scope->setPosition(240 * 4096, 160 * 4096, true);
    m_scope->Init();
    // The dot stands 135 degrees anticlockwise of the pin, 140 pixels out.
    const struct {
        int pin, x, y;
    } cases[] = {{0, 240 - 99, 160 + 99}, {90, 240 - 99, 160 - 99}, {180, 240 + 99, 160 - 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pin);
        m_scope->SetPinPosition(c.pin * 4096);
        m_env.BeginFrame(kBlack);
        m_scope->draw();
        m_env.EndFrame();
        EXPECT_RGB(m_env.Logical(240, 160), kBlue);
        EXPECT_RGB(m_env.Logical(240 + 31, 160 + 31), kBlue);
        EXPECT_RGB(m_env.Logical(240 + 33, 160), kBlack);
        EXPECT_RGB(m_env.Logical(c.x, c.y), kYellow);
    }
}

}  // namespace
