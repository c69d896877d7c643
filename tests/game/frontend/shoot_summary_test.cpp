// The shot summary on the real 2D renderer over the game context's records: what
// each kind lists and totals (the hunt's kills, the bonus round's pets, the whole
// quick game with the round's score, a trip day's five earliest kills less 1000
// per animal left wounded), how it answers (2 to go on, 1 for the replay), the
// list scrolling under a fixed focus, and the sheet drawn at 480 x 320.
#include "FrontendStage.h"

#include "../data/GameplayBytes.h"
#include "engine3d/host/CVelmor.h"
#include "game/animals/AnimalInstance.h"
#include "game/data/CRK_AnimalsData.h"
#include "game/data/HKHelper.h"
#include "game/frontend/CRK_ButtonWidget.h"
#include "game/frontend/CRK_ImageWidgets.h"
#include "game/frontend/CRK_SelectorWidget.h"
#include "game/frontend/CRK_ShootSummaryScreen.h"
#include "game/frontend/CRK_TableWidget.h"
#include "platform/resource/JDataInputStream.h"
#include "ui/widgets/CPageWidget.h"
#include "ui/widgets/CTextWidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace frontend_test;
using gameplay_bytes::Animal;
using gameplay_bytes::Bytes;
using Summary = CRK_ShootSummaryScreen;

// A killed animal; a moose scores its whole weight plus its cover.
Animal Killed(int id, int type, int category, int weight, int killTime, int cover = 0) {
    Animal a;
    a.id = id;
    a.type = type;
    a.category = category;
    a.weight = weight * 4096;
    a.health = 0;
    a.startHealth = 3;
    a.killed = 1;
    a.killTime = killTime;
    a.cover = cover;
    a.antlers = 10;
    return a;
}

// A moose alive: wounded below its start health, or unhurt.
Animal Alive(int id, int health) {
    Animal a = Killed(id, 1, 1, 700, -1);
    a.killed = 0;
    a.health = health;
    return a;
}

// The animals data's bytes: ids and group sizes, the hunt's ids, the entries.
std::string AnimalsState(const std::vector<Animal>& animals, const std::vector<int>& hunt) {
    Bytes b;
    b.I32(100).I32(5).I32(5).I32(static_cast<int64_t>(hunt.size()));
    for (int id : hunt) b.I32(id);
    b.I32(static_cast<int64_t>(animals.size()));
    for (const Animal& a : animals) b.Raw(gameplay_bytes::Entry(a));
    return b.str();
}

// The bonus round's killed pets, as the hunt scene answers for them.
std::vector<std::unique_ptr<AnimalInstance>> g_pets;
void Pets(CVelmorGame*, Vector<AnimalInstance*>& out) {
    for (const auto& pet : g_pets) out.addElement(pet.get());
}

// The widgets of a screen's list of one class, in list order.
template <class T>
std::vector<T*> WidgetsOf(const CRK_WidgetScreen& screen, uint32_t classId = T::kClassId) {
    std::vector<T*> out;
    for (int i = 0; i < screen.getWidgetCount(); ++i)
        if (screen.getWidget(i) && screen.getWidget(i)->GetClassId() == classId)
            out.push_back(static_cast<T*>(screen.getWidget(i)));
    return out;
}

const char* TextOf(CUIWidget* w) {
    return w && w->GetClassId() == CTextWidget::kTextClassId ? static_cast<CTextWidget*>(w)->GetText() : "?";
}

// The page's list in a line: "label score" rows, "-" for a separator between
// rows, "=" for the full line before the penalty row, and plain texts.
std::string ListOf(CPageWidget& page) {
    std::string list;
    for (CUIWidget* c = page.GetFirstChild(); c; c = page.GetNextChild(c)) {
        if (!list.empty()) list += " | ";
        if (c->GetClassId() == CRK_TableWidget::kClassId) {
            CRK_TableWidget* row = static_cast<CRK_TableWidget*>(c);
            list += std::string(TextOf(row->getWidget(0, 0))) + " " + TextOf(row->getWidget(0, 1));
        } else if (c->GetClassId() == CRK_ImageSetWidget::kClassId) {
            // The stage's full line is 180 px wide, the short one 120.
            list += c->GetContentWidth() == 180 ? "=" : "-";
        } else {
            list += TextOf(c);
        }
    }
    return list;
}

