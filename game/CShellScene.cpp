/*
 * Drives the menu shell as a stack of screens: OnCreateState builds the screen for a state, and
 * OnStateInterrupt reads its answer and pushes, pops or replaces. The main menu is pushed first
 * and the other screens lie over it. Answers that leave the shell are set as this scene's own
 * interrupt, for its parent to read. A choice that a later screen needs travels in a member such
 * as m_tripChosen, m_chosenTrophy or m_chosenLink. Clipping is a global switch, turned on for some
 * screens and off again when they are left.
 */
#include "game/CShellScene.h"

#include "game/hunt/CRK_ReplayScreen.h"

#include "game/CHighscoreMgr.h"
#include "game/COptionsMgr.h"
#include "game/CRK_SoundManager.h"
#include "game/CSaveGameMgr.h"
#include "game/data/CAchievements.h"
#include "game/data/CRK_GameData.h"
#include "game/data/CRK_PlayerData.h"
#include "game/data/CRK_UnlocksMgr.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/frontend/CRK_GameSetupScreens.h"
#include "game/frontend/CRK_HighscoreScreen.h"
#include "game/frontend/CRK_MainMenuScreen.h"
#include "game/frontend/CRK_OptionsScreen.h"
#include "game/frontend/CRK_ProgressionScreens.h"
#include "game/hunt/CRK_ReplayScreen.h"

#include "graphics/render2d/CGraphics2d_Lite_OGLES.h"
#include "platform/android/kavjni_globals.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/ICCore.h"
#include "platform/resource/CAppProperties.h"
#include "platform/resource/CRandGen.h"
#include "platform/resource/CResourceManager.h"
#include "ui/CTextScreen.h"

#include <strings.h>

// Row 0 is No and row 1 is Yes. Callers compare the text id that ChosenItem returns and not the
// row, so the order matters only for display.
const int CShellScene::kTableMenuConfirmation[2] = {TEXT_NO, TEXT_YES};
const int CShellScene::kTableHunterProfile[5] = {TEXT_ACHIEVEMENTS, TEXT_TROPHIES, TEXT_SKILLS, TEXT_EQUIPMENT,
                                                 TEXT_HIGH_SCORES};
const int CShellScene::kTableHelp[5] = {TEXT_HOW_TO_HUNT, TEXT_TRIPS, TEXT_SCORING, TEXT_EQUIPMENT, TEXT_ABOUT};
const int CShellScene::kTableHelpEquipment[2] = {TEXT_WEAPONS, TEXT_GEAR};
const int CShellScene::kTableLearnToPlay[3] = {TEXT_YES, TEXT_NO, TEXT_LATER};
const int CShellScene::kTableMoreGames[2] = {TEXT_GET_MORE_GAMES, TEXT_FEEDBACK};
// Each pair is a weapon and the achievement for having it unlocked: weapon 3 earns achievement 10.
const int CShellScene::kWeaponAwards[3][2] = {{1, 9}, {3, 10}, {5, 11}};

namespace {

CResourceManager* Manager() { return CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr; }

// The switch is shared by all drawing, so a screen entered with it on needs a matching off on the
// way out.
void SetClipping(bool on) { CGraphics2d_Lite_OGLES::actuallySetClip = on ? 1 : 0; }

// The text of the item a menu screen answered with; 0 when the focus was on none
// of the table's items.
int ChosenItem(const CNode* node, const int* items, int count) {
    // The cast is unchecked: the node must be a CRK_MenuScreen, as the ones built by Question are.
    const int selection = static_cast<const CRK_MenuScreen*>(node)->getSelection();
    // Row 2 of kTableLearnToPlay gives TEXT_LATER; a selection of -1 or 3 gives 0.
    return selection >= 0 && selection < count ? items[selection] : 0;
}

CRK_MenuScreen* Question(int titleId, const int* items, int count) {
    CRK_MenuScreen* menu = new CRK_MenuScreen();
    if (!menu) return nullptr;
    menu->setTitle(titleId, true);
    menu->setMenuItems(items, count);
    return menu;
}

CRK_TextScreen* TextPage(int titleId, int textId, bool okButton) {
    CRK_TextScreen* page = new CRK_TextScreen();
    if (!page) return nullptr;
    page->setTitle(titleId);
    // Text id 0 leaves the page without text, for a caller that fills it in afterwards as the
    // about page does.
    if (textId) page->setText(textId);
    page->m_okButton = okButton ? 1 : 0;
    return page;
}

bool LearnToPlayDone() {
    const CSaveGameMgr* save = CSaveGameMgr::GetInstance();
    // Only state 1 counts as done. Both 0, never asked, and 2, ask later, bring the question up
    // again before the next game.
    return save && save->GetState() == 1;
}

void SetLearnToPlay(int state) {
    if (CSaveGameMgr* save = CSaveGameMgr::GetInstance()) {
        save->SetState(state);
        save->Write();
    }
}

// Takes an unsigned char on purpose: as a signed one, a byte from 0x80 up would be negative and
// count as a control character.
bool IsBlankOrControl(unsigned char c) { return c <= 0x20 || c == 0x7F; }

}  // namespace

