// The trip map without a screen to draw on: the gestures of the touch stream;
// the groups' footprints, sounds and steps, blood trails, the hunter's walk;
// the day clock that runs only while the hunter walks, contact once per entry
// into a group's trail with the area from the mask, the tips, the map's record,
// a damaged record, the walk time and group sizes that would divide by zero,
// and the achievements at the end of the day.
#include "BmpBytes.h"
#include "MapStage.h"

#include "game/CGameData.h"
#include "game/data/CAchievements.h"
#include "game/data/GameResources.h"
#include "game/hunt/CBitmapLoader.h"
#include "game/hunt/HKGPSElement.h"
#include "game/hunt/PointerEventController.h"
#include "platform/core/CApplet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace map_test;
using Gesture = PointerEventController::Gesture;

const int32_t kPx = 4096;
// The walk time of the tests' configuration: 180 s, 4 clock ms per ms walked.
const int kGpsTime = 180000;

// The test mask: x < 240 red (area 0), the right half green above y 160
// (area 1) and blue below (area 2).
std::string TestMask() {
    std::vector<int> indices(480 * 320);
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x) indices[static_cast<size_t>(y * 480 + x)] = x < 240 ? 0 : (y < 160 ? 1 : 2);
    bmp_bytes::Bitmap b;
    b.width = 480;
    b.height = 320;
    b.bits = 8;
    b.palette = bmp_bytes::AreaPalette(8);
    b.pixels = bmp_bytes::Pack(indices, 480, 320, 8);
    return bmp_bytes::Bytes(b);
}

std::string Config(int gpsTime) {
    std::string text = "ACTUAL_GPS_TIME_MS = " + std::to_string(gpsTime) + "\n";
    static const char* const kLocations[] = {"AMERICAN_MIDWEST", "NORTHERN_EUROPE", "WESTERN_RUSSIA", "MEXICO"};
    for (const char* l : kLocations)
        for (char d : {'R', 'S', 'V', 'M'}) text += std::string("POINTS_TO_UNLOCK_") + l + "_" + d + " = 2500\n";
    return text;
}

std::string Manifest() {
    std::string m = "resource " + Hex32(0x03000308) + " CBinary stored file=main.cfg\n";
    m += "resource " + Hex32(GameResources::CRK_GPS_MAP_LOCATION_MASK_RESOURCES[0]) + " CBinary stored file=mask.bmp\n";
    for (int s : {20, 21, 22, 23})
        m += "resource " + Hex32(CRK_SoundManager::SOUND_TO_RESOURCE_REFLECTION[s]) + " audio/basic hex=" +
             std::string(512, '1') + "\n";
    m += "aggregate 0x0001 CAggregateResource\n";
    const std::vector<std::pair<uint32_t, std::string>> texts = {
        {0x21FF0265, "tracks"}, {0x21FF0214, "Score %d points"}, {0x21FF01DA, "Afternoon"},
        {0x21FF03A6, "Late"}, {static_cast<uint32_t>(AnimalInstance::GetSpecies(0)->shortDescription), "Buck"},
        {static_cast<uint32_t>(AnimalInstance::GetSpecies(0)->category0ShortDescription), "Doe"}};
    for (const auto& t : texts) m += "member " + Hex32(t.first) + " text/plain str=\"" + t.second + "\"\n";
    return m + "end\nlocale en English 0x0001\n";
}

class TripMap : public ::testing::Test {
protected:
    void SetUp() override { Stage(kGpsTime); }
    void Stage(int gpsTime) {
        m_map.reset();
        m_stage.reset();
        m_stage = std::make_unique<MapStage>(false, Manifest(),
                                             MapStage::Files{{"mask.bmp", TestMask()}, {"main.cfg", Config(gpsTime)}});
        ASSERT_TRUE(m_stage->ok()) << m_stage->error;
    }
    void TearDown() override {
        m_map.reset();
        m_stage.reset();
    }
    // A map over a new trip with the animals (deer, moose, antelopes, turkeys,
    // bears, black bears, big horns), its resources made.
    CGPSMapScreen& Map(const std::vector<int>& counts, int groupMin = 1, int groupMax = 1) {
        m_stage->StartTrip(0, 0, counts, groupMin, groupMax);
        m_map = std::make_unique<CGPSMapScreen>();
        m_map->CreateResources();
        return *m_map;
    }
    static void Place(HKGPSElement& e, int x, int y) { e.GetMove().setPosition(x * kPx, y * kPx, true); }
    // To the end of the group's step, and the step that ends it.
    static void EndStep(HKAnimal& group) {
        for (int i = 0; i < 20 && !group.GetMove().isTargetReached(); ++i) group.Update(200);
        group.Update(0);
    }

