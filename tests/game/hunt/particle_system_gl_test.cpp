// The weather as the engine draws it (GL ES 1.1 on llvmpipe, read back): the
// hunt's box of 200 particles in front of a camera two levels below the group
// they hang in shows blue-grey streaks, longer than wide, for rain and small
// white flakes for snow, over a background that stays mostly clear.
#include "game/hunt/ParticleSystem.h"
#include "WeatherScene.h"

#include "engine3d/render/CkvGraphics3D.h"
#include "engine3d/scene/CkvBackground.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvTransformable.h"
#include "support/GlContext.h"
#include "support/GoldenImage.h"
#include "support/Recording2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

const int kWidth = 480;
const int kHeight = 320;

// Adopts a new engine object.
QueryInterface Made(uint32_t (*create)(SkvHandle**)) {
    SkvHandle* handle = nullptr;
    create(&handle);
    return QueryInterface(handle);
}

bool IsRain(const uint8_t* p) { return p[2] >= 80 && p[2] > p[0] + 15 && p[2] < 200; }
bool IsSnow(const uint8_t* p) { return p[0] >= 170 && p[1] >= 170 && p[2] >= 170; }

struct Counts {
    int background = 0;
    int rain = 0;
    int snow = 0;
    // Over the particles' shapes (8-connected pixels of their colour): the sums of
    // their heights and widths.
    int heights = 0;
    int widths = 0;
};

Counts Classify(const golden::Image& frame, bool (*particle)(const uint8_t*)) {
    Counts n;
    const int w = frame.width, h = frame.height;
    const auto at = [&](int x, int y) { return &frame.rgba[4 * (static_cast<size_t>(y) * w + x)]; };
    std::vector<uint8_t> seen(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = at(x, y);
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) ++n.background;
            if (IsRain(p)) ++n.rain;
            if (IsSnow(p)) ++n.snow;
            if (!particle(p) || seen[y * w + x]) continue;
            int left = x, right = x, top = y, bottom = y;
            std::vector<std::pair<int, int>> todo{{x, y}};
            seen[y * w + x] = 1;
            while (!todo.empty()) {
                const auto q = todo.back();
                todo.pop_back();
                left = std::min(left, q.first);
                right = std::max(right, q.first);
                top = std::min(top, q.second);
                bottom = std::max(bottom, q.second);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = q.first + dx, ny = q.second + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[ny * w + nx] || !particle(at(nx, ny)))
                            continue;
                        seen[ny * w + nx] = 1;
                        todo.push_back({nx, ny});
                    }
            }
            n.heights += bottom - top + 1;
            n.widths += right - left + 1;
        }
    return n;
}

TEST(WeatherDrawn, RainStreaksAndSnowFlakesInFrontOfTheCamera) {
    for (const auto type : {ParticleSystem::PARTICLE_RAIN, ParticleSystem::PARTICLE_SNOW}) {
        const bool rain = type == ParticleSystem::PARTICLE_RAIN;
        SCOPED_TRACE(rain ? "rain" : "snow");
        GlContext gl(kWidth, kHeight);
        ASSERT_TRUE(gl.ok());
        golden::Image frame;
        {
            WeatherScene scene(DEMO_PACK_PATH, true);
            ASSERT_TRUE(scene.ok()) << scene.error();
            // World > the weather's group (z up) > the camera's parent > the
            // camera at the box's origin, looking along +y.
            World world(Made(world_create));
            Group parent(Made(group_create));
            Camera camera(Made(camera_create));
            QueryInterface background = Made(background_create);
            ASSERT_FALSE(world.isNull() || parent.isNull() || camera.isNull() || background.isNull());
            background_setColor(background.get(), 0xFF000000u);
            world_setBackground(world.get(), background.get());
            group_addChild(world.get(), scene.group().get());
            group_addChild(scene.group().get(), parent.get());
            group_addChild(parent.get(), camera.get());
            const float lookAlongY[4] = {90.0f, 1.0f, 0.0f, 0.0f};
            transformable_setOrientation(camera.get(), lookAlongY);
            camera.setPerspective(60.0f, static_cast<float>(kWidth) / kHeight, 0.1f, 100.0f);
            world_setActiveCamera(world.get(), camera.get());

            ParticleSystem& system = scene.system();
            system.InitParticles(type, MathLib::vec3ML(-20, 0, -5), MathLib::vec3ML(20, 20, 10), 200, scene.group(),
                                 -1);
            // The first frame puts every particle's node where it fell to.
            system.Update(33.0f);
            SizedSurface target(kWidth, kHeight);
            CVelmorGraphics3D* graphics3D = CVelmor::GetInstance()->GetGraphics3D();
            ASSERT_NE(graphics3D, nullptr);
            graphics3D->BindTarget(&target, nullptr, 1, 0);
            EXPECT_EQ(graphics3d_renderWorld(graphics3D->GetHandle(), world.get()), 0u);
            graphics3D->ReleaseTarget();
            frame = golden::ReadFrame(gl);
            system.Free();
        }
        const Counts n = Classify(frame, rain ? IsRain : IsSnow);
        const int pixels = kWidth * kHeight;
        // Drawn, yet the weather covers only a small part of the view.
        EXPECT_GT(n.background, pixels * 8 / 10);
        if (rain) {
            EXPECT_GT(n.rain, 1500);
            EXPECT_EQ(n.snow, 0);
            // Streaks along the fall, which leans a third of the way to +x.
            EXPECT_GT(n.heights, 2 * n.widths) << n.heights << " high, " << n.widths << " wide";
        } else {
            EXPECT_GT(n.snow, 500);
            EXPECT_EQ(n.rain, 0);
            // Flakes as high as wide.
            EXPECT_NEAR(n.heights, n.widths, n.widths / 5) << n.heights << " high, " << n.widths << " wide";
        }
        if (testing::Test::HasFailure()) {
            mkdir("golden-out", 0755);
            golden::WritePng(std::string("golden-out/weather_") + (rain ? "rain" : "snow") + ".png", frame);
        }
    }
}

}  // namespace
