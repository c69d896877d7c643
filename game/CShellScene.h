#pragma once
// The menu shell: the main menu over its 3D scene and every screen it leads to
// (options, high scores, the hunter profile and its lists, help pages, the
// questions before a game, the set-ups, more games, the language menu and the
// quit question), as a stack of numbered states. The scene ends with interrupt 1
// (a game was started: on into the game scene), 2 (the same, from the main
// menu's direct start) or 3 (the player quits). While it runs it keeps one of
// the three menu music loops playing.
#include "ui/CStateMachineNode.h"

class CShellScene : public CStateMachineNode {
public:
    static constexpr uint32_t kClassId = CStringToKey("CShellScene", 0);

    enum eState {
        STATE_MAIN_MENU = 1,
        STATE_WAIT = 6,
        STATE_REPLAY_MISSING = 7,
        STATE_OPTIONS = 8,
        STATE_ONLINE_SCORES = 9,
        STATE_HIGH_SCORES = 10,
        STATE_PROFILE_MENU = 11,
        STATE_HUNTER_PROFILE = 12,
        STATE_AWARD = 13,
        STATE_TROPHY_WALL = 14,
        STATE_ACHIEVEMENTS = 15,
        STATE_EQUIPMENT = 16,
        STATE_RESET_QUESTION = 17,
        STATE_RESET_DONE = 18,
        STATE_HELP_MENU = 19,
        STATE_HELP_HUNTING = 20,
        STATE_HELP_TRIPS = 21,
        STATE_HELP_SCORING = 22,
        STATE_HELP_EQUIPMENT_MENU = 23,
        STATE_ABOUT = 24,
        STATE_HELP_WEAPONS = 25,
        STATE_HELP_EQUIPMENT = 26,
        STATE_MORE_GAMES = 27,
        STATE_NAVIGATION = 28,
        STATE_LEARN_TO_PLAY_QUESTION = 29,
        STATE_ACHIEVEMENTS_MENU = 30,
        STATE_QUICK_GAME_SETUP = 31,
        STATE_CONTINUE_TRIP_QUESTION = 32,
        STATE_TRIP_SETUP = 33,
        STATE_NOT_SAVED = 37,
        STATE_REPLAY = 38,
        STATE_LANGUAGE = 39,
        STATE_LEAVE_QUESTION = 41,
        STATE_QUIT_QUESTION = 42
    };
    // How the scene ends (the root node's shell answers).
    enum { ANSWER_START_GAME = 1, ANSWER_START_DIRECT = 2, ANSWER_QUIT = 3 };

    // Texts of the items and titles the scene answers to.
    enum eText : int {
        TEXT_YES = 0x21FF017F,
        TEXT_NO = 0x21FF0559,
        TEXT_LATER = 0x21FF01D7,
        TEXT_QUICK_GAME = 0x21FF053D,
        TEXT_HUNTING_TRIP = 0x21FF049F,
        TEXT_HUNTER_PROFILE = 0x21FF04E5,
        TEXT_LANGUAGE = 0x21FF0358,
        TEXT_MORE_GAMES = 0x21FF04E3,
        TEXT_CONTINUE_TRIP = 0x21FF02E2,
        TEXT_QUIT = 0x21FF0321,
        TEXT_ACHIEVEMENTS_MENU = 0x21FF039A,
        TEXT_RESET = 0x21FF03BE,
        TEXT_OPTIONS = 0x21FF03CF,
        TEXT_NAVIGATION = 0x21FF04A4,
        TEXT_HIGH_SCORES = 0x21FF051E,
        TEXT_HELP = 0x21FF052A,
        TEXT_ACHIEVEMENTS = 0x21FF017B,
        TEXT_TROPHIES = 0x21FF01A5,
        TEXT_SKILLS = 0x21FF02C3,
        TEXT_EQUIPMENT = 0x21FF0480,
        TEXT_ABOUT = 0x21FF01AA,
        TEXT_HOW_TO_HUNT = 0x21FF04D1,
        TEXT_TRIPS = 0x21FF0409,
        TEXT_SCORING = 0x21FF036A,
        TEXT_WEAPONS = 0x21FF0400,
        TEXT_GEAR = 0x21FF04C9,
        TEXT_GET_MORE_GAMES = 0x21FF04A4,
        TEXT_FEEDBACK = 0x21FF04D2
    };
    // The other texts of the scene's screens.
    static constexpr int kResetQuestionTitle = 0x21FF034F;
    static constexpr int kLearnToPlayTitle = 0x21FF0220;
    static constexpr int kLearnToPlayText = 0x21FF0492;
    static constexpr int kQuitTitle = 0x21FF04DD;
    static constexpr int kWaitText = 0x21FF0271;
    static constexpr int kReplayMissingText = 0x21FF015E;
    static constexpr int kOnlineScoresTitle = 0x21FF049E;
    static constexpr int kOnlineScoresText = 0x21FF022A;
    static constexpr int kResetDoneText = 0x21FF04FE;
    static constexpr int kHuntingHelpText = 0x21FF018B;
    static constexpr int kTripsHelpText = 0x21FF04BF;
    static constexpr int kScoringHelpText = 0x21FF039E;
    static constexpr int kNotSavedTitle = 0x21FF02B4;
    static constexpr int kNotSavedText = 0x21FF04DC;
    static constexpr int kLeaveForGamesTitle = 0x21FF02F7;
    static constexpr int kLeaveForFeedbackTitle = 0x21FF04CE;
    // The softkey images of the notice and the language menu.
    static constexpr int kBackSoftkeyImage = 1158;
    static constexpr int kConfirmSoftkeyImage = 691;
    // The application property that holds the feedback page.
    static constexpr const char* kFeedbackProperty = "Kav-Feedback-URL";

