// The trip map on the real 2D renderer over the game's pack, read back at
// 480 x 320: the location's background, the hunter's marker and a group's
// prints; then the map hosted as the game screen will host it, with the
// player's taps walking the hunter after a group until contact, its frames
// compared with stored images (tests/game/hunt/golden/).
#include "MapStage.h"

#include "game/hunt/HKGPSElement.h"
#include "platform/core/CApplet.h"
#include "support/GoldenImage.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace map_test;

const int32_t kPx = 4096;

int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

class TripMapDrawn : public ::testing::Test {
protected:
    void SetUp() override {
        m_stage = std::make_unique<MapStage>(true, "", MapStage::Files{}, DEMO_PACK_PATH);
        ASSERT_TRUE(m_stage->ok()) << m_stage->error;
        m_stage->StartTrip(0, 0, {4, 0, 0, 0, 0, 0, 0}, 1, 2);
        m_map = std::make_unique<CGPSMapScreen>();
        ASSERT_EQ(m_map->Start(), 0);
        ASSERT_TRUE(m_map->AreResourcesCreated());
        ASSERT_GE(m_map->GetGroupCount(), 2);
    }
    void TearDown() override {
        if (m_map) m_map->Stop();
        m_map.reset();
        m_stage.reset();
    }
    void Draw() {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        m_map->HandleEvent(EVENT_REFRESH, 0, 0);
        m_map->HandleRender();
        glFinish();
    }
    uint32_t Pixel(int x, int y) { return m_stage->renderer().Logical(x, y); }
    // A tap as the host delivers it: pressed and released between two frames.
    void Tap(int x, int y) {
        const uintptr_t at = static_cast<uintptr_t>(static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x));
        m_map->HandleEvent(EVENT_POINTER_PRESSED, 0, at);
        m_map->HandleEvent(EVENT_POINTER_RELEASED, 0, at);
    }

    std::unique_ptr<MapStage> m_stage;
    std::unique_ptr<CGPSMapScreen> m_map;
};

}  // namespace

TEST_F(TripMapDrawn, TheBackgroundTheHunterAndAGroupsPrints) {
    golden::Image background;
    ASSERT_TRUE(golden::ReadPng(std::string(CONTENT_DIR) + "/map/midwest_0.png", background));
    // The groups out of the way but one, whose two prints of a step lie at (120, 250).
    for (int i = 0; i < m_map->GetGroupCount(); ++i) {
        HKAnimal& g = *m_map->GetGroup(i);
        g.GetMove().setPosition(400 * kPx, 60 * kPx, true);
        g.ClearSteps();
    }
    HKAnimal& group = *m_map->GetGroup(0);
    // An angle of 90 draws the print upright (90 + 270 is a whole turn).
    group.pushPointToTrack(120 * kPx, 250 * kPx, 90 * kPx, HKGPSElement::kFootprintLife);
    Draw();

    // The background where nothing lies over it, within the texture's depth.
    for (const auto& p : {std::make_pair(60, 260), std::make_pair(200, 120), std::make_pair(330, 230)}) {
        const uint32_t got = Pixel(p.first, p.second);
        const size_t k = (static_cast<size_t>(p.second) * 480 + static_cast<size_t>(p.first)) * 4;
        EXPECT_NEAR(Channel(got, 16), background.rgba[k], 17) << p.first << "," << p.second;
        EXPECT_NEAR(Channel(got, 8), background.rgba[k + 1], 17) << p.first << "," << p.second;
        EXPECT_NEAR(Channel(got, 0), background.rgba[k + 2], 17) << p.first << "," << p.second;
    }
    // The hunter's disc in the middle: dusk orange.
    const uint32_t hunter = Pixel(240 - 7, 160);
    EXPECT_GT(Channel(hunter, 16), 150);
    EXPECT_LT(Channel(hunter, 0), 90);
    EXPECT_GT(Channel(hunter, 16), Channel(hunter, 8));
    // Two dark prints either side of the footprint's point (the image 6 wide:
    // anchors 4 to the left and right).
    for (int x : {117, 126}) {
        const uint32_t print = Pixel(x, 251);
        EXPECT_LT(Channel(print, 16) + Channel(print, 8) + Channel(print, 0), 160) << x;
    }
    // The shield frame at the right edge, the clock's bar at the top.
    const uint32_t frame = Pixel(470, 60);
    EXPECT_GT(Channel(frame, 16), Channel(frame, 0));
    EXPECT_LT(Channel(frame, 8), 110);
}

TEST_F(TripMapDrawn, TheHunterWalksAfterAGroupUntilContact) {
    const std::string golden = GOLDEN_DIR;
    HKAnimal& group = *m_map->GetGroup(0);
    HKPlayer& hunter = *m_map->GetPlayer();
    // The other groups far off; the one hunted some 100 pixels right of the hunter.
    for (int i = 1; i < m_map->GetGroupCount(); ++i)
        m_map->GetGroup(i)->GetMove().setPosition(60 * kPx, (60 + 40 * i) * kPx, true);
    group.GetMove().setPosition(340 * kPx, 200 * kPx, true);
    Draw();
    golden::Check(golden, "trip_map_start", golden::ReadFrame(m_stage->renderer().device().gl()));

    // The player taps where the group was last seen, every second; 35 ms frames.
    bool seen = false;
    int frames = 0;
    for (; frames < 2000 && m_map->GetInterrupt() == 0; ++frames) {
        if (frames % 28 == 0) {
            const auto& prints = group.GetFootprints();
            if (prints.size() > 0)
                Tap(prints[0].x / kPx, prints[0].y / kPx);
            else
                Tap(group.GetX() / kPx, group.GetY() / kPx);
        }
        m_map->HandleUpdate(35);
        if (!seen && group.GetFootprints().size() > 0) {
            seen = true;
            Draw();
            golden::Check(golden, "trip_map_group_seen", golden::ReadFrame(m_stage->renderer().device().gl()));
        }
    }
    ASSERT_EQ(m_map->GetInterrupt(), CGPSMapScreen::INTERRUPT_CONTACT) << frames << " frames";
    EXPECT_TRUE(seen);
    EXPECT_FALSE(hunter.isMoving());
    EXPECT_EQ(m_map->GetHuntedGroupIndex(), 1);
    EXPECT_GT(m_map->GetClock(), 0);
    Draw();
    golden::Check(golden, "trip_map_contact", golden::ReadFrame(m_stage->renderer().device().gl()));
}