    std::unique_ptr<MapStage> m_stage;
    std::unique_ptr<CGPSMapScreen> m_map;
};

}  // namespace

TEST(MapGestures, TapsLongPressesDragsDoubleTapsAndBrokenTouches) {
    struct Step {
        char op;  // p press, m move, r release, b break, u update
        int a, b;
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
        std::vector<Gesture> expected;
    } cases[] = {
        {"tap on release", {{'p', 10, 20}, {'u', 30, 0}, {'r', 0, 0}, {'u', 30, 0}, {'u', 30, 0}},
         {{10, 20, 0, 0, PointerEventController::GESTURE_TAP}}},
        {"long press once, no tap after it",
         {{'p', 5, 6}, {'u', 300, 0}, {'u', 199, 0}, {'u', 1, 0}, {'u', 600, 0}, {'r', 0, 0}, {'u', 10, 0}},
         {{5, 6, 0, 0, PointerEventController::GESTURE_LONG_PRESS}}},
        {"drags from the last point, no tap",
         {{'p', 100, 100}, {'m', 110, 95}, {'m', 110, 95}, {'m', 130, 90}, {'r', 0, 0}, {'u', 10, 0}},
         {{100, 100, 10, -5, PointerEventController::GESTURE_DRAG},
          {110, 95, 20, -5, PointerEventController::GESTURE_DRAG}}},
        {"two presses in one tick", {{'p', 1, 2}, {'r', 0, 0}, {'p', 3, 4}, {'r', 0, 0}, {'u', 10, 0}, {'u', 10, 0}},
         {{3, 4, 0, 0, PointerEventController::GESTURE_DOUBLE_TAP}}},
        {"a break ends the touch", {{'p', 1, 2}, {'b', 0, 0}, {'u', 900, 0}}, {}},
        {"moves without a press", {{'m', 1, 2}, {'u', 10, 0}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PointerEventController g;
        for (const Step& s : c.steps) {
            if (s.op == 'p') g.Press(s.a, s.b);
            if (s.op == 'm') g.Move(s.a, s.b);
            if (s.op == 'r') g.Release();
            if (s.op == 'b') g.Break();
            if (s.op == 'u') g.Update(s.a);
        }
        ASSERT_EQ(g.GetQueuedCount(), static_cast<int>(c.expected.size()));
        for (const Gesture& e : c.expected) {
            Gesture got{};
            ASSERT_TRUE(g.PopGesture(got));
            EXPECT_EQ(got.kind, e.kind);
            EXPECT_EQ(got.x, e.x);
            EXPECT_EQ(got.y, e.y);
            EXPECT_EQ(got.dx, e.dx);
            EXPECT_EQ(got.dy, e.dy);
        }
        Gesture none{};
        EXPECT_FALSE(g.PopGesture(none));
    }
}

TEST_F(TripMap, AGroupKeepsTenFootprintsThatFadeInFiveSeconds) {
    CGPSMapScreen& map = Map({1});
    ASSERT_EQ(map.GetGroupCount(), 1);
    HKAnimal& group = *map.GetGroup(0);
    group.ClearSteps();
    for (int i = 0; i < 12; ++i) group.pushPointToTrack(i * kPx, 0, 0, HKGPSElement::kFootprintLife - i * 100);
    ASSERT_EQ(group.GetFootprints().size(), 10);
    // Newest first: the two oldest gave way.
    EXPECT_EQ(group.GetFootprints()[0].x, 11 * kPx);
    EXPECT_EQ(group.GetFootprints()[9].x, 2 * kPx);
    // The newest has 3900 ms left, the oldest kept 4800. The hunter far off: the
    // group's own steps leave no prints meanwhile.
    Place(group, 20, 300);
    Place(*map.GetPlayer(), 420, 40);
    group.Update(3899);
    ASSERT_EQ(group.GetFootprints().size(), 10);
    EXPECT_EQ(group.GetFootprints()[0].life, 1);
    group.Update(1);
    ASSERT_EQ(group.GetFootprints().size(), 9);
    EXPECT_EQ(group.GetFootprints()[0].x, 10 * kPx);
    group.Update(899);
    EXPECT_EQ(group.GetFootprints().size(), 1);
    group.Update(1);
    EXPECT_EQ(group.GetFootprints().size(), 0);
}

TEST_F(TripMap, SoundsAndPrintsFollowWhetherTheHunterSeesTheGroup) {
    CGPSMapScreen& map = Map({1});
    HKAnimal& group = *map.GetGroup(0);
    HKPlayer& hunter = *map.GetPlayer();
    ASSERT_EQ(HKPlayer::GetVisualRange(), 60);
    group.ClearSteps();
    m_stage->ForgetSounds();
    const auto step = [&](bool seen) {
        const int x = group.GetMove().getTargetX() / kPx, y = group.GetMove().getTargetY() / kPx;
        // The hunter stands on the end of the step, or 200 pixels from it.
        Place(hunter, seen ? x : (x < 240 ? x + 200 : x - 200), y);
        const int before = group.GetFootprints().size();
        EndStep(group);
        return group.GetFootprints().size() - before;
    };
    const struct {
        bool seen;
        int prints;
        bool first, again;
    } steps[] = {{false, 0, false, false}, {false, 0, false, false}, {true, 1, true, false},
                 {true, 1, false, false},  {false, 0, false, false}, {true, 1, false, true},
                 {true, 1, false, false}};
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(n++);
        EXPECT_EQ(step(s.seen), s.prints);
        EXPECT_EQ(m_stage->Played(HKAnimal::SOUND_FIRST_SEEN), s.first);
        EXPECT_EQ(m_stage->Played(HKAnimal::SOUND_SEEN_AGAIN), s.again);
        EXPECT_EQ(group.IsHiddenAtLastStep(), !s.seen);
    }
    EXPECT_FALSE(group.IsNotYetSeen());
    // Its call is heard, and leaves a print, also while it is hidden.
    Place(hunter, group.GetX() / kPx < 240 ? 430 : 15, 30);
    ASSERT_FALSE(group.IsGroupVisible());
    const int before = group.GetFootprints().size();
    group.MakeSound();
    EXPECT_TRUE(m_stage->Played(HKAnimal::SOUND_CALL));
    ASSERT_EQ(group.GetFootprints().size(), before + 1);
    // The print points back along the step: heading rem 360, less 180.
    EXPECT_EQ(group.GetFootprints()[0].angle, group.GetHeading() % (360 * kPx) - 180 * kPx);
}

TEST_F(TripMap, StepsAreFifteenPixelsInsideTheBoxTurningAtMostFortyFiveDegrees) {
    CGPSMapScreen& map = Map({1});
    HKAnimal& group = *map.GetGroup(0);
    int turnsOverLimit = 0;
    for (int i = 0; i < 300; ++i) {
        const int32_t heading = group.GetHeading();
        EndStep(group);
        const MovingEntity& move = group.GetMove();
        const double dx = (move.getTargetX() - move.getX()) / 4096.0, dy = (move.getTargetY() - move.getY()) / 4096.0;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 15.0, 0.05) << i;
        EXPECT_TRUE(move.checkConstraints(move.getTargetX(), move.getTargetY())) << i;
        int turn = (group.GetHeading() - heading) / kPx;
        if (turn < 0) turn = -turn;
        // A step that would leave the box is drawn again in any direction.
        if (turn > 45) ++turnsOverLimit;
    }
    EXPECT_LT(turnsOverLimit, 100);
    // 1153 ms a step at 13 pixels a second.
    EXPECT_EQ(group.GetMove().getDuration(), 61440000 / 0xD000);
}

