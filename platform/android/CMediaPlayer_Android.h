#pragma once
// The media player of this platform. Placeholder: mixing into the host's audio
// buffers arrives with the media player.
#include "platform/ICMediaPlayer.h"

class CMediaPlayer_Android : public ICMediaPlayer {
public:
    CMediaPlayer_Android() = default;
    ~CMediaPlayer_Android() override {}

    // Mixes one buffer of sm_notificationPeriod frames for the host; does nothing yet.
    static void BufferCB();

    // Stereo sample frames per host audio buffer; JNILink_init sets it.
    static int sm_notificationPeriod;
};
