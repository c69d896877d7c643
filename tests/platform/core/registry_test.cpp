// Registries: priority order, queries, the executable pass, the handle accelerator
// and generated handles.
#include "support/FrameworkFixture.h"

#include "platform/core/CHandleFactory.h"
#include "platform/core/CRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Two elements of equal priority carry this class id, so a class query has a tie to settle.
constexpr uint32_t kSharedClass = 0x5150;

// Logs its tag on each run, so the log is the order of execution. The log vector is borrowed and
// must outlive the step.
class Step : public CExecutable {
public:
    // The defaults suit steps that are locals of a test. A step given autoDelete 1 must come from
    // new, because the registry pass deletes it.
    Step(std::vector<int>* log, int tag, int runCount = InfinitelyRunning, unsigned char autoDelete = 0)
        : CExecutable(CStringToKey("Step", 0), runCount, 0, autoDelete), m_log(log), m_tag(tag) {}
    void OnExecute() override {
        m_log->push_back(m_tag);
        // Calling an empty std::function throws, hence the check. The tag is logged first, so a
        // step stands in the log before anything its hook posts.
        if (onRun) onRun();
    }
    std::function<void()> onRun;

private:
    std::vector<int>* m_log;
    int m_tag;
};

// The list ends at a sentinel, not at null, so the loop asks IsSentinel. An empty registry gives
// an empty vector.
std::vector<int> PrioritiesFirstToLast(const CRegistry& r) {
    std::vector<int> out;
    for (CRegistryElement* e = r.GetFirst(); !r.IsSentinel(e); e = e->m_pNext) out.push_back(e->m_priority);
    return out;
}

class Registry : public FrameworkFixture {
protected:
    // Elements are owned here so every test cleans up the same way.
    CRegistryElement* Element(uint32_t handle, CClass* data, uint32_t classId, int priority) {
        // TearDown deletes what is made here. An element that a pass deletes itself must therefore
        // be created with plain new, or it would be deleted twice.
        m_elements.push_back(new CRegistryElement(handle, data, classId, priority));
        return m_elements.back();
    }
    void TearDown() override {
        for (CRegistryElement* e : m_elements) delete e;
        FrameworkFixture::TearDown();
    }
    std::vector<CRegistryElement*> m_elements;
};

TEST_F(Registry, OrderedByPriorityOldestRunsFirstAmongEquals) {
    std::vector<int> log;
    Step s1(&log, 1), s2(&log, 2), s3(&log, 3), s4(&log, 4);
    CExecutableRegistry registry;
    registry.Add(Element(11, &s1, kSharedClass, 5));
    registry.Add(Element(12, &s2, 0x77, 1));
    registry.Add(Element(13, &s3, kSharedClass, 5));
    registry.Add(Element(14, &s4, 0x77, 9));
    EXPECT_EQ(PrioritiesFirstToLast(registry), (std::vector<int>{1, 5, 5, 9}));
    // From first to last the handles are now 12, 13, 11, 14, with priorities 1, 5, 5, 9.
    EXPECT_EQ(registry.GetFirst()->m_pNext->m_handle, 13u) << "the newer of equal priorities nearer the first end";

    // The pass starts at the last end, so the highest priority runs first: handles 14, 11, 13, 12,
    // which log 4, 1, 3, 2.
    registry.OnExecute();
    EXPECT_EQ(log, (std::vector<int>{4, 1, 3, 2}));

    CRegistryElement* found = nullptr;
    // Handles 11 and 13 both match; the query gives the older, the same one the pass reaches
    // first.
    ASSERT_EQ(registry.QueryClassId(kSharedClass, &found), 1);
    EXPECT_EQ(found->m_handle, 11u);
    ASSERT_EQ(registry.QueryClassIdAndHandle(kSharedClass, 13, &found), 1);
    EXPECT_EQ(found->m_handle, 13u);
    // Handle 13 exists, but under the other class. Both must match, and a miss sets the out
    // pointer to null.
    EXPECT_EQ(registry.QueryClassIdAndHandle(0x77, 13, &found), 0);
    EXPECT_EQ(found, nullptr);
    // These elements stay allocated after RemoveAll: the loop below still reads them, and TearDown
    // deletes them.
    registry.RemoveAll();
    for (CRegistryElement* e : m_elements) EXPECT_FALSE(e->IsLinked());
}

