#pragma once
// The first screen of the intro: the maker's logo animated on black for 3250 ms
// while a jingle plays, then interrupt 1. A tap or select skips to the last half
// second; back ends the screen with interrupt 2.
#include "ui/CSoftkeyScreen.h"

class CMedia;
class ICRenderSurface;

class CKavLogoScreen : public CSoftkeyScreen {
public:
    static constexpr uint32_t kLogoImageId = 530;
    static constexpr uint32_t kJingleId = 0x0900038A;
    // The timeline in ms of the timer: the logo shows from kDelayMs on, a skip
    // jumps to kSkipToMs and the screen ends after kEndMs.
    static constexpr int kDelayMs = 250;
    static constexpr int kSkipToMs = 2750;
    static constexpr int kEndMs = 3250;

    CKavLogoScreen();
    ~CKavLogoScreen() override;

    int Start() override;
    void Stop() override;
    void Activate() override;
    void Deactivate() override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;
    int HandleUpdate(int elapsedMs) override;
    int HandleRender() override;
    void CreateResources() override;
    void ReleaseResources() override;
    void Build() override;

    // Where the logo goes for the timer, in the target size: false while it is
    // not drawn. width is how much of the logo (from its left edge) shows, alpha
    // its opacity (16.16).
    struct Placement {
        int x, y, width, alpha;
    };
    static bool PlaceLogo(int timer, int targetW, int targetH, int logoW, int logoH, Placement& out);

    ICRenderSurface* m_pLogo = nullptr;
    CMedia* m_pJingle = nullptr;
    int m_timer = -1;
    uint32_t m_jingleHandle = 0;

private:
    unsigned char m_logoHeld = 0;
};