CShellScene::CShellScene() { m_classId = kClassId; }

CShellScene::~CShellScene() {}

int CShellScene::Start() {
    CStateMachineNode::Start();
    ChangeState(STATE_MAIN_MENU, TRANSITION_PUSH);
    return 0;
}

// Accepts an absolute web address with either scheme, in upper or lower case, and refuses the
// rest, null included.
bool CShellScene::IsWebLink(const char* url) {
    if (!url) return false;
    size_t schemeLength = 0;
    if (strncasecmp(url, "https://", 8) == 0)
        schemeLength = 8;
    else if (strncasecmp(url, "http://", 7) == 0)
        schemeLength = 7;
    else
        return false;
    // A host must follow the scheme.
    const unsigned char first = static_cast<unsigned char>(url[schemeLength]);
    if (first == '\0' || first == '/' || first == '?' || first == '#') return false;
    // One blank or control character refuses the whole address, even at its end; nothing is
    // trimmed.
    for (const char* c = url; *c; ++c)
        if (IsBlankOrControl(static_cast<unsigned char>(*c))) return false;
    return true;
}

int CShellScene::HandleUpdate(int elapsedMs) {
    CStateMachineNode::HandleUpdate(elapsedMs);
    // The landscape under the other screens keeps moving.
    if (m_activeStateId != STATE_MAIN_MENU)
        if (CNode* menu = FindState(STATE_MAIN_MENU)) menu->HandleUpdate(elapsedMs);
    // The wait page needs no answer: the first pass that finds it active after the base update
    // takes it off.
    if (m_activeStateId == STATE_WAIT) PopState();
    static const int kMusic[] = {CRK_SoundManager::SOUND_FIRST_MUSIC, CRK_SoundManager::SOUND_FIRST_MUSIC + 1,
                                 CRK_SoundManager::SOUND_LAST_MUSIC};
    if (!CRK_SoundManager::IsPlaying(kMusic, 3)) {
        // The random number is used as an index as it stands, so it must stay within 0 to 2.
        // Without a generator the first track plays.
        CRandGen* random = CRandGen::GetInstance();
        CRK_SoundManager::Play(kMusic[random ? random->GetRand(3) : 0], false);
    }
    return 0;
}

void CShellScene::BuildMenuItems() {
    // The count starts again from 0, because the list is rebuilt for each new main menu. The order
    // here is the order of the rows, and the language row is optional: without it More Games is
    // row 3, with it row 4. An answer therefore has to be looked up in m_menuItems and not
    // compared with a fixed row.
    m_menuItemCount = 0;
    m_menuItems[m_menuItemCount++] = TEXT_QUICK_GAME;
    m_menuItems[m_menuItemCount++] = TEXT_HUNTING_TRIP;
    m_menuItems[m_menuItemCount++] = TEXT_HUNTER_PROFILE;
    const CResourceManager* manager = Manager();
    // A choice of language needs a second locale to choose from.
    if (CApplet::m_pCore && CApplet::m_pCore->CanDetectLanguage() && manager && manager->GetLocaleCount() > 1)
        m_menuItems[m_menuItemCount++] = TEXT_LANGUAGE;
    m_menuItems[m_menuItemCount++] = TEXT_MORE_GAMES;
}

