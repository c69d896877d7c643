/*
 * Builds the options page, where three settings each have an "on" and an "off" choice, and applies
 * every change at once. A choice is a button and a selector sharing one ID, and the choices come
 * in pairs of which one shows the current value. Events lead to Choose, which moves both selectors
 * of the pair and passes the new value on through Apply. OK then writes the options, while back
 * restores the values saved by the constructor, so those must be read before anything is changed.
 */
#include "game/frontend/CRK_OptionsScreen.h"

#include "game/COptionsMgr.h"
#include "game/CRK_SoundManager.h"
#include "game/frontend/CRK_ScreenParts.h"

#include "ui/CUtility.h"
#include "ui/UIEvents.h"

using namespace screen_parts;

namespace {

// Per option: its label and its "on" and "off" choices, in the order shown.
const struct {
    int label;
    int on;
    int off;
} kOptions[CRK_OptionsScreen::OPTION_COUNT] = {
    {CRK_OptionsScreen::kFireButtonText, CRK_OptionsScreen::CHOICE_FIRE_BUTTON_ON,
     CRK_OptionsScreen::CHOICE_FIRE_BUTTON_OFF},
    {CRK_OptionsScreen::kEffectsText, CRK_OptionsScreen::CHOICE_EFFECTS_ON, CRK_OptionsScreen::CHOICE_EFFECTS_OFF},
    {CRK_OptionsScreen::kMusicText, CRK_OptionsScreen::CHOICE_MUSIC_ON, CRK_OptionsScreen::CHOICE_MUSIC_OFF},
};

}  // namespace

// The saved values are those at construction, not at Build, and they are what back returns to.
// Tilt aiming is saved too, although the page offers no choice for it.
CRK_OptionsScreen::CRK_OptionsScreen(bool withReset) : m_withReset(withReset) {
    m_classId = kClassId;
    m_width = 390;
    m_height = 240;
    m_placement = PLACE_CENTRE | PLACE_SHRINK | PLACE_GROW;
    if (const COptionsMgr* options = COptionsMgr::GetInstance()) {
        m_savedFireButton = options->GetFireButtonMode();
        m_savedEffects = options->GetEffects();
        m_savedMusic = options->GetMusic();
        m_savedTilt = options->GetTiltAiming();
    }
}

// Flipping the lowest bit gives 2 for 3 and 3 for 2. This holds only while the two choices of an
// option are numbered as an even number and the next odd one.
int CRK_OptionsScreen::Partner(int choice) {
    // Pairs 0/1, 2/3 and 4/5.
    return choice ^ 1;
}

CRK_SelectorWidget* CRK_OptionsScreen::getSelector(int choice) const {
    return ValidChoice(choice) ? m_selectors[choice] : nullptr;
}

// An invalid choice or a missing selector counts as not selected, so callers need no check of
// their own.
bool CRK_OptionsScreen::isSelected(int choice) const {
    const CRK_SelectorWidget* selector = getSelector(choice);
    return selector && selector->getPosition() > 0;
}

void CRK_OptionsScreen::Build() {
    setCaptionText(kCaptionText, true);
    const COptionsMgr* options = COptionsMgr::GetInstance();
    // Same order as kOptions, since both are read with the index o. The current values are
    // preferred, and the saved ones stand in when there is no options manager.
    const unsigned char values[OPTION_COUNT] = {
        options ? options->GetFireButtonMode() : m_savedFireButton,
        options ? options->GetEffects() : m_savedEffects,
        options ? options->GetMusic() : m_savedMusic,
    };
    CRK_TableWidget* body = Table(*this, m_withReset ? 4 : 3, 1);
    // Three rows for each of the three options plus a closing spacer make 10. Option 1 uses row 3
    // for its spacer, row 4 for its label in column 0 and row 5 for its choices in column 1.
    CRK_TableWidget* grid = Table(*this, 10, 2);
    if (grid) {
        grid->setInset(10, 0);
        grid->addShrinkedColumn(0);
    }
    for (int o = 0; o < OPTION_COUNT; ++o) {
        CStrWChar label;
        CUtility::GetString(label, kOptions[o].label);
        label.Concatenate(":  ");
        // One row holds both choices: the "on" button and selector in columns 0 and 1, the "off"
        // pair in columns 2 and 3.
        CRK_TableWidget* choices = Table(*this, 1, 4);
        if (choices) choices->addShrinkedColumn(0);
        const int pair[2] = {kOptions[o].on, kOptions[o].off};
        for (int k = 0; k < 2; ++k) {
            const int choice = pair[k];
            CStrWChar text;
            CUtility::GetString(text, k == 0 ? kOnText : kOffText);
            text.Concatenate(": ");
            CRK_ButtonWidget* button = own(new CRK_ButtonWidget());
            if (button) {
                button->setText(text.GetBuffer());
                button->setFont(kChoiceFont);
                button->setTextMargins(0, 0);
                button->setMinHeight(0);
                button->SetAlignment(ALIGN_RIGHT | ALIGN_VCENTER);
                // The selector below gets the same ID, so pressing the button or stepping the
                // selector names the same choice. HandleEvent tells the two apart by class.
                button->SetID(choice);
                button->SetInteractable(1);
            }
            CRK_SelectorWidget* selector = own(new CRK_SelectorWidget());
            if (selector) {
                selector->init(1);
                selector->SetID(choice);
                selector->SetInteractable(1);
                const bool on = values[o] != 0;
                // Exactly one of the pair starts at 1. With the option on, k = 0 gives true ==
                // true and so 1, and k = 1 gives 0; with it off, the results swap.
                selector->setPosition((k == 0) == on ? 1 : 0);
            }
            m_selectors[choice] = selector;
            if (choices) {
                choices->setWidget(button, 0, 2 * k);
                choices->setWidget(selector, 0, 2 * k + 1);
            }
        }
        if (grid) {
            grid->setWidget(createSpacerWidget(kSpacerHeight), 3 * o, 0);
            grid->setWidget(Text(*this, label.GetBuffer(), kLabelFont, ALIGN_RIGHT), 3 * o + 1, 0);
            grid->setWidget(choices, 3 * o + 2, 1);
        }
    }
    if (grid) grid->setWidget(createSpacerWidget(kSpacerHeight), 9, 0);
    if (body) {
        body->setWidget(grid, 0, 0);
        body->setWidget(createSpacerWidget(kSpacerHeight), 1, 0);
    }
    if (m_withReset) {
        CRK_ButtonWidget* reset = own(new CRK_ButtonWidget());
        if (reset) {
            reset->setText(kResetText);
            reset->setFont(kResetFont);
            reset->SetID(kResetButtonId);
            reset->SetInteractable(1);
        }
        if (body) body->setWidget(reset, 2, 0);
    }
    setLayoutWidget(body, LAYOUT_BODY);
    setLayoutWidget(OkButton(*this, kOkText, kOkButtonId), LAYOUT_BOTTOM);
    CRK_WidgetScreen::Build();
}

