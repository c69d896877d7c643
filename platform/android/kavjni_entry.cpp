// The exported entry points: every host call becomes a direct action or a call on
// the one applet, which queues system events for the application.
#include "platform/android/kavjni.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/CSingleton.h"
#include "platform/android/CMediaPlayer_Android.h"
#include "platform/media/ICMoviePlayer.h"
#include "platform/android/CFileMgr_Android.h"
#include "platform/android/CFile_Android.h"
#include "platform/android/KavLog.h"
#include "platform/android/kavjni_globals.h"

#include <GLES/gl.h>

namespace {

// Negative results for the host. The first means that no applet exists, as before JNILink_init or
// after JNILink_destroy.
const int kNoApplet = -505;
const int kAppletNotCreated = -506;

// The host's GL attribute values and the surface format codes they stand for.
struct GlFormatRow {
    int argument;
    uint32_t code;
    const char* log;  // written when the row is taken; null for none
};

// Unlike the two tables below, this one has no row for 0, so a color depth of 0 is reported as
// unsupported and the previous code stays.
const GlFormatRow kColorDepths[] = {
    {444, 0x00075402, "Using R4G4B4A4."},
    {565, 0x00021302, "Using R5G6B5."},
    {888, 0x000E4404, "Using R8G8B8A8."},
};
// The row for 0 makes "no depth buffer" a valid request that stores code 0 without a warning.
const GlFormatRow kDepthFormats[] = {
    {16, 0x005A0102, nullptr}, {24, 0x005B0103, nullptr}, {32, 0x005C0104, nullptr}, {0, 0, nullptr},
};
const GlFormatRow kStencilFormats[] = {
    {8, 0x005F0101, nullptr}, {16, 0x00600102, nullptr}, {32, 0x00610104, nullptr}, {0, 0, nullptr},
};

// Stores the code of the row for argument; an unsupported value keeps the previous
// code and logs the warning.
template <size_t N>
void MapFormat(const GlFormatRow (&rows)[N], int argument, uint32_t& code, const char* warningFormat,
               int glMajor, int glMinor) {
    // The first matching row wins. The warning format must take exactly three ints, in the order
    // argument, GL major, GL minor, since it is passed on as a variable and the call cannot be
    // checked against it here.
    for (const GlFormatRow& row : rows) {
        if (row.argument != argument) continue;
        code = row.code;
        if (row.log) KavLog_Print(KAVLOG_ERROR, "%s", row.log);
        return;
    }
    KavLog_Print(KAVLOG_ERROR, warningFormat, argument, glMajor, glMinor);
}

// Copies at most length bytes of a host path (stopping early at a NUL) into a
// fixed array, cut to fit with its terminator.
void CopyHostPath(char* dst, size_t dstSize, const char* text, int length) {
    if (!dst || dstSize == 0) return;
    size_t n = 0;
    if (text && length > 0) {
        // The test for a positive length comes before the cast, because a negative int would turn
        // into a huge size. With an 8-byte array and a length of 10 the limit is 7, which leaves
        // the last byte for the NUL.
        const size_t limit = static_cast<size_t>(length) < dstSize - 1 ? static_cast<size_t>(length) : dstSize - 1;
        while (n < limit && text[n] != '\0') {
            dst[n] = text[n];
            ++n;
        }
    }
    // Reached on every path past the first check, so a null text or a length of 0 or less stores
    // an empty string.
    dst[n] = '\0';
}

// Converts 16.16 fixed point for the log only: 98304 prints as 1.5. The factors themselves stay
// integers.
double FixedToDouble(int v) { return v / 65536.0; }

}  // namespace

