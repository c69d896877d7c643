// The main menu over a small 3D scene of its own (a world with a camera, a
// coloured background and two groups that its clips "world" and "go1" move),
// written by the scene-file writer and the animation tool's libraries into the
// test's pack: the two touch icons answer 1 with their text ids, a press on an
// item is the item's, the drawn stroke is recognised or refused as the template
// says, the clips play looped, and the landscape shows behind the menu at
// 480 x 320.
#include "ScreenTestParts.h"

#include "engine3d/host/CVelmor.h"
#include "engine3d/scene/CkvTransformable.h"
#include "game/animation/AnimationFormat.h"
#include "game/animation/AnimationTransition.h"
#include "game/frontend/CRK_MainMenuScreen.h"
#include "tools/mkanim/AnimStream.h"
#include "tools/mkm3g/M3GWriter.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace frontend_test;
using namespace screen_test;
using Menu = CRK_MainMenuScreen;

constexpr uint32_t kSky = 0xFF2040C0u;
const int kItems[] = {0x21FF053D, 0x21FF049F, 0x21FF04E5};

int32_t Id(const char* name) { return CVelmor::GenerateUserID(name); }

std::string HexOf(const std::vector<uint8_t>& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (uint8_t b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

std::string DataResource(uint32_t id, const std::vector<uint8_t>& bytes) {
    return "resource " + Hex32(id) + " CBinary stored hex=" + HexOf(bytes) + "\n";
}

// The parts of a scene-file node: no transform of its own, rendered, pickable,
// opaque, in every scope, not aligned.
void NodePart(mkm3g::BodyWriter& w, int32_t userId) {
    w.Int32(userId).UInt32(0).UInt32(0);
    w.Boolean(false).Boolean(false);
    w.Boolean(true).Boolean(true).Byte(255).UInt32(0xFFFFFFFFu).Boolean(false);
}

// Records from index 2: the background, the camera, the two groups, the world.
std::vector<uint8_t> Scene() {
    enum : uint8_t { kBackground = 4, kCamera = 5, kGroup = 9, kWorld = 22 };
    mkm3g::SceneFile file;
    file.Header();
    file.BeginSection(mkm3g::Compression::None);
    mkm3g::BodyWriter background;
    background.Int32(Id("Sky")).UInt32(0).UInt32(0);
    background.Byte(0x20).Byte(0x40).Byte(0xC0).Byte(0xFF).Ref(0).Byte(32).Byte(32);
    background.Int32(0).Int32(0).Int32(0).Int32(0).Boolean(true).Boolean(true);
    file.Add(kBackground, background.Take());  // 2
    mkm3g::BodyWriter camera;
    NodePart(camera, Id("Camera"));
    camera.Byte(50).Float32(60.0f).Float32(1.5f).Float32(1.0f).Float32(100.0f);
    file.Add(kCamera, camera.Take());  // 3
    for (const char* name : {"Mover", "Sign"}) {
        mkm3g::BodyWriter group;
        NodePart(group, Id(name));
        group.UInt32(0);
        file.Add(kGroup, group.Take());  // 4, 5
    }
    mkm3g::BodyWriter world;
    NodePart(world, Id("World"));
    world.UInt32(3).Ref(3).Ref(4).Ref(5).Ref(3).Ref(2);
    file.Add(kWorld, world.Take());  // 6
    return file.Build();
}

// A clip of 1000 units moving a channel from the origin to (10, 0, 0), or to
// (0, 20, 0).
mkanim::Clip Slide(const std::string& name, int channel, bool up) {
    mkanim::Clip c;
    c.name = name;
    c.end = 1000;
    mkanim::Track t;
    t.kind = AnimationFormat::kTranslation;
    t.channel = channel;
    t.duration = 1000;
    t.keys = {{0.0, {0, 0, 0, 0}}, {1000.0, {up ? 0.0f : 10.0f, up ? 20.0f : 0.0f, 0, 0}}};
    c.tracks = {t};
    return c;
}

std::string SceneManifest() {
    std::vector<uint8_t> binding, clips;
    std::string error;
    EXPECT_TRUE(mkanim::WriteBindingStream({{AnimationFormat::kTranslation, {Id("Mover"), Id("Sign")}}}, binding, error))
        << error;
    mkanim::AnimSet set;
    set.clips = {Slide("idle", 0, true), Slide("world", 0, false), Slide("go1", 1, true)};
    EXPECT_TRUE(mkanim::WriteAnimStream(set, clips, error)) << error;
    return DataResource(Menu::kSceneResource, Scene()) + DataResource(Menu::kBindingResource, binding) +
           DataResource(Menu::kAnimationsResource, clips);
}

std::vector<float> Translation(const Menu& menu, const char* name) {
    std::vector<float> t(3, -1.0f);
    const Object3D node = menu.getWorld().find(Id(name));
    if (!node.isNull()) transformable_getTranslation(node.get(), t.data());
    return t;
}

// A stroke as the player draws it: pressed at the first point, dragged through
// the rest, released at the last.
using Stroke = std::vector<std::pair<int, int>>;

// Points every step pixels along the segments between the corners.
Stroke Along(const Stroke& corners, int step = 10) {
    Stroke points;
    for (size_t k = 0; k + 1 < corners.size(); ++k) {
        const int x0 = corners[k].first, y0 = corners[k].second;
        const int dx = corners[k + 1].first - x0, dy = corners[k + 1].second - y0;
        const int n = std::max(std::abs(dx), std::abs(dy)) / step;
        for (int i = k == 0 ? 0 : 1; i <= n; ++i) points.push_back({x0 + dx * i / n, y0 + dy * i / n});
    }
    return points;
}

class MainMenu : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(stage.ok()) << stage.error;
        m_velmor = CVelmor::GetInstance();
        ASSERT_NE(m_velmor, nullptr);
    }
    void TearDown() override { delete m_velmor; }

    void OpenMenu(Menu& menu) {
        menu.setMenuItems(kItems, 3);
        Open(menu);
    }
    void Draw(Menu& menu) {
        stage.Draw(menu);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    void Draw(Menu& menu, const Stroke& stroke) {
        for (size_t i = 0; i < stroke.size(); ++i) {
            const uint32_t id = i == 0 ? EVENT_POINTER_PRESSED
                                       : (i + 1 == stroke.size() ? EVENT_POINTER_RELEASED : EVENT_POINTER_DRAGGED);
            menu.HandleEvent(id, 0, FrontendStage::At(stroke[i].first, stroke[i].second));
        }
        stage.executor.Pass();
    }

    FrontendStage stage{{20, 14, 16, 18, 12}, 480, 320, SceneManifest()};

private:
    CVelmor* m_velmor = nullptr;
};

}  // namespace

