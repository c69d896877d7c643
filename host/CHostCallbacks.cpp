/*
 * Receives the callbacks of a loaded module and stands in for the platform services behind them.
 * Install hands the module plain functions, which forward to the one active CHostCallbacks object.
 * Its methods report requests on stderr, mostly when tracing is on, and keep the state the host
 * needs: audio format, stream and movie status, and a pending shutdown. Audio can go to a WAV
 * capture, while a movie is only simulated by a clock.
 */
#include "host/CHostCallbacks.h"

#include <cstdio>

#include "host/CModuleLink.h"
#include "host/CWavWriter.h"

namespace {

// The module's callbacks carry no object pointer, so they find their target here. While it is null
// they do nothing, and those with a result return 0.
CHostCallbacks* s_active = nullptr;

// Long enough for any URL or movie path a module would send; longer text is
// printed cut, with a mark.
constexpr int kMaxPrintedBytes = 4096;

}  // namespace

extern "C" {

static void HostVibration(int on, int durationMs) {
    if (s_active) s_active->Vibration(on, durationMs);
}
static void HostInitAudioPlayback(int bits, int channels, int rate) {
    if (s_active) s_active->InitAudioPlayback(bits, channels, rate);
}
static void HostWriteAudioData(const void* data, int lengthBytes) {
    if (s_active) s_active->WriteAudioData(data, lengthBytes);
}
static void HostSoundEvent(int event) {
    if (s_active) s_active->SoundEvent(event);
}
static void HostDestroy(void) {
    if (s_active) s_active->Destroy();
}
// This callback and the others routed to Unexpected are still given to the module, so a call is
// reported instead of jumping through an empty slot.
static void HostQueueDestroy(void) {
    if (s_active) s_active->Unexpected("kavjni_queueDestroy", 0, false);
}
static void HostAdEvent(int event) {
    if (s_active) s_active->Unexpected("kavjni_javaAdEvent", event, true);
}
static void HostMoreGames(void) {
    if (s_active) s_active->MoreGames();
}
static void HostReserved8(void) {
    if (s_active) s_active->Unexpected("reserved callback 8", 0, false);
}
static void HostPlatformRequest(const char* url, int length) {
    if (s_active) s_active->PlatformRequest(url, length);
}
static int HostMovieEvent(int event, const char* path, int length) {
    return s_active ? s_active->MovieEvent(event, path, length) : 0;
}
static void HostFacebookEvent(int event) {
    if (s_active) s_active->Unexpected("kavjni_javaFacebookEvent", event, true);
}
static void HostReserved12(void) {
    if (s_active) s_active->Unexpected("reserved callback 12", 0, false);
}
static void HostKnsEvent(int event) {
    if (s_active) s_active->Unexpected("kavjni_knsEvent", event, true);
}
// Answers 0 in every case, with or without an active object.
static int HostIsOEMAudioPlaying(void) {
    if (s_active) s_active->Unexpected("kavjni_isOEMAudioPlaying", 0, false);
    return 0;
}
static void HostMp3Event(int event, int arg1, int arg2) {
    if (s_active) s_active->Mp3Event(event, arg1, arg2);
}

}  // extern "C"

