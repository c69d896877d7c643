// Class keys, the hash table and the singleton table.
#include "support/FrameworkFixture.h"

#include "platform/core/CEvent.h"
#include "platform/core/CEventListener.h"
#include "platform/core/CHandleFactory.h"
#include "platform/core/CHash.h"
#include "platform/core/CPool.h"
#include "platform/core/CSingleton.h"
#include "platform/core/CStringToKey.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(StringToKey, KnownKeys) {
    struct Case {
        const char* name;
        unsigned char fold;
        uint32_t key;
    };
    // For one character the key is its byte XOR 0x10: 'A' is 0x41 and gives 0x51. With fold set
    // the letter is lowered to 0x61 first, so 'A' and 'a' both give 0x71.
    const Case cases[] = {
        {"", 0, 0},
        {"A", 0, 0x51},
        {"A", 1, 0x71},
        {"a", 1, 0x71},
        {"ICCore", 0, 0x02D75845},
        {"CHash", 0, 0x0017E658},
        // Bytes above 0x7F count unsigned, whatever the signedness of char.
        {"\xE9", 0, 0xE9 ^ 0x10},
    };
    for (const Case& c : cases) EXPECT_EQ(CStringToKey(c.name, c.fold), c.key) << c.name;
    // Folding goes to lower case: an upper-case name with fold 1 must meet the key of the
    // lower-case name taken as it stands.
    EXPECT_EQ(CStringToKey("ICCORE", 1), CStringToKey("iccore", 0));
}

// The framework's fixed keys are the keys of their names: a mistyped constant
// would make a lookup miss.
TEST(StringToKey, FrameworkConstantsMatchTheirNames) {
    struct Case {
        const char* name;
        uint32_t key;
    };
    const Case cases[] = {
        {"ICFileMgr", SINGLETON_FILE_MGR},
        {"ICMediaPlayer", SINGLETON_MEDIA_PLAYER},
        {"ICMoviePlayer", SINGLETON_MOVIE_PLAYER},
        {"CHandleFactory", SINGLETON_HANDLE_FACTORY},
        {"CMessagePool", SINGLETON_MESSAGE_POOL},
        {"CEventPool", SINGLETON_EVENT_POOL},
        {"CResourceFactory", SINGLETON_RESOURCE_FACTORY},
        {"CAppInfo", SINGLETON_APP_INFO},
        {"CAppProperties", SINGLETON_APP_PROPERTIES},
        {"CCrc32", SINGLETON_CRC32},
        {"CRandGen", SINGLETON_RAND_GEN},
        {"CKeyboardState", SINGLETON_KEYBOARD_STATE},
        {"CMouseState", SINGLETON_MOUSE_STATE},
        {"CTouchState", SINGLETON_TOUCH_STATE},
        {"CFontMgr", SINGLETON_FONT_MGR},
        {"CWidgetG2dDisplayProgramInfo", SINGLETON_WIDGET_DISPLAY_PROGRAM_INFO},
        {"NetStatistic", SINGLETON_NET_STATISTIC},
        {"SharedStore", SINGLETON_SHARED_STORE},
        {"CGameData", SINGLETON_GAME_DATA},
        {"COptionsMgr", SINGLETON_OPTIONS_MGR},
        {"CHighscoreMgr", SINGLETON_HIGHSCORE_MGR},
        {"CSaveGameMgr", SINGLETON_SAVE_GAME_MGR},
        {"CPool", CPool::kClassId},
        {"CEvent", CEvent::kClassId},
        {"CMessage", CMessage::kClassId},
        {"CEventListener", CEventListener::kClassId},
        {"CExecutableRegistry", CExecutableRegistry::kClassId},
        {"int8", PARAM_TYPE_INT8},
        {"uint8", PARAM_TYPE_UINT8},
        {"int16", PARAM_TYPE_INT16},
        {"uint16", PARAM_TYPE_UINT16},
        {"int32", PARAM_TYPE_INT32},
        {"uint32", PARAM_TYPE_UINT32},
        {"fixed", PARAM_TYPE_FIXED},
    };
    for (const Case& c : cases) EXPECT_EQ(CStringToKey(c.name, 0), c.key) << c.name;
    // The literals pin the ids themselves. The loop above compares a constant with a computed key,
    // so it would still pass if the key function and the constants changed together.
    EXPECT_EQ(CPool::kClassId, 0x0016699Cu);
    EXPECT_EQ(CEvent::kClassId, 0x02720394u);
    EXPECT_EQ(CMessage::kClassId, 0x7B245719u);
    EXPECT_EQ(CEventListener::kClassId, 0xA4303BB2u);
    EXPECT_EQ(CExecutableRegistry::kClassId, 0x773D40D7u);
    EXPECT_EQ(CHandleFactory::GetNameHandle("BigFileReader"), HANDLE_RESOURCE_PACK);
}