// Runs each time a main menu is created, so a condition met during a game is noticed when the
// shell comes back.
void CShellScene::AwardOnEntry() {
    CRK_PlayerData* player = GetPlayerData();
    if (!player) return;
    CAchievements& achievements = player->GetAchievements();
    // The achievement is asked about first, so the player's skills are looked at only while it can
    // still be had.
    if (achievements.isAvailable(kAwardAllSkills) && player->isFullSkills()) achievements.OnReach(kAwardAllSkills);
    const CRK_UnlocksMgr& unlocks = player->GetUnlockMgr();
    for (const auto& award : kWeaponAwards)
        if (achievements.isAvailable(award[1]) && unlocks.IsWeaponUnlocked(award[0])) achievements.OnReach(award[1]);
}

// A null *out is the only sign that no screen was made, since the result is 0 in either case.
int CShellScene::OnCreateState(CNode** out, int stateId) {
    *out = nullptr;
    switch (stateId) {
    case STATE_MAIN_MENU: {
        AwardOnEntry();
        // The items must be in place before the menu is handed the array and its count.
        BuildMenuItems();
        CRK_MainMenuScreen* menu = new CRK_MainMenuScreen();
        if (menu) menu->setMenuItems(m_menuItems, m_menuItemCount);
        *out = menu;
        break;
    }
    case STATE_WAIT: {
        CRK_TextScreen* page = TextPage(TEXT_TROPHIES, kWaitText, false);
        // HandleUpdate takes this page off by itself, so it has no close button.
        if (page) {
            page->m_captionCloseButton = 0;
            page->m_framed = 0;
        }
        *out = page;
        break;
    }
    case STATE_REPLAY_MISSING: *out = TextPage(TEXT_TROPHIES, kReplayMissingText, true); break;
    case STATE_OPTIONS: *out = new CRK_OptionsScreen(true); break;
    case STATE_ONLINE_SCORES: *out = TextPage(kOnlineScoresTitle, kOnlineScoresText, false); break;
    case STATE_HIGH_SCORES: *out = new CRK_HighscoreScreen(); break;
    case STATE_PROFILE_MENU: *out = Question(TEXT_HUNTER_PROFILE, kTableHunterProfile, 5); break;
    case STATE_HUNTER_PROFILE: *out = new CRK_HunterProfileScreen(); break;
    case STATE_AWARD: {
        CRK_AchievementScreen* award = new CRK_AchievementScreen();
        // OnStateInterrupt stores the number before it asks for this state.
        if (award) award->setAchievement(m_shownAchievement);
        *out = award;
        break;
    }
    case STATE_TROPHY_WALL: *out = new CRK_TrophyWallScreen(); break;
    case STATE_ACHIEVEMENTS:
        // The matching off is in OnStateInterrupt, where the screen's answer is handled.
        SetClipping(true);
        *out = new CRK_AchievementsScreen();
        break;
    case STATE_EQUIPMENT:
        SetClipping(true);
        *out = new CRK_EquipmentScreen(0);
        break;
    case STATE_RESET_QUESTION: *out = Question(kResetQuestionTitle, kTableMenuConfirmation, 2); break;
    case STATE_RESET_DONE: {
        CRK_TextScreen* page = TextPage(TEXT_RESET, kResetDoneText, true);
        if (page) page->m_framed = 0;
        *out = page;
        break;
    }
    case STATE_HELP_MENU: *out = Question(TEXT_HELP, kTableHelp, 5); break;
    case STATE_HELP_HUNTING: *out = TextPage(TEXT_HOW_TO_HUNT, kHuntingHelpText, false); break;
    case STATE_HELP_TRIPS: *out = TextPage(TEXT_TRIPS, kTripsHelpText, false); break;
    case STATE_HELP_SCORING: *out = TextPage(TEXT_SCORING, kScoringHelpText, false); break;
    case STATE_HELP_EQUIPMENT_MENU: *out = Question(TEXT_EQUIPMENT, kTableHelpEquipment, 2); break;
    case STATE_ABOUT: {
        // No text id is given, because setAboutText supplies the text.
        CRK_TextScreen* page = TextPage(TEXT_ABOUT, 0, false);
        if (page) page->setAboutText();
        *out = page;
        break;
    }
    case STATE_HELP_WEAPONS: *out = new CRK_WeaponsScreen(); break;
    // The class also used for the profile's equipment page, told apart by the argument 1 in place
    // of 0.
    case STATE_HELP_EQUIPMENT: *out = new CRK_EquipmentScreen(1); break;
    case STATE_MORE_GAMES: *out = Question(TEXT_MORE_GAMES, kTableMoreGames, 2); break;
    case STATE_NAVIGATION: *out = new CRK_GlobalNavScreen(); break;
    case STATE_LEARN_TO_PLAY_QUESTION: {
        CRK_MenuScreen* question = Question(kLearnToPlayTitle, kTableLearnToPlay, 3);
        if (question) question->setMenuText(kLearnToPlayText);
        *out = question;
        break;
    }
    // The same screen as STATE_ACHIEVEMENTS, but entered without clipping and closed only by a
    // negative answer.
    case STATE_ACHIEVEMENTS_MENU: *out = new CRK_AchievementsScreen(); break;
    case STATE_QUICK_GAME_SETUP:
        // Reset before the screen is made, so each visit to the setup starts from fresh quick-game
        // data.
        if (CRK_PlayerData* player = GetPlayerData()) player->GetQuickGameData().Reset();
        SetClipping(true);
        *out = new CRK_QuickGameScreen();
        break;
    case STATE_CONTINUE_TRIP_QUESTION: *out = Question(TEXT_CONTINUE_TRIP, kTableMenuConfirmation, 2); break;
    case STATE_TRIP_SETUP:
        SetClipping(true);
        *out = new CRK_HuntingTripScreen();
        break;
    case STATE_NOT_SAVED: {
        CTextScreen* notice = new CTextScreen();
        if (!notice) break;
        notice->m_titleId = kNotSavedTitle;
        notice->SetSoftkeys(0, kBackSoftkeyImage, 1, 1);
        notice->SetText(kNotSavedText);
        *out = notice;
        break;
    }
    case STATE_REPLAY: *out = CreateReplayScreen(m_chosenTrophy); break;
    case STATE_LANGUAGE: {
        CRK_MenuScreen* menu = new CRK_MenuScreen();
        if (!menu) break;
        const CResourceManager* manager = Manager();
        m_localeCount = 0;
        // Row i has to stand for locale i, since the chosen row goes to SetLocale unchanged: no
        // locale may be skipped or moved here. The list stops at kMaxLocales, and m_localeCount
        // later bounds the answer.
        for (unsigned i = 0; manager && i < manager->GetLocaleCount() && m_localeCount < kMaxLocales; ++i)
            m_localeNames[m_localeCount++] = manager->GetLocaleName(i);
        menu->setMenuItems(m_localeNames, m_localeCount);
        menu->SetSoftkeys(kConfirmSoftkeyImage, 0, 1, 1);
        *out = menu;
        break;
    }
    case STATE_LEAVE_QUESTION:
        *out = Question(m_chosenLink == TEXT_FEEDBACK ? kLeaveForFeedbackTitle : kLeaveForGamesTitle,
                        kTableMenuConfirmation, 2);
        break;
    case STATE_QUIT_QUESTION: *out = Question(kQuitTitle, kTableMenuConfirmation, 2); break;
    default: break;
    }
    return 0;
}

