#pragma once
// The game in progress: which kind of game is played, the player's profile (with
// the records of every game mode), the start and finish of games, the animals of a
// hunting day or a quick-game round, the 3D resources of the current location and
// the game-play file "gpm_data_4.bin" in the application data folder. The game
// context owns the one instance and loads the file when the engine starts.
#include "game/data/CRK_PlayerData.h"
#include "game/data/GamePlayTypes.h"
#include "platform/resource/Serializable.h"
#include "platform/text/CStrWChar.h"

#include <cstdint>

class GamePlayManager : public Serializable, public GamePlayTypes {
public:
    // The game-play file and its older forms, newest first, with the format
    // version each is read as (the files hold no version of their own).
    struct GamePlayFile {
        const char* name;
        int version;
    };
    enum { GAME_PLAY_FILE_COUNT = 3 };
    static const GamePlayFile GAME_PLAY_FILES[GAME_PLAY_FILE_COUNT];

    // Index location x 4 + difficulty; the main configuration's DIFF_MUL_ values
    // in percent, filled by Load.
    static float DIFFICULTY_MULTIPLIER_TABLE[LOCATION_COUNT * DIFF_LEVEL_COUNT];
    static const int LOCATION_NAME_RES_ID[LOCATION_COUNT];
    static const int DIFFICULTY_NAME_RES_ID[DIFF_LEVEL_COUNT];
    // The spawn files, index location + difficulty x 4.
    static const int LOCATION_DESCRIPTION_RES_ID[LOCATION_COUNT * DIFF_LEVEL_COUNT];
    // The bonus round's world, animations and binding: Mexico's, then by area.
    static const int BONUS_ROUND_MEXICO_RES_ID[3];
    static const int BONUS_ROUND_AREA_RES_ID[AREA_COUNT][3];
    // The aiming images (scope, cross, aim) of the weapon types with their own.
    static const int AIM_IMAGES_BLOW_GUN[3];
    static const int AIM_IMAGES_X_RIFLE[3];
    static const int AIM_IMAGES_50_PISTOL[3];
    static const int AIM_IMAGES_OTHER[3];
    static const int LOCATION_DISPLAY_NAME_RES_ID[LOCATION_COUNT];
    static const int DIFFICULTY_DISPLAY_NAME_RES_ID[DIFF_LEVEL_COUNT];
    static const int EQUIPMENT_NAME_RES_ID[EQUIP_COUNT];
    // A spawn file asks for no more animals of one kind than this, so that a
    // damaged count cannot take all memory.
    static constexpr int kMaxAnimalsOfAKind = 1000;
    // Does among a spawn file's deer, in percent.
    static constexpr int kDoePercent = 34;
    // Group sizes of quick games and learn to play.
    static constexpr int kFixedGroupSize = 5;

    GamePlayManager();

    // Load.
    void init() { Load(); }
    // Reads the newest game-play file that exists and is not empty, then the
    // difficulty multipliers.
    void Load();
    // 1 when "gpm_data_4.bin" was written whole (through "temp.dat").
    int Save();
    // Called on a pause while a game runs, and at exit.
    void OnApplicationClose() { Save(); }

    void Serialize(DataOutputStream& out) override { m_playerData.Serialize(out); }
    void DeSerialize(JDataInputStream& in) override { m_playerData.DeSerialize(in); }

    // Starts a game of the type unless its record runs already (a trip is then
    // continued as it was saved).
    void StartGame(game_type_t type, location_type_t location, diff_level_type_t difficulty);
    void FinishGame(bool finished) { GetGameData().FinishGame(finished); }
    void ResetGame(game_type_t type) { m_playerData.GetGameData(type).Reset(); }
    // The trip and quick-game records, the profile and the unlock graph.
    void Reset();
    void PrepareHuntDay();
    void PrepareDecoyMode();
    void PrepareQuickGame();
    // The next quick-game round's animals, added to those of the rounds before.
    void AdvanceQuickGame();
    // The animals of the current record from the counts of each kind; the first
    // 34 % of the deer are does, the other deer one category above the rest.
    void InitAnimals(int deer, int moose, int antelopes, int turkeys, int bears, int blackBears, int bigHorns,
                     int category);
    // In a hunting trip, the ids of the map group the player met become the hunt.
    void SetAnimalsForHunt(const Vector<int>& ids);

    static int GetLocationDescriptionResourceID(int difficulty, int location);
    // The current location's resource of the kind; -1 for none.
    int GetLocationResId(int kind) const;
    // The points of the current game.
    int GetGDScores() const;
    int getAimScope() const;
    int getAimCross() const;
    int getAim() const;
    static void GetLocationName(int location, CStrWChar& out);
    static void GetDifficultyName(int difficulty, CStrWChar& out);
    static void GetEquipmentName(int equipment, CStrWChar& out);

    // Every weapon of the list loaded full again.
    void RestoreAmmo();
    Weapon* GetCurWeapon() const { return GetGameData().GetCurWeapon(); }
    bool SetWeapon(int type) { return GetGameData().SetWeapon(type); }
    CRK_AnimalsData& GetAnimalsData() { return GetGameData().GetAnimalsData(); }
    int GetHuntingTripTimeInMinutes() const;
    void SetHuntingTripTimeMS(int ms);

    // The record of the current game type.
    CRK_BasicGameData& GetGameData() { return m_playerData.GetGameData(m_gameType); }
    const CRK_BasicGameData& GetGameData() const { return m_playerData.GetGameData(m_gameType); }
    // Whether a game is being played.
    bool IsGameRunning() const { return m_gameType != GAME_TYPE_NONE; }
    game_type_t GetGameType() const { return m_gameType; }
    void SetGameType(game_type_t type) { m_gameType = type; }
    CRK_PlayerData& GetPlayerData() { return m_playerData; }
    const CRK_PlayerData& GetPlayerData() const { return m_playerData; }
    // Whether the last StartGame started a new game.
    bool IsStarted() const { return m_started != 0; }
    bool IsLoaded() const { return m_loaded != 0; }

    void StartHuntDay() {}
    void EndHuntDay() {}
    void NextWeapon() {}
    void BreakGame() {}

private:
    void ReadDifficultyMultipliers();

    game_type_t m_gameType;
    CRK_PlayerData m_playerData;
    uint8_t m_started;
    uint8_t m_loaded;
};
