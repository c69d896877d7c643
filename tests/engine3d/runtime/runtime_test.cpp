/*
 * Exercises the engine's base layer from result codes and array growth up to traps, cleanup and
 * start-up. Tests that need a running engine hold an EngineHarness for their whole body; pure
 * functions run without one. Inside kvTrap a leave abandons the body, destroys what that level
 * recorded and comes back as a public result code. Static counters and the harness's block count
 * tell what was destroyed or freed, so a test has to bring Counted::live back to zero for the next
 * one.
 */
#include <gtest/gtest.h>

#include "engine3d/runtime/CkvArray.h"
#include "engine3d/runtime/CkvCleanupStack.h"
#include "engine3d/runtime/CkvEngineContext.h"
#include "engine3d/runtime/CkvRuntime.h"
#include "engine3d/runtime/EngineHarness.h"

namespace {

TEST(EngineResultCodes, MapToThePublicTable) {
    const struct {
        int32_t internal;
        uint32_t expected;
    } cases[] = {
        {0, 0},           {-2, 0x10000},    {-4, 0x10001},    {-9, 0x10002},    {-39, 0x10003},
        {-41, 0x10004},   {-1000, 0x10005}, {-1001, 0x10006}, {-1101, 0x10007}, {-1103, 0x10008},
        {-1200, 0x10008}, {-1201, 0x10009}, {-1202, 0x1000A}, {-1203, 0x1000B}, {-1300, 0x1000C},
        {-1301, 0x1000D}, {-1302, 0x1000E},
        // Reader codes come back from their -2000 offset; -2000 itself is not one.
        {-2010, static_cast<uint32_t>(-10)}, {-2007, static_cast<uint32_t>(-7)},
        {-2000, static_cast<uint32_t>(-2000)},
        // Codes outside the table pass unchanged.
        {2, 2},           {259, 259},       {-5, static_cast<uint32_t>(-5)},
    };
    for (const auto& c : cases) EXPECT_EQ(kvMapResult(c.internal), c.expected) << "code " << c.internal;
}

TEST(EngineArrays, NewCapacityPolicy) {
    // A request that fits keeps the current capacity (5 of 8 stays 8); a larger one is rounded up
    // to a power of two from the needed count alone, so 9 with 4 held gives 16.
    const struct {
        int32_t needed, current, expected;
    } cases[] = {
        {17, 16, 32}, {33, 0, 64}, {2, 0, 2}, {5, 8, 8}, {1, 0, 1}, {3, 0, 4},
        {5, 0, 8},    {9, 4, 16},  {0, 0, 0}, {16, 0, 16}, {32, 0, 32}, {1000, 10, 1024},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kvNewCapacity(c.needed, c.current), c.expected) << c.needed << ", " << c.current;
    // Zero rounds up to 1 here, while the capacity policy above answers 0 for a request of 0 with
    // 0 held.
    EXPECT_EQ(kvNextPowerOfTwo(0), 1u);
    EXPECT_EQ(kvNextPowerOfTwo(1), 1u);
    EXPECT_EQ(kvNextPowerOfTwo(3), 4u);
    EXPECT_EQ(kvNextPowerOfTwo(64), 64u);
}

TEST(EngineArrays, ResizeAppendAndCapacity) {
    EngineHarness engine;
    ASSERT_EQ(engine.initResult(), 0u);
    const uint32_t result = kvTrap([] {
        CkvArray<int32_t> a;
        a.resizeExact(5);  // above the capacity: exactly the new count
        EXPECT_EQ(a.capacity(), 5);
        EXPECT_EQ(a[4], 0);
        a.append(7);  // grows by the policy: 6 -> 8
        EXPECT_EQ(a.capacity(), 8);
        EXPECT_EQ(a.count(), 6);
        // The seventh element fits in the capacity of 8, so no growth is needed while the argument
        // refers into the array.
        a.append(a[5]);  // an element of the array itself
        EXPECT_EQ(a[6], 7);
        // A capacity below the count drops the tail: 7 elements become 3.
        a.setCapacity(3);
        EXPECT_EQ(a.count(), 3);
        // Unlike resizeExact, resize rounds by the policy, so 9 elements get room for 16.
        a.resize(9);
        EXPECT_EQ(a.capacity(), 16);
        a.shrinkToFit();
        EXPECT_EQ(a.capacity(), 9);
        a[1] = 11;
        a.removeAt(0);
        EXPECT_EQ(a[0], 11);
        EXPECT_EQ(a.count(), 8);
    });
    EXPECT_EQ(result, 0u);
}

// A heap object that counts how many exist, and an automatic one that counts its destructions.
struct Counted : CkvHeapObject {
    static inline int live = 0;
    Counted() { ++live; }
    ~Counted() override { --live; }
};
struct OnStack {
    static inline int destroyed = 0;
    ~OnStack() { ++destroyed; }
};

// At the bottom depth + 1 guards are alive, one per call, so a leave from depth 20 has to destroy
// 21 of them.
void DeepLeave(int depth, int32_t code) {
    OnStack guard;
    if (depth == 0) {
        if (code != KV_ERR_NONE) kvLeave(code);
        return;
    }
    DeepLeave(depth - 1, code);
}

TEST(EngineTrap, LeaveDestroysRecordedObjectsAndUnwindsTheStack) {
    EngineHarness engine;
    ASSERT_EQ(engine.initResult(), 0u);
    Counted* kept = nullptr;
    OnStack::destroyed = 0;
    const uint32_t result = kvTrap([&] {
        Counted* recorded = new Counted();
        kvCleanupPush(recorded);
        kept = new Counted();
        kvCleanupPush(kept);
        kvCleanupPop(kept);  // taken off: survives the leave
        DeepLeave(20, KV_ERR_RANGE);
    });
    EXPECT_EQ(result, 0x10007u);
    EXPECT_EQ(Counted::live, 1);
    EXPECT_EQ(OnStack::destroyed, 21);
    EXPECT_EQ(kvContext()->m_frameCount, 0);
    // Once popped, the object belongs to the test again and no trap will delete it.
    delete kept;
    // The trap works again afterwards, and a completed body keeps nothing recorded.
    EXPECT_EQ(kvTrap([] { return 5u; }), 5u);
    // Nobody pops this object; the trap destroys it even though its body ends normally.
    EXPECT_EQ(kvTrap([] { kvCleanupPush(new Counted()); }), 0u);
    EXPECT_EQ(Counted::live, 0);
}

TEST(EngineTrap, NestedFramesEachCatchTheirOwnLeave) {
    EngineHarness engine;
    ASSERT_EQ(engine.initResult(), 0u);
    uint32_t inner = 0;
    const uint32_t outer = kvTrap([&] {
        kvCleanupPush(new Counted());
        // The inner leave reaches the outer body only as a return value, so the outer body goes on
        // and has to leave by itself.
        inner = kvTrap([] {
            kvCleanupPush(new Counted());
            kvLeave(KV_ERR_NULL_POINTER);
        });
        EXPECT_EQ(Counted::live, 1);  // only the inner level was unwound
        kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    });
    EXPECT_EQ(inner, 0x1000Eu);
    EXPECT_EQ(outer, 0x1000Du);
    EXPECT_EQ(Counted::live, 0);
}

// Opens depth + 1 traps inside each other. Each level returns the result of the one below, so a
// refusal at the innermost travels out unchanged: Nest(5) makes six frames, Nest(6) seven.
uint32_t Nest(int depth) {
    return kvTrap([depth]() -> uint32_t { return depth == 0 ? 0u : Nest(depth - 1); });
}

TEST(EngineTrap, SixFramesNestASeventhIsRefused) {
    EngineHarness engine;
    ASSERT_EQ(engine.initResult(), 0u);
    EXPECT_EQ(Nest(5), 0u);
    EXPECT_EQ(Nest(6), 0x1000Cu);
    EXPECT_EQ(kvContext()->m_frameCount, 0);
}

TEST(EngineTrap, NoEngineMeansIllegalState) {
    EXPECT_EQ(kvContextOrNull(), nullptr);
    EXPECT_EQ(kvTrap([] {}), 0x1000Cu);
}

// Every allocation that a trap level makes can fail: the first level entered
// allocates its cleanup instance, the nested one another.
TEST(EngineTrap, AllocationFailureAtEveryStepOfANestedTrap) {
    for (int64_t failAt = 0;; ++failAt) {
        EngineHarness engine;
        ASSERT_EQ(engine.initResult(), 0u);
        // Counting restarts after start-up, so failAt picks among the trap's own allocations.
        // g_live is left as it is, because the engine's blocks still have to be freed.
        engine_harness::ResetCounters();
        engine_harness::g_failAt = failAt;
        const uint32_t result = kvTrap([] {
            kvCleanupPush(new Counted());
            const uint32_t inner = kvTrap([] {
                CkvArray<int32_t> a;
                // Forty appends take the capacity through 1, 2, 4, 8, 16, 32 and 64, so each
                // growth gets its turn to fail.
                for (int i = 0; i < 40; ++i) a.append(i);
                kvCleanupPush(new Counted());
            });
            // Without this second leave the outer trap would report success although the inner one
            // failed.
            if (inner != 0) kvLeave(KV_ERR_NO_MEMORY);
        });
        EXPECT_EQ(Counted::live, 0) << "failing allocation " << failAt;
        Counted::live = 0;
        if (result == 0) {
            // Success ends the loop, but only after indices 0 to 3 have each failed.
            EXPECT_GT(failAt, 3);
            break;
        }
        EXPECT_EQ(result, 0x10001u) << "failing allocation " << failAt;
        // The running engine owns blocks, so the count can reach zero only after shutdown.
        engine.shutDown();
        EXPECT_EQ(engine_harness::g_live, 0);
    }
}

TEST(EngineStartup, AllocationFailureAtEveryStepFailsCleanly) {
    for (int64_t failAt = 0;; ++failAt) {
        engine_harness::ResetCounters();
        engine_harness::g_live = 0;
        // Set after ResetCounters, which would put it back to -1.
        engine_harness::g_failAt = failAt;
        SkvSystem* system = nullptr;
        ASSERT_EQ(vlmNew(&system), 0);
        const uint32_t result = velmor_initialize(system, &engine_harness::Allocate, &engine_harness::Free);
        const bool done = result == 0;
        if (!done) {
            // Start-up reports a plain 2, not the 0x10001 a trap gives for a failed allocation.
            EXPECT_EQ(result, 2u);
            EXPECT_EQ(kvContextOrNull(), nullptr);
        }
        // The system object has to be released after a failed start as well; the block count is
        // checked only then.
        velmor_release(system);
        EXPECT_EQ(engine_harness::g_live, 0) << "failing allocation " << failAt;
        if (done) break;
    }
}

TEST(EngineStartup, ContextDefaults) {
    EngineHarness engine;
    ASSERT_EQ(engine.initResult(), 0u);
    CkvEngineContext* c = kvContext();
    EXPECT_EQ(c->m_minusOne, -1);
    EXPECT_EQ(c->m_appearanceSerial, 1);
    EXPECT_EQ(c->m_animationPass, 0);
    ASSERT_NE(c->m_defaultTransform, nullptr);
    EXPECT_EQ(c->m_defaultTransform->matrix, c->m_identityMatrix);
    EXPECT_EQ(c->m_defaultTransform->scale[1], 1.0f);
    EXPECT_EQ(c->m_defaultTransform->orientation[3], 1.0f);
    // A second initialise is refused.
    EXPECT_EQ(velmor_initialize(engine.system(), nullptr, nullptr), 0x1000Cu);
}

}  // namespace