TEST(Hash, BucketCountIsOddThenPrimeAboveEight) {
    // Pairs of requested and resulting counts. Below 8 the request is only made odd, so 2 becomes
    // 3. From 8 on it is raised to a prime: 8 goes past 9, which 3 divides, to 11, and 25 goes
    // past 27 to 29.
    const unsigned cases[][2] = {{0, 1},  {1, 1},   {2, 3},   {7, 7},     {8, 11},
                                 {9, 11}, {20, 23}, {25, 29}, {150, 151}, {500, 503}};
    for (const auto& c : cases) {
        CHash hash;
        ASSERT_EQ(hash.Init(c[0], 4, 1), 1);
        EXPECT_EQ(hash.GetBucketCount(), static_cast<int>(c[1])) << "requested " << c[0];
    }
}

TEST(Hash, NewerEntryHidesOlderUntilRemoved) {
    CHash hash;
    // Init takes the requested bucket count, the number of entry blocks and whether the entry pool
    // may grow.
    ASSERT_EQ(hash.Init(20, 20, 1), 1);
    int first = 1, second = 2;
    hash.Insert(7, &first);
    hash.Insert(7, &second);

    void* value = nullptr;
    EXPECT_EQ(hash.Find(7, &value), 1);
    EXPECT_EQ(value, &second);
    // Removal by key alone takes the entry that Find would return, here the newer one, and so
    // uncovers the older.
    hash.Remove(7);
    EXPECT_EQ(hash.Find(7, &value), 1);
    EXPECT_EQ(value, &first);
    hash.Remove(7);
    // Sets a known pointer first, so that the check after the miss can tell an untouched out value
    // from one that was cleared.
    value = &first;
    EXPECT_EQ(hash.Find(7, &value), 0);
    EXPECT_EQ(value, &first) << "a miss leaves the out value untouched";
    hash.Remove(7);  // absent: nothing happens
    EXPECT_EQ(hash.Find(7, nullptr), 0);
}

TEST(Hash, RemoveByValueTakesOnlyThatEntry) {
    CHash hash;
    ASSERT_EQ(hash.Init(3, 2, 1), 1);
    int a = 0, b = 0;
    hash.Insert(5, &a);
    hash.Insert(5, &b);
    // Here a lies behind the newer b under the same key. Passing the value picks the entry to
    // unlink; a removal by key alone would have taken b.
    hash.Remove(5, &a);
    void* value = nullptr;
    ASSERT_EQ(hash.Find(5, &value), 1);
    EXPECT_EQ(value, &b);
    hash.Remove(5, &a);  // no longer there
    EXPECT_EQ(hash.Find(5, nullptr), 1);
}

TEST(Hash, WalkFindsEveryEntryAndRemoveAllEmptiesBuckets) {
    CHash hash;
    uint32_t key = 0;
    std::vector<int> values(100);
    ASSERT_EQ(hash.Init(20, 20, 1), 1);
    hash.Insert("CHash", &values[0], &key);
    EXPECT_EQ(key, 0x0017E658u);
    // With the named entry this makes 100, five times the 20 entry blocks, so the entry pool has
    // to grow. 7919 leaves 7 when divided by 23, so successive keys move on by 7 buckets and
    // spread over the table.
    for (int i = 1; i < 100; ++i) hash.Insert(static_cast<uint32_t>(i * 7919), &values[i]);

    int walked = 0;
    for (int b = 0; b < hash.GetBucketCount(); ++b) {
        for (CHashEntry* e = hash.GetTableEntry(static_cast<unsigned>(b)); e; e = e->next) {
            // An entry's bucket is its key modulo the bucket count, which is 23 for a request of
            // 20.
            EXPECT_EQ(e->key % 23, static_cast<uint32_t>(b));
            ++walked;
        }
    }
    EXPECT_EQ(walked, 100);
    EXPECT_EQ(hash.GetTableEntry(23), nullptr);

    hash.RemoveAll();
    EXPECT_EQ(hash.GetBucketCount(), 23);
    for (int b = 0; b < 23; ++b) EXPECT_EQ(hash.GetTableEntry(static_cast<unsigned>(b)), nullptr);
    // The table still works after being emptied.
    hash.Insert(1, &values[1]);
    EXPECT_EQ(hash.Find(1, nullptr), 1);
}

