// The weather over the pack's skins and a real engine group: where rain and snow
// spawn, how fast they fall and how large they are, the respawn at the top of the
// box, the capped frame step, areas that end, Free, and weather that cannot be
// made (no hunt, no skins, no templates) making no particles.
#include "game/hunt/ParticleSystem.h"
#include "WeatherScene.h"

#include "engine3d/scene/CkvNode.h"
#include "engine3d/scene/CkvTransform.h"
#include "engine3d/scene/CkvTransformable.h"
#include "support/TempDir.h"
#include "tools/mkpack/PackBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using MathLib::vec3ML;

// The box the hunt fills.
const vec3ML kBoxMin(-20.0f, 0.0f, -5.0f);
const vec3ML kBoxMax(20.0f, 20.0f, 10.0f);
const int kCount = 200;

ParticleFallable* ParticleAt(const ParticleSystem& system, int area, int index) {
    return static_cast<ParticleFallable*>(system.GetArea(area)->particles.elementAt(index));
}

vec3ML ScaleOf(const Node& node) {
    float s[3] = {0.0f, 0.0f, 0.0f};
    transformable_getScale(node.get(), s);
    return vec3ML(s[0], s[1], s[2]);
}

vec3ML TranslationOf(const Node& node) {
    float t[3] = {0.0f, 0.0f, 0.0f};
    transformable_getTranslation(node.get(), t);
    return vec3ML(t[0], t[1], t[2]);
}

// The same engine object, whatever interface its handles were taken as.
bool HangsIn(const Node& node, const Group& group) { return node.getParent().hashCode() == group.hashCode(); }

bool Whole(float v) { return v == std::floor(v); }
// A multiple of 0.01 as the spawn draws it: n / 100 + the lower bound.
bool InHundredths(float v, float lo) {
    const float n = std::round((v - lo) * 100.0f);
    return static_cast<float>(n) / 100.0f + lo == v;
}

class Weather : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scene.ok()) << m_scene.error(); }
    WeatherScene m_scene{DEMO_PACK_PATH, true};
};

struct Kind {
    ParticleSystem::particle_type_t type;
    const char* name;
    float driftX;        // the constant x speed
    float fallMin, fallMax;
    bool turned;         // the node's y axis along the velocity
};
const Kind kKinds[] = {
    {ParticleSystem::PARTICLE_RAIN, "rain", 4.0f, 10.0f, 15.0f, true},
    {ParticleSystem::PARTICLE_SNOW, "snow", 0.0f, 2.0f, 5.0f, false},
};

TEST_F(Weather, FirstSpawnsFillTheBoxAndRespawnsStartAtItsTop) {
    ParticleSystem& system = m_scene.system();
    for (int k = 0; k < 2; ++k) {
        const Kind& kind = kKinds[k];
        SCOPED_TRACE(kind.name);
        system.InitParticles(kind.type, kBoxMin, kBoxMax, kCount, m_scene.group(), -1);
        ASSERT_EQ(system.GetAreaCount(), k + 1);
        ASSERT_EQ(system.GetArea(k)->particles.size(), kCount);
        float lowest = kBoxMax.z, highest = kBoxMin.z;
        int fractional = 0;
        for (int i = 0; i < kCount; ++i) {
            const ParticleFallable* p = ParticleAt(system, k, i);
            const vec3ML& at = p->GetPosition();
            const vec3ML& v = p->GetVelocity();
            ASSERT_FALSE(p->IsDead());
            ASSERT_TRUE(HangsIn(p->GetNode(), m_scene.group()));
            EXPECT_TRUE(Whole(at.x) && at.x >= -20.0f && at.x <= 20.0f) << at.x;
            EXPECT_TRUE(Whole(at.y) && at.y >= 0.0f && at.y <= 20.0f) << at.y;
            EXPECT_TRUE(at.z >= -5.0f && at.z <= 10.0f && InHundredths(at.z, -5.0f)) << at.z;
            EXPECT_EQ(v.x, kind.driftX);
            EXPECT_EQ(v.y, 0.0f);
            EXPECT_TRUE(-v.z >= kind.fallMin && -v.z <= kind.fallMax && InHundredths(-v.z, kind.fallMin)) << v.z;
            lowest = std::fmin(lowest, at.z);
            highest = std::fmax(highest, at.z);
            if (!Whole(at.z)) ++fractional;
            // The node's y axis follows the velocity for rain; snow keeps its frame.
            float m[16];
            Transform frame = Transform::Create();
            p->GetNode().getTransform(frame);
            frame.get(m);
            const float length = std::sqrt(v.x * v.x + v.z * v.z);
            const float yAxis[3] = {m[1], m[5], m[9]};
            const float expected[3] = {kind.turned ? v.x / length : 0.0f, kind.turned ? 0.0f : 1.0f,
                                       kind.turned ? v.z / length : 0.0f};
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(yAxis[c], expected[c], 1e-3f) << c;
        }
        // 200 draws of 1501 heights spread over the box.
        EXPECT_LT(lowest, 0.0f);
        EXPECT_GT(highest, 5.0f);
        EXPECT_GT(fractional, kCount / 2);
    }
    EXPECT_EQ(m_scene.ChildCount(), 2 * kCount);

    // Frames of 100 ms until every particle has fallen out once. A particle
    // killed in a frame has left the group with its last translation; the next
    // frame puts it back at the top, where it does not move in that frame.
    std::vector<int> respawned(2 * kCount, 0);
    for (int frame = 0; frame < 80; ++frame) {
        std::vector<bool> wasDead(2 * kCount);
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < kCount; ++i) wasDead[k * kCount + i] = ParticleAt(system, k, i)->IsDead();
        system.Update(100.0f);
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < kCount; ++i) {
                const ParticleFallable* p = ParticleAt(system, k, i);
                if (wasDead[k * kCount + i]) {
                    ASSERT_FALSE(p->IsDead());
                    EXPECT_EQ(p->GetPosition().z, 10.0f);
                    EXPECT_TRUE(Whole(p->GetPosition().x) && Whole(p->GetPosition().y));
                    EXPECT_TRUE(HangsIn(p->GetNode(), m_scene.group()));
                    ++respawned[k * kCount + i];
                } else if (p->IsDead()) {
                    EXPECT_LT(p->GetPosition().z, -5.0f);
                    EXPECT_FALSE(HangsIn(p->GetNode(), m_scene.group()));
                    const vec3ML t = TranslationOf(p->GetNode());
                    EXPECT_EQ(t.z, p->GetPosition().z);
                }
            }
    }
    // Snow takes at most 7.5 s through the box; 8 s saw every particle respawn.
    for (int i = 0; i < 2 * kCount; ++i) EXPECT_GE(respawned[i], 1) << i;
}

