/*
 * Keeps timed messages in order and works on the front one only: update counts its time and
 * removes it when it is done, and draw paints it from that elapsed time. Append copies the text
 * into a line that the queue owns, and the line is deleted when it leaves or with the queue. Score
 * pop-ups are handed to the embedded widget, which decides by itself when they end.
 */
#include "game/hunt/CRK_InfoLineMgr.h"

#include "game/frontend/CRK_FrontendUtil.h"

#include "graphics/render2d/CGraphicFont.h"
#include "platform/core/np_memory.h"

#include <cstring>

namespace {

bool SameText(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") == 0; }

}  // namespace

// --- InfoLine ---

CRK_InfoLineMgr::InfoLine::InfoLine(const AnimalInstance* record, const char* text, int ms, const CFont* font,
                                    il_type_t kind, CRK_ScoreWidget::caption_t caption)
    : m_caption(caption), m_kind(kind), m_duration(ms), m_font(font), m_record(record) {
    const size_t n = text ? std::strlen(text) : 0;
    // A null text becomes an empty string. m_text stays null only when the allocation fails, and
    // Append checks that to refuse the line.
    m_text = static_cast<char*>(np_malloc(static_cast<int>(n + 1)));
    if (m_text) {
        if (n) std::memcpy(m_text, text, n);
        m_text[n] = 0;
    }
    m_pFont = font;
    m_pText = m_text;
    if (kind == IL_TEXT_BLOCK && font && m_text) {
        int W = 0, H = 0;
        CRK_FrontendUtil::GetScreenSize(W, H);
        m_width = W / 2;
        Parse();
    }
}

CRK_InfoLineMgr::InfoLine::~InfoLine() {
    // The parser points at the same buffer through m_pText, so it lets go of its memory before the
    // text is freed.
    ReleaseMemory();
    np_free(m_text);
}

// --- the queue ---

CRK_InfoLineMgr::CRK_InfoLineMgr(int scoreWidth) : m_score(scoreWidth) {}

CRK_InfoLineMgr::~CRK_InfoLineMgr() {
    for (int i = 0; i < m_lines.size(); ++i) delete m_lines[i];
    m_lines.removeAllElements();
}

bool CRK_InfoLineMgr::HasMessage(const AnimalInstance*, const char* text, int, const CFont*, il_type_t kind,
                                 CRK_ScoreWidget::caption_t) const {
    // The line on show is searched too, so the same text can be queued again only once its earlier
    // copy has left.
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i]->m_kind == kind && SameText(m_lines[i]->GetText(), text)) return true;
    return false;
}

void CRK_InfoLineMgr::Append(const AnimalInstance* record, const char* text, int ms, const CFont* font, il_type_t kind,
                             CRK_ScoreWidget::caption_t caption) {
    if (kind != IL_SCORE && HasMessage(record, text, ms, font, kind, caption)) return;
    InfoLine* line = new InfoLine(record, text, ms, font, kind, caption);
    if (!line || !line->m_text) {
        delete line;
        return;
    }
    const int before = m_lines.size();
    m_lines.addElement(line);
    // A vector that did not grow has not taken the line, which would then have no owner.
    if (m_lines.size() == before) delete line;
}

void CRK_InfoLineMgr::update(int dt) {
    m_score.HandleUpdate(dt);
    if (m_lines.size() == 0) return;
    InfoLine* line = m_lines[0];
    // The elapsed time is still 0 on a line's first turn at the front, so a pop-up starts when the
    // lines ahead of it have gone, not when it was appended.
    if (line->m_kind == IL_SCORE && line->m_elapsed == 0) m_score.show(line->m_record, line->m_caption, line->m_text);
    line->m_elapsed += dt;
    const bool done = line->m_kind == IL_SCORE ? m_score.isIdle() : line->m_elapsed >= line->m_duration;
    if (!done) return;
    // At most one line leaves per update, and the time it overran is not charged to the next.
    delete line;
    m_lines.removeElementAt(0);
}

int CRK_InfoLineMgr::MovingLineX(int textWidth, int screenWidth, int elapsed, int duration) {
    // A line without a duration has left already.
    const float rest = duration > 0 ? 1.0f - static_cast<float>(elapsed) / static_cast<float>(duration) : 0.0f;
    // A text 100 wide on a screen 800 wide starts at x = 800, is at 350 after half its time and
    // ends at -100, just off the left edge.
    return static_cast<int>(static_cast<float>(textWidth + screenWidth) * rest) - textWidth;
}

int CRK_InfoLineMgr::BlockShownHeight(int h, int elapsed, int duration) {
    const int left = duration - elapsed;
    // A block 150 high shows 75 after 250 ms. This test comes first, so a block that lasts no
    // longer than the rise never reaches its leaving phase.
    if (elapsed <= kRiseMs) return static_cast<int>(static_cast<int64_t>(h) * elapsed / kRiseMs);
    if (left < kLeaveMs) {
        const int rise = left > 0 ? static_cast<int>(static_cast<int64_t>(h) * (kLeaveMs - left) / kLeaveMs) : h;
        // The extra way is two thirds of the height at most: 150 high with 150 ms left gives rise
        // = 75 and 150 + 50 = 200.
        return h + 2 * rise / 3;
    }
    return h;
}

void CRK_InfoLineMgr::draw() {
    if (m_lines.size() == 0) return;
    const InfoLine* line = m_lines[0];
    if (line->m_kind == IL_SCORE) {
        m_score.SetDirty();
        m_score.HandleRender();
        return;
    }
    const CFont* font = line->m_font;
    if (!font || !line->m_text) return;
    int W = 0, H = 0;
    CRK_FrontendUtil::GetScreenSize(W, H);
    const int F = font->GetFontHeight();
    if (line->m_kind == IL_MOVING_LINE) {
        const int n = static_cast<int>(std::strlen(line->m_text));
        const int w = font->MeasureTextWidth(line->m_text, n, -1, nullptr);
        font->PaintText(line->m_text, n, MovingLineX(w, W, line->m_elapsed, line->m_duration),
                        H - kLineAboveBottom - F / 2, -1, -1);
        return;
    }
    const int lines = line->GetNumLines();
    const int s = BlockShownHeight(lines * F + kBlockExtra, line->m_elapsed, line->m_duration);
    for (int i = 0; i < lines; ++i) {
        const char* text = line->GetTextPtrForLine(i);
        const int count = line->GetNumCharsForLine(i);
        if (!text || count <= 0) continue;
        const int w = font->MeasureTextWidth(text, count, -1, nullptr);
        font->PaintText(text, count, (W - w) / 2, H - s + i * F, -1, -1);
    }
}
