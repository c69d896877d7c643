// The widget screen's three small screens: a menu of text buttons, a message box
// with two buttons and a titled scrolling text page.
#include "game/frontend/CRK_ButtonWidget.h"
#include "game/frontend/CRK_FrontendUtil.h"
#include "game/frontend/CRK_ImageWidgets.h"
#include "game/frontend/CRK_SelectorWidget.h"
#include "game/frontend/CRK_TableWidget.h"
#include "game/frontend/CRK_WidgetScreen.h"

#include "ui/CUtility.h"
#include "ui/UIEvents.h"
#include "ui/widgets/CPageWidget.h"
#include "ui/widgets/CTextWidget.h"

namespace {

const int kBodyFont = 0;
const int kPageFont = 1;

}  // namespace

// --- CRK_MenuScreen ---

CRK_MenuScreen::CRK_MenuScreen() {
    m_classId = kClassId;
    m_width = 200;
    m_height = 100;
    m_placement = PLACE_CENTRE | PLACE_SHRINK | PLACE_GROW;
}

// Both values are only stored, and Build turns them into the caption, so they must be set before
// it runs. With an empty title Build sets no caption, and the close button choice has no effect.
void CRK_MenuScreen::setTitle(int textId, bool closeButton) {
    CUtility::GetString(m_title, textId);
    m_captionCloseButton = closeButton ? 1 : 0;
}

void CRK_MenuScreen::setMenuText(const char* text) { m_menuText = text ? text : ""; }

void CRK_MenuScreen::setMenuText(int textId) { CUtility::GetString(m_menuText, textId); }

void CRK_MenuScreen::addMenuItem(const CStrWChar& item) { m_items.addElement(item); }

// Replaces the whole list, unlike addMenuItem, which appends. A null array leaves the menu empty
// whatever n says.
void CRK_MenuScreen::setMenuItems(const int* textIds, int n) {
    m_items.removeAllElements();
    for (int i = 0; textIds && i < n; ++i) addMenuItem(CUtility::GetString(textIds[i]));
}

void CRK_MenuScreen::setMenuItems(const char** texts, int n) {
    m_items.removeAllElements();
    // A null entry becomes an empty item instead of being dropped, so the later items keep their
    // index, which is also their button's ID.
    for (int i = 0; texts && i < n; ++i) addMenuItem(CStrWChar(texts[i] ? texts[i] : ""));
}

// Stacks the optional text, the items with a line between each two, and the optional bottom image
// in a one-column table. Each widget is checked before it is configured, and the row counter moves
// on even when one is missing, so the rest keep their rows.
void CRK_MenuScreen::Build() {
    if (m_title.GetLength() > 0) setCaptionText(m_title.GetBuffer(), m_captionCloseButton != 0);
    const int items = m_items.size();
    const bool menuText = m_menuText.GetLength() > 0;
    // Must agree with the rows filled below. Three items with text and bottom image give 5 + 1 + 1
    // = 7: text in row 0, buttons in 1, 3 and 5, lines in 2 and 4, image in 6. The test for items
    // keeps an empty menu from counting -1 rows.
    int rows = (items > 0 ? 2 * items - 1 : 0) + (menuText ? 1 : 0) + (m_bottomImage ? 1 : 0);
    CRK_TableWidget* table = own(new CRK_TableWidget());
    if (table) {
        table->setDimensions(rows, 1);
        // The table only arranges its cells; the buttons inside it are what the user can activate.
        table->SetInteractable(0);
    }
    int row = 0;
    if (menuText) {
        CTextWidget* text = own(new CTextWidget());
        if (text) {
            text->SetFont(CRK_FrontendUtil::GetFont(kMenuTextFont));
            text->SetAlignment(ALIGN_HCENTER);
            text->SetText(m_menuText.GetBuffer());
            text->SetInteractable(0);
        }
        if (table) table->setWidget(text, row, 0);
        ++row;
    }
    for (int i = 0; i < items; ++i) {
        if (i > 0) {
            CRK_ImageSetWidget* line = createLine(false, 0);
            if (table) table->setWidget(line, row, 0);
            ++row;
        }
        CRK_ButtonWidget* button = own(new CRK_ButtonWidget());
        if (button) {
            button->setText(m_items[i].GetBuffer());
            button->setFont(m_itemFont);
            button->SetAlignment(m_itemAlignment);
            button->SetID(i);
            // With both margins at 0 the button keeps its own margins and minimum height. The main
            // menu sets 2 and 1, and so gets the tighter rows.
            if (m_itemMarginX != 0 || m_itemMarginY != 0) {
                button->setTextMargins(m_itemMarginX, m_itemMarginY);
                button->setMinHeight(0);
            }
            button->SetInteractable(1);
        }
        if (table) table->setWidget(button, row, 0);
        ++row;
    }
    if (m_bottomImage) {
        CRK_ImageSetWidget* image = own(new CRK_ImageSetWidget());
        if (image) {
            image->setImages(&kBottomSeparatorImage, 1);
            image->SetInteractable(0);
        }
        if (table) table->setWidget(image, row, 0);
    }
    setLayoutWidget(table, LAYOUT_BODY);
    // The base build comes last, once the caption and the body slot have been filled.
    CRK_WidgetScreen::Build();
}

