#pragma once
// What the UI golden-image tests draw on: the real 2D renderer at a physical size,
// the game's pack (its fonts and texts) and the UI executor; the font manager a
// scene creates goes with the stage. Frames are compared with the shared
// comparison in support/GoldenImage.h.
#include "UiTestSupport.h"
#include "support/DemoPack.h"
#include "support/GoldenImage.h"
#include "support/Renderer2dFixture.h"

#include "ui/CFontMgr.h"

class GoldenStage {
public:
    GoldenStage(int physicalWidth, int physicalHeight)
        : env(physicalWidth, physicalHeight), executor(env.device().app()) {}
    ~GoldenStage() {
        if (CSingleton* fonts = CSingleton::GetFromSingletonTable(SINGLETON_FONT_MGR))
            delete static_cast<CFontMgr*>(fonts);
    }
    GoldenStage(const GoldenStage&) = delete;
    GoldenStage& operator=(const GoldenStage&) = delete;

    Renderer2dEnvironment env;
    DemoPack pack;
    UiExecutor executor;
};
