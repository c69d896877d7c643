#include "platform/android/kavjni_globals.h"

CApplet* pApplet = nullptr;

int __kavjni_uptimeMS = 0;
int __kavjni_real_width = 0;
int __kavjni_real_height = 0;
int KAVJNI_LANDSCAPE = 0;
int __kavjni_upscale_factor_x = 0;
int __kavjni_upscale_factor_y = 0;
int __kavjni_downscale_factor_x = 0;
int __kavjni_downscale_factor_y = 0;
int __kavjni_screen_offset_x = 0;
int __kavjni_screen_offset_y = 0;
int __kavjni_gl_textures_need_reloading = 0;

int KAVJNI_ADS_ENABLED = 0;
int KAVJNI_DEBUG_ENABLED = 0;
int KAVJNI_LOW_END_BUILD = 0;
int KAVJNI_ATITC_COMPRESSION_SUPPORTED = 0;
int KAVJNI_KEYBOARD_SUPPORTED = 0;

kavjni_javaVibrationEvent_t kavjni_javaVibrationEvent = nullptr;
kavjni_initAudioPlayback_t kavjni_initAudioPlayback = nullptr;
kavjni_writeAudioData_t kavjni_writeAudioData = nullptr;
kavjni_javaSoundEvent_t kavjni_javaSoundEvent = nullptr;
kavjni_destroy_t kavjni_destroy = nullptr;
kavjni_queueDestroy_t kavjni_queueDestroy = nullptr;
kavjni_javaAdEvent_t kavjni_javaAdEvent = nullptr;
kavjni_moreGames_t kavjni_moreGames = nullptr;
kavjni_reserved_t kavjni_reserved8 = nullptr;
kavjni_platformRequest_t kavjni_platformRequest = nullptr;
kavjni_movieEvent_t kavjni_movieEvent = nullptr;
kavjni_javaFacebookEvent_t kavjni_javaFacebookEvent = nullptr;
kavjni_reserved_t kavjni_reserved12 = nullptr;
kavjni_knsEvent_t kavjni_knsEvent = nullptr;
kavjni_isOEMAudioPlaying_t kavjni_isOEMAudioPlaying = nullptr;
kavjni_mp3Event_t kavjni_mp3Event = nullptr;

namespace {

const int kFixedOne = 0x10000;
const int kLandscapeWidth = 480;
const int kLandscapeHeight = 320;
// A surface whose short side has this many pixels shows the logical screen 1:1.
const int kNativeShortSide = 320;

// Multiplying instead of shifting keeps negative values defined; the right shifts
// of negative values are arithmetic on every compiler we build with.
int64_t Widen16(int64_t v) { return v * 65536; }

// (physical << 16) / (logical << 16) in 16.16, the division truncating toward zero.
int FixedRatio(int numerator, int denominator) {
    return static_cast<int>(Widen16(Widen16(numerator)) / Widen16(denominator));
}

}  // namespace

int kavjni_fixedmul(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>((static_cast<int64_t>(a) * b) >> 16));
}

int kavjni_fixeddiv(int a, int b) {
    if (b == 0) return 0;
    return static_cast<int>(static_cast<uint32_t>(Widen16(a) / b));
}

KavScreenScale kavjni_computeScreenScale(int width, int height) {
    KavScreenScale s;
    const bool landscape = height < width;
    s.logicalWidth = landscape ? kLandscapeWidth : kLandscapeHeight;
    s.logicalHeight = landscape ? kLandscapeHeight : kLandscapeWidth;
    const int shortSide = landscape ? height : width;
    s.upX = s.upY = s.downX = s.downY = kFixedOne;
    if (shortSide == kNativeShortSide) return s;
    // The axes are scaled separately, so the aspect ratio need not be kept. An axis
    // without pixels (a host reporting a zero size) keeps 1.0 rather than dividing
    // by zero.
    if (width > 0) {
        s.upX = FixedRatio(width, s.logicalWidth);
        s.downX = FixedRatio(s.logicalWidth, width);
    }
    if (height > 0) {
        s.upY = FixedRatio(height, s.logicalHeight);
        s.downY = FixedRatio(s.logicalHeight, height);
    }
    return s;
}

int kavjni_scaleToLogical(int physical, int downscale) {
    const int64_t v = static_cast<int16_t>(physical);
    return static_cast<int>(((Widen16(v) * downscale) >> 16) >> 16);
}
