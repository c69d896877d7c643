// The profiler run pass by pass as the executor runs its registry: the frame
// rate, the nesting of profiles, their figures and the render-mode switches.
#include "support/FrameworkFixture.h"

#include "platform/core/CApp.h"
#include "platform/core/CEvent.h"
#include "platform/debug/CProfiler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<const char*> g_updates;

// Notes the order in which profiles update.
class NotingProfile : public CProfile {
public:
    void OnUpdate() override {
        g_updates.push_back(m_pName);
        CProfile::OnUpdate();
    }
};

CProfile* MakeNoting() { return new NotingProfile(); }

class RenderCounter : public CProfiler {
public:
    void OnRender() override { ++renders; }
    int renders = 0;
};

unsigned char IgnoreEvent(CEvent*, CEventListener*) { return 0; }

class Profiler : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        g_updates.clear();
        m_pApp->m_pExecutor = m_pExecutor = new CAppExecutor();
        ASSERT_EQ(profiler.Init(23, nullptr, nullptr, 8, 1, 3), 1);
    }
    void TearDown() override {
        profiler.Destroy();
        FrameworkFixture::TearDown();
    }
    // One executor pass of the given mode and 16.16 seconds.
    void Pass(int mode, int seconds) {
        m_pExecutor->m_mode = mode;
        m_pExecutor->m_frameDeltaSeconds = seconds;
        profiler.Run();
    }

    CAppExecutor* m_pExecutor = nullptr;
    RenderCounter profiler;
};

int Elements(const CRegistry& r) {
    int n = 0;
    for (CRegistryElement* e = r.GetLast(); !r.IsSentinel(e); e = e->m_pPrev) ++n;
    return n;
}

}  // namespace

TEST_F(Profiler, FrameRateOverOnePeriod) {
    EXPECT_EQ(profiler.GetClassId(), CExecutableRegistry::kClassId);
    EXPECT_EQ(profiler.m_period, 0x10000);
    // Frames of 62.5 ms: the sixteenth completes the second.
    for (int i = 0; i < 15; ++i) Pass(CAppExecutor::MODE_UPDATE, 0x1000);
    EXPECT_EQ(profiler.m_frameRate, 0);
    EXPECT_EQ(profiler.m_frameCount, 15);
    Pass(CAppExecutor::MODE_UPDATE, 0x1000);
    EXPECT_EQ(profiler.m_frameRate, 16 << 16);
    EXPECT_EQ(profiler.m_frameCount, 0);
    EXPECT_EQ(profiler.m_accumulated, 0);
    // 25 frames of 48 ms give 25 / 1.2 s, about 20.8 frames a second.
    for (int i = 0; i < 25; ++i) Pass(CAppExecutor::MODE_UPDATE, (48 << 16) / 1000);
    EXPECT_NEAR(profiler.m_frameRate / 65536.0, 25 / (25 * ((48 << 16) / 1000) / 65536.0), 0.01);
    // Render passes are no frames.
    const int before = profiler.m_frameCount;
    Pass(CAppExecutor::MODE_RENDER, 0x1000);
    EXPECT_EQ(profiler.m_frameCount, before);
}

TEST_F(Profiler, ProfilesAreFoundByIdAndNestUnderTheCurrentParent) {
    CProfile* outer = profiler.FindOrCreateProfile(1, "outer", 100, 0, MakeNoting);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(profiler.FindOrCreateProfile(1, "again", 0, 0), outer);
    EXPECT_EQ(Elements(profiler), 1);
    EXPECT_EQ(outer->GetClassId(), 0x67490FA9u);
    EXPECT_EQ(outer->m_depth, 1);
    EXPECT_EQ(outer->m_resetPeriod, 1000);

    profiler.m_pCurrentParent = outer;
    CProfile* inner = profiler.FindOrCreateProfile(2, "inner", 0, 0, MakeNoting);
    ASSERT_NE(inner, nullptr);
    profiler.m_pCurrentParent = nullptr;
    EXPECT_EQ(inner->m_pParent, outer);
    EXPECT_EQ(inner->m_depth, 2);
    // The inner profile is the outer's element, not the profiler's.
    EXPECT_EQ(Elements(profiler), 1);
    EXPECT_EQ(Elements(*outer), 1);

    // The most recently used first.
    EXPECT_EQ(profiler.m_pRecent[0].id, 2u);
    EXPECT_EQ(profiler.m_pRecent[1].id, 1u);
    EXPECT_EQ(profiler.m_pRecent[2].id, 1u);

    Pass(CAppExecutor::MODE_UPDATE, 0x1000);
    ASSERT_EQ(g_updates.size(), 2u);
    EXPECT_STREQ(g_updates[0], "outer");
    EXPECT_STREQ(g_updates[1], "inner");
    // Render passes run the profiles only with the second switch, and count
    // their countdowns without updating.
    g_updates.clear();
    Pass(CAppExecutor::MODE_RENDER, 0);
    EXPECT_TRUE(g_updates.empty());
    profiler.m_runOnRender = 1;
    profiler.m_displayOnRender = 1;
    Pass(CAppExecutor::MODE_RENDER, 0);
    EXPECT_TRUE(g_updates.empty());
    EXPECT_EQ(profiler.renders, 1);
}

TEST_F(Profiler, FiguresAndCountdowns) {
    CProfile* p = profiler.FindOrCreateProfile(7, "p", 200, 0);
    ASSERT_NE(p, nullptr);
    p->m_sampleSum = 250;
    Pass(CAppExecutor::MODE_UPDATE, 0x1000);
    EXPECT_EQ(p->m_lastFigure, 0x28000);
    EXPECT_EQ(p->m_lastSum, 250);
    EXPECT_EQ(p->m_sampleSum, 0);
    EXPECT_EQ(p->m_countdown, 1000 * 0x10000);
    // Below the threshold the countdown only runs down, never below 0.
    p->m_sampleSum = 10;
    p->m_countdown = 0x800;
    Pass(CAppExecutor::MODE_UPDATE, 0x1000);
    EXPECT_EQ(p->m_countdown, 0);
    EXPECT_EQ(p->m_lastSum, 10);
}

TEST_F(Profiler, ListenerAndDestroy) {
    RenderCounter other;
    const uint32_t ids[] = {0x11112222u, 0x33334444u, 0};
    ASSERT_EQ(other.Init(11, IgnoreEvent, ids, 4, 1, 0), 1);
    ASSERT_NE(other.m_pListener, nullptr);
    EXPECT_EQ(other.m_pListener->m_pContext, &other);
    EXPECT_EQ(EventSystemSize(), 2);
    EXPECT_EQ(other.m_pRecent, nullptr);
    other.FindOrCreateProfile(1, "a", 0, 0);
    other.m_pCurrentParent = other.FindOrCreateProfile(2, "b", 0, 0);
    other.FindOrCreateProfile(3, "c", 0, 0);
    other.Destroy();
    EXPECT_EQ(other.m_pListener, nullptr);
    EXPECT_EQ(other.m_pCurrentParent, nullptr);
    EXPECT_EQ(EventSystemSize(), 0);
    EXPECT_TRUE(other.IsEmpty());
    EXPECT_EQ(other.GetDisplayMode(), 0);
}
