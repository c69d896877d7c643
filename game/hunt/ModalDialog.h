#pragma once
// A small in-game text box with a yes/no answer given by touching inside (1) or
// outside (0) it. The text sits in a toolkit text widget in font 1 over a filled
// box 5 px larger on every side; an optional callback sees each answer and may
// change it.
#include "platform/text/CStrWChar.h"
#include "ui/widgets/CTextWidget.h"

#include <cstdint>

class ModalDialog {
public:
    static constexpr int kFont = 1;
    // The fill reaches this far beyond the text widget on every side.
    static constexpr int kMargin = 5;
    static constexpr uint32_t kDefaultColor = 0xFF000000u;

    // Sees the answer of a press (1 inside, 0 outside) with the user data and
    // gives back the answer the dialog keeps.
    typedef int (*ChoiceCallback)(ModalDialog* dialog, int choice, void* data);

    ModalDialog();
    ModalDialog(int x, int y, int width, int height, const char* text);
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    // Places the box and shows the text; the dialog is active from here. A
    // negative height asks for word wrap: the text wraps at the width and the
    // box, as tall as its lines, is centred in the height's magnitude below y.
    void Init(int x, int y, int width, int height, const char* text);
    // Keeps its own copy; a wrapped box is centred again for the new lines.
    void SetText(const char* text);
    void SetColor(uint32_t argb) { m_color = argb; }
    void SetCallback(ChoiceCallback callback, void* data);

    bool IsActive() const { return m_active; }
    int GetChoise() const { return m_choice; }
    const char* GetText() const { return m_text.GetBuffer() ? m_text.GetBuffer() : ""; }
    // The text widget's rectangle, in logical pixels.
    const CRectangle& GetRect() { return m_widget.GetRect(); }

    // Empties the text, drops the callback and ends the dialog.
    void Close();
    void Update(int dt) { m_widget.HandleUpdate(dt); }
    // Inside an open 2D frame: the box, then the text.
    void Draw();
    // The widget first; a pointer press or touch down answers and is taken.
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2);

private:
    void Place();

    CTextWidget m_widget;
    CStrWChar m_text;
    uint32_t m_color = kDefaultColor;
    int m_choice = 0;
    ChoiceCallback m_callback = nullptr;
    void* m_callbackData = nullptr;
    bool m_active = false;
    // What Init asked for; the wrapped box is placed from it.
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
};
