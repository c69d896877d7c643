// Object pools: block order, recycling, growth by overflow pools and their removal.
#include "platform/core/CPool.h"

#include <gtest/gtest.h>

namespace {

// Delete takes a CClass pointer. The raw blocks in these tests hold no constructed object, so the
// result may only be handed back, not used as one.
CClass* AsBlock(void* p) { return static_cast<CClass*>(p); }

TEST(Pool, HandsOutAreaInOrderThenGrowsAndShrinks) {
    CPool pool(2, 44, 1);
    ASSERT_GE(pool.GetBlockSize(), 44u);
    void* a = pool.New(44);
    void* b = pool.New(44);
    ASSERT_NE(a, nullptr);
    // Steps by the pool's own block size, which may be larger than the 44 bytes asked for.
    EXPECT_EQ(static_cast<char*>(b), static_cast<char*>(a) + pool.GetBlockSize());
    EXPECT_EQ(pool.GetOverflowPool(), nullptr);

    void* c = pool.New(44);
    ASSERT_NE(c, nullptr);
    CPool* overflow = pool.GetOverflowPool();
    ASSERT_NE(overflow, nullptr);
    EXPECT_TRUE(overflow->Owns(c));
    EXPECT_EQ(overflow->GetParentPool(), &pool);
    EXPECT_EQ(overflow->GetBlockCount(), 2u);

    // Returned through the first pool although the block belongs to the overflow pool. That pool
    // is deleted by this call, so overflow must not be used from here on.
    pool.Delete(AsBlock(c));
    EXPECT_EQ(pool.GetOverflowPool(), nullptr) << "an emptied overflow pool removes itself";
    pool.Delete(AsBlock(a));
    pool.Delete(AsBlock(b));
}

TEST(Pool, ReturnedBlockIsHandedOutNext) {
    CPool pool(4, 16, 0);
    void* a = pool.New(16);
    void* b = pool.New(16);
    pool.Delete(AsBlock(a));
    pool.Delete(AsBlock(b));
    EXPECT_EQ(pool.New(16), b);
    EXPECT_EQ(pool.New(16), a);
}

TEST(Pool, FixedPoolRunsOutAndRefusesOversizeRequests) {
    CPool pool(2, 20, 0);
    EXPECT_EQ(pool.New(pool.GetBlockSize() + 1), nullptr) << "a block too small for the request";
    void* a = pool.New(20);
    void* b = pool.New(20);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(pool.New(20), nullptr);
    EXPECT_EQ(pool.GetOverflowPool(), nullptr);

    // A return beyond the blocks handed out cannot push past the free stack.
    pool.Delete(AsBlock(a));
    pool.Delete(AsBlock(b));
    // After a and b the free stack is full. If this extra return were pushed, a could be handed
    // out twice and the last New below would not give null.
    pool.Delete(AsBlock(a));
    EXPECT_EQ(pool.New(20), b);
    EXPECT_EQ(pool.New(20), a);
    EXPECT_EQ(pool.New(20), nullptr);

    pool.Delete(nullptr);
    CPool empty;
    EXPECT_EQ(empty.New(1), nullptr);
}

TEST(Pool, MiddleOfChainTakesItsBlockBackAndStays) {
    // One block per pool, so each New after the first adds a link: pool, middle, last.
    CPool pool(1, 8, 1);
    void* a = pool.New(8);
    void* b = pool.New(8);
    void* c = pool.New(8);
    CPool* middle = pool.GetOverflowPool();
    ASSERT_NE(middle, nullptr);
    CPool* last = middle->GetOverflowPool();
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(middle->Owns(b));
    ASSERT_TRUE(last->Owns(c));

    // The middle pool is empty now but stays because last hangs from it; the next New takes its
    // free block instead of making the chain longer.
    pool.Delete(AsBlock(b));
    EXPECT_EQ(pool.GetOverflowPool(), middle);
    EXPECT_EQ(middle->GetOverflowPool(), last);
    EXPECT_EQ(pool.New(8), b);

    // Emptying the chain from its end removes both overflow pools in turn.
    pool.Delete(AsBlock(c));
    EXPECT_EQ(middle->GetOverflowPool(), nullptr);
    pool.Delete(AsBlock(b));
    EXPECT_EQ(pool.GetOverflowPool(), nullptr);
    pool.Delete(AsBlock(a));
}

TEST(Pool, AnOverflowPoolThatEmptiedBeforeItsOwnOverflowGoesWithIt) {
    CPool pool(1, 8, 1);
    void* a = pool.New(8);
    void* b = pool.New(8);
    void* c = pool.New(8);
    CPool* middle = pool.GetOverflowPool();
    ASSERT_NE(middle, nullptr);
    ASSERT_TRUE(middle->Owns(b));
    // The middle pool empties first and stays while it has an overflow; when the
    // last pool empties, both go.
    pool.Delete(AsBlock(b));
    EXPECT_EQ(pool.GetOverflowPool(), middle);
    // Removing the last pool lets its parent go as well, since that one was already empty.
    pool.Delete(AsBlock(c));
    EXPECT_EQ(pool.GetOverflowPool(), nullptr);
    pool.Delete(AsBlock(a));
}

TEST(Pool, DestructorFreesOverflowChainWithBlocksOut) {
    CPool* pool = new CPool(1, 8, 1);
    for (int i = 0; i < 4; ++i) ASSERT_NE(pool->New(8), nullptr);
    delete pool;  // the sanitizer reports any overflow pool left behind
}

class Counted : public CClass {
public:
    explicit Counted(int* destroyed) : m_destroyed(destroyed) {}
    ~Counted() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

TEST(ManagedPool, DeleteAllDestroysEveryLiveObject) {
    int destroyed = 0;
    CManagedPool pool(7, 2, sizeof(Counted), 1);
    Counted* objects[5];
    for (Counted*& o : objects) o = new (pool.New(sizeof(Counted))) Counted(&destroyed);

    // Delete gives back the memory only. The destructor is called by hand, and the count of 1
    // shows that it is not run a second time.
    objects[1]->~Counted();
    pool.Delete(objects[1]);
    EXPECT_EQ(destroyed, 1);

    pool.DeleteAll();
    // One destroyed by hand plus four live ones. The block returned earlier must be skipped, or
    // its object would be destroyed twice.
    EXPECT_EQ(destroyed, 5);
    EXPECT_EQ(pool.GetOverflowPool(), nullptr) << "every overflow block came back";

    // The counter is declared before the pool and so outlives it, which matters because the pool's
    // destructor still counts through that pointer.
    new (pool.New(sizeof(Counted))) Counted(&destroyed);
    // The destructor destroys what is still live.
}

}  // namespace