TEST_F(TripMap, AGroupWithTheHunterAsTargetComesCloser) {
    CGPSMapScreen& map = Map({1});
    HKAnimal& group = *map.GetGroup(0);
    HKPlayer& hunter = *map.GetPlayer();
    Place(group, 30, 40);
    Place(hunter, 400, 280);
    group.SetGroupAsTarget(&hunter);
    int approaches = 0;
    for (int i = 0; i < 150; ++i) {
        EndStep(group);
        // An approach moves by speed, a wander step by time.
        if (group.GetMove().getMode() == MovingEntity::MODE_BY_SPEED) ++approaches;
    }
    // One step in one to five.
    EXPECT_GE(approaches, 25);
    EXPECT_LE(approaches, 80);
    const double dx = (group.GetX() - hunter.GetX()) / 4096.0, dy = (group.GetY() - hunter.GetY()) / 4096.0;
    EXPECT_LT(std::sqrt(dx * dx + dy * dy), 250.0);
}

TEST_F(TripMap, AWoundedMemberShowsTheGroupAnywhereWithBloodAndSpeed) {
    CGPSMapScreen& map = Map({1});
    HKAnimal& group = *map.GetGroup(0);
    Place(group, 20, 40);
    Place(*map.GetPlayer(), 420, 290);
    EXPECT_FALSE(group.IsGroupVisible());
    EXPECT_EQ(group.GetSpeed(), 0xD000);
    AnimalInstance* deer = group.GetBiggestOne();
    ASSERT_NE(deer, nullptr);
    deer->Shot(1, false);
    ASSERT_GE(deer->getHealth(), 1);
    EXPECT_TRUE(group.UseBloodFootPrints());
    EXPECT_TRUE(group.IsGroupVisible());
    // 19.5 pixels a second.
    EXPECT_EQ(group.GetSpeed(), 79872);
}