TEST_F(Weather, ScaleGrowsWithTheDistanceFromTheBoxAxis) {
    // Boxes that pin the spawn's x and y: a span below 1 draws 0.
    const struct {
        ParticleSystem::particle_type_t type;
        vec3ML min, max;
        float scale;
    } cases[] = {
        {ParticleSystem::PARTICLE_RAIN, vec3ML(0, 0, -5), vec3ML(0.5f, 0.5f, 10), 1.0f},
        {ParticleSystem::PARTICLE_RAIN, vec3ML(20, 20, -5), vec3ML(20, 20, 10), 5.0f},
        {ParticleSystem::PARTICLE_RAIN, vec3ML(10, 0, -5), vec3ML(10.5f, 0.5f, 10),
         4.0f * 10.0f / std::sqrt(10.5f * 10.5f + 0.5f * 0.5f) + 1.0f},
        {ParticleSystem::PARTICLE_SNOW, vec3ML(0, 0, -5), vec3ML(0.5f, 0.5f, 10), 2.0f},
        {ParticleSystem::PARTICLE_SNOW, vec3ML(20, 20, -5), vec3ML(20, 20, 10), 4.0f},
        // The maximum corner on the axis leaves no radius: the base scale.
        {ParticleSystem::PARTICLE_RAIN, vec3ML(0, 0, -5), vec3ML(0, 0, 10), 1.0f},
    };
    ParticleSystem& system = m_scene.system();
    for (size_t c = 0; c < sizeof cases / sizeof cases[0]; ++c) {
        SCOPED_TRACE(c);
        system.InitParticles(cases[c].type, cases[c].min, cases[c].max, 1, m_scene.group(), -1);
        const vec3ML s = ScaleOf(ParticleAt(system, static_cast<int>(c), 0)->GetNode());
        EXPECT_NEAR(s.x, cases[c].scale, 1e-3f);
        EXPECT_EQ(s.y, s.x);
        EXPECT_EQ(s.z, s.x);
    }
}

TEST_F(Weather, AFrameCountsAtMostAHundredMilliseconds) {
    ParticleSystem& system = m_scene.system();
    system.InitParticles(ParticleSystem::PARTICLE_RAIN, kBoxMin, kBoxMax, kCount, m_scene.group(), -1);
    std::vector<vec3ML> before;
    for (int i = 0; i < kCount; ++i) before.push_back(ParticleAt(system, 0, i)->GetPosition());
    system.Update(250.0f);
    const float t = 100.0f / 1000.0f;
    for (int i = 0; i < kCount; ++i) {
        const ParticleFallable* p = ParticleAt(system, 0, i);
        const vec3ML& v = p->GetVelocity();
        EXPECT_EQ(p->GetPosition().x, before[i].x + t * v.x);
        EXPECT_EQ(p->GetPosition().z, before[i].z + t * v.z);
        if (!p->IsDead()) {
            const vec3ML at = TranslationOf(p->GetNode());
            EXPECT_EQ(at.x, p->GetPosition().x);
            EXPECT_EQ(at.z, p->GetPosition().z);
        }
    }
}

