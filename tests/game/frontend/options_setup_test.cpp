// The options screen and the two game set-ups on the real 2D renderer: music
// switched off and back again without a write, OK writing the options file, the
// selected choice ignored, the tilt byte restored, the reset button only in the
// shell's copy; the set-ups' preselection from the unlock graph, locked regions,
// difficulties and weapons refused, learn to play holding its pictures, and the
// chosen values reaching the game-mode records; each screen drawn at 480 x 320.
#include "ScreenTestParts.h"

#include "engine3d/host/CVelmor.h"
#include "game/COptionsMgr.h"
#include "game/CRK_SoundManager.h"
#include "game/data/CRK_GameData.h"
#include "game/data/CRK_PlayerData.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/frontend/CRK_GameSetupScreens.h"
#include "game/frontend/CRK_HorizontalContainerWidget.h"
#include "game/frontend/CRK_OptionsScreen.h"
#include "game/frontend/CRK_SelectorWidget.h"
#include "game/hunt/Weapon.h"
#include "graphics/render2d/CGraphics2d_Lite_OGLES.h"
#include "ui/widgets/CTextWidget.h"

#include <string>
#include <vector>

namespace {

using namespace frontend_test;
using namespace screen_test;
using Options = CRK_OptionsScreen;

constexpr int kMusic = CRK_SoundManager::SOUND_FIRST_MUSIC;
constexpr int kOptionClick = Options::kOptionSound;

std::string Extra() {
    return MainConfig() + Sound(CRK_SoundManager::SOUND_TO_RESOURCE_REFLECTION[kMusic]) +
           Sound(CRK_SoundManager::SOUND_TO_RESOURCE_REFLECTION[kOptionClick]);
}

// The button of a choice (the selector carries the same id).
CRK_ButtonWidget* ChoiceButton(const Options& screen, int choice) {
    for (CRK_ButtonWidget* b : WidgetsOf<CRK_ButtonWidget>(screen))
        if (b->GetID() == choice) return b;
    return nullptr;
}

class OptionsAndSetups : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(stage.ok()) << stage.error;
        m_velmor = CVelmor::GetInstance();
        manager = HKHelper::GetGamePlayManager();
        ASSERT_NE(manager, nullptr);
        options = stage.options;
        ASSERT_NE(options, nullptr);
        ASSERT_EQ(options->GetMusic(), 1);
        ASSERT_EQ(options->GetEffects(), 1);
    }
    void TearDown() override { delete m_velmor; }

    std::string OptionsFile() const { return stage.data.read(COptionsMgr::kFileName); }
    // Finishes the carousels' steps under way.
    static void Settle(CRK_WidgetScreen& screen) { screen.HandleUpdate(CRK_HorizontalContainerWidget::TRANSITION_TIME); }
    void Step(CRK_WidgetScreen& screen, uint32_t key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            Key(stage, screen, key);
            Settle(screen);
        }
    }

    // The shell draws the set-ups with the renderer's clipping on, so that a
    // carousel shows only its own element.
    void DrawClipped(CNode& screen) {
        CGraphics2d_Lite_OGLES::actuallySetClip = 1;
        stage.Draw(screen);
        CGraphics2d_Lite_OGLES::actuallySetClip = 0;
    }

    FrontendStage stage{{20, 14, 16, 18, 12}, 480, 320, Extra()};
    GamePlayManager* manager = nullptr;
    COptionsMgr* options = nullptr;

private:
    CVelmor* m_velmor = nullptr;
};

}  // namespace

