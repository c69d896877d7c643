// The progression screens on the real 2D renderer over the game context's
// records: the award pop-up for each kind of award, the achievements list and its
// count, the hunter profile's purchases undone by back and kept (and saved) by
// OK, the trophy wall's records in slot order, the equipment and weapon lists,
// and each drawn at 480 x 320.
#include "ScreenTestParts.h"

#include "../data/GameplayBytes.h"
#include "engine3d/host/CVelmor.h"
#include "game/CRK_SoundManager.h"
#include "game/animals/AnimalInstance.h"
#include "game/data/CRK_AnimalsData.h"
#include "game/data/CRK_PlayerData.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/frontend/CRK_ImageWidgets.h"
#include "game/frontend/CRK_ProgressionScreens.h"
#include "game/frontend/CRK_SelectorWidget.h"
#include "game/frontend/CRK_TableWidget.h"
#include "game/hunt/Weapon.h"
#include "platform/resource/JDataInputStream.h"
#include "ui/widgets/CPageWidget.h"
#include "ui/widgets/CTextWidget.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace frontend_test;
using namespace screen_test;

// Used twice: Extra puts this sound's resource into the stage, and the pop-up test asks whether it
// is playing. Both must name the same sound, or the check would look for one the stage was never
// given.
constexpr int kAwardSound = CRK_AchievementScreen::kAwardSound;

// The stage's colours of the pictures the screens show.
constexpr uint32_t kAchievementColour = 0xFFEE8800u;
// The picture of achievement 8 has a colour of its own, so the pop-up test can tell that the
// picture follows the achievement's id; achievement 0 is expected in kAchievementColour.
constexpr uint32_t kFullSkillsColour = 0xFF00EE88u;
constexpr uint32_t kEquipmentColour = 0xFF8800EEu;
// The pop-up and the weapon list are expected to show different pictures of a weapon, hence this
// colour and kWeaponListColour.
constexpr uint32_t kWeaponColour = 0xFF00CCCCu;
constexpr uint32_t kAwardedColour = 0xFF00FF00u;
constexpr uint32_t kOpenColour = 0xFFFF0000u;
constexpr uint32_t kLockColour = 0xFF00FFFFu;
constexpr uint32_t kWeaponListColour = 0xFF0066FFu;

// Text handed to the stage's constructor, so the resources exist before any screen asks for them.
// Only weapon type 0 gets a tuning here; its three values come back in the weapon list test as
// range 90, shots 5 and bonus 7.
std::string Extra() {
    return MainConfig() + Sound(CRK_SoundManager::SOUND_TO_RESOURCE_REFLECTION[kAwardSound]) +
           ConfigResource(static_cast<uint32_t>(Weapon::WEAPON_TYPE_2_CFG_RES_ID[0]),
                          "EFFECTIVE_RANGE = 100\nNUM_OF_SHOTS = 5\nDIFFICULTY_BONUS = 7\n");
}

// The class id is compared before the cast, so a null pointer or a widget of another class gives
// "?" and the string comparison in the test fails instead of reading through a wrong type.
const char* TextOf(CUIWidget* w) {
    return w && w->GetClassId() == CTextWidget::kTextClassId ? static_cast<CTextWidget*>(w)->GetText() : "?";
}

// The page's children that are tables (its records), in order.
std::vector<CRK_TableWidget*> RecordsOf(CPageWidget& page) {
    // Only direct children are visited, so a table nested inside a record does not count as a
    // record, and widgets of other classes are skipped without leaving a gap in the indexes. The
    // pointers are borrowed from the page and are good only while the screen keeps its widgets.
    std::vector<CRK_TableWidget*> out;
    for (CUIWidget* c = page.GetFirstChild(); c; c = page.GetNextChild(c))
        if (c->GetClassId() == CRK_TableWidget::kClassId) out.push_back(static_cast<CRK_TableWidget*>(c));
    return out;
}

// Builds the bytes of an animal already shot: no health left and the killed flag set. The id also
// goes into the kill time, so animals with different ids differ there too.
gameplay_bytes::Animal Kill(int id, int type, int category, int weight) {
    gameplay_bytes::Animal a;
    a.id = id;
    a.type = type;
    a.category = category;
    // The record holds the weight scaled by 4096: a weight of 250 is stored as 1024000.
    a.weight = weight * 4096;
    a.health = 0;
    a.startHealth = 3;
    a.killed = 1;
    a.killTime = 1000 + id;
    a.antlers = 10;
    return a;
}

