/*
 * Holds one string, chosen through one of the setters, and shows it in a text widget on the page.
 * The setters fill m_text and Build hands its buffer to the widget, so a text set later does not
 * go through this path. FormatScore puts the hunt score into the result text by scanning it,
 * without using it as a printf format.
 */
#include "ui/CTextScreen.h"

#include "graphics/render2d/CGraphicFont.h"
#include "ui/CFontMgr.h"
#include "ui/CGameLink.h"
#include "ui/CUtility.h"

#include <cstdio>
#include <cstring>

CTextScreen::CTextScreen() {}

// The page belongs to the base class and outlives this widget, so the widget is taken out first.
CTextScreen::~CTextScreen() { m_page.RemoveChild(&m_textWidget); }

void CTextScreen::SetText(int stringId) { CUtility::GetString(m_text, stringId); }

void CTextScreen::SetText(const char* text) { m_text = text ? text : ""; }

void CTextScreen::SetAboutText() {
    CUtility::GetString(m_text, kAboutTitleString);
    CStrWChar part;
    CUtility::GetVersionString(part);
    m_text.Concatenate(part.GetBuffer());
    CUtility::AppendString(m_text, kAboutMiddleString);
    CUtility::AppendString(m_text, kAboutEndString);
    CUtility::GetTimestampString(part);
    m_text.Concatenate(part.GetBuffer());
}

// For "100%% of %d (%d)" and score 50, the loop copies "100%", then " of " and "50", and the final
// flush copies " (%d)", as one conversion at most is replaced.
CStrWChar CTextScreen::FormatScore(const char* text, int score) {
    CStrWChar out;
    if (!text) return out;
    // Room for the longest 32-bit value, "-2147483648", and its terminator.
    char number[16];
    std::snprintf(number, sizeof number, "%d", score);
    bool substituted = false;
    const size_t n = std::strlen(text);
    size_t runStart = 0;
    char single[2] = {0, 0};
    auto flush = [&](size_t end) {
        for (size_t k = runStart; k < end; ++k) {
            single[0] = text[k];
            out.Concatenate(single);
        }
    };
    for (size_t i = 0; i < n; ++i) {
        // A '%' at the very end has no partner and stays in the text.
        if (text[i] != '%' || i + 1 >= n) continue;
        const char c = text[i + 1];
        if (c == '%') {
            flush(i + 1);  // keeps one '%'
            runStart = i + 2;
            // Steps over the second '%', so "%%d" gives "%d" and not the score.
            ++i;
        } else if (!substituted && (c == 'd' || c == 'i' || c == 'u')) {
            flush(i);
            out.Concatenate(number);
            substituted = true;
            runStart = i + 2;
            ++i;
        }
    }
    flush(n);
    return out;
}

void CTextScreen::SetGameResultText() {
    // Mended: the pack's text was handed to printf as its format, so any other
    // conversion in it read arguments that were never passed. The score is put in
    // its place instead and nothing else in the text is interpreted.
    const CStrWChar text = CUtility::GetString(kGameResultString);
    m_text = FormatScore(text.GetBuffer(), CGameLink::GetLastHuntScore());
}

void CTextScreen::Build() {
    CWidgetScreen::Build();
    m_textWidget.SetID(0);
    m_textWidget.SetAlignment((m_flags & FLAG_CENTRED_TEXT) ? ALIGN_HCENTER : ALIGN_LEFT);
    m_textWidget.SetColor(kBackground, kForeground, kHighlight);
    m_textWidget.SetTransparent(Transparent());
    CFontMgr* fonts = CFontMgr::GetInstance();
    m_textWidget.SetFont(fonts ? fonts->GetFont(kScreenFont) : nullptr);
    m_textWidget.SetText(m_text.GetBuffer());
    m_page.Add(&m_textWidget);
}