TEST_F(OptionsAndSetups, MusicOffThenBackSwitchesItOnAgainWithoutAWrite) {
    CRK_SoundManager::Play(kMusic, false);
    ASSERT_TRUE(CRK_SoundManager::IsPlaying(kMusic));
    Options screen(false);
    Forwarder forward(&screen);
    Open(screen);
    EXPECT_TRUE(screen.isSelected(Options::CHOICE_MUSIC_ON));
    EXPECT_FALSE(screen.isSelected(Options::CHOICE_MUSIC_OFF));
    EXPECT_TRUE(screen.isSelected(Options::CHOICE_FIRE_BUTTON_OFF));
    // The tilt byte is not offered, but what the screen found comes back.
    options->SetTiltAiming(1);

    Press(stage, screen, *ChoiceButton(screen, Options::CHOICE_MUSIC_OFF),
          OnText(*ChoiceButton(screen, Options::CHOICE_MUSIC_OFF)));
    EXPECT_EQ(screen.getLastActivated(), Options::CHOICE_MUSIC_OFF);
    EXPECT_EQ(options->GetMusic(), 0);
    EXPECT_FALSE(CRK_SoundManager::IsPlaying(kMusic));
    EXPECT_TRUE(screen.isSelected(Options::CHOICE_MUSIC_OFF));
    EXPECT_FALSE(screen.isSelected(Options::CHOICE_MUSIC_ON));
    // The fire button goes into the record at once.
    Press(stage, screen, *ChoiceButton(screen, Options::CHOICE_FIRE_BUTTON_ON),
          OnText(*ChoiceButton(screen, Options::CHOICE_FIRE_BUTTON_ON)));
    EXPECT_EQ(options->GetFireButtonMode(), 1);
    EXPECT_EQ(screen.GetInterrupt(), 0);

    // Back: the close button.
    const std::vector<CRK_CloseButtonWidget*> close = WidgetsOf<CRK_CloseButtonWidget>(screen);
    ASSERT_EQ(close.size(), 1u);
    Press(stage, screen, *close[0]);
    EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_NEGATIVE);
    EXPECT_EQ(options->GetMusic(), 1);
    EXPECT_EQ(options->GetFireButtonMode(), 0);
    EXPECT_EQ(options->GetTiltAiming(), 0);
    EXPECT_EQ(options->GetEffects(), 1);
    EXPECT_TRUE(OptionsFile().empty());
    Close(screen);
}

TEST_F(OptionsAndSetups, OkKeepsTheChoicesAndWritesTheOptionsFile) {
    Options screen(false);
    Forwarder forward(&screen);
    Open(screen);
    Press(stage, screen, *ChoiceButton(screen, Options::CHOICE_MUSIC_OFF),
          OnText(*ChoiceButton(screen, Options::CHOICE_MUSIC_OFF)));
    Press(stage, screen, *ChoiceButton(screen, Options::CHOICE_EFFECTS_OFF),
          OnText(*ChoiceButton(screen, Options::CHOICE_EFFECTS_OFF)));
    EXPECT_EQ(options->GetEffects(), 0);
    EXPECT_TRUE(OptionsFile().empty());
    CRK_ButtonWidget* ok = ChoiceButton(screen, Options::kOkButtonId);
    ASSERT_NE(ok, nullptr);
    EXPECT_STREQ(ok->getText(), "OK");
    Press(stage, screen, *ok, OnText(*ok));
    EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_NEGATIVE);
    EXPECT_EQ(options->GetMusic(), 0);
    EXPECT_EQ(options->GetEffects(), 0);
    const std::string file = OptionsFile();
    ASSERT_EQ(file.size(), 32u);
    EXPECT_EQ(file[COptionsMgr::OFFSET_MUSIC], 0);
    EXPECT_EQ(file[COptionsMgr::OFFSET_EFFECTS], 0);
    // What a new run reads.
    COptionsMgr next;
    EXPECT_EQ(next.Read(), 1);
    EXPECT_EQ(next.GetMusic(), 0);
    Close(screen);
}

TEST_F(OptionsAndSetups, TheSelectedChoiceAndASelectorStepChangeOnlyWhatTheyShould) {
    Options screen(false);
    Forwarder forward(&screen);
    Open(screen);
    // Tapping the selected "on" of the effects changes nothing.
    Press(stage, screen, *ChoiceButton(screen, Options::CHOICE_EFFECTS_ON),
          OnText(*ChoiceButton(screen, Options::CHOICE_EFFECTS_ON)));
    EXPECT_EQ(options->GetEffects(), 1);
    EXPECT_TRUE(screen.isSelected(Options::CHOICE_EFFECTS_ON));
    EXPECT_FALSE(screen.isSelected(Options::CHOICE_EFFECTS_OFF));
    EXPECT_EQ(screen.GetInterrupt(), 0);
    // The "off" selector of the music, stepped on with the right key: it takes
    // the choice from its partner and clicks.
    CRK_SelectorWidget* off = screen.getSelector(Options::CHOICE_MUSIC_OFF);
    screen.setCurrentInteractableWidget(off);
    ASSERT_TRUE(off->GetInteract());
    Key(stage, screen, EVENT_UI_RIGHT);
    EXPECT_TRUE(screen.isSelected(Options::CHOICE_MUSIC_OFF));
    EXPECT_FALSE(screen.isSelected(Options::CHOICE_MUSIC_ON));
    EXPECT_EQ(options->GetMusic(), 0);
    EXPECT_TRUE(CRK_SoundManager::IsPlaying(kOptionClick));
    // Stepped off again with the left key, the pair still shows the value.
    Key(stage, screen, EVENT_UI_LEFT);
    EXPECT_TRUE(screen.isSelected(Options::CHOICE_MUSIC_OFF));
    EXPECT_FALSE(screen.isSelected(Options::CHOICE_MUSIC_ON));
    EXPECT_EQ(options->GetMusic(), 0);
    // Without the reset flag there is no reset button, and no answer 1.
    EXPECT_FALSE(screen.hasReset());
    EXPECT_EQ(ChoiceButton(screen, Options::kResetButtonId), nullptr);
    Close(screen);

    Options shell(true);
    Forwarder toShell(&shell);
    Open(shell);
    CRK_ButtonWidget* reset = ChoiceButton(shell, Options::kResetButtonId);
    ASSERT_NE(reset, nullptr);
    EXPECT_STREQ(reset->getText(), "Reset all");
    Press(stage, shell, *reset, OnText(*reset));
    EXPECT_EQ(shell.GetInterrupt(), Options::kResetAnswer);
    EXPECT_TRUE(OptionsFile().empty());
    Close(shell);
}

