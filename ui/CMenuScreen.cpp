/*
 * Shows a list of items under an optional heading and reports which one was chosen. The setters
 * only store the count and strings; Build hands them to the widgets and hangs these on the page,
 * so the menu has to be filled before Build. HandleEvent then turns an activation or a back event
 * into m_choice and an interrupt.
 */
#include "ui/CMenuScreen.h"

#include "graphics/render2d/CGraphicFont.h"
#include "platform/android/KavLog.h"
#include "ui/CFontMgr.h"
#include "ui/CUtility.h"
#include "ui/UIEvents.h"

CMenuScreen::CMenuScreen() {}

CMenuScreen::~CMenuScreen() {
    // The page belongs to the base class and outlives these members, so they are taken out before
    // they are destroyed. The loop covers the whole table, not just m_itemCount, because the count
    // may have shrunk since Build.
    for (CSelectItemWidget& item : m_items) m_group.RemoveChild(&item);
    m_page.RemoveChild(&m_group);
    m_page.RemoveChild(&m_spacer);
    m_page.RemoveChild(&m_headingWidget);
}

void CMenuScreen::SetItems(int count) {
    // Mended: a count above the table's ten entries used to write past the
    // item texts and widgets.
    if (count > kMaxItems) {
        KavLog_Print(KAVLOG_ERROR, "menu of %d items: only the first %d are kept", count, kMaxItems);
        count = kMaxItems;
    }
    // A negative count becomes 0, so the loops over the items do not run.
    m_itemCount = count < 0 ? 0 : count;
}

void CMenuScreen::SetMenu(const char* const* texts, int count) {
    SetItems(count);
    // A null table still changes the count, and the items keep the texts they had. A null entry
    // inside a table gives an empty item instead.
    if (!texts) return;
    for (int i = 0; i < m_itemCount; ++i) m_itemTexts[i] = texts[i] ? texts[i] : "";
}

void CMenuScreen::SetMenu(const int* stringIds, int count) {
    SetItems(count);
    if (!stringIds) return;
    for (int i = 0; i < m_itemCount; ++i) CUtility::GetString(m_itemTexts[i], stringIds[i]);
}

void CMenuScreen::SetMenuItem(int index, const char* text) {
    // The limit is the current count, not the table size, so SetItems or SetMenu must come first.
    if (index < 0 || index >= m_itemCount) return;
    m_itemTexts[index] = text ? text : "";
}

void CMenuScreen::SetMenuItem(int index, int stringId) {
    if (index < 0 || index >= m_itemCount) return;
    CUtility::GetString(m_itemTexts[index], stringId);
}

void CMenuScreen::SetText(const char* heading) { m_heading = heading ? heading : ""; }

void CMenuScreen::SetText(int stringId) { CUtility::GetString(m_heading, stringId); }

void CMenuScreen::Build() {
    CWidgetScreen::Build();
    const unsigned char transparent = Transparent();
    CFontMgr* fonts = CFontMgr::GetInstance();
    const CGraphicFont* font = fonts ? fonts->GetFont(kScreenFont) : nullptr;
    // Without a heading the spacer is left out too, so no blank line stands above the items.
    if (m_heading.GetLength() > 0) {
        m_headingWidget.SetID(0);
        m_headingWidget.SetAlignment(ALIGN_HCENTER);
        m_headingWidget.SetColor(kBackground, kForeground, kHighlight);
        m_headingWidget.SetTransparent(transparent);
        m_headingWidget.SetFont(font);
        m_headingWidget.SetText(m_heading.GetBuffer());
        m_page.Add(&m_headingWidget);
        // The gap is one line of the screen font, or nothing when the font could not be had.
        m_spacer.SetHeight(font ? font->GetFontHeight() : 0);
        m_spacer.SetColor(kBackground, kForeground, kHighlight);
        m_spacer.SetTransparent(transparent);
        m_page.Add(&m_spacer);
    }
    m_group.SetID(0);
    m_group.SetColor(kBackground, kForeground, kHighlight);
    m_group.SetFocusable(1);
    m_group.SetSelectable(1);
    m_group.SetTransparent(transparent);
    m_group.SetMode(SIG_MODE_MENU);
    m_group.m_wrap = 1;
    m_page.Add(&m_group);
    for (int i = 0; i < m_itemCount; ++i) {
        CSelectItemWidget& item = m_items[i];
        // The ID is the item's index, which HandleEvent later reports as the choice.
        item.SetID(i);
        item.SetColor(kBackground, kForeground, kHighlight);
        item.SetTransparent(transparent);
        item.SetFocusable(1);
        item.SetSelectable(1);
        item.SetFont(font);
        item.SetChecked(0);
        item.SetAlignment(ALIGN_HCENTER);
        m_group.Add(&item);
        item.SetText(m_itemTexts[i].GetBuffer());
    }
}

int CMenuScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    if (id == EVENT_WIDGET_ACTIVATED) {
        // The answer names the widget; it is taken only when it is one of this
        // menu's items, so a pointer from elsewhere is never followed.
        m_choice = 0;
        // Items are matched by address because the ID alone is ambiguous: heading, group and first
        // item all carry 0. Activating m_items[3] gives 3; an activation that matches no item
        // leaves 0.
        for (int i = 0; i < m_itemCount; ++i)
            if (param2 == reinterpret_cast<uintptr_t>(&m_items[i])) m_choice = m_items[i].GetID();
        SetInterrupt(INTERRUPT_POSITIVE);
        return 1;
    }
    if (id == EVENT_WIDGET_BACK) {
        // The first item also reports 0, so the caller must look at the interrupt to tell it from
        // back.
        m_choice = 0;
        SetInterrupt(INTERRUPT_NEGATIVE);
        return 1;
    }
    return CWidgetScreen::HandleEvent(id, param1, param2);
}