    static const int kTableMenuConfirmation[2];
    static const int kTableHunterProfile[5];
    static const int kTableHelp[5];
    static const int kTableHelpEquipment[2];
    static const int kTableLearnToPlay[3];
    static const int kTableMoreGames[2];
    // The achievements the main menu awards on entry, by the weapon whose unlock
    // earns each.
    static constexpr int kAwardAllSkills = 8;
    static const int kWeaponAwards[3][2];

    enum { kMaxMenuItems = 5, kMaxLocales = 10 };

    CShellScene();
    ~CShellScene() override;

    // Starts the machine on the main menu.
    int Start() override;
    int HandleUpdate(int elapsedMs) override;
    int OnCreateState(CNode** out, int stateId) override;
    void OnStateInterrupt(int stateId, CNode* node) override;

    // Whether a page may be opened from the shell: an http or https address with
    // a host and no blanks or control characters. Anything else (another scheme,
    // a path, a text that is no address) the host is never asked to open.
    static bool IsWebLink(const char* url);

    // The main menu's items as the last entry built them.
    int getMenuItemCount() const { return m_menuItemCount; }
    int getMenuItem(int index) const {
        return index >= 0 && index < m_menuItemCount ? m_menuItems[index] : 0;
    }
    bool isTripChosen() const { return m_tripChosen != 0; }
    // The more-games item last chosen, the trophy whose replay was asked for, and
    // the achievement the award pop-up shows (-1 for none).
    int getChosenLink() const { return m_chosenLink; }
    int getChosenTrophy() const { return m_chosenTrophy; }
    int getShownAchievement() const { return m_shownAchievement; }

private:
    // The replay of the trophy wall's chosen record (state 38); nullptr while the
    // game has no replay screen.
    static CNode* CreateReplayScreen(int trophy);
    // The main menu's answer, by the chosen item's text.
    void OnMainMenuItem(int item);
    // The more-games item: the host's page of games, or the feedback page.
    void OpenLink(int item);
    // The answer of the learn-to-play question.
    void OnLearnToPlay(int item);
    // Resets the progress; false when a record could not be written.
    static bool ResetProgress();
    void BuildMenuItems();
    static void AwardOnEntry();
    // The set-up that follows the learn-to-play and the continue questions.
    int SetupState() const { return m_tripChosen ? STATE_TRIP_SETUP : STATE_QUICK_GAME_SETUP; }

    int m_menuItems[kMaxMenuItems] = {};
    int m_menuItemCount = 0;
    const char* m_localeNames[kMaxLocales] = {};
    int m_localeCount = 0;
    unsigned char m_tripChosen = 0;
    int m_chosenLink = 0;
    int m_chosenTrophy = -1;
    int m_shownAchievement = -1;
};
