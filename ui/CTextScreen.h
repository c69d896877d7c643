#pragma once
// A widget screen that shows one text in its page: notices, the about text and
// the result of a hunt.
#include "ui/CWidgetScreen.h"

class CTextScreen : public CWidgetScreen {
public:
    // Texts of the pack that the about and result texts are made of.
    static constexpr int kAboutTitleString = 0x21FF0149;
    static constexpr int kAboutMiddleString = 0x21FF0396;
    static constexpr int kAboutEndString = 0x21FF03AD;
    static constexpr int kGameResultString = 0x21FF01EE;

    CTextScreen();
    ~CTextScreen() override;

    void Build() override;

    // All before Start.
    void SetText(int stringId);
    void SetText(const char* text);
    void SetAboutText();
    void SetGameResultText();
    const CStrWChar& GetText() const { return m_text; }

    // The pack's text with the first integer conversion ("%d", "%i" or "%u")
    // replaced by the score and "%%" by "%"; every other character as it is.
    static CStrWChar FormatScore(const char* text, int score);

    CTextWidget m_textWidget;
    CStrWChar m_text;
};