// The value takes effect immediately, before OK is pressed, which is why back has to set the old
// values again.
void CRK_OptionsScreen::Apply(int choice) {
    switch (choice) {
    case CHOICE_FIRE_BUTTON_OFF:
    case CHOICE_FIRE_BUTTON_ON:
        if (COptionsMgr* options = COptionsMgr::GetInstance())
            options->SetFireButtonMode(choice == CHOICE_FIRE_BUTTON_ON ? 1 : 0);
        break;
    case CHOICE_EFFECTS_ON:
    case CHOICE_EFFECTS_OFF: CRK_SoundManager::SetSoundEnabled(choice == CHOICE_EFFECTS_ON ? 1 : 0); break;
    case CHOICE_MUSIC_ON:
    case CHOICE_MUSIC_OFF: CRK_SoundManager::SetMusicEnabled(choice == CHOICE_MUSIC_ON ? 1 : 0); break;
    default: break;
    }
}

// Indexes the selectors directly, so the choice must have passed ValidChoice, as both callers
// ensure.
void CRK_OptionsScreen::Choose(int choice) {
    if (m_selectors[choice]) m_selectors[choice]->setPosition(1);
    if (CRK_SelectorWidget* partner = m_selectors[Partner(choice)]) partner->setPosition(0);
    Apply(choice);
}

int CRK_OptionsScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    switch (id) {
    case EVENT_WIDGET_ACTIVATED: {
        CWidget* widget = OwnWidget(*this, param1);
        // The event is consumed even when the widget is not one of this screen's, so it does not
        // reach the base class.
        if (!widget) return 1;
        const int which = widget->GetID();
        m_lastActivated = which;
        if (ValidChoice(which)) {
            // Pressing the choice already in force changes nothing and does not apply it again.
            if (!isSelected(which)) Choose(which);
        } else if (which == kResetButtonId && m_withReset) {
            SetInterrupt(kResetAnswer);
        } else {
            // Reached by any other ID, OK included. The choices have already been applied, so only
            // the writing remains. The answer is negative, the same as for back; only a reset
            // gives a different one.
            if (COptionsMgr* options = COptionsMgr::GetInstance()) options->Write();
            SetInterrupt(INTERRUPT_NEGATIVE);
        }
        return 1;
    }
    case EVENT_WIDGET_OTHER: {
        CWidget* widget = OwnWidget(*this, param1);
        const int which = widget ? widget->GetID() : -1;
        // By now the selector has already moved. Comparing it with the stored pointer makes sure
        // that it is the one shown for this choice and not merely a widget with the same ID.
        if (widget && widget->GetClassId() == CRK_SelectorWidget::kClassId && ValidChoice(which) &&
            m_selectors[which] == widget) {
            // If "off" was stepped to 1 while "on" was at 1, Choose sets "on" back to 0 and
            // applies "off". If the selected one was stepped down to 0, both stand at 0 and the
            // branch below restores it.
            if (isSelected(which)) {
                Choose(which);
            } else if (!isSelected(Partner(which))) {
                // Stepped off with the left key: one of a pair always shows the
                // option's value, and the value has not changed.
                m_selectors[which]->setPosition(1);
            }
            CRK_SoundManager::Play(kOptionSound, false);
        }
        return 1;
    }
    case EVENT_WIDGET_BACK:
        // Undoes what Apply has already put into force, using the same calls: the options manager
        // for the fire button, the sound manager for effects and music.
        if (COptionsMgr* options = COptionsMgr::GetInstance()) {
            options->SetFireButtonMode(m_savedFireButton);
            options->SetTiltAiming(m_savedTilt);
        }
        CRK_SoundManager::SetSoundEnabled(m_savedEffects);
        CRK_SoundManager::SetMusicEnabled(m_savedMusic);
        SetInterrupt(INTERRUPT_NEGATIVE);
        return 1;
    default: break;
    }
    return CRK_WidgetScreen::HandleEvent(id, param1, param2);
}
