// The hunter profile: the skill points the player has, and per skill its level,
// the cost of the next one and a button that buys it.
#include "game/data/CRK_PlayerData.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/frontend/CRK_ProgressionScreens.h"
#include "game/frontend/CRK_ScreenParts.h"

#include "ui/CUtility.h"
#include "ui/UIEvents.h"

#include <cstdio>

using namespace screen_parts;

CRK_HunterProfileScreen::CRK_HunterProfileScreen() {
    m_classId = kClassId;
    m_width = 330;
    m_height = 240;
    m_placement = PLACE_CENTRE | PLACE_SHRINK | PLACE_GROW;
    // Remembered before anything can be bought, so that the back event in HandleEvent has values
    // to return to.
    if (CRK_PlayerData* player = GetPlayerData()) player->rememberSkillValues();
}

// Creates the widgets and keeps those that change later in members, indexed by skill. Results are
// tested for null before use, so a table or button that could not be made leaves a gap and the
// rest is still built.
void CRK_HunterProfileScreen::Build() {
    setCaptionText(kCaptionText, true);
    // Rows: the points, then per skill its row and its description.
    CRK_TableWidget* body = Table(*this, 1 + 2 * SKILL_COUNT, 1);
    CRK_TableWidget* points = Table(*this, 1, 4);
    if (points) {
        CStrWChar label;
        CUtility::GetString(label, kPointsText);
        label.Concatenate(":");
        points->setWidget(Text(*this, label.GetBuffer(), kNameFont, ALIGN_LEFT | ALIGN_VCENTER), 0, 0);
        m_pPoints = Text(*this, "", kNameFont, ALIGN_LEFT | ALIGN_VCENTER);
        points->setWidget(m_pPoints, 0, 1);
        points->setWidget(Text(*this, CUtility::GetString(kCostText).GetBuffer(), kNameFont,
                               ALIGN_HCENTER | ALIGN_VCENTER),
                          0, 2);
        if (body) body->setWidget(points, 0, 0);
    }
    for (int s = 0; s < SKILL_COUNT; ++s) {
        CRK_TableWidget* row = Table(*this, 1, 4);
        CStrWChar name;
        CUtility::GetString(name, CRK_PlayerData::SKILLS_NAME[s]);
        char label[128];
        // A null name is replaced because %s must not be given one, and a label longer than 127
        // characters is cut to fit.
        std::snprintf(label, sizeof label, "%s:", name.GetBuffer() ? name.GetBuffer() : "");
        CTextWidget* nameText = Text(*this, label, kNameFont, ALIGN_LEFT | ALIGN_VCENTER);
        CRK_SelectorWidget* selector = own(new CRK_SelectorWidget());
        if (selector) {
            selector->init(CRK_PlayerData::kMaxSkillLevel);
            selector->SetAlignment(ALIGN_LEFT | ALIGN_VCENTER);
            // It shows the level; the buy button changes it.
            selector->SetInteractable(0);
            selector->SetID(s);
        }
        m_selectors[s] = selector;
        m_costs[s] = Text(*this, "", kNameFont, ALIGN_HCENTER | ALIGN_VCENTER);
        CRK_ButtonWidget* buy = own(new CRK_ButtonWidget());
        if (buy) {
            buy->enableBackImage();
            buy->setText(kBuyText);
            buy->SetAlignment(ALIGN_RIGHT | ALIGN_VCENTER);
            // The selector and the button of a skill carry the same id, the skill's index, so
            // HandleEvent compares the pointer as well.
            buy->SetID(s);
            buy->SetInteractable(1);
        }
        m_buy[s] = buy;
        if (row) {
            row->setWidget(nameText, 0, 0);
            row->setWidget(selector, 0, 1);
            row->setWidget(m_costs[s], 0, 2);
            row->setWidget(buy, 0, 3);
        }
        CTextWidget* description =
            Text(*this, CUtility::GetString(CRK_PlayerData::SKILLS_DESCRIPTION[s]).GetBuffer(), kDescriptionFont,
                 ALIGN_LEFT);
        if (body) {
            // Row 0 holds the points, so skill s takes rows 1 + 2s and 2 + 2s: skill 2 is on rows
            // 5 and 6. The last description lands on row 2 * SKILL_COUNT, the table's last.
            body->setWidget(row, 1 + 2 * s, 0);
            body->setWidget(description, 2 + 2 * s, 0);
        }
    }
    setLayoutWidget(body, LAYOUT_BODY);
    m_pOk = OkButton(*this, kOkText, kOkButtonId);
    setLayoutWidget(m_pOk, LAYOUT_BOTTOM);
    // Points and costs were created with empty texts and the buy buttons all interactable; this
    // sets them from the player's data, so it has to follow the loop that creates them.
    refresh();
    CRK_WidgetScreen::Build();
}