// Fixture for the tests that need a stage. GoogleTest builds a new one for each test, so awards,
// points and trophies do not carry over from test to test; they do carry over between the rounds
// of a loop inside one test. The stage is a member and is therefore complete before SetUp runs.
class Progression : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so the bodies can use the stage
        // and player without checking them again.
        ASSERT_TRUE(stage.ok()) << stage.error;
        m_velmor = CVelmor::GetInstance();
        player = GetPlayerData();
        ASSERT_NE(player, nullptr);
    }
    // Runs before the members are destroyed, so the instance is deleted while the stage still
    // exists. It also runs after a failed SetUp; the pointer is then still null if the stage was
    // not ready, and deleting null does nothing.
    void TearDown() override { delete m_velmor; }

    // The animals as the records of a finished day offer them to the wall.
    void Trophies(const std::vector<gameplay_bytes::Animal>& animals) {
        // This vector owns the animals, while the one below only points at them. They are
        // destroyed when the function returns, although the tests read the player's trophies after
        // that.
        std::vector<std::unique_ptr<AnimalInstance>> owned;
        Vector<AnimalInstance*> offered;
        for (const auto& a : animals) {
            std::unique_ptr<AnimalInstance> animal(CRK_AnimalsData::CreateAnimal(AnimalDescriptor{a.type, a.category}, a.id));
            // A fatal assertion in a helper leaves only the helper, not the test that called it.
            // Both callers therefore assert the trophy count straight afterwards.
            ASSERT_NE(animal, nullptr);
            const std::string record = gameplay_bytes::Record(a);
            // The stream is given a pointer into the string, so the record is kept in a named
            // local that outlives the reading.
            JDataInputStream in(const_cast<char*>(record.data()), static_cast<int>(record.size()), 14);
            ASSERT_TRUE(animal->Read(in));
            // The raw pointer has to be taken before the move in the next statement, which leaves
            // the local unique_ptr null; in the other order the wall would be offered null
            // pointers.
            offered.addElement(animal.get());
            owned.push_back(std::move(animal));
        }
        player->UpdateTrophys(offered);
        offered.removeAllElements();
    }

    FrontendStage stage{{20, 14, 16, 18, 12}, 480, 320, Extra()};
    CRK_PlayerData* player = nullptr;

private:
    CVelmor* m_velmor = nullptr;
};

}  // namespace

