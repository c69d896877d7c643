// A stand-in libgame.so for the soak tests: the nineteen entry points, a frame
// of one colour, and at JNILink_destroy one line of how many calls of each
// kind it received, written to the file named by MONKEY_LOG. Asked by the
// environment it also
//   MONKEY_KEEP_BYTES=N       keeps a block of N bytes per pointer press, all
//                             freed at JNILink_destroy
//   MONKEY_FORGET_ON_FOCUS=1  draws another colour after a focus gain, as a
//                             module that lost a texture would
//   MONKEY_EXIT_AT_TICK=N     asks the host to end it at its Nth tick of each
//                             life, as a game's quit does
//   MONKEY_LEAK_AT_EXIT=1     keeps one block through JNILink_destroy
#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/android/kavjni.h"

namespace {

struct CCalls {
    int pressed, dragged, released, keys, keyups, accel, lost, gained, paused, other, audio, ticks;
} g_calls;
int g_width = 0;
int g_height = 0;
bool g_forgotten = false;
void* g_kept = nullptr;  // a chain through each block's first word
kavjni_destroy_t g_destroy = nullptr;
int g_lifeTicks = 0;
int g_inits = 0;

int EnvInt(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : 0;
}

}  // namespace

extern "C" {

void JNILink_setJavaGeneratedConstants(int, int, int, int, int) {}
void JNILink_initCallbacks(kavjni_javaVibrationEvent_t, kavjni_initAudioPlayback_t, kavjni_writeAudioData_t,
                           kavjni_javaSoundEvent_t, kavjni_destroy_t destroy, kavjni_queueDestroy_t, kavjni_javaAdEvent_t,
                           kavjni_moreGames_t, kavjni_reserved_t, kavjni_platformRequest_t, kavjni_movieEvent_t,
                           kavjni_javaFacebookEvent_t, kavjni_reserved_t, kavjni_knsEvent_t,
                           kavjni_isOEMAudioPlaying_t, kavjni_mp3Event_t) {
    g_destroy = destroy;
}
void JNILink_initFileFixes(int, int, int) {}
void JNILink_initStoreDirPath(const char*, int) {}
void JNILink_initSDCardResPath(const char*, int) {}
void JNILink_initGLAttributes(int, int, int, int, int) {}
void JNILink_setAdOffsets(int, int) {}

int JNILink_init(int width, int height, int, const char*, const char*, const char*, const char*, const char*,
                 const char*, const char*) {
    g_width = width;
    g_height = height;
    g_lifeTicks = 0;
    ++g_inits;
    return 0;
}

int JNILink_tickAndDraw(int) {
    ++g_calls.ticks;
    if (++g_lifeTicks == EnvInt("MONKEY_EXIT_AT_TICK") && g_destroy) g_destroy();
    glViewport(0, 0, g_width, g_height);
    if (g_forgotten) glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    else glClearColor(0.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return 0;
}

void JNILink_pointerPressed(int, int) {
    ++g_calls.pressed;
    if (const int bytes = EnvInt("MONKEY_KEEP_BYTES"); bytes >= static_cast<int>(sizeof(void*))) {
        void** block = static_cast<void**>(std::malloc(static_cast<size_t>(bytes)));
        if (block) {
            *block = g_kept;
            g_kept = block;
        }
    }
}
void JNILink_pointerDragged(int, int) { ++g_calls.dragged; }
void JNILink_pointerReleased(int, int) { ++g_calls.released; }
void JNILink_keyPressed(int) { ++g_calls.keys; }
void JNILink_keyReleased(int) { ++g_calls.keyups; }
void JNILink_reportAccelerometerPosition(int, int, int) { ++g_calls.accel; }

void JNILink_systemEvent(int type) {
    if (type == 1) ++g_calls.lost;
    else if (type == 2) ++g_calls.gained;
    else if (type == 6) ++g_calls.paused;
    else ++g_calls.other;
    if (type == 2 && EnvInt("MONKEY_FORGET_ON_FOCUS")) g_forgotten = true;
}

void JNILink_requestAudioData(void) { ++g_calls.audio; }

int JNILink_destroy(void) {
    // Reachable, so that only the host's count sees it.
    static void* s_leaked = nullptr;
    if (EnvInt("MONKEY_LEAK_AT_EXIT") && !s_leaked) s_leaked = std::malloc(64);
    while (g_kept) {
        void* next = *static_cast<void**>(g_kept);
        std::free(g_kept);
        g_kept = next;
    }
    if (const char* path = std::getenv("MONKEY_LOG"))
        if (std::FILE* file = std::fopen(path, "w")) {
            const CCalls& c = g_calls;
            std::fprintf(file, "press %d drag %d release %d key %d keyup %d accel %d lost %d gained %d pause %d other %d audio %d ticks %d"
                         "%s\n",
                         c.pressed, c.dragged, c.released, c.keys, c.keyups, c.accel, c.lost, c.gained, c.paused,
                         c.other, c.audio, c.ticks, g_inits > 1 ? (" inits " + std::to_string(g_inits)).c_str() : "");
            std::fclose(file);
        }
    return 0;
}

void JNILink_javaToNativeFacebook(void) {}

}  // extern "C"
