// The replay of a kill over the game's pack, on the real 2D renderer and engine
// (llvmpipe): the first frame poses the animal as its transitions stood at the
// kill (bytes written by a real buck's transitions), bytes that are damaged,
// empty or name no clip leave it unposed; drags and keys steer the camera's
// speed within +-10 and so its flight round the animal; the tables show the
// kill's data and score parts; the activations answer 1 or 2; and the drawn
// frame has the animal big in the middle of the view.
#include "MapStage.h"
#include "ScreenTestParts.h"

#include "../data/GameplayBytes.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvNode.h"
#include "engine3d/scene/CkvObject3D.h"
#include "engine3d/scene/CkvTransformable.h"
#include "game/animals/AnimalInstance.h"
#include "game/animation/AnimatableObject.h"
#include "game/animation/Animation.h"
#include "game/animation/AnimationTransition.h"
#include "game/data/CRK_AnimalsData.h"
#include "game/frontend/CRK_ButtonWidget.h"
#include "game/frontend/CRK_ImageWidgets.h"
#include "game/frontend/CRK_TableWidget.h"
#include "game/hunt/CRK_ReplayScreen.h"
#include "platform/core/CApplet.h"
#include "platform/resource/JDataInputStream.h"
#include "support/GoldenImage.h"
#include "ui/CUtility.h"
#include "ui/widgets/CTextWidget.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using gameplay_bytes::Animal;
using gameplay_bytes::Bytes;
using Replay = CRK_ReplayScreen;
using Pose = std::map<int32_t, std::array<float, 16>>;

constexpr int kBuckModel = 0x03000173;
constexpr int kBuckClips = 0x0300050C;
constexpr int kBuckBinding = 0x030001E8;
constexpr const char* kDeerGround = "Dummy_deer_groundTransform";
constexpr int kFixedOne = 4096;

int32_t Id(const char* name) { return CVelmor::GenerateUserID(name); }

std::string Text(int id) {
    const CStrWChar text = CUtility::GetString(id);
    return text.GetBuffer() ? text.GetBuffer() : "";
}

const char* TextOf(CUIWidget* w) {
    if (!w) return "?";
    if (w->GetClassId() == CTextWidget::kTextClassId) return static_cast<CTextWidget*>(w)->GetText();
    if (w->GetClassId() == CRK_RedLineWidget::kClassId) return static_cast<CRK_RedLineWidget*>(w)->getText();
    return "?";
}

// The text of a table's row (each row is one line of text).
std::string RowOf(CRK_TableWidget& table, int row) { return TextOf(table.getWidget(row, 0)); }

// The composite transform of each node with one of the ids under the group.
Pose PoseOf(const Group& group, const std::vector<int32_t>& ids) {
    Pose pose;
    for (int32_t id : ids) {
        const Object3D node = group.find(id);
        if (node.isNull()) continue;
        const Transform t = Transform::Create();
        transformable_getCompositeTransform(node.get(), t.get());
        std::array<float, 16> m;
        t.get(m.data());
        pose[id] = m;
    }
    return pose;
}

// How far apart two poses are: the largest difference of a matrix element over
// the nodes both hold.
float PoseDistance(const Pose& a, const Pose& b) {
    float worst = 0.0f;
    for (const auto& node : a) {
        const auto other = b.find(node.first);
        if (other == b.end()) continue;
        for (int i = 0; i < 16; ++i) worst = std::fmax(worst, std::fabs(node.second[i] - other->second[i]));
    }
    return worst;
}

// A buck of the pack as the hunt plays it: idling, then breaking into its run,
// which is still fading in when the shot falls. The bytes its transition writes
// then, and the pose its figure has.
struct Kill {
    std::string bytes;
    // The nodes the buck's clips move, by their user ids.
    std::vector<int32_t> nodes;
    Pose pose;
    Pose rest;
};

