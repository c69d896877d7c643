#pragma once
// The game in progress, reduced to what the application and the game context ask
// of it until games can be started: no game runs, the player is a fresh one and
// there is no progress to load or save. The game-play file ("gpm_data_4.bin") is
// left alone, so that nothing a later version reads is written by this one.
#include "game/data/CRK_PlayerData.h"

class GamePlayManager {
public:
    enum game_type_t {
        GAME_TYPE_NONE = 0,
        GAME_TYPE_QUICK_GAME = 1,
        GAME_TYPE_HUNTING_TRIP = 2,
        GAME_TYPE_BONUS_ROUND = 5,
        GAME_TYPE_LEARN_TO_PLAY = 6,
        GAME_TYPE_REPLAY = 7
    };

    GamePlayManager() {}

    // Load.
    void init() { Load(); }
    void Load() { m_loaded = 1; }
    // 1 when the game-play file was written; nothing is written yet.
    int Save() { return 0; }
    // Called on a pause while a game runs, and at exit.
    void OnApplicationClose() { Save(); }

    // Whether a game is being played.
    bool IsGameRunning() const { return m_gameType != GAME_TYPE_NONE; }
    game_type_t GetGameType() const { return m_gameType; }
    CRK_PlayerData& GetPlayerData() { return m_playerData; }
    const CRK_PlayerData& GetPlayerData() const { return m_playerData; }
    bool IsLoaded() const { return m_loaded != 0; }

private:
    game_type_t m_gameType = GAME_TYPE_NONE;
    CRK_PlayerData m_playerData;
    unsigned char m_started = 0;
    unsigned char m_loaded = 0;
};