TEST_F(MainMenu, TheTouchIconsAnswerOneWithTheirTextIds) {
    for (int icon = 0; icon < Menu::ICON_COUNT; ++icon) {
        SCOPED_TRACE(icon);
        Menu menu;
        Forwarder forward(&menu);
        OpenMenu(menu);
        const Menu::IconArea& a = Menu::MAINMENU_ICON_AREA[icon];
        EXPECT_EQ(menu.HandleEvent(EVENT_POINTER_PRESSED, 0, FrontendStage::At(a.x + a.w / 2, a.y + a.h / 2)), 0);
        EXPECT_EQ(menu.GetInterrupt(), CNode::INTERRUPT_POSITIVE);
        EXPECT_EQ(menu.getSelectedIcon(), icon);
        EXPECT_EQ(menu.getSelection(), icon == 0 ? 0x21FF03CF : 0x21FF052A);
        // Back on top, the menu forgets the icon.
        menu.ClearInterrupt();
        menu.Deactivate();
        menu.Activate();
        EXPECT_EQ(menu.getSelectedIcon(), -1);
        EXPECT_EQ(menu.getSelection(), 0);
        Close(menu);
    }
    // Just outside the first icon's corner is no icon.
    Menu menu;
    OpenMenu(menu);
    const Menu::IconArea& a = Menu::MAINMENU_ICON_AREA[0];
    menu.HandleEvent(EVENT_POINTER_PRESSED, 0, FrontendStage::At(a.x - 1, a.y + 5));
    EXPECT_EQ(menu.GetInterrupt(), 0);
    EXPECT_EQ(menu.getSelectedIcon(), -1);
    Close(menu);
}

