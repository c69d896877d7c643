#pragma once
// The game's button: a text in one of the game's fonts, optionally over a back
// image of two caps and a tiled middle, or a picture. It answers activated to
// select, the left softkey or a press on its text while it is the screen's
// focused widget; the screen focuses the widget under the finger first, so one
// press both focuses and activates.
#include "game/CRK_MenuTools.h"
#include "platform/text/CStrWChar.h"
#include "ui/widgets/CUIWidget.h"

class ICRenderSurface;

class CRK_ButtonWidget : public CUIWidget, public CRK_AlphaBlinker {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_ButtonWidget", 0);
    static constexpr int MIN_BUTTON_HEIGHT = 33;
    // The back image: left cap, right cap and the tiled middle.
    static constexpr uint32_t kLeftCapImage = 440;
    static constexpr uint32_t kRightCapImage = 436;
    static constexpr uint32_t kMiddleImage = 580;
    // The font of a button with back images.
    static constexpr int kBackImageFont = 3;

    CRK_ButtonWidget();
    ~CRK_ButtonWidget() override;

    void setText(int textId);
    void setText(const char* text);
    void setFont(int index);
    // A picture button (linear magnification); 0 goes back to text.
    void setImage(int imageId);
    void setTextMargins(int horizontal, int vertical);
    void setMinHeight(int height);
    // Takes the three back images and switches to their font.
    void enableBackImage();

    const char* getText() const { return m_text.GetBuffer(); }
    int getFont() const { return m_font; }
    // The vertical margin of the last layout.
    int getVerticalMargin() const { return m_layoutMarginY; }
    bool hasBackImage() const { return m_backImages[0] || m_backImages[1] || m_backImages[2]; }

    void Layout() override;
    void Paint() override { paintBlinked(GetInteract() != 0); }
    void onPaintBlinked() override;
    int OnUpdate(int ms) override;
    int OnInputEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;
    int OnMouseEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;

private:
    // Where the text starts in the widget, from the last layout.
    void TextPosition(int& x, int& y) const;
    void ReleaseImages();

    int m_font = 0;
    CStrWChar m_text;
    int m_textLength = 0;
    int m_marginX = 2;
    int m_marginY = 2;
    int m_minHeight = MIN_BUTTON_HEIGHT;
    ICRenderSurface* m_backImages[3] = {};
    int m_imageId = 0;
    ICRenderSurface* m_pImage = nullptr;
    int m_measuredW = 0;
    int m_measuredH = 0;
    // The margin the last layout used: the set one, grown to reach the minimum height.
    int m_layoutMarginY = 2;
    int m_textWidth = 0;
    int m_fontHeight = 0;
};
