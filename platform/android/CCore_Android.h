#pragma once
// The platform core of this platform. CCore holds what every platform shares (the
// orientation steps and the scale getters); CCore_Android answers the rest from the
// host's strings and forwards web pages and the exit request to the host.
#include "platform/core/ICCore.h"

class CCore : public ICCore {
public:
    CCore() = default;
    ~CCore() override {}

    int DeviceOrientationCanSetRotateLeft() override;
    int DeviceOrientationCanSetRotateRight() override;
    int DeviceOrientationCanSetFlip() override;
    int DeviceOrientationCanSetDefault() override;
    int DeviceOrientationSetRotateLeft() override;
    int DeviceOrientationSetRotateRight() override;
    int DeviceOrientationSetFlip() override;
    int DeviceOrientationSetDefault() override;
    void GetDisplayToWindowScale(int& x, int& y) override;
    void GetWindowToDisplayScale(int& x, int& y) override;

    enum eOrientationStep { STEP_ROTATE_LEFT, STEP_ROTATE_RIGHT, STEP_FLIP };
    // The orientation a step leads to from o: 0 for o outside 1-4.
    static eDeviceOrientation StepTarget(int o, eOrientationStep step);
};

class CCore_Android : public CCore {
public:
    CCore_Android() = default;
    ~CCore_Android() override {}

    void SetTickRate(int rate) override;
    void ExitApp(eExitStatus status) override;
    int LaunchURL(const char* text, unsigned char exitAfter) override;
    int CanDetectLanguage() override;
    int DetectLanguage(CStrChar& out) override;
    int CanDetectLocale() override;
    int DetectLocale(CStrChar& out) override;
    int ApplicationCanSetOrientation() override;
    eDeviceOrientation GetDeviceOrientation() override;
    int CanSetDeviceOrientation(eDeviceOrientation orientation) override;
    int SetDeviceOrientation(eDeviceOrientation orientation) override;
    eSoftkeyPosition GetSoftkeyPosition(eKeyCode key) override;
    CStrWChar GetDeviceIdentifier() override;
    CStrWChar GetPlatformIdentifier() override;
    CStrWChar GetPlatformVersion() override;
    CStrWChar GetPlatformName() override;
};
