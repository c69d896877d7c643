// The game's pack against the resource ids its code names: every id in the
// tables and constants the code reads is in the built pack, with a MIME key that
// makes the kind of resource the code takes it as (a sound, data, a text, an
// image). Ids whose content has not been made yet stand in the awaited list.
#include "game/CRK_MenuTools.h"
#include "game/CRK_SoundManager.h"
#include "game/CShellScene.h"
#include "game/animals/AnimalInstance.h"
#include "game/data/CAchievements.h"
#include "game/data/CRK_PlayerData.h"
#include "game/data/ConfigReader.h"
#include "game/data/GamePlayManager.h"
#include "game/data/GameResources.h"
#include "game/frontend/CRK_ButtonWidget.h"
#include "game/frontend/CRK_GameSetupScreens.h"
#include "game/frontend/CRK_HorizontalContainerWidget.h"
#include "game/frontend/CRK_ImageWidgets.h"
#include "game/frontend/CRK_SelectorWidget.h"
#include "game/frontend/CRK_WidgetScreen.h"
#include "game/frontend/CRK_HighscoreScreen.h"
#include "game/frontend/CRK_LoadingScreen.h"
#include "game/frontend/CRK_MainMenuScreen.h"
#include "game/frontend/CRK_OptionsScreen.h"
#include "game/frontend/CRK_ProgressionScreens.h"
#include "game/hunt/GamePlayHUD.h"
#include "game/hunt/CGPSMapScreen.h"
#include "game/hunt/CRK_ReplayScreen.h"
#include "game/hunt/HKGPSElement.h"
#include "game/hunt/HKScopeCursor.h"
#include "game/hunt/ParticleSystem.h"
#include "game/hunt/Weapon.h"

#include "graphics/render2d/CResourceRenderSurface.h"
#include "platform/resource/CAppProperties.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceFactory.h"
#include "platform/resource/CResourceManager.h"
#include "support/AppFixture.h"
#include "ui/CFontMgr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

enum Kind { SOUND, DATA, TEXT, IMAGE };

const char* const kKindNames[] = {"sound", "data", "text", "image"};

struct Named {
    uint32_t id;
    Kind kind;
    std::string where;
};

std::string Hex(uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", id);
    return text;
}

