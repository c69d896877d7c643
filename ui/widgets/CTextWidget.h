#pragma once
// A word-wrapped text in a font, with an optional minimum and maximum of shown
// lines; a text cut by the maximum ends its last line with "...".
#include "graphics/render2d/CTextParser.h"
#include "ui/widgets/CUIWidget.h"

class CFont;

class CTextWidget : public CUIWidget {
public:
    static constexpr uint32_t kTextClassId = 0xF11FD706u;
    static const char* const kEllipsis;

    CTextWidget();
    ~CTextWidget() override;

    void Layout() override;
    void Paint() override { RenderText(); }
    void RenderText();

    // Keeps its own copy; null clears the text.
    void SetText(const char* text);
    const char* GetText() const { return m_pText; }
    void SetFont(const CFont* font);
    const CFont* GetFont() const { return m_pFont; }
    void SetMinLines(int lines);
    void SetMaxLines(int lines);
    int GetShownLines() const { return m_shownLines; }
    int GetWrappedLines() const { return m_parser.GetNumLines(); }

    int m_minLines = -1;
    int m_maxLines = -1;
    const CFont* m_pFont = nullptr;
    char* m_pText = nullptr;
    int m_shownLines = 0;
    int m_wrapWidth = 0;
    CTextParser m_parser;
    // The game trims some rows: the content height loses twice this.
    int m_verticalTrim = 0;

private:
    void ForgetWrap();
};
