#pragma once
// Callbacks standing in for the Java host of the module's entry points, installed
// through JNILink_initCallbacks: each does nothing (no sound, no ads, no movies),
// except the destroy request and the platform requests where the test passes its
// own to record them.
#include "platform/android/kavjni.h"

namespace hostdoubles {

inline void OnVibration(int, int) {}
inline void OnInitAudio(int, int, int) {}
inline void OnWriteAudio(const void*, int) {}
inline void OnSoundEvent(int) {}
inline void OnVoid() {}
inline void OnIntEvent(int) {}
inline void OnPlatformRequest(const char*, int) {}
inline int OnMovieEvent(int, const char*, int) { return 0; }
inline int OnOemAudio() { return 0; }
inline void OnMp3Event(int, int, int) {}

}  // namespace hostdoubles

// The generated constants all 0 and the doubles as the host's callbacks.
inline void InstallHostDoubles(kavjni_destroy_t onDestroy = hostdoubles::OnVoid,
                               kavjni_platformRequest_t onPlatformRequest = hostdoubles::OnPlatformRequest) {
    using namespace hostdoubles;
    JNILink_setJavaGeneratedConstants(0, 0, 0, 0, 0);
    JNILink_initCallbacks(OnVibration, OnInitAudio, OnWriteAudio, OnSoundEvent, onDestroy, OnVoid, OnIntEvent, OnVoid,
                          OnVoid, onPlatformRequest, OnMovieEvent, OnIntEvent, OnVoid, OnIntEvent, OnOemAudio,
                          OnMp3Event);
}
