#pragma once
// The module as game-host reaches it: libgame.so opened with dlopen and its
// nineteen exported entry points looked up by name. The host never links the
// module's code; this table is the whole door.
#include <string>

#include "platform/android/kavjni.h"

// System event types of JNILink_systemEvent that the host sends.
constexpr int kSystemFocusLost = 1;
constexpr int kSystemFocusGained = 2;
constexpr int kSystemPause = 6;

struct CModuleLink {
    void* handle = nullptr;

    decltype(&JNILink_setJavaGeneratedConstants) setJavaGeneratedConstants = nullptr;
    decltype(&JNILink_initCallbacks) initCallbacks = nullptr;
    decltype(&JNILink_initFileFixes) initFileFixes = nullptr;
    decltype(&JNILink_initStoreDirPath) initStoreDirPath = nullptr;
    decltype(&JNILink_initSDCardResPath) initSDCardResPath = nullptr;
    decltype(&JNILink_initGLAttributes) initGLAttributes = nullptr;
    decltype(&JNILink_setAdOffsets) setAdOffsets = nullptr;
    decltype(&JNILink_init) init = nullptr;
    decltype(&JNILink_tickAndDraw) tickAndDraw = nullptr;
    decltype(&JNILink_pointerPressed) pointerPressed = nullptr;
    decltype(&JNILink_pointerDragged) pointerDragged = nullptr;
    decltype(&JNILink_pointerReleased) pointerReleased = nullptr;
    decltype(&JNILink_keyPressed) keyPressed = nullptr;
    decltype(&JNILink_keyReleased) keyReleased = nullptr;
    decltype(&JNILink_reportAccelerometerPosition) reportAccelerometerPosition = nullptr;
    decltype(&JNILink_systemEvent) systemEvent = nullptr;
    decltype(&JNILink_requestAudioData) requestAudioData = nullptr;
    decltype(&JNILink_destroy) destroy = nullptr;
    decltype(&JNILink_javaToNativeFacebook) javaToNativeFacebook = nullptr;

    // Opens the library and finds every entry point; on failure nothing stays
    // open and error names the library and the first missing entry point.
    bool Open(const std::string& path, std::string& error);
    void Close();
};

// libgame.so in the folder above the running executable (game-host sits in
// build/<x>/host/, the module in build/<x>/); empty when /proc/self/exe
// cannot be read.
std::string DefaultModulePath();
