// Each species of the built pack hung on a stand of a real location world (the
// American Midwest's river woods), posed by the game's animation layer in the
// first frame of its "idle1", and drawn on llvmpipe from beside the stand: the
// figure is what differs from the same view without it. It stands on the ground
// (nothing of it below the stand's foot) and upright (its head above its body).
#include "engine3d/host/CVelmor.h"
#include "engine3d/render/CkvGraphics3D.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvNode.h"
#include "engine3d/scene/CkvObject3D.h"
#include "game/animation/AnimatableObject.h"
#include "game/animation/Animation.h"
#include "game/animation/AnimationInstance.h"
#include "game/data/HKHelper.h"
#include "support/AppEnvironment.h"
#include "support/DemoPack.h"
#include "support/GlContext.h"
#include "support/Recording2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

namespace {

const int kWidth = 480, kHeight = 320;
const float kFieldOfView = 45.0f;
// The world of the American Midwest's first area on a clear day.
const uint32_t kWorld = 0x030004AC;

struct Species {
    const char* name;
    uint32_t model, clips, binding;
    const char* ground;
    const char* stand;
};

void PrintTo(const Species& s, std::ostream* os) { *os << s.name; }

const Species kSpecies[] = {
    {"doe", 0x03000438, 0x03000363, 0x03000392, "Dummy_deer_groundTransform", "Dummy_deer_01"},
    {"buck", 0x03000173, 0x0300050C, 0x030001E8, "Dummy_deer_groundTransform", "Dummy_deer_02"},
    {"moose", 0x0300022F, 0x030004EF, 0x0300019B, "Dummy_deer_groundTransform", "Dummy_deer_03"},
    {"bear", 0x030002CB, 0x0300042C, 0x03000248, "Dummy_bear_groundTransform", "Dummy_bear_01"},
    {"black_bear", 0x03000107, 0x03000406, 0x030004DE, "Dummy_bear_groundTransform", "Dummy_blackbear_01"},
    {"big_horn", 0x030003EA, 0x030002CA, 0x0300028F, "Dummy_deer_groundTransform", "Dummy_deer_04"},
    {"antelope", 0x030002E6, 0x030003F8, 0x0300036C, "Dummy_antelope_groundTransform", "Dummy_antelope_01"},
    {"turkey", 0x03000228, 0x030002C5, 0x030002A6, "Dummy_deer_groundTransform", "Dummy_deer_05"},
};

struct Vec {
    float x, y, z;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(float k, Vec a) { return {k * a.x, k * a.y, k * a.z}; }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// A node's frame in the world: its origin and axes (rows of Transform::get).
struct Frame {
    Vec origin, x, y, z;
};
Frame FrameIn(const Node& node, const Node& world) {
    Transform t = Transform::Create();
    float m[16] = {};
    if (node.getTransformTo(world, t)) t.get(m);
    return {{m[3], m[7], m[11]}, {m[0], m[4], m[8]}, {m[1], m[5], m[9]}, {m[2], m[6], m[10]}};
}

// Pixels of the figure: where two frames (rows from the bottom) differ.
struct Box {
    int pixels = 0, top = kHeight, bottom = -1;
};
Box Differing(const std::vector<uint8_t>& with, const std::vector<uint8_t>& without) {
    Box b;
    for (int row = 0; row < kHeight; ++row)
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = 4 * (static_cast<size_t>(row) * kWidth + x);
            if (std::abs(with[i] - without[i]) + std::abs(with[i + 1] - without[i + 1]) +
                    std::abs(with[i + 2] - without[i + 2]) <= 12)
                continue;
            const int y = kHeight - 1 - row;  // from the top
            ++b.pixels;
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y);
        }
    return b;
}

class AnimalOnStand : public ::testing::TestWithParam<Species> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_pack.ok()) << m_pack.error();
        ASSERT_TRUE(m_gl.ok());
        ASSERT_NE(CVelmor::GetInstance(), nullptr);
    }
    void TearDown() override {
        if (m_idle) {
            m_idle->stop();
            delete m_idle;
        }
        m_object.reset();
        SAFE_DELETE_VECTOR(m_clips);
        delete CVelmor::GetInstance();
    }

    std::vector<uint8_t> Render(const World& world) {
        CVelmorGraphics3D* g3d = CVelmor::GetInstance()->GetGraphics3D();
        g3d->BindTarget(&m_target, nullptr, 1, 0);
        EXPECT_EQ(graphics3d_renderWorld(g3d->GetHandle(), world.get()), 0u);
        g3d->ReleaseTarget();
        return m_gl.readPixels();
    }

    AppEnvironment m_env{kWidth, kHeight};
    DemoPack m_pack;
    GlContext m_gl{kWidth, kHeight};
    SizedSurface m_target{kWidth, kHeight};
    Vector<AnimationImpl*> m_clips;
    std::unique_ptr<AnimatableVelmorObject> m_object;
    AnimationInstance* m_idle = nullptr;
};

