#pragma once
// A page's scroll bar in the game's look, and a row of on/off circles whose
// position (the number of filled circles) the player sets with the left and right
// keys or a tap while it is the screen's focused widget.
#include "game/CRK_MenuTools.h"
#include "game/frontend/CRK_ImageWidgets.h"
#include "ui/widgets/CSliderWidget.h"

class CRK_SliderWidget : public CSliderWidget {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_SliderWidget", 0);
    static constexpr int WIDGET_WIDTH = 10;
    static constexpr int LINE_WIDTH = 2;
    static constexpr int BAR_WIDTH = 6;
    static constexpr uint32_t LINE_COLOR = 0xFF808080u;
    static constexpr uint32_t BAR_COLOR = 0xFFB0B0B0u;

    CRK_SliderWidget();

    void Layout() override;
    void Paint() override;
};

class CRK_SelectorWidget : public CUIWidget, public CRK_AlphaBlinker {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_SelectorWidget", 0);
    static constexpr int DEFAULT_CIRCLES_GAP = 0;
    // Empty and filled circle of each style.
    static constexpr uint32_t kEmptyImage = 1056;
    static constexpr uint32_t kFilledImage = 684;
    static constexpr uint32_t kOtherEmptyImage = 1201;
    static constexpr uint32_t kOtherFilledImage = 1331;

    CRK_SelectorWidget();
    ~CRK_SelectorWidget() override;

    // n circles of the current style, position 0.
    void init(int n);
    void setPosition(int position);
    int getPosition() const { return m_position; }
    int getCount() const { return m_count; }
    void setGap(int gap);
    // 1 the default circles, any other value the other pair; before init.
    void setStyle(int style) { m_style = style; }

    void Layout() override;
    void Paint() override { paintBlinked(GetInteract() != 0); }
    void onPaintBlinked() override;
    int OnUpdate(int ms) override;
    int OnInputEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;
    int OnMouseEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;
    void OnChildDestroyed(CWidget* child) override;

private:
    void FreeCircles();
    void Changed(int position);

    int m_count = 0;
    CRK_ImageSetWidget** m_circles = nullptr;
    int m_gap = DEFAULT_CIRCLES_GAP;
    int m_position = 0;
    int m_style = 1;
};
