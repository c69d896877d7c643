/*
 * Checks how the allocation wrappers treat zero sizes and null, then the tracked allocator, which
 * puts guard bytes behind a block and keeps a running total of the bytes requested.
 */
#include "platform/core/np_memory.h"

#include <gtest/gtest.h>

TEST(NpMemory, ZeroSizesGiveNull) {
    EXPECT_EQ(np_malloc(0), nullptr);
    EXPECT_EQ(np_calloc(0, 4), nullptr);
    EXPECT_EQ(np_calloc(4, 0), nullptr);
    EXPECT_EQ(np_free(nullptr), nullptr);
}

TEST(MemTrack, GuardBytesAndRunningTotal) {
    const int before = memtrack_totalBytes();
    auto* block = static_cast<unsigned char*>(memtrack_allocMem(10, "a/b\\c.cpp"));
    ASSERT_NE(block, nullptr);
    const unsigned char guard[4] = {0xAA, 0xCC, 0xAA, 0xCC};
    // The guard starts right after the 10 requested bytes and is not counted: the total grows by
    // 10, not 14.
    EXPECT_EQ(np_memcmp(block + 10, guard, 4), 0);
    EXPECT_EQ(memtrack_totalBytes(), before + 10);
    memtrack_freeMem(block, __FILE__);
    EXPECT_EQ(memtrack_totalBytes(), before);
}

TEST(MemTrack, UntrackedBlockIsFreedAndTotalUnchanged) {
    const int before = memtrack_totalBytes();
    void* block = np_malloc(16);
    memtrack_freeMem(block, __FILE__);  // ASan would report a leak otherwise
    EXPECT_EQ(memtrack_totalBytes(), before);
}

TEST(MemTrack, KillPathKeepsTheFileName) {
    // Both kinds of slash separate directories, and the text after the last one is kept.
    EXPECT_STREQ(_memtrack_killPath("dir/sub\\file.cpp"), "file.cpp");
    EXPECT_STREQ(_memtrack_killPath("plain.cpp"), "plain.cpp");
}
