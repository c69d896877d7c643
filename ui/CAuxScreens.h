#pragma once
// Further screens of the toolkit, used like the base screens: a timed critical
// error notice, the black backdrop of a movie, a network-access notice with its
// animation clock, a progress screen (image, text and bar), the resource-loading
// screen that steps a resource bank behind it, and a screen with a prompt and a
// text entry. Each ends by setting its interrupt: 1 for the positive end, 2 for
// back.
#include "platform/core/CTimer.h"
#include "platform/text/CStrWChar.h"
#include "ui/CSoftkeyScreen.h"
#include "ui/CTextScreen.h"
#include "ui/CWidgetScreen.h"
#include "ui/widgets/CImageWidget.h"
#include "ui/widgets/CProgressWidget.h"
#include "ui/widgets/CTextEditWidget.h"
#include "ui/widgets/CTextWidget.h"

class CFont;
class CResBank;
class ICRenderSurface;

class CCriticalErrorScreen : public CSoftkeyScreen {
public:
    CCriticalErrorScreen();
    ~CCriticalErrorScreen() override;

    // Before Start; the text is not copied.
    void SetInfo(CFont* font, const char* text, int timeMs);

    void Activate() override;
    void Deactivate() override;
    int HandleUpdate(int elapsedMs) override;
    void Build() override;
    void Layout() override;

    CFont* m_pFont = nullptr;
    CTextWidget m_textWidget;
    const char* m_pText = nullptr;
    int m_displayTimeMs = 0;
    int m_elapsedMs = 0;
};

class CMovieScreen : public CSoftkeyScreen {
public:
    CMovieScreen();
    ~CMovieScreen() override;

    void Stop() override;
    void Activate() override;
    void Deactivate() override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;
    int HandleUpdate(int elapsedMs) override;
    int HandleRender() override;
    void Build() override;

    CTimer m_timer;
    unsigned char m_reserved[3] = {0, 0, 0};
};

class CNetworkAccessScreen : public CTextScreen {
public:
    static constexpr int kCycleMs = 500;

    CNetworkAccessScreen();
    ~CNetworkAccessScreen() override;

    int Start() override;
    int HandleUpdate(int elapsedMs) override;

    int m_cycleMs = 0;
};

class CProgressScreen : public CWidgetScreen {
public:
    CProgressScreen();
    ~CProgressScreen() override;

    // Before Start; an id of 0 means no image or no text.
    void SetInfo(uint32_t imageBackgroundColor, int imageId, int textId);
    // The owner sets the percent; 100 ends the screen.
    void SetPercent(int percent) { m_percent = percent; }

    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;
    int HandleUpdate(int elapsedMs) override;
    void CreateResources() override;
    void ReleaseResources() override;
    void Build() override;
    void Layout() override;

    uint32_t m_imageBackgroundColor = 0xFF000000;
    int m_imageId = 0;
    int m_textId = 0;
    int m_percent = 0;
    unsigned char m_percentChanged = 1;
    ICRenderSurface* m_pImage = nullptr;
    CStrWChar m_text;
    CImageWidget m_imageWidget;
    CTextWidget m_textWidget;
    CProgressWidget m_progressWidget;

private:
    unsigned char m_imageHeld = 0;
};

class CResLoadScreen : public CProgressScreen {
public:
    CResLoadScreen();
    ~CResLoadScreen() override;

    // Keeps the bank (not owned), has it prepare the key set's list and keeps the
    // delay before the loading starts.
    void SetResInfo(CResBank* bank, int keySetId, int delayMs);

    int Start() override;
    void Stop() override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;
    int HandleUpdate(int elapsedMs) override;

    int m_delayMs = 0;
    int m_elapsedMs = 0;
    unsigned char m_started = 0;
    // Set when the bank failed; the screen then ends as if it had loaded.
    unsigned char m_done = 0;
    CResBank* m_pBank = nullptr;

private:
    void StartLoading();
};

class CTextEditScreen : public CWidgetScreen {
public:
    static constexpr int kInitialValueSize = 50;

    CTextEditScreen();
    ~CTextEditScreen() override;

    void SetEdit(eTextEditWidgetInputMode mode, int maxChars);
    void SetInitialValue(int value);
    // Copied, at most 49 characters; null for empty.
    void SetInitialValue(const char* value);
    void SetText(const char* prompt);
    void SetText(int stringId);
    int GetIntValue(int& value) const { return m_editWidget.GetIntValue(value); }
    const char* GetTextPtr() const { return m_editWidget.GetTextPtr(); }

    int Start() override;
    void Stop() override;
    void Activate() override;
    void Deactivate() override;
    void Build() override;

    char m_initialValue[kInitialValueSize] = {};
    eTextEditWidgetInputMode m_inputMode = TEXT_EDIT_MODE_NONE;
    int m_maxChars = CTextEditWidget::kMaxChars;
    CStrWChar m_prompt;
    CTextWidget m_promptWidget;
    CTextEditWidget m_editWidget;
};
