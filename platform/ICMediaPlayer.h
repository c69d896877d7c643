#pragma once
// The media player singleton through which the application plays sounds.
// Placeholder: sound events, mixing and vibration arrive with the media player;
// for now the player only exists, so the host's audio requests find it.
#include "platform/CSingleton.h"

class ICMediaPlayer : public CSingleton {
public:
    ICMediaPlayer() : CSingleton(SINGLETON_MEDIA_PLAYER) {}
    // Clears the application's cached pointer; the base leaves the table.
    ~ICMediaPlayer() override;

    // Null without an application; else the application's cached player, else the
    // table's, else a new one, cached in the application.
    static ICMediaPlayer* GetInstance();
    // A new platform player, entered in the singleton table.
    static ICMediaPlayer* CreateInstance();
};