Kill RunningBuck() {
    Kill kill;
    const QueryInterface root(CVelmor::GetInstance()->LoadM3GResource(kBuckModel));
    const Group figure(Group(root).find(Id(kDeerGround)));
    EXPECT_FALSE(figure.isNull());
    if (figure.isNull()) return kill;
    AnimatableVelmorObject* object = nullptr;
    Vector<AnimationImpl*> clips;
    EXPECT_TRUE(HKHelper::createAnimObjAndLoadAnims(figure, &object, clips, kBuckBinding, kBuckClips));
    if (object) {
        for (int c = 0; c < object->getChannelsCount(); ++c) {
            SkvHandle* node = object->getChannelNode(c);
            int32_t id = 0;
            if (node && object3d_getUserID(node, &id) == 0 && id != 0) kill.nodes.push_back(id);
        }
        kill.rest = PoseOf(figure, kill.nodes);
        AnimationTransition* transition = new AnimationTransition(object, nullptr);
        EXPECT_NE(transition->startAnimation("idle1", clips, 1.0f, true, -kFixedOne, 1.0f), nullptr);
        for (int frame = 0; frame < 20; ++frame) {
            if (frame == 10) {
                transition->stopAllAnims(0);
                EXPECT_NE(transition->startAnimation("run_fast", clips, 1.0f, true, 600 * kFixedOne, 1.0f), nullptr);
            }
            transition->update(35 * kFixedOne);
            object->advanceTime(35.0f);
            object->animate();
        }
        DataOutputStream out;
        transition->Serialize(out);
        kill.bytes.assign(reinterpret_cast<const char*>(out.GetData().data()), out.GetData().size());
        kill.pose = PoseOf(figure, kill.nodes);
        delete transition;
    }
    delete object;
    SAFE_DELETE_VECTOR(clips);
    return kill;
}

// A killed buck of category 3 (250.0, 10 points), shot vitally with the bolt
// rifle in the American Midwest at 7:05 from a spot of 40 points' cover.
Animal BuckRecord(const std::string& replay) {
    Animal a;
    a.type = AnimalInstance::ANIMAL_DEER;
    a.category = 3;
    a.id = 7;
    a.weight = 250 * 4096;
    a.health = 0;
    a.startHealth = 3;
    a.killed = 1;
    a.vital = 1;
    a.antlers = 10;
    a.killLocation = 0;
    a.killWeapon = 0;
    a.killMinutes = 7 * 60 + 5;
    a.cover = 40;
    // In the chest, shot from the south-west and a little above (the stand's
    // frame: x north, y up, z east).
    a.hit[1] = 4096 * 95 / 100;
    a.hit[2] = 4096 * 45 / 100;
    a.camera[0] = 4096 * 7 / 10;
    a.camera[1] = -4096 / 20;
    a.camera[2] = 4096 * 7 / 10;
    a.replay = replay;
    return a;
}

std::unique_ptr<AnimalInstance> MakeRecord(const Animal& a) {
    std::unique_ptr<AnimalInstance> record(CRK_AnimalsData::CreateAnimal(AnimalDescriptor{a.type, a.category}, a.id));
    EXPECT_NE(record, nullptr);
    if (!record) return record;
    const std::string bytes = gameplay_bytes::Record(a);
    JDataInputStream in(const_cast<char*>(bytes.data()), static_cast<int>(bytes.size()), 14);
    EXPECT_TRUE(record->Read(in));
    return record;
}

// The camera's bearing round the animal, in degrees from east.
float CameraBearing(const Replay& replay) {
    const Node camera(replay.getWorld().find(Id("replay_camera")));
    EXPECT_FALSE(camera.isNull());
    Transform t = Transform::Create();
    camera.getTransformTo(replay.getWorld(), t);
    float m[16];
    t.get(m);
    return static_cast<float>(std::atan2(m[7], m[3]) * 180.0 / 3.14159265358979);
}

float Turned(float from, float to) {
    float d = to - from;
    while (d > 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    return d;
}

class ReplayScreen : public ::testing::Test {
protected:
    void SetUp() override {
        stage = std::make_unique<map_test::MapStage>(true, "", map_test::MapStage::Files{}, DEMO_PACK_PATH);
        ASSERT_TRUE(stage->ok()) << stage->error;
        executor = std::make_unique<UiExecutor>(stage->renderer().device().app());
    }
    void TearDown() override {
        Close();
        executor.reset();
        stage.reset();
    }
    void Open(const Animal& a) {
        Close();
        record = MakeRecord(a);
        ASSERT_NE(record, nullptr);
        screen = std::make_unique<Replay>(record.get());
        ASSERT_EQ(screen->Start(), 0);
        screen->Activate();
    }
    void Close() {
        if (screen) {
            screen->Deactivate();
            screen->Stop();
        }
        screen.reset();
        record.reset();
    }
    Pose ModelPose(const Kill& kill) const { return PoseOf(screen->getModel(), kill.nodes); }
    void Draw() {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        screen->HandleEvent(EVENT_REFRESH, 0, 0);
        screen->HandleRender();
        glFinish();
    }
    void Event(uint32_t id, int x) {
        const bool touch = id == EVENT_TOUCH_DOWN || id == EVENT_TOUCH_MOVE || id == EVENT_TOUCH_UP ||
                           id == EVENT_TOUCH_CANCEL;
        const uint32_t y = 160;
        screen->HandleEvent(id, 0, touch ? (y << 14 | static_cast<uint32_t>(x)) : (y << 16 | static_cast<uint32_t>(x)));
    }

    std::unique_ptr<map_test::MapStage> stage;
    std::unique_ptr<UiExecutor> executor;
    std::unique_ptr<AnimalInstance> record;
    std::unique_ptr<Replay> screen;
};

}  // namespace

