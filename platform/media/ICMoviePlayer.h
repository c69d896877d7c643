#pragma once
// The movie player singleton through which a full-screen movie (a video file named
// by path) is shown. On this platform the host plays movies; the frame entry point
// asks every frame whether one is playing and skips the application's frame while
// it is.
#include "platform/core/CSingleton.h"

#include <cstdint>

class ICMoviePlayer : public CSingleton {
public:
    // Properties of a movie event, 0 to 9; 0 and 1 can only be read.
    enum MovieProperty : int {};

    ICMoviePlayer() : CSingleton(SINGLETON_MOVIE_PLAYER) {}
    // Clears the application's cached pointer; the base leaves the table.
    ~ICMoviePlayer() override;

    virtual void SetSoundEnabled(unsigned char on) = 0;
    virtual void SetVolume(unsigned char volume) = 0;
    virtual unsigned char GetSoundEnabled() = 0;
    virtual unsigned char GetVolume() = 0;
    // Whether the movie with this id (any movie for 0) is playing.
    virtual bool IsPlaying(uint32_t id) = 0;
    // The movie's id, 0 when it could not be started.
    virtual uint32_t Play(const char* fileName, uint32_t mimeKey) = 0;
    virtual void Stop(uint32_t id) = 0;
    virtual int CanSetProperty(MovieProperty property) = 0;
    virtual int CanGetProperty(MovieProperty property) = 0;
    virtual int SetProperty(uint32_t id, MovieProperty property, int value) = 0;
    virtual int GetProperty(uint32_t id, MovieProperty property, int& value) = 0;
    virtual int HandleUpdate(int ms) = 0;

    // Null without an application; else the application's cached player, else the
    // table's, else a new one, cached in the application.
    static ICMoviePlayer* GetInstance();
    // A new platform player, entered in the singleton table.
    static ICMoviePlayer* CreateInstance();
};
