#pragma once
// The movie player singleton; movies are shown by the host. Placeholder: playback
// through the host's movie callback arrives with the movie player; until then no
// movie ever plays.
#include "platform/CSingleton.h"

#include <cstdint>

class ICMoviePlayer : public CSingleton {
public:
    ICMoviePlayer() : CSingleton(SINGLETON_MOVIE_PLAYER) {}
    // Clears the application's cached pointer; the base leaves the table.
    ~ICMoviePlayer() override;

    // Whether the movie with this id (any movie for 0) is playing.
    virtual bool IsPlaying(uint32_t id) = 0;

    // Null without an application; else the application's cached player, else the
    // table's, else a new one, cached in the application.
    static ICMoviePlayer* GetInstance();
    // A new platform player, entered in the singleton table.
    static ICMoviePlayer* CreateInstance();
};
