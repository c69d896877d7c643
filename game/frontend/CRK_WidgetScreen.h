#pragma once
// The base of every game screen: an owned list of every widget the screen makes,
// a layout table of three rows (caption, body, bottom) placed in a screen
// rectangle of a fixed size, the game's framed background, the focus among the
// interactable widgets with finger hit tests, a click on every answer and
// optional separator images above and below the frame. A screen answers by its
// node interrupt: 1 positive, 2 negative or a screen's own value.
//
// Three small screens complete it: a menu of text buttons, a message box with two
// buttons and a titled scrolling text page.
#include "platform/io/Vector.h"
#include "platform/text/CStrWChar.h"
#include "ui/CSoftkeyScreen.h"

class CRK_TableWidget;
class CRK_ImageSetWidget;
class CSpacerWidget;
class CUIWidget;
class CWidget;
class ICRenderSurface;
class World;

class CRK_WidgetScreen : public CSoftkeyScreen {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_WidgetScreen", 0);

    enum ePlacement : uint32_t {
        PLACE_CENTRE = 0x1,
        // At the right edge, 30 px above the vertical centre.
        PLACE_RIGHT = 0x2,
        PLACE_SHRINK = 0x4,
        PLACE_GROW = 0x8,
        PLACE_NO_FRAME_MARGIN = 0x10,
        PLACE_DEFAULT = PLACE_CENTRE | PLACE_SHRINK
    };
    enum eState { STATE_FADING_IN = 0, STATE_SHOWN = 1 };
    enum eLayoutPosition { LAYOUT_CAPTION = 0, LAYOUT_BODY = 1, LAYOUT_BOTTOM = 2 };
    static constexpr int STARS_SHIFT_Y = 20;
    static constexpr int STARTING_TIME = 500;
    static constexpr int kRightPlacementRise = 30;
    // The separators above and below the frame.
    static constexpr uint32_t kTopSeparatorImage = 1197;
    static constexpr uint32_t kBottomSeparatorImage = 925;
    // The caption's separator line, and the plain line between items.
    static constexpr uint32_t kFullLineImage = 1023;
    static constexpr uint32_t kLineImage = 838;
    static constexpr int kHalfLineShift = 60;
    // The screen click of every answer.
    static constexpr int kClickSound = 42;

    CRK_WidgetScreen();
    // Deletes every widget of the list.
    ~CRK_WidgetScreen() override;

    void Activate() override;
    void Deactivate() override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;
    int HandleUpdate(int elapsedMs) override;
    int HandleRender() override;
    // A click for a positive or negative answer, then the first answer is kept.
    void SetInterrupt(int interrupt) override;
    void CreateResources() override;
    void ReleaseResources() override;
    void Build() override;
    void Layout() override;

    virtual void paintBackground(int x, int y, int w, int h);
    virtual void preRender() {}
    virtual void OnChangeInteract(int) {}

    // Appends a widget to the owned list and gives it back; a widget the list
    // cannot take is deleted and null is given back.
    template <class T>
    T* own(T* widget) {
        return static_cast<T*>(AddToList(widget));
    }

    void setLayoutWidget(CUIWidget* widget, eLayoutPosition row);
    void setCaptionText(const char* text, bool closeButton);
    void setCaptionText(int textId, bool closeButton);
    CSpacerWidget* createSpacerWidget(int height);
    CRK_ImageSetWidget* createLine(bool full, int inset);
    CRK_ImageSetWidget* createHalfLine(bool full, bool left);

    int getCurrentInteractableWidgetNumber() const;
    int getCurrentInteractableWidgetID() const;
    void setCurrentInteractableWidget(const CWidget* widget);
    void switchToNextInteractableWidget();
    void switchToPrevInteractableWidget();
    void updateInteractableWidgets();
    void checkClickOnInteractableWidget(int x, int y);

    void setState(eState state);
    void setAlpha(int alpha) { m_alpha = alpha; }
    eState getState() const { return m_fadeState; }

    // The screen rectangle, and the widget area inside the frame margin.
    CRectangle getScreenRect() const;
    CRectangle getWidgetDimensions() const;

    CRK_TableWidget* getLayoutTable() const { return m_pLayoutTable; }
    int getWidgetCount() const { return m_widgets.size(); }
    CWidget* getWidget(int index) const { return m_widgets[index]; }
    int getCurrentIndex() const { return m_currentIndex; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

    uint32_t m_placement = PLACE_DEFAULT;
    int m_verticalOffset = 0;
    int16_t m_width = 0;
    int16_t m_height = 0;
    unsigned char m_keepUpDownKeys = 0;
    unsigned char m_blackFill = 0;
    unsigned char m_separators = 0;

protected:
    CWidget* AddToList(CWidget* widget);
    // Draws WORLD through the engine's 3D pass under the screen's 2D drawing;
    // an empty world draws nothing.
    void RenderWorldBehind(const World& world);

    CRK_TableWidget* m_pLayoutTable = nullptr;
    int m_currentIndex = 0;
    eState m_fadeState = STATE_SHOWN;
    int m_fadeClock = 0;
    int m_alpha = 0x10000;
    Vector<CWidget*> m_widgets;
    ICRenderSurface* m_pTopSeparator = nullptr;
    ICRenderSurface* m_pBottomSeparator = nullptr;
    int m_separatorDistance = STARS_SHIFT_Y;
};

class CRK_MenuScreen : public CRK_WidgetScreen {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_MenuScreen", 0);
    static constexpr int kMenuTextFont = 1;

    CRK_MenuScreen();

    void setTitle(int textId, bool closeButton);
    void setMenuText(const char* text);
    void setMenuText(int textId);
    void addMenuItem(const CStrWChar& item);
    void setMenuItems(const int* textIds, int n);
    void setMenuItems(const char** texts, int n);

    void Build() override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;
    // The index of the focused item.
    virtual int getSelection() const { return getCurrentInteractableWidgetNumber(); }

    int getItemCount() const { return m_items.size(); }

    unsigned char m_captionCloseButton = 1;
    CStrWChar m_title;
    CStrWChar m_menuText;
    Vector<CStrWChar> m_items;
    int m_itemAlignment = 2;
    int m_itemFont = 2;
    unsigned char m_bottomImage = 0;
    int m_itemMarginX = 0;
    int m_itemMarginY = 0;
    // While set, the back key is not an answer (a question that must be answered).
    unsigned char m_noBack = 0;
};

class CRK_ModalScreen : public CRK_WidgetScreen {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_ModalScreen", 0);

    CRK_ModalScreen();

    void setTitle(int textId);
    void setText(int textId);
    void setText(const CStrWChar& text);
    void setButtons(int leftId, int rightId);

    void Build() override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;

    CStrWChar m_title;
    CStrWChar m_text;
    CStrWChar m_leftText;
    CStrWChar m_rightText;
};

class CRK_TextScreen : public CRK_WidgetScreen {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_TextScreen", 0);
    static constexpr int kOkText = 0x21FF03D7;
    static constexpr int kAboutTitleText = 0x21FF0149;
    static constexpr int kAboutMiddleText = 0x21FF0396;
    static constexpr int kAboutEndText = 0x21FF03AD;
    static constexpr int kPageMargin = 4;

    CRK_TextScreen();

    void setTitle(int textId);
    void setText(int textId);
    void setText(const CStrWChar& text);
    void setAboutText();

    void Build() override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;

    CStrWChar m_title;
    CStrWChar m_text;
    unsigned char m_okButton = 0;
    unsigned char m_captionCloseButton = 1;
    unsigned char m_framed = 1;
};
