// A hunting location as the renderer draws it from its camera spots: the American
// Midwest's river woods on a clear day, from the pack, at 480 x 320. Each view has
// its sky above (the background image, blue) and its ground below (the terrain,
// greens and browns), with the detail of a world, not a cleared screen.
#include "engine3d/host/CVelmor.h"
#include "engine3d/render/CkvGraphics3D.h"
#include "engine3d/scene/CkvGroup.h"
#include "game/data/ConfigReader.h"
#include "game/data/GameResources.h"
#include "game/data/HKHelper.h"
#include "support/AppEnvironment.h"
#include "support/DemoPack.h"
#include "support/GlContext.h"
#include "support/Recording2d.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

const int kWidth = 480, kHeight = 320;

struct Band {
    double r = 0, g = 0, b = 0;
};

// The mean colour of rows [y0, y1) counted from the top.
Band Mean(const std::vector<uint8_t>& rgba, int y0, int y1) {
    Band m;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // GL rows run from the bottom.
            const uint8_t* p = &rgba[4 * (static_cast<size_t>(kHeight - 1 - y) * kWidth + x)];
            m.r += p[0];
            m.g += p[1];
            m.b += p[2];
        }
    const double n = static_cast<double>(y1 - y0) * kWidth;
    m.r /= n;
    m.g /= n;
    m.b /= n;
    return m;
}

TEST(LocationView, EverySpotSeesSkyOverGroundWithTheWorldBetween) {
    AppEnvironment env(kWidth, kHeight);
    DemoPack pack;
    ASSERT_TRUE(pack.ok()) << pack.error();
    GlContext gl(kWidth, kHeight);
    ASSERT_TRUE(gl.ok());
    SizedSurface target(kWidth, kHeight);
    CVelmor* velmor = CVelmor::GetInstance();
    ASSERT_NE(velmor, nullptr);
    {
        const World world(QueryInterface(velmor->LoadM3GResource(
            GameResources::LOCATION_RESOURCES[GameResources::LocationResourceIndex(0, 0, 0, 0)])));
        ASSERT_FALSE(world.isNull());
        const ConfigReader cameras(static_cast<int>(
            GameResources::LOCATION_RESOURCES[GameResources::LocationResourceIndex(3, 0, 0, 0)]));
        const int count = cameras.GetIntegerValueByToken("CAMERAS_COUNT");
        ASSERT_GE(count, 3);
        for (int n = 1; n <= count; ++n) {
            const std::string key = "CAMERA_NAME_0" + std::to_string(n);
            const char* name = cameras.GetStringValueByToken(key.c_str());
            ASSERT_NE(name, nullptr);
            SCOPED_TRACE(name);
            const Camera camera(world.find(CVelmor::GenerateUserID(name)));
            ASSERT_FALSE(camera.isNull());
            // As the hunt does: the spot's camera becomes the active one, sized to the screen.
            ASSERT_EQ(world_setActiveCamera(world.get(), camera.get()), 0u);
            HKHelper::SetCameraSize(camera, kWidth, kHeight, HKHelper::CAMERA_SIZE_ASPECT);
            CVelmorGraphics3D* g3d = velmor->GetGraphics3D();
            g3d->BindTarget(&target, nullptr, 1, 0);
            EXPECT_EQ(graphics3d_renderWorld(g3d->GetHandle(), world.get()), 0u);
            g3d->ReleaseTarget();
            const std::vector<uint8_t> rgba = gl.readPixels();

            const Band sky = Mean(rgba, 0, kHeight / 5);
            const Band ground = Mean(rgba, kHeight * 4 / 5, kHeight);
            EXPECT_GT(sky.b, sky.r + 30) << "the top of the view is not a blue sky";
            EXPECT_GT(ground.g, ground.b + 15) << "the bottom of the view is not the ground";
            std::set<uint32_t> colours;
            for (size_t i = 0; i + 3 < rgba.size(); i += 4)
                colours.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
            EXPECT_GT(colours.size(), 2000u) << "a view of a few flat colours";
        }
    }
    delete velmor;
}

}  // namespace