TEST_F(OptionsAndSetups, TheOptionsAreDrawnWithTheirLabelsAndChoices) {
    options->SetFireButtonMode(1);
    Options screen(true);
    Open(screen);
    stage.Draw(screen);
    const CRectangle r = screen.getScreenRect();
    EXPECT_COLOUR(stage.Pixel(r.x - 4, r.y - 4), kFrameCorner);
    // Each pair: the selected circle filled, its partner empty.
    const struct {
        int choice;
        uint32_t colour;
    } circles[] = {{Options::CHOICE_FIRE_BUTTON_ON, 0xFFFFFFFFu}, {Options::CHOICE_FIRE_BUTTON_OFF, 0xFF404040u},
                   {Options::CHOICE_EFFECTS_ON, 0xFFFFFFFFu},     {Options::CHOICE_EFFECTS_OFF, 0xFF404040u},
                   {Options::CHOICE_MUSIC_ON, 0xFFFFFFFFu},       {Options::CHOICE_MUSIC_OFF, 0xFF404040u}};
    for (const auto& c : circles) {
        SCOPED_TRACE(c.choice);
        const CRectangle s = ClipOf(*screen.getSelector(c.choice));
        EXPECT_COLOUR(stage.Pixel(s.x + 8, s.y + s.height / 2), c.colour);
    }
    // The labels, right-aligned in their column, above their choices.
    const std::vector<CTextWidget*> texts = WidgetsOf<CTextWidget>(screen, CTextWidget::kTextClassId);
    std::vector<std::string> shown;
    for (CTextWidget* t : texts) shown.push_back(t->GetText() ? t->GetText() : "");
    EXPECT_EQ(shown, (std::vector<std::string>{"Soon", "Fire:  ", "Effects:  ", "Music:  "}));
    const CRectangle label = ClipOf(*texts[3]);
    const CRectangle on = ClipOf(*ChoiceButton(screen, Options::CHOICE_MUSIC_ON));
    EXPECT_LE(label.y + label.height, on.y);
    // Its colon, before the two blanks that end it.
    EXPECT_COLOUR(stage.Pixel(label.x + label.width - 20, label.y + label.height / 2), 0xFFFFFFFFu);
    EXPECT_COLOUR(stage.Pixel(label.x + label.width - 12, label.y + label.height / 2), kFrameInside);
    Close(screen);
}