TEST_F(ReplayScreen, TheFirstFrameIsThePoseAtTheKill) {
    const Kill kill = RunningBuck();
    ASSERT_FALSE(kill.bytes.empty());
    // The run is well under way: its pose is far from the figure at rest.
    ASSERT_GT(PoseDistance(kill.pose, kill.rest), 0.05f);
    Open(BuckRecord(kill.bytes));
    ASSERT_FALSE(screen->getModel().isNull());
    EXPECT_TRUE(screen->isPosed());
    ASSERT_NE(screen->getAnimalTransition(), nullptr);
    ASSERT_EQ(screen->getAnimalTransition()->getDescriptors().size(), 1);
    EXPECT_STREQ(screen->getAnimalTransition()->getDescriptors()[0].instance->getAnimation()->getName(), "run_fast");
    const Pose shown = ModelPose(kill);
    EXPECT_GT(shown.size(), 10u);
    EXPECT_LT(PoseDistance(shown, kill.pose), 1e-3f);
    // The animal stands on the replay's stand, which holds the ray too.
    const Node stand(screen->getWorld().find(Id(Replay::kAnimalDummy)));
    EXPECT_FALSE(stand.isNull());
    EXPECT_EQ(screen->getModel().getParent().hashCode(), stand.hashCode());
    // The animal stays as it was shot while the camera flies on.
    screen->HandleUpdate(35);
    screen->HandleUpdate(35);
    EXPECT_LT(PoseDistance(ModelPose(kill), kill.pose), 1e-3f);
}

TEST_F(ReplayScreen, DamagedOrEmptyReplayBytesShowTheAnimalUnposed) {
    const Kill kill = RunningBuck();
    ASSERT_GT(kill.bytes.size(), 20u);
    // A well-formed entry naming no clip of the set.
    const std::string unknown =
        Bytes().U8(1).U8(1).I32(-1).I32(kFixedOne).I32(kFixedOne).I32(0).I32(0).Raw(std::string("no_such_clip", 13))
            .I32(100 * kFixedOne).I32(kFixedOne).str();
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no bytes", ""},
        {"a count alone", std::string("\x01", 1)},
        {"cut in the name", kill.bytes.substr(0, 26)},
        {"cut before the speed", kill.bytes.substr(0, kill.bytes.size() - 2)},
        {"more entries than bytes", std::string("\xFF", 1) + kill.bytes.substr(1)},
        {"a name without its end", std::string("\x01\x01", 2) + std::string(20, '\0') + std::string(60, 'r')},
        {"a name of no clip", unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(BuckRecord(c.bytes));
        ASSERT_FALSE(screen->getModel().isNull());
        EXPECT_FALSE(screen->isPosed());
        EXPECT_EQ(screen->getAnimalTransition()->getDescriptors().size(), 0);
        EXPECT_LT(PoseDistance(ModelPose(kill), kill.rest), 1e-5f);
        // The camera flies all the same.
        const float before = CameraBearing(*screen);
        screen->HandleUpdate(500);
        screen->HandleUpdate(500);
        EXPECT_GT(std::fabs(Turned(before, CameraBearing(*screen))), 1.0f);
    }
}