class ShootSummary : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(stage.ok()) << stage.error;
        m_velmor = CVelmor::GetInstance();
        manager = HKHelper::GetGamePlayManager();
        ASSERT_NE(manager, nullptr);
        Summary::SetBonusRoundKilledAnimalsFn(Pets);
    }
    void TearDown() override {
        Summary::SetBonusRoundKilledAnimalsFn(nullptr);
        g_pets.clear();
        delete m_velmor;
    }

    // The game of the type with these animals, the hunt's ids among them.
    void Game(GamePlayTypes::game_type_t type, const std::vector<Animal>& animals, const std::vector<int>& hunt = {}) {
        manager->SetGameType(type);
        const std::string bytes = AnimalsState(animals, hunt);
        JDataInputStream in(const_cast<char*>(bytes.data()), static_cast<int>(bytes.size()), 14);
        manager->GetAnimalsData().DeSerialize(in);
        ASSERT_EQ(manager->GetAnimalsData().GetAnimals().size(), static_cast<int>(animals.size()));
    }
    static void SetPets(const std::vector<Animal>& pets) {
        g_pets.clear();
        for (const Animal& a : pets) {
            std::unique_ptr<AnimalInstance> pet(CRK_AnimalsData::CreateAnimal(AnimalDescriptor{a.type, a.category}, a.id));
            ASSERT_NE(pet, nullptr);
            const std::string record = gameplay_bytes::Record(a);
            JDataInputStream in(const_cast<char*>(record.data()), static_cast<int>(record.size()), 14);
            ASSERT_TRUE(pet->Read(in));
            g_pets.push_back(std::move(pet));
        }
    }
    static void Open(CRK_WidgetScreen& screen) {
        ASSERT_EQ(screen.Start(), 0);
        screen.Activate();
    }
    static void Close(CRK_WidgetScreen& screen) {
        screen.Deactivate();
        screen.Stop();
    }
    static CPageWidget* PageOf(const CRK_WidgetScreen& screen) {
        const std::vector<CPageWidget*> pages = WidgetsOf<CPageWidget>(screen, CPageWidget::kPageClassId);
        return pages.size() == 1 ? pages[0] : nullptr;
    }
    static CRK_ButtonWidget* ButtonOf(const CRK_WidgetScreen& screen) {
        const std::vector<CRK_ButtonWidget*> buttons = WidgetsOf<CRK_ButtonWidget>(screen);
        return buttons.size() == 1 ? buttons[0] : nullptr;
    }

    FrontendStage stage;
    GamePlayManager* manager = nullptr;

private:
    CVelmor* m_velmor = nullptr;
};

}  // namespace

