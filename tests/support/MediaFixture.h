#pragma once
// A bare application (singleton table only) with host callbacks that record every
// audio, vibration and movie call, for the media tests. Sounds are built from
// sample values and loaded as raw PCM.
#include "support/BareApp.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/io/CArrayInputStream.h"
#include "platform/core/CHash.h"
#include "platform/media/CMedia.h"
#include "platform/android/CMediaPlayer_Android.h"
#include "platform/android/kavjni.h"
#include "platform/android/kavjni_globals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace media_test {

// What the host was told, one line per call ("mp3 7 0 0", "init 16 2 44100",
// "sound 2", "write 8192", "vibrate 1 200", "movie 5 - 0"), and every audio buffer.
struct HostLog {
    std::vector<std::string> calls;
    std::vector<std::vector<uint8_t>> buffers;
    int movieAnswer = 0;
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
};

inline HostLog& Host() {
    static HostLog log;
    return log;
}

inline void Line(const std::string& s) { Host().calls.push_back(s); }

inline void OnVibration(int on, int ms) { Line("vibrate " + std::to_string(on) + " " + std::to_string(ms)); }
inline void OnInitAudio(int bits, int channels, int rate) {
    Line("init " + std::to_string(bits) + " " + std::to_string(channels) + " " + std::to_string(rate));
}
inline void OnWriteAudio(const void* data, int length) {
    Line("write " + std::to_string(length));
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    Host().buffers.emplace_back(bytes, bytes + length);
}
inline void OnSoundEvent(int event) { Line("sound " + std::to_string(event)); }
inline void OnMp3Event(int event, int a, int b) {
    Line("mp3 " + std::to_string(event) + " " + std::to_string(a) + " " + std::to_string(b));
}
inline int OnMovieEvent(int event, const char* path, int length) {
    Line("movie " + std::to_string(event) + " " + (path ? std::string(path, static_cast<size_t>(length)) : "-") +
         " " + std::to_string(length));
    return Host().movieAnswer;
}
inline void OnVoid() {}
inline void OnInt(int) {}
inline void OnUrl(const char*, int) {}
inline int OnOem() { return 0; }

inline void InstallHost() {
    Host() = HostLog();
    JNILink_initCallbacks(OnVibration, OnInitAudio, OnWriteAudio, OnSoundEvent, OnVoid, OnVoid, OnInt, OnVoid,
                          OnVoid, OnUrl, OnMovieEvent, OnInt, OnVoid, OnInt, OnOem, OnMp3Event);
}

inline void RemoveHost() {
    JNILink_initCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Little-endian bytes of 16-bit samples.
inline std::vector<uint8_t> Bytes(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    for (int16_t s : samples) {
        out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) & 0xFF));
        out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
    return out;
}

inline std::vector<int16_t> Samples(const std::vector<uint8_t>& bytes, size_t from = 0, size_t count = SIZE_MAX) {
    std::vector<int16_t> out;
    for (size_t i = from; i + 1 < bytes.size() && out.size() < count; i += 2)
        out.push_back(static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return out;
}

// Loads bytes into a CMedia with the given MIME key; null when the load fails.
inline std::unique_ptr<CMedia> LoadMedia(const std::vector<uint8_t>& bytes, uint32_t mime) {
    std::unique_ptr<CMedia> media(new CMedia());
    CArrayInputStream in;
    in.Open(bytes.empty() ? nullptr : bytes.data(), static_cast<unsigned>(bytes.size()));
    if (!media->Load(in, mime)) return nullptr;
    return media;
}

class MediaFixture : public ::testing::Test {
protected:
    void SetUp() override {
        InstallHost();
        m_savedPeriod = CMediaPlayer_Android::sm_notificationPeriod;
        m_pApp = new BareApp();
        ASSERT_NE(m_pApp, nullptr);
        CApplet::m_pApp = m_pApp;
        m_pApp->m_pSingletonTable = new CHash();
        ASSERT_EQ(m_pApp->m_pSingletonTable->Init(20, 20, 1), 1);
    }

    void TearDown() override {
        m_media.clear();
        delete m_pApp;
        CApplet::m_pApp = nullptr;
        CMediaPlayer_Android::sm_notificationPeriod = m_savedPeriod;
        RemoveHost();
    }

    // The application's player, made with buffers of the given number of frames.
    CMediaPlayer_Android* Player(int framesPerBuffer = 2048) {
        if (!m_pApp->m_pMediaPlayer) CMediaPlayer_Android::sm_notificationPeriod = framesPerBuffer;
        return static_cast<CMediaPlayer_Android*>(ICMediaPlayer::GetInstance());
    }

    // A raw PCM sound the fixture keeps until the end of the test.
    CMedia* Sound(const std::vector<int16_t>& samples) {
        std::unique_ptr<CMedia> media = LoadMedia(Bytes(samples), MIME_AUDIO_BASIC);
        EXPECT_NE(media, nullptr);
        m_media.push_back(std::move(media));
        return m_media.back().get();
    }

    // One audio request through the entry point; the buffer the host received.
    std::vector<int16_t> Request() {
        const size_t before = Host().buffers.size();
        JNILink_requestAudioData();
        if (Host().buffers.size() != before + 1) {
            ADD_FAILURE() << "the host received no buffer";
            return {};
        }
        return Samples(Host().buffers.back());
    }

    BareApp* m_pApp = nullptr;
    std::vector<std::unique_ptr<CMedia>> m_media;
    int m_savedPeriod = 2048;
};

}  // namespace media_test