TEST_F(ReplayScreen, DragsAndKeysSetTheCameraSpeedWithinTen) {
    Open(BuckRecord(""));
    // Each step: the events at x, with the ms that pass before each; then the speed.
    struct Step {
        uint32_t id;
        int x;
        int msBefore;
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
        float speed;
    } cases[] = {
        {"50 px left in 500 ms",
         {{EVENT_POINTER_PRESSED, 300, 0}, {EVENT_POINTER_DRAGGED, 250, 500}, {EVENT_POINTER_RELEASED, 250, 0}},
         1.0f},
        {"50 px right in 500 ms",
         {{EVENT_POINTER_PRESSED, 300, 0}, {EVENT_POINTER_DRAGGED, 350, 500}, {EVENT_POINTER_RELEASED, 350, 0}},
         -1.0f},
        {"in steps: 30 px left, 10 back, in 400 ms",
         {{EVENT_POINTER_PRESSED, 300, 0},
          {EVENT_POINTER_DRAGGED, 270, 200},
          {EVENT_POINTER_DRAGGED, 280, 200},
          {EVENT_POINTER_RELEASED, 280, 0}},
         0.5f},
        {"fast left: held at 10",
         {{EVENT_POINTER_PRESSED, 400, 0}, {EVENT_POINTER_DRAGGED, 100, 100}, {EVENT_POINTER_RELEASED, 100, 0}},
         10.0f},
        {"fast right: held at -10",
         {{EVENT_POINTER_PRESSED, 100, 0}, {EVENT_POINTER_DRAGGED, 400, 100}, {EVENT_POINTER_RELEASED, 400, 0}},
         -10.0f},
        {"no time held: stopped",
         {{EVENT_POINTER_PRESSED, 300, 0}, {EVENT_POINTER_DRAGGED, 200, 0}, {EVENT_POINTER_RELEASED, 200, 0}},
         0.0f},
        {"a touch, 40 px left in 400 ms",
         {{EVENT_TOUCH_DOWN, 300, 0}, {EVENT_TOUCH_MOVE, 260, 400}, {EVENT_TOUCH_UP, 260, 0}},
         1.0f},
        {"a cancelled touch ends the drag",
         {{EVENT_TOUCH_DOWN, 300, 0}, {EVENT_TOUCH_MOVE, 340, 200}, {EVENT_TOUCH_CANCEL, 340, 0}},
         -2.0f},
        {"a press alone, released later",
         {{EVENT_POINTER_PRESSED, 300, 0}, {EVENT_POINTER_RELEASED, 300, 300}},
         0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Step& s : c.steps) {
            if (s.msBefore > 0) screen->HandleUpdate(s.msBefore);
            Event(s.id, s.x);
        }
        EXPECT_FALSE(screen->isPressed());
        EXPECT_NEAR(screen->getCameraSpeed(), c.speed, 1e-4f);
    }
    // The keys step it by 0.1, within the same bounds.
    Event(EVENT_POINTER_PRESSED, 300);
    Event(EVENT_POINTER_RELEASED, 300);
    ASSERT_EQ(screen->getCameraSpeed(), 0.0f);
    screen->HandleEvent(EVENT_UI_RIGHT, 0, 0);
    screen->HandleEvent(EVENT_UI_RIGHT, 0, 0);
    EXPECT_NEAR(screen->getCameraSpeed(), 0.2f, 1e-4f);
    screen->HandleEvent(EVENT_UI_LEFT, 0, 0);
    EXPECT_NEAR(screen->getCameraSpeed(), 0.1f, 1e-4f);
    for (int i = 0; i < 150; ++i) screen->HandleEvent(EVENT_UI_RIGHT, 0, 0);
    EXPECT_NEAR(screen->getCameraSpeed(), 10.0f, 1e-4f);
    for (int i = 0; i < 250; ++i) screen->HandleEvent(EVENT_UI_LEFT, 0, 0);
    EXPECT_NEAR(screen->getCameraSpeed(), -10.0f, 1e-4f);
}

TEST_F(ReplayScreen, TheSpeedTurnsTheCameraRoundTheAnimal) {
    Open(BuckRecord(""));
    // At rest the camera looks from the south, and one turn of the flight takes 20 s.
    screen->HandleUpdate(0);
    EXPECT_NEAR(CameraBearing(*screen), -90.0f, 0.5f);
    screen->HandleUpdate(1000);
    EXPECT_NEAR(Turned(-90.0f, CameraBearing(*screen)), 18.0f, 0.5f);
    // A fast drag to the left: ten times as fast; to the right: backwards.
    for (const auto& drag : {std::make_pair(400, 100), std::make_pair(100, 400)}) {
        Event(EVENT_POINTER_PRESSED, drag.first);
        screen->HandleUpdate(50);
        Event(EVENT_POINTER_DRAGGED, drag.second);
        Event(EVENT_POINTER_RELEASED, drag.second);
        // The speed reaches the flight at the end of the next update.
        screen->HandleUpdate(1);
        const float before = CameraBearing(*screen);
        screen->HandleUpdate(100);
        EXPECT_NEAR(Turned(before, CameraBearing(*screen)), drag.first > drag.second ? 18.0f : -18.0f, 0.5f);
    }
}