// Any activated item gives the same positive answer; which one it was has to be asked for
// separately, as CRK_MainMenuScreen does in getSelection. When m_noBack is set, the back event is
// not answered here and goes on to the base screen.
int CRK_MenuScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    if (id == EVENT_WIDGET_ACTIVATED) {
        SetInterrupt(INTERRUPT_POSITIVE);
        return 1;
    }
    if (id == EVENT_UI_BACK && !m_noBack) {
        SetInterrupt(INTERRUPT_NEGATIVE);
        return 1;
    }
    return CRK_WidgetScreen::HandleEvent(id, param1, param2);
}

// --- CRK_ModalScreen ---

CRK_ModalScreen::CRK_ModalScreen() {
    m_classId = kClassId;
    m_width = 200;
    m_height = 100;
    m_placement = PLACE_CENTRE | PLACE_SHRINK | PLACE_GROW;
}

void CRK_ModalScreen::setTitle(int textId) { CUtility::GetString(m_title, textId); }

void CRK_ModalScreen::setText(int textId) { CUtility::GetString(m_text, textId); }

void CRK_ModalScreen::setText(const CStrWChar& text) { m_text = text; }

void CRK_ModalScreen::setButtons(int leftId, int rightId) {
    CUtility::GetString(m_leftText, leftId);
    CUtility::GetString(m_rightText, rightId);
}

// Unlike the menu and the text page, the caption is set even when the title is empty, and it
// always asks for the close button.
void CRK_ModalScreen::Build() {
    setCaptionText(m_title.GetBuffer(), true);
    CTextWidget* text = own(new CTextWidget());
    if (text) {
        text->SetFont(CRK_FrontendUtil::GetFont(kBodyFont));
        text->SetAlignment(ALIGN_LEFT);
        text->SetText(m_text.GetBuffer());
        text->SetInteractable(0);
        setLayoutWidget(text, LAYOUT_BODY);
    }
    CRK_TableWidget* buttons = own(new CRK_TableWidget());
    if (buttons) {
        buttons->setDimensions(1, 2);
        buttons->SetInteractable(0);
    }
    // The index serves as the table column and decides the alignment: 0 is left, 1 is right.
    // HandleEvent reads number 0 as the positive answer, so the left button has to be created
    // first.
    const CStrWChar* texts[2] = {&m_leftText, &m_rightText};
    for (int i = 0; i < 2; ++i) {
        CRK_ButtonWidget* button = own(new CRK_ButtonWidget());
        // A button that could not be made leaves its column empty, and the other one is still
        // built.
        if (!button) continue;
        button->enableBackImage();
        button->setText(texts[i]->GetBuffer());
        button->SetAlignment(i == 0 ? ALIGN_LEFT : ALIGN_RIGHT);
        button->SetInteractable(1);
        if (buttons) buttons->setWidget(button, 0, i);
    }
    setLayoutWidget(buttons, LAYOUT_BOTTOM);
    CRK_WidgetScreen::Build();
}