CNode* CShellScene::CreateReplayScreen(int trophy) {
    // The trophy's stored record: the chosen record counts the filled slots only.
    const CRK_PlayerData* player = GetPlayerData();
    // With only slots 1, 3 and 4 filled, record 0 is slot 1 and record 1 is slot 3. A negative
    // slot leads to no record and so to no screen.
    const int slot = CRK_TrophyWallScreen::getAnimalIdxByValidIdx(trophy);
    const AnimalInstance* record = player && slot >= 0 ? player->GetTrophy(slot) : nullptr;
    return record ? new CRK_ReplayScreen(record) : nullptr;
}

// Takes a text id and not a row. Screens are pushed over the main menu, so a later pop comes back
// to it. An item of 0, for a focus on no row, does nothing, and OnStateInterrupt then clears the
// answer.
void CShellScene::OnMainMenuItem(int item) {
    switch (item) {
    case TEXT_CONTINUE_TRIP: SetInterrupt(ANSWER_START_DIRECT); break;
    case TEXT_QUIT: ChangeState(STATE_QUIT_QUESTION, TRANSITION_PUSH); break;
    case TEXT_LANGUAGE: ChangeState(STATE_LANGUAGE, TRANSITION_PUSH); break;
    case TEXT_ACHIEVEMENTS_MENU: ChangeState(STATE_ACHIEVEMENTS_MENU, TRANSITION_PUSH); break;
    case TEXT_RESET: ChangeState(STATE_RESET_QUESTION, TRANSITION_PUSH); break;
    case TEXT_OPTIONS: ChangeState(STATE_OPTIONS, TRANSITION_PUSH); break;
    case TEXT_HUNTING_TRIP: {
        // Kept for the continue question, which picks the game type by it.
        m_tripChosen = 1;
        const CRK_PlayerData* player = GetPlayerData();
        // A running trip comes before the learn-to-play question: the player is asked about
        // continuing first.
        if (player && player->GetGameDayData().IsRunning())
            ChangeState(STATE_CONTINUE_TRIP_QUESTION, TRANSITION_PUSH);
        else
            ChangeState(LearnToPlayDone() ? STATE_TRIP_SETUP : STATE_LEARN_TO_PLAY_QUESTION, TRANSITION_PUSH);
        break;
    }
    case TEXT_NAVIGATION: ChangeState(STATE_NAVIGATION, TRANSITION_PUSH); break;
    case TEXT_MORE_GAMES: ChangeState(STATE_MORE_GAMES, TRANSITION_PUSH); break;
    case TEXT_HUNTER_PROFILE: ChangeState(STATE_PROFILE_MENU, TRANSITION_PUSH); break;
    case TEXT_HIGH_SCORES: ChangeState(STATE_HIGH_SCORES, TRANSITION_PUSH); break;
    case TEXT_HELP: ChangeState(STATE_HELP_MENU, TRANSITION_PUSH); break;
    case TEXT_QUICK_GAME:
        m_tripChosen = 0;
        ChangeState(LearnToPlayDone() ? STATE_QUICK_GAME_SETUP : STATE_LEARN_TO_PLAY_QUESTION, TRANSITION_PUSH);
        break;
    default: break;
    }
}