TEST_F(ReplayScreen, TheTablesShowTheKillAndItsScore) {
    const struct {
        int minutes;
        int weight;  // 20.12
        const char* time;
        const char* weightText;
    } cases[] = {
        {7 * 60 + 5, 250 * 4096, "7:05", "250.0"},
        {0, 90 * 4096 + 4095, "0:00", "90.9"},
        {23 * 60 + 59, 1250 * 4096 + 410, "23:59", "1250.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        Animal a = BuckRecord("");
        a.killMinutes = c.minutes;
        a.weight = c.weight;
        Open(a);
        CRK_TableWidget* left = screen->getLeftTable();
        CRK_TableWidget* right = screen->getRightTable();
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        ASSERT_EQ(left->getRows(), 7);
        ASSERT_EQ(right->getRows(), 8);
        EXPECT_EQ(RowOf(*left, 2), Text(Replay::kLocationText) + ": " + Text(0x21FF0259));
        EXPECT_EQ(RowOf(*left, 3), Text(Replay::kWeaponText) + ": " + Text(0x21FF03E5));
        EXPECT_EQ(RowOf(*left, 4), Text(Replay::kTimeText) + ": " + c.time);
        // The pack's unit brings its own blank (" lb").
        EXPECT_EQ(RowOf(*left, 5), Text(Replay::kWeightText) + ": " + c.weightText + " lb.");
        EXPECT_EQ(RowOf(*left, 6), Text(Replay::kScoreText) + ": " + std::to_string(record->getScores()));

        EXPECT_EQ(RowOf(*right, 0), Text(Replay::kScoreHeadingText));
        // A vital kill of a buck with 10 points: the parts all differ.
        const int base = c.weight / 4096;
        const int parts[] = {base, 400, base + 400, record->GetWeaponScores(), 40};
        const int labels[] = {Replay::kBaseScoreText, Replay::kAntlerScoreText, Replay::kVitalScoreText,
                              Replay::kWeaponScoreText, Replay::kCoverScoreText};
        int total = 0;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(RowOf(*right, 1 + i), Text(labels[i]) + ": " + std::to_string(parts[i]));
            total += parts[i];
        }
        EXPECT_EQ(total, record->getScores());
        EXPECT_EQ(RowOf(*right, 7), Text(Replay::kTotalText) + ": " + std::to_string(total));
    }
    // A location and a weapon no table knows (a damaged record) name nothing.
    Animal odd = BuckRecord("");
    odd.killLocation = 9;
    odd.killWeapon = 42;
    Open(odd);
    EXPECT_EQ(RowOf(*screen->getLeftTable(), 2), Text(Replay::kLocationText) + ": ");
    EXPECT_EQ(RowOf(*screen->getLeftTable(), 3), Text(Replay::kWeaponText) + ": ");

    // The layout: the left table on the left half, the right one against the
    // right edge, the button 2 px from the bottom-right corner.
    EXPECT_EQ(screen_test::ClipOf(*screen->getLeftTable()).x, 0);
    const CRectangle right = screen_test::ClipOf(*screen->getRightTable());
    EXPECT_EQ(right.x + right.width, 480);
    EXPECT_GE(right.x, 240);
    const CRectangle button = screen_test::ClipOf(*screen->getButton());
    EXPECT_EQ(button.x + button.width, 478);
    EXPECT_EQ(button.y + button.height, 318);
}

