/*
 * Checks the behaviour engine objects share: animation tracks and blending, searching, user
 * parameters, finalizers, duplication and reading from scene files. Some tests work on C++
 * objects, where Internal runs a block and returns the error it raised, 0 for none; others call
 * the C functions on handles and compare result codes. Values flow from a keyframe sequence
 * through a track and its controller into an Animated object, which records what was applied to
 * it. The counters in engine_harness and Animated::live are shared state, so objects have to be
 * released before a count is compared.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine3d/runtime/CkvEngineContext.h"
#include "engine3d/scene/SceneObjects.h"

namespace {

using mkm3g::Bytes;
using mkm3g::Compression;
using mkm3g::SceneFile;

// held owns one reference per entry and TearDown gives them back, after which no Animated may be
// left. An Animated created without Hold has to be owned by a held object or released by the test
// itself, or that check fails.
class Object3D : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(engine.initResult(), 0u);
        // The scene files below contain an object of the group class. With this factory the reader
        // creates an Animated for it, which is what makes the cast of a loaded root valid.
        kvFactoryRegister(KV_CLASS_GROUP, &CreateAnimated);
    }
    void TearDown() override {
        for (CkvObject3D* o : held) o->release();
        EXPECT_EQ(Animated::live, 0);
    }
    // Keeps one reference on the object until the test ends.
    template <class T> T* Hold(T* object) {
        // A new object starts with no references, so this makes the count 1, and the release in
        // TearDown destroys the object unless something else still refers to it.
        object->addRef();
        held.push_back(object);
        return object;
    }
    // Keys are pairs of a time and its values, with as many floats as components says. The track
    // comes with a controller, whose weight tests can change afterwards. Sequence and track are
    // made inside one block, so an error from either gives a nonzero code.
    CkvAnimationTrack* Track(std::vector<std::pair<int32_t, std::vector<float>>> keys, int32_t property, int32_t components,
                             float weight = 1.0f) {
        CkvAnimationTrack* t = nullptr;
        EXPECT_EQ(Internal([&] {
                      CkvKeyframeSequence* s =
                          MakeSequence(KV_INTERPOLATION_LINEAR, KV_REPEAT_CONSTANT, 1000, components, keys);
                      t = MakeTrack(s, property, weight);
                  }),
                  0);
        return Hold(t);
    }
    EngineHarness engine;
    std::vector<CkvObject3D*> held;
};

std::vector<float> Values(const Animated& a, int32_t property) {
    // Returns the first record for the property, so a test that animates one object several times
    // has to clear applied in between or it reads the old value. An empty result means that the
    // property was not applied.
    for (const auto& x : a.applied)
        if (x.property == property) return x.values;
    return {};
}

// ---- Tracks and blending ----

TEST_F(Object3D, TracksGroupByProperty) {
    Animated* a = Hold(new Animated());
    CkvAnimationTrack* t1 = Track({{0, {1, 0, 0}}}, KV_PROPERTY_TRANSLATION, 3);
    CkvAnimationTrack* s1 = Track({{0, {2}}}, KV_PROPERTY_SCALE, 1);
    CkvAnimationTrack* t2 = Track({{0, {2, 0, 0}}}, KV_PROPERTY_TRANSLATION, 3);
    CkvAnimationTrack* s3 = Track({{0, {1, 2, 3}}}, KV_PROPERTY_SCALE, 3);
    ASSERT_EQ(Internal([&] {
                  a->addAnimationTrack(t1);
                  a->addAnimationTrack(s1);
                  a->addAnimationTrack(t2);
              }),
              0);
    // The second TRANSLATION track goes in front of the first, in its group.
    EXPECT_EQ(a->getAnimationTrack(0), t2);
    EXPECT_EQ(a->getAnimationTrack(1), t1);
    EXPECT_EQ(a->getAnimationTrack(2), s1);
    // One reference is the test's own from Hold, the other the object's; the duplicate below adds
    // a third.
    EXPECT_EQ(t1->refCount(), 2);
    // A duplicate shares the tracks in the same order.
    CkvObject3D* copy = nullptr;
    ASSERT_EQ(Internal([&] { copy = Hold(a->duplicate()); }), 0);
    ASSERT_EQ(copy->getAnimationTrackCount(), 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(copy->getAnimationTrack(i), a->getAnimationTrack(i));
    EXPECT_EQ(t1->refCount(), 3);
    // The copy was the last object held, so this removes its entry. Without it TearDown would
    // release the copy a second time.
    held.pop_back();
    copy->release();
    // Attaching a track twice, or null, is refused, whereas removing an absent track or null is
    // accepted further down and does nothing.
    EXPECT_EQ(Internal([&] { a->addAnimationTrack(t1); }), KV_ERR_ILLEGAL_ARGUMENT);
    EXPECT_EQ(Internal([&] { a->addAnimationTrack(nullptr); }), KV_ERR_ILLEGAL_ARGUMENT);
    // A group's tracks must agree on the component count.
    EXPECT_EQ(Internal([&] { a->addAnimationTrack(s3); }), KV_ERR_ILLEGAL_ARGUMENT);
    EXPECT_EQ(a->getAnimationTrackCount(), 3);
    EXPECT_EQ(Internal([&] { a->getAnimationTrack(3); }), KV_ERR_RANGE);
    // Removing closes the group; a track added later starts a group at the end.
    a->removeAnimationTrack(t2);
    a->removeAnimationTrack(t1);
    a->removeAnimationTrack(t1);  // absent: nothing changes
    a->removeAnimationTrack(nullptr);
    EXPECT_EQ(t1->refCount(), 1);
    ASSERT_EQ(Internal([&] { a->addAnimationTrack(t1); }), 0);
    EXPECT_EQ(a->getAnimationTrack(0), s1);
    EXPECT_EQ(a->getAnimationTrack(1), t1);
    // Values are applied in group order, so SCALE now comes before TRANSLATION.
    ASSERT_EQ(Internal([&] { a->animate(0, -1); }), 0);
    ASSERT_EQ(a->applied.size(), 2u);
    EXPECT_EQ(a->applied[0].property, KV_PROPERTY_SCALE);
    EXPECT_EQ(a->applied[1].property, KV_PROPERTY_TRANSLATION);
}

TEST_F(Object3D, BlendingTable) {
    struct Contribution {
        int32_t property, components;
        std::vector<float> value;
        float weight;
    };
    struct Case {
        const char* what;
        std::vector<Contribution> tracks;
        int32_t property;
        std::vector<float> applied;  // empty: not applied
    };
    // A track adds its value times its weight to the sum for its property: 2 * 0.5 + 4 * 0.5 is 3,
    // while two full weights give the double and not the average. If the weights are zero
    // throughout, the property is left alone and not set to 0. A one-component scale is spread
    // over x, y and z.
    const Case cases[] = {
        {"two halves", {{KV_PROPERTY_TRANSLATION, 3, {2, 0, 0}, 0.5f}, {KV_PROPERTY_TRANSLATION, 3, {4, 0, 0}, 0.5f}},
         KV_PROPERTY_TRANSLATION, {3, 0, 0}},
        {"weights are not normalised", {{KV_PROPERTY_TRANSLATION, 3, {2, 4, 6}, 1.0f}, {KV_PROPERTY_TRANSLATION, 3, {2, 4, 6}, 1.0f}},
         KV_PROPERTY_TRANSLATION, {4, 8, 12}},
        {"weight zero adds nothing", {{KV_PROPERTY_TRANSLATION, 3, {2, 0, 0}, 0.0f}, {KV_PROPERTY_TRANSLATION, 3, {4, 0, 0}, 0.5f}},
         KV_PROPERTY_TRANSLATION, {2, 0, 0}},
        {"only weight zero: not applied", {{KV_PROPERTY_TRANSLATION, 3, {2, 0, 0}, 0.0f}}, KV_PROPERTY_TRANSLATION, {}},
        {"negative zero weight counts as zero", {{KV_PROPERTY_TRANSLATION, 3, {2, 0, 0}, -0.0f}}, KV_PROPERTY_TRANSLATION, {}},
        {"one-component scale", {{KV_PROPERTY_SCALE, 1, {2}, 1.0f}}, KV_PROPERTY_SCALE, {2, 2, 2}},
        {"one-component scale, blended", {{KV_PROPERTY_SCALE, 1, {2}, 0.5f}, {KV_PROPERTY_SCALE, 1, {4}, 0.5f}},
         KV_PROPERTY_SCALE, {3, 3, 3}},
        {"orientation", {{KV_PROPERTY_ORIENTATION, 4, {0, 0, 0, 1}, 1.0f}}, KV_PROPERTY_ORIENTATION, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object per row keeps the tracks of one case out of the next.
        Animated* a = Hold(new Animated());
        for (const Contribution& t : c.tracks) {
            CkvAnimationTrack* track = Track({{0, t.value}}, t.property, t.components);
            track->getController()->setWeight(t.weight);
            ASSERT_EQ(Internal([&] { a->addAnimationTrack(track); }), 0);
        }
        int32_t validity = 0;
        ASSERT_EQ(Internal([&] { validity = a->animate(0, -1); }), 0);
        EXPECT_EQ(validity, INT32_MAX);  // one keyframe each: nothing changes
        // No record at all is expected here, since a record of zeros would move the object to the
        // origin.
        if (c.applied.empty()) {
            EXPECT_TRUE(a->applied.empty());
            continue;
        }
        // One record even for rows with two tracks: a group is blended first and applied once. The
        // values can be compared exactly because these sums have exact float forms.
        ASSERT_EQ(a->applied.size(), 1u);
        EXPECT_EQ(Values(*a, c.property), c.applied);
    }
}

TEST_F(Object3D, AnimateValidityAndActiveControllers) {
    Animated* a = Hold(new Animated());
    CkvAnimationTrack* ramp = Track({{0, {0, 0, 0}}, {1000, {10, 0, 0}}}, KV_PROPERTY_TRANSLATION, 3);
    CkvAnimationTrack* late = Track({{0, {0, 5, 0}}}, KV_PROPERTY_TRANSLATION, 3);
    // late is active at 550 but not at 250 or 700, the three times used below.
    late->getController()->setActiveInterval(500, 600);
    ASSERT_EQ(Internal([&] {
                  a->addAnimationTrack(ramp);
                  a->addAnimationTrack(late);
              }),
              0);
    int32_t validity = 0;
    ASSERT_EQ(Internal([&] { validity = a->animate(250, -1); }), 0);
    EXPECT_EQ(validity, 0);  // the ramp changes all the time
    EXPECT_EQ(Values(*a, KV_PROPERTY_TRANSLATION), (std::vector<float>{2.5f, 0, 0}));
    a->applied.clear();
    // Both tracks count now: the ramp gives 10 * 550 / 1000 = 5.5 in x, and late adds 5 in y.
    ASSERT_EQ(Internal([&] { a->animate(550, -1); }), 0);
    EXPECT_EQ(Values(*a, KV_PROPERTY_TRANSLATION), (std::vector<float>{5.5f, 5, 0}));
    // Before the first keyframe the value holds until it is reached.
    ramp->getController()->setPosition(0.0f, 1000);
    a->applied.clear();
    // Sequence time 0 now falls on world time 1000, so at 700 the ramp still waits for its first
    // keyframe and holds for another 1000 - 700 = 300. late ended at 600 and sets no nearer limit.
    ASSERT_EQ(Internal([&] { validity = a->animate(700, -1); }), 0);
    EXPECT_EQ(validity, 300);
}

TEST_F(Object3D, EachObjectAnimatesOncePerPass) {
    Animated* root = Hold(new Animated());
    // These three are not held: their parents own them, so they go when root is released in
    // TearDown.
    Animated* left = new Animated();
    Animated* right = new Animated();
    Animated* shared = new Animated();
    left->addChild(shared);
    right->addChild(shared);
    root->addChild(left);
    root->addChild(right);
    CkvAnimationTrack* t = Track({{0, {1, 2, 3}}}, KV_PROPERTY_TRANSLATION, 3);
    ASSERT_EQ(Internal([&] { shared->addAnimationTrack(t); }), 0);
    ASSERT_EQ(Internal([&] { root->animate(0, -1); }), 0);
    // shared can be reached through left and through right, yet it is applied once: the pass
    // number stamped on it tells the second visit that this pass has been there.
    EXPECT_EQ(shared->applied.size(), 1u);
    ASSERT_EQ(Internal([&] { root->animate(0, -1); }), 0);
    EXPECT_EQ(shared->applied.size(), 2u);  // a new pass reaches it again
    // The pass numbers step over -1, the stamp of an object never animated.
    kvContext()->m_animationPass = -2;
    ASSERT_EQ(Internal([&] { root->animate(0, -1); }), 0);
    // Counting up from -2 would give -1. With that number an object not yet animated would look as
    // if this pass had already done it, so the pass goes on to 0.
    EXPECT_EQ(kvContext()->m_animationPass, 0);
    EXPECT_EQ(shared->applied.size(), 3u);
}

// CROP starts from the object's own crop, MORPH_WEIGHTS blends into its weights.
float g_morph[3];
// The fractional width and the negative height bring out the rounding and the clamping that the
// CROP check expects.
void CropOf(CkvObject3D*, float* w, float* h) {
    *w = 10.4f;
    *h = -20.6f;
}
// Returns the weight array itself, so that animation writes its result straight into g_morph.
float* MorphOf(CkvObject3D*, int32_t* count) {
    *count = 3;
    return g_morph;
}

TEST_F(Object3D, CropAndMorphWeightsStartFromTheObject) {
    // The sources stay installed until they are replaced, so they are cleared again below;
    // otherwise later tests would animate with them.
    kvSetAnimationSources(&CropOf, &MorphOf);
    Animated* a = Hold(new Animated());
    // The track gives x and y at weight 0.5, so 1 and 2 become 0.5 and 1. Width and height come
    // from CropOf: 10.4 halved would be 5.2, and the expected 5 shows that the width is reduced to
    // a whole number on the way.
    CkvAnimationTrack* crop = Track({{0, {1, 2}}}, KV_PROPERTY_CROP, 2, 0.5f);
    CkvAnimationTrack* morph = Track({{0, {0.25f, 0.5f, 1.0f}}}, KV_PROPERTY_MORPH_WEIGHTS, 3);
    // Stale values: if blending did not start from zero, the 9s would show in the sums.
    g_morph[0] = g_morph[1] = g_morph[2] = 9.0f;
    ASSERT_EQ(Internal([&] {
                  a->addAnimationTrack(crop);
                  a->addAnimationTrack(morph);
                  a->animate(0, -1);
              }),
              0);
    kvSetAnimationSources(nullptr, nullptr);
    // Not a sprite: a negative crop clamps to 0.
    EXPECT_EQ(Values(*a, KV_PROPERTY_CROP), (std::vector<float>{0.5f, 1.0f, 5.0f, 0.0f}));
    EXPECT_EQ(Values(*a, KV_PROPERTY_MORPH_WEIGHTS), (std::vector<float>{0.25f, 0.5f, 1.0f}));
    EXPECT_EQ(g_morph[2], 1.0f);
}

TEST_F(Object3D, InterfaceTracksAndAnimate) {
    SkvHandle* s = nullptr;
    SkvHandle* t = nullptr;
    // Class 12 is a keyframe sequence and 2 an animation track; later tests also create class 1,
    // an animation controller. The sequence is not initialized yet, but animating it succeeds and
    // reports INT32_MAX, as nothing on it will change.
    ASSERT_EQ(velmor_createObject(12, &s), 0u);
    ASSERT_EQ(velmor_createObject(2, &t), 0u);
    int32_t validity = 0;
    ASSERT_EQ(object3d_animate(s, 0, &validity), 0u);
    EXPECT_EQ(validity, INT32_MAX);
    EXPECT_EQ(object3d_animate(s, 0, nullptr), 0x1000Eu);
    // A sequence takes no tracks at all.
    ASSERT_EQ(keyframesequence_initialize(s, 1, 1, KV_INTERPOLATION_LINEAR), 0u);
    ASSERT_EQ(animationtrack_initialize(t, s, KV_PROPERTY_ALPHA), 0u);
    // 0x1000D is the result for an unsuitable argument, 0x1000E the one for null and 0x10007 the
    // one for an index out of range. A handle of the wrong class is thus told apart from a null
    // one.
    EXPECT_EQ(object3d_addAnimationTrack(s, t), 0x1000Du);
    EXPECT_EQ(object3d_addAnimationTrack(s, nullptr), 0x1000Eu);
    EXPECT_EQ(object3d_addAnimationTrack(s, s), 0x1000Du);  // not a track
    int32_t count = -1;
    object3d_getAnimationTrackCount(s, &count);
    EXPECT_EQ(count, 0);
    SkvHandle* got = reinterpret_cast<SkvHandle*>(1);
    EXPECT_EQ(object3d_getAnimationTrack(s, 0, &got), 0x10007u);
    object3d_removeAnimationTrack(s, t);
    velmorhandle_Release(t);
    velmorhandle_Release(s);
}

// ---- Search and references ----

TEST_F(Object3D, FindDepthFirst) {
    Animated* root = Hold(new Animated());
    Animated* child = new Animated();
    root->addChild(nullptr);  // an empty slot is skipped
    root->addChild(child);
    root->setUserID(1);
    child->setUserID(2);
    CkvAnimationTrack* t1 = Track({{0, {1, 0, 0}}}, KV_PROPERTY_TRANSLATION, 3);
    CkvAnimationTrack* t2 = Track({{0, {1, 0, 0}}}, KV_PROPERTY_TRANSLATION, 3);
    // Both tracks carry ID 7. t2 is added last but goes to the front of its group, so it is the
    // one the search meets first.
    t1->setUserID(7);
    t2->setUserID(7);
    t2->getKeyframeSequence()->setUserID(9);
    ASSERT_EQ(Internal([&] {
                  child->addAnimationTrack(t1);
                  child->addAnimationTrack(t2);
              }),
              0);
    EXPECT_EQ(root->find(1), root);
    EXPECT_EQ(root->find(2), child);
    EXPECT_EQ(root->find(7), t2);  // the first in track order
    // The search goes on through a track into its sequence, so an ID is found even where child
    // refers to it just indirectly.
    EXPECT_EQ(root->find(9), t2->getKeyframeSequence());
    EXPECT_EQ(root->find(3), nullptr);
    EXPECT_EQ(child->getReferences(0, nullptr), 2);
    EXPECT_EQ(root->getReferences(0, nullptr), 1);
    CkvObject3D* out[2] = {};
    // The result is the number of references, not of entries written: one fits, two are reported.
    // A caller can therefore ask with 0 and null first and then provide an array of the right
    // size.
    EXPECT_EQ(child->getReferences(1, out), 2);  // plain references count even when they do not fit
    EXPECT_EQ(out[0], t2);
    EXPECT_EQ(root->getReferences(2, out), 1);
    EXPECT_EQ(out[0], child);
}

TEST_F(Object3D, InterfaceFindAndReferences) {
    SkvHandle* s = nullptr;
    SkvHandle* c = nullptr;
    SkvHandle* t = nullptr;
    ASSERT_EQ(velmor_createObject(12, &s), 0u);
    ASSERT_EQ(velmor_createObject(1, &c), 0u);
    ASSERT_EQ(velmor_createObject(2, &t), 0u);
    ASSERT_EQ(keyframesequence_initialize(s, 1, 1, KV_INTERPOLATION_LINEAR), 0u);
    ASSERT_EQ(animationtrack_initialize(t, s, KV_PROPERTY_ALPHA), 0u);
    animationtrack_setController(t, c);
    object3d_setUserID(t, 5);
    object3d_setUserID(c, 6);
    int32_t id = 0;
    object3d_getUserID(c, &id);
    EXPECT_EQ(id, 6);
    SkvHandle* found = nullptr;
    ASSERT_EQ(object3d_find(t, 6, &found), 0u);
    // Two handles can lead to the same object, so identity is compared through the hash code. The
    // caller owns the handle it gets and has to release it.
    EXPECT_EQ(velmor_getHashCode(found), velmor_getHashCode(c));
    EXPECT_NE(found, c);  // a new handle of its own
    velmorhandle_Release(found);
    ASSERT_EQ(object3d_find(t, 5, &found), 0u);
    EXPECT_EQ(velmor_getHashCode(found), velmor_getHashCode(t));
    velmorhandle_Release(found);
    // Not finding the ID is a success with a null handle, which also overwrites the released
    // handle still in found.
    ASSERT_EQ(object3d_find(t, 99, &found), 0u);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(object3d_find(t, 5, nullptr), 0x1000Eu);

    int32_t count = -1;
    // With room for 0 a null array is accepted and the count alone comes back: the sequence and
    // the controller. Claiming room for 2 without an array is refused.
    ASSERT_EQ(object3d_getReferences(t, 0, nullptr, &count), 0u);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(object3d_getReferences(t, 2, nullptr, &count), 0x1000Du);
    SkvHandle* refs[1] = {};
    // One slot for two references is no error: the first, the sequence, is handed out as a handle
    // that has to be released.
    ASSERT_EQ(object3d_getReferences(t, 1, refs, &count), 0u);
    EXPECT_EQ(velmor_getHashCode(refs[0]), velmor_getHashCode(s));
    velmorhandle_Release(refs[0]);
    velmorhandle_Release(t);
    velmorhandle_Release(c);
    velmorhandle_Release(s);
}

// ---- User parameters ----

TEST_F(Object3D, UserParameters) {
    SkvHandle* h = nullptr;
    ASSERT_EQ(velmor_createObject(1, &h), 0u);
    int32_t length = 0;
    uint8_t buffer[16];
    // -1 means that there is no such parameter, as opposed to 0 for one with an empty value.
    object3d_getUserParameter(h, 3, sizeof buffer, buffer, &length);
    EXPECT_EQ(length, -1);
    object3d_getUserParameterValue(h, 0, sizeof buffer, buffer, &length);
    EXPECT_EQ(length, -1);
    ASSERT_EQ(object3d_setUserParameter(h, 3, 5, reinterpret_cast<const uint8_t*>("hello")), 0u);
    ASSERT_EQ(object3d_setUserParameter(h, 8, 2, reinterpret_cast<const uint8_t*>("ab")), 0u);
    ASSERT_EQ(object3d_setUserParameter(h, 3, 3, reinterpret_cast<const uint8_t*>("bye")), 0u);  // in place
    // Null data makes an empty parameter whatever the length says, and so does the negative length
    // below. Both are stored: they take indexes 2 and 3, which is why index 4 is still free
    // further down.
    ASSERT_EQ(object3d_setUserParameter(h, 9, 4, nullptr), 0u);
    ASSERT_EQ(object3d_setUserParameter(h, 10, -1, reinterpret_cast<const uint8_t*>("x")), 0u);
    // The filler shows how far a write goes. In bye* the last byte is untouched, so neither a
    // terminator nor a rest of the old hello reaches the buffer.
    std::memset(buffer, '*', sizeof buffer);
    object3d_getUserParameter(h, 3, sizeof buffer, buffer, &length);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "bye*");
    int32_t id = 0;
    // Index 0 still belongs to ID 3, because replacing a value does not move its entry.
    object3d_getUserParameterID(h, 0, &id);
    EXPECT_EQ(id, 3);
    object3d_getUserParameterID(h, 1, &id);
    EXPECT_EQ(id, 8);
    object3d_getUserParameter(h, 9, sizeof buffer, buffer, &length);
    EXPECT_EQ(length, 0);
    object3d_getUserParameterValue(h, 3, sizeof buffer, buffer, &length);
    EXPECT_EQ(length, 0);
    object3d_getUserParameterValue(h, -1, sizeof buffer, buffer, &length);
    EXPECT_EQ(length, -1);
    object3d_getUserParameterValue(h, 4, sizeof buffer, buffer, &length);
    EXPECT_EQ(length, -1);
    // A small buffer receives what fits; the length is still the whole value's.
    ASSERT_EQ(object3d_setUserParameter(h, 11, 10, reinterpret_cast<const uint8_t*>("0123456789")), 0u);
    std::memset(buffer, '*', sizeof buffer);
    object3d_getUserParameter(h, 11, 4, buffer, &length);
    EXPECT_EQ(length, 10);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 6), "0123**");
    std::memset(buffer, '*', sizeof buffer);
    object3d_getUserParameterValue(h, 4, 2, buffer, &length);
    EXPECT_EQ(length, 10);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "01*");
    // Size 0 is accepted without a buffer, which makes this a way to ask for the length first.
    object3d_getUserParameter(h, 11, 0, nullptr, &length);
    EXPECT_EQ(length, 10);
    object3d_removeUserParameters(h);
    object3d_getUserParameter(h, 3, sizeof buffer, buffer, &length);
    EXPECT_EQ(length, -1);
    // The list can be used again after being emptied, and the handle is then released with a
    // parameter still in it.
    ASSERT_EQ(object3d_setUserParameter(h, 3, 1, reinterpret_cast<const uint8_t*>("z")), 0u);
    velmorhandle_Release(h);
}

TEST_F(Object3D, SetUserParameterOutOfMemoryKeepsTheList) {
    CkvAnimationController* c = Hold(new CkvAnimationController());
    ASSERT_EQ(Internal([&] { c->setUserParameter(1, 3, reinterpret_cast<const uint8_t*>("abc")); }), 0);
    // A round moves the failure one allocation further. The loop needs no fixed bound: it ends
    // when k lies past the allocations that the two calls make.
    for (int64_t k = 0;; ++k) {
        engine_harness::g_failAt = engine_harness::g_allocations + k;
        const int32_t code = Internal([&] {
            c->setUserParameter(1, 5, reinterpret_cast<const uint8_t*>("hello"));
            // The ID is new in each round, because one already in the list would be replaced and
            // need no new entry.
            c->setUserParameter(static_cast<int32_t>(100 + k), 2, reinterpret_cast<const uint8_t*>("xy"));
        });
        engine_harness::g_failAt = -1;
        if (code == 0) break;
        EXPECT_EQ(code, KV_ERR_NO_MEMORY);
    }
    uint8_t b[8];
    // Parameter 1 must have survived the failed rounds and now hold the 5 bytes of hello.
    EXPECT_EQ(c->getUserParameter(1, 8, b), 5);
}

// ---- Finalizer and duplication ----

std::vector<std::string> g_finalized;
// A finalizer is a plain function and carries no data of its own, so the object to recognise is
// passed through this global. It has to be set before the release that triggers the call.
CkvRefCount* g_trackObject = nullptr;
// The pointer is compared and not followed, since the object is on its way out when this runs.
void Finalize(CkvRefCount* object) { g_finalized.push_back(object == g_trackObject ? "track" : "object"); }

TEST_F(Object3D, FinalizerRunsOnceAfterTheTracks) {
    g_finalized.clear();
    // Not given to Hold, because the test itself has to drop the last reference below.
    Animated* a = new Animated();
    a->addRef();
    CkvAnimationTrack* t = nullptr;
    ASSERT_EQ(Internal([&] {
                  t = MakeTrack(MakeSequence(KV_INTERPOLATION_LINEAR, KV_REPEAT_CONSTANT, 10, 3, {{0, {0, 0, 0}}}),
                                KV_PROPERTY_TRANSLATION);
                  // This makes a the track's sole owner, so releasing a destroys the track too.
                  a->addAnimationTrack(t);
              }),
              0);
    g_trackObject = t;
    t->registerFinalizer(&Finalize);
    a->registerFinalizer(&Finalize);
    // One release ends both objects. The tracks are let go before the object's own finalizer runs,
    // and one entry for each shows that neither ran twice.
    a->release();
    EXPECT_EQ(g_finalized, (std::vector<std::string>{"track", "object"}));

    // Through the interface, with the pointer handles hold.
    SkvHandle* h = nullptr;
    ASSERT_EQ(velmor_createObject(1, &h), 0u);
    // The object here is a controller; the label track just means that the finalizer received the
    // very pointer stored in g_trackObject.
    g_trackObject = kvHandleObject(h);
    object3d_registerFinalizer(h, &Finalize);
    g_finalized.clear();
    velmorhandle_Release(h);
    EXPECT_EQ(g_finalized, (std::vector<std::string>{"track"}));
}

TEST_F(Object3D, DuplicateCopiesContentAndSharesReferences) {
    SkvHandle* s = nullptr;
    SkvHandle* c = nullptr;
    SkvHandle* t = nullptr;
    ASSERT_EQ(velmor_createObject(12, &s), 0u);
    ASSERT_EQ(velmor_createObject(1, &c), 0u);
    ASSERT_EQ(velmor_createObject(2, &t), 0u);
    ASSERT_EQ(keyframesequence_initialize(s, 2, 1, KV_INTERPOLATION_SPLINE), 0u);
    const float v0 = 1.0f, v1 = 3.0f;
    ASSERT_EQ(keyframesequence_setKeyframe(s, 0, 0, 1, &v0), 0u);
    ASSERT_EQ(keyframesequence_setKeyframe(s, 1, 100, 1, &v1), 0u);
    ASSERT_EQ(keyframesequence_setDuration(s, 200), 0u);
    ASSERT_EQ(keyframesequence_setRepeatMode(s, KV_REPEAT_LOOP), 0u);
    ASSERT_EQ(animationtrack_initialize(t, s, KV_PROPERTY_ALPHA), 0u);
    animationtrack_setController(t, c);
    ASSERT_EQ(animationcontroller_setSpeed(c, 3.0f, 7), 0u);
    ASSERT_EQ(animationcontroller_setActiveInterval(c, 1, 9), 0u);
    object3d_setUserID(t, 42);
    ASSERT_EQ(object3d_setUserParameter(t, 1, 3, reinterpret_cast<const uint8_t*>("abc")), 0u);

    SkvHandle* td = nullptr;
    ASSERT_EQ(object3d_duplicate(t, &td), 0u);
    // The copy is an object of its own. Its sequence and controller are not copied: the hash codes
    // compared below are those of the original's.
    EXPECT_NE(velmor_getHashCode(td), velmor_getHashCode(t));
    EXPECT_EQ(velmor_getVLMCLSID(td), 2);
    int32_t id = 0, property = 0, length = 0;
    object3d_getUserID(td, &id);
    animationtrack_getTargetProperty(td, &property);
    EXPECT_EQ(id, 42);
    EXPECT_EQ(property, KV_PROPERTY_ALPHA);
    SkvHandle* got = nullptr;
    ASSERT_EQ(animationtrack_getKeyframeSequence(td, &got), 0u);
    EXPECT_EQ(velmor_getHashCode(got), velmor_getHashCode(s));
    velmorhandle_Release(got);
    ASSERT_EQ(animationtrack_getController(td, &got), 0u);
    EXPECT_EQ(velmor_getHashCode(got), velmor_getHashCode(c));
    velmorhandle_Release(got);
    // The copy's parameters are its own.
    ASSERT_EQ(object3d_setUserParameter(t, 1, 1, reinterpret_cast<const uint8_t*>("q")), 0u);
    uint8_t b[4] = {};
    // Read after the original was changed to the one byte q: a copy that shared its storage would
    // report length 1.
    object3d_getUserParameter(td, 1, sizeof b, b, &length);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(b[0], 'a');

    // A controller and a sequence copy every field.
    SkvHandle* cd = nullptr;
    ASSERT_EQ(object3d_duplicate(c, &cd), 0u);
    float speed = 0.0f, position = 0.0f, expected = 0.0f;
    int32_t end = 0;
    animationcontroller_getSpeed(cd, &speed);
    animationcontroller_getActiveIntervalEnd(cd, &end);
    // The position depends on the speed and on the reference time set with it, so equal positions
    // at world time 100 cover fields that have no check of their own here.
    animationcontroller_getPosition(cd, 100, &position);
    animationcontroller_getPosition(c, 100, &expected);
    EXPECT_EQ(speed, 3.0f);
    EXPECT_EQ(end, 9);
    EXPECT_EQ(position, expected);
    SkvHandle* sd = nullptr;
    ASSERT_EQ(object3d_duplicate(s, &sd), 0u);
    CkvKeyframeSequence* original = static_cast<CkvKeyframeSequence*>(CkvObject3D::fromHandle(s));
    CkvKeyframeSequence* copy = static_cast<CkvKeyframeSequence*>(CkvObject3D::fromHandle(sd));
    float a[4] = {}, bb[4] = {};
    EXPECT_EQ(Internal([&] {
                  // 150 lies past the last keyframe at 100 but inside the duration of 200. In a
                  // looping spline the value there depends on the keyframes on both sides of the
                  // wrap, on the duration and on the repeat mode, so equal samples cover several
                  // fields at once.
                  original->sample(150, nullptr, 4, a, 1.0f);
                  copy->sample(150, nullptr, 4, bb, 1.0f);
              }),
              0);
    EXPECT_EQ(a[0], bb[0]);
    EXPECT_EQ(copy->getRepeatMode(), KV_REPEAT_LOOP);
    EXPECT_EQ(object3d_duplicate(s, nullptr), 0x1000Eu);
    for (SkvHandle* h : {sd, cd, td, t, c, s}) velmorhandle_Release(h);
}

TEST_F(Object3D, DuplicateOutOfMemoryFreesTheCopy) {
    Animated* a = Hold(new Animated());
    CkvAnimationTrack* t = Track({{0, {1, 0, 0}}}, KV_PROPERTY_TRANSLATION, 3);
    ASSERT_EQ(Internal([&] {
                  a->addAnimationTrack(t);
                  a->setUserParameter(1, 4, reinterpret_cast<const uint8_t*>("abcd"));
                  a->setUserParameter(2, 4, reinterpret_cast<const uint8_t*>("efgh"));
              }),
              0);
    CkvObject3D* first = nullptr;
    // Made and dropped before the count is taken, so that blocks set up once by the first
    // duplicate are not mistaken for a leak. addRef followed by release destroys a new object,
    // whose count starts at 0.
    ASSERT_EQ(Internal([&] { first = a->duplicate(); }), 0);
    first->addRef();
    first->release();
    const int64_t live = engine_harness::g_live;
    for (int64_t k = 0;; ++k) {
        engine_harness::g_failAt = engine_harness::g_allocations + k;
        CkvObject3D* copy = nullptr;
        const int32_t code = Internal([&] { copy = a->duplicate(); });
        engine_harness::g_failAt = -1;
        if (code == 0) {
            EXPECT_EQ(copy->getAnimationTrack(0), t);
            EXPECT_EQ(copy->getUserParameterCount(), 2);
            copy->addRef();
            copy->release();
            EXPECT_EQ(engine_harness::g_live, live);
            break;
        }
        EXPECT_EQ(code, KV_ERR_NO_MEMORY);
        EXPECT_EQ(engine_harness::g_live, live) << "allocation " << k;
        // The test and a hold one reference each; the partial copy must have given back the one it
        // may have taken.
        EXPECT_EQ(t->refCount(), 2);
    }
}

// ---- Scene files ----

// A keyframe sequence (2), a controller (3), a track on them (4) and an
// animatable object (5) holding the track and two parameters.
Bytes AnimatedScene(Compression compression = Compression::None) {
    SceneFile f;
    f.Header(false, "animated", compression);
    f.BeginSection(compression);
    SequenceFields seq;
    seq.components = 3;
    seq.keys = {{0, {0, 0, 0}}, {1000, {10, 20, 30}}};
    // The first object added has number 2, and a body may not refer to a later object, so the
    // order of these calls matters. The type numbers are those of the file: a sequence is 19 here
    // but 12 in velmor_createObject.
    f.Add(19, SequenceBody(seq, 11));
    ControllerFields ctrl;
    ctrl.weightBits = 0x3F000000u;  // 0.5
    // World time 100 becomes the start of the sequence, so animating at 600 samples it at 500.
    ctrl.refWorld = 100;
    f.Add(1, ControllerBody(ctrl, 12));
    f.Add(2, TrackBody(2, 3, KV_PROPERTY_TRANSLATION, 13));
    // ID 7 appears twice. The reader keeps both entries, unlike setUserParameter, which replaces
    // the value of an ID it already has.
    f.Add(9, AnimatedBody(14, {4}, {{7, "seven"}, {0, ""}, {7, "again"}}));
    return f.Build();
}

TEST_F(Object3D, ReadsTheObject3DPartAndAnimates) {
    for (Compression compression : {Compression::None, Compression::ZLib}) {
        std::vector<CkvObject3D*> roots;
        ASSERT_EQ(LoadRoots(AnimatedScene(compression), roots), 0u);
        // Objects that others refer to are not roots, so just the animatable one comes back.
        ASSERT_EQ(roots.size(), 1u);
        Animated* a = static_cast<Animated*>(roots[0]);
        // LoadRoots hands over a reference, so the root goes into held directly; Hold would add
        // one too many and the object would outlive TearDown.
        held.push_back(a);
        EXPECT_EQ(a->getUserID(), 14);
        ASSERT_EQ(a->getAnimationTrackCount(), 1);
        CkvAnimationTrack* t = a->getAnimationTrack(0);
        EXPECT_EQ(t->getUserID(), 13);
        EXPECT_EQ(t->getTargetProperty(), KV_PROPERTY_TRANSLATION);
        EXPECT_EQ(t->getController()->getUserID(), 12);
        EXPECT_EQ(t->getKeyframeSequence()->getUserID(), 11);
        EXPECT_EQ(a->find(11), t->getKeyframeSequence());
        ASSERT_EQ(a->getUserParameterCount(), 3);
        uint8_t b[8] = {};
        EXPECT_EQ(a->getUserParameter(7, sizeof b, b), 5);  // the first of the repeated id
        EXPECT_EQ(std::string(reinterpret_cast<char*>(b), 5), "seven");
        EXPECT_EQ(a->getUserParameter(0, sizeof b, b), 0);
        // The second entry with ID 7 can be reached by its index, while a search by ID stops at
        // the first.
        EXPECT_EQ(a->getUserParameterValue(2, sizeof b, b), 5);
        EXPECT_EQ(a->getUserParameterID(2), 7);
        int32_t validity = 0;
        // Sequence time 500 is halfway to (10, 20, 30), which gives (5, 10, 15); the weight of 0.5
        // makes it (2.5, 5, 7.5).
        ASSERT_EQ(Internal([&] { validity = a->animate(600, -1); }), 0);
        EXPECT_EQ(validity, 0);
        EXPECT_EQ(Values(*a, KV_PROPERTY_TRANSLATION), (std::vector<float>{2.5f, 5.0f, 7.5f}));
    }
}

TEST_F(Object3D, ReadsEncodedKeyframes) {
    struct Case {
        uint8_t encoding;
        float code;
        float expected;
    };
    // Encoded components are fractions of the largest code: the value is bias + scale * code / 255
    // for encoding 1, and / 65535 for encoding 2. Both 51 / 255 and 13107 / 65535 are 0.2, giving
    // 1 + 4 * 0.2 = 1.8. The largest code gives bias + scale = 5, and code 0 gives the bias.
    for (const Case& c : {Case{1, 51.0f, 1.0f + 4.0f * 0.2f}, Case{2, 13107.0f, 1.0f + 4.0f * 0.2f},
                          Case{1, 255.0f, 5.0f}, Case{2, 0.0f, 1.0f}}) {
        SCOPED_TRACE(c.encoding * 1000 + static_cast<int>(c.code));
        SequenceFields f;
        f.encoding = c.encoding;
        f.bias = {1.0f};
        f.scale = {4.0f};
        f.first = 0;
        f.last = 0;
        f.keys = {{0, {c.code}}};
        CkvKeyframeSequence* s = Hold(new CkvKeyframeSequence());
        ASSERT_EQ(ReadBody(s, SequenceBody(f)), 0);
        float v = 0.0f;
        ASSERT_EQ(Internal([&] { s->getKeyframe(0, 1, &v); }), 0);
        EXPECT_FLOAT_EQ(v, c.expected);
    }
}

TEST_F(Object3D, RefusedBodies) {
    struct Case {
        const char* what;
        int32_t code;
        // Turns the default body, which is valid, into the refused one, so the error can be put
        // down to the edit.
        std::function<void(SequenceFields&)> edit;
    };
    const std::vector<Case> sequences = {
        {"interpolation below", KV_ERR_RANGE, [](SequenceFields& f) { f.interpolation = 175; }},
        {"interpolation above", KV_ERR_RANGE, [](SequenceFields& f) { f.interpolation = 181; }},
        {"repeat mode", KV_ERR_RANGE, [](SequenceFields& f) { f.repeat = 194; }},
        {"encoding", KV_ERR_INVALID_DATA, [](SequenceFields& f) { f.encoding = 3; }},
        {"duration 0", KV_ERR_INVALID_DATA, [](SequenceFields& f) { f.duration = 0; }},
        {"negative duration", KV_ERR_INVALID_DATA, [](SequenceFields& f) { f.duration = 0x80000000u; }},
        {"no components", KV_ERR_INVALID_DATA, [](SequenceFields& f) { f.components = 0; }},
        {"slerp of three", KV_ERR_INVALID_DATA,
         [](SequenceFields& f) {
             // Slerp works on quaternions, which have four components.
             f.interpolation = KV_INTERPOLATION_SLERP;
             f.components = 3;
         }},
        {"no keyframes", KV_ERR_INVALID_DATA, [](SequenceFields& f) { f.keyframeCount = 0; }},
        {"huge keyframe count", KV_ERR_NO_MEMORY, [](SequenceFields& f) { f.keyframeCount = 0x7FFFFFFF; }},
        // A component count whose keyframe size passes 32 bits (1 + c, 1 + 3 c).
        {"huge component count", KV_ERR_NO_MEMORY, [](SequenceFields& f) { f.components = 0x7FFFFFFF; }},
        {"huge spline component count", KV_ERR_NO_MEMORY,
         [](SequenceFields& f) {
             f.interpolation = KV_INTERPOLATION_SPLINE;
             // Three times this count is 0x80000001, so 1 + 3 * c no longer fits a signed 32-bit
             // integer. A size that wrapped could pass for a small one and lead to a block too
             // short for the data.
             f.components = 0x2AAAAAAB;
         }},
        {"huge counts of both", KV_ERR_NO_MEMORY,
         [](SequenceFields& f) {
             f.interpolation = KV_INTERPOLATION_SPLINE;
             f.components = 0x7FFFFFFF;
             f.keyframeCount = 0x7FFFFFFF;
         }},
        {"more keyframes than the body holds", KV_ERR_DATA_END, [](SequenceFields& f) { f.keyframeCount = 3; }},
        {"negative time", KV_ERR_INVALID_DATA, [](SequenceFields& f) { f.keys[1].first = -1; }},
        {"valid range", KV_ERR_RANGE, [](SequenceFields& f) { f.last = 2; }},
        {"nan value", KV_ERR_INVALID_DATA, [](SequenceFields& f) { f.keys[1].second[0] = NAN; }},
    };
    for (const Case& c : sequences) {
        SCOPED_TRACE(c.what);
        // Fresh fields and a fresh object per row, so that neither an earlier edit nor a half-read
        // body carries over.
        SequenceFields f;
        c.edit(f);
        CkvKeyframeSequence* s = Hold(new CkvKeyframeSequence());
        EXPECT_EQ(ReadBody(s, SequenceBody(f)), c.code);
    }
    // Valid objects for the bodies below to refer to. In the list passed to ReadBody the first has
    // number 2 and the second 3, as in a scene file; 0 stands for no reference.
    CkvKeyframeSequence* seq3 = Hold(new CkvKeyframeSequence());
    SequenceFields three;
    three.components = 3;
    three.keys = {{0, {1, 2, 3}}, {5, {4, 5, 6}}};
    ASSERT_EQ(ReadBody(seq3, SequenceBody(three)), 0);
    CkvAnimationController* ctrl = Hold(new CkvAnimationController());
    ASSERT_EQ(ReadBody(ctrl, ControllerBody({})), 0);

    ControllerFields negative;
    // The bit pattern of -0.5. The 0x80000000 further down is negative zero, which the file reader
    // refuses although BlendingTable sets the same weight through setWeight.
    negative.weightBits = 0xBF000000u;
    ControllerFields backwards;
    backwards.start = 10;
    backwards.end = 5;
    ControllerFields negativeZero;
    negativeZero.weightBits = 0x80000000u;
    const struct {
        const char* what;
        Bytes body;
        int32_t code;
    } others[] = {
        {"negative weight", ControllerBody(negative), KV_ERR_INVALID_DATA},
        {"interval backwards", ControllerBody(backwards), KV_ERR_INVALID_DATA},
        {"negative zero weight", ControllerBody(negativeZero), KV_ERR_INVALID_DATA},  // the float reader's rule
        {"track without sequence", TrackBody(0, 3, KV_PROPERTY_TRANSLATION), KV_ERR_INVALID_DATA},
        {"track on a controller", TrackBody(3, 3, KV_PROPERTY_TRANSLATION), KV_ERR_INVALID_DATA},
        {"controller not a controller", TrackBody(2, 2, KV_PROPERTY_TRANSLATION), KV_ERR_INVALID_DATA},
        {"property none", TrackBody(2, 3, 255), KV_ERR_INVALID_DATA},
        {"property past the last", TrackBody(2, 3, 277), KV_ERR_INVALID_DATA},
        {"component count", TrackBody(2, 3, KV_PROPERTY_ORIENTATION), KV_ERR_INVALID_DATA},
        {"forward reference", TrackBody(4, 3, KV_PROPERTY_TRANSLATION), KV_ERR_INVALID_DATA},
        {"cut body", Bytes(5, 0), KV_ERR_DATA_END},
    };
    for (const auto& c : others) {
        SCOPED_TRACE(c.what);
        // The row's text decides which object reads the body: a controller if it contains weight
        // or interval, otherwise a track. A new row has to be worded accordingly.
        const bool controller = std::string(c.what).find("weight") != std::string::npos ||
                                std::string(c.what).find("interval") != std::string::npos;
        CkvObject3D* o = controller ? static_cast<CkvObject3D*>(new CkvAnimationController())
                                    : static_cast<CkvObject3D*>(new CkvAnimationTrack());
        Hold(o);
        EXPECT_EQ(ReadBody(o, c.body, {seq3, ctrl}), c.code);
    }
    CkvAnimationTrack* ok = Hold(new CkvAnimationTrack());
    // The controller is optional and the sequence is not: 0 is accepted here in second place but
    // refused in first place in the table above.
    ASSERT_EQ(ReadBody(ok, TrackBody(2, 0, KV_PROPERTY_SCALE), {seq3, ctrl}), 0);
    EXPECT_EQ(ok->getController(), nullptr);
    EXPECT_EQ(ok->getKeyframeSequence(), seq3);

    // The Object3D part: a track the class does not animate, a parameter cut short.
    Animated* a = Hold(new Animated());
    CkvKeyframeSequence* seq1 = Hold(new CkvKeyframeSequence());
    ASSERT_EQ(ReadBody(seq1, SequenceBody(SequenceFields())), 0);
    CkvAnimationTrack* alpha = Hold(new CkvAnimationTrack());
    ASSERT_EQ(ReadBody(alpha, TrackBody(2, 3, KV_PROPERTY_ALPHA), {seq1, ctrl}), 0);
    // The track itself is valid; it is refused when it is attached, with the same code that
    // addAnimationTrack gives for an unsuitable track.
    EXPECT_EQ(ReadBody(a, AnimatedBody(1, {2}), {alpha}), KV_ERR_ILLEGAL_ARGUMENT);
    // Number 2 is a sequence this time, so the reference leads to the wrong kind of object, which
    // counts as bad data.
    EXPECT_EQ(ReadBody(Hold(new Animated()), AnimatedBody(1, {2}), {seq3}), KV_ERR_INVALID_DATA);
    Bytes cut = AnimatedBody(1, {}, {{5, "abcdef"}});
    // Removes the last byte of the value abcdef, so the body ends before the parameter does.
    cut.resize(cut.size() - 1);
    EXPECT_EQ(ReadBody(Hold(new Animated()), cut), KV_ERR_DATA_END);
    mkm3g::BodyWriter w;
    // At four bytes per reference this count needs 2^32 bytes, which is 0 in 32 bits; a size check
    // that multiplied that way would let it through.
    w.Int32(1).UInt32(0x40000000u);  // a track count the body cannot hold
    EXPECT_EQ(ReadBody(Hold(new Animated()), w.Take()), KV_ERR_DATA_END);
}

TEST_F(Object3D, DamagedScenesFailCleanly) {
    for (Compression compression : {Compression::None, Compression::ZLib}) {
        const Bytes file = AnimatedScene(compression);
        // A file with nothing but the header section, built to learn its length: that offset is
        // one of the two places where a cut leaves a whole file.
        SceneFile headerOnly;
        headerOnly.Header(false, "animated", compression);
        const size_t sectionEnd = headerOnly.Build().size();
        // A whole load first, so that the cleanup levels the reader keeps for
        // reuse exist before the blocks are counted.
        std::vector<CkvObject3D*> whole;
        ASSERT_EQ(LoadRoots(file, whole), 0u);
        for (CkvObject3D* r : whole) r->release();
        const int64_t live = engine_harness::g_live;
        // The first cut, at 0, gives an empty file, which has to be refused too.
        for (size_t cut = 0; cut < file.size(); ++cut) {
            const Bytes part(file.begin(), file.begin() + static_cast<long>(cut));
            std::vector<CkvObject3D*> roots;
            const uint32_t result = LoadRoots(part, roots);
            // Roots are released before the count whether or not the load succeeded, so whatever
            // remains is a leak.
            for (CkvObject3D* r : roots) r->release();
            // Cut right after the identifier or between sections the file is
            // whole, only shorter.
            if (cut == 12 || cut == sectionEnd) {
                EXPECT_EQ(result, 0u);
            } else {
                EXPECT_NE(result, 0u) << "cut at " << cut;
            }
            EXPECT_EQ(Animated::live, 0);
            ASSERT_EQ(engine_harness::g_live, live) << "cut at " << cut;
        }
        for (size_t at = 0; at < file.size(); ++at) {
            // Flips the low bit, the high bit and then the whole byte. A change has to be noticed
            // wherever it falls, in the compressed file as in the plain one.
            for (uint8_t mask : {0x01, 0x80, 0xFF}) {
                Bytes bad = file;
                bad[at] ^= mask;
                std::vector<CkvObject3D*> roots;
                const uint32_t result = LoadRoots(bad, roots);
                for (CkvObject3D* r : roots) r->release();
                EXPECT_NE(result, 0u) << "byte " << at << " mask " << int(mask);
                // ASSERT and not EXPECT, because one leaked block would spoil the count for the
                // rounds after it.
                ASSERT_EQ(engine_harness::g_live, live) << "byte " << at;
            }
        }
    }
}

}  // namespace
