#pragma once
// The event ids the screens and widgets handle: the applet's system events, the
// graphics device's surface change, the UI actions that the key maps post and the
// answers that the root of a widget tree posts.
#include "graphics/device/CGraphics_HAL.h"
#include "platform/core/CApplet.h"

#include <cstdint>

enum : uint32_t {
    // UI actions (posted by the KEYSET_UI mappings, the key code as first parameter).
    EVENT_UI_UP = 0x3F972120,
    EVENT_UI_DOWN = 0x972028C1,
    EVENT_UI_LEFT = 0x9720A3CB,
    EVENT_UI_RIGHT = 0x7214FF0D,
    EVENT_UI_SELECT = 0x2074D009,
    EVENT_UI_BACK = 0x97204784,
    EVENT_UI_SOFTKEY_LEFT = 0x5F61A84A,
    EVENT_UI_SOFTKEY_RIGHT = 0xD45F52DE,

    // Widget answers.
    EVENT_WIDGET_ACTIVATED = 0x07B18A47,
    EVENT_WIDGET_BACK = 0x21204844,
    EVENT_WIDGET_OTHER = 0x3ED25C89,

    // Game actions (posted by the KEYSET_GAME mappings).
    EVENT_GAME_UP = 0x20174FB7,
    EVENT_GAME_DOWN = 0x172EBF3E,
    EVENT_GAME_LEFT = 0x172E3434,
    EVENT_GAME_RIGHT = 0x71FD83F5,
    EVENT_GAME_SELECT = 0x172E9965,
    EVENT_GAME_KEY_0 = 0x172EC5FA,
    EVENT_GAME_STAR = 0x0173EAF6,
    EVENT_GAME_KEY_1 = 0xBD152E06,
    EVENT_GAME_KEY_2 = 0x152F0CA3,
    EVENT_GAME_KEY_3 = 0xD0467C9B,
    EVENT_GAME_KEY_4 = 0x490287B4,
    EVENT_GAME_KEY_6 = 0x9036ABF0,
    EVENT_GAME_KEY_7 = 0xBD152F06,
    EVENT_GAME_KEY_8 = 0x152E0CA3,
    EVENT_GAME_KEY_9 = 0x016703B6,
    EVENT_GAME_EXTRA_1 = 0xFE50251E,
    EVENT_GAME_EXTRA_2 = 0xFE50251D,
    EVENT_GAME_EXTRA_3 = 0xFE50251C,
    EVENT_GAME_EXTRA_4 = 0xFE50251B,

    // Further system ids that state machines broadcast and widgets treat as a
    // repaint request; nothing in this module sends them.
    EVENT_SYSTEM_5152A73B = 0x5152A73B,
    EVENT_SYSTEM_518E1A3B = 0x518E1A3B,
    EVENT_SYSTEM_6740942F = 0x6740942F,
    EVENT_SYSTEM_8408F369 = 0x8408F369,
};
