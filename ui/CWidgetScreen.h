#pragma once
// Ready-made screens on the softkey screen. CWidgetScreen arranges an optional
// title and a scrolling page inside a frame, optionally over a centred background
// image, and maps the UI keys while active.
#include "platform/text/CStrWChar.h"
#include "ui/CSoftkeyScreen.h"
#include "ui/widgets/CFrameWidget.h"
#include "ui/widgets/CPageWidget.h"
#include "ui/widgets/CTextWidget.h"

class CWidgetScreen : public CSoftkeyScreen {
public:
    enum Flags : uint32_t {
        FLAG_TRANSPARENT = 0x1,
        FLAG_CENTRED_TEXT = 0x2,
        FLAG_PAGE_CENTRED = 0x4
    };

    CWidgetScreen();
    ~CWidgetScreen() override;

    void Activate() override;
    void Deactivate() override;
    void CreateResources() override;
    void ReleaseResources() override;
    void Build() override;
    void Layout() override;

    static void RenderCB(CWidget* widget, eWidgetRenderLayer layer, void* data);
    virtual void OnRenderCB(CWidget* widget, eWidgetRenderLayer layer);

    CFrameWidget& GetFrame() { return m_frame; }
    CLayoutWidget& GetLayout() { return m_layout; }
    CPageWidget& GetPage() { return m_page; }

    // Set by the owner before Start.
    int m_titleId = 0;
    int m_backgroundId = 0;
    int m_horizontalInset = 0;
    int m_verticalInset = 0;
    uint32_t m_flags = 0;

    CStrWChar m_titleText;
    ICRenderSurface* m_pBackground = nullptr;
    CFrameWidget m_frame;
    CLayoutWidget m_layout;
    CTextWidget m_title;
    CPageWidget m_page;

protected:
    unsigned char Transparent() const { return (m_flags & FLAG_TRANSPARENT) ? 1 : 0; }
    // The colours every base-screen widget shares.
    static const uint32_t kBackground;
    static const uint32_t kForeground;
    static const uint32_t kHighlight;

private:
    unsigned char m_backgroundHeld = 0;
};