// Needs no fixture, because the formatter works on its arguments alone. An unsupported conversion
// uses up no number: in "%s %d %n" the 5 goes to the %d, not to the %s before it. When the numbers
// run out, the remaining conversions stay as text, and surplus numbers are ignored. A doubled
// percent sign becomes one even with no numbers, and a lone one at the end is kept.
TEST(ProgressionFormat, OnlyNumberConversionsOfAPackTextAreFilledIn) {
    const struct {
        const char* text;
        std::vector<int> numbers;
        const char* out;
    } cases[] = {
        {"Achievements %d/%d", {3, 13}, "Achievements 3/13"},
        {"%i of %u", {1, 2}, "1 of 2"},
        // Conversions that would read what was never passed stay as they are.
        {"%s %d %n", {5}, "%s 5 %n"},
        {"%d %d %d", {1}, "1 %d %d"},
        {"100%% sure", {}, "100% sure"},
        {"ends with %", {7}, "ends with %"},
        {"", {1}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CStrWChar out = CRK_FormatNumbers(c.text, c.numbers.data(), static_cast<int>(c.numbers.size()));
        // A null buffer is read as the empty string, so the case with empty text passes whichever
        // of the two the formatter returns.
        EXPECT_STREQ(out.GetBuffer() ? out.GetBuffer() : "", c.out);
    }
    // A null text with no numbers must give an empty string.
    EXPECT_EQ(CRK_FormatNumbers(nullptr, nullptr, 0).GetLength(), 0);
}

// One round for each row of the table: a new pop-up is built, given its award, opened, drawn and
// dismissed with OK. The meaning of a depends on the kind: an achievement, equipment or weapon
// index, or the region for a level. Only the level uses b, as its difficulty.
TEST_F(Progression, ThePopUpShowsThePictureAndNameOfEachAward) {
    const struct {
        const char* what;
        CRK_AchievementScreen::eKind kind;
        int a, b;
        int width;
        uint32_t colour;
        const char* text;
    } cases[] = {
        {"an achievement", CRK_AchievementScreen::KIND_ACHIEVEMENT, 8, 0, 320, kFullSkillsColour, "Master"},
        {"another achievement", CRK_AchievementScreen::KIND_ACHIEVEMENT, 0, 0, 320, kAchievementColour, "Bullseye"},
        {"equipment", CRK_AchievementScreen::KIND_EQUIPMENT, 1, 0, 320, kEquipmentColour, "Scope"},
        {"a weapon", CRK_AchievementScreen::KIND_WEAPON, 5, 0, 360, kWeaponColour, "AK"},
        {"a level", CRK_AchievementScreen::KIND_LEVEL, 2, 1, 320, 0xFF303030u, "New level"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Ends what the round before left playing, so that the check below can be met only by the
        // sound of the new pop-up.
        stage.player->Stop(0);
        CRK_AchievementScreen screen;
        // The award sound starts with the pop-up.
        EXPECT_TRUE(CRK_SoundManager::IsPlaying(kAwardSound));
        // The award is set after the constructor, which has already started the sound, and before
        // Open, after which the width, line and picture are read.
        switch (c.kind) {
        case CRK_AchievementScreen::KIND_ACHIEVEMENT: screen.setAchievement(c.a); break;
        case CRK_AchievementScreen::KIND_EQUIPMENT: screen.setEquipment(c.a); break;
        case CRK_AchievementScreen::KIND_WEAPON: screen.setWeapon(c.a); break;
        default: screen.setLevel(c.a, c.b); break;
        }
        Forwarder forward(&screen);
        Open(screen);
        EXPECT_EQ(screen.getWidth(), c.width);
        const std::vector<CRK_RedLineWidget*> lines = WidgetsOf<CRK_RedLineWidget>(screen);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_STREQ(lines[0]->getText(), c.text);
        // The body cell of the layout holds a table of its own, and the picture is that table's
        // first cell.
        CUIWidget* picture = screen.getLayoutTable() ? static_cast<CRK_TableWidget*>(
                                                           screen.getLayoutTable()->getWidget(CRK_WidgetScreen::LAYOUT_BODY, 0))
                                                           ->getWidget(0, 0)
                                                     : nullptr;
        ASSERT_NE(picture, nullptr);
        if (c.kind == CRK_AchievementScreen::KIND_LEVEL) {
            // The class id is asserted before the casts below. For the level row, 2 and 1 must
            // arrive as region 2 and difficulty 1, in that order.
            ASSERT_EQ(picture->GetClassId(), CRK_LevelDiffWidget::kClassId);
            EXPECT_EQ(static_cast<CRK_LevelDiffWidget*>(picture)->getRegion(), c.a);
            EXPECT_EQ(static_cast<CRK_LevelDiffWidget*>(picture)->getDifficulty(), c.b);
        }
        // Drawn: the picture above the line, the line's red ends, the frame.
        stage.Draw(screen);
        const CRectangle p = ClipOf(*picture);
        const CRectangle l = ClipOf(*lines[0]);
        EXPECT_LE(p.y + p.height, l.y);
        // A level's badge has the region picture in its middle, so its own colour is looked for 45
        // pixels left of the centre; the other kinds show theirs in the middle.
        if (c.kind == CRK_AchievementScreen::KIND_LEVEL) {
            // The badge's frame, left of the region picture it holds.
            EXPECT_COLOUR(stage.Pixel(p.x + p.width / 2 - 45, p.y + p.height / 2), c.colour);
        } else {
            EXPECT_COLOUR(MiddleColour(stage, *picture), c.colour);
        }
        EXPECT_COLOUR(stage.Pixel(l.x + 2, l.y + 10), 0xFFAA0000u);
        const CRectangle r = screen.getScreenRect();
        EXPECT_COLOUR(stage.Pixel(r.x - 4, r.y - 4), kFrameCorner);
        // OK answers 2.
        const std::vector<CRK_ButtonWidget*> buttons = WidgetsOf<CRK_ButtonWidget>(screen);
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_STREQ(buttons[0]->getText(), "OK");
        Press(stage, screen, *buttons[0], OnText(*buttons[0]));
        EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_NEGATIVE);
        Close(screen);
    }
    // The back key dismisses it too.
    CRK_AchievementScreen screen;
    screen.setAchievement(3);
    Open(screen);
    // The event goes straight to the screen, without a Forwarder; the 1 says that the screen
    // handled it.
    EXPECT_EQ(screen.HandleEvent(EVENT_UI_BACK, 0, 0), 1);
    EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_NEGATIVE);
    Close(screen);
}

