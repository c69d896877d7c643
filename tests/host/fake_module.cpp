// A stand-in libgame.so for the host's tests: it exports the nineteen entry
// points, writes one line per call into the file named by FAKE_MODULE_LOG,
// draws a frame the tests can recognise (top half red, bottom half blue) and
// makes the callback calls the environment asks for:
//   FAKE_INIT_RESULT, FAKE_DESTROY_RESULT  results of JNILink_init / _destroy
//   FAKE_EXIT_AT=N        kavjni_destroy during tick N
//   FAKE_AUDIO=1          open the audio output and start the stream in init
//   FAKE_AUDIO_STOP_AT=N  stop the stream during tick N
//   FAKE_MOVIE_AT=N       start a movie during tick N; every later tick asks
//                         whether it plays
//   FAKE_URL_AT=N         a web page request and "more games" during tick N
// Built with FAKE_WITHOUT_DESTROY it lacks JNILink_destroy, as a broken module
// would.
#include <GLES/gl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/android/kavjni.h"

namespace {

// What one entry point leaves for the next: the callbacks arrive in JNILink_initCallbacks, the
// sizes in JNILink_init, and the counters run on from call to call. The callbacks are called
// without a null test, so they have to be handed over before init (with FAKE_AUDIO) or a tick uses
// them.
struct CFake {
    kavjni_initAudioPlayback_t initAudio = nullptr;
    kavjni_writeAudioData_t writeAudio = nullptr;
    kavjni_javaSoundEvent_t soundEvent = nullptr;
    kavjni_destroy_t destroy = nullptr;
    kavjni_moreGames_t moreGames = nullptr;
    kavjni_platformRequest_t platformRequest = nullptr;
    kavjni_movieEvent_t movieEvent = nullptr;
    int width = 0;
    int height = 0;
    int period = 0;
    int ticks = 0;
    bool movieStarted = false;
    // Runs on across buffers and wraps from 255 to 0, so byte i of the whole stream is i mod 256.
    // A buffer of 1764 bytes makes the next one start at 228; a lost or repeated buffer of that
    // size would break the sequence.
    unsigned char audioByte = 0;
    std::vector<unsigned char> buffer;
};

CFake g_fake;

// An unset or empty variable gives the fallback. Other text goes through atoi, which turns words
// into 0. Ticks count from 1, so the fallback -1 of the *_AT variables matches no tick.
int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// Opens, appends and closes for each line, so that the lines already written survive however the
// process ends. Without FAKE_MODULE_LOG it does nothing. The attribute has the compiler check the
// arguments against the format.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
    const char* path = std::getenv("FAKE_MODULE_LOG");
    if (!path) return;
    std::FILE* file = std::fopen(path, "a");
    if (!file) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    std::fclose(file);
}