// Every id the game's code names, with the kind its reader takes.
std::vector<Named> NamedByTheGame() {
    std::vector<Named> ids;
    const auto add = [&](uint32_t id, Kind kind, const std::string& where) { ids.push_back({id, kind, where}); };
    for (int i = 0; i < CRK_SoundManager::SOUND_COUNT; ++i)
        add(CRK_SoundManager::SOUND_TO_RESOURCE_REFLECTION[i], SOUND, "sound " + std::to_string(i));
    add(ConfigReader::kMainConfigResourceId, DATA, "main configuration");
    add(PROPERTIES_RESOURCE_ID, TEXT, "properties");
    for (const CFontMgr::FontInfo& font : CFontMgr::kTableGameFontInfo) {
        add(font.metricsId, DATA, "font metrics");
        add(font.imageId, IMAGE, "font image");
    }
    // The hunt's weather skins.
    add(ParticleSystem::kSkinsResource, DATA, "weather skins");
    // The tables of per-location content and pictures.
    for (int i = 0; i < GameResources::kLocationResourceCount; ++i)
        add(GameResources::LOCATION_RESOURCES[i], DATA, "location resource " + std::to_string(i));
    for (uint32_t id : GameResources::CRK_GPS_MAP_LOCATION_BG_RESOURCES) add(id, IMAGE, "trip map background");
    for (uint32_t id : GameResources::CRK_GPS_MAP_LOCATION_MASK_RESOURCES) add(id, DATA, "trip map mask");
    // The trip map's own images and the hunter's.
    for (int id : CGPSMapScreen::kImageIds) add(static_cast<uint32_t>(id), IMAGE, "trip map image");
    for (int id : {HKPlayer::kHunterImage, HKPlayer::kPathDotImage, HKPlayer::kVisualRangeImage, HKPlayer::kTargetImage})
        add(static_cast<uint32_t>(id), IMAGE, "trip map hunter image");
    for (const auto& pair : GameResources::CRK_EQUIPMENT_IMAGE_RESOURCES)
        for (uint32_t id : pair) add(id, IMAGE, "equipment image");
    // The weapons: tuning, pictures, bullets and names.
    for (int t = 0; t < Weapon::WEAPON_TYPE_COUNT; ++t) {
        const std::string weapon = "weapon " + std::to_string(t);
        add(Weapon::WEAPON_TYPE_2_CFG_RES_ID[t], DATA, weapon + " tuning");
        for (int id : Weapon::WEAPON_TYPE_2_IMAGE_RES_ID[t]) add(static_cast<uint32_t>(id), IMAGE, weapon + " picture");
        add(Weapon::WEAPON_TYPE_2_BULLET_ON_IMAGE_RES_ID[t], IMAGE, weapon + " bullet");
        add(Weapon::WEAPON_TYPE_2_BULLET_OFF_IMAGE_RES_ID[t], IMAGE, weapon + " spent bullet");
        add(Weapon::WEAPON_TYPE_2_NAME_RES_ID[t], TEXT, weapon + " name");
    }
    // The hunt's HUD: its buttons, the steady bar and the learn-to-play hints.
    for (int id : {GamePlayHUD::kSteadyFullImageId, GamePlayHUD::kSteadyUsedImageId, GamePlayHUD::kScopeOffImageId,
                   GamePlayHUD::kScopeOnImageId, GamePlayHUD::kFireReadyImageId, GamePlayHUD::kFireWaitImageId,
                   GamePlayHUD::kFireHintCentredImageId, GamePlayHUD::kHintDrag, GamePlayHUD::kHintAmmo,
                   GamePlayHUD::kHintFire, GamePlayHUD::kHintSteady, GamePlayHUD::kHintScope, GamePlayHUD::kHintZoomIn,
                   GamePlayHUD::kHintZoomOut, GamePlayHUD::kHintScopeLeave})
        add(static_cast<uint32_t>(id), IMAGE, "HUD image");
    // The game in progress: spawn files, the bonus round's scenes, aiming images
    // and the names of locations, difficulties and equipment.
    for (int id : GamePlayManager::LOCATION_DESCRIPTION_RES_ID) add(static_cast<uint32_t>(id), DATA, "spawn file");
    for (int id : GamePlayManager::BONUS_ROUND_MEXICO_RES_ID) add(static_cast<uint32_t>(id), DATA, "bonus round scene");
    for (const auto& area : GamePlayManager::BONUS_ROUND_AREA_RES_ID)
        for (int id : area) add(static_cast<uint32_t>(id), DATA, "bonus round scene");
    for (const int* images : {GamePlayManager::AIM_IMAGES_BLOW_GUN, GamePlayManager::AIM_IMAGES_X_RIFLE,
                              GamePlayManager::AIM_IMAGES_50_PISTOL, GamePlayManager::AIM_IMAGES_OTHER})
        for (int i = 0; i < 3; ++i) add(static_cast<uint32_t>(images[i]), IMAGE, "aiming image");
    // The scope's zoom ring.
    for (int id : {HKScopeCursor::kPinImageId, HKScopeCursor::kDotImageId, HKScopeCursor::kArrowImageId})
        add(static_cast<uint32_t>(id), IMAGE, "scope ring image");
    for (const int* texts : {GamePlayManager::LOCATION_NAME_RES_ID, GamePlayManager::LOCATION_DISPLAY_NAME_RES_ID,
                             GamePlayManager::DIFFICULTY_NAME_RES_ID, GamePlayManager::DIFFICULTY_DISPLAY_NAME_RES_ID})
        for (int i = 0; i < 4; ++i) add(static_cast<uint32_t>(texts[i]), TEXT, "location or difficulty name");
    for (int id : GamePlayManager::EQUIPMENT_NAME_RES_ID) add(static_cast<uint32_t>(id), TEXT, "equipment name");
    // Progress: achievements and skills.
    for (int id : CAchievements::ACHIEVEMENTS_NAMES_RES_IDS) add(static_cast<uint32_t>(id), TEXT, "achievement name");
    for (int id : CAchievements::ACHIEVEMENTS_DESCRS_RES_IDS) add(static_cast<uint32_t>(id), TEXT, "achievement text");
    for (int id : CRK_PlayerData::SKILLS_NAME) add(static_cast<uint32_t>(id), TEXT, "skill name");
    for (int id : CRK_PlayerData::SKILLS_DESCRIPTION) add(static_cast<uint32_t>(id), TEXT, "skill text");
    // The animals: their clips and the words of their descriptions.
    for (int type = 0; AnimalInstance::GetSpecies(type); ++type) {
        const AnimalInstance::Species& s = *AnimalInstance::GetSpecies(type);
        const std::string animal = "animal " + std::to_string(type);
        add(static_cast<uint32_t>(s.animationsFile), DATA, animal + " animations");
        if (s.category0AnimationsFile >= 0) add(static_cast<uint32_t>(s.category0AnimationsFile), DATA, animal + " animations");
        add(static_cast<uint32_t>(s.shortDescription), TEXT, animal + " name");
        if (s.category0ShortDescription >= 0) add(static_cast<uint32_t>(s.category0ShortDescription), TEXT, animal + " name");
    }
    add(AnimalInstance::kWeightUnitText, TEXT, "weight unit");
    add(AnimalInstance::kAntlerPointsText, TEXT, "antler points");
    // The replay of a kill: its world, the camera's flight and the world's
    // binding, the texts of its tables and its button.
    add(CRK_ReplayScreen::kReplayWorldResource, DATA, "replay world");
    add(CRK_ReplayScreen::kReplayAnimationsResource, DATA, "replay camera flight");
    add(CRK_ReplayScreen::kReplayBindingResource, DATA, "replay binding");
    for (int id : {CRK_ReplayScreen::kButtonText, CRK_ReplayScreen::kLocationText, CRK_ReplayScreen::kWeaponText,
                   CRK_ReplayScreen::kTimeText, CRK_ReplayScreen::kWeightText, CRK_ReplayScreen::kScoreText,
                   CRK_ReplayScreen::kScoreHeadingText, CRK_ReplayScreen::kBaseScoreText,
                   CRK_ReplayScreen::kAntlerScoreText, CRK_ReplayScreen::kVitalScoreText,
                   CRK_ReplayScreen::kWeaponScoreText, CRK_ReplayScreen::kCoverScoreText, CRK_ReplayScreen::kTotalText})
        add(static_cast<uint32_t>(id), TEXT, "replay text");
    // The menu shell: its items, titles and pages.
    using Shell = CShellScene;
    for (int id : {Shell::TEXT_YES, Shell::TEXT_NO, Shell::TEXT_LATER, Shell::TEXT_QUICK_GAME, Shell::TEXT_HUNTING_TRIP,
                   Shell::TEXT_HUNTER_PROFILE, Shell::TEXT_LANGUAGE, Shell::TEXT_MORE_GAMES, Shell::TEXT_CONTINUE_TRIP,
                   Shell::TEXT_QUIT, Shell::TEXT_ACHIEVEMENTS_MENU, Shell::TEXT_RESET, Shell::TEXT_OPTIONS,
                   Shell::TEXT_NAVIGATION, Shell::TEXT_HIGH_SCORES, Shell::TEXT_HELP, Shell::TEXT_ACHIEVEMENTS,
                   Shell::TEXT_TROPHIES, Shell::TEXT_SKILLS, Shell::TEXT_EQUIPMENT, Shell::TEXT_ABOUT,
                   Shell::TEXT_HOW_TO_HUNT, Shell::TEXT_TRIPS, Shell::TEXT_SCORING, Shell::TEXT_WEAPONS, Shell::TEXT_GEAR,
                   Shell::TEXT_GET_MORE_GAMES, Shell::TEXT_FEEDBACK})
        add(static_cast<uint32_t>(id), TEXT, "shell item");
    for (int id : {Shell::kResetQuestionTitle, Shell::kLearnToPlayTitle, Shell::kLearnToPlayText, Shell::kQuitTitle,
                   Shell::kWaitText, Shell::kReplayMissingText, Shell::kOnlineScoresTitle, Shell::kOnlineScoresText,
                   Shell::kResetDoneText, Shell::kHuntingHelpText, Shell::kTripsHelpText, Shell::kScoringHelpText,
                   Shell::kNotSavedTitle, Shell::kNotSavedText, Shell::kLeaveForGamesTitle,
                   Shell::kLeaveForFeedbackTitle})
        add(static_cast<uint32_t>(id), TEXT, "shell page");
    for (int id : {Shell::kBackSoftkeyImage, Shell::kConfirmSoftkeyImage})
        add(static_cast<uint32_t>(id), IMAGE, "shell softkey");
    // The main menu's scene, its clips and binding, and its images.
    add(CRK_MainMenuScreen::kSceneResource, DATA, "main menu scene");
    add(CRK_MainMenuScreen::kBindingResource, DATA, "main menu binding");
    add(CRK_MainMenuScreen::kAnimationsResource, DATA, "main menu clips");
    for (uint32_t id : CRK_MainMenuScreen::kKeptImages) add(id, IMAGE, "main menu image");
    add(CRK_MainMenuScreen::kSceneImage, IMAGE, "main menu image");
    for (int id : CRK_MainMenuScreen::ICON_TEXT_IDS) add(static_cast<uint32_t>(id), TEXT, "main menu icon");
    // The screens the shell opens: options, set-ups, progression, high scores,
    // navigation and loading.
    for (int id : {CRK_OptionsScreen::kCaptionText, CRK_OptionsScreen::kFireButtonText, CRK_OptionsScreen::kEffectsText,
                   CRK_OptionsScreen::kMusicText, CRK_OptionsScreen::kOnText, CRK_OptionsScreen::kOffText,
                   CRK_OptionsScreen::kResetText, CRK_OptionsScreen::kOkText})
        add(static_cast<uint32_t>(id), TEXT, "options text");
    for (int id : {CRK_GameSetupScreen::kStartText, CRK_QuickGameScreen::kCaptionText, CRK_HuntingTripScreen::kCaptionText})
        add(static_cast<uint32_t>(id), TEXT, "set-up text");
    for (const uint32_t* table : {CRK_GameSetupScreen::REGION_IMAGES, CRK_GameSetupScreen::DIFFICULTY_IMAGES})
        for (int i = 0; i < 4; ++i) add(table[i], IMAGE, "set-up picture");
    for (uint32_t id : CRK_GameSetupScreen::WEAPON_IMAGES) add(id, IMAGE, "set-up weapon picture");
    for (uint32_t id : CRK_GameSetupScreen::GAME_KIND_IMAGES) add(id, IMAGE, "set-up game kind picture");
    for (uint32_t id : CRK_AchievementScreen::ACHIEVEMENT_IMAGES) add(id, IMAGE, "achievement picture");
    for (uint32_t id : CRK_AchievementScreen::EQUIPMENT_IMAGES) add(id, IMAGE, "equipment picture");
    for (uint32_t id : CRK_AchievementScreen::WEAPON_IMAGES) add(id, IMAGE, "weapon pop-up picture");
    for (uint32_t id : {CRK_AchievementsScreen::kAwardedImage, CRK_AchievementsScreen::kNotAwardedImage,
                        CRK_EquipmentScreen::kLockedImage, CRK_LoadingScreen::kBackgroundImage})
        add(id, IMAGE, "progression image");
    for (int id : CRK_EquipmentScreen::EQUIPMENT_DESCRIPTION_RES_ID) add(static_cast<uint32_t>(id), TEXT, "equipment text");
    for (int id : {CRK_AchievementScreen::kLevelText, CRK_AchievementsScreen::kCaptionText,
                   CRK_HunterProfileScreen::kCaptionText, CRK_HunterProfileScreen::kPointsText,
                   CRK_HunterProfileScreen::kCostText, CRK_HunterProfileScreen::kBuyText,
                   CRK_TrophyWallScreen::kCaptionText, CRK_TrophyWallScreen::kEmptyText,
                   CRK_TrophyWallScreen::kHintText, CRK_EquipmentScreen::kCaptionText, CRK_EquipmentScreen::kLockedText,
                   CRK_WeaponsScreen::kCaptionText, CRK_WeaponsScreen::kRangeText, CRK_WeaponsScreen::kShotsText,
                   CRK_WeaponsScreen::kBonusText, CRK_HighscoreScreen::kCaptionText, CRK_HighscoreScreen::kTotalScoreText,
                   CRK_HighscoreScreen::kKillsText, CRK_HighscoreScreen::kHeadShotsText,
                   CRK_HighscoreScreen::kBestHuntText, CRK_GlobalNavScreen::kCaptionText, CRK_LoadingBarWidget::kLoadingText,
                   CRK_LoadingBarWidget::kContinueText})
        add(static_cast<uint32_t>(id), TEXT, "screen text");
    // The frames, buttons, lines, carousels and selectors every screen is made of.
    for (uint32_t id : CRK_MenuTools::kImageIds) add(id, IMAGE, "menu frame image");
    for (uint32_t id : {CRK_WidgetScreen::kTopSeparatorImage, CRK_WidgetScreen::kBottomSeparatorImage,
                        CRK_WidgetScreen::kFullLineImage, CRK_WidgetScreen::kLineImage, CRK_ButtonWidget::kLeftCapImage,
                        CRK_ButtonWidget::kRightCapImage, CRK_ButtonWidget::kMiddleImage,
                        CRK_HorizontalContainerWidget::kPreviousArrowImage, CRK_HorizontalContainerWidget::kNextArrowImage,
                        CRK_HorizontalContainerWidget::kLockImage, CRK_SelectorWidget::kEmptyImage,
                        CRK_SelectorWidget::kFilledImage, CRK_SelectorWidget::kOtherEmptyImage,
                        CRK_SelectorWidget::kOtherFilledImage, CRK_RedLineWidget::kLeftImage,
                        CRK_RedLineWidget::kRightImage, CRK_RedLineWidget::kMiddleImage, CRK_LevelDiffWidget::kBadgeImage,
                        CRK_CloseButtonWidget::kImage})
        add(id, IMAGE, "widget image");
    for (const uint32_t* table : {CRK_LevelDiffWidget::kRegionImages, CRK_LevelDiffWidget::kDifficultyImages})
        for (int i = 0; i < 4; ++i) add(table[i], IMAGE, "level picture");
    return ids;
}