void CRK_HunterProfileScreen::refresh() {
    // Brings the texts, selectors and buttons in line with the player's data; run after building,
    // buying and restoring. Without a player there are 0 points, level 0 and cost -1, so the costs
    // stay blank and no button can buy.
    const CRK_PlayerData* player = GetPlayerData();
    const int available = player ? player->GetSkillPointsAvailable() : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%d", available);
    if (m_pPoints) m_pPoints->SetText(text);
    bool lostFocus = false;
    for (int s = 0; s < SKILL_COUNT; ++s) {
        const int level = player ? player->GetSkillLevel(s) : 0;
        const int cost = player ? player->GetSkillCost(s) : -1;
        if (m_selectors[s]) m_selectors[s]->setPosition(level);
        // A negative cost means there is none to show; others get at least two digits, so 5 reads
        // 05.
        if (cost >= 0)
            std::snprintf(text, sizeof text, "%02d", cost);
        else
            text[0] = 0;
        if (m_costs[s]) m_costs[s]->SetText(text);
        CRK_ButtonWidget* buy = m_buy[s];
        if (!buy) continue;
        const bool top = level >= CRK_PlayerData::kMaxSkillLevel;
        // At the top level the button is hidden, while one that is merely too expensive stays
        // visible but cannot be used. With 3 points a cost of 3 can be bought and a cost of 4
        // cannot.
        const bool affordable = !top && cost >= 0 && available >= cost;
        buy->SetVisible(top ? 0 : 1);
        // A button that can no longer buy lets the focus go on.
        if (!affordable && buy->GetInteract()) lostFocus = true;
        buy->SetInteractable(affordable ? 1 : 0);
    }
    // Done after the loop, when all buttons have their new state; inside it the focus could move
    // to a button that a later round disables.
    if (lostFocus) switchToNextInteractableWidget();
}

CRK_ButtonWidget* CRK_HunterProfileScreen::getBuyButton(int skill) const {
    return ValidSkill(skill) ? m_buy[skill] : nullptr;
}

CRK_SelectorWidget* CRK_HunterProfileScreen::getSkillSelector(int skill) const {
    return ValidSkill(skill) ? m_selectors[skill] : nullptr;
}

// Never gives null: a missing widget or text reads as an empty string.
const char* CRK_HunterProfileScreen::getPointsText() const {
    return m_pPoints && m_pPoints->GetText() ? m_pPoints->GetText() : "";
}

const char* CRK_HunterProfileScreen::getCostText(int skill) const {
    return ValidSkill(skill) && m_costs[skill] && m_costs[skill]->GetText() ? m_costs[skill]->GetText() : "";
}

// The namespace has to be spelled out, because inside the class this member hides the free
// function of the same name.
CWidget* CRK_HunterProfileScreen::OwnWidget(uintptr_t pointer) const { return screen_parts::OwnWidget(*this, pointer); }

int CRK_HunterProfileScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    if (id == EVENT_WIDGET_ACTIVATED) {
        CWidget* widget = OwnWidget(param1);
        // The event is used up here when its pointer does not resolve to a widget, so nothing
        // below dereferences null.
        if (!widget) return 1;
        if (widget == m_pOk) {
            // The purchases are kept, and kept on disk at once: a process killed
            // before the next pause or exit would otherwise lose them.
            GamePlayManager* manager = HKHelper::GetGamePlayManager();
            // Only a result of 1 counts as saved, and a missing manager as not saved; the screen
            // closes with the positive interrupt either way.
            m_saved = manager && manager->Save() == 1;
            SetInterrupt(INTERRUPT_POSITIVE);
            return 1;
        }
        const int skill = widget->GetID();
        for (int s = 0; s < SKILL_COUNT; ++s) {
            if (widget != m_buy[s] || skill != s) continue;
            CRK_PlayerData* player = GetPlayerData();
            // The button's state is tested before buying, so an activation that reaches a disabled
            // button buys nothing. The refresh follows a successful purchase because it can change
            // which other skills are affordable.
            if (player && widget->GetInteractable() && player->BuySkillLevel(s)) refresh();
            break;
        }
        return 1;
    }
    if (id == EVENT_WIDGET_BACK) {
        // Undoes the purchases by going back to the values remembered in the constructor; the
        // refresh comes after, so that the widgets show the restored ones.
        if (CRK_PlayerData* player = GetPlayerData()) player->restoreSkillValues();
        refresh();
        SetInterrupt(INTERRUPT_NEGATIVE);
        return 1;
    }
    return CRK_WidgetScreen::HandleEvent(id, param1, param2);
}