TEST_F(TripMap, TheHunterWalksToTheNearestPointOfTheBox) {
    CGPSMapScreen& map = Map({1});
    HKPlayer& hunter = *map.GetPlayer();
    EXPECT_EQ(hunter.GetX(), 240 * kPx);
    EXPECT_EQ(hunter.GetY(), 160 * kPx);
    // 30 pixels a second at endurance 0.
    EXPECT_EQ(HKPlayer::GetSpeed(), 122880);
    const struct {
        int x, y, tx, ty;
    } taps[] = {{470, 5, 430, 30}, {0, 400, 15, 305}, {100, 100, 100, 100}};
    for (const auto& t : taps) {
        hunter.moveTo(t.x, t.y);
        EXPECT_EQ(hunter.GetMove().getTargetX(), t.tx * kPx);
        EXPECT_EQ(hunter.GetMove().getTargetY(), t.ty * kPx);
    }
}

TEST_F(TripMap, TextAndBiggestMemberOfAGroupWhoseMembersAllDied) {
    CGPSMapScreen& map = Map({2}, 2, 2);
    ASSERT_EQ(map.GetGroupCount(), 1);
    HKAnimal& group = *map.GetGroup(0);
    CStrWChar text;
    group.GetTextInfo(text);
    ASSERT_NE(text.GetBuffer(), nullptr);
    EXPECT_NE(std::string(text.GetBuffer()).find(" tracks"), std::string::npos) << text.GetBuffer();
    Vector<int> ids;
    group.GetGroupAnimalIds(ids, false);
    for (int i = 0; i < ids.size(); ++i) m_stage->day().GetAnimalsData().GetAnimalById(ids[i])->Shot(1000, true);
    EXPECT_EQ(group.GetBiggestOne(), nullptr);
    EXPECT_EQ(group.GetTaggedAnimal(), nullptr);
    group.GetTextInfo(text);
    EXPECT_EQ(text.GetLength(), 0);
    group.GetGroupAnimalIds(ids, true);
    EXPECT_EQ(ids.size(), 0);
}

