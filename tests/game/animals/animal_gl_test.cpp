// The animals as the renderer draws them, on GL ES 1.1 (llvmpipe) read back: a
// deer on its dummy, grown with distance, carried along its escape path and gone
// once it has got away.
#include "AnimalScene.h"

#include "engine3d/render/CkvGraphics3D.h"
#include "engine3d/scene/CkvBackground.h"
#include "support/Renderer2dFixture.h"

namespace {

using namespace animal_scene;

const uint32_t kBlack = 0xFF000000u;
const uint32_t kRed = 0xFFFF0000u;

class AnimalDrawing : public AnimalSceneT<Renderer2dEnvironment> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_env.ok());
        AnimalSceneT<Renderer2dEnvironment>::SetUp();
        if (HasFatalFailure()) return;
        SkvHandle* background = m_objects.New(kBackground);
        background_setColor(background, kBlack);
        ASSERT_EQ(world_setBackground(m_ground->world, background), 0u);
    }
    void Render() {
        SkvHandle* g3d = CVelmor::GetInstance()->GetGraphics3D()->GetHandle();
        ASSERT_EQ(graphics3d_setBackBufferData(g3d, 480, 320, nullptr, 0), 0u);
        ASSERT_EQ(graphics3d_renderWorld(g3d, m_ground->world), 0u);
        glFinish();
    }
    float DummyX() const {
        float t[3] = {};
        transformable_getTranslation(m_dummy, t);
        return t[0];
    }
};

TEST_F(AnimalDrawing, ADeerIsDrawnOnItsDummyAlongItsPathAndNotOnceItHasGotAway) {
    // 45 units off a deer is drawn half as large again: its body's half-width of
    // 2 covers 25.8 pixels, not 17.2.
    EngineObjects::Translate(m_dummy, 0.0f, 45.0f, 0.0f);
    Deer& doe = Make<Deer>(AnimalInstance::ANIMAL_DEER, 0, kScript, Model(kRed));
    doe.Update(35.0f);
    Render();
    EXPECT_RGB(m_env.Physical(240, 160), kRed);
    EXPECT_RGB(m_env.Physical(240 + 22, 160), kRed);
    EXPECT_RGB(m_env.Physical(240 + 30, 160), kBlack);

    // The path starts at the dummy's place 20 units ahead and carries it 10 along.
    doe.Alert();
    for (int i = 0; i < 30 && doe.GetState() != CSpeciesAnimal::STATE_RUN; ++i) doe.Update(35.0f);
    ASSERT_EQ(doe.GetState(), CSpeciesAnimal::STATE_RUN);
    Frames(doe, 10);
    const float x = DummyX();
    ASSERT_GT(x, 2.0f);
    Render();
    EXPECT_RGB(m_env.Physical(ScreenX(x), ScreenY(0.0f)), kRed);
    EXPECT_RGB(m_env.Physical(ScreenX(x - 3.0f), ScreenY(0.0f)), kBlack);

    for (int i = 0; i < 60 && !doe.isOver(); ++i) doe.Update(35.0f);
    ASSERT_TRUE(doe.isOver());
    Render();
    EXPECT_RGB(m_env.Physical(ScreenX(10.0f), ScreenY(0.0f)), kBlack);
}

}  // namespace
