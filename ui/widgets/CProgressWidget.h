#pragma once
// A framed progress bar, horizontal (filled from the left) or vertical (from the
// top).
#include "ui/widgets/CUIWidget.h"

class CProgressWidget : public CUIWidget {
public:
    static constexpr uint32_t kProgressClassId = CStringToKey("CProgressWidget", 0);
    static_assert(kProgressClassId == 0xF06BB166u, "class id of the progress bar");

    CProgressWidget();

    void Layout() override;
    void Paint() override;

    void SetShadeColor(uint32_t color);
    // The thickness.
    void SetWidth(int width);
    // 0 or less fills the widget.
    void SetLength(int length);
    // 1 horizontal, 0 vertical.
    void SetOrientation(unsigned char horizontal);
    // Marks the bar dirty only when the value changes.
    void SetPercent(int percent);
    int GetWidth() const { return m_width; }
    int GetLength() const { return m_length; }
    int GetOrientation() const { return m_orientation; }
    int GetPercent() const { return m_percent; }
    // The platform's standard slider thickness.
    static int GetStandardProgressWidth();

    uint32_t m_shadeColor = 0xFF000000;
    int m_width;
    int m_length = 0;
    unsigned char m_orientation = 1;
    int m_percent = 0;
};
