#pragma once
// A one-line text entry driven by a phone keypad: digits typed directly in
// numeric mode, letters by multi-tap (a digit key pressed again cycles through its
// characters; a pause of a second or another key commits the character). It reads
// raw key presses, so its screen takes the UI key map away while it is shown.
#include "ui/widgets/CUIWidget.h"

class CFont;

enum eTextEditWidgetInputMode {
    TEXT_EDIT_MODE_NONE = 0,
    TEXT_EDIT_MODE_ALPHANUMERIC = 1,
    TEXT_EDIT_MODE_NUMERIC = 2,
    TEXT_EDIT_MODE_ALPHA = 3
};

enum eTextEditWidgetLanguage { TEXT_EDIT_LANGUAGE_ENGLISH = 0 };

class CTextEditWidget : public CUIWidget {
public:
    static constexpr uint32_t kTextEditClassId = 0x573DD116u;
    static constexpr int kTextSize = 50;
    static constexpr int kMaxChars = kTextSize - 1;
    // A multi-tap character still open after this long is committed.
    static constexpr int kCommitMs = 1000;

    CTextEditWidget();

    void Layout() override;
    void Paint() override;
    int OnKeyEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;
    int OnUpdate(int ms) override;

    void SetShadeColor(uint32_t color);
    void SetInputMode(eTextEditWidgetInputMode mode) { m_inputMode = mode; }
    eTextEditWidgetInputMode GetInputMode() const { return m_inputMode; }
    void SetCaseMode(unsigned char upper, unsigned char lock);
    // Values above 48 become 49.
    void SetMaxChars(int maximum);
    int GetMaxChars() const { return m_maxChars; }
    void SetFont(const CFont* font);
    // Only English has key maps; any other language leaves them as they are.
    void SetLanguage(eTextEditWidgetLanguage language);
    void SetEnglishKeymaps();

    // Copies at most the maximum; the cursor goes to the end. Null empties.
    void SetText(const char* text);
    // At most size - 1 characters, always terminated when size > 0.
    void GetText(char* dst, unsigned short size) const;
    const char* GetTextPtr() const { return m_text; }
    int GetLength() const { return m_length; }
    int GetCursorPos() const { return m_cursor; }
    // 0 with the text read as a decimal integer; 1 with 0 for an empty text.
    int GetIntValue(int& value) const;
    void SetCursorPos(int position);
    int InsertChar(char c);
    int EditChar(char c);
    int DeleteChar();
    int IsPending() const { return m_pending; }

    uint32_t m_shadeColor = 0xFF000000;
    const signed char* m_pKeymapSizes = nullptr;
    const char* m_keymaps[10] = {};
    const CFont* m_pFont = nullptr;
    int m_fontHeight = 0;
    char m_text[kTextSize] = {};
    int m_length = 0;
    eTextEditWidgetInputMode m_inputMode = TEXT_EDIT_MODE_NONE;
    int m_maxChars = kMaxChars;
    unsigned char m_caseLock = 0;
    int m_cursor = 0;
    unsigned char m_upperCase = 0;
    int m_lastDigitKey = -1;
    int m_tapIndex = -1;
    unsigned char m_pending = 0;
    int m_pendingMs = 0;

private:
    void ClearEditCursor();
    // Opens the pending character in the multi-tap modes, else closes it.
    void AfterTyping();
    char ApplyCase(char c) const;
};
