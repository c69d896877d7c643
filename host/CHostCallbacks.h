#pragma once
// The sixteen host callbacks game-host hands the module, answering as a phone
// would: audio output into an optional WAV file, a pretend movie player that
// runs on module time, web pages printed instead of opened, and the module's
// request to end the program. With tracing on, every call is one line on
// stderr.
#include <cstdint>
#include <string>

class CWavWriter;
struct CModuleLink;

struct CHostCallbackSettings {
    bool trace = false;
    int movieMs = 3000;
    CWavWriter* wav = nullptr;  // not owned; null without --audio
};

class CHostCallbacks {
public:
    // The callbacks are plain C functions; they reach the one active object.
    explicit CHostCallbacks(const CHostCallbackSettings& settings);
    ~CHostCallbacks();
    CHostCallbacks(const CHostCallbacks&) = delete;
    CHostCallbacks& operator=(const CHostCallbacks&) = delete;

    // JNILink_initCallbacks with all sixteen, in their slot order.
    void Install(const CModuleLink& module) const;

    // Module time (the sum of the frame deltas passed so far), which the
    // pretend movie runs on.
    void SetModuleTime(int64_t ms) { m_nowMs = ms; }

    bool DestroyRequested() const { return m_destroyRequested; }
    void ClearDestroyRequest() { m_destroyRequested = false; }
    // The audio output is open and its stream started: the state in which a
    // phone's audio thread pulls buffers.
    bool AudioStreaming() const { return m_audioOpen && m_streamStarted; }
    int SampleRate() const { return m_sampleRate; }
    bool MoviePlaying() const;

    // Called through the C trampolines.
    void Vibration(int on, int durationMs);
    void InitAudioPlayback(int bitsPerSample, int channels, int sampleRate);
    void WriteAudioData(const void* data, int lengthBytes);
    void SoundEvent(int event);
    void Destroy();
    void MoreGames();
    void PlatformRequest(const char* url, int length);
    int MovieEvent(int event, const char* path, int length);
    void Mp3Event(int event, int arg1, int arg2);
    void Unexpected(const char* name, int value, bool hasValue);

private:
    CHostCallbackSettings m_settings;
    int64_t m_nowMs = 0;
    bool m_destroyRequested = false;
    bool m_audioOpen = false;
    bool m_streamStarted = false;
    bool m_wavFailed = false;
    int m_sampleRate = 0;
    bool m_moviePlaying = false;
    int64_t m_movieEndsMs = 0;
};

// Text from the module as it may be printed: quotes, backslashes and
// non-printable bytes escaped, so that no module string can drive the
// terminal.
std::string HostPrintable(const char* text, int length);
