#pragma once
// A base image with texts and images placed over it; the overlay owns the items.
#include "platform/io/CLinkList.h"
#include "ui/widgets/CUIWidget.h"

class CFont;
class ICRenderSurface;

// One thing drawn over the base image, at its position relative to that image.
class COverlayWidgetDrawItem : public CLinkListNode {
public:
    COverlayWidgetDrawItem() {}
    ~COverlayWidgetDrawItem() override {}
    COverlayWidgetDrawItem(const COverlayWidgetDrawItem&) = delete;
    COverlayWidgetDrawItem& operator=(const COverlayWidgetDrawItem&) = delete;

    virtual void Paint() = 0;
    void SetPosition(int x, int y) {
        m_x = x;
        m_y = y;
    }

    int m_x = 0;
    int m_y = 0;
};

class COverlayWidgetDrawText : public COverlayWidgetDrawItem {
public:
    void Paint() override;
    void SetFont(const CFont* font) { m_pFont = font; }
    // Not copied.
    void SetText(const char* text) { m_pText = text; }

    const CFont* m_pFont = nullptr;
    const char* m_pText = nullptr;
};

class COverlayWidgetDrawImage : public COverlayWidgetDrawItem {
public:
    void Paint() override;
    void SetImage(ICRenderSurface* image) { m_pImage = image; }

    ICRenderSurface* m_pImage = nullptr;
};

class COverlayWidget : public CUIWidget {
public:
    static constexpr uint32_t kOverlayClassId = CStringToKey("COverlayWidget", 0);
    static_assert(kOverlayClassId == 0x6667236Eu, "class id of the overlay");

    COverlayWidget();
    // Unlinks and deletes every item.
    ~COverlayWidget() override;

    void Layout() override;
    void Paint() override;

    void SetBaseImage(ICRenderSurface* image);
    // Takes the item; the most recently added is painted first. Null is ignored.
    void Add(COverlayWidgetDrawItem* item);
    int GetItemCount() const { return m_items.GetCount(); }

    ICRenderSurface* m_pBaseImage = nullptr;
    CLinkList m_items;
};