void CShellScene::OpenLink(int item) {
    if (item == TEXT_GET_MORE_GAMES) {
        // A function pointer that may be unset, so it is tested before the call.
        if (kavjni_moreGames) kavjni_moreGames();
    } else if (item == TEXT_FEEDBACK) {
        const CAppProperties* properties = CAppProperties::GetInstance();
        // Missing properties leave the address null, which IsWebLink refuses, so they need no
        // branch of their own.
        const char* url = properties ? properties->GetProperties().GetStr(kFeedbackProperty) : nullptr;
        // The address comes from a file beside the game: only a web page is opened.
        if (IsWebLink(url) && CApplet::m_pCore) CApplet::m_pCore->LaunchURL(url, 0);
    }
}

// Yes and No both settle the question for good with state 1; Later stores 2, so it is asked again
// before the next game. Only Yes leaves the shell at once.
void CShellScene::OnLearnToPlay(int item) {
    switch (item) {
    case TEXT_YES:
        SetLearnToPlay(1);
        // The game is set up before the interrupt that ends this scene is raised.
        if (GamePlayManager* manager = HKHelper::GetGamePlayManager())
            manager->StartGame(GamePlayManager::GAME_TYPE_LEARN_TO_PLAY, GamePlayManager::LOCATION_AMERICAN_MIDWEST,
                               GamePlayManager::DIFF_LEVEL_LEARN_TO_PLAY);
        SetInterrupt(ANSWER_START_GAME);
        break;
    case TEXT_LATER:
        SetLearnToPlay(2);
        // The setup screen takes the question's place, so going back from it leads to the main
        // menu and not to the question.
        ChangeState(SetupState(), TRANSITION_REPLACE);
        break;
    case TEXT_NO:
        SetLearnToPlay(1);
        ChangeState(SetupState(), TRANSITION_REPLACE);
        break;
    default: break;
    }
}

