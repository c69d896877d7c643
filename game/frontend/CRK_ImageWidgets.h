#pragma once
// The game's picture widgets: a set of images of which one shows (lines,
// separators, circles, badges), the highlighted text line, the region and
// difficulty badge and the caption's close button.
#include "platform/text/CStrWChar.h"
#include "ui/widgets/CUIWidget.h"

class ICRenderSurface;

class CRK_ImageSetWidget : public CUIWidget {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_ImageSetWidget", 0);

    CRK_ImageSetWidget();
    ~CRK_ImageSetWidget() override;

    // Gives back the images it held, takes the new ones (linear) and shows the first.
    void setImages(const uint32_t* ids, int n);
    // The image shown; an index outside the set shows none.
    void setState(int state);
    int getState() const { return m_state; }
    int getImageCount() const { return m_count; }
    void setInset(int x, int y);
    // Gives back every image.
    void reset();

    void Layout() override;
    void Paint() override;

private:
    void ReleaseAll();

    uint32_t* m_ids = nullptr;
    ICRenderSurface** m_images = nullptr;
    int m_count = 0;
    int m_state = 0;
    int m_insetX = 0;
    int m_insetY = 0;
};

class CRK_RedLineWidget : public CUIWidget {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_RedLineWidget", 0);
    static constexpr int SHIFT_Y = 2;
    static constexpr uint32_t kLeftImage = 909;
    static constexpr uint32_t kRightImage = 1111;
    static constexpr uint32_t kMiddleImage = 1180;
    static constexpr int kFont = 2;

    CRK_RedLineWidget();
    ~CRK_RedLineWidget() override;

    void setText(const char* text);
    const char* getText() const { return m_text.GetBuffer(); }

    void Layout() override;
    void Paint() override;

private:
    CStrWChar m_text;
    int m_textLength = 0;
    int m_textWidth = 0;
    int m_fontHeight = 0;
    ICRenderSurface* m_pLeft = nullptr;
    ICRenderSurface* m_pRight = nullptr;
    ICRenderSurface* m_pMiddle = nullptr;
    int m_leftWidth = 0;
    int m_lineHeight = 0;
};

class CRK_LevelDiffWidget : public CUIWidget {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_LevelDiffWidget", 0);
    static constexpr int SHIFT_X = 41;
    static constexpr int POS_Y1 = 35;
    static constexpr int POS_Y2 = 107;
    // The badge is drawn this far right of its centred place, the pictures SHIFT_X further.
    static constexpr int kBadgeShiftX = 5;
    static constexpr uint32_t kBadgeImage = 1345;
    static const uint32_t kRegionImages[4];
    static const uint32_t kDifficultyImages[4];

    CRK_LevelDiffWidget();
    ~CRK_LevelDiffWidget() override;

    // Region and difficulty 0-3; others show no picture.
    void setLevel(int region, int difficulty);
    int getRegion() const { return m_region; }
    int getDifficulty() const { return m_difficulty; }
    CRK_ImageSetWidget& getRegionPicture() { return m_regionPicture; }
    CRK_ImageSetWidget& getDifficultyPicture() { return m_difficultyPicture; }

    void Layout() override;
    void Paint() override;

private:
    int m_region = 0;
    int m_difficulty = 0;
    ICRenderSurface* m_pBadge = nullptr;
    int m_badgeW = 0;
    int m_badgeH = 0;
    // The ids the pictures show now (0 none), so a layout reloads only a change.
    uint32_t m_regionImage = 0;
    uint32_t m_difficultyImage = 0;
    CRK_ImageSetWidget m_regionPicture;
    CRK_ImageSetWidget m_difficultyPicture;
};

class CRK_CloseButtonWidget : public CUIWidget {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_CloseButtonWidget", 0);
    static constexpr int BUTTON_GAP = 2;
    static constexpr uint32_t kImage = 992;

    CRK_CloseButtonWidget();
    ~CRK_CloseButtonWidget() override;

    void Layout() override;
    void Paint() override;
    // Back and a press on it answer back, whichever widget has the focus.
    int OnInputEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;
    int OnMouseEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;

private:
    ICRenderSurface* m_pImage = nullptr;
};
