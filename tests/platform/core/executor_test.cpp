// The frame executor's time measurement and modes, executables and countdown timers.
#include "support/FrameworkFixture.h"

#include "platform/core/CApp.h"
#include "platform/core/CExecutable.h"
#include "platform/core/CTimer.h"
#include "platform/android/kavjni_globals.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Pass {
    int mode;
    int qualifier;
    int frameDelta;
    int frameDeltaSeconds;
};

// Records every pass instead of running an application.
class RecordingExecutor : public CAppExecutor {
public:
    // Copies the fields during the pass, because the start and resume qualifiers are cleared as
    // soon as their pass is over.
    void OnExecute() override {
        passes.push_back(Pass{m_mode, m_modeQualifier, m_frameDelta, m_frameDeltaSeconds});
    }
    std::vector<Pass> passes;
};

class Executor : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        __kavjni_uptimeMS = 0;
        // The recorder becomes the application's executor, so the executables run in these tests
        // take their mode and frame time from it.
        m_pApp->m_pExecutor = m_pExecutor = new RecordingExecutor();
    }
    void TearDown() override {
        // The clock is a global shared with other tests, so it is put back to 0.
        __kavjni_uptimeMS = 0;
        FrameworkFixture::TearDown();
    }
    void RunAt(int nowMs) {
        __kavjni_uptimeMS = nowMs;
        m_pExecutor->Run();
    }

    RecordingExecutor* m_pExecutor = nullptr;
};

TEST_F(Executor, StartsWaitingForTheStartQualifier) {
    EXPECT_EQ(m_pExecutor->GetMode(), CAppExecutor::MODE_UPDATE);
    EXPECT_EQ(m_pExecutor->GetModeQualifier(), CAppExecutor::QUALIFIER_START);
    EXPECT_EQ(m_pExecutor->m_maxFrameDelta, 1000);
    EXPECT_EQ(m_pExecutor->GetRegistry(), nullptr);
}

TEST_F(Executor, FrameTimeIsCappedAndConvertedToSeconds) {
    struct Case {
        int stepMs;
        int delta;
        int seconds;
    };
    // Seconds are 16.16 fixed point, 0x10000 being one second. The cap applies before the
    // conversion.
    const Case cases[] = {
        {2500, 1000, 0x10000},  // a long frame counts as 1000 ms
        {33, 33, 2162},         // 33 * 65536 / 1000 = 2162.688, truncated
        {16, 16, 1048},
        {1000, 1000, 0x10000},
        {0, 0, 0},
    };
    __kavjni_uptimeMS = 100;
    m_pExecutor->OnStart();
    int now = 100;
    for (const Case& c : cases) {
        // The clock advances by the true step. After the 2500 ms frame the next one still measures
        // 33 ms: the 1500 ms beyond the cap are dropped, not carried over.
        now += c.stepMs;
        RunAt(now);
        EXPECT_EQ(m_pExecutor->GetFrameDelta(), c.delta) << c.stepMs;
        EXPECT_EQ(m_pExecutor->GetFrameDeltaSeconds(), c.seconds) << c.stepMs;
    }
}

TEST_F(Executor, StartMeasuresFromTheStartAndClearsTheQualifier) {
    __kavjni_uptimeMS = 5000;
    m_pExecutor->OnStart();
    // OnStart runs one pass itself. Its delta is 0 although the clock stands at 5000, because the
    // start time becomes the reference.
    ASSERT_EQ(m_pExecutor->passes.size(), 1u);
    EXPECT_EQ(m_pExecutor->passes[0].qualifier, CAppExecutor::QUALIFIER_START);
    EXPECT_EQ(m_pExecutor->passes[0].frameDelta, 0);
    EXPECT_EQ(m_pExecutor->GetModeQualifier(), CAppExecutor::QUALIFIER_NONE);

    RunAt(5040);
    EXPECT_EQ(m_pExecutor->passes.back().frameDelta, 40);
    EXPECT_EQ(m_pExecutor->passes.back().qualifier, CAppExecutor::QUALIFIER_NONE);
}