TEST(Hash, UninitialisedOrDestroyedTableIsInert) {
    CHash hash;
    int v = 0;
    hash.Insert(1, &v);
    EXPECT_EQ(hash.Find(1, nullptr), 0);
    hash.Remove(1);
    hash.RemoveAll();
    ASSERT_EQ(hash.Init(5, 2, 0), 1);
    hash.Destroy();
    EXPECT_EQ(hash.GetBucketCount(), 0);
    hash.Insert(1, &v);
    EXPECT_EQ(hash.Find(1, nullptr), 0);
}

TEST(Hash, FixedPoolDropsInsertsBeyondItsBlocks) {
    CHash hash;
    int v = 0;
    // Two entry blocks and no growth: keys 0 and 1 use them up, and the insert of key 2 is
    // dropped.
    ASSERT_EQ(hash.Init(5, 2, 0), 1);
    for (uint32_t k = 0; k < 3; ++k) hash.Insert(k, &v);
    EXPECT_EQ(hash.Find(0, nullptr), 1);
    EXPECT_EQ(hash.Find(1, nullptr), 1);
    EXPECT_EQ(hash.Find(2, nullptr), 0);
}

// --- singletons ---

class TestSingleton : public CSingleton {
public:
    explicit TestSingleton(uint32_t key, int* destroyed = nullptr, CSingleton* owned = nullptr)
        : CSingleton(key), m_destroyed(destroyed), m_owned(owned) {}
    // The owned singleton is deleted while this one is still in the table, because the CSingleton
    // destructor, which takes the entry out, runs after this body.
    ~TestSingleton() override {
        delete m_owned;
        if (m_destroyed) ++*m_destroyed;
    }

private:
    int* m_destroyed;
    CSingleton* m_owned;
};

using SingletonTable = FrameworkFixture;

TEST_F(SingletonTable, ConstructionEntersAndDestructionLeaves) {
    TestSingleton* s = new TestSingleton(0x1234);
    EXPECT_EQ(CSingleton::GetFromSingletonTable(0x1234), s);
    EXPECT_EQ(s->GetClassId(), 0x1234u);
    delete s;
    EXPECT_EQ(CSingleton::GetFromSingletonTable(0x1234), nullptr);
}

TEST_F(SingletonTable, DestroyingOneOfTwoUnderAKeyKeepsTheOther) {
    TestSingleton* older = new TestSingleton(0x99);
    TestSingleton* newer = new TestSingleton(0x99);
    EXPECT_EQ(CSingleton::GetFromSingletonTable(0x99), newer);
    // The older entry must be taken out by key and value. By key alone the newer one would vanish,
    // and the table would keep a pointer to the deleted object.
    delete older;
    EXPECT_EQ(CSingleton::GetFromSingletonTable(0x99), newer);
    delete newer;
    EXPECT_EQ(CSingleton::GetFromSingletonTable(0x99), nullptr);
}

// The application's destructor deletes what is left, also when a singleton owns
// (and so deletes) another one that sits next in the walk.
TEST_F(SingletonTable, ApplicationDeletesRemainingSingletons) {
    int destroyed = 0;
    // Keys 23 apart share a bucket of the 23-bucket table.
    TestSingleton* inner = new TestSingleton(5, &destroyed);
    // 28 % 23 is 5, so this owner shares bucket 5 with inner. Deleting it also deletes inner, so a
    // walk that had kept a pointer to the next entry would go on from one already gone.
    new TestSingleton(28, &destroyed, inner);
    new TestSingleton(SINGLETON_RAND_GEN, &destroyed);
    new CEventPool(5, 44, 1);

    m_pApp->DeleteAllSingletons();
    // Three, not four: inner is destroyed once by its owner and must not be deleted again by the
    // walk. The event pool does not count here and is checked by its key instead.
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(CSingleton::GetFromSingletonTable(SINGLETON_EVENT_POOL), nullptr);
    for (int b = 0; b < m_pApp->m_pSingletonTable->GetBucketCount(); ++b) {
        EXPECT_EQ(m_pApp->m_pSingletonTable->GetTableEntry(static_cast<unsigned>(b)), nullptr);
    }
}

TEST(Singleton, WithoutApplicationStaysUnregistered) {
    // This test runs without the fixture, so there is no application and no table to enter;
    // construction and destruction must both cope with that.
    ASSERT_EQ(CApplet::m_pApp, nullptr);
    TestSingleton* s = new TestSingleton(0x42);
    EXPECT_EQ(CSingleton::GetFromSingletonTable(0x42), nullptr);
    delete s;
}

}  // namespace
