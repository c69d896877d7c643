/*
 * Fills a framed pop-up with a title and body and slides it on and off the screen by a clock.
 * show() picks the texts, rebuilds the table inside the frame and starts the run of states;
 * OnUpdate steps that run and turns the clock into m_offset. Layout measures the height the slide
 * depends on, and Position turns offset and height into the place that Paint, getScreenY and
 * GetDrawOffset share. The offset is 0 just off the edge and minus the height, in 16.16, when
 * fully in.
 */
#include "game/frontend/CRK_ScoreWidget.h"

#include "game/frontend/CRK_FrontendUtil.h"

#include "graphics/render2d/ICGraphics2d.h"
#include "platform/math/Fixed.h"
#include "ui/CUtility.h"

#include <cstdio>

namespace {

const int kTitleFont = 2;
const int kBodyFont = 0;
const int kScoreFont = 2;

int16_t S16(int v) { return static_cast<int16_t>(v); }

}  // namespace

CRK_ScoreWidget::CRK_ScoreWidget(int width) : CUIWidget(kClassId), m_width(width) {
    m_frame.setStyle(CRK_FrameWidget::STYLE_FRAME);
    m_frame.SetTransparent(0);
    m_frame.setChild(&m_table);
    m_frame.SetParent(this);
    m_title.SetFont(CRK_FrontendUtil::GetFont(kTitleFont));
    m_title.SetAlignment(ALIGN_LEFT | ALIGN_VCENTER);
    m_body.SetFont(CRK_FrontendUtil::GetFont(kBodyFont));
    m_body.SetAlignment(ALIGN_LEFT | ALIGN_VCENTER);
    m_details.setDimensions(2, 2);
    for (int i = 0; i < 4; ++i) {
        m_detailTexts[i].SetFont(CRK_FrontendUtil::GetFont(kBodyFont));
        m_detailTexts[i].SetAlignment(ALIGN_LEFT | ALIGN_VCENTER);
        m_details.setWidget(&m_detailTexts[i], i / 2, i % 2);
    }
    m_score.SetFont(CRK_FrontendUtil::GetFont(kScoreFont));
    m_score.SetAlignment(ALIGN_HCENTER | ALIGN_VCENTER);
}

CRK_ScoreWidget::~CRK_ScoreWidget() {
    // The members go after this body; none of them reports to this widget then.
    m_frame.SetParent(nullptr);
}

void CRK_ScoreWidget::Compose(CStrWChar& out, int captionId, const char* text) {
    CUtility::GetString(out, captionId);
    out.Concatenate(": ");
    out.Concatenate(text ? text : "");
}

// A weight of 280576 in 20.12 is 68.5 and gives the weight text, a space, "68.5" and the unit with
// no space added; a buck with 8 points goes on with the antlers text, " 8" and the points text.
void CRK_ScoreWidget::GetScoreText(CStrWChar& out, const RecordInfo& record) {
    char weight[Fixed::TO_STRING_MAX];
    Fixed::toString(weight, sizeof weight, record.weight, 1);
    CUtility::GetString(out, kWeightText);
    out.Concatenate(" ");
    out.Concatenate(weight);
    CUtility::AppendString(out, kWeightUnitText);
    if (!record.buck) return;
    out.Concatenate(" ");
    CUtility::AppendString(out, kAntlersText);
    char points[16];
    std::snprintf(points, sizeof points, " %d", record.antlerPoints);
    out.Concatenate(points);
    CUtility::AppendString(out, kPointsText);
}

// Runs before the setWidget calls of each caption kind, so that the table has its new size when
// the cells are filled.
void CRK_ScoreWidget::Rebuild(int rows) {
    m_table.setDimensions(rows, 1);
    OnSetNewLayout();
}

void CRK_ScoreWidget::show(const AnimalInstance* record, caption_t caption, const char* text) {
    RecordInfo info;
    CStrWChar line;
    switch (caption) {
    case CAPTION_HIT:
        Compose(line, kHitText, text);
        m_title.SetText(line.GetBuffer());
        Rebuild(4);
        m_table.setWidget(&m_title, 0, 0);
        break;
    case CAPTION_PLAIN:
        m_title.SetText("");
        m_body.SetText(text);
        // The kinds share one body and the already-tagged one centres it, so the others that use
        // it must set the left alignment again.
        m_body.SetAlignment(ALIGN_LEFT | ALIGN_VCENTER);
        Rebuild(2);
        m_table.setWidget(&m_title, 0, 0);
        m_table.setWidget(&m_body, 1, 0);
        m_fromTop = 0;
        break;
    case CAPTION_UNDER_CAPTION:
        CUtility::GetString(line, kCaptionText);
        m_title.SetText(line.GetBuffer());
        m_body.SetText(text);
        m_body.SetAlignment(ALIGN_LEFT | ALIGN_VCENTER);
        Rebuild(2);
        m_table.setWidget(&m_title, 0, 0);
        m_table.setWidget(&m_body, 1, 0);
        break;
    case CAPTION_KILLED:
        ReadRecord(record, info);
        Compose(line, kKilledText, info.shortDescription.GetBuffer());
        m_title.SetText(line.GetBuffer());
        Rebuild(4);
        m_table.setWidget(&m_title, 0, 0);
        break;
    case CAPTION_TAGGED:
        ReadRecord(record, info);
        Compose(line, kTaggedText, info.shortDescription.GetBuffer());
        m_title.SetText(line.GetBuffer());
        GetScoreText(line, info);
        m_body.SetText(line.GetBuffer());
        m_body.SetAlignment(ALIGN_LEFT | ALIGN_VCENTER);
        Rebuild(2);
        m_table.setWidget(&m_title, 0, 0);
        m_table.setWidget(&m_body, 1, 0);
        break;
    case CAPTION_ALREADY_TAGGED:
        ReadRecord(record, info);
        GetScoreText(line, info);
        m_body.SetText(line.GetBuffer());
        m_body.SetAlignment(ALIGN_HCENTER | ALIGN_VCENTER);
        Rebuild(1);
        m_table.setWidget(&m_body, 0, 0);
        break;
    default: break;
    }
    // Restarts from outside the edge even while a pop-up is showing. A kind the switch does not
    // know also gets here and slides in what the table held before.
    setState(STATE_SLIDING_IN);
}

