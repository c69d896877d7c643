#pragma once
// The start-up scene: the maker's logo, a splash image, the loading of the
// application's first resource bank and, when the save-flag record was damaged,
// a notice. A language menu and a sound question come first only when the
// platform cannot tell the language and the pack holds two locales or more. The
// scene ends with interrupt 1 (on into the shell) or 2 (the application exits);
// the back key does not end it.
#include "game/frontend/CRK_WidgetScreen.h"
#include "ui/CStateMachineNode.h"

class ICRenderSurface;

// A full-screen image shown for a time, over a background colour; a tap or select
// ends it early.
class CImageScreen : public CRK_WidgetScreen {
public:
    static constexpr uint32_t kClassId = CStringToKey("CImageScreen", 0);

    CImageScreen();
    ~CImageScreen() override;

    void SetInfo(uint32_t backgroundColor, int imageId, int timeMs);

    void CreateResources() override;
    void ReleaseResources() override;
    void paintBackground(int x, int y, int w, int h) override;
    int HandleUpdate(int elapsedMs) override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;

    uint32_t getBackgroundColor() const { return m_backgroundColor; }
    int getElapsed() const { return m_elapsed; }
    ICRenderSurface* getImage() const { return m_pImage; }

private:
    uint32_t m_backgroundColor = 0xFF000000u;
    int m_imageId = 0;
    int m_displayMs = 0;
    // -1 until the first frame, which is not counted.
    int m_elapsed = -1;
    ICRenderSurface* m_pImage = nullptr;
};

class CIntroScene : public CStateMachineNode {
public:
    enum {
        STATE_SOUND_QUESTION = 1,
        STATE_LANGUAGE = 2,
        STATE_LOGO = 3,
        STATE_LOADING = 4,
        STATE_SPLASH = 5,
        STATE_NOTICE = 6
    };
    static constexpr uint32_t kClassId = CStringToKey("CIntroScene", 0);
    static constexpr int kSoundQuestionText = 0x21FF014A;
    static constexpr int kNoText = 0x21FF0559;
    static constexpr int kYesText = 0x21FF017F;
    static const int kTableMenuConfirmation[2];
    static constexpr int kSoftkeyImage = 691;
    static constexpr uint32_t kFirstBank = 0x05000100u;
    static constexpr uint32_t kSplashColor = 0xFFCA0D07u;
    static constexpr int kSplashImage = 469;
    static constexpr int kSplashMs = 2000;
    static constexpr int kNoticeTitle = 0x21FF015F;
    static constexpr int kNoticeText = 0x21FF0231;
    static constexpr int kMaxLocales = 10;

    CIntroScene();
    ~CIntroScene() override;

    int Start() override;
    // The back key is swallowed: only a widget's back answer ends the intro.
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;
    int OnCreateState(CNode** out, int stateId) override;
    void OnStateInterrupt(int stateId, CNode* node) override;

private:
    // The resource manager's locale names, for the language menu.
    const char* m_localeNames[kMaxLocales] = {};
};
