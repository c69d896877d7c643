#pragma once
// A widget screen with an optional heading and up to ten selectable items; the
// chosen item's index is reported with interrupt 1, and 0 with interrupt 2 after
// back.
#include "ui/CWidgetScreen.h"
#include "ui/widgets/CSelectItemWidget.h"
#include "ui/widgets/CSpacerWidget.h"

class CMenuScreen : public CWidgetScreen {
public:
    static constexpr int kMaxItems = 10;

    CMenuScreen();
    ~CMenuScreen() override;

    void Build() override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;

    // Counts above kMaxItems keep the first ten (and say so in the log).
    void SetItems(int count);
    void SetMenu(const char* const* texts, int count);
    void SetMenu(const int* stringIds, int count);
    // Indices outside the count are ignored.
    void SetMenuItem(int index, const char* text);
    void SetMenuItem(int index, int stringId);
    void SetText(const char* heading);
    void SetText(int stringId);

    int GetItemCount() const { return m_itemCount; }
    int GetChoice() const { return m_choice; }
    CSelectItemGroupWidget& GetGroup() { return m_group; }
    CSelectItemWidget& GetItem(int index) { return m_items[index]; }

    int m_itemCount = 0;
    int m_choice = 0;
    CStrWChar m_heading;
    CTextWidget m_headingWidget;
    CSpacerWidget m_spacer;
    CSelectItemGroupWidget m_group;
    CSelectItemWidget m_items[kMaxItems];
    CStrWChar m_itemTexts[kMaxItems];
};
