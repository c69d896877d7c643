/*
 * Tests the pieces of the applet that work without a running module: the system event queue, the
 * key code table and the packing of accelerometer samples. The queue tests fill a local queue and
 * read it back by index. The other two call static functions of CApplet, so no test here depends
 * on state left by another.
 */
#include "platform/core/CApplet.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using Event = CSystemEventQueue::SystemEvent;

TEST(SystemEventQueue, HoldsOneLessThanItsCapacityAndDropsTheRest) {
    CSystemEventQueue queue;
    EXPECT_EQ(queue.GetCapacity(), 0);  // nothing allocated before the first event
    // Of 600 events the first 499 stay and the later ones are dropped, so index 498, the last
    // valid one, holds id 498.
    for (uint32_t i = 0; i < 600; ++i) queue.Queue(i, i + 1, i + 2);
    EXPECT_EQ(queue.GetCapacity(), 500);
    ASSERT_EQ(queue.GetCount(), 499);

    Event e;
    queue.GetEvent(e, 498);
    EXPECT_EQ(e.id, 498u);
    EXPECT_EQ(e.param1, 499u);
    EXPECT_EQ(e.param2, 500u);

    // Emptying keeps the array for the next frame.
    queue.Clear();
    EXPECT_EQ(queue.GetCount(), 0);
    EXPECT_EQ(queue.GetCapacity(), 500);
    queue.Queue(Event{7, 8, 9});
    queue.GetEvent(e, 0);
    EXPECT_EQ(e.id, 7u);

    queue.ReleaseMemory();
    EXPECT_EQ(queue.GetCapacity(), 0);
    EXPECT_EQ(queue.GetCount(), 0);
}

TEST(SystemEventQueue, AnIndexOutsideTheQueuedEventsGivesZeros) {
    CSystemEventQueue queue;
    queue.Queue(1, 2, 3);
    // With one event queued only index 0 is valid. The event starts as 5, 5, 5, so the zeros show
    // that GetEvent writes its output for a bad index too.
    for (int index : {1, 2, 499, -1}) {
        Event e{5, 5, 5};
        queue.GetEvent(e, index);
        EXPECT_EQ(e.id, 0u) << index;
        EXPECT_EQ(e.param1, 0u) << index;
        EXPECT_EQ(e.param2, 0u) << index;
    }
}

TEST(Applet, KeyTableMapsEveryRowAndNothingElse) {
    struct Row {
        int android;
        int framework;
    };
    // Within a range the offset is constant: 29 is 'a', so 41 is 'a' + 12 = 'm' and 54 is 'z'.
    // Codes without a row give 0.
    const Row rows[] = {
        {4, 12},  {7, '0'}, {16, '9'}, {19, 4},   {20, 5},   {21, 6},  {22, 7},
        {23, 11}, {29, 'a'}, {41, 'm'}, {54, 'z'}, {82, 128},
        // No row: volume keys, the gaps around the ranges, negative and large codes.
        {0, 0},   {3, 0},   {5, 0},    {6, 0},    {17, 0},   {18, 0},  {24, 0},
        {25, 0},  {28, 0},  {55, 0},   {81, 0},   {83, 0},   {-4, 0},  {1004, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(CApplet::translateKeyCode(r.android), r.framework) << r.android;
}

// A receiver sign-extends each 21-bit field.
int Field(uint64_t packed, int shift) {
    // Bit 20 is the sign of a field. 0x1F0000 has it set, so the upper 11 bits are filled in:
    // 0xFFFF0000, which is -65536.
    const uint32_t v = static_cast<uint32_t>((packed >> shift) & 0x1FFFFF);
    return (v & 0x100000) ? static_cast<int>(v | 0xFFE00000u) : static_cast<int>(v);
}

TEST(Applet, AccelerometerSamplePacksTwentyOneBitsPerAxis) {
    EXPECT_EQ(CApplet::PackAccelerometerSample(-65536, 0, 0), 0x1F0000u);
    EXPECT_EQ(CApplet::PackAccelerometerSample(0, 1, 0), uint64_t{1} << 21);
    EXPECT_EQ(CApplet::PackAccelerometerSample(0, 0, 1), uint64_t{1} << 42);
    // Every bit above 20 of an axis is cut, and bit 63 stays clear.
    EXPECT_EQ(CApplet::PackAccelerometerSample(-1, -1, -1), (uint64_t{1} << 63) - 1);

    // -0x100000 and 0xFFFFF are the lowest and highest values that 21 signed bits can hold, so the
    // round trip is tested up to both ends.
    const int axes[][3] = {{0, 0, -65536}, {65536, -65536, 32768}, {-0x100000, 0xFFFFF, -1}};
    for (const auto& a : axes) {
        const uint64_t packed = CApplet::PackAccelerometerSample(a[0], a[1], a[2]);
        EXPECT_EQ(Field(packed, 0), a[0]);
        EXPECT_EQ(Field(packed, 21), a[1]);
        EXPECT_EQ(Field(packed, 42), a[2]);
    }
}

}  // namespace
