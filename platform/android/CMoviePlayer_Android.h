#pragma once
// The movie player of this platform: play, stop and the question whether a movie
// is playing go to the host's movie callback; the player keeps no state.
#include "platform/media/ICMoviePlayer.h"

class CMoviePlayer_Android : public ICMoviePlayer {
public:
    CMoviePlayer_Android() = default;
    ~CMoviePlayer_Android() override {}

    // The host decides: sound and volume are not the module's.
    void SetSoundEnabled(unsigned char) override {}
    void SetVolume(unsigned char) override {}
    unsigned char GetSoundEnabled() override { return 1; }
    unsigned char GetVolume() override { return 1; }
    // Asks the host every time; the id is not used.
    bool IsPlaying(uint32_t id) override;
    // (1, name, length) to the host; its answer is the result. The MIME key is not used.
    uint32_t Play(const char* fileName, uint32_t mimeKey) override;
    // (4, null, 0) to the host; the id is not used.
    void Stop(uint32_t id) override;
    int CanSetProperty(MovieProperty) override { return 0; }
    int CanGetProperty(MovieProperty) override { return 0; }
    int SetProperty(uint32_t, MovieProperty, int) override { return 0; }
    int GetProperty(uint32_t, MovieProperty, int&) override { return 0; }
    int HandleUpdate(int) override { return 1; }
};