// True only if all three files were written; a manager that is missing counts as a failed write.
bool CShellScene::ResetProgress() {
    CHighscoreMgr* highscores = CHighscoreMgr::GetInstance();
    CSaveGameMgr* save = CSaveGameMgr::GetInstance();
    GamePlayManager* manager = HKHelper::GetGamePlayManager();
    if (highscores) highscores->Reset();
    if (save) save->Reset();
    if (manager) manager->Reset();
    bool written = highscores && highscores->Write() == 1;
    // The write stands before "&& written" so that it runs even after an earlier failure. With the
    // operands swapped, a failed high-score write would skip the files that follow.
    written = save && save->Write() == 1 && written;
    // The erased progress is saved at once: the game-play file is otherwise
    // written only during a game and at exit, and a process ended before then
    // would bring back what the player was told is gone.
    written = manager && manager->Save() == 1 && written;
    return written;
}

// The node must be the screen OnCreateState made for this state, since the casts below are
// unchecked.
void CShellScene::OnStateInterrupt(int stateId, CNode* node) {
    const int interrupt = node->GetInterrupt();
    const bool positive = interrupt == INTERRUPT_POSITIVE;
    switch (stateId) {
    case STATE_MAIN_MENU:
        if (positive) {
            // The answer is either a row or one of two text ids, options and help, which
            // BuildMenuItems does not list. The ids are tested first, so neither may equal a valid
            // row number. Other values leave the item at 0.
            const int selection = static_cast<const CRK_MenuScreen*>(node)->getSelection();
            int item = 0;
            if (selection == TEXT_OPTIONS || selection == TEXT_HELP)
                item = selection;
            else if (selection >= 0 && selection < m_menuItemCount)
                item = m_menuItems[selection];
            OnMainMenuItem(item);
        } else {
            ChangeState(STATE_QUIT_QUESTION, TRANSITION_PUSH);
        }
        break;
    case STATE_OPTIONS:
        // Other positive answers keep the options open; only the reset button and a negative
        // answer move on.
        if (positive && static_cast<const CRK_OptionsScreen*>(node)->getLastActivated() ==
                            CRK_OptionsScreen::kResetButtonId)
            ChangeState(STATE_RESET_QUESTION, TRANSITION_PUSH);
        else if (interrupt == INTERRUPT_NEGATIVE)
            ChangeState(0, TRANSITION_POP);
        break;
    case STATE_HIGH_SCORES:
    case STATE_HELP_HUNTING:
    case STATE_HELP_TRIPS:
    case STATE_HELP_SCORING:
    case STATE_ABOUT:
    case STATE_HELP_WEAPONS:
    case STATE_HELP_EQUIPMENT:
        // The help pages were entered with clipping on, so it goes off before the menu below shows
        // again.
        SetClipping(false);
        ChangeState(0, TRANSITION_POP);
        break;
    case STATE_PROFILE_MENU:
        if (positive) {
            // Entry i belongs to row i of kTableHunterProfile, so the two must change together:
            // row 2, skills, opens STATE_HUNTER_PROFILE.
            static const int kNext[5] = {STATE_ACHIEVEMENTS, STATE_TROPHY_WALL, STATE_HUNTER_PROFILE, STATE_EQUIPMENT,
                                         STATE_HIGH_SCORES};
            const int selection = static_cast<const CRK_MenuScreen*>(node)->getSelection();
            if (selection >= 0 && selection < 5) ChangeState(kNext[selection], TRANSITION_PUSH);
        } else {
            ChangeState(0, TRANSITION_POP);
        }
        break;
    case STATE_HUNTER_PROFILE: {
        if (positive)
            if (CSaveGameMgr* save = CSaveGameMgr::GetInstance()) save->Write();
        CRK_PlayerData* player = GetPlayerData();
        CAchievements* achievements = player ? &player->GetAchievements() : nullptr;
        // A non-null achievements pointer implies a player, so the player is not tested again.
        // OnReach stands last because it changes state: it runs only when the award is due, and
        // the award screen follows only if it agrees.
        if (achievements && achievements->isAvailable(kAwardAllSkills) && player->isFullSkills() &&
            achievements->OnReach(kAwardAllSkills)) {
            m_shownAchievement = kAwardAllSkills;
            // The award takes the place of the profile page, so closing it leads back to the
            // profile menu.
            ChangeState(STATE_AWARD, TRANSITION_REPLACE);
        } else {
            ChangeState(0, TRANSITION_POP);
        }
        break;
    }
    case STATE_AWARD:
        // No achievement is waiting to be shown any more.
        m_shownAchievement = -1;
        if (CRK_PlayerData* player = GetPlayerData()) player->GetAchievements().ClearRecentlyAwarded();
        ChangeState(0, TRANSITION_POP);
        break;
    case STATE_TROPHY_WALL: {
        const int chosen = static_cast<const CRK_TrophyWallScreen*>(node)->getChosenTrophy();
        // A positive answer with no trophy under it closes the wall, as a negative one does.
        if (positive && chosen >= 0) {
            // Stored before the push, because CreateReplayScreen is given this number when the
            // state is built.
            m_chosenTrophy = chosen;
            ChangeState(STATE_REPLAY, TRANSITION_PUSH);
        } else {
            ChangeState(0, TRANSITION_POP);
        }
        break;
    }
    case STATE_ACHIEVEMENTS:
    case STATE_EQUIPMENT:
        SetClipping(false);
        ChangeState(0, TRANSITION_POP);
        break;
    case STATE_RESET_QUESTION:
        // Only an explicit Yes erases anything; No, a focus on no row and going back all return to
        // the screen below. Either notice replaces the question, so the reset can't be confirmed
        // twice.
        if (positive && ChosenItem(node, kTableMenuConfirmation, 2) == TEXT_YES)
            ChangeState(ResetProgress() ? STATE_RESET_DONE : STATE_NOT_SAVED, TRANSITION_REPLACE);
        else
            ChangeState(0, TRANSITION_POP);
        break;
    case STATE_RESET_DONE:
    // The stack is emptied and a new main menu is made, so its items are built anew after the
    // reset.
    case STATE_NOT_SAVED: ChangeState(STATE_MAIN_MENU, TRANSITION_CLEAR_PUSH); break;
    case STATE_HELP_MENU:
        if (positive) {
            // Paired with the rows of kTableHelp in the same way: row 3, equipment, opens a
            // further menu and the others open pages.
            static const int kNext[5] = {STATE_HELP_HUNTING, STATE_HELP_TRIPS, STATE_HELP_SCORING,
                                         STATE_HELP_EQUIPMENT_MENU, STATE_ABOUT};
            const int selection = static_cast<const CRK_MenuScreen*>(node)->getSelection();
            if (selection >= 0 && selection < 5) {
                // The equipment entry is a menu and does without clipping; its own pages turn it
                // on in the next case.
                if (kNext[selection] != STATE_HELP_EQUIPMENT_MENU) SetClipping(true);
                ChangeState(kNext[selection], TRANSITION_PUSH);
            }
        } else {
            ChangeState(0, TRANSITION_POP);
        }
        break;
    case STATE_HELP_EQUIPMENT_MENU:
        if (positive) {
            const int item = ChosenItem(node, kTableHelpEquipment, 2);
            // With no row under the focus nothing moves, and the answer is cleared at the end so
            // that the menu can answer again.
            if (item) {
                SetClipping(true);
                ChangeState(item == TEXT_WEAPONS ? STATE_HELP_WEAPONS : STATE_HELP_EQUIPMENT, TRANSITION_PUSH);
            }
        } else {
            SetClipping(false);
            ChangeState(0, TRANSITION_POP);
        }
        break;
    case STATE_MORE_GAMES:
        if (positive) {
            // Remembered as well as used, since the leave question takes its title and its link
            // from it.
            m_chosenLink = ChosenItem(node, kTableMoreGames, 2);
            OpenLink(m_chosenLink);
        }
        // The menu closes whether or not a link was opened.
        ChangeState(0, TRANSITION_POP);
        break;
    case STATE_NAVIGATION:
    case STATE_ACHIEVEMENTS_MENU:
    case STATE_REPLAY:
        // A positive answer moves nothing here and is dropped at the end of the method.
        if (interrupt == INTERRUPT_NEGATIVE) ChangeState(0, TRANSITION_POP);
        break;
    case STATE_LEARN_TO_PLAY_QUESTION:
        if (positive)
            OnLearnToPlay(ChosenItem(node, kTableLearnToPlay, 3));
        else if (interrupt == INTERRUPT_NEGATIVE)
            ChangeState(0, TRANSITION_POP);
        break;
    case STATE_QUICK_GAME_SETUP:
    case STATE_TRIP_SETUP:
        SetClipping(false);
        if (positive)
            SetInterrupt(ANSWER_START_GAME);
        else if (interrupt == INTERRUPT_NEGATIVE)
            ChangeState(0, TRANSITION_POP);
        break;
    case STATE_CONTINUE_TRIP_QUESTION:
        if (positive) {
            const int item = ChosenItem(node, kTableMenuConfirmation, 2);
            // The question itself doesn't know which game it is about, so the type comes from the
            // item last chosen in the main menu.
            const GamePlayManager::game_type_t type =
                m_tripChosen ? GamePlayManager::GAME_TYPE_HUNTING_TRIP : GamePlayManager::GAME_TYPE_QUICK_GAME;
            GamePlayManager* manager = HKHelper::GetGamePlayManager();
            if (item == TEXT_YES) {
                if (manager)
                    manager->StartGame(type, GamePlayManager::LOCATION_AMERICAN_MIDWEST, GamePlayManager::DIFF_LEVEL_S);
                SetInterrupt(ANSWER_START_GAME);
            } else if (item == TEXT_NO) {
                // The old game is reset before its setup screen is asked for.
                if (manager) manager->ResetGame(type);
                ChangeState(SetupState(), TRANSITION_REPLACE);
            }
        } else if (interrupt == INTERRUPT_NEGATIVE) {
            ChangeState(0, TRANSITION_POP);
        }
        break;
    case STATE_LANGUAGE:
        if (positive) {
            const int choice = static_cast<const CRK_MenuScreen*>(node)->getSelection();
            CResourceManager* manager = Manager();
            COptionsMgr* options = COptionsMgr::GetInstance();
            // The bound is the number of rows filled when the list was built, so the choice is
            // also a valid index of a locale.
            if (choice >= 0 && choice < m_localeCount && manager) {
                manager->SetLocale(static_cast<unsigned>(choice));
                if (options) options->SetLocaleIndex(choice);
                const bool written = options && options->Write() == 1;
                // The locale is already switched at this point. After a good write a new main menu
                // is made at once; after a failed one the notice comes first, and its answer then
                // makes the new menu.
                ChangeState(written ? STATE_MAIN_MENU : STATE_NOT_SAVED,
                            written ? TRANSITION_CLEAR_PUSH : TRANSITION_REPLACE);
                // Skips the pop below, which is meant for a choice that was not taken.
                break;
            }
        }
        // Back to the main menu that lies under the list (a new one in its place
        // would leave two menus and two landscapes on the stack).
        ChangeState(0, TRANSITION_POP);
        break;
    case STATE_LEAVE_QUESTION:
        if (positive && ChosenItem(node, kTableMenuConfirmation, 2) == TEXT_YES) OpenLink(m_chosenLink);
        ChangeState(0, TRANSITION_POP);
        break;
    case STATE_QUIT_QUESTION:
        if (positive && ChosenItem(node, kTableMenuConfirmation, 2) == TEXT_YES)
            SetInterrupt(ANSWER_QUIT);
        else
            ChangeState(0, TRANSITION_POP);
        break;
    // Screens without a case of their own, such as the online scores and the missing-replay page,
    // close on whatever they answer.
    default: ChangeState(0, TRANSITION_POP); break;
    }
    // An answer that moves nothing is dropped, so that the screen can answer
    // again; one that ends the scene is not read twice while the root moves on.
    if (GetInterrupt() != 0 || m_pendingTransition == TRANSITION_NONE) node->ClearInterrupt();
}
