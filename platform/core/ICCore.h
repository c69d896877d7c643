#pragma once
// The platform core: answers questions about the device, carries a record of device
// properties that other layers read and write directly, opens web pages and requests
// the exit. One object exists, created by the applet's Load (CApplet::m_pCore).
#include "platform/core/CClass.h"

#include <cstdint>

class CStrChar;
class CStrWChar;

// Framework key codes.
enum eKeyCode {
    KEYCODE_NONE = 0,
    KEYCODE_UP = 4,
    KEYCODE_DOWN = 5,
    KEYCODE_LEFT = 6,
    KEYCODE_RIGHT = 7,
    KEYCODE_SELECT = 11,
    KEYCODE_BACK = 12,
    KEYCODE_SOFTKEY1 = 15,
    KEYCODE_SOFTKEY2 = 16,
    KEYCODE_0 = 48,  // '0'-'9': 48-57
    KEYCODE_A = 97,  // 'a'-'z': 97-122
    KEYCODE_MENU = 128
};

class ICCore : public CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("ICCore", 0);  // 0x02D75845

    enum eExitStatus { EXIT_STATUS_OK = 0 };
    // 1 is upright; 0 means no orientation, 5 the default one.
    enum eDeviceOrientation {
        ORIENTATION_NONE = 0,
        ORIENTATION_UPRIGHT = 1,
        ORIENTATION_2 = 2,
        ORIENTATION_3 = 3,
        ORIENTATION_4 = 4,
        ORIENTATION_DEFAULT = 5
    };
    enum eSoftkeyPosition { SOFTKEY_POSITION_3 = 3, SOFTKEY_POSITION_4 = 4 };

    ICCore() : CClass(kClassId) {}
    ~ICCore() override {}

    virtual void SetTickRate(int rate) = 0;
    virtual void ExitApp(eExitStatus status) = 0;
    // 0 for a null or empty text; else hands the text to the host (and exits when
    // asked) and returns 1.
    virtual int LaunchURL(const char* text, unsigned char exitAfter) = 0;
    virtual int CanDetectLanguage() = 0;
    virtual int DetectLanguage(CStrChar& out) = 0;
    virtual int CanDetectLocale() = 0;
    virtual int DetectLocale(CStrChar& out) = 0;
    virtual int ApplicationCanSetOrientation() = 0;
    virtual eDeviceOrientation GetDeviceOrientation() = 0;
    virtual int CanSetDeviceOrientation(eDeviceOrientation orientation) = 0;
    virtual int SetDeviceOrientation(eDeviceOrientation orientation) = 0;
    virtual int DeviceOrientationCanSetRotateLeft() = 0;
    virtual int DeviceOrientationCanSetRotateRight() = 0;
    virtual int DeviceOrientationCanSetFlip() = 0;
    virtual int DeviceOrientationCanSetDefault() = 0;
    virtual int DeviceOrientationSetRotateLeft() = 0;
    virtual int DeviceOrientationSetRotateRight() = 0;
    virtual int DeviceOrientationSetFlip() = 0;
    virtual int DeviceOrientationSetDefault() = 0;
    // 16.16 pairs.
    virtual void GetDisplayToWindowScale(int& x, int& y) = 0;
    virtual void GetWindowToDisplayScale(int& x, int& y) = 0;
    virtual eSoftkeyPosition GetSoftkeyPosition(eKeyCode key) = 0;
    virtual CStrWChar GetDeviceIdentifier() = 0;
    virtual CStrWChar GetPlatformIdentifier() = 0;
    virtual CStrWChar GetPlatformVersion() = 0;
    virtual CStrWChar GetPlatformName() = 0;

    // A new CCore_Android; null when it cannot be allocated.
    static ICCore* CreateInstance();

    // Device properties.
    // Standard width of the progress and slider widgets.
    int m_standardControlWidth = 6;
    unsigned char m_bSoftkeyBarShown = 1;
    // When 0, a vibration stops the sound stream.
    unsigned char m_bSoundAndVibrationTogether = 1;
    unsigned char m_defaultLevelOption = 3;
    // Filled by the GL device when it initialises.
    unsigned char m_glCapabilities[9] = {0, 1, 0, 0, 0, 0, 0, 0, 0};
    // When set, the projection follows the display orientation.
    unsigned char m_bDisplayRotation = 0;
    int m_displayOrientation = 1;
    unsigned char m_bDefaultSound = 1;
    unsigned char m_bDefaultSecondSwitch = 0;
    // 16.16, written by the graphics device.
    int m_windowToDisplayScaleX = 0x10000;
    int m_windowToDisplayScaleY = 0x10000;
    int m_displayToWindowScaleX = 0x10000;
    int m_displayToWindowScaleY = 0x10000;
};