void DrawFrame() {
    glViewport(0, 0, g_fake.width, g_fake.height);
    // glClear respects the scissor box, so the test has to be off for blue to cover the whole
    // surface.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom, so a box starting at height / 2 is the upper part of the
    // screen. With an odd height red gets the extra row: of 5 rows, 2 are blue and 3 red.
    glScissor(0, g_fake.height / 2, g_fake.width, g_fake.height - g_fake.height / 2);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace

extern "C" {

void JNILink_setJavaGeneratedConstants(int ads, int debug, int lowEnd, int atitc, int keyboard) {
    Log("constants %d %d %d %d %d", ads, debug, lowEnd, atitc, keyboard);
}

void JNILink_initCallbacks(kavjni_javaVibrationEvent_t a, kavjni_initAudioPlayback_t b,
                           kavjni_writeAudioData_t c, kavjni_javaSoundEvent_t d,
                           kavjni_destroy_t e, kavjni_queueDestroy_t f, kavjni_javaAdEvent_t g,
                           kavjni_moreGames_t h, kavjni_reserved_t i, kavjni_platformRequest_t j,
                           kavjni_movieEvent_t k, kavjni_javaFacebookEvent_t l,
                           kavjni_reserved_t m, kavjni_knsEvent_t n,
                           kavjni_isOEMAudioPlaying_t o, kavjni_mp3Event_t p) {
    // One pointer type for all sixteen signatures, so that a single loop can count those that are
    // not null.
    const void* all[] = {reinterpret_cast<const void*>(a), reinterpret_cast<const void*>(b),
                         reinterpret_cast<const void*>(c), reinterpret_cast<const void*>(d),
                         reinterpret_cast<const void*>(e), reinterpret_cast<const void*>(f),
                         reinterpret_cast<const void*>(g), reinterpret_cast<const void*>(h),
                         reinterpret_cast<const void*>(i), reinterpret_cast<const void*>(j),
                         reinterpret_cast<const void*>(k), reinterpret_cast<const void*>(l),
                         reinterpret_cast<const void*>(m), reinterpret_cast<const void*>(n),
                         reinterpret_cast<const void*>(o), reinterpret_cast<const void*>(p)};
    int given = 0;
    for (const void* callback : all) given += callback != nullptr;
    Log("callbacks %d", given);
    g_fake.initAudio = b;
    g_fake.writeAudio = c;
    g_fake.soundEvent = d;
    g_fake.destroy = e;
    g_fake.moreGames = h;
    g_fake.platformRequest = j;
    g_fake.movieEvent = k;
}

void JNILink_initFileFixes(int length, int fd, int offset) {
    char head[5] = {0, 0, 0, 0, 0};
    // pread takes an absolute offset and leaves the descriptor's position alone. The fifth byte of
    // head stays zero and ends the string; a file with fewer than four bytes past the offset logs
    // "(unreadable)".
    const ssize_t got = pread(fd, head, 4, offset);
    Log("pack %d %d %s", length, offset, got == 4 ? head : "(unreadable)");
}

// The precision stops printing after length bytes, so the path needs no terminating zero within
// them.
void JNILink_initStoreDirPath(const char* path, int length) { Log("store %.*s", length, path); }

void JNILink_initSDCardResPath(const char* path, int length) { Log("sdcard %.*s", length, path); }

void JNILink_initGLAttributes(int colorDepth, int major, int minor, int depthBits,
                              int stencilBits) {
    Log("gl %d %d %d %d %d", colorDepth, major, minor, depthBits, stencilBits);
}

void JNILink_setAdOffsets(int x, int y) { Log("adOffsets %d %d", x, y); }

int JNILink_init(int width, int height, int period, const char* locale, const char* language,
                 const char* deviceId, const char* major, const char* minor, const char* micro,
                 const char* platform) {
    g_fake.width = width;
    g_fake.height = height;
    g_fake.period = period;
    // Four bytes a frame, two channels of 16 bits: a period of 2048 gives 8192 bytes.
    g_fake.buffer.assign(static_cast<size_t>(period) * 4, 0);
    // A current context answers with its version; none answers null.
    const bool current = glGetString(GL_VERSION) != nullptr;
    Log("init %d %d %d %s %s %s %s %s %s %s current=%d", width, height, period, locale, language,
        deviceId, major, minor, micro, platform, current ? 1 : 0);
    if (EnvInt("FAKE_AUDIO", 0)) {
        // The output is opened before event 2 starts the stream. Both happen before the result is
        // returned, so they also happen in an init told to fail.
        g_fake.initAudio(16, 2, 44100);
        g_fake.soundEvent(2);
    }
    return EnvInt("FAKE_INIT_RESULT", 0);
}

int JNILink_tickAndDraw(int elapsedMs) {
    const int tick = ++g_fake.ticks;
    Log("tick %d", elapsedMs);
    // Asked before a movie can start below, so the tick that starts one logs no answer and the
    // first comes a tick later. Only the low byte of the result is logged.
    if (g_fake.movieStarted) Log("movie %d", g_fake.movieEvent(5, nullptr, 0) & 0xFF);
    if (tick == EnvInt("FAKE_MOVIE_AT", -1)) {
        // 9 is the length of the name without its terminating zero.
        g_fake.movieEvent(1, "intro.mp4", 9);
        g_fake.movieStarted = true;
    }
    if (tick == EnvInt("FAKE_URL_AT", -1)) {
        // The quote, the line feed and the escape character are there to show whether the host
        // escapes what it prints.
        const char url[] = "http://example.invalid/a\"b\n\x1b[2J";
        g_fake.platformRequest(url, static_cast<int>(std::strlen(url)));
        g_fake.moreGames();
    }
    if (tick == EnvInt("FAKE_AUDIO_STOP_AT", -1)) g_fake.soundEvent(1);
    DrawFrame();
    // Comes after the drawing, so the tick that asks for the exit still finishes its frame and
    // returns normally.
    if (tick == EnvInt("FAKE_EXIT_AT", -1)) g_fake.destroy();
    return 0;
}

void JNILink_pointerPressed(int x, int y) { Log("pointerPressed %d %d", x, y); }
void JNILink_pointerDragged(int x, int y) { Log("pointerDragged %d %d", x, y); }
void JNILink_pointerReleased(int x, int y) { Log("pointerReleased %d %d", x, y); }
void JNILink_keyPressed(int code) { Log("keyPressed %d", code); }
void JNILink_keyReleased(int code) { Log("keyReleased %d", code); }
void JNILink_reportAccelerometerPosition(int x, int y, int z) { Log("accel %d %d %d", x, y, z); }
void JNILink_systemEvent(int type) { Log("systemEvent %d", type); }

void JNILink_requestAudioData(void) {
    Log("audio");
    for (unsigned char& byte : g_fake.buffer) byte = g_fake.audioByte++;
    g_fake.writeAudio(g_fake.buffer.data(), static_cast<int>(g_fake.buffer.size()));
}

#ifndef FAKE_WITHOUT_DESTROY
int JNILink_destroy(void) {
    Log("destroy");
    return EnvInt("FAKE_DESTROY_RESULT", 0);
}
#endif

void JNILink_javaToNativeFacebook(void) { Log("facebook"); }

}  // extern "C"