TEST_P(AnimalOnStand, StandsUprightOnTheGround) {
    const Species& s = GetParam();
    CVelmor* velmor = CVelmor::GetInstance();
    const World world(QueryInterface(velmor->LoadM3GResource(kWorld)));
    ASSERT_FALSE(world.isNull());
    const Group stand(world.find(CVelmor::GenerateUserID(s.stand)));
    ASSERT_FALSE(stand.isNull()) << s.stand;
    const Group model(QueryInterface(velmor->LoadM3GResource(s.model)));
    ASSERT_FALSE(model.isNull());
    // As the hunt does: the model's ground dummy hangs on the stand.
    const Group figure(model.find(CVelmor::GenerateUserID(s.ground)));
    ASSERT_FALSE(figure.isNull());
    ASSERT_EQ(group_removeChild(figure.getParent().get(), figure.get()), 0u);
    ASSERT_EQ(group_addChild(stand.get(), figure.get()), 0u);
    AnimatableVelmorObject* made = nullptr;
    ASSERT_TRUE(HKHelper::createAnimObjAndLoadAnims(figure, &made, m_clips, static_cast<int>(s.binding),
                                                    static_cast<int>(s.clips)));
    m_object.reset(made);
    m_idle = m_object->play(AnimationImpl::getAnimationByName("idle1", m_clips), 1.0f, true);
    ASSERT_NE(m_idle, nullptr);
    m_object->animate();

    // A level camera a metre up, seen from one side of the stand or the other
    // (whichever has the more of the figure in view: a tree may stand in the way).
    const Frame at = FrameIn(stand, world);
    EXPECT_GT(at.y.z, 0.99f) << "the stand's +y is not the world's up";
    SkvHandle* camera = nullptr;
    ASSERT_EQ(velmor_createObject(5, &camera), 0u);
    ASSERT_EQ(camera_setPerspective(camera, kFieldOfView, static_cast<float>(kWidth) / kHeight, 0.1f, 200.0f), 0u);
    ASSERT_EQ(group_addChild(world.get(), camera), 0u);
    ASSERT_EQ(world_setActiveCamera(world.get(), camera), 0u);
    const Vec up = at.y;
    const float height = 1.0f, distance = 7.0f;
    Box best;
    Vec eye{}, side{};
    for (const float sign : {1.0f, -1.0f}) {
        const Vec z = sign * at.x;  // the camera looks down its -z, at the stand
        const Vec x = Cross(up, z);
        const Vec c = at.origin + distance * z + height * up;
        const float m[16] = {x.x, up.x, z.x, c.x, x.y, up.y, z.y, c.y, x.z, up.z, z.z, c.z, 0, 0, 0, 1};
        Transform t = Transform::Create();
        t.setMatrix(m);
        QueryInterface held;
        held = camera;
        Node(held).setTransform(t);
        node_setRenderingEnable(figure.get(), 1);
        const std::vector<uint8_t> with = Render(world);
        node_setRenderingEnable(figure.get(), 0);
        const Box box = Differing(with, Render(world));
        if (box.pixels > best.pixels) {
            best = box;
            eye = c;
            side = z;
        }
    }
    velmorhandle_Release(camera);
    ASSERT_GT(best.pixels, 100) << "the figure is not in view";

    // The row a world point projects to, from the top.
    const float tanHalf = std::tan(kFieldOfView * 0.5f * 3.14159265f / 180.0f);
    auto row = [&](Vec p) {
        const Vec d = p - eye;
        const float depth = -Dot(d, side);
        return (1.0f - Dot(d, up) / (depth * tanHalf)) * 0.5f * kHeight;
    };
    const float foot = row(at.origin);
    const float head = row(FrameIn(Node(figure.find(0x0B5A2BAD)), world).origin);
    const float body = row(FrameIn(Node(figure.find(CVelmor::GenerateUserID("tagging_dummyTransform"))), world).origin);
    EXPECT_LE(best.bottom, foot + 2.0f) << "the figure reaches below the stand's foot";
    EXPECT_LT(best.top, foot - 10.0f) << "the figure does not rise above the ground";
    EXPECT_LT(head, body) << "the head is not above the body";
    EXPECT_LT(head, foot - 0.5f * (foot - best.top)) << "the head is not in the upper half of the figure";
}

INSTANTIATE_TEST_SUITE_P(Species, AnimalOnStand, ::testing::ValuesIn(kSpecies),
                         [](const ::testing::TestParamInfo<Species>& info) { return std::string(info.param.name); });

}  // namespace
