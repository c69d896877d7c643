#pragma once
// Module-wide state that carries the host's answers: screen geometry and the 16.16
// scale factors between the logical and the physical screen, the run-time clock,
// the host's build flags and the sixteen host callbacks. Internal to the module;
// the host only sees the entry points of kavjni.h.
#include "platform/android/kavjni.h"

#include <cstdint>

class CApplet;

// The one applet; null before JNILink_init and after JNILink_destroy.
extern CApplet* pApplet;

// Milliseconds of run time: the sum of the frame deltas the host passed.
extern int __kavjni_uptimeMS;

// Physical surface size in pixels.
extern int __kavjni_real_width;
extern int __kavjni_real_height;
// 1 when the physical height is below the physical width.
extern int KAVJNI_LANDSCAPE;

// 16.16 factors per axis: physical / logical (up) and logical / physical (down).
extern int __kavjni_upscale_factor_x;
extern int __kavjni_upscale_factor_y;
extern int __kavjni_downscale_factor_x;
extern int __kavjni_downscale_factor_y;

// Physical-pixel offsets of the screen for an advertisement band.
extern int __kavjni_screen_offset_x;
extern int __kavjni_screen_offset_y;

// Set at every focus loss; while set, a focus gain has the GL textures re-created.
extern int __kavjni_gl_textures_need_reloading;

// Host build flags, in the order JNILink_setJavaGeneratedConstants receives them.
extern int KAVJNI_ADS_ENABLED;
extern int KAVJNI_DEBUG_ENABLED;
extern int KAVJNI_LOW_END_BUILD;
extern int KAVJNI_ATITC_COMPRESSION_SUPPORTED;
extern int KAVJNI_KEYBOARD_SUPPORTED;

// The host callbacks; each may be null when the host passed none, so every caller
// tests the pointer first.
extern kavjni_javaVibrationEvent_t kavjni_javaVibrationEvent;
extern kavjni_initAudioPlayback_t kavjni_initAudioPlayback;
extern kavjni_writeAudioData_t kavjni_writeAudioData;
extern kavjni_javaSoundEvent_t kavjni_javaSoundEvent;
extern kavjni_destroy_t kavjni_destroy;
extern kavjni_queueDestroy_t kavjni_queueDestroy;
extern kavjni_javaAdEvent_t kavjni_javaAdEvent;
extern kavjni_moreGames_t kavjni_moreGames;
extern kavjni_reserved_t kavjni_reserved8;
extern kavjni_platformRequest_t kavjni_platformRequest;
extern kavjni_movieEvent_t kavjni_movieEvent;
extern kavjni_javaFacebookEvent_t kavjni_javaFacebookEvent;
extern kavjni_reserved_t kavjni_reserved12;
extern kavjni_knsEvent_t kavjni_knsEvent;
extern kavjni_isOEMAudioPlaying_t kavjni_isOEMAudioPlaying;
extern kavjni_mp3Event_t kavjni_mp3Event;

// 16.16 product: the 64-bit product shifted right by 16, cut to 32 bits.
int kavjni_fixedmul(int a, int b);
// 16.16 quotient: (a << 16) / b on 64 bits, truncating toward zero. A zero divisor
// gives 0 instead of a trap.
int kavjni_fixeddiv(int a, int b);

// The 16.16 scale factors for a physical surface of width x height (the logical
// screen is 480 x 320 in landscape, 320 x 480 in portrait); JNILink_init stores them.
struct KavScreenScale {
    int logicalWidth;
    int logicalHeight;
    int upX, upY;
    int downX, downY;
};
KavScreenScale kavjni_computeScreenScale(int width, int height);

// A physical coordinate in logical pixels: taken as a signed 16-bit value and
// multiplied by the 16.16 down-scale factor, truncated toward minus infinity.
int kavjni_scaleToLogical(int physical, int downscale);