extern "C" {

// The debug value gates KavLog_Print, so the host has to call this before the other entry points
// if their log lines are to appear.
KAVJNI_EXPORT void JNILink_setJavaGeneratedConstants(int ads, int debug, int lowEnd, int atitc, int keyboard) {
    KAVJNI_ADS_ENABLED = ads;
    KAVJNI_DEBUG_ENABLED = debug;
    KAVJNI_LOW_END_BUILD = lowEnd;
    KAVJNI_ATITC_COMPRESSION_SUPPORTED = atitc;
    KAVJNI_KEYBOARD_SUPPORTED = keyboard;
}

// The order must match the slots in kavjni.h. Several slots share a function type, for example
// destroy, queueDestroy, moreGames and the reserved ones, so swapping two of them would still
// compile and the wrong host function would be called.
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
                                         kavjni_mp3Event_t mp3Event) {
    // Pointers are stored as given, null included, so code that calls a slot has to test it first,
    // as the movie player does.
    kavjni_javaVibrationEvent = vibration;
    kavjni_initAudioPlayback = initAudioPlayback;
    kavjni_writeAudioData = writeAudioData;
    kavjni_javaSoundEvent = soundEvent;
    kavjni_destroy = destroy;
    kavjni_queueDestroy = queueDestroy;
    kavjni_javaAdEvent = adEvent;
    kavjni_moreGames = moreGames;
    kavjni_reserved8 = reserved8;
    kavjni_platformRequest = platformRequest;
    kavjni_movieEvent = movieEvent;
    kavjni_javaFacebookEvent = facebookEvent;
    kavjni_reserved12 = reserved12;
    kavjni_knsEvent = knsEvent;
    kavjni_isOEMAudioPlaying = isOEMAudioPlaying;
    kavjni_mp3Event = mp3Event;
}

// All three parameters are ints and the length comes first, so a host that passes them in another
// order gets no compile error. The descriptor is only stored: it is neither opened nor duplicated
// here, and has to stay open for as long as it is read from.
KAVJNI_EXPORT void JNILink_initFileFixes(int length, int fd, int offset) {
    CFileMgr_Android::sm_resourceFileDescriptor = fd;
    CFile_Android::sm_resourceFileOffset = offset;
    CFile_Android::sm_resourceFileLength = length;
}

KAVJNI_EXPORT void JNILink_initStoreDirPath(const char* path, int length) {
    // sizeof gives the capacity only while the destination is a real array; if it became a
    // pointer, paths would be cut to the size of that pointer.
    CopyHostPath(CFileMgr_Android::sm_wcsResPath, sizeof CFileMgr_Android::sm_wcsResPath, path, length);
}

KAVJNI_EXPORT void JNILink_initSDCardResPath(const char* path, int length) {
    CopyHostPath(CFileMgr_Android::sm_SDCardResFilePath, sizeof CFileMgr_Android::sm_SDCardResFilePath, path,
                 length);
    // The call itself sets the flag, even when the path is empty.
    CFileMgr_Android::sm_bResFileIsOnSDCard = 1;
}

KAVJNI_EXPORT void JNILink_initGLAttributes(int colorDepth, int glMajor, int glMinor, int depthBits,
                                            int stencilBits) {
    // The three settings are mapped independently, so one unsupported value leaves the other two
    // in effect. For example (565, 16, 0) stores 0x00021302, 0x005A0102 and 0.
    MapFormat(kColorDepths, colorDepth, CApplet::sm_glColorDepth,
              "!!!!WARNING!!!! Unsupported color depth passed: %d   GL: %d.%d", glMajor, glMinor);
    MapFormat(kDepthFormats, depthBits, CApplet::sm_glDepthFormat,
              "!!!!WARNING!!!! Unsupported depth format passed: %d   GL: %d.%d", glMajor, glMinor);
    MapFormat(kStencilFormats, stencilBits, CApplet::sm_glStencilFormat,
              "!!!!WARNING!!!! Unsupported stencil format passed: %d   GL: %d.%d", glMajor, glMinor);
    CApplet::sm_glVersionMajor = glMajor;
    CApplet::sm_glVersionMinor = glMinor;
}

KAVJNI_EXPORT void JNILink_setAdOffsets(int x, int y) {
    __kavjni_screen_offset_x = x;
    __kavjni_screen_offset_y = y;
}

