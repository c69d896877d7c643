#pragma once
// The options: the hunt's fire button, sound effects and music, each switched on
// or off by a pair of choices. Effects and music take effect at once through the
// sound manager and the fire-button mode goes into the options record at once; OK
// writes the options file, back puts back what the screen found and writes
// nothing. The shell's copy also offers a reset of the player's progress.
#include "game/frontend/CRK_WidgetScreen.h"

class CRK_SelectorWidget;

class CRK_OptionsScreen : public CRK_WidgetScreen {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_OptionsScreen", 0);
    // The choices' ids: off and on of the fire button, on and off of the effects
    // and of the music.
    enum eChoice {
        CHOICE_FIRE_BUTTON_OFF = 0,
        CHOICE_FIRE_BUTTON_ON = 1,
        CHOICE_EFFECTS_ON = 2,
        CHOICE_EFFECTS_OFF = 3,
        CHOICE_MUSIC_ON = 4,
        CHOICE_MUSIC_OFF = 5,
        CHOICE_COUNT = 6
    };
    enum { OPTION_COUNT = 3, kOkButtonId = 255, kResetButtonId = 256 };
    // The answer that asks for the reset of the progress.
    static constexpr int kResetAnswer = INTERRUPT_POSITIVE;
    static constexpr int kCaptionText = 0x21FF02BE;
    static constexpr int kFireButtonText = 0x21FF0339;
    static constexpr int kEffectsText = 0x21FF04FD;
    static constexpr int kMusicText = 0x21FF020B;
    static constexpr int kOnText = 0x21FF0564;
    static constexpr int kOffText = 0x21FF021C;
    static constexpr int kResetText = 0x21FF02CF;
    static constexpr int kOkText = 0x21FF03D7;
    static constexpr int kChoiceFont = 0;
    static constexpr int kLabelFont = 2;
    static constexpr int kResetFont = 2;
    static constexpr int kSpacerHeight = 6;
    // The option click of a selector's change.
    static constexpr int kOptionSound = 2;

    // Reads the four option bytes it restores on back.
    explicit CRK_OptionsScreen(bool withReset);

    void Build() override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;

    bool hasReset() const { return m_withReset; }
    // The id of the last activated widget; -1 before any.
    int getLastActivated() const { return m_lastActivated; }
    CRK_SelectorWidget* getSelector(int choice) const;
    // Whether the choice's selector is selected.
    bool isSelected(int choice) const;

    unsigned char getSavedFireButton() const { return m_savedFireButton; }
    unsigned char getSavedEffects() const { return m_savedEffects; }
    unsigned char getSavedMusic() const { return m_savedMusic; }
    unsigned char getSavedTilt() const { return m_savedTilt; }

private:
    static bool ValidChoice(int choice) { return choice >= 0 && choice < CHOICE_COUNT; }
    // The other choice of the same option.
    static int Partner(int choice);
    // Selects the choice, clears its partner and applies it.
    void Choose(int choice);
    static void Apply(int choice);

    bool m_withReset;
    unsigned char m_savedFireButton = 0;
    unsigned char m_savedEffects = 0;
    unsigned char m_savedMusic = 0;
    unsigned char m_savedTilt = 0;
    int m_lastActivated = -1;
    CRK_SelectorWidget* m_selectors[CHOICE_COUNT] = {};
};