// Makes module text printable on one line inside quotes. It reads by length and needs no
// terminator; a negative length gives an empty string.
std::string HostPrintable(const char* text, int length) {
    if (!text) return "(null)";
    std::string out;
    const int shown = length < 0 ? 0 : (length > kMaxPrintedBytes ? kMaxPrintedBytes : length);
    for (int i = 0; i < shown; ++i) {
        // Unsigned, so that bytes from 0x80 up meet the range test below and print as two hex
        // digits instead of a sign-extended number.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c >= 0x7F) {
            // An escape takes four characters and the terminator, as in \xFF.
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (length > shown) out += "...";
    return out;
}

// The newest object takes over the callbacks from any earlier one.
CHostCallbacks::CHostCallbacks(const CHostCallbackSettings& settings) : m_settings(settings) {
    s_active = this;
}

CHostCallbacks::~CHostCallbacks() {
    // An older object that dies after being replaced must not disconnect its successor.
    if (s_active == this) s_active = nullptr;
}

// The arguments are matched by position, and the reserved ones sit at 8 and 12 counting from 0.
// Several handlers share a signature, so the compiler would not notice two of them swapped.
void CHostCallbacks::Install(const CModuleLink& module) const {
    module.initCallbacks(HostVibration, HostInitAudioPlayback, HostWriteAudioData, HostSoundEvent,
                         HostDestroy, HostQueueDestroy, HostAdEvent, HostMoreGames, HostReserved8,
                         HostPlatformRequest, HostMovieEvent, HostFacebookEvent, HostReserved12,
                         HostKnsEvent, HostIsOEMAudioPlaying, HostMp3Event);
}

bool CHostCallbacks::MoviePlaying() const { return m_moviePlaying && m_nowMs < m_movieEndsMs; }

void CHostCallbacks::Vibration(int on, int durationMs) {
    // A desktop has no motor; the host only reports the request.
    if (m_settings.trace)
        std::fprintf(stderr, "[host] kavjni_javaVibrationEvent on=%d ms=%d\n", on, durationMs);
}

void CHostCallbacks::InitAudioPlayback(int bitsPerSample, int channels, int sampleRate) {
    if (m_settings.trace)
        std::fprintf(stderr, "[host] kavjni_initAudioPlayback bits=%d channels=%d rate=%d\n",
                     bitsPerSample, channels, sampleRate);
    // Reported even without tracing. An earlier valid format stays in force.
    if (sampleRate <= 0 || channels <= 0 || bitsPerSample <= 0) {
        std::fprintf(stderr, "[host] audio output not opened: bad format %d/%d/%d\n",
                     bitsPerSample, channels, sampleRate);
        return;
    }
    // The state follows the latest valid format, even if the capture below refuses it.
    m_audioOpen = true;
    m_sampleRate = sampleRate;
    if (m_settings.wav && !m_settings.wav->SetFormat(bitsPerSample, channels, sampleRate))
        std::fprintf(stderr, "[host] audio format %d/%d/%d differs from the capture's; "
                             "the WAV file keeps its first format\n",
                     bitsPerSample, channels, sampleRate);
}

void CHostCallbacks::WriteAudioData(const void* data, int lengthBytes) {
    if (m_settings.trace)
        std::fprintf(stderr, "[host] kavjni_writeAudioData bytes=%d\n", lengthBytes);
    // Also keeps a negative length from becoming a huge size in the cast below.
    if (!m_settings.wav || !data || lengthBytes <= 0 || m_wavFailed) return;
    if (!m_settings.wav->Write(data, static_cast<size_t>(lengthBytes))) {
        // Latched, so the message appears once and no further write is tried.
        m_wavFailed = true;
        std::fprintf(stderr, "[host] the audio capture is full or cannot be written; "
                             "later audio is dropped\n");
    }
}

void CHostCallbacks::SoundEvent(int event) {
    if (m_settings.trace)
        std::fprintf(stderr, "[host] kavjni_javaSoundEvent event=%d%s\n", event,
                     event == 2 ? " (start)" : event == 1 ? " (stop)" : "");
    // Other events leave the stream state as it was.
    if (event == 2) m_streamStarted = true;
    else if (event == 1) m_streamStarted = false;
}

void CHostCallbacks::Destroy() {
    if (m_settings.trace) std::fprintf(stderr, "[host] kavjni_destroy\n");
    // Only a flag is raised; nothing is torn down while the module is still inside its own call.
    m_destroyRequested = true;
}

void CHostCallbacks::MoreGames() {
    std::fprintf(stderr, "[host] kavjni_moreGames (the page of further games is not opened)\n");
}

void CHostCallbacks::PlatformRequest(const char* url, int length) {
    // Printed whether tracing or not: a person running the host should see
    // that the game asked for a page; it is never opened.
    std::fprintf(stderr, "[host] kavjni_platformRequest url=\"%s\"\n",
                 HostPrintable(url, length).c_str());
}

// Event 1 starts a movie, 4 stops it and 5 asks whether it still runs; other events return 0. No
// movie is shown: started at 1000 with movieMs 500, it answers 1 at 1499 and 0 at 1500.
int CHostCallbacks::MovieEvent(int event, const char* path, int length) {
    int result = 0;
    if (event == 1) {
        m_moviePlaying = true;
        m_movieEndsMs = m_nowMs + m_settings.movieMs;
        result = 1;  // the movie's id; 0 would mean it failed
    } else if (event == 4) {
        m_moviePlaying = false;
    } else if (event == 5) {
        result = MoviePlaying() ? 1 : 0;
        // Clears the flag once the time has run out, so the movie stays ended whatever the clock
        // does later.
        if (!result) m_moviePlaying = false;
    }
    if (m_settings.trace) {
        if (event == 1)
            std::fprintf(stderr, "[host] kavjni_movieEvent event=1 path=\"%s\" -> %d\n",
                         HostPrintable(path, length).c_str(), result);
        else
            std::fprintf(stderr, "[host] kavjni_movieEvent event=%d -> %d\n", event, result);
    }
    return result;
}

void CHostCallbacks::Mp3Event(int event, int arg1, int arg2) {
    if (m_settings.trace)
        std::fprintf(stderr, "[host] kavjni_mp3Event event=%d arg1=%d arg2=%d\n", event, arg1,
                     arg2);
}

void CHostCallbacks::Unexpected(const char* name, int value, bool hasValue) {
    // The module is not meant to call these; say so even without tracing.
    if (hasValue) std::fprintf(stderr, "[host] %s event=%d (not expected)\n", name, value);
    else std::fprintf(stderr, "[host] %s (not expected)\n", name);
}
