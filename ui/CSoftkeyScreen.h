#pragma once
// The screen node every screen derives from: a root container covering the
// render target with a softkey bar as its last child, the two softkey resources,
// the softkey key map while active, and the turning of the answers its widget tree
// posts into the node's interrupt (activated 1, back 2).
#include "platform/core/CSingleton.h"
#include "ui/CNode.h"
#include "ui/widgets/CContainerWidget.h"
#include "ui/widgets/CSoftkeyWidget.h"

class ICRenderSurface;

// Publishes the display program of the node now rendering, for widgets that
// would record into it; nothing in the module reads it.
class CWidgetG2dDisplayProgramInfo : public CSingleton {
public:
    CWidgetG2dDisplayProgramInfo() : CSingleton(SINGLETON_WIDGET_DISPLAY_PROGRAM_INFO) {}
    ~CWidgetG2dDisplayProgramInfo() override {}
    static CWidgetG2dDisplayProgramInfo* GetInstance();

    ICGraphics2d::IDisplayProgram* m_pProgram = nullptr;
    unsigned char m_bCommandMode = 0;
};

class CSoftkeyScreen : public CNode {
public:
    // The bar goes after every other child of the root.
    static constexpr int kSoftkeyBarPosition = 0x7FFFFFFF;
    // The font of softkey texts, titles, menu items and body text.
    static constexpr int kScreenFont = 1;

    CSoftkeyScreen();
    ~CSoftkeyScreen() override;

    // Called by the owner before Start; an id of 0 means no softkey on that side.
    void SetSoftkeys(int leftId, int rightId, unsigned char leftIsImage, unsigned char rightIsImage);

    int Start() override;
    void Stop() override;
    void Activate() override;
    void Deactivate() override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;
    int HandleUpdate(int elapsedMs) override;
    int HandleRender() override;
    void SyncExternalSystemsWithRenderBegin() override;

    virtual void CreateResources();
    virtual void ReleaseResources();
    virtual void Build();
    virtual void Layout();

    void SetTransparent(unsigned char on) { m_root.SetTransparent(on); }
    CContainerWidget& GetRoot() { return m_root; }
    CSoftkeyWidget& GetSoftkeyBar() { return m_softkeyBar; }
    int IsActive() const { return m_active; }

    int m_leftSoftkeyId = 0;
    int m_rightSoftkeyId = 0;
    unsigned char m_leftIsImage = 1;
    unsigned char m_rightIsImage = 1;
    const char* m_pLeftText = nullptr;
    ICRenderSurface* m_pLeftImage = nullptr;
    const char* m_pRightText = nullptr;
    ICRenderSurface* m_pRightImage = nullptr;
    CContainerWidget m_root;
    CSoftkeyWidget m_softkeyBar;
    unsigned char m_selfRender = 0;
    unsigned char m_active = 0;

private:
    // Whether each side's resource is held.
    unsigned char m_leftHeld = 0;
    unsigned char m_rightHeld = 0;
};
