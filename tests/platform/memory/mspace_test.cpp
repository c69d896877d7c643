// Heap arenas in blocks the test owns: the size limits, coalescing and splitting,
// and a random stress of every operation with a consistency walk after each step
// and a pattern in every live block that must survive its neighbours' traffic.
#include "platform/memory/mspace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool Inside(const void* p, size_t bytes, const std::vector<unsigned char>& block) {
    const unsigned char* c = static_cast<const unsigned char*>(p);
    return c >= block.data() && c + bytes <= block.data() + block.size();
}

bool Aligned(const void* p, size_t alignment) { return reinterpret_cast<uintptr_t>(p) % alignment == 0; }

}  // namespace

TEST(HeapArena, CapacityLimits) {
    std::vector<unsigned char> block(8192);
    EXPECT_EQ(create_mspace(block.data(), 504), nullptr);
    // On 32-bit targets the arena's record and a first chunk fit in the smallest
    // block it takes; 64-bit words make the record larger.
    if (sizeof(void*) == 4) {
        EXPECT_NE(create_mspace(block.data(), 505), nullptr);
    }
    EXPECT_EQ(create_mspace(block.data(), 0), nullptr);
    EXPECT_EQ(create_mspace(nullptr, 4096), nullptr);
    // A block that would wrap around the address space.
    EXPECT_EQ(create_mspace(reinterpret_cast<void*>(~uintptr_t(0) - 100), 4096), nullptr);

    // An odd start: the arena begins at the next 8-byte boundary.
    mspace arena = create_mspace(block.data() + 3, 4096);
    ASSERT_NE(arena, nullptr);
    EXPECT_TRUE(Aligned(arena, 8));
    void* p = mspace_malloc(arena, 10);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(Aligned(p, 8));
    EXPECT_GE(static_cast<unsigned char*>(p), block.data() + 3);
    EXPECT_LE(static_cast<unsigned char*>(p) + 10, block.data() + 3 + 4096);
    EXPECT_EQ(mspace_check(arena), 1);
    EXPECT_EQ(destroy_mspace(arena), 0u);
}

TEST(HeapArena, FreeCoalescesAndTooLargeFails) {
    std::vector<unsigned char> block(4096);
    mspace arena = create_mspace(block.data(), 4096);
    ASSERT_NE(arena, nullptr);
    void* top = mspace_malloc_heap_report(arena);
    ASSERT_NE(top, nullptr);

    EXPECT_EQ(mspace_malloc(arena, 5000), nullptr);
    EXPECT_EQ(mspace_malloc(arena, 0xFFFFFFFFu), nullptr);
    EXPECT_EQ(mspace_calloc(arena, 0x10000, 0x10000), nullptr);
    EXPECT_EQ(mspace_check(arena), 1);

    void* a = mspace_malloc(arena, 100);
    void* b = mspace_malloc(arena, 100);
    void* guard = mspace_malloc(arena, 16);
    ASSERT_TRUE(a && b && guard);
    const size_t gap = static_cast<size_t>(static_cast<char*>(b) - static_cast<char*>(a));
    mspace_free(arena, a);
    mspace_free(arena, b);
    EXPECT_EQ(mspace_check(arena), 1);
    // The two freed neighbours are one chunk again: their combined size comes back
    // at a's address.
    void* both = mspace_malloc(arena, static_cast<unsigned>(2 * gap - sizeof(size_t)));
    EXPECT_EQ(both, a);
    mspace_free(arena, both);
    mspace_free(arena, guard);
    EXPECT_EQ(mspace_check(arena), 1);
    // Everything freed: the top chunk is whole again.
    EXPECT_EQ(mspace_malloc_heap_report(arena), top);

    // Freeing twice or freeing a foreign pointer leaves the arena intact.
    void* c = mspace_malloc(arena, 40);
    void* d = mspace_malloc(arena, 40);
    mspace_free(arena, c);
    mspace_free(arena, c);
    int outside = 0;
    mspace_free(arena, &outside);
    mspace_free(arena, nullptr);
    EXPECT_EQ(mspace_check(arena), 1);
    mspace_free(arena, d);
    EXPECT_EQ(mspace_check(arena), 1);
}

