#pragma once
// The boundary between the module and the host program that loads it: the
// exported JNILink_ entry points and the sixteen host callbacks, in the order
// JNILink_initCallbacks receives them. Plain C, so a host in any language can
// declare the same.

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define KAVJNI_EXPORT __attribute__((visibility("default")))
#else
#define KAVJNI_EXPORT
#endif

// Slot 0: (1, duration ms) starts a vibration, (0, 0) stops it.
typedef void (*kavjni_javaVibrationEvent_t)(int on, int durationMs);
// Slot 1: (bits per sample, channels, sample rate), once when the sound engine starts.
typedef void (*kavjni_initAudioPlayback_t)(int bitsPerSample, int channels, int sampleRate);
// Slot 2: one mixed buffer of signed 16-bit little-endian stereo PCM.
typedef void (*kavjni_writeAudioData_t)(const void* data, int lengthBytes);
// Slot 3: 2 starts the audio stream, 1 stops it.
typedef void (*kavjni_javaSoundEvent_t)(int event);
// Slot 4: the module has unloaded after an exit request.
typedef void (*kavjni_destroy_t)(void);
// Slot 5: never called.
typedef void (*kavjni_queueDestroy_t)(void);
// Slot 6: never called.
typedef void (*kavjni_javaAdEvent_t)(int event);
// Slot 7: opens the host's page of further games.
typedef void (*kavjni_moreGames_t)(void);
// Slots 8 and 12: reserved, stored only.
typedef void (*kavjni_reserved_t)(void);
// Slot 9: open a URL (text, length in bytes).
typedef void (*kavjni_platformRequest_t)(const char* url, int length);
// Slot 10: (1, path, length) play; (4, null, 0) stop; (5, null, 0) query: the low
// byte of the result is non-zero while a movie plays.
typedef int (*kavjni_movieEvent_t)(int event, const char* path, int length);
// Slot 11: never called.
typedef void (*kavjni_javaFacebookEvent_t)(int event);
// Slot 13: never called.
typedef void (*kavjni_knsEvent_t)(int event);
// Slot 14: never called.
typedef int (*kavjni_isOEMAudioPlaying_t)(void);
// Slot 15: (7, 0, 0) sound engine starts; (5, 0, 0) audio stream stops; (6, 0, 0) shut down.
typedef void (*kavjni_mp3Event_t)(int event, int arg1, int arg2);

KAVJNI_EXPORT void JNILink_setJavaGeneratedConstants(int ads, int debug, int lowEnd, int atitc, int keyboard);
KAVJNI_EXPORT void JNILink_initCallbacks(kavjni_javaVibrationEvent_t vibration,
                                         kavjni_initAudioPlayback_t initAudioPlayback,
                                         kavjni_writeAudioData_t writeAudioData,
                                         kavjni_javaSoundEvent_t soundEvent,
                                         kavjni_destroy_t destroy,
                                         kavjni_queueDestroy_t queueDestroy,
                                         kavjni_javaAdEvent_t adEvent,
                                         kavjni_moreGames_t moreGames,
                                         kavjni_reserved_t reserved8,
                                         kavjni_platformRequest_t platformRequest,
                                         kavjni_movieEvent_t movieEvent,
                                         kavjni_javaFacebookEvent_t facebookEvent,
                                         kavjni_reserved_t reserved12,
                                         kavjni_knsEvent_t knsEvent,
                                         kavjni_isOEMAudioPlaying_t isOEMAudioPlaying,
                                         kavjni_mp3Event_t mp3Event);
KAVJNI_EXPORT void JNILink_initFileFixes(int length, int fd, int offset);
KAVJNI_EXPORT void JNILink_initStoreDirPath(const char* path, int length);
KAVJNI_EXPORT void JNILink_initSDCardResPath(const char* path, int length);
KAVJNI_EXPORT void JNILink_initGLAttributes(int colorDepth, int glMajor, int glMinor, int depthBits, int stencilBits);
KAVJNI_EXPORT void JNILink_setAdOffsets(int x, int y);
KAVJNI_EXPORT int JNILink_init(int width, int height, int audioNotificationPeriod,
                               const char* locale, const char* language, const char* deviceId,
                               const char* versionMajor, const char* versionMinor,
                               const char* versionMicro, const char* platformVersion);
KAVJNI_EXPORT int JNILink_tickAndDraw(int elapsedMs);
KAVJNI_EXPORT void JNILink_pointerPressed(int x, int y);
KAVJNI_EXPORT void JNILink_pointerDragged(int x, int y);
KAVJNI_EXPORT void JNILink_pointerReleased(int x, int y);
KAVJNI_EXPORT void JNILink_keyPressed(int keyCode);
KAVJNI_EXPORT void JNILink_keyReleased(int keyCode);
KAVJNI_EXPORT void JNILink_reportAccelerometerPosition(int x, int y, int z);
KAVJNI_EXPORT void JNILink_systemEvent(int type);
KAVJNI_EXPORT void JNILink_requestAudioData(void);
KAVJNI_EXPORT int JNILink_destroy(void);
KAVJNI_EXPORT void JNILink_javaToNativeFacebook(void);

#ifdef __cplusplus
}
#endif
