#pragma once
// The enumerations of the game in progress, shared by the game-play manager (which
// they are reached through: GamePlayManager::location_type_t), its records, the
// unlock graph and the animals.
struct GamePlayTypes {
    enum game_type_t {
        GAME_TYPE_NONE = 0,
        GAME_TYPE_QUICK_GAME = 1,
        GAME_TYPE_HUNTING_TRIP = 2,
        GAME_TYPE_BONUS_ROUND = 5,
        GAME_TYPE_LEARN_TO_PLAY = 6,
        GAME_TYPE_REPLAY = 7
    };
    enum location_type_t {
        LOCATION_AMERICAN_MIDWEST = 0,
        LOCATION_NORTHERN_EUROPE = 1,
        LOCATION_WESTERN_RUSSIA = 2,
        LOCATION_MEXICO = 3,
        LOCATION_COUNT = 4
    };
    // R, S, V and M in configuration keys; the shell starts learn to play with 4.
    enum diff_level_type_t {
        DIFF_LEVEL_R = 0,
        DIFF_LEVEL_S = 1,
        DIFF_LEVEL_V = 2,
        DIFF_LEVEL_M = 3,
        DIFF_LEVEL_COUNT = 4,
        DIFF_LEVEL_LEARN_TO_PLAY = 4
    };
    enum equip_type_t {
        EQUIP_NONE = -1,
        EQUIP_SCENT_BLOCKER = 0,
        EQUIP_SCOPE = 1,
        EQUIP_BINOCULARS = 2,
        EQUIP_DEER_CALL = 3,
        EQUIP_TRIPOD = 4,
        EQUIP_COUNT = 5
    };
    enum location_res_type_t {
        LOCATION_RES_WORLD = 0,
        LOCATION_RES_ANIMATIONS = 1,
        LOCATION_RES_ANIMATION_BINDING = 2,
        LOCATION_RES_CAMERA_CONFIG = 3,
        LOCATION_RES_COUNT = 4
    };
    enum { WEATHER_VARIANT_COUNT = 3, AREA_COUNT = 3 };
};