TEST(HeapArena, ReallocGrowsShrinksAndMoves) {
    std::vector<unsigned char> block(16384);
    mspace arena = create_mspace(block.data(), static_cast<unsigned>(block.size()));
    ASSERT_NE(arena, nullptr);

    char* p = static_cast<char*>(mspace_realloc(arena, nullptr, 300));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 300; ++i) p[i] = static_cast<char>(i);
    // A shrink leaving a free chunk of at least the minimum splits in place: the
    // split-off part is reused by the next request that fits it.
    char* q = static_cast<char*>(mspace_realloc(arena, p, 100));
    EXPECT_EQ(q, p);
    EXPECT_EQ(mspace_check(arena), 1);
    void* reuse = mspace_malloc(arena, 100);
    EXPECT_GT(static_cast<char*>(reuse), p);
    EXPECT_LT(static_cast<char*>(reuse), p + 300);

    // Growing past the neighbour moves the block and keeps its bytes.
    char* r = static_cast<char*>(mspace_realloc(arena, q, 2000));
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r, q);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(r[i], static_cast<char>(i));
    EXPECT_EQ(mspace_check(arena), 1);
    // A block next to top grows into it in place.
    char* s = static_cast<char*>(mspace_realloc(arena, r, 4000));
    EXPECT_EQ(s, r);
    EXPECT_EQ(mspace_realloc(arena, s, 100000), nullptr);
    EXPECT_EQ(mspace_check(arena), 1);
}

TEST(HeapArena, MemalignAndIndependentAllocations) {
    std::vector<unsigned char> block(32768);
    mspace arena = create_mspace(block.data(), static_cast<unsigned>(block.size()));
    ASSERT_NE(arena, nullptr);
    for (unsigned alignment : {8u, 16u, 24u, 64u, 256u, 1024u}) {
        void* p = mspace_memalign(arena, alignment, 100);
        ASSERT_NE(p, nullptr);
        unsigned expected = 1;
        while (expected < alignment) expected <<= 1;
        EXPECT_TRUE(Aligned(p, expected)) << alignment;
        EXPECT_EQ(mspace_check(arena), 1);
    }

    void** cleared = mspace_independent_calloc(arena, 5, 24, nullptr);
    ASSERT_NE(cleared, nullptr);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(Inside(cleared[i], 24, block));
        for (int k = 0; k < 24; ++k) EXPECT_EQ(static_cast<unsigned char*>(cleared[i])[k], 0);
        std::memset(cleared[i], 0xA0 + i, 24);
    }
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 24; ++k) EXPECT_EQ(static_cast<unsigned char*>(cleared[i])[k], 0xA0 + i);

    unsigned sizes[3] = {10, 300, 1};
    void* out[3] = {};
    ASSERT_EQ(mspace_independent_comalloc(arena, 3, sizes, out), out);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Inside(out[i], sizes[i], block));
        std::memset(out[i], 0x11 * (i + 1), sizes[i]);
    }
    // Each piece is freed on its own.
    mspace_free(arena, out[1]);
    EXPECT_EQ(mspace_check(arena), 1);
    mspace_free(arena, out[0]);
    mspace_free(arena, out[2]);
    for (int i = 0; i < 5; ++i) mspace_free(arena, cleared[i]);
    mspace_free(arena, cleared);
    EXPECT_EQ(mspace_check(arena), 1);
}

