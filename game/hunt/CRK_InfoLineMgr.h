#pragma once
// The queue of timed messages shown one at a time over the hunt and over the
// trip map: a line that crosses the screen from right to left, a text block that
// rises from the bottom, or a score pop-up shown by the embedded score widget.
// The queue is over only when it is empty, so a hunt cannot end while a message
// or a pop-up is still waiting.
#include "game/frontend/CRK_ScoreWidget.h"
#include "graphics/render2d/CTextParser.h"
#include "platform/io/Vector.h"

class AnimalInstance;
class CFont;

class CRK_InfoLineMgr {
public:
    enum il_type_t { IL_MOVING_LINE = 0, IL_TEXT_BLOCK = 1, IL_SCORE = 2 };
    // A text block rises for this long, and in its last moments moves on up.
    static constexpr int kRiseMs = 500;
    static constexpr int kLeaveMs = 300;
    // Room below a block's lines, and the moving line's height above the bottom.
    static constexpr int kBlockExtra = 50;
    static constexpr int kLineAboveBottom = 80;

    // One queued message: its own copy of the text, word-wrapped at half the
    // screen width for a text block.
    class InfoLine : public CTextParser {
    public:
        InfoLine(const AnimalInstance* record, const char* text, int ms, const CFont* font, il_type_t kind,
                 CRK_ScoreWidget::caption_t caption);
        ~InfoLine() override;

        const char* GetText() const { return m_text; }

        char* m_text = nullptr;
        CRK_ScoreWidget::caption_t m_caption;
        il_type_t m_kind;
        int m_duration;
        int m_elapsed = 0;
        const CFont* m_font;
        const AnimalInstance* m_record;
    };

    // The score pop-up's width.
    explicit CRK_InfoLineMgr(int scoreWidth);
    ~CRK_InfoLineMgr();
    CRK_InfoLineMgr(const CRK_InfoLineMgr&) = delete;
    CRK_InfoLineMgr& operator=(const CRK_InfoLineMgr&) = delete;

    // A moving line or text block already queued with the same text is not
    // queued again; score pop-ups always are.
    void Append(const AnimalInstance* record, const char* text, int ms, const CFont* font, il_type_t kind,
                CRK_ScoreWidget::caption_t caption);
    // Whether a line of this kind and text is queued (the rest is not compared).
    bool HasMessage(const AnimalInstance* record, const char* text, int ms, const CFont* font, il_type_t kind,
                    CRK_ScoreWidget::caption_t caption) const;
    bool isOver() const { return m_lines.size() == 0; }
    int GetCount() const { return m_lines.size(); }
    const InfoLine* GetFirst() const { return m_lines.size() ? m_lines[0] : nullptr; }

    void update(int dt);
    void draw();

    CRK_ScoreWidget& GetScoreWidget() { return m_score; }

    // Where the first line is drawn: a moving line's x, and how much of a text
    // block shows above the bottom edge.
    static int MovingLineX(int textWidth, int screenWidth, int elapsed, int duration);
    static int BlockShownHeight(int blockHeight, int elapsed, int duration);

private:
    Vector<InfoLine*> m_lines;
    CRK_ScoreWidget m_score;
};
