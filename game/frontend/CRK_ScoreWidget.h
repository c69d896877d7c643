#pragma once
// The framed pop-up that slides onto the screen for about 2.5 s to report a hit,
// a kill, a tagged animal or a plain message during the hunt and on the map. It
// enters from the top edge until a plain-text pop-up has been shown; from then on
// from the bottom edge.
#include "game/frontend/CRK_TableWidget.h"
#include "platform/text/CStrWChar.h"
#include "ui/widgets/CTextWidget.h"
#include "ui/widgets/CUIWidget.h"

class AnimalInstance;

class CRK_ScoreWidget : public CUIWidget {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_ScoreWidget", 0);
    static constexpr int TRANSITION_TIME = 250;
    static constexpr int SHOW_TIME = 2000;

    enum caption_t {
        CAPTION_HIT = 1,
        CAPTION_PLAIN = 2,
        CAPTION_UNDER_CAPTION = 3,
        CAPTION_KILLED = 4,
        CAPTION_TAGGED = 5,
        CAPTION_ALREADY_TAGGED = 6
    };
    enum eShowState { STATE_HIDDEN = 0, STATE_SLIDING_IN = 1, STATE_SHOWN = 2, STATE_SLIDING_OUT = 3 };

    // Texts of the captions and of the score line.
    static constexpr int kHitText = 0x21FF04B7;
    static constexpr int kCaptionText = 0x21FF0132;
    static constexpr int kKilledText = 0x21FF04F8;
    static constexpr int kTaggedText = 0x21FF0349;
    static constexpr int kWeightText = 0x21FF0520;
    static constexpr int kWeightUnitText = 0x21FF034D;
    static constexpr int kAntlersText = 0x21FF02E3;
    static constexpr int kPointsText = 0x21FF04EB;

    // What the pop-up reads of an animal's record.
    struct RecordInfo {
        CStrWChar shortDescription;
        // 20.12 fixed point.
        int weight = 0;
        int antlerPoints = 0;
        bool buck = false;
    };

    explicit CRK_ScoreWidget(int width);
    ~CRK_ScoreWidget() override;

    // Fills the pop-up for the caption kind (the record may be null) and starts
    // the slide in.
    void show(const AnimalInstance* record, caption_t caption, const char* text);
    void setState(int state);
    int getState() const { return m_state; }
    bool isIdle() const { return m_state == STATE_HIDDEN; }
    bool entersFromTop() const { return m_fromTop != 0; }
    // The pop-up's top edge on the screen.
    int getScreenY() const;
    int getHeight() const { return m_height; }
    const char* getTitle() const { return m_title.GetText(); }
    const char* getBody() const { return m_body.GetText(); }

    // The score line: the weight with one decimal and its unit, and for a buck
    // the antler points.
    static void GetScoreText(CStrWChar& out, const RecordInfo& record);
    // The record's description, weight and antlers; an empty record for null.
    static void ReadRecord(const AnimalInstance* record, RecordInfo& out);

    void Layout() override;
    void Paint() override;
    int OnUpdate(int ms) override;
    void GetClipRect(CRectangle& r) override;
    void GetDrawOffset(CWidget* asker, CRectangle& root, int& parentX, int& parentY, int& ownX, int& ownY) override;

private:
    void Position(int& x, int& y) const;
    void Rebuild(int rows);
    static void Compose(CStrWChar& out, int captionId, const char* text);

    int m_width;
    int m_height = 0;
    CRK_FrameWidget m_frame;
    CRK_TableWidget m_table;
    CTextWidget m_title;
    CTextWidget m_body;
    CRK_TableWidget m_details;
    CTextWidget m_detailTexts[4];
    CTextWidget m_score;
    int m_state = STATE_HIDDEN;
    int m_clock = 0;
    // 16.16 pixels.
    int m_offset = 0;
    unsigned char m_fromTop = 1;
};