TEST_F(Registry, EmptiedListEndsAtTheSentinel) {
    CRegistry registry;
    CRegistryElement* only = Element(3, nullptr, 0x10, 7);
    registry.Add(only);
    EXPECT_EQ(registry.Remove(only), 1);
    EXPECT_TRUE(registry.IsEmpty());
    EXPECT_TRUE(registry.IsSentinel(registry.GetFirst()));
    EXPECT_TRUE(registry.IsSentinel(registry.GetLast()));
    EXPECT_EQ(registry.Remove(only), 0) << "an element in no list is left alone";

    // Starts non-null, so the null below shows that the failed query itself cleared it.
    CRegistryElement* found = only;
    EXPECT_EQ(registry.QueryHandle(3, &found), 0);
    EXPECT_EQ(found, nullptr);
    found = only;
    EXPECT_EQ(registry.Query(0, 0, &found), 0);
    EXPECT_EQ(found, only) << "a query for nothing leaves the out pointer alone";
}

TEST_F(Registry, PassRemovesSelfDeletedAndSkipsDataless) {
    std::vector<int> log;
    CExecutableRegistry registry;
    Step kept(&log, 1, CExecutable::OneShot, 0);
    registry.Add(Element(1, &kept, 0, 5));
    registry.Add(Element(2, nullptr, 0, 6));  // no data and no resource behind it
    // Not made through Element, since the pass deletes both this element and its auto-delete step.
    CRegistryElement* posted = new CRegistryElement(3, new Step(&log, 3, CExecutable::OneShot, 1), 0, 7);
    registry.Add(posted);

    registry.OnExecute();
    // Priority 7 logs 3, priority 6 has nothing to run, and priority 5 logs 1.
    EXPECT_EQ(log, (std::vector<int>{3, 1}));
    CRegistryElement* found = nullptr;
    EXPECT_EQ(registry.QueryHandle(3, &found), 0) << "the finished one-shot left with its element";
    EXPECT_EQ(registry.QueryHandle(1, &found), 1) << "finished without auto-delete stays";

    // The kept step is still linked but has used up its single run, so the log does not grow.
    registry.OnExecute();
    EXPECT_EQ(log.size(), 2u);
    // kept is declared after the registry and so is destroyed before it; the list is emptied while
    // the step still exists.
    registry.RemoveAll();
}

// An executable posted during a pass runs in the same pass only when it lands on
// the part of the list not yet visited.
TEST_F(Registry, PostedDuringPassRunsOnlyInUnvisitedPart) {
    std::vector<int> log;
    CExecutableRegistry registry;
    Step poster(&log, 50, CExecutable::OneShot, 0);
    // The pass moves towards lower priorities and stands at 50 when this runs. Element 60 lands
    // behind it and waits for the next pass, while 40 lands ahead and runs in this one.
    poster.onRun = [&] {
        registry.Add(new CRegistryElement(60, new Step(&log, 60, CExecutable::OneShot, 1), 0, 60));
        registry.Add(new CRegistryElement(40, new Step(&log, 40, CExecutable::OneShot, 1), 0, 40));
    };
    registry.Add(Element(50, &poster, 0, 50));

    registry.OnExecute();
    EXPECT_EQ(log, (std::vector<int>{50, 40}));
    registry.OnExecute();
    // The second pass adds just 60: the poster and 40 were one-shots and are finished.
    EXPECT_EQ(log, (std::vector<int>{50, 40, 60}));
    registry.RemoveAll();
}

