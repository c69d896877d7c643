// A doe of the built pack as the hunter sees it from the camera spot over its
// stand, drawn on llvmpipe at 480 x 320: idling on the stand and running its
// escape path. The figure is what differs from the same view without it; its
// lowest pixels lie at the stand's foot (on the ground, nothing of it sunk), it
// rises above it, its head above its body. GAME_HUNT_ANIMALS_PREVIEW=DIR writes
// both views (with and without the doe) to DIR as PNG files.
#include "PackHunt.h"

#include "engine3d/render/CkvGraphics3D.h"
#include "support/GlContext.h"
#include "support/GoldenImage.h"
#include "support/Recording2d.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace pack_hunt;

// Pixels of the figure: where two frames (rows from the bottom) differ.
struct Box {
    int pixels = 0, top = kHeight, bottom = -1, left = kWidth, right = -1;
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
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
        }
    return b;
}

class PackHuntDrawing : public PackHunt {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_gl.ok());
        PackHunt::SetUp();
    }
    std::vector<uint8_t> Render() {
        CVelmorGraphics3D* g3d = CVelmor::GetInstance()->GetGraphics3D();
        g3d->BindTarget(&m_target, nullptr, 1, 0);
        EXPECT_EQ(graphics3d_renderWorld(g3d->GetHandle(), m_links.world.get()), 0u);
        g3d->ReleaseTarget();
        return m_gl.readPixels();
    }
    // The view with the figure and without it; written out when asked for.
    Box Figure(const Group& figure, const std::string& name) {
        const std::vector<uint8_t> with = Render();
        node_setRenderingEnable(figure.get(), 0);
        const std::vector<uint8_t> without = Render();
        node_setRenderingEnable(figure.get(), 1);
        if (const char* dir = std::getenv("GAME_HUNT_ANIMALS_PREVIEW")) {
            golden::WritePng(std::string(dir) + "/" + name + ".png", golden::FromBottomUp(kWidth, kHeight, with));
            golden::WritePng(std::string(dir) + "/" + name + "_without.png",
                             golden::FromBottomUp(kWidth, kHeight, without));
        }
        return Differing(with, without);
    }
    // The doe seen standing on the ground, upright.
    void ExpectStanding(const Box& box, const Group& stand, const Group& figure) {
        ASSERT_GT(box.pixels, 20) << "the doe is not in view";
        const ScreenPoint foot = Project(stand);
        const ScreenPoint head = ProjectCentre(Find(figure, kHeadZone));
        const ScreenPoint body = ProjectCentre(Find(figure, pack_hunt::Id(CAnimalBase::kTaggingDummy)));
        EXPECT_LE(box.bottom, foot.y + 2) << "the doe reaches below its stand's foot";
        // Far off a hoof is a pixel that may blend with the grass.
        EXPECT_GE(box.bottom, foot.y - 4) << "the doe floats above its stand's foot";
        EXPECT_LT(box.top, foot.y - 5) << "the doe does not rise above the ground";
        EXPECT_LT(head.y, body.y) << "the head is not above the body";
        EXPECT_GE(foot.x, box.left);
        EXPECT_LE(foot.x, box.right);
    }

    GlContext m_gl{kWidth, kHeight};
    SizedSurface m_target{kWidth, kHeight};
};

TEST_F(PackHuntDrawing, TheDoeStandsOnTheGroundAtItsStandAndOnItsPath) {
    const int spot = SpotSeeing("deer_01");
    ASSERT_GT(spot, 0);
    UseSpot(spot);
    Deer* doe = Make<Deer>(AnimalInstance::ANIMAL_DEER, 0, kDeerScripts[0], kDoe);
    ASSERT_NE(doe, nullptr);
    const Group stand = FindInWorld("Dummy_deer_01");
    Frames(3);
    {
        SCOPED_TRACE("at its stand");
        ExpectStanding(Figure(doe->GetGroup(), "doe_at_stand"), stand, doe->GetGroup());
    }

    doe->Alert();
    ASSERT_TRUE(FramesUntil([&] { return doe->GetState() == CSpeciesAnimal::STATE_RUN; },
                            static_cast<int>(doe->GetAlertTime() / 35 + 5)));
    Frames(25);
    ASSERT_FALSE(doe->isOver());
    {
        SCOPED_TRACE("on its path");
        ExpectStanding(Figure(doe->GetGroup(), "doe_on_path"), stand, doe->GetGroup());
    }
}

}  // namespace
