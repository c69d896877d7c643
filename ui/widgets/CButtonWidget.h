#pragma once
// A framed button with a centred text label, and a plain one-line label.
#include "ui/widgets/CTextWidget.h"

class CFont;

class CButtonWidget : public CUIWidget {
public:
    static constexpr uint32_t kButtonClassId = CStringToKey("CButtonWidget", 0);
    static_assert(kButtonClassId == 0x9B887316u, "class id of the button");

    CButtonWidget();

    void Layout() override;
    void Paint() override;
    int OnSetFocus(unsigned char focus) override;
    int OnSetSelection(unsigned char selection) override;

    // The label keeps its own copy; the button keeps the pointer to measure it.
    void SetText(const char* text);
    void SetFont(const CFont* font);
    void SetMaxLines(int lines);
    void SetContentInset(int inset);
    void SetFrameWidth(int width);
    int GetButtonWidth() const { return m_buttonWidth; }
    CTextWidget& GetLabel() { return m_label; }

    int m_contentInset = 4;
    int m_frameWidth = 1;
    const CFont* m_pFont = nullptr;
    const char* m_pText = nullptr;
    int m_buttonWidth = 0;
    CTextWidget m_label;
};

class CLabelWidget : public CUIWidget {
public:
    static constexpr uint32_t kLabelClassId = CStringToKey("CLabelWidget", 0);
    static_assert(kLabelClassId == 0x39175B50u, "class id of the label");

    CLabelWidget();

    void Layout() override;
    void Paint() override;

    void SetFont(const CFont* font);
    // Not copied.
    void SetText(const char* text);

    const CFont* m_pFont = nullptr;
    const char* m_pText = nullptr;
};