// Each state counts from a clock of zero, so time past the end of the last one is dropped. Shown
// and sliding out begin at full travel: a height of 60 gives -3932160.
void CRK_ScoreWidget::setState(int state) {
    m_state = state;
    m_clock = 0;
    if (state == STATE_SLIDING_IN)
        m_offset = 0;
    else if (state == STATE_SHOWN || state == STATE_SLIDING_OUT)
        m_offset = -m_height * 0x10000;
    OnSetDirty();
}

int CRK_ScoreWidget::OnUpdate(int ms) {
    if (m_state == STATE_HIDDEN) return 0;
    // The height must be current before an offset is worked out from it, as show() may have
    // changed the rows.
    HandleLayout();
    m_clock += ms;
    switch (m_state) {
    case STATE_SLIDING_IN:
        // The eased fraction times whole pixels is the 16.16 offset: a fraction of 0x8000 and a
        // height of 60 give -1966080, which is 30 pixels in.
        m_offset = static_cast<int>(
            -(static_cast<int64_t>(CRK_FrontendUtil::EaseFraction(m_clock, TRANSITION_TIME)) * m_height));
        if (m_clock >= TRANSITION_TIME) setState(STATE_SHOWN);
        break;
    case STATE_SHOWN:
        if (m_clock >= SHOW_TIME) setState(STATE_SLIDING_OUT);
        break;
    case STATE_SLIDING_OUT:
        m_offset = static_cast<int>(
            static_cast<int64_t>(CRK_FrontendUtil::EaseFraction(m_clock, TRANSITION_TIME)) * m_height -
            static_cast<int64_t>(m_height) * 0x10000);
        if (m_clock >= TRANSITION_TIME) setState(STATE_HIDDEN);
        break;
    default: break;
    }
    OnSetDirty();
    return 1;
}

void CRK_ScoreWidget::Layout() {
    int W = 0, H = 0;
    CRK_FrontendUtil::GetScreenSize(W, H);
    // The frame is measured within the whole screen height, then shrunk to what its content needs.
    // Its origin stays at 0, 0 because Paint moves it by a transform.
    m_frame.SetRect(CRectangle(0, 0, S16(m_width), S16(H)));
    m_height = m_frame.GetContentHeight();
    m_frame.SetRect(CRectangle(0, 0, S16(m_width), S16(m_height)));
    m_contentWidth = m_width;
    m_contentHeight = m_height;
    // A shown pop-up keeps its place when its height changes.
    if (m_state == STATE_SHOWN) m_offset = -m_height * 0x10000;
}

// With a height of 60 on a screen 320 high, offset 0 gives y -60 from the top or 320 from the
// bottom, both out of sight; at -60 pixels y is 0 or 260.
void CRK_ScoreWidget::Position(int& x, int& y) const {
    int W = 0, H = 0;
    CRK_FrontendUtil::GetScreenSize(W, H);
    x = (W - m_width) / 2;
    // 16.16 to whole pixels, toward minus infinity.
    const int offset = m_offset >> 16;
    y = m_fromTop ? -m_height - offset : H + offset;
}

int CRK_ScoreWidget::getScreenY() const {
    int x = 0, y = 0;
    Position(x, y);
    return y;
}

void CRK_ScoreWidget::Paint() {
    if (m_state == STATE_HIDDEN) return;
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (!g) return;
    int W = 0, H = 0;
    CRK_FrontendUtil::GetScreenSize(W, H);
    const CRectangle saved = g->GetClip();
    g->SetClip(CRectangle(0, 0, S16(W), S16(H)));
    int x = 0, y = 0;
    Position(x, y);
    g->PushTransform();
    // Position gives screen coordinates, so the transform in force has to be set aside until the
    // pop.
    g->LoadIdentity();
    g->Translate(x * 0x10000, y * 0x10000);
    m_frame.SetDirty();
    m_frame.HandleRender();
    g->PopTransform();
    g->SetClip(saved);
}

void CRK_ScoreWidget::GetClipRect(CRectangle& r) {
    int W = 0, H = 0;
    CRK_FrontendUtil::GetScreenSize(W, H);
    r = CRectangle(0, 0, S16(W), S16(H));
}

void CRK_ScoreWidget::GetDrawOffset(CWidget* asker, CRectangle& root, int& parentX, int& parentY, int& ownX,
                                    int& ownY) {
    // The base call fills in the parent's offset; the own offset is then replaced by the sliding
    // position, so it follows the pop-up as it moves.
    CUIWidget::GetDrawOffset(asker, root, parentX, parentY, ownX, ownY);
    int x = 0, y = 0;
    Position(x, y);
    ownX = parentX + x;
    ownY = parentY + y;
}