TEST_F(Progression, TheAchievementsListCountsAndMarksWhatWasAwarded) {
    CAchievements& achievements = player->GetAchievements();
    // Reached out of order on purpose: the list must still run by id, so record 0 is "Bullseye"
    // and record 8 is "Master", the same names the pop-up gives for those ids.
    for (int id : {12, 0, 8}) ASSERT_TRUE(achievements.OnReach(id));
    CRK_AchievementsScreen screen;
    Forwarder forward(&screen);
    Open(screen);
    EXPECT_STREQ(screen.getCaption(), "Awards 3/13");
    const std::vector<CTextWidget*> texts = WidgetsOf<CTextWidget>(screen, CTextWidget::kTextClassId);
    ASSERT_FALSE(texts.empty());
    EXPECT_STREQ(texts[0]->GetText(), "Awards 3/13");
    ASSERT_NE(screen.getPage(), nullptr);
    const std::vector<CRK_TableWidget*> records = RecordsOf(*screen.getPage());
    ASSERT_EQ(records.size(), 13u);
    // A record has its mark in column 0 and a nested table in column 1, with the name in row 0 and
    // the description in row 1.
    CRK_TableWidget* names = static_cast<CRK_TableWidget*>(records[0]->getWidget(0, 1));
    EXPECT_STREQ(TextOf(names->getWidget(0, 0)), "Bullseye");
    EXPECT_STREQ(TextOf(names->getWidget(1, 0)), "Hit the zone.");
    names = static_cast<CRK_TableWidget*>(records[8]->getWidget(0, 1));
    EXPECT_STREQ(TextOf(names->getWidget(0, 0)), "Master");

    // Drawn: the first records' marks, awarded green and open red, in view.
    stage.Draw(screen);
    // Ids 0, 8 and 12 were reached, so record 0 is green while records 1 and 2 are red.
    EXPECT_COLOUR(MiddleColour(stage, *records[0]->getWidget(0, 0)), kAwardedColour);
    EXPECT_COLOUR(MiddleColour(stage, *records[1]->getWidget(0, 0)), kOpenColour);
    EXPECT_COLOUR(MiddleColour(stage, *records[2]->getWidget(0, 0)), kOpenColour);
    const CRectangle r = screen.getScreenRect();
    EXPECT_COLOUR(stage.Pixel(r.x - 4, r.y - 4), kFrameCorner);
    // The list is longer than the page: down scrolls it, the focus stays on OK.
    CRK_ButtonWidget* ok = WidgetsOf<CRK_ButtonWidget>(screen).at(0);
    EXPECT_TRUE(ok->GetInteract());
    const int before = screen.getPage()->m_scrollY;
    Key(stage, screen, EVENT_UI_DOWN);
    // Since OK is the only widget here that takes the focus, the down key has nowhere to move it
    // and scrolls the page instead.
    EXPECT_GT(screen.getPage()->m_scrollY, before);
    EXPECT_TRUE(ok->GetInteract());
    EXPECT_EQ(screen.GetInterrupt(), 0);
    // The awarded twelfth, scrolled to the end.
    for (int i = 0; i < 40; ++i) Key(stage, screen, EVENT_UI_DOWN);
    // The colours are read from the last frame drawn, so the list must be drawn again after
    // scrolling. The 40 key presses are meant to be more than the way to the end; the surplus ones
    // must leave the last record in view.
    stage.Draw(screen);
    EXPECT_COLOUR(MiddleColour(stage, *records[12]->getWidget(0, 0)), kAwardedColour);
    Press(stage, screen, *ok, OnText(*ok));
    EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_NEGATIVE);
    Close(screen);
}

