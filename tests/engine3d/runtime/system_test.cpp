/*
 * Checks how engine objects are created by id and reached through counted handles. kvFactoryCreate
 * makes a bare object from an internal id, while velmor_createObject takes a public id and goes
 * through the family's create function, which wraps the new object with kvWrapHandle. Two counts
 * stay apart: a handle counts its users, the object counts the handles that hold it. The
 * EngineHandles fixture swaps two global family entries for small fakes and restores them, and the
 * fakes' live counter shows when an object is really gone.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine3d/loader/CkvXREF.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/runtime/CkvSystem.h"
#include "engine3d/runtime/EngineHarness.h"

namespace {

TEST(EngineFactory, IdsWithoutAClassGiveNull) {
    EngineHarness engine;
    ASSERT_EQ(engine.initResult(), 0u);
    // The list holds gaps inside the range 0 to 255 as well as values beyond both ends, 256 and
    // -1.
    for (int32_t id : {0, 26, 27, 30, 31, 32, 33, 34, 35, 40, 254, 256, -1}) EXPECT_EQ(kvFactoryCreate(id), nullptr) << id;
    // Every creator there is answers its own id.
    for (int32_t id = 0; id <= 255; ++id) {
        IkvSerializable* object = kvFactoryCreate(id);
        if (!object) continue;
        EXPECT_EQ(object->getClassID(), id);
        // A new object starts with no references, so it needs one addRef before release can drop
        // the last one and destroy it. Objects that never got a reference are deleted directly, as
        // below.
        EXPECT_EQ(object->refCount(), 0);
        object->addRef();
        object->release();
    }
    IkvSerializable* xref = kvFactoryCreate(255);
    ASSERT_NE(xref, nullptr);
    EXPECT_NE(dynamic_cast<CkvXREF*>(xref), nullptr);
    delete xref;
}

TEST(EngineFactory, FamiliesRegisterTheirCreatorsLater) {
    EngineHarness engine;
    ASSERT_EQ(engine.initResult(), 0u);
    // 34 has a slot of its own but no class.
    EXPECT_EQ(kvFactoryCreate(34), nullptr);
    // The cast makes the lambda return the base pointer; without it the return type would be
    // CkvXREF*.
    kvFactoryRegister(34, [] { return static_cast<IkvSerializable*>(new CkvXREF()); });
    IkvSerializable* object = kvFactoryCreate(34);
    EXPECT_NE(object, nullptr);
    delete object;
    IkvSerializable* xref = kvFactoryCreate(255);
    EXPECT_NE(xref, nullptr);
    delete xref;
    kvFactoryRegister(40, [] { return static_cast<IkvSerializable*>(new CkvXREF()); });  // ignored
    EXPECT_EQ(kvFactoryCreate(40), nullptr);
}

TEST(EngineInterfaceTables, PublicIdsAndQueryRule) {
    // Internal id -> public id of the C interface.
    const struct {
        // The mapping can't be reversed, since 10, 23 and 25 all give public id 10. An id without
        // a public class gives 0.
        int32_t internal, publicId;
    } ids[] = {{1, 1},   {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 6},   {7, 7},    {8, 20},  {9, 9},
               {10, 10}, {11, 28}, {12, 13}, {13, 15}, {14, 16}, {15, 17}, {16, 22},  {17, 25}, {18, 23},
               {19, 12}, {20, 29}, {21, 30}, {22, 31}, {23, 10}, {24, 24}, {25, 10},  {27, 8},  {28, 21},
               {29, 26}, {31, 100}, {32, 101}, {33, 14}, {0, 0},  {26, 0},  {30, 0},  {255, 0}};
    for (const auto& c : ids) EXPECT_EQ(kvPublicClassId(c.internal), c.publicId) << c.internal;

    // The public ids each class answers QueryInterface for.
    const struct {
        // Each set is the complete answer: the loop below tries 0 to 102 and expects a refusal for
        // whatever is not listed. Internal 15, for example, answers to 16 as well as to its own
        // 17, and an empty set refuses everything.
        int32_t internal;
        std::set<int32_t> accepted;
    } rules[] = {
        {1, {19, 1}},           {2, {19, 2}},           {3, {19, 3}},           {4, {19, 4}},
        {6, {19, 6}},           {7, {19, 7}},           {8, {19, 20}},          {5, {19, 27, 18, 5}},
        {9, {19, 27, 18, 9}},   {10, {19, 10}},         {23, {19, 10}},         {25, {19, 10}},
        {24, {19, 10, 24}},     {11, {19, 11, 28}},     {12, {19, 27, 18, 13}}, {13, {19, 15}},
        {14, {19, 27, 18, 16}}, {15, {19, 27, 18, 16, 17}}, {16, {19, 27, 18, 16, 22}},
        {17, {19, 27, 25}},     {18, {19, 27, 18, 23}}, {19, {19, 12}},         {20, {19, 29}},
        {21, {19, 30}},         {22, {19, 27, 18, 9, 31}}, {27, {8}},           {28, {21}},
        {29, {26}},             {31, {100}},            {32, {101}},            {33, {14}},
        {0, {}},                {26, {}},               {30, {}},               {255, {}},
    };
    for (const auto& r : rules)
        for (int32_t id = 0; id <= 102; ++id)
            EXPECT_EQ(kvClassAccepts(r.internal, id), r.accepted.count(id) == 1) << r.internal << " as " << id;

    // Table sizes, the three common slots included.
    const int32_t slots[KV_FAMILY_COUNT] = {29, 24, 31, 35, 51, 34, 28, 33, 52, 31, 32, 60, 8, 25, 53,
                                            59, 31, 12, 59, 57, 37, 45, 17, 23, 27, 30, 56, 7, 4};
    // The list is indexed by family number, so its order has to follow the family constants.
    for (int f = 0; f < KV_FAMILY_COUNT; ++f) EXPECT_EQ(g_kvFamilies[f].slots, slots[f]) << f;
}

// A stand-in object of the Transform family (internal 29, public 26).
struct FakeTransform : IkvSerializable {
    // Counts the derived fakes too, as they run the same constructor and destructor.
    static inline int live = 0;
    FakeTransform() { ++live; }
    ~FakeTransform() override { --live; }
    int32_t getClassID() const override { return 29; }
};
struct FakeWorld : FakeTransform {
    int32_t getClassID() const override { return 22; }
};

uint32_t FakeOperation(SkvHandle*) { return 42; }
void FakeInitialise(TkvOperation* table) {
    // Filling starts at 3 because the first three slots belong to the common handle operations,
    // such as Release in slot 1. The cast drops the signature, so a caller has to cast a slot back
    // before calling it.
    for (int slot = 3; slot < 17; ++slot) table[slot] = reinterpret_cast<TkvOperation>(&FakeOperation);
}
uint32_t FakeCreate(SkvHandle** out) {
    // The trap gives kvLeave a frame to return to and turns a failed allocation into a result
    // code. kvWrapHandle takes charge of the object even when it fails, so nothing is deleted
    // here.
    return kvTrap([out] {
        FakeTransform* object = new FakeTransform();
        if (kvWrapHandle(object, out) != 0) kvLeave(KV_ERR_NO_MEMORY);
    });
}

// Puts the stand-ins in place of the real Transform and World families for one test.
class EngineHandles : public ::testing::Test {
protected:
    void SetUp() override {
        // The entries are saved first because registering overwrites them in the global table.
        savedTransform = g_kvFamilies[KV_FAMILY_TRANSFORM];
        savedWorld = g_kvFamilies[KV_FAMILY_WORLD];
        kvRegisterFamily(KV_FAMILY_TRANSFORM, &FakeInitialise, &FakeCreate);
        // World gets no create function; its test builds the object and wraps it by hand.
        kvRegisterFamily(KV_FAMILY_WORLD, &FakeInitialise, nullptr);
    }
    void TearDown() override {
        g_kvFamilies[KV_FAMILY_TRANSFORM] = savedTransform;
        g_kvFamilies[KV_FAMILY_WORLD] = savedWorld;
        // The test body's harness is already destroyed here, so objects released by the engine's
        // shutdown count as gone.
        EXPECT_EQ(FakeTransform::live, 0);
    }
    SkvFamily savedTransform{};
    SkvFamily savedWorld{};
};

TEST_F(EngineHandles, SystemObjectBeforeAndAfterInitialise) {
    EXPECT_EQ(vlmNew(nullptr), 1);
    SkvSystem* system = nullptr;
    ASSERT_EQ(vlmNew(&system), 0);
    EXPECT_EQ(system->operations, system->operationList);
    EXPECT_EQ(system->refCount, 1);
    EXPECT_EQ(system->operations[0], reinterpret_cast<TkvOperation>(&velmor_addRef));
    EXPECT_EQ(system->operations[8], reinterpret_cast<TkvOperation>(&velmor_setMode));
    SkvHandle* handle = reinterpret_cast<SkvHandle*>(1);
    EXPECT_EQ(velmor_createObject(26, &handle), 0x1000Cu);
    // The missing out pointer is reported even with no engine running, so it is checked before the
    // engine state that gave 0x1000C above.
    EXPECT_EQ(velmor_createObject(26, nullptr), 14u);
    ASSERT_EQ(velmor_initialize(system, nullptr, nullptr), 0u);
    // Ids 11 and 18 are answered by QueryInterface for some classes, yet no object can be created
    // from them; the out handle is cleared.
    EXPECT_EQ(velmor_createObject(11, &handle), 1u);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(velmor_createObject(18, &handle), 1u);
    int32_t version[5];
    velmor_version(version);
    EXPECT_EQ(version[0], 2);
    EXPECT_EQ(version[1], 2);
    EXPECT_EQ(version[3], 446);
    int32_t info[10];
    velmor_sysInfo(info);
    EXPECT_EQ(info[0], 16);
    EXPECT_EQ(info[1], 0xF800);
    EXPECT_EQ(info[9], 5);
    EXPECT_EQ(velmor_addRef(system), 2);
    EXPECT_EQ(velmor_release(system), 1);
    // The last release also shuts the engine down, which is why the context is null afterwards.
    EXPECT_EQ(velmor_release(system), 0);
    EXPECT_EQ(kvContextOrNull(), nullptr);
}

TEST_F(EngineHandles, CountedRecycledAndQueried) {
    EngineHarness engine;
    ASSERT_EQ(engine.initResult(), 0u);
    SkvHandle* a = nullptr;
    ASSERT_EQ(velmor_createObject(26, &a), 0u);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->count, 1);
    EXPECT_EQ(velmor_getVLMCLSID(a), 26);
    EXPECT_EQ(a->object->refCount(), 1);
    EXPECT_EQ(reinterpret_cast<uint32_t (*)(SkvHandle*)>(a->table[3])(a), 42u);
    EXPECT_EQ(a->table[1], reinterpret_cast<TkvOperation>(&velmorhandle_Release));

    // A second handle to the same object: another record, the same hash code.
    SkvHandle* b = nullptr;
    // Wrapping the same object again adds a reference to it, while the new handle starts its own
    // count.
    ASSERT_EQ(kvWrapHandle(a->object, &b), 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(velmor_getHashCode(a), velmor_getHashCode(b));
    EXPECT_EQ(a->table, b->table);  // one table per family
    EXPECT_EQ(a->object->refCount(), 2);

    SkvHandle* q = reinterpret_cast<SkvHandle*>(1);
    EXPECT_EQ(velmorhandle_QueryInterface(a, 1, &q), 3u);
    EXPECT_EQ(q, nullptr);
    // Id 1 was refused just before; with 0x1000000 set it is accepted. The query hands back the
    // same handle with one more use, which has to be released.
    EXPECT_EQ(velmorhandle_QueryInterface(a, 0x1000001, &q), 0u);
    EXPECT_EQ(q, a);
    EXPECT_EQ(a->count, 2);
    EXPECT_EQ(velmorhandle_QueryInterface(a, 26, nullptr), 14u);
    EXPECT_EQ(velmorhandle_Release(q), 1);

    // Releasing one handle keeps the object while the other holds it; the freed
    // record is the next one handed out.
    CkvRefCount* object = a->object;
    EXPECT_EQ(velmorhandle_Release(b), 0);
    EXPECT_EQ(FakeTransform::live, 1);
    SkvHandle* c = nullptr;
    ASSERT_EQ(kvWrapHandle(object, &c), 0);
    EXPECT_EQ(c, b);
    EXPECT_EQ(velmorhandle_AddRef(c), 2);
    EXPECT_EQ(velmorhandle_Release(c), 1);
    EXPECT_EQ(velmorhandle_Release(c), 0);
    EXPECT_EQ(velmorhandle_Release(a), 0);
    EXPECT_EQ(FakeTransform::live, 0);
    EXPECT_EQ(velmor_getHashCode(nullptr), 0u);
    EXPECT_EQ(velmor_getVLMCLSID(nullptr), 0);
}

TEST_F(EngineHandles, WorldAnswersItsBasesOnly) {
    EngineHarness engine;
    ASSERT_EQ(engine.initResult(), 0u);
    SkvHandle* world = nullptr;
    ASSERT_EQ(kvWrapHandle(new FakeWorld(), &world), 0);
    SkvHandle* q = nullptr;
    EXPECT_EQ(velmorhandle_QueryInterface(world, 27, &q), 0u);
    EXPECT_EQ(q, world);
    EXPECT_EQ(world->count, 2);
    velmorhandle_Release(q);
    // Class 5 shares the bases 27 and 18 with World, but a sibling's own id is refused.
    EXPECT_EQ(velmorhandle_QueryInterface(world, 5, &q), 3u);
    EXPECT_EQ(q, nullptr);
    velmorhandle_Release(world);
}

TEST_F(EngineHandles, ObjectWithoutFamilyIsDeleted) {
    EngineHarness engine;
    ASSERT_EQ(engine.initResult(), 0u);
    SkvHandle* h = reinterpret_cast<SkvHandle*>(1);
    struct NoFamily : FakeTransform {
        int32_t getClassID() const override { return 30; }
    };
    // Id 30 has no public class and so no family. The object is destroyed all the same, so a
    // caller must not touch it after a failed wrap.
    EXPECT_EQ(kvWrapHandle(new NoFamily(), &h), 2);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(FakeTransform::live, 0);
    // Wrapping null succeeds and yields a null handle; only a missing out pointer leaves, so that
    // call needs a trap.
    EXPECT_EQ(kvWrapHandle(nullptr, &h), 0);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(kvTrap([] { kvWrapHandle(nullptr, nullptr); }), 0x1000Eu);
}

TEST_F(EngineHandles, OutOfMemoryForTheHandleDeletesTheObject) {
    EngineHarness engine;
    ASSERT_EQ(engine.initResult(), 0u);
    for (int64_t failAt = 0;; ++failAt) {
        // One engine serves all rounds, so the count restarts before each creation; the first
        // round that succeeds has gone past the last allocation.
        engine_harness::ResetCounters();
        engine_harness::g_failAt = failAt;
        SkvHandle* h = nullptr;
        const uint32_t result = velmor_createObject(26, &h);
        engine_harness::g_failAt = -1;
        if (result == 0) {
            velmorhandle_Release(h);
            break;
        }
        EXPECT_EQ(result, 0x10001u);
        EXPECT_EQ(h, nullptr);
        EXPECT_EQ(FakeTransform::live, 0);
    }
}

TEST_F(EngineHandles, LiveListReleasesWhatIsLeftAtShutdown) {
    EngineHarness engine;
    ASSERT_EQ(engine.initResult(), 0u);
    // The mode is set before the handles are created.
    velmor_setMode(3);
    SkvHandle* a = nullptr;
    SkvHandle* b = nullptr;
    ASSERT_EQ(velmor_createObject(26, &a), 0u);
    ASSERT_EQ(velmor_createObject(26, &b), 0u);
    velmorhandle_AddRef(a);
    velmorhandle_Release(b);
    EXPECT_EQ(FakeTransform::live, 1);
    // Handle a still has two uses, yet shutdown destroys its object and frees the blocks, so the
    // pointer must not be used after this.
    engine.shutDown();
    EXPECT_EQ(FakeTransform::live, 0);
    EXPECT_EQ(engine_harness::g_live, 0);
}

}  // namespace