TEST(HeapArena, RandomStressKeepsEveryChunkConsistent) {
    struct Live {
        unsigned char* p;
        unsigned size;
        unsigned char fill;
    };
    std::vector<unsigned char> block(96 * 1024);
    mspace arena = create_mspace(block.data(), static_cast<unsigned>(block.size()));
    ASSERT_NE(arena, nullptr);
    void* const wholeTop = mspace_malloc_heap_report(arena);
    std::vector<Live> live;
    unsigned seed = 12345;
    unsigned char nextFill = 1;
    auto sizeOf = [&]() -> unsigned {
        // Mostly small requests, some around the small/large border, a few large.
        const unsigned kind = rand_r(&seed) % 10;
        if (kind < 6) return rand_r(&seed) % 245;
        if (kind < 9) return 200 + rand_r(&seed) % 400;
        return 1000 + rand_r(&seed) % 6000;
    };
    auto track = [&](void* p, unsigned size) {
        ASSERT_TRUE(Aligned(p, 8));
        ASSERT_TRUE(Inside(p, size, block));
        const unsigned char fill = nextFill++;
        std::memset(p, fill, size);
        live.push_back(Live{static_cast<unsigned char*>(p), size, fill});
    };
    auto intact = [&](const Live& l) {
        for (unsigned k = 0; k < l.size; ++k)
            if (l.p[k] != l.fill) return false;
        return true;
    };

    for (int step = 0; step < 4000; ++step) {
        const unsigned op = rand_r(&seed) % 100;
        if (op < 40 || live.empty()) {
            const unsigned size = sizeOf();
            if (void* p = mspace_malloc(arena, size)) track(p, size);
        } else if (op < 70) {
            const size_t i = rand_r(&seed) % live.size();
            ASSERT_TRUE(intact(live[i])) << "step " << step;
            mspace_free(arena, live[i].p);
            live.erase(live.begin() + static_cast<long>(i));
        } else if (op < 85) {
            const size_t i = rand_r(&seed) % live.size();
            ASSERT_TRUE(intact(live[i])) << "step " << step;
            const unsigned size = sizeOf();
            void* p = mspace_realloc(arena, live[i].p, size);
            if (p) {
                const unsigned kept = size < live[i].size ? size : live[i].size;
                for (unsigned k = 0; k < kept; ++k) ASSERT_EQ(static_cast<unsigned char*>(p)[k], live[i].fill);
                live.erase(live.begin() + static_cast<long>(i));
                track(p, size);
            } else {
                ASSERT_TRUE(intact(live[i]));
            }
        } else if (op < 92) {
            const unsigned alignment = 8u << (rand_r(&seed) % 7);
            const unsigned size = sizeOf();
            if (void* p = mspace_memalign(arena, alignment, size)) {
                ASSERT_TRUE(Aligned(p, alignment));
                track(p, size);
            }
        } else if (op < 96) {
            const unsigned count = 1 + rand_r(&seed) % 6;
            const unsigned size = sizeOf();
            void** array = mspace_independent_calloc(arena, count, size, nullptr);
            if (array) {
                for (unsigned i = 0; i < count; ++i) {
                    for (unsigned k = 0; k < size; ++k) ASSERT_EQ(static_cast<unsigned char*>(array[i])[k], 0);
                    track(array[i], size);
                }
                track(array, count * static_cast<unsigned>(sizeof(void*)));
                std::memcpy(live.back().p, array, 0);
            }
        } else {
            unsigned sizes[4];
            const unsigned count = 1 + rand_r(&seed) % 4;
            for (unsigned i = 0; i < count; ++i) sizes[i] = sizeOf();
            void* out[4];
            if (mspace_independent_comalloc(arena, count, sizes, out))
                for (unsigned i = 0; i < count; ++i) track(out[i], sizes[i]);
        }
        ASSERT_EQ(mspace_check(arena), 1) << "step " << step << " op " << op;
    }
    for (const Live& l : live) {
        ASSERT_TRUE(intact(l));
        mspace_free(arena, l.p);
        ASSERT_EQ(mspace_check(arena), 1);
    }
    // With everything freed the arena coalesced back into its single top chunk.
    EXPECT_EQ(mspace_malloc_heap_report(arena), wholeTop);
    EXPECT_NE(mspace_malloc(arena, 90 * 1024), nullptr);
}