// Buys the same two levels in both rounds and leaves once by back and once by OK. One skill point
// is 10000 earned points, and each level costs twice the one before: 1, 2, 4, 8, 16.
TEST_F(Progression, TheProfileBuysLevelsThatBackUndoesAndOkKeepsAndSaves) {
    // Back has to come first: both rounds share one stage, and the file saved by the OK round
    // would break the check that back writes nothing.
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "OK" : "back");
        // Puts levels and points back to the start, since the player belongs to the stage and
        // outlives the round.
        player->reset();
        // Three skill points and a half.
        player->AddEarnedPoints(35000);
        CRK_HunterProfileScreen screen;
        Forwarder forward(&screen);
        Open(screen);
        // Only whole skill points are shown: 35000 / 10000 gives 3, and the remaining 5000 stays
        // in the record unseen.
        EXPECT_STREQ(screen.getPointsText(), "3");
        for (int s = 0; s < CRK_HunterProfileScreen::SKILL_COUNT; ++s) {
            EXPECT_STREQ(screen.getCostText(s), "01");
            EXPECT_TRUE(screen.getBuyButton(s)->GetInteractable());
            EXPECT_EQ(screen.getSkillSelector(s)->getCount(), 5);
        }
        // Skill 0 twice (1 + 2 points): nothing is left for another level.
        Press(stage, screen, *screen.getBuyButton(0), OnText(*screen.getBuyButton(0)));
        EXPECT_EQ(player->GetSkillLevel(0), 1);
        // After the first purchase 25000 points are left, enough for the second level at 20000, so
        // the button keeps the focus and can be pressed again at once.
        EXPECT_TRUE(screen.getBuyButton(0)->GetInteract());
        Press(stage, screen, *screen.getBuyButton(0), OnText(*screen.getBuyButton(0)));
        EXPECT_EQ(player->GetSkillLevel(0), 2);
        // 35000 - 10000 - 20000 = 5000. That is less than one skill point, so the screen shows "0"
        // and even the skills still at level 0, which cost 1, can no longer be bought.
        EXPECT_EQ(player->GetPoints(), 5000);
        EXPECT_EQ(screen.GetInterrupt(), 0);
        EXPECT_STREQ(screen.getPointsText(), "0");
        EXPECT_STREQ(screen.getCostText(0), "04");
        EXPECT_EQ(screen.getSkillSelector(0)->getPosition(), 2);
        // Every buy button is shown disabled now, and the focus went on to OK.
        for (int s = 0; s < CRK_HunterProfileScreen::SKILL_COUNT; ++s) {
            EXPECT_FALSE(screen.getBuyButton(s)->GetInteractable());
            EXPECT_TRUE(screen.getBuyButton(s)->GetVisible());
        }
        // OK is the last button in the screen's widget order, after the buy buttons.
        CRK_ButtonWidget* ok = WidgetsOf<CRK_ButtonWidget>(screen).back();
        EXPECT_STREQ(ok->getText(), "OK");
        EXPECT_TRUE(ok->GetInteract());
        // A press on a disabled button buys nothing.
        Press(stage, screen, *screen.getBuyButton(1), OnText(*screen.getBuyButton(1)));
        EXPECT_EQ(player->GetSkillLevel(1), 0);

        // Drawn: the caption's frame and the first row's two filled circles.
        stage.Draw(screen);
        const CRectangle r = screen.getScreenRect();
        EXPECT_COLOUR(stage.Pixel(r.x - 4, r.y - 4), kFrameCorner);
        const CRectangle circles = ClipOf(*screen.getSkillSelector(0));
        const int cy = circles.y + circles.height / 2;
        // The circles are read at steps of 16 pixels, at 8, 24 and 40 from the left edge: level 2
        // fills the first two and leaves the third empty.
        EXPECT_COLOUR(stage.Pixel(circles.x + 8, cy), 0xFFFFFFFFu);
        EXPECT_COLOUR(stage.Pixel(circles.x + 24, cy), 0xFFFFFFFFu);
        EXPECT_COLOUR(stage.Pixel(circles.x + 40, cy), 0xFF404040u);

        const std::string file = stage.data.dir.file("gpm_data_4.bin");
        if (keep) {
            Press(stage, screen, *ok, OnText(*ok));
            EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_POSITIVE);
            EXPECT_EQ(player->GetSkillLevel(0), 2);
            EXPECT_EQ(player->GetPoints(), 5000);
            // Saved at once: a new run reads the levels bought.
            EXPECT_TRUE(screen.wasSaved());
            // A second manager loads from the stage's files, so the values it returns prove that
            // the purchase was written and not merely kept in the running player.
            GamePlayManager next;
            next.Load();
            EXPECT_EQ(next.GetPlayerData().GetSkillLevel(0), 2);
            EXPECT_EQ(next.GetPlayerData().GetPoints(), 5000);
        } else {
            screen.HandleEvent(EVENT_UI_BACK, 0, 0);
            // Gives the executor a turn before the checks, so that work the event may have left to
            // it is done by then.
            stage.executor.Pass();
            EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_NEGATIVE);
            EXPECT_EQ(player->GetSkillLevel(0), 0);
            // Both purchases are taken back together: the level returns to 0, all 30000 points
            // spent are refunded, and the text on the still open screen follows.
            EXPECT_EQ(player->GetPoints(), 35000);
            EXPECT_STREQ(screen.getPointsText(), "3");
            EXPECT_TRUE(TempDir::read(file).empty());
        }
        Close(screen);
    }
}

