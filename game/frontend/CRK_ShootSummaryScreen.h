#pragma once
// The score sheet at the end of a hunt, of a bonus round, of a whole quick game
// and of a hunting-trip day: a caption, a scrolling list of the killed animals
// with the score of each, a penalty row for animals left wounded, a total line and
// one button to go on. The owner reads its interrupt: 2 goes on, 1 asks for the
// replay of the hunt's first kill.
#include "game/frontend/CRK_WidgetScreen.h"
#include "platform/io/Vector.h"
#include "platform/text/CStrWChar.h"

class AnimalInstance;
class CRK_TableWidget;
class CVelmorGame;

class CRK_ShootSummaryScreen : public CRK_WidgetScreen {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_ShootSummaryScreen", 0);

    enum summary_type_t {
        // A quick-game round or a trip hunt is over: the hunt's kills.
        SUMMARY_HUNT = 0,
        // The bonus round is over: its pets.
        SUMMARY_BONUS_ROUND = 1,
        // The whole quick game, with the bonus round's score added.
        SUMMARY_QUICK_GAME = 2,
        // A trip day: its first five kills, less the wounded animals' penalty.
        SUMMARY_TRIP_DAY = 3
    };

    static constexpr int kWidth = 260;
    static constexpr int kHeight = 280;
    static constexpr int kHuntCaptionText = 0x21FF048F;
    static constexpr int kBonusRoundCaptionText = 0x21FF0252;
    static constexpr int kQuickGameCaptionText = 0x21FF04FC;
    static constexpr int kTripDayCaptionText = 0x21FF01A2;
    static constexpr int kNoKillsText = 0x21FF0404;
    static constexpr int kPenaltyText = 0x21FF049B;
    static constexpr int kTotalText = 0x21FF024D;
    static constexpr int kContinueText = 0x21FF03D7;
    static constexpr int kContinueButtonId = -1;
    static constexpr int kRowFont = 2;
    static constexpr int kNotesFont = 1;
    // The bonus round's summary sound.
    static constexpr int kBonusRoundSound = 37;
    // A trip day lists, and counts, its first five kills.
    static constexpr int kTripDayKills = 5;

    // The killed pets of the bonus round of the current hunt scene, borrowed. The
    // hunt scene answers for its own round through the function it installs;
    // without one there are none.
    typedef void (*BonusRoundKilledAnimalsFn)(CVelmorGame* game, Vector<AnimalInstance*>& out);
    static void SetBonusRoundKilledAnimalsFn(BonusRoundKilledAnimalsFn fn) { sm_bonusRoundKilledAnimals = fn; }
    // Fills the vector (emptied first).
    static void GetBonusRoundKilledAnimals(Vector<AnimalInstance*>& out);

    // The bonus round's summary plays its sound at once.
    explicit CRK_ShootSummaryScreen(summary_type_t type);
    ~CRK_ShootSummaryScreen() override;

    void Build() override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;

    // One row of the list: the record's short description and its score.
    CRK_TableWidget* setKillRecord(AnimalInstance* record, int flag);
    // A row of plain text in the notes font.
    CRK_TableWidget* getNotesRecord(const char* text);

    summary_type_t getType() const { return m_type; }
    // "Total: n" once built with a total line; empty otherwise.
    const char* getTotalText() const { return m_totalText.GetBuffer() ? m_totalText.GetBuffer() : ""; }

private:
    // A 1 x 2 row of a label and a number, the number's column shrunk to it.
    CRK_TableWidget* MakeRow(const char* label, int value);
    // The widget the activation names when it is one of this screen's; null else.
    CWidget* OwnWidget(uintptr_t pointer) const;

    summary_type_t m_type;
    CStrWChar m_totalText;

    static BonusRoundKilledAnimalsFn sm_bonusRoundKilledAnimals;
};