// The order matters: the audio period and the screen factors are stored first, then the applet is
// created, then the device strings are filled in, and Load runs last so that all of it is in
// place. The result of Load goes back to the host.
KAVJNI_EXPORT int JNILink_init(int width, int height, int audioNotificationPeriod, const char* locale,
                               const char* language, const char* deviceId, const char* versionMajor,
                               const char* versionMinor, const char* versionMicro, const char* platformVersion) {
    // A player sizes its mixing buffer from this value in its constructor, so it has to be set
    // before one is created; a player that already exists keeps its old size.
    CMediaPlayer_Android::sm_notificationPeriod = audioNotificationPeriod;

    // Only a width greater than the height counts as landscape: 800x480 gives 1, while 480x800 and
    // a square 480x480 give 0.
    KAVJNI_LANDSCAPE = height < width ? 1 : 0;
    __kavjni_gl_textures_need_reloading = 0;
    __kavjni_real_width = width;
    __kavjni_real_height = height;

    // Two sizes are in use from here on: the real one for the GL viewport and the logical one for
    // the applet. The factors translate between them.
    const KavScreenScale scale = kavjni_computeScreenScale(width, height);
    KavLog_Print(KAVLOG_ERROR, "w,h=(%d,%d) scaledw,h=(%d,%d) landscape=%d basew,h=(%d,%d)", width, height,
                 scale.logicalWidth, scale.logicalHeight, KAVJNI_LANDSCAPE, scale.logicalWidth,
                 scale.logicalHeight);
    __kavjni_upscale_factor_x = scale.upX;
    __kavjni_upscale_factor_y = scale.upY;
    __kavjni_downscale_factor_x = scale.downX;
    __kavjni_downscale_factor_y = scale.downY;
    KavLog_Print(KAVLOG_ERROR, "upscalexy: (%f,%f)   downscalexy: (%f,%f)", FixedToDouble(scale.upX),
                 FixedToDouble(scale.upY), FixedToDouble(scale.downX), FixedToDouble(scale.downY));

    // The applet is given the logical size, which is why the pointer handlers must scale host
    // coordinates before passing them on.
    pApplet = new CApplet(scale.logicalWidth, scale.logicalHeight);
    CApplet::CopyHostString(CApplet::sm_deviceLocale, sizeof CApplet::sm_deviceLocale, locale);
    CApplet::CopyHostString(CApplet::sm_deviceLanguage, sizeof CApplet::sm_deviceLanguage, language);
    CApplet::CopyHostString(CApplet::sm_deviceID, sizeof CApplet::sm_deviceID, deviceId);
    CApplet::CopyHostString(CApplet::sm_versionMajor, sizeof CApplet::sm_versionMajor, versionMajor);
    CApplet::CopyHostString(CApplet::sm_versionMinor, sizeof CApplet::sm_versionMinor, versionMinor);
    CApplet::CopyHostString(CApplet::sm_versionMicro, sizeof CApplet::sm_versionMicro, versionMicro);
    CApplet::CopyHostString(CApplet::sm_platformVersion, sizeof CApplet::sm_platformVersion, platformVersion);
    // Prints the stored copies and not the arguments, so the log shows what was actually kept.
    KavLog_Print(KAVLOG_ERROR, "locale: %s    language: %s    deviceID: %s    version: %s.%s.%s    platform: %s",
                 CApplet::sm_deviceLocale, CApplet::sm_deviceLanguage, CApplet::sm_deviceID,
                 CApplet::sm_versionMajor, CApplet::sm_versionMinor, CApplet::sm_versionMicro,
                 CApplet::sm_platformVersion);

    if (!pApplet) return kAppletNotCreated;
    return pApplet->Load();
}