TEST_F(Executor, SuspendKeepsItsQualifierAndResumeRendersFirst) {
    m_pExecutor->OnStart();
    RunAt(100);
    m_pExecutor->OnSuspend();
    EXPECT_EQ(m_pExecutor->GetModeQualifier(), CAppExecutor::QUALIFIER_SUSPEND);
    m_pExecutor->passes.clear();
    // Unlike the start qualifier, this one is not cleared by a pass, so each pass can tell that
    // the application is suspended.
    for (int i = 0; i < 10; ++i) m_pExecutor->Run();
    ASSERT_EQ(m_pExecutor->passes.size(), 10u);
    for (const Pass& p : m_pExecutor->passes) EXPECT_EQ(p.qualifier, CAppExecutor::QUALIFIER_SUSPEND);

    __kavjni_uptimeMS = 9000;
    m_pExecutor->passes.clear();
    m_pExecutor->OnResume();
    ASSERT_EQ(m_pExecutor->passes.size(), 1u);
    // OnResume switches to render mode and runs one pass itself; only after that pass is the
    // resume qualifier cleared.
    EXPECT_EQ(m_pExecutor->passes[0].mode, CAppExecutor::MODE_RENDER);
    EXPECT_EQ(m_pExecutor->passes[0].qualifier, CAppExecutor::QUALIFIER_RESUME);
    EXPECT_EQ(m_pExecutor->GetModeQualifier(), CAppExecutor::QUALIFIER_NONE);

    // Still in render mode: the first pass after the resume skips the measurement.
    const int deltaBefore = m_pExecutor->GetFrameDelta();
    RunAt(9500);
    EXPECT_EQ(m_pExecutor->passes.back().mode, CAppExecutor::MODE_RENDER);
    EXPECT_EQ(m_pExecutor->GetFrameDelta(), deltaBefore);

    // Once the application switched back to update, time counts from the resume.
    m_pExecutor->SetMode(CAppExecutor::MODE_UPDATE);
    RunAt(9530);
    // 9530 - 9000 = 530. The skipped pass at 9500 must not move the reference time, or the result
    // would be 30.
    EXPECT_EQ(m_pExecutor->GetFrameDelta(), 530);
}

TEST_F(Executor, StopKeepsTheStopQualifier) {
    m_pExecutor->OnStart();
    m_pExecutor->OnStop();
    EXPECT_EQ(m_pExecutor->passes.back().qualifier, CAppExecutor::QUALIFIER_STOP);
    // Like suspend and unlike start, stop leaves its qualifier set after the pass.
    EXPECT_EQ(m_pExecutor->GetModeQualifier(), CAppExecutor::QUALIFIER_STOP);
    EXPECT_EQ(m_pExecutor->GetMode(), CAppExecutor::MODE_UPDATE);
}

// --- executables ---

class CountingExecutable : public CExecutable {
public:
    // The counter behind destroyed belongs to the caller and must outlive the object, which with
    // autoDelete is gone before it could be asked.
    CountingExecutable(int runCount, int interval, unsigned char autoDelete, int* destroyed = nullptr)
        : CExecutable(CStringToKey("CountingExecutable", 0), runCount, interval, autoDelete),
          m_destroyed(destroyed) {}
    ~CountingExecutable() override {
        if (m_destroyed) ++*m_destroyed;
    }
    void OnExecute() override {
        ++executions;
        // Kept to show that the flag is set during the callback, since it is cleared again by the
        // time Run returns.
        sawExecuting = m_executing;
    }
    int executions = 0;
    unsigned char sawExecuting = 0;

private:
    int* m_destroyed;
};

TEST_F(Executor, IntervalAccumulatesFrameTime) {
    m_pExecutor->m_mode = CAppExecutor::MODE_UPDATE;
    m_pExecutor->m_frameDeltaSeconds = 0x1000;  // 62.5 ms
    // 0x8000 is half a second and each pass adds 0x1000, so eight passes fill one interval and the
    // executions fall on passes 8, 16 and 24.
    CountingExecutable every(CExecutable::InfinitelyRunning, 0x8000, 0);
    std::vector<int> executedOn;
    for (int pass = 1; pass <= 24; ++pass) {
        const int before = every.executions;
        EXPECT_EQ(every.Run(), CExecutable::RunContinues);
        if (every.executions != before) executedOn.push_back(pass);
    }
    EXPECT_EQ(executedOn, (std::vector<int>{8, 16, 24}));
    EXPECT_EQ(every.sawExecuting, 1);
    EXPECT_EQ(every.m_executing, 0);
}