TEST_F(OptionsAndSetups, AFreshTripPreselectsTheFirstRegionAndRefusesALockedDifficulty) {
    CRK_HuntingTripScreen screen;
    Forwarder forward(&screen);
    Open(screen);
    EXPECT_EQ(screen.getRegionCarousel()->getSelected(), 0);
    EXPECT_EQ(screen.getDifficultyCarousel()->getSelected(), 0);
    EXPECT_EQ(screen.getWeaponCarousel()->getSelectedId(), Weapon::WEAPON_BOLT_RIFLE);
    EXPECT_TRUE(screen.isStartEnabled());
    EXPECT_FALSE(screen.getDifficultyCarousel()->isUnlocked(1));
    EXPECT_FALSE(screen.getRegionCarousel()->isUnlocked(1));
    EXPECT_EQ(CRK_HuntingTripScreen::getDiffOnCurrentLevel(0), 1);
    // The region has the focus; down to the difficulty, right to a locked one.
    EXPECT_TRUE(screen.getRegionCarousel()->GetInteract());
    Key(stage, screen, EVENT_UI_DOWN);
    ASSERT_TRUE(screen.getDifficultyCarousel()->GetInteract());
    Step(screen, EVENT_UI_RIGHT);
    EXPECT_EQ(screen.getDifficultyCarousel()->getSelected(), 1);
    EXPECT_FALSE(screen.isStartEnabled());
    // The region's second difficulty is locked too, so the region is.
    EXPECT_FALSE(screen.getRegionCarousel()->isUnlocked(0));
    // Drawn: the locked difficulty and region show the lock over their pictures.
    DrawClipped(screen);
    EXPECT_COLOUR(MiddleColour(stage, *screen.getDifficultyCarousel()), 0xFF00FFFFu);
    EXPECT_COLOUR(MiddleColour(stage, *screen.getRegionCarousel()), 0xFF00FFFFu);
    const CRectangle region = ClipOf(*screen.getRegionCarousel());
    EXPECT_COLOUR(stage.Pixel(region.x + region.width / 2 - 20, region.y + region.height / 2), 0xFF305030u);
    EXPECT_COLOUR(MiddleColour(stage, *screen.getWeaponCarousel()), 0xFF886644u);
    // The start button refuses it, even when asked directly.
    Press(stage, screen, *screen.getStartButton(), OnText(*screen.getStartButton()));
    screen.HandleEvent(EVENT_WIDGET_ACTIVATED, reinterpret_cast<uintptr_t>(screen.getStartButton()), 0);
    EXPECT_EQ(screen.GetInterrupt(), 0);
    EXPECT_FALSE(GetPlayerData()->GetGameDayData().IsRunning());
    // Back answers 2.
    Key(stage, screen, EVENT_UI_BACK);
    EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_NEGATIVE);
    Close(screen);
}

TEST_F(OptionsAndSetups, TheTripStartsWithTheFurthestOpenLevelAndTheChosenWeaponType) {
    CRK_UnlocksMgr& unlocks = GetPlayerData()->GetUnlockMgr();
    // Levels 1 and 2 open the Midwest's second and third difficulties and the
    // first of Northern Europe.
    ASSERT_TRUE(unlocks.AddPoints(1000, 0, 0));
    ASSERT_TRUE(unlocks.AddPoints(2000, 0, 1));
    CRK_HuntingTripScreen screen;
    Forwarder forward(&screen);
    Open(screen);
    EXPECT_EQ(screen.getRegionCarousel()->getSelected(), 1);
    EXPECT_EQ(screen.getDifficultyCarousel()->getSelected(), 0);
    EXPECT_EQ(CRK_HuntingTripScreen::getDiffOnCurrentLevel(0), 3);
    // Northern Europe's second difficulty is locked; the Midwest's is open.
    EXPECT_FALSE(screen.getDifficultyCarousel()->isUnlocked(1));
    EXPECT_TRUE(screen.getRegionCarousel()->isUnlocked(0));
    // The weapon: a locked one stops the start, the eighth picture (type 7,
    // always open) starts it.
    Key(stage, screen, EVENT_UI_DOWN);
    Key(stage, screen, EVENT_UI_DOWN);
    ASSERT_TRUE(screen.getWeaponCarousel()->GetInteract());
    Step(screen, EVENT_UI_RIGHT);
    EXPECT_EQ(screen.getWeaponCarousel()->getSelectedId(), 1);
    EXPECT_FALSE(screen.isStartEnabled());
    Step(screen, EVENT_UI_RIGHT, 6);
    EXPECT_EQ(screen.getWeaponCarousel()->getSelectedId(), Weapon::WEAPON_X_RIFLE);
    EXPECT_TRUE(screen.isStartEnabled());
    Press(stage, screen, *screen.getStartButton(), OnText(*screen.getStartButton()));
    EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_POSITIVE);
    EXPECT_EQ(manager->GetGameType(), GamePlayTypes::GAME_TYPE_HUNTING_TRIP);
    const CRK_BasicGameData& trip = GetPlayerData()->GetGameDayData();
    EXPECT_TRUE(trip.IsRunning());
    EXPECT_EQ(trip.GetLocation(), GamePlayTypes::LOCATION_NORTHERN_EUROPE);
    EXPECT_EQ(trip.GetDifficulty(), 0);
    ASSERT_NE(manager->GetCurWeapon(), nullptr);
    // Its place in the player's list (0, 7, 8, 9) is 1: the type went over.
    EXPECT_EQ(manager->GetCurWeapon()->GetType(), Weapon::WEAPON_X_RIFLE);
    EXPECT_EQ(trip.GetWeaponIndex(), 1);
    Close(screen);
}