int CRK_ModalScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    if (id == EVENT_WIDGET_ACTIVATED) {
        // The answer comes from the focused widget's number, not from a button ID. The left button
        // must therefore stay number 0 among the interactable widgets; making the text or the
        // table interactable could shift the numbers and swap the answers.
        SetInterrupt(getCurrentInteractableWidgetNumber() == 0 ? INTERRUPT_POSITIVE : INTERRUPT_NEGATIVE);
        return 1;
    }
    // Closing the box counts as choosing the right button.
    if (id == EVENT_WIDGET_BACK) {
        SetInterrupt(INTERRUPT_NEGATIVE);
        return 1;
    }
    return CRK_WidgetScreen::HandleEvent(id, param1, param2);
}

// --- CRK_TextScreen ---

CRK_TextScreen::CRK_TextScreen() {
    m_classId = kClassId;
    m_width = 240;
    m_height = 260;
    m_keepUpDownKeys = 1;
    m_placement = PLACE_DEFAULT;
}

void CRK_TextScreen::setTitle(int textId) { CUtility::GetString(m_title, textId); }

void CRK_TextScreen::setText(int textId) { CUtility::GetString(m_text, textId); }

void CRK_TextScreen::setText(const CStrWChar& text) { m_text = text; }

// Joins the pieces in reading order: title, version, middle text, end text, timestamp. The first
// call fills m_text and the others append to it, so the title has to come first.
void CRK_TextScreen::setAboutText() {
    CUtility::GetString(m_text, kAboutTitleText);
    CStrWChar part;
    CUtility::GetVersionString(part);
    m_text.Concatenate(part.GetBuffer());
    CUtility::AppendString(m_text, kAboutMiddleText);
    CUtility::AppendString(m_text, kAboutEndText);
    CUtility::GetTimestampString(part);
    m_text.Concatenate(part.GetBuffer());
}

// The text sits in a scrolling page, which may sit in a bordered frame, and the outermost of these
// becomes the body. The OK button, if wanted, goes into the bottom slot.
void CRK_TextScreen::Build() {
    if (m_title.GetLength() > 0) setCaptionText(m_title.GetBuffer(), m_captionCloseButton != 0);
    CTextWidget* text = own(new CTextWidget());
    if (text) {
        text->SetFont(CRK_FrontendUtil::GetFont(kPageFont));
        text->SetAlignment(ALIGN_LEFT);
        text->SetText(m_text.GetBuffer());
        text->SetInteractable(0);
    }
    CPageWidget* page = own(new CPageWidget());
    if (page) {
        // The page holds the focus for scrolling but is not interactable, so it is not among the
        // widgets that can be activated.
        page->SetFocusable(1);
        page->SetFocus(1);
        page->SetInteractable(0);
        page->Add(text);
    }
    // Starts as the bare page and changes only once a frame exists, so the text is still shown if
    // the frame cannot be created.
    CUIWidget* body = page;
    if (m_framed) {
        CRK_FrameWidget* frame = own(new CRK_FrameWidget());
        if (frame) {
            frame->setStyle(CRK_FrameWidget::STYLE_BORDER);
            frame->setMargins(kPageMargin, kPageMargin);
            frame->setChild(page);
            frame->SetInteractable(0);
            body = frame;
        }
    }
    setLayoutWidget(body, LAYOUT_BODY);
    if (m_okButton) {
        CRK_ButtonWidget* ok = own(new CRK_ButtonWidget());
        if (ok) {
            ok->enableBackImage();
            ok->setText(kOkText);
            ok->SetAlignment(ALIGN_RIGHT);
            ok->SetInteractable(1);
            setLayoutWidget(ok, LAYOUT_BOTTOM);
        }
    }
    // The slider gets no layout slot here; it is tied to the screen's content only through the
    // page.
    CRK_SliderWidget* slider = own(new CRK_SliderWidget());
    if (slider) {
        slider->SetInteractable(0);
        if (page) page->SetSlider(slider);
    }
    CRK_WidgetScreen::Build();
}

// A text page asks nothing, so OK and back both end it with the same negative answer.
int CRK_TextScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    if (id == EVENT_WIDGET_ACTIVATED || id == EVENT_WIDGET_BACK) {
        SetInterrupt(INTERRUPT_NEGATIVE);
        return 1;
    }
    return CRK_WidgetScreen::HandleEvent(id, param1, param2);
}
