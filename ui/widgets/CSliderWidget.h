#pragma once
// The scroll indicator a vertical container shows when its content overflows: a
// track in the shade colour and a thumb in the foreground colour whose length and
// place follow the page, the range and the position.
#include "ui/widgets/CUIWidget.h"

class CSliderWidget : public CUIWidget {
public:
    static constexpr uint32_t kSliderClassId = 0x27897BD6u;

    CSliderWidget();

    void Layout() override;
    void Paint() override;

    void SetShadeColor(uint32_t color);
    void SetWidth(int width);
    void SetOrientation(unsigned char horizontal);
    void SetSlider(int position, int range, int page);
    int GetWidth() const { return m_width; }
    int GetOrientation() const { return m_orientation; }
    // The platform's standard slider thickness.
    static int GetStandardSliderWidth();

    uint32_t m_shadeColor = 0xFF000000;
    int m_width;
    int m_orientation = 0;
    int m_position = 0;
    int m_range = 0;
    int m_page = 0;
};