TEST_F(ShootSummary, EachKindListsItsKillsByTimeAndTotalsThem) {
    // Scores: the buck 200 + 4 x 10 x 10, the bear 3 x 250, the moose its weight.
    const Animal buck = Killed(0, 0, 2, 200, 2000);
    const Animal bear = Killed(1, 2, 1, 250, 1000);
    const Animal moose = Killed(2, 1, 1, 120, 3000);
    // Seven moose killed at shuffled times (kill i scores 100 + i), and a doe.
    std::vector<Animal> day;
    const int times[] = {7000, 1000, 6000, 2000, 5000, 3000, 4000};
    for (int i = 0; i < 7; ++i) day.push_back(Killed(i, 1, 1, 100 + i, times[i]));
    day.push_back(Alive(7, 1));
    day.push_back(Alive(8, 3));
    const struct {
        const char* what;
        Summary::summary_type_t kind;
        GamePlayTypes::game_type_t game;
        std::vector<Animal> animals;
        std::vector<int> hunt;
        std::vector<Animal> pets;
        const char* caption;
        std::string list;
        const char* total;
    } cases[] = {
        {"a hunt lists its own kills", Summary::SUMMARY_HUNT, GamePlayTypes::GAME_TYPE_QUICK_GAME,
         {buck, bear, moose}, {0, 2}, {}, "Hunt Results", "Buck 600 | - | Moose 120", "Total: 720"},
        {"a hunt without kills has no total line", Summary::SUMMARY_HUNT, GamePlayTypes::GAME_TYPE_QUICK_GAME,
         {bear}, {7}, {}, "Hunt Results", "No kills", ""},
        {"a bonus round lists its pets", Summary::SUMMARY_BONUS_ROUND, GamePlayTypes::GAME_TYPE_BONUS_ROUND,
         {bear}, {1}, {Killed(20, 1, 1, 50, 900), Killed(21, 1, 1, 500, 100)}, "Bonus Round",
         "Moose 500 | - | Moose 50", "Total: 550"},
        {"a bonus round without a pet killed", Summary::SUMMARY_BONUS_ROUND, GamePlayTypes::GAME_TYPE_BONUS_ROUND,
         {bear}, {1}, {}, "Bonus Round", "No kills", ""},
        {"a quick game adds the bonus round's score", Summary::SUMMARY_QUICK_GAME,
         GamePlayTypes::GAME_TYPE_QUICK_GAME, {buck, bear, moose}, {2}, {Killed(20, 1, 1, 50, 900)},
         "Quick Hunt Results", "Bear 750 | - | Buck 600 | - | Moose 120", "Total: 1520"},
        {"a quick game without kills still totals the round", Summary::SUMMARY_QUICK_GAME,
         GamePlayTypes::GAME_TYPE_QUICK_GAME, {Alive(0, 3)}, {}, {Killed(20, 1, 1, 50, 900), Killed(21, 1, 1, 75, 9)},
         "Quick Hunt Results", "No kills", "Total: 125"},
        {"a quick game with nothing at all", Summary::SUMMARY_QUICK_GAME, GamePlayTypes::GAME_TYPE_QUICK_GAME, {}, {},
         {}, "Quick Hunt Results", "No kills", "Total: 0"},
        {"a trip day lists its five earliest and pays for the wounded one", Summary::SUMMARY_TRIP_DAY,
         GamePlayTypes::GAME_TYPE_HUNTING_TRIP, day, {}, {}, "Russia Sportsman Results",
         "Moose 101 | - | Moose 103 | - | Moose 105 | - | Moose 106 | - | Moose 104 | = | Wounded 1000",
         "Total: -481"},
        {"a trip day without kills totals minus 1000 per wounded animal", Summary::SUMMARY_TRIP_DAY,
         GamePlayTypes::GAME_TYPE_HUNTING_TRIP, {Alive(0, 1), Alive(1, 3), Alive(2, 2)}, {}, {},
         "Russia Sportsman Results", "No kills", "Total: -2000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Game(c.game, c.animals, c.hunt);
        manager->GetGameData().SetLocation(GamePlayTypes::LOCATION_WESTERN_RUSSIA);
        manager->GetGameData().SetDifficulty(1);
        SetPets(c.pets);
        Summary screen(c.kind);
        Open(screen);
        const std::vector<CTextWidget*> texts = WidgetsOf<CTextWidget>(screen, CTextWidget::kTextClassId);
        ASSERT_FALSE(texts.empty());
        EXPECT_STREQ(texts[0]->GetText(), c.caption);
        CPageWidget* page = PageOf(screen);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(ListOf(*page), c.list);
        EXPECT_STREQ(screen.getTotalText(), c.total);
        const std::vector<CRK_RedLineWidget*> lines = WidgetsOf<CRK_RedLineWidget>(screen);
        ASSERT_EQ(lines.size(), c.total[0] ? 1u : 0u);
        if (!lines.empty()) {
            EXPECT_STREQ(lines[0]->getText(), c.total);
        }
        // The continue button is the one widget to focus.
        CRK_ButtonWidget* button = ButtonOf(screen);
        ASSERT_NE(button, nullptr);
        EXPECT_STREQ(button->getText(), "OK");
        EXPECT_EQ(button->GetID(), Summary::kContinueButtonId);
        EXPECT_EQ(screen.getWidget(screen.getCurrentIndex()), button);
        for (int i = 0; i < screen.getWidgetCount(); ++i) {
            if (screen.getWidget(i) != button) EXPECT_FALSE(screen.getWidget(i)->GetInteractable()) << i;
        }
        // The records are only borrowed.
        EXPECT_EQ(manager->GetAnimalsData().GetAnimals().size(), static_cast<int>(c.animals.size()));
        Close(screen);
    }
    // The bonus round's summary plays its sound as it is made; the others do not.
    stage.player->Stop(0);
    { Summary hunt(Summary::SUMMARY_HUNT); }
    EXPECT_FALSE(CRK_SoundManager::IsPlaying(FrontendStage::kBonusSummary));
    { Summary bonus(Summary::SUMMARY_BONUS_ROUND); }
    EXPECT_TRUE(CRK_SoundManager::IsPlaying(FrontendStage::kBonusSummary));
}

TEST_F(ShootSummary, GoingOnAnswersTwoAndForgetsTheNewAchievementsTheKeySelectAsksForTheReplay) {
    Game(GamePlayTypes::GAME_TYPE_QUICK_GAME, {Killed(0, 1, 1, 300, 10)}, {0});
    CAchievements& achievements = manager->GetPlayerData().GetAchievements();
    const struct {
        const char* how;
        int answer;
    } cases[] = {{"continue", 2}, {"back key", 2}, {"close button", 2}, {"select", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        achievements.Reset();
        ASSERT_TRUE(achievements.OnReach(CAchievements::ACHIEVEMENT_DEADEYE));
        Summary screen(Summary::SUMMARY_HUNT);
        Forwarder forward(&screen);
        Open(screen);
        const std::string how = c.how;
        if (how == "continue") {
            CRK_ButtonWidget* button = ButtonOf(screen);
            ASSERT_NE(button, nullptr);
            CRectangle r;
            button->GetClipRect(r);
            screen.HandleEvent(EVENT_POINTER_PRESSED, 0, FrontendStage::At(r.x + r.width - 10, r.y + r.height / 2));
        } else if (how == "close button") {
            const std::vector<CRK_CloseButtonWidget*> close = WidgetsOf<CRK_CloseButtonWidget>(screen);
            ASSERT_EQ(close.size(), 1u);
            screen.HandleEvent(EVENT_POINTER_PRESSED, 0, FrontendStage::Centre(*close[0]));
        } else {
            screen.HandleEvent(how == "select" ? EVENT_UI_SELECT : EVENT_UI_BACK, 0, 0);
        }
        stage.executor.Pass();
        ASSERT_FALSE(forward.answers.empty());
        EXPECT_EQ(screen.GetInterrupt(), c.answer);
        // Select reaches the page first (the replay) and the focused button after
        // it, which forgets the new achievements all the same.
        EXPECT_EQ(achievements.GetRecentlyAwarded().size(), 0);
        EXPECT_GE(stage.Clicks(), 1);
        EXPECT_EQ(achievements.GetAwarded().size(), 1);
        Close(screen);
        stage.player->Stop(0);
    }
    // An activation that names no widget of the screen is taken and answers
    // nothing; one of a widget keeping the default id asks for the replay.
    Summary screen(Summary::SUMMARY_HUNT);
    Open(screen);
    CRK_ButtonWidget stranger;
    EXPECT_EQ(screen.HandleEvent(EVENT_WIDGET_ACTIVATED, reinterpret_cast<uintptr_t>(&stranger), 0), 1);
    EXPECT_EQ(screen.HandleEvent(EVENT_WIDGET_ACTIVATED, 11, 0), 1);
    EXPECT_EQ(screen.GetInterrupt(), 0);
    EXPECT_EQ(screen.HandleEvent(EVENT_WIDGET_ACTIVATED, reinterpret_cast<uintptr_t>(PageOf(screen)), 0), 1);
    EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_POSITIVE);
    Close(screen);
}

TEST_F(ShootSummary, ALongListScrollsUnderTheButtonsFocusAShortOneShrinksTheSheet) {
    std::vector<Animal> many;
    for (int i = 0; i < 14; ++i) many.push_back(Killed(i, 1, 1, 100 + i, 100 * i));
    Game(GamePlayTypes::GAME_TYPE_QUICK_GAME, many);
    Summary tall(Summary::SUMMARY_QUICK_GAME);
    Open(tall);
    CPageWidget* page = PageOf(tall);
    ASSERT_NE(page, nullptr);
    // The first frame lays the shrunk body row out.
    stage.Draw(tall);
    EXPECT_EQ(tall.getHeight(), Summary::kHeight);
    EXPECT_TRUE(tall.getLayoutTable()->isRowFixed(CRK_WidgetScreen::LAYOUT_BODY));
    EXPECT_TRUE(page->GetOverflow());
    const int focus = tall.getCurrentIndex();
    ASSERT_EQ(tall.getWidget(focus), ButtonOf(tall));
    EXPECT_EQ(tall.HandleEvent(EVENT_UI_DOWN, 0, 0), 1);
    EXPECT_GT(page->m_scrollY, 0);
    EXPECT_EQ(tall.getCurrentIndex(), focus);
    tall.HandleEvent(EVENT_UI_UP, 0, 0);
    EXPECT_EQ(page->m_scrollY, 0);
    EXPECT_EQ(tall.getCurrentIndex(), focus);
    EXPECT_EQ(tall.GetInterrupt(), 0);
    Close(tall);

    Game(GamePlayTypes::GAME_TYPE_QUICK_GAME, {Killed(0, 1, 1, 300, 10)});
    Summary small(Summary::SUMMARY_QUICK_GAME);
    Open(small);
    stage.Draw(small);
    EXPECT_LT(small.getHeight(), Summary::kHeight);
    EXPECT_FALSE(small.getLayoutTable()->isRowFixed(CRK_WidgetScreen::LAYOUT_BODY));
    EXPECT_FALSE(PageOf(small)->GetOverflow());
    Close(small);
}

TEST_F(ShootSummary, DrawsCaptionRowsTotalAndButtonAt480x320) {
    Game(GamePlayTypes::GAME_TYPE_QUICK_GAME,
         {Killed(0, 2, 1, 250, 1000), Killed(1, 0, 2, 200, 2000), Killed(2, 1, 1, 120, 3000)}, {0, 1, 2});
    Summary screen(Summary::SUMMARY_HUNT);
    Open(screen);
    stage.Draw(screen);
    const CRectangle r = screen.getScreenRect();
    // Centred, 260 wide; the frame's corner outside the rectangle.
    EXPECT_EQ(r.x, (480 - Summary::kWidth) / 2);
    EXPECT_EQ(r.y, (320 - screen.getHeight()) / 2);
    EXPECT_COLOUR(stage.Pixel(r.x - 4, r.y - 4), kFrameCorner);
    EXPECT_COLOUR(stage.Pixel(r.x - 20, r.y + 10), 0xFF000000u);

    const auto centreOf = [](CWidget& w) {
        CRectangle c;
        w.GetClipRect(c);
        return c;
    };
    // The caption and each row's name: white glyph cells from their left edge,
    // the scores at the right edge of their rows.
    const std::vector<CTextWidget*> texts = WidgetsOf<CTextWidget>(screen, CTextWidget::kTextClassId);
    ASSERT_EQ(texts.size(), 7u);
    const char* const expected[] = {"Hunt Results", "Bear", "750", "Buck", "600", "Moose", "120"};
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_STREQ(texts[i]->GetText(), expected[i]);
        const CRectangle t = centreOf(*texts[i]);
        const int width = 8 * static_cast<int>(std::strlen(expected[i]));
        const int mid = t.y + t.height / 2;
        if (i == 0 || i % 2 == 1) {
            EXPECT_COLOUR(stage.Pixel(t.x + 2, mid), 0xFFFFFFFFu);
            EXPECT_COLOUR(stage.Pixel(t.x + width + 2, mid), kFrameInside);
        } else {
            EXPECT_COLOUR(stage.Pixel(t.x + t.width - 2, mid), 0xFFFFFFFFu);
            EXPECT_COLOUR(stage.Pixel(t.x + t.width - width - 2, mid), kFrameInside);
        }
    }
    // The rows in time order, one under the other, with a short line between.
    EXPECT_LT(centreOf(*texts[1]).y, centreOf(*texts[3]).y);
    EXPECT_LT(centreOf(*texts[3]).y, centreOf(*texts[5]).y);
    const std::vector<CRK_ImageSetWidget*> lines = WidgetsOf<CRK_ImageSetWidget>(screen);
    // The caption's full line, then the two between the rows.
    ASSERT_EQ(lines.size(), 3u);
    for (CRK_ImageSetWidget* line : {lines[1], lines[2]}) {
        const CRectangle l = centreOf(*line);
        EXPECT_COLOUR(stage.Pixel(l.x + l.width / 2, l.y + l.height / 2), 0xFF806040u);
    }
    // The total on the highlight line: its left end red, its text white in the middle.
    const std::vector<CRK_RedLineWidget*> total = WidgetsOf<CRK_RedLineWidget>(screen);
    ASSERT_EQ(total.size(), 1u);
    EXPECT_STREQ(total[0]->getText(), "Total: 1470");
    const CRectangle t = centreOf(*total[0]);
    EXPECT_COLOUR(stage.Pixel(t.x + 2, t.y + 10), 0xFFAA0000u);
    EXPECT_COLOUR(stage.Pixel(t.x + t.width / 2, t.y + 10), 0xFFFFFFFFu);
    EXPECT_GT(t.y, centreOf(*texts[5]).y);
    // The button below it at the right: "OK" over the plate's left cap.
    CRK_ButtonWidget* button = ButtonOf(screen);
    ASSERT_NE(button, nullptr);
    const CRectangle b = centreOf(*button);
    EXPECT_GE(b.y, t.y + t.height);
    const int mid = b.y + b.height / 2;
    const auto white = [&](int x) { return NearRgb(stage.Pixel(x, mid), 0xFFFFFFFFu, 8); };
    int right = b.x + b.width - 1;
    while (right > b.x && !white(right)) --right;
    int left = right;
    while (left > b.x && white(left - 1)) --left;
    EXPECT_EQ(right - left + 1, 16);
    EXPECT_GT(left, b.x + b.width / 2);
    EXPECT_COLOUR(stage.Pixel(left - 2, mid), 0xFF662211u);
    Close(screen);
}