TEST_F(ReplayScreen, ActivationsAnswerByTheWidgetsId) {
    Open(BuckRecord(""));
    const struct {
        int id;
        int interrupt;
    } cases[] = {{Replay::kReplayAgainId, CNode::INTERRUPT_POSITIVE}, {0, CNode::INTERRUPT_NEGATIVE},
                 {0x21FF0164, CNode::INTERRUPT_NEGATIVE}, {-1, CNode::INTERRUPT_NEGATIVE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        screen->ClearInterrupt();
        screen->getButton()->SetID(c.id);
        screen->HandleEvent(EVENT_WIDGET_ACTIVATED, reinterpret_cast<uintptr_t>(screen->getButton()), 0);
        EXPECT_EQ(screen->GetInterrupt(), c.interrupt);
        EXPECT_EQ(screen->getActivatedId(), c.id);
    }
    // Back leaves; an activation of no widget of the screen is not followed.
    screen->ClearInterrupt();
    screen->HandleEvent(EVENT_WIDGET_BACK, 0, 0);
    EXPECT_EQ(screen->GetInterrupt(), CNode::INTERRUPT_NEGATIVE);
    screen->ClearInterrupt();
    int stranger = 0;
    screen->HandleEvent(EVENT_WIDGET_ACTIVATED, reinterpret_cast<uintptr_t>(&stranger), 0);
    EXPECT_EQ(screen->GetInterrupt(), 0);

    // A press on the button's text is its activation, delivered as the executor
    // passes it on; the press turns no camera.
    frontend_test::Forwarder forward(screen.get());
    screen->getButton()->SetID(0);
    const float speed = screen->getCameraSpeed();
    screen->HandleEvent(EVENT_POINTER_PRESSED, 0, screen_test::OnText(*screen->getButton()));
    executor->Pass();
    EXPECT_EQ(screen->GetInterrupt(), CNode::INTERRUPT_NEGATIVE);
    EXPECT_FALSE(screen->isPressed());
    EXPECT_EQ(screen->getCameraSpeed(), speed);
}

TEST_F(ReplayScreen, TheAnimalIsBigInTheMiddleOfTheView) {
    const Kill kill = RunningBuck();
    Open(BuckRecord(kill.bytes));
    screen->HandleUpdate(0);
    Draw();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const golden::Image with = golden::ReadFrame(stage->renderer().device().gl());
    if (const char* dir = std::getenv("GAME_REPLAY_PREVIEW")) golden::WritePng(std::string(dir) + "/replay.png", with);
    node_setRenderingEnable(screen->getModel().get(), 0);
    Draw();
    const golden::Image without = golden::ReadFrame(stage->renderer().device().gl());
    node_setRenderingEnable(screen->getModel().get(), 1);

    // Where the animal is: the pixels it changes.
    int minX = with.width, maxX = -1, minY = with.height, maxY = -1, count = 0;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
            const size_t i = (static_cast<size_t>(y) * with.width + x) * 4;
            if (golden::Distance(with, i, without, i) <= 24) continue;
            ++count;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    ASSERT_GT(count, 0);
    // Wholly in the view, about its middle, a third of its width or more.
    EXPECT_GT(minX, 0);
    EXPECT_LT(maxX, with.width - 1);
    EXPECT_GT(minY, 0);
    EXPECT_LT(maxY, with.height - 1);
    EXPECT_GE(maxX - minX, with.width / 3);
    EXPECT_NEAR((minX + maxX) / 2, with.width / 2, with.width / 8);
    EXPECT_NEAR((minY + maxY) / 2, with.height / 2, with.height / 4);
    EXPECT_GT(count, with.width * with.height / 20);
}

TEST_F(ReplayScreen, TheReplayTurnsUnderADrag) {
    const std::string golden = GOLDEN_DIR;
    const Kill kill = RunningBuck();
    Open(BuckRecord(kill.bytes));
    screen->HandleUpdate(0);
    Draw();
    golden::CheckWorld(golden, "replay_start", golden::ReadFrame(stage->renderer().device().gl()));

    // The player drags to the left, 150 px in 300 ms of 35 ms frames, and lets go:
    // the camera flies on five times as fast, a quarter turn in a second.
    const float before = CameraBearing(*screen);
    Event(EVENT_POINTER_PRESSED, 400);
    int x = 400;
    for (int frame = 0; frame < 10; ++frame) {
        screen->HandleUpdate(30);
        x -= 15;
        Event(EVENT_POINTER_DRAGGED, x);
    }
    Event(EVENT_POINTER_RELEASED, x);
    EXPECT_NEAR(screen->getCameraSpeed(), 5.0f, 1e-4f);
    for (int frame = 0; frame < 29; ++frame) screen->HandleUpdate(35);
    EXPECT_NEAR(Turned(before, CameraBearing(*screen)), 5.4f + 5.0f * 0.018f * 35.0f * 28.0f + 0.63f, 1.0f);
    Draw();
    golden::CheckWorld(golden, "replay_turned", golden::ReadFrame(stage->renderer().device().gl()));
}
