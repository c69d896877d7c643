#pragma once
// The movie player of this platform. Placeholder: forwarding to the host's movie
// callback arrives with the movie player.
#include "platform/ICMoviePlayer.h"

class CMoviePlayer_Android : public ICMoviePlayer {
public:
    CMoviePlayer_Android() = default;
    ~CMoviePlayer_Android() override {}

    bool IsPlaying(uint32_t) override { return false; }
};
