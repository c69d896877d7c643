#pragma once
// A checkable item (an image at the left and a text label) and the vertical group
// of such items that serves as a menu, a single-choice or a multiple-choice list.
#include "ui/widgets/CContainerWidget.h"
#include "ui/widgets/CTextWidget.h"

class ICRenderSurface;

enum eSelectItemWidgetImagePosition { SELECT_ITEM_IMAGE_LEFT = 0, SELECT_ITEM_IMAGE_RIGHT = 1 };

class CSelectItemWidget : public CUIWidget {
public:
    static constexpr uint32_t kSelectItemClassId = 0x6BBC6090u;

    CSelectItemWidget();

    void Layout() override;
    void Paint() override;
    int OnInputEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;
    int OnSetFocus(unsigned char focus) override;
    int OnSetSelection(unsigned char selection) override;

    void SetCheckedImage(ICRenderSurface* image);
    void SetUncheckedImage(ICRenderSurface* image);
    // Stored; the image is always placed at the left.
    void SetImagePosition(eSelectItemWidgetImagePosition position);
    void SetChecked(unsigned char checked);
    int GetChecked() const { return m_checked; }
    void SetText(const char* text);
    void SetFont(const CFont* font);
    void SetMaxLines(int lines);
    CTextWidget& GetLabel() { return m_label; }

    CTextWidget m_label;
    ICRenderSurface* m_pChecked = nullptr;
    ICRenderSurface* m_pUnchecked = nullptr;
    eSelectItemWidgetImagePosition m_imagePosition = SELECT_ITEM_IMAGE_LEFT;
    int m_checkedX = 0;
    int m_checkedY = 0;
    int m_uncheckedX = 0;
    int m_uncheckedY = 0;
    unsigned char m_checked = 0;
};

enum eSIGWidgetMode { SIG_MODE_MENU = 0, SIG_MODE_SINGLE = 1, SIG_MODE_MULTIPLE = 2 };

class CSelectItemGroupWidget : public CVerticalContainerWidget {
public:
    static constexpr uint32_t kSelectItemGroupClassId = 0x39598B58u;

    CSelectItemGroupWidget();

    int OnSetFocus(unsigned char focus) override;
    int OnInputEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;

    void SetMode(eSIGWidgetMode mode);
    void SetMaxMultiSelectItems(int maximum);
    // Makes the item focusable and selectable and appends it.
    void Add(CSelectItemWidget* item);
    // The index-th item in list order, or null.
    CSelectItemWidget* Find(int index) const;
    int GetChecked(int index) const;
    void SetChecked(int index, unsigned char checked);
    void SetAllChecked(unsigned char checked);
    int GetNumCheckedItems() const;
    // The first checked item after the given one (from the first when null).
    CSelectItemWidget* GetNextCheckedItem(CSelectItemWidget* after) const;
    void Verify() {}

    unsigned char m_wrap = 0;
    eSIGWidgetMode m_mode = SIG_MODE_MENU;
    // Below 1: no limit.
    int m_maxChecked = 1;

private:
    CSelectItemWidget* Item(CUIWidget* w) const;
    CSelectItemWidget* FocusedItem() const { return Item(m_pFocused); }
    int MoveFocus(int forward);
};