TEST_F(Progression, TheProfileHidesTheBuyButtonOfASkillAtTheTop) {
    player->reset();
    // 1 + 2 + 4 + 8 + 16 skill points: skill 3 to the top.
    player->AddEarnedPoints(310000);
    CRK_HunterProfileScreen screen;
    Forwarder forward(&screen);
    Open(screen);
    // The presses cost 10000, 20000, 40000, 80000 and 160000 points, together exactly the 310000
    // given. The button must stay usable up to the fifth press, even though the last one takes the
    // balance to 0.
    for (int i = 0; i < 5; ++i) Press(stage, screen, *screen.getBuyButton(3), OnText(*screen.getBuyButton(3)));
    EXPECT_EQ(player->GetSkillLevel(3), 5);
    EXPECT_EQ(player->GetPoints(), 0);
    // At the top level the button disappears and the cost is blank, unlike a level that is merely
    // too dear, whose button stays visible but disabled.
    EXPECT_FALSE(screen.getBuyButton(3)->GetVisible());
    EXPECT_FALSE(screen.getBuyButton(3)->GetInteractable());
    EXPECT_STREQ(screen.getCostText(3), "");
    EXPECT_EQ(screen.getSkillSelector(3)->getPosition(), 5);
    Close(screen);
}

TEST_F(Progression, AnEmptyTrophyWallShowsOnlyItsText) {
    CRK_TrophyWallScreen screen;
    Open(screen);
    EXPECT_EQ(screen.getRecordCount(), 0);
    // With no slot filled, even list position 0 has no slot behind it and gives -1.
    EXPECT_EQ(CRK_TrophyWallScreen::getAnimalIdxByValidIdx(0), -1);
    ASSERT_NE(screen.getPage(), nullptr);
    CUIWidget* only = screen.getPage()->GetFirstChild();
    ASSERT_NE(only, nullptr);
    // The text is the page's sole child, so no empty record is left on the wall.
    EXPECT_EQ(screen.getPage()->GetNextChild(only), nullptr);
    EXPECT_STREQ(TextOf(only), "No trophies.");
    // The OK button is all there is to press.
    const std::vector<CRK_ButtonWidget*> buttons = WidgetsOf<CRK_ButtonWidget>(screen);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_STREQ(buttons[0]->getText(), "OK");
    Close(screen);
}

TEST_F(Progression, TheTrophyWallListsTheFilledSlotsAndAnswersTheChosenOne) {
    // A buck (slot 0) and a bear (slot 2); a smaller buck loses to the first.
    Trophies({Kill(0, 2, 1, 250), Kill(1, 0, 2, 200), Kill(2, 0, 1, 100)});
    ASSERT_EQ(player->GetTrophysAnimalsCount(), 2);
    // Turns a position in the list into a trophy slot by passing over empty slots: slots 0 and 2
    // are filled, so position 1 gives slot 2. A position past the end or below zero gives -1. The
    // bear was offered first but is listed second, because the slots set the order.
    EXPECT_EQ(CRK_TrophyWallScreen::getAnimalIdxByValidIdx(0), 0);
    EXPECT_EQ(CRK_TrophyWallScreen::getAnimalIdxByValidIdx(1), 2);
    EXPECT_EQ(CRK_TrophyWallScreen::getAnimalIdxByValidIdx(2), -1);
    EXPECT_EQ(CRK_TrophyWallScreen::getAnimalIdxByValidIdx(-1), -1);
    // Both rounds show the same two trophies, each on a new screen, so an answer left over from
    // the first round cannot reach the second.
    for (const char* how : {"record", "back"}) {
        SCOPED_TRACE(how);
        CRK_TrophyWallScreen screen;
        Forwarder forward(&screen);
        Open(screen);
        ASSERT_EQ(screen.getRecordCount(), 2);
        const std::vector<CRK_TableWidget*> records = RecordsOf(*screen.getPage());
        ASSERT_EQ(records.size(), 2u);
        const char* const names[] = {"Buck", "Bear"};
        for (int n = 0; n < 2; ++n) {
            CRK_ButtonWidget* button = screen.getRecordButton(n);
            ASSERT_NE(button, nullptr);
            // Each record has three rows: the button with the animal's name, its description, and
            // the hint.
            EXPECT_EQ(records[n]->getWidget(0, 0), button);
            EXPECT_STREQ(button->getText(), names[n]);
            // The string is kept in a local so that its buffer is still alive when it is compared
            // in the next statement.
            const CStrWChar description = player->GetTrophy(CRK_TrophyWallScreen::getAnimalIdxByValidIdx(n))->getDescription();
            EXPECT_STREQ(TextOf(records[n]->getWidget(1, 0)), description.GetBuffer());
            EXPECT_STREQ(TextOf(records[n]->getWidget(2, 0)), "Tap to watch.");
        }
        // Drawn: the names' glyphs in order down the wall.
        stage.Draw(screen);
        const CRectangle first = ClipOf(*screen.getRecordButton(0));
        const CRectangle second = ClipOf(*screen.getRecordButton(1));
        EXPECT_LT(first.y + first.height, second.y);
        EXPECT_COLOUR(stage.Pixel(first.x + 4, first.y + first.height / 2), 0xFFFFFFFFu);
        EXPECT_COLOUR(stage.Pixel(second.x + 4, second.y + second.height / 2), 0xFFFFFFFFu);
        if (std::string(how) == "record") {
            Press(stage, screen, *screen.getRecordButton(1), OnText(*screen.getRecordButton(1)));
            EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_POSITIVE);
            // The answer is the position in the list, here 1 for the bear, and not its slot, which
            // is 2; getAnimalIdxByValidIdx leads from one to the other.
            EXPECT_EQ(screen.getChosenTrophy(), 1);
        } else {
            Key(stage, screen, EVENT_UI_BACK);
            EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_NEGATIVE);
            EXPECT_EQ(screen.getChosenTrophy(), -1);
        }
        Close(screen);
    }
}