TEST_F(OptionsAndSetups, TheQuickGameHoldsLearnToPlayToItsFirstPicturesAndStartsTheChosenGame) {
    CRK_QuickGameScreen screen;
    Forwarder forward(&screen);
    Open(screen);
    EXPECT_EQ(screen.getRegionCarousel()->getCount(), 4);
    EXPECT_EQ(screen.getWeaponCarousel()->getCount(), 10);
    // A locked region stops the start and is refused.
    Key(stage, screen, EVENT_UI_DOWN);
    Key(stage, screen, EVENT_UI_DOWN);
    ASSERT_TRUE(screen.getRegionCarousel()->GetInteract());
    Step(screen, EVENT_UI_RIGHT);
    EXPECT_EQ(screen.getRegionCarousel()->getSelected(), 1);
    EXPECT_FALSE(screen.isStartEnabled());
    screen.HandleEvent(EVENT_WIDGET_ACTIVATED, reinterpret_cast<uintptr_t>(screen.getStartButton()), 0);
    EXPECT_EQ(screen.GetInterrupt(), 0);
    EXPECT_FALSE(GetPlayerData()->GetQuickGameData().IsRunning());
    // Learn to play: region and weapon back to their first pictures and held
    // there; the start is open.
    Key(stage, screen, EVENT_UI_UP);
    Key(stage, screen, EVENT_UI_UP);
    ASSERT_TRUE(screen.getKindCarousel()->GetInteract());
    Step(screen, EVENT_UI_RIGHT);
    EXPECT_EQ(screen.getRegionCarousel()->getSelected(), 0);
    EXPECT_EQ(screen.getRegionCarousel()->getCount(), 1);
    EXPECT_EQ(screen.getWeaponCarousel()->getCount(), 1);
    EXPECT_TRUE(screen.isStartEnabled());
    Key(stage, screen, EVENT_UI_DOWN);
    Step(screen, EVENT_UI_RIGHT);
    EXPECT_EQ(screen.getWeaponCarousel()->getSelected(), 0);
    // Back to the quick game frees them again.
    Key(stage, screen, EVENT_UI_UP);
    Step(screen, EVENT_UI_LEFT);
    EXPECT_EQ(screen.getRegionCarousel()->getCount(), 4);
    EXPECT_EQ(screen.getWeaponCarousel()->getCount(), 10);
    // A quick game with the ninth weapon (type 8) in the first region.
    Key(stage, screen, EVENT_UI_DOWN);
    Step(screen, EVENT_UI_RIGHT, 8);
    EXPECT_EQ(screen.getWeaponCarousel()->getSelectedId(), Weapon::WEAPON_50_PISTOL);
    EXPECT_TRUE(screen.isStartEnabled());
    DrawClipped(screen);
    EXPECT_COLOUR(MiddleColour(stage, *screen.getKindCarousel()), 0xFF446688u);
    EXPECT_COLOUR(MiddleColour(stage, *screen.getRegionCarousel()), 0xFF305030u);
    Press(stage, screen, *screen.getStartButton(), OnText(*screen.getStartButton()));
    EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_POSITIVE);
    EXPECT_EQ(manager->GetGameType(), GamePlayTypes::GAME_TYPE_QUICK_GAME);
    EXPECT_TRUE(GetPlayerData()->GetQuickGameData().IsRunning());
    EXPECT_EQ(GetPlayerData()->GetQuickGameData().GetLocation(), 0);
    EXPECT_EQ(manager->GetCurWeapon()->GetType(), Weapon::WEAPON_50_PISTOL);
    Close(screen);
}

TEST_F(OptionsAndSetups, LearnToPlayStartsItsOwnGameWithTheFirstWeapon) {
    CRK_QuickGameScreen screen;
    Forwarder forward(&screen);
    Open(screen);
    Step(screen, EVENT_UI_RIGHT);
    ASSERT_EQ(screen.getKindCarousel()->getSelected(), CRK_QuickGameScreen::KIND_LEARN_TO_PLAY);
    Press(stage, screen, *screen.getStartButton(), OnText(*screen.getStartButton()));
    EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_POSITIVE);
    EXPECT_EQ(manager->GetGameType(), GamePlayTypes::GAME_TYPE_LEARN_TO_PLAY);
    const CRK_BasicGameData& record = GetPlayerData()->GetLearnToPlayData();
    EXPECT_TRUE(record.IsRunning());
    EXPECT_EQ(record.GetLocation(), 0);
    EXPECT_EQ(record.GetDifficulty(), 0);
    EXPECT_EQ(manager->GetCurWeapon()->GetType(), Weapon::WEAPON_BOLT_RIFLE);
    EXPECT_FALSE(GetPlayerData()->GetQuickGameData().IsRunning());
    Close(screen);
}
