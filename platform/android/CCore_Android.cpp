/*
 * Answers the applet's questions about the device from fixed values and from the strings the host
 * left in CApplet. The rotate, flip and default methods of CCore compute a target with StepTarget
 * and hand it to the virtual GetDeviceOrientation, CanSetDeviceOrientation and
 * SetDeviceOrientation, so a platform supplies just those three. On this platform the orientation
 * is constantly upright, and setting one changes nothing.
 */
#include "platform/android/CCore_Android.h"

#include "platform/core/CApplet.h"
#include "platform/text/CStrChar.h"
#include "platform/text/CStrWChar.h"
#include "platform/android/kavjni_globals.h"

#include <cstring>

// --- CCore ---

ICCore::eDeviceOrientation CCore::StepTarget(int o, eOrientationStep step) {
    if (o < 1 || o > 4) return ORIENTATION_NONE;
    // Quarter turns through 1-4: left +1, right -1, flip +2.
    const int turn = step == STEP_ROTATE_LEFT ? 1 : (step == STEP_ROTATE_RIGHT ? 3 : 2);
    // Works on 0-3 and shifts back, so the result stays in 1-4. A right turn is +3 instead of -1
    // because % of a negative number would be negative. From 1, right gives (0 + 3) % 4 + 1 = 4;
    // from 4, left gives (3 + 1) % 4 + 1 = 1.
    return static_cast<eDeviceOrientation>((o - 1 + turn) % 4 + 1);
}

int CCore::DeviceOrientationCanSetRotateLeft() {
    return CanSetDeviceOrientation(StepTarget(GetDeviceOrientation(), STEP_ROTATE_LEFT));
}
int CCore::DeviceOrientationCanSetRotateRight() {
    return CanSetDeviceOrientation(StepTarget(GetDeviceOrientation(), STEP_ROTATE_RIGHT));
}
int CCore::DeviceOrientationCanSetFlip() {
    return CanSetDeviceOrientation(StepTarget(GetDeviceOrientation(), STEP_FLIP));
}
int CCore::DeviceOrientationCanSetDefault() { return CanSetDeviceOrientation(ORIENTATION_DEFAULT); }

int CCore::DeviceOrientationSetRotateLeft() {
    return SetDeviceOrientation(StepTarget(GetDeviceOrientation(), STEP_ROTATE_LEFT));
}
int CCore::DeviceOrientationSetRotateRight() {
    return SetDeviceOrientation(StepTarget(GetDeviceOrientation(), STEP_ROTATE_RIGHT));
}
int CCore::DeviceOrientationSetFlip() { return SetDeviceOrientation(StepTarget(GetDeviceOrientation(), STEP_FLIP)); }
int CCore::DeviceOrientationSetDefault() { return SetDeviceOrientation(ORIENTATION_DEFAULT); }

void CCore::GetDisplayToWindowScale(int& x, int& y) {
    x = m_displayToWindowScaleX;
    y = m_displayToWindowScaleY;
}

void CCore::GetWindowToDisplayScale(int& x, int& y) {
    x = m_windowToDisplayScaleX;
    y = m_windowToDisplayScaleY;
}

// --- CCore_Android ---

ICCore* ICCore::CreateInstance() { return new CCore_Android(); }

void CCore_Android::SetTickRate(int) {}

void CCore_Android::ExitApp(eExitStatus) {
    // The status is dropped; the applet's own ExitApp carries out the request, and without an
    // applet nothing happens.
    if (CApplet::m_pThis) CApplet::m_pThis->ExitApp();
}

int CCore_Android::LaunchURL(const char* text, unsigned char exitAfter) {
    if (!text || text[0] == '\0') return 0;
    // The length passed leaves out the terminator. The result is 1 even when the host has set no
    // callback, so it says that the text was acceptable, not that a page opened.
    if (kavjni_platformRequest) kavjni_platformRequest(text, static_cast<int>(std::strlen(text)));
    if (exitAfter) ExitApp(EXIT_STATUS_OK);
    return 1;
}

int CCore_Android::CanDetectLanguage() { return 1; }

int CCore_Android::DetectLanguage(CStrChar& out) {
    // Concatenate appends, so the old content has to go first or the language would land behind
    // it.
    out.ReleaseMemory();
    out.Concatenate(CApplet::sm_deviceLanguage);
    return 1;
}

int CCore_Android::CanDetectLocale() { return 1; }

int CCore_Android::DetectLocale(CStrChar& out) {
    out.ReleaseMemory();
    out.Concatenate(CApplet::sm_deviceLocale);
    return 1;
}

int CCore_Android::ApplicationCanSetOrientation() { return 0; }

ICCore::eDeviceOrientation CCore_Android::GetDeviceOrientation() { return ORIENTATION_UPRIGHT; }

int CCore_Android::CanSetDeviceOrientation(eDeviceOrientation) { return 0; }

int CCore_Android::SetDeviceOrientation(eDeviceOrientation) { return 1; }

ICCore::eSoftkeyPosition CCore_Android::GetSoftkeyPosition(eKeyCode key) {
    // Any key other than the first softkey is given position 4.
    return key == KEYCODE_SOFTKEY1 ? SOFTKEY_POSITION_3 : SOFTKEY_POSITION_4;
}

CStrWChar CCore_Android::GetDeviceIdentifier() { return CStrWChar(CApplet::sm_deviceID); }

CStrWChar CCore_Android::GetPlatformIdentifier() { return CStrWChar("android"); }

CStrWChar CCore_Android::GetPlatformVersion() { return CStrWChar(CApplet::sm_platformVersion); }

CStrWChar CCore_Android::GetPlatformName() { return CStrWChar("android"); }