TEST_F(Progression, AFullTrophyWallScrollsItsPageToTheFocusedRecord) {
    std::vector<gameplay_bytes::Animal> kinds;
    // One animal for each type from 0 to 6, so that no two compete for a slot and all seven are
    // kept.
    for (int type = 0; type <= 6; ++type) kinds.push_back(Kill(type, type, 2, 150));
    Trophies(kinds);
    ASSERT_EQ(player->GetTrophysAnimalsCount(), 7);
    CRK_TrophyWallScreen screen;
    Forwarder forward(&screen);
    Open(screen);
    ASSERT_EQ(screen.getRecordCount(), 7);
    // The wall keeps its size; the page holds what does not fit.
    EXPECT_LE(screen.getHeight(), 240);
    stage.Draw(screen);
    CPageWidget& page = *screen.getPage();
    ASSERT_GT(page.GetMaximumScroll(), 0);
    // Asks for the rectangles anew at each call, so the result follows the scrolling. A button
    // counts only if it lies wholly inside the page, and an empty rectangle never counts.
    const auto inView = [&](int n) {
        const CRectangle p = ClipOf(page);
        const CRectangle b = ClipOf(*screen.getRecordButton(n));
        return b.height > 0 && b.y >= p.y && b.y + b.height <= p.y + p.height;
    };
    EXPECT_TRUE(screen.getRecordButton(0)->GetInteract());
    EXPECT_FALSE(inView(6));
    for (int n = 1; n < 7; ++n) {
        SCOPED_TRACE(n);
        Key(stage, screen, EVENT_UI_DOWN);
        ASSERT_TRUE(screen.getRecordButton(n)->GetInteract());
        // One key press must both move the focus by one record and scroll far enough to show that
        // record's whole button.
        EXPECT_TRUE(inView(n));
    }
    EXPECT_GT(page.m_scrollY, 0);
    // Drawn scrolled: the last record's hint where it now is.
    stage.Draw(screen);
    // The focus is on the button in the top row of the last record, yet the hint in its bottom row
    // must be visible as well.
    CUIWidget* hint = RecordsOf(page).back()->getWidget(2, 0);
    ASSERT_STREQ(TextOf(hint), "Tap to watch.");
    const CRectangle last = ClipOf(*hint);
    EXPECT_COLOUR(stage.Pixel(last.x + 2, last.y + last.height / 2), 0xFFFFFFFFu);
    // Up to the first again scrolls back to the top.
    for (int n = 0; n < 6; ++n) Key(stage, screen, EVENT_UI_UP);
    EXPECT_TRUE(screen.getRecordButton(0)->GetInteract());
    // Going back to the first record must undo the scrolling completely, not just far enough to
    // show the button.
    EXPECT_EQ(page.m_scrollY, 0);
    Press(stage, screen, *screen.getRecordButton(0), OnText(*screen.getRecordButton(0)));
    EXPECT_EQ(screen.getChosenTrophy(), 0);
    Close(screen);
}