TEST_F(TripMap, TheDayClockRunsOnlyWhileTheHunterWalksAndGivesTheTips) {
    CGPSMapScreen& map = Map({1});
    HKPlayer& hunter = *map.GetPlayer();
    // Keep the group off the hunter's way.
    Place(*map.GetGroup(0), 20, 300);
    map.GetGroup(0)->ClearSteps();
    for (int i = 0; i < 10; ++i) map.HandleUpdate(100);
    EXPECT_EQ(map.GetClock(), 0);
    EXPECT_EQ(map.GetHour(), 5);
    // A tap walks the hunter 30 pixels: one second, 4000 clock ms.
    map.GetGestures().Press(270, 160);
    map.GetGestures().Release();
    m_stage->ForgetSounds();
    map.HandleUpdate(100);
    EXPECT_TRUE(hunter.isMoving());
    EXPECT_TRUE(m_stage->Played(HKPlayer::SOUND_WALK));
    EXPECT_EQ(map.GetClock(), 400);
    for (int i = 0; i < 20; ++i) map.HandleUpdate(100);
    EXPECT_FALSE(hunter.isMoving());
    EXPECT_EQ(hunter.GetX(), 270 * kPx);
    // The frame in which the hunter arrives is one he no longer walks in.
    const int walked = map.GetClock();
    EXPECT_GE(walked, 3600);
    EXPECT_LE(walked, 4000);
    for (int i = 0; i < 10; ++i) map.HandleUpdate(100);
    EXPECT_EQ(map.GetClock(), walked);
    EXPECT_EQ(map.GetInterrupt(), 0);

    // 14:59 gives no tip, 15:00 the afternoon's, 16:00 the late one, each once.
    CStrWChar afternoon, late;
    afternoon = "Afternoon";
    late = "Late";
    const auto queued = [&](const CStrWChar& t) {
        return map.GetInfoLine().HasMessage(nullptr, t.GetBuffer(), 0, nullptr, CRK_InfoLineMgr::IL_TEXT_BLOCK,
                                            CRK_ScoreWidget::CAPTION_PLAIN);
    };
    map.SetClock(9 * 60000 + 59 * 1000);
    EXPECT_EQ(map.GetHour(), 14);
    EXPECT_EQ(map.GetMinute(), 59);
    map.CheckTips();
    EXPECT_FALSE(queued(afternoon));
    map.SetClock(10 * 60000);
    map.CheckTips();
    EXPECT_TRUE(queued(afternoon));
    EXPECT_FALSE(queued(late));
    map.SetClock(11 * 60000);
    map.CheckTips();
    EXPECT_TRUE(queued(late));

    // The walk that passes 719999 ends the day at 720000.
    map.SetClock(CGPSMapScreen::kDayMs - 10);
    hunter.moveTo(100, 100);
    map.HandleUpdate(100);
    EXPECT_EQ(map.GetClock(), CGPSMapScreen::kDayMs);
    EXPECT_EQ(map.GetInterrupt(), CGPSMapScreen::INTERRUPT_DAY_OVER);
}

TEST_F(TripMap, OneContactPerEntryIntoAGroupsTrailWithTheAreaOfTheMask) {
    CGPSMapScreen& map = Map({2}, 2, 2);
    ASSERT_NE(map.GetMask(), nullptr);
    ASSERT_EQ(map.GetGroupCount(), 1);
    HKAnimal& group = *map.GetGroup(0);
    HKPlayer& hunter = *map.GetPlayer();
    const auto lay = [&] {
        // The group far off; its newest print on the hunter's way.
        Place(group, 20, 300);
        group.ClearSteps();
        group.pushPointToTrack(300 * kPx, 120 * kPx, 0, 60000);
        group.RefreshCollisions();
    };
    lay();
    Place(hunter, 250, 120);
    hunter.moveTo(330, 120);
    int frames = 0;
    while (map.GetInterrupt() == 0 && frames < 100) {
        map.HandleUpdate(100);
        ++frames;
    }
    ASSERT_EQ(map.GetInterrupt(), CGPSMapScreen::INTERRUPT_CONTACT);
    // Boxes of 20 meet some 20 pixels before the print.
    EXPECT_NEAR(hunter.GetX() / kPx, 281, 2);
    EXPECT_FALSE(hunter.isMoving());
    EXPECT_EQ(map.GetHuntedGroupIndex(), 1);
    EXPECT_EQ(m_stage->day().GetArea(), 1);
    Vector<int> ids;
    group.GetGroupAnimalIds(ids, true);
    EXPECT_EQ(m_stage->day().GetAnimalsData().GetAnimalsForHuntIds().size(), ids.size());

    // Declined: walking on over the same trail makes no second contact.
    map.ClearInterrupt();
    lay();
    hunter.moveTo(310, 120);
    for (int i = 0; i < 15; ++i) map.HandleUpdate(100);
    EXPECT_EQ(map.GetInterrupt(), 0);
    // Off the trail and back onto it: a new contact, in area 2 below y 160.
    hunter.moveTo(340, 200);
    for (int i = 0; i < 40; ++i) map.HandleUpdate(100);
    EXPECT_EQ(map.GetInterrupt(), 0);
    Place(group, 20, 300);
    group.ClearSteps();
    group.pushPointToTrack(300 * kPx, 200 * kPx, 0, 60000);
    group.RefreshCollisions();
    hunter.moveTo(290, 200);
    for (int i = 0; i < 40 && map.GetInterrupt() == 0; ++i) map.HandleUpdate(100);
    EXPECT_EQ(map.GetInterrupt(), CGPSMapScreen::INTERRUPT_CONTACT);
    EXPECT_EQ(m_stage->day().GetArea(), 2);
    EXPECT_EQ(map.GetLocationIdx(), 2);
}