TEST_F(Executor, FinishedExecutableDeletesItselfOrStays) {
    m_pExecutor->m_frameDeltaSeconds = 0x1000;
    int destroyed = 0;
    CountingExecutable* three = new CountingExecutable(3, 0x8000, 1, &destroyed);
    int result = CExecutable::RunContinues;
    int passes = 0;
    // The result is tested before the next Run, so the pointer is not used once the object has
    // deleted itself. The limit of 100 only ends the loop should that not happen.
    while (result == CExecutable::RunContinues && passes < 100) {
        result = three->Run();
        ++passes;
    }
    EXPECT_EQ(result, CExecutable::RunDeleted);
    EXPECT_EQ(passes, 24) << "deleted on the pass of its third execution";
    EXPECT_EQ(destroyed, 1);

    // On the stack, so autoDelete must be 0. A finished executable may be run again; it reports
    // RunFinished and does not execute.
    CountingExecutable kept(CExecutable::OneShot, 0, 0);
    EXPECT_EQ(kept.Run(), CExecutable::RunFinished);
    EXPECT_EQ(kept.Run(), CExecutable::RunFinished);
    EXPECT_EQ(kept.executions, 1);
}

TEST_F(Executor, RenderModeExecutesAtOnce) {
    m_pExecutor->m_mode = CAppExecutor::MODE_RENDER;
    m_pExecutor->m_frameDeltaSeconds = 0;
    // An interval of 16 seconds with a frame time of 0 would never elapse; in render mode each Run
    // executes anyway and leaves the accumulated time alone.
    CountingExecutable slow(CExecutable::InfinitelyRunning, 0x100000, 0);
    slow.Run();
    slow.Run();
    EXPECT_EQ(slow.executions, 2);
    EXPECT_EQ(slow.m_accumulatedTime, 0);
}

// --- timers ---

TEST(Timer, CountsDownAndReportsExpirations) {
    CTimer oneShot;
    EXPECT_FALSE(oneShot.IsActive());
    EXPECT_EQ(oneShot.HandleUpdate(1000), 0);
    oneShot.Set(100, 0);
    EXPECT_EQ(oneShot.HandleUpdate(60), 0);
    EXPECT_EQ(oneShot.GetTimeRemaining(), 40);
    EXPECT_EQ(oneShot.HandleUpdate(40), 1);
    EXPECT_FALSE(oneShot.IsActive());
    EXPECT_EQ(oneShot.HandleUpdate(40), 0);

    CTimer repeating;
    repeating.Set(100, 1);
    EXPECT_EQ(repeating.HandleUpdate(70), 0);
    // 30 was left, so an update of 250 expires at 30, 130 and 230. The remaining 20 comes off the
    // next period and leaves 80.
    EXPECT_EQ(repeating.HandleUpdate(250), 3);
    EXPECT_EQ(repeating.GetTimeRemaining(), 80);
    EXPECT_TRUE(repeating.IsActive());
    EXPECT_EQ(repeating.HandleUpdate(80), 1) << "reaching exactly 0 expires";
    EXPECT_EQ(repeating.GetTimeRemaining(), 100);
    // The timer starts this update with 100 left, so 2000000000 / 100 gives exactly 20000000
    // expirations from a single call.
    EXPECT_EQ(repeating.HandleUpdate(2000000000), 20000000);
    repeating.Stop();
    EXPECT_FALSE(repeating.IsActive());
    EXPECT_EQ(repeating.HandleUpdate(1000), 0);

    CTimer zeroRepeat;
    // With period 0 a repeating timer could never use up the elapsed time, so it expires once and
    // stops.
    zeroRepeat.Set(0, 1);
    EXPECT_EQ(zeroRepeat.HandleUpdate(1), 1) << "a zero period is one-shot";
    EXPECT_FALSE(zeroRepeat.IsActive());
}

}  // namespace