TEST_F(Registry, AcceleratedQueriesAnswerFromTheHash) {
    CRegistry registry;
    CRegistryElement* early = Element(0x100, nullptr, 0xA, 5);
    registry.Add(early);  // present before the accelerator arrives
    CRegistryAccelerateHandleQuery* accelerator = new CRegistryAccelerateHandleQuery();
    ASSERT_EQ(accelerator->Init(150, 50), 1);
    // The bucket count need not equal the first argument: 150 gives 151, which is prime.
    EXPECT_EQ(accelerator->m_hash.GetBucketCount(), 151);
    // Setting the accelerator has to take in the elements already linked, or the query for 0x100
    // below would miss early.
    registry.SetAccelerator(accelerator);

    CRegistryElement* older = Element(0x200, nullptr, 0xB, 5);
    CRegistryElement* newer = Element(0x200, nullptr, 0xC, 5);
    registry.Add(older);
    registry.Add(newer);

    CRegistryElement* found = nullptr;
    ASSERT_EQ(registry.QueryHandle(0x100, &found), 1);
    EXPECT_EQ(found, early);
    // Both elements share handle and priority. The hash prefers the newer, whereas a class query
    // prefers the oldest of equals, so the two kinds of query settle ties in opposite ways.
    ASSERT_EQ(registry.QueryHandle(0x200, &found), 1);
    EXPECT_EQ(found, newer) << "the hash gives the newest element of a handle";
    // The older element has both this class and this handle, yet the query misses: the hash offers
    // the newer one, whose class is 0xC. A duplicate handle thus hides the older element from this
    // query.
    EXPECT_EQ(registry.QueryClassIdAndHandle(0xB, 0x200, &found), 0);
    EXPECT_EQ(found, nullptr);
    ASSERT_EQ(registry.QueryClassId(0xB, &found), 1);
    EXPECT_EQ(found, older);
    EXPECT_EQ(accelerator->m_busy, 0);

    // Removing the newer element must leave the older one reachable, not a
    // stale entry for the removed one.
    EXPECT_EQ(registry.Remove(newer), 1);
    ASSERT_EQ(registry.QueryHandle(0x200, &found), 1);
    EXPECT_EQ(found, older);

    // The hash has to be emptied along with the list, or these queries would return elements that
    // are no longer linked.
    registry.RemoveAll();
    EXPECT_EQ(registry.QueryHandle(0x100, &found), 0);
    EXPECT_EQ(registry.QueryHandle(0x200, &found), 0);
}

TEST_F(Registry, HandlesFromNamesAndFromTheCounter) {
    // Name handles have the top bit set. Counter handles have it clear and the next bit set, so
    // the two kinds cannot collide.
    EXPECT_EQ(CHandleFactory::GetNameHandle("GameApp"), CStringToKey("GameApp", 0) | 0x80000000u);
    EXPECT_EQ(CHandleFactory::GetNewHandle(), 0x40000001u);
    EXPECT_EQ(CHandleFactory::GetNewHandle(), 0x40000002u);
    CHandleFactory* factory = CHandleFactory::GetInstance();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(m_pApp->m_pHandleFactory, factory);
    EXPECT_EQ(CSingleton::GetFromSingletonTable(SINGLETON_HANDLE_FACTORY), factory);

    // The next count is 0x3FFFFFFF, giving 0x7FFFFFFF. The one after wraps to 0 and gives
    // 0x40000000, instead of spilling into the top bit that marks name handles.
    factory->m_counter = 0x3FFFFFFE;
    EXPECT_EQ(factory->CreateHandle(), 0x7FFFFFFFu);
    EXPECT_EQ(factory->CreateHandle(), 0x40000000u);

    // Deleting the factory also clears the application's pointer to it, which lets the next
    // request create a fresh one.
    delete factory;
    EXPECT_EQ(m_pApp->m_pHandleFactory, nullptr);
    EXPECT_EQ(CHandleFactory::GetNewHandle(), 0x40000001u) << "a new factory counts from 1";
}

// A plain TEST, so no fixture sets up an application. Handle 0 then means failure; it cannot be
// mistaken for a counter handle, which has bit 30 set.
TEST(RegistryWithoutApplication, HandleFactoryNeedsAnApplication) {
    EXPECT_EQ(CHandleFactory::GetInstance(), nullptr);
    EXPECT_EQ(CHandleFactory::GetNewHandle(), 0u);
}

TEST_F(Registry, SceneElementBuildsAndTearsDownItsSubRegistries) {
    CSceneElement scene;
    ASSERT_EQ(scene.Initialize(), 1);
    CRegistryElement* visuals = nullptr;
    ASSERT_EQ(scene.QueryClassIdAndHandle(CRegistry::kClassId, CSceneElement::kVisualsHandle, &visuals), 1);
    // The cast relies on the query above having matched CRegistry's class id.
    CRegistry* sub = static_cast<CRegistry*>(visuals->m_pData);
    std::vector<int> log;
    // The test keeps no pointer to this element or its step; tearing down the scene has to dispose
    // of both. Do not use visuals or sub after Destroy.
    sub->Add(new CRegistryElement(1, new Step(&log, 1), 0, 5));
    scene.Destroy();
    EXPECT_TRUE(scene.IsEmpty());
    EXPECT_EQ(scene.m_initialized, 0);
}

}  // namespace