TEST_F(TripMap, TheRecordRoundTripsAndTheHuntedGroupIsTakenUpOnce) {
    CGPSMapScreen& map = Map({4, 0, 0, 0, 2}, 2, 2);
    ASSERT_EQ(map.GetGroupCount(), 3);
    // Groups just starting a step, a trail on the first, the hunter elsewhere.
    for (int i = 0; i < 3; ++i) EndStep(*map.GetGroup(i));
    map.GetGroup(0)->pushPointToTrack(100 * kPx, 90 * kPx, 45 * kPx, 2500);
    map.GetGroup(0)->RefreshCollisions();
    map.GetGroup(2)->SetGroupAsTarget(map.GetPlayer());
    Place(*map.GetPlayer(), 123, 210);
    map.SetClock(123456);
    const std::vector<unsigned char> bytes = Record(map);

    CGPSMapScreen copy;
    JDataInputStream in(reinterpret_cast<char*>(const_cast<unsigned char*>(bytes.data())),
                        static_cast<int>(bytes.size()), 14);
    copy.DeSerialize(in);
    EXPECT_EQ(in.available(), 0);
    EXPECT_EQ(copy.GetClock(), 123456);
    ASSERT_EQ(copy.GetGroupCount(), 3);
    EXPECT_EQ(copy.GetPlayer()->GetX(), 123 * kPx);
    EXPECT_EQ(copy.GetGroup(2)->GetTargetGroup(), copy.GetPlayer());
    EXPECT_EQ(copy.GetGroup(0)->GetTargetGroup(), nullptr);
    ASSERT_GE(copy.GetGroup(0)->GetFootprints().size(), 1);
    EXPECT_EQ(copy.GetGroup(0)->GetFootprints()[0].life, 2500);
    EXPECT_TRUE(copy.GetGroup(0)->CheckLayout(100, 90, true));
    EXPECT_EQ(Record(copy), bytes);

    // After a hunt of group 2 that killed both its animals: a mark where it was,
    // the group gone, the index used once.
    std::vector<unsigned char> hunted = bytes;
    hunted[5] = 2;
    Vector<int> ids;
    map.GetGroup(1)->GetGroupAnimalIds(ids, false);
    const int32_t gx = map.GetGroup(1)->GetX() / kPx, gy = map.GetGroup(1)->GetY() / kPx;
    for (int i = 0; i < ids.size(); ++i) m_stage->day().GetAnimalsData().GetAnimalById(ids[i])->Shot(1000, true);
    CGPSMapScreen after;
    JDataInputStream in2(reinterpret_cast<char*>(hunted.data()), static_cast<int>(hunted.size()), 14);
    after.DeSerialize(in2);
    EXPECT_EQ(after.GetGroupCount(), 2);
    EXPECT_EQ(after.GetHuntedGroupIndex(), CGPSMapScreen::kNoGroup);
    EXPECT_EQ(after.GetKillsShown(), 2);
    ASSERT_EQ(after.GetKillMarks().size(), 1);
    EXPECT_EQ(after.GetKillMarks()[0].x, gx);
    EXPECT_EQ(after.GetKillMarks()[0].y, gy);

    // A hunt of group 1 that only wounded: its trail cleared, the day's blood
    // flag cleared, the group walked on by 5 s.
    std::vector<unsigned char> wounded = bytes;
    wounded[5] = 1;
    map.GetGroup(0)->GetBiggestOne()->Shot(1, false);
    ASSERT_TRUE(m_stage->day().GetNoBloodTrail());
    CGPSMapScreen walked;
    JDataInputStream in3(reinterpret_cast<char*>(wounded.data()), static_cast<int>(wounded.size()), 14);
    walked.DeSerialize(in3);
    EXPECT_EQ(walked.GetGroupCount(), 3);
    EXPECT_FALSE(m_stage->day().GetNoBloodTrail());
    EXPECT_NE(walked.GetGroup(0)->GetX(), copy.GetGroup(0)->GetX());
}