TEST_F(MainMenu, APressOnAnItemIsTheItemsAndStartsNoStroke) {
    Menu menu;
    Forwarder forward(&menu);
    OpenMenu(menu);
    const std::vector<CRK_ButtonWidget*> items = WidgetsOf<CRK_ButtonWidget>(menu);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_STREQ(items[1]->getText(), "Trip");
    EXPECT_EQ(menu.HandleEvent(EVENT_POINTER_PRESSED, 0, OnText(*items[1])), 1);
    EXPECT_FALSE(menu.isStrokeInProgress());
    stage.executor.Pass();
    EXPECT_EQ(menu.GetInterrupt(), CNode::INTERRUPT_POSITIVE);
    EXPECT_EQ(menu.getSelection(), 1);
    Close(menu);
}

TEST_F(MainMenu, TheStrokeIsRecognisedOnlyInTheTemplatesShape) {
    // Down the left side, up across to the top right, down the right side and
    // back across to the top left, within the box (40, 60)-(200, 220).
    const Stroke n = Along({{40, 60}, {40, 220}, {200, 60}, {200, 220}, {40, 60}});
    Stroke wobbly = n;
    for (size_t i = 0; i < wobbly.size(); ++i) wobbly[i].first += (i % 2 ? 25 : -25) / 2;
    Stroke strays = n;
    // Its second point leaves the left side by 35 px.
    strays[1].first += 35;
    // A press far from the shape: the first point is not recorded, so it does
    // not count against the stroke.
    Stroke farPress = n;
    farPress.insert(farPress.begin(), {250, 10});
    const struct {
        const char* what;
        Stroke stroke;
        bool recognised;
    } cases[] = {
        {"the shape", n, true},
        {"the shape within 30 px", wobbly, true},
        {"a press away from it", farPress, true},
        {"a small shape", Along({{40, 60}, {40, 100}, {80, 60}, {80, 100}, {40, 60}}, 4), false},
        {"a first part that strays", strays, false},
        {"only the left side", Along({{40, 60}, {40, 220}}), false},
        {"the shape upside down", Along({{40, 220}, {40, 60}, {200, 220}, {200, 60}, {40, 220}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Menu menu;
        Forwarder forward(&menu);
        OpenMenu(menu);
        Draw(menu, c.stroke);
        EXPECT_FALSE(menu.isStrokeInProgress());
        EXPECT_EQ(menu.isGestureRecognised(), c.recognised);
        EXPECT_EQ(menu.GetInterrupt(), c.recognised ? CNode::INTERRUPT_POSITIVE : 0);
        // Every point but the press's.
        EXPECT_EQ(menu.getStrokePointCount(), static_cast<int>(c.stroke.size()) - 1);
        // Recognised, it answers as the focused item would.
        if (c.recognised) {
            EXPECT_EQ(menu.getSelection(), 0);
        }
        Close(menu);
    }
    // Touch events carry 14-bit coordinates.
    Menu menu;
    OpenMenu(menu);
    for (size_t i = 0; i < n.size(); ++i) {
        const uint32_t id = i == 0 ? EVENT_TOUCH_DOWN : (i + 1 == n.size() ? EVENT_TOUCH_UP : EVENT_TOUCH_MOVE);
        menu.HandleEvent(id, 0, static_cast<uintptr_t>(n[i].second << 14 | n[i].first));
    }
    EXPECT_TRUE(menu.isGestureRecognised());
    Close(menu);
}

TEST_F(MainMenu, TheScenesClipsPlayLoopedOnTheWorld) {
    Menu menu;
    OpenMenu(menu);
    ASSERT_FALSE(menu.getWorld().isNull());
    ASSERT_NE(menu.getTransition(), nullptr);
    const Vector<AnimationDescriptor>& playing = menu.getTransition()->getDescriptors();
    ASSERT_EQ(playing.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(playing[i].looped);
        EXPECT_FLOAT_EQ(playing[i].targetWeight, 1.0f);
    }
    EXPECT_EQ(menu.HandleUpdate(250), 1);
    EXPECT_EQ(Translation(menu, "Mover"), (std::vector<float>{2.5f, 0.0f, 0.0f}));
    EXPECT_EQ(Translation(menu, "Sign"), (std::vector<float>{0.0f, 5.0f, 0.0f}));
    // Past the clips' end they start again.
    menu.HandleUpdate(1000);
    EXPECT_EQ(Translation(menu, "Mover"), (std::vector<float>{2.5f, 0.0f, 0.0f}));
    Close(menu);
    // Stopped, the scene is gone.
    EXPECT_TRUE(menu.getWorld().isNull());
    EXPECT_EQ(menu.getTransition(), nullptr);
}

TEST_F(MainMenu, TheLandscapeShowsBehindTheMenuAt480x320) {
    Menu menu;
    OpenMenu(menu);
    Draw(menu);
    // Right edge, 30 px above the centre.
    const CRectangle r = menu.getScreenRect();
    EXPECT_EQ(r.x + r.width, 480);
    EXPECT_EQ(r.y, (320 - menu.getHeight()) / 2 - 30);
    // The scene's background on the left, the frame and its inside at the right.
    EXPECT_COLOUR(stage.Pixel(40, 40), kSky);
    EXPECT_COLOUR(stage.Pixel(200, 300), kSky);
    EXPECT_COLOUR(stage.Pixel(r.x - 4, r.y - 4), kFrameCorner);
    EXPECT_COLOUR(stage.Pixel(r.x + 10, r.y + r.height / 2), kFrameInside);
    // The separators above and below the frame, and the icon strip.
    EXPECT_COLOUR(stage.Pixel(r.x + r.width / 2, r.y - 20), 0xFFCCAA00u);
    EXPECT_COLOUR(stage.Pixel(r.x + r.width / 2, r.y + r.height + 20), 0xFFCCAA00u);
    EXPECT_COLOUR(stage.Pixel(Menu::kIconStripX + 10, Menu::kIconStripY + 10), 0xFFFF00FFu);
    // The items' glyphs, right-aligned.
    const std::vector<CRK_ButtonWidget*> items = WidgetsOf<CRK_ButtonWidget>(menu);
    ASSERT_EQ(items.size(), 3u);
    const CRectangle first = ClipOf(*items[0]);
    EXPECT_COLOUR(stage.Pixel(first.x + first.width - 6, first.y + first.height / 2), 0xFFFFFFFFu);
    Close(menu);
}

TEST(MainMenuWithoutScene, AMenuWithoutItsSceneStillDrawsAndAnswers) {
    FrontendStage stage;
    ASSERT_TRUE(stage.ok()) << stage.error;
    CVelmor* velmor = CVelmor::GetInstance();
    {
        Menu menu;
        menu.setMenuItems(kItems, 3);
        Open(menu);
        EXPECT_TRUE(menu.getWorld().isNull());
        EXPECT_EQ(menu.HandleUpdate(100), 1);
        stage.Draw(menu);
        EXPECT_COLOUR(stage.Pixel(40, 40), 0xFF000000u);
        const CRectangle r = menu.getScreenRect();
        EXPECT_COLOUR(stage.Pixel(r.x - 4, r.y - 4), kFrameCorner);
        const Menu::IconArea& a = Menu::MAINMENU_ICON_AREA[1];
        menu.HandleEvent(EVENT_POINTER_PRESSED, 0, FrontendStage::At(a.x + 1, a.y + 1));
        EXPECT_EQ(menu.getSelection(), 0x21FF052A);
        Close(menu);
    }
    delete velmor;
}
