#pragma once
// Small builders the progression, options, set-up and main-menu screens share:
// decorative texts and pictures, the OK button, a scrolling page with its bar, and
// the look-up of a widget an answer names among a screen's own.
#include "game/frontend/CRK_ButtonWidget.h"
#include "game/frontend/CRK_FrontendUtil.h"
#include "game/frontend/CRK_ImageWidgets.h"
#include "game/frontend/CRK_SelectorWidget.h"
#include "game/frontend/CRK_TableWidget.h"
#include "game/frontend/CRK_WidgetScreen.h"

#include "ui/widgets/CPageWidget.h"
#include "ui/widgets/CSpacerWidget.h"
#include "ui/widgets/CTextWidget.h"

namespace screen_parts {

// A text in one of the game's fonts that takes no focus.
inline CTextWidget* Text(CRK_WidgetScreen& screen, const char* text, int font, int alignment) {
    CTextWidget* widget = screen.own(new CTextWidget());
    if (!widget) return nullptr;
    widget->SetFont(CRK_FrontendUtil::GetFont(font));
    widget->SetAlignment(alignment);
    widget->SetText(text ? text : "");
    widget->SetInteractable(0);
    return widget;
}

// A picture of one image that takes no focus.
inline CRK_ImageSetWidget* Picture(CRK_WidgetScreen& screen, uint32_t imageId, int inset = 0) {
    CRK_ImageSetWidget* widget = screen.own(new CRK_ImageSetWidget());
    if (!widget) return nullptr;
    widget->setImages(&imageId, 1);
    widget->setInset(inset, inset);
    widget->SetInteractable(0);
    return widget;
}

// A table that takes no focus.
inline CRK_TableWidget* Table(CRK_WidgetScreen& screen, int rows, int columns) {
    CRK_TableWidget* table = screen.own(new CRK_TableWidget());
    if (!table) return nullptr;
    table->setDimensions(rows, columns);
    table->SetInteractable(0);
    return table;
}

// The button every progression screen ends with: a text over the back image,
// aligned right.
inline CRK_ButtonWidget* OkButton(CRK_WidgetScreen& screen, int textId, int id) {
    CRK_ButtonWidget* button = screen.own(new CRK_ButtonWidget());
    if (!button) return nullptr;
    button->enableBackImage();
    button->setText(textId);
    button->SetAlignment(ALIGN_RIGHT);
    button->SetID(id);
    button->SetInteractable(1);
    return button;
}

// A scrolling page with the game's scroll bar; it takes presses and drags for
// what it holds, and up and down as well when it has the toolkit's focus.
inline CPageWidget* Page(CRK_WidgetScreen& screen, bool focused) {
    CPageWidget* page = screen.own(new CPageWidget());
    if (!page) return nullptr;
    page->SetInteractable(0);
    page->SetFocusable(1);
    if (focused) page->SetFocus(1);
    CRK_SliderWidget* slider = screen.own(new CRK_SliderWidget());
    if (slider) {
        slider->SetInteractable(0);
        page->SetSlider(slider);
    }
    return page;
}

// The widget of the screen's own list that an answer's parameter names; null for
// anything else (an answer another screen's widget left behind).
inline CWidget* OwnWidget(const CRK_WidgetScreen& screen, uintptr_t pointer) {
    if (!pointer) return nullptr;
    for (int i = 0; i < screen.getWidgetCount(); ++i)
        if (reinterpret_cast<uintptr_t>(screen.getWidget(i)) == pointer) return screen.getWidget(i);
    return nullptr;
}

}  // namespace screen_parts