TEST_F(TripMap, CountBytesAreUnsignedAndADamagedRecordStaysInItsBounds) {
    CGPSMapScreen& map = Map({1});
    HKAnimal& group = *map.GetGroup(0);
    // 200 members write a count byte of 200 (0xC8): read signed it would be none.
    for (int i = 0; i < 199; ++i) group.BindAnimalToGroup(group.GetBiggestOne());
    ASSERT_EQ(group.GetAnimalsCount(), 200);
    EndStep(group);
    DataOutputStream out;
    group.Serialize(out);
    std::vector<char> bytes(out.GetData().data(), out.GetData().data() + out.GetData().size());
    HKAnimal copy(nullptr, nullptr);
    JDataInputStream in(bytes.data(), static_cast<int>(bytes.size()), 14);
    copy.DeSerialize(in);
    EXPECT_EQ(copy.GetAnimalsCount(), 200);
    EXPECT_EQ(in.available(), 0);

    // Every cut of the map's record reads without leaving it, with a shield
    // limit that never divides by 0.
    const std::vector<unsigned char> record = Record(map);
    for (size_t n = 0; n <= record.size(); n += 7) {
        std::vector<unsigned char> cut(record.begin(), record.begin() + static_cast<long>(n));
        cut.push_back(0);
        CGPSMapScreen damaged;
        JDataInputStream cin(reinterpret_cast<char*>(cut.data()), static_cast<int>(n), 14);
        damaged.DeSerialize(cin);
        ASSERT_NE(damaged.GetPlayer(), nullptr);
        int x = 0, y = 0;
        damaged.GetShieldBottomPosition(0, x, y);
        damaged.HandleUpdate(50);
    }
    // A hunted index past the groups is ignored.
    std::vector<unsigned char> wrong = record;
    wrong[5] = 9;
    CGPSMapScreen ignored;
    JDataInputStream win(reinterpret_cast<char*>(wrong.data()), static_cast<int>(wrong.size()), 14);
    ignored.DeSerialize(win);
    EXPECT_EQ(ignored.GetGroupCount(), 1);
    EXPECT_EQ(ignored.GetKillMarks().size(), 0);
}

