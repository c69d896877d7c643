#pragma once
// An empty gap of a given height, or with style 1 a rule in the foreground
// colour across its top.
#include "ui/widgets/CUIWidget.h"

enum eSpacerWidgetStyle { SPACER_STYLE_EMPTY = 0, SPACER_STYLE_RULE = 1 };

class CSpacerWidget : public CUIWidget {
public:
    static constexpr uint32_t kSpacerClassId = 0x27896751u;

    CSpacerWidget();

    void Layout() override;
    void Paint() override;

    void SetWidth(int width);
    void SetHeight(int height);
    void SetStyle(eSpacerWidgetStyle style);

    eSpacerWidgetStyle m_style = SPACER_STYLE_EMPTY;
    int m_width = 0;
    int m_height = 0;
};