TEST_F(Weather, AnAreaEndsWhenItsTimeIsUp) {
    const struct {
        int limit;
        int framesLived;  // frames of 100 ms the area is still there after
    } cases[] = {{0, 0}, {250, 2}, {300, 2}, {-1, 50}};
    ParticleSystem& system = m_scene.system();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        system.InitParticles(ParticleSystem::PARTICLE_SNOW, kBoxMin, kBoxMax, 20, m_scene.group(), c.limit);
        for (int frame = 0; frame < c.framesLived; ++frame) {
            system.Update(100.0f);
            ASSERT_EQ(system.GetAreaCount(), 1) << frame;
        }
        EXPECT_GT(m_scene.ChildCount(), 0);
        system.Update(100.0f);
        if (c.limit < 0) {
            EXPECT_EQ(system.GetAreaCount(), 1);
            system.Free();
        }
        EXPECT_EQ(system.GetAreaCount(), 0);
        EXPECT_EQ(m_scene.ChildCount(), 0);
    }
}

TEST_F(Weather, FreeTakesEveryNodeOutOfTheGroupAndKeepsTheSkins) {
    ParticleSystem& system = m_scene.system();
    system.Free();
    EXPECT_EQ(system.GetAreaCount(), 0);
    system.InitParticles(ParticleSystem::PARTICLE_RAIN, kBoxMin, kBoxMax, kCount, m_scene.group(), -1);
    system.InitParticles(ParticleSystem::PARTICLE_SNOW, kBoxMin, kBoxMax, 50, m_scene.group(), -1);
    // Some of them dead when freed: out of the group already.
    for (int frame = 0; frame < 12; ++frame) system.Update(100.0f);
    EXPECT_GT(m_scene.ChildCount(), 0);
    system.Free();
    EXPECT_EQ(system.GetAreaCount(), 0);
    EXPECT_EQ(m_scene.ChildCount(), 0);
    EXPECT_FALSE(system.GetParticlesSkins().isNull());
    // The weather starts again, and the system's end frees it too.
    system.InitParticles(ParticleSystem::PARTICLE_RAIN, kBoxMin, kBoxMax, 10, m_scene.group(), -1);
    EXPECT_EQ(m_scene.ChildCount(), 10);
    {
        ParticleSystem other;
        other.InitParticles(ParticleSystem::PARTICLE_SNOW, kBoxMin, kBoxMax, 5, m_scene.group(), -1);
        EXPECT_EQ(m_scene.ChildCount(), 15);
    }
    EXPECT_EQ(m_scene.ChildCount(), 10);
}

// Without a hunt scene, without the skins or without the templates in them the
// weather has no particles, and every operation still works on the empty areas.
TEST(WeatherWithoutItsParts, MakesNoParticles) {
    TempDir dir;
    const auto pack = [&](const std::string& name, const std::string& manifest) {
        mkpack::BuildResult result;
        EXPECT_TRUE(mkpack::BuildPack(manifest, CONTENT_DIR, result)) << result.error;
        return dir.write(name, std::string(result.pack.begin(), result.pack.end()));
    };
    const struct {
        const char* what;
        std::string pack;
        bool hunt;
        bool skins;
    } cases[] = {
        {"no hunt scene", DEMO_PACK_PATH, false, true},
        {"no skins", pack("none.big", "resource 0x0300035D CBinary stored file=config/main.cfg\n"), true, false},
        {"no templates", pack("world.big", "resource 0x030004B9 CBinary stored file=world/world.m3g\n"), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WeatherScene scene(c.pack, c.hunt);
        ASSERT_TRUE(scene.ok()) << scene.error();
        ParticleSystem& system = scene.system();
        EXPECT_EQ(system.GetParticlesSkins().isNull(), !c.skins);
        system.InitParticles(ParticleSystem::PARTICLE_RAIN, kBoxMin, kBoxMax, kCount, scene.group(), -1);
        system.InitParticles(ParticleSystem::PARTICLE_SNOW, kBoxMin, kBoxMax, kCount, scene.group(), 500);
        ASSERT_EQ(system.GetAreaCount(), 2);
        EXPECT_EQ(system.GetArea(0)->particles.size(), 0);
        EXPECT_EQ(system.GetArea(1)->particles.size(), 0);
        EXPECT_EQ(scene.ChildCount(), 0);
        for (int frame = 0; frame < 6; ++frame) system.Update(100.0f);
        system.Draw();
        EXPECT_EQ(system.GetAreaCount(), 1);
        system.Free();
        EXPECT_EQ(system.GetAreaCount(), 0);
    }
}

}  // namespace