// Equipment 1 is open and equipment 0 is locked. Variant 0 replaces the picture of a locked item
// with the lock, while variant 1 keeps the item's own picture; both add the "Locked" text.
TEST_F(Progression, TheEquipmentListMarksLockedItemsByItsVariant) {
    // The first level grants equipment 1.
    ASSERT_TRUE(player->GetUnlockMgr().AddPoints(1000, 0, 0));
    for (const int variant : {0, 1}) {
        SCOPED_TRACE(variant);
        CRK_EquipmentScreen screen(variant);
        Forwarder forward(&screen);
        Open(screen);
        const std::vector<CRK_TableWidget*> records = RecordsOf(*screen.getPage());
        ASSERT_EQ(records.size(), 5u);
        // The image ids are compared as well as the colours, because the pictures of equipment 0
        // and 1 are drawn in the same colour and the pixels alone could not tell them apart.
        EXPECT_EQ(screen.getShownImage(1), CRK_AchievementScreen::EQUIPMENT_IMAGES[1]);
        EXPECT_EQ(screen.getShownImage(0),
                  variant == 0 ? CRK_EquipmentScreen::kLockedImage : CRK_AchievementScreen::EQUIPMENT_IMAGES[0]);
        // The texts: name, description and, locked, the mark.
        CRK_TableWidget* locked = static_cast<CRK_TableWidget*>(records[0]->getWidget(0, 1));
        CRK_TableWidget* open = static_cast<CRK_TableWidget*>(records[1]->getWidget(0, 1));
        EXPECT_STREQ(TextOf(locked->getWidget(0, 0)), "Scent");
        EXPECT_STREQ(TextOf(locked->getWidget(1, 0)), "Hides you.");
        EXPECT_STREQ(TextOf(locked->getWidget(2, 0)), "Locked");
        EXPECT_STREQ(TextOf(open->getWidget(0, 0)), "Scope");
        // An open item has only the name and description rows; the third row exists just for the
        // mark of a locked one.
        EXPECT_EQ(open->getRows(), 2);
        stage.Draw(screen);
        EXPECT_COLOUR(MiddleColour(stage, *records[0]->getWidget(0, 0)), variant == 0 ? kLockColour : kEquipmentColour);
        EXPECT_COLOUR(MiddleColour(stage, *records[1]->getWidget(0, 0)), kEquipmentColour);
        Key(stage, screen, EVENT_UI_BACK);
        EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_NEGATIVE);
        Close(screen);
    }
}

// The records here hold their picture, name and figures as three rows of one column, without the
// nested table of the equipment list.
TEST_F(Progression, TheWeaponListShowsEveryWeaponWithItsFigures) {
    CRK_WeaponsScreen screen;
    Forwarder forward(&screen);
    Open(screen);
    const std::vector<CRK_TableWidget*> records = RecordsOf(*screen.getPage());
    ASSERT_EQ(records.size(), 10u);
    EXPECT_STREQ(TextOf(records[0]->getWidget(1, 0)), "Bolt");
    // The tuning's range is read as 90 % of its value.
    EXPECT_STREQ(TextOf(records[0]->getWidget(2, 0)), "Range: 90  Shots: 5  Bonus: 7");
    EXPECT_STREQ(TextOf(records[9]->getWidget(1, 0)), "Blow");
    stage.Draw(screen);
    EXPECT_COLOUR(MiddleColour(stage, *records[0]->getWidget(0, 0)), kWeaponListColour);
    const CRectangle r = screen.getScreenRect();
    EXPECT_COLOUR(stage.Pixel(r.x - 4, r.y - 4), kFrameCorner);
    // Up and down scroll the list; the close button answers 2.
    Key(stage, screen, EVENT_UI_DOWN);
    // Ten records do not fit on the page, so a single press of the down key is enough to move it.
    EXPECT_GT(screen.getPage()->m_scrollY, 0);
    const std::vector<CRK_CloseButtonWidget*> close = WidgetsOf<CRK_CloseButtonWidget>(screen);
    ASSERT_EQ(close.size(), 1u);
    Press(stage, screen, *close[0]);
    EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_NEGATIVE);
    Close(screen);
}
