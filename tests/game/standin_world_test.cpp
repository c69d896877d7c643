// The stand-in's world as the renderer draws it, on screens of different shapes.
// The demo scene's camera was made for a 480x320 screen; the view must take the
// shape of the screen it is drawn on, or the world is squeezed sideways on a tall
// one. The sun, a round sprite, shows it: its disc must stay round.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine3d/host/CVelmor.h"
#include "game/CStandInWorld.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/resource/CResourceManager.h"
#include "support/AppEnvironment.h"
#include "support/GlContext.h"
#include "support/Recording2d.h"

namespace {

struct Box {
    int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
    int width() const { return right - left + 1; }
    int height() const { return top - bottom + 1; }
};

// The bounds of the sun's colours (a red near full, a yellow or orange green, a
// low blue), which nothing else of the world has: the sky is blue, the ground green.
Box SunIn(const std::vector<uint8_t>& rgba, int width, int height) {
    Box box;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[4 * (static_cast<size_t>(y) * width + x)];
            if (p[0] < 230 || p[1] < 150 || p[2] > 110) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.bottom = std::min(box.bottom, y);
            box.top = std::max(box.top, y);
        }
    return box;
}

}  // namespace

TEST(StandInWorld, TheViewTakesTheShapeOfTheScreen) {
    for (const auto& size : {std::pair<int, int>{320, 480}, {480, 320}, {800, 480}}) {
        const int width = size.first, height = size.second;
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        AppEnvironment environment(width, height);
        CBigFileReader reader;
        ASSERT_EQ(reader.Open(DEMO_PACK_PATH), 1);
        CResourceManager_v1 manager;
        ASSERT_EQ(manager.Init(reader, CResourceManager::DefaultTableSize,
                               CResourceManager::DefaultNumOfElementsInInitialAlloc, 1),
                  1);
        environment.app()->m_pResourceManager = &manager;
        Box sun;
        {
            GlContext gl(width, height);
            ASSERT_TRUE(gl.ok());
            SizedSurface target(static_cast<unsigned>(width), static_cast<unsigned>(height));
            ASSERT_NE(CVelmor::GetInstance(), nullptr);
            // Right after the load the camera looks at the figure with the sun to
            // its upper right, in view on every shape of screen.
            ASSERT_EQ(CStandInWorld::Load(), 1);
            CStandInWorld::Render(&target);
            sun = SunIn(gl.readPixels(), width, height);
            // The world and the engine's GL names go while their context is current.
            CStandInWorld::Free();
            delete CVelmor::GetInstance();
        }
        environment.app()->m_pResourceManager = nullptr;
        manager.Destroy();
        reader.Close();

        // Some 30 to 50 pixels across at these heights; squeezed by the 480x320
        // camera's shape, it was less than half as wide as high at 320x480.
        ASSERT_GE(sun.height(), height / 20);
        const double ratio = static_cast<double>(sun.width()) / sun.height();
        EXPECT_NEAR(ratio, 1.0, 0.1) << sun.width() << "x" << sun.height();
    }
}
