#pragma once
// The two softkeys of a screen, each an image or a text in a font, drawn at the
// places the platform reports for the softkey keys; a tap on one becomes a key
// press of that softkey, so touch and keys reach the screen through the same key
// map. "Kav-Softkey-Reverse" swaps which place shows the left softkey.
#include "platform/core/ICCore.h"
#include "ui/widgets/CUIWidget.h"

class CFont;
class ICRenderSurface;

typedef ICCore::eSoftkeyPosition eSoftkeyPosition;

class CSoftkeyWidget : public CUIWidget {
public:
    static constexpr uint32_t kSoftkeyClassId = 0x267AB009u;
    // Small images get a touch area of about this many pixels each way.
    static constexpr int kMinTouchSize = 50;

    struct Slot {
        ICRenderSurface* image = nullptr;
        const CFont* font = nullptr;
        const char* text = nullptr;  // not copied
        int position = 0;
        CRectangle touch;
        // The image's own margin, from its size.
        int marginX = 0;
        int marginY = 0;
    };

    // Reads "Kav-Softkey-Reverse" once.
    CSoftkeyWidget();

    void Layout() override;
    void Paint() override;
    int OnMouseEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;

    void SetLeftImage(ICRenderSurface* image);
    void SetLeftFont(const CFont* font);
    void SetLeftText(const char* text);
    void SetRightImage(ICRenderSurface* image);
    void SetRightFont(const CFont* font);
    void SetRightText(const char* text);
    void SetLeftPosition(eSoftkeyPosition position);
    void SetRightPosition(eSoftkeyPosition position);
    int HasLeft() const;
    int HasRight() const;
    int IsReversed() const { return m_reversed; }

    void GetSoftkeyRenderPosition(int& x, int& y, int w, int h, int position) const;
    void GetSoftkeyRenderPosition(int& x, int& y, ICRenderSurface* image, int marginX, int marginY,
                                  int position) const;
    void GetSoftkeyRenderPosition(int& x, int& y, const CFont* font, const char* text, int position) const;

    const Slot& GetSlotA() const { return m_a; }
    const Slot& GetSlotB() const { return m_b; }

    Slot m_a;  // at the left softkey's place
    Slot m_b;  // at the right softkey's place
    unsigned char m_reversed = 0;
    unsigned char m_pressedA = 0;
    unsigned char m_pressedB = 0;
    // The margin of the image laid out last.
    int m_marginX = 0;
    int m_marginY = 0;

private:
    Slot& LeftSlot() { return m_reversed ? m_b : m_a; }
    Slot& RightSlot() { return m_reversed ? m_a : m_b; }
    const Slot& LeftSlot() const { return m_reversed ? m_b : m_a; }
    const Slot& RightSlot() const { return m_reversed ? m_a : m_b; }
    void LayoutSlot(Slot& slot);
    void PaintSlot(const Slot& slot) const;
};