// Ids whose content comes with later work. Take an id off this list when its
// content joins the pack.
std::set<uint32_t> Awaited() {
    std::set<uint32_t> ids;
    return ids;
}

// The kind of resource the module makes for a MIME key, by the resource class the
// application's factory answers with; -1 for a key it makes nothing of.
int KindOfMime(uint32_t mime) {
    CResource* resource = CResourceFactory::CreateResource(mime);
    if (!resource) return -1;
    const uint32_t cls = resource->GetClassId();
    delete resource;
    if (cls == CResourceMedia::kClassId) return SOUND;
    if (cls == CResourceBinary::kClassId) return DATA;
    if (cls == CResourceStrWChar::kClassId) return TEXT;
    if (cls == CResourceRenderSurface::kClassId) return IMAGE;
    return -1;
}

class GamePack : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_EQ(m_reader.Open(DEMO_PACK_PATH), 1) << DEMO_PACK_PATH;
        ASSERT_EQ(m_manager.Init(m_reader, 500, 33, 1), 1);
    }
    void TearDown() override {
        m_manager.Destroy();
        m_reader.Close();
        AppFixture::TearDown();
    }
    CBigFileReader m_reader;
    CResourceManager_v1 m_manager;
};

TEST_F(GamePack, HoldsEveryIdTheGameNamesWithItsKind) {
    const std::set<uint32_t> awaited = Awaited();
    int checked = 0;
    for (const Named& n : NamedByTheGame()) {
        const bool present = m_reader.GetSize(static_cast<int>(n.id)) > 0;
        const uint32_t mime = m_reader.GetMimeKey(static_cast<int>(n.id));
        if (awaited.count(n.id)) {
            EXPECT_FALSE(present) << n.where << " " << Hex(n.id) << " is in the pack now: take it off the awaited list";
            continue;
        }
        ++checked;
        if (!present) {
            ADD_FAILURE() << n.where << " " << Hex(n.id) << " is missing from the pack";
            continue;
        }
        EXPECT_EQ(KindOfMime(mime), n.kind) << n.where << " " << Hex(n.id) << " has MIME key " << Hex(mime)
                                            << ", not a " << kKindNames[n.kind];
    }
    EXPECT_GT(checked, 0);
}

// The chosen ids stay clear of one another in the 15 bits the pack looks up, so
// that no two of the game's resources fall on one record.
TEST(GameResourceIds, TheTablesIdsDoNotShareAPackId) {
    // Tables may name one resource twice (a weapon's picture with and without the
    // scope); two different ids on one pack id would be one record.
    std::map<uint32_t, uint32_t> seen;
    for (const Named& n : NamedByTheGame()) {
        // A text's id lies in its locale's aggregate, apart from the pack's own ids.
        if ((n.id & CResourceManager::HANDLE_AGGREGATE_MEMBER) != 0) continue;
        const uint32_t packId = n.id & CResourceManager::HANDLE_ID_MASK;
        const auto found = seen.emplace(packId, n.id);
        EXPECT_EQ(found.first->second, n.id) << n.where << " " << Hex(n.id) << " shares pack id " << packId;
    }
}

}  // namespace
