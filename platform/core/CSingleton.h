#pragma once
// Base of every singleton. Its constructor enters the object in the application's
// singleton table under its key and its destructor takes it out again; services
// find each other with GetFromSingletonTable.
#include "platform/core/CClass.h"

#include <cstdint>

// Keys of the system's singletons (CStringToKey of the class name, fold 0).
#define SINGLETON_FILE_MGR 0x70FA1BDFu
#define SINGLETON_MEDIA_PLAYER 0xF4F71410u
#define SINGLETON_MOVIE_PLAYER 0xF0F714A2u
#define SINGLETON_HANDLE_FACTORY 0x1A0A5073u
#define SINGLETON_MESSAGE_POOL 0x571812B8u
#define SINGLETON_EVENT_POOL 0x039167EEu
#define SINGLETON_RESOURCE_FACTORY 0x7451AA08u
#define SINGLETON_APP_INFO 0x7674F803u
#define SINGLETON_APP_PROPERTIES 0x8C535A57u
#define SINGLETON_CRC32 0x02744002u
#define SINGLETON_RAND_GEN 0x64780132u
#define SINGLETON_KEYBOARD_STATE 0x6E69096Cu
#define SINGLETON_MOUSE_STATE 0x2504D19Du
#define SINGLETON_TOUCH_STATE 0x35D4D00Du
#define SINGLETON_FONT_MGR 0x70990B0Eu
#define SINGLETON_WIDGET_DISPLAY_PROGRAM_INFO 0x50C31E9Au
#define SINGLETON_NET_STATISTIC 0x2626C0E7u
#define SINGLETON_SHARED_STORE 0x4314CDA3u
#define SINGLETON_GAME_DATA 0x17B126F6u
#define SINGLETON_OPTIONS_MGR 0x2F998C85u
#define SINGLETON_HIGHSCORE_MGR 0x5513F41Du
#define SINGLETON_SAVE_GAME_MGR 0x11737E62u

class CSingleton : public CClass {
public:
    // Enters this object under key (also its class id). Without an application or
    // a singleton table the object exists unregistered.
    explicit CSingleton(uint32_t key);
    // Removes the newest table entry under the key, when a table exists.
    ~CSingleton() override;

    CSingleton(const CSingleton&) = delete;
    CSingleton& operator=(const CSingleton&) = delete;

    // The object under key, or null when there is no application, no table or no
    // such entry. The table holds CSingleton pointers: a class with a second base
    // converts the result back with static_cast.
    static CSingleton* GetFromSingletonTable(uint32_t key);
};