TEST_F(TripMap, AWalkTimeOfZeroAndGroupBoundsOfZeroDivideByNothing) {
    Stage(0);
    CGPSMapScreen& map = Map({5});
    EXPECT_EQ(map.GetGpsTimeMs(), CGPSMapScreen::kDefaultGpsTimeMs);
    map.GetPlayer()->moveTo(300, 160);
    Place(*map.GetGroup(0), 20, 300);
    map.HandleUpdate(100);
    EXPECT_EQ(map.GetClock(), 400);
    // Group sizes: the count of groups lies between n / max and n / min (each
    // bound at least 1), every animal in one group.
    const struct {
        int n, min, max, lo, hi;
    } sizes[] = {{5, 0, 0, 5, 5}, {5, 0, 3, 2, 5}, {5, 2, 1, 3, 3}, {6, 2, 3, 2, 3}, {1, 3, 6, 1, 1}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.min) + "-" + std::to_string(s.max));
        m_map.reset();
        m_stage->manager().ResetGame(GamePlayTypes::GAME_TYPE_HUNTING_TRIP);
        CGPSMapScreen& m = Map({s.n}, s.min, s.max);
        EXPECT_GE(m.GetGroupCount(), s.lo);
        EXPECT_LE(m.GetGroupCount(), s.hi);
        int members = 0;
        for (int i = 0; i < m.GetGroupCount(); ++i) members += m.GetGroup(i)->GetAnimalsCount();
        EXPECT_EQ(members, s.n);
    }
    // No living animal: no group, and the day is over.
    m_map.reset();
    m_stage->manager().ResetGame(GamePlayTypes::GAME_TYPE_HUNTING_TRIP);
    CGPSMapScreen& empty = Map({});
    EXPECT_EQ(empty.GetGroupCount(), 0);
    empty.HandleUpdate(10);
    EXPECT_EQ(empty.GetInterrupt(), CGPSMapScreen::INTERRUPT_DAY_OVER);
}

TEST_F(TripMap, TheTripTimeIsMinutesSinceMidnightTimesAThousand) {
    Map({1}).SetClock(5 * 60000 + 30 * 1000);
    m_map.reset();
    // 10:30.
    EXPECT_EQ(m_stage->day().GetHuntingTripTimeMS(), 630000);
    EXPECT_EQ(m_stage->manager().GetHuntingTripTimeInMinutes(), 630);
}

TEST(TripMapAchievements, FiveKillsEndTheDayWithItsAchievements) {
    // Animals: deer (buck), moose, bear, deer, deer, and with `extra` a sixth, a
    // heavy bear that lives.
    const struct {
        const char* what;
        int tripMs;
        bool identifyAll, special, woundExtra, extra;
        std::vector<int> awarded;
    } cases[] = {
        {"all of them", 599000, true, true, false, false,
         {CAchievements::ACHIEVEMENT_EARLY_DAY, CAchievements::ACHIEVEMENT_ALL_IDENTIFIED,
          CAchievements::ACHIEVEMENT_NO_BLOOD_TRAIL, CAchievements::ACHIEVEMENT_THREE_HEAVIEST,
          CAchievements::ACHIEVEMENT_DEER_MOOSE_BEAR, CAchievements::ACHIEVEMENT_SPECIAL_ZONE_DAY}},
        {"ten o'clock, a wounded bear left", 600000, false, false, true, true,
         {CAchievements::ACHIEVEMENT_DEER_MOOSE_BEAR}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MapStage stage(false, Manifest(), MapStage::Files{{"mask.bmp", TestMask()}, {"main.cfg", Config(kGpsTime)}});
        ASSERT_TRUE(stage.ok()) << stage.error;
        stage.StartTrip(0, 0, {3, 1, 0, 0, 1}, 1, 1);
        CRK_AnimalsData& animals = stage.day().GetAnimalsData();
        if (c.extra) {
            Vector<AnimalDescriptor> bear;
            bear.addElement(AnimalDescriptor{AnimalInstance::ANIMAL_BEAR, 4});
            animals.AddAnimalsForHunt(bear);
        }
        stage.day().SetHuntingTripTimeMS(c.tripMs);
        for (int i = 0; i < 5; ++i) {
            AnimalInstance* a = animals.GetAnimals()[i];
            a->SetSpecialZone(c.special);
            a->Shot(1000, true);
            a->SetIdentified(c.identifyAll || i > 0);
        }
        if (c.extra) {
            animals.GetAnimals()[5]->Shot(1, false);
            ASSERT_FALSE(animals.GetAnimals()[5]->isKilled());
        }
        ASSERT_TRUE(stage.day().IsRunning());
        {
            CGPSMapScreen map;
            EXPECT_EQ(map.GetShieldCount(), 5);
            EXPECT_FALSE(stage.day().IsRunning());
        }
        std::vector<int> got;
        for (int id = stage.day().GetAwardedAchievement(); id >= 0; id = stage.day().GetAwardedAchievement())
            got.insert(got.begin(), id);
        EXPECT_EQ(got, c.awarded);
    }
}