// The clock advances and the screen is cleared before anything can return, so time goes on and the
// surface turns black even while a movie plays or no applet exists.
KAVJNI_EXPORT int JNILink_tickAndDraw(int elapsedMs) {
    // Unsigned addition: the clock wraps instead of overflowing after 24 days.
    __kavjni_uptimeMS = static_cast<int>(static_cast<uint32_t>(__kavjni_uptimeMS) + static_cast<uint32_t>(elapsedMs));

    // Uses the real surface size; the logical size would cover the wrong area whenever the two
    // differ.
    glViewport(0, 0, __kavjni_real_width, __kavjni_real_height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // While the host shows a movie the application's frame is skipped.
    ICMoviePlayer* movie = ICMoviePlayer::GetInstance();
    // The host is asked anew on each tick, so frames resume on the first one after the movie ends.
    // The result is 0, as for a normal frame.
    if (movie && movie->IsPlaying(0)) return 0;

    if (!pApplet) return kNoApplet;
    pApplet->tick();
    return 0;
}

// Touches arrive in real pixels. Each axis has its own factor because the two may differ. Without
// an applet the event is dropped.
KAVJNI_EXPORT void JNILink_pointerPressed(int x, int y) {
    if (!pApplet) return;
    pApplet->queueTouchPressed(kavjni_scaleToLogical(x, __kavjni_downscale_factor_x),
                               kavjni_scaleToLogical(y, __kavjni_downscale_factor_y));
}

// Uses the same factors as the press, so that all points of one gesture lie in the same logical
// coordinates.
KAVJNI_EXPORT void JNILink_pointerDragged(int x, int y) {
    if (!pApplet) return;
    pApplet->queueTouchDragged(kavjni_scaleToLogical(x, __kavjni_downscale_factor_x),
                               kavjni_scaleToLogical(y, __kavjni_downscale_factor_y));
}

KAVJNI_EXPORT void JNILink_pointerReleased(int x, int y) {
    if (!pApplet) return;
    pApplet->queueTouchReleased(kavjni_scaleToLogical(x, __kavjni_downscale_factor_x),
                                kavjni_scaleToLogical(y, __kavjni_downscale_factor_y));
}

// Key codes are passed on unchanged; no translation happens at this boundary.
KAVJNI_EXPORT void JNILink_keyPressed(int keyCode) {
    if (pApplet) pApplet->queueKeyPressed(keyCode);
}

KAVJNI_EXPORT void JNILink_keyReleased(int keyCode) {
    if (pApplet) pApplet->queueKeyReleased(keyCode);
}

KAVJNI_EXPORT void JNILink_reportAccelerometerPosition(int x, int y, int z) {
    if (pApplet) pApplet->OnAxesFromJava(x, y, z);
}

// Type 1 is loss of focus, 2 its return and 6 a pause inside the game; other values are ignored,
// so a host may send more without harm.
KAVJNI_EXPORT void JNILink_systemEvent(int type) {
    if (!pApplet) return;
    switch (type) {
        case 1:
            pApplet->focusLost();
            // On Android the GL context can be lost while the application is in the background,
            // and its textures with it. The flag records that they have to be loaded again; among
            // these entry points only JNILink_init clears it.
            __kavjni_gl_textures_need_reloading = 1;
            break;
        case 2: pApplet->focusGained(); break;
        case 6: pApplet->inGamePause(); break;
        default: break;
    }
}

KAVJNI_EXPORT void JNILink_requestAudioData(void) {
    // Makes sure the player exists before it mixes; the mix runs outside the frame.
    ICMediaPlayer::GetInstance();
    CMediaPlayer_Android::BufferCB();
}

KAVJNI_EXPORT int JNILink_destroy(void) {
    if (!pApplet) return kNoApplet;
    // The result is taken before the delete, since the applet cannot be asked afterwards.
    const int result = pApplet->Unload();
    delete pApplet;
    // The other handlers test this pointer, so late host events are ignored and a second destroy
    // returns -505 instead of deleting twice.
    pApplet = nullptr;
    return result;
}

KAVJNI_EXPORT void JNILink_javaToNativeFacebook(void) { KavLog_Print(KAVLOG_ERROR, "aaa"); }

}  // extern "C"
