// Animatable objects on engine nodes: the channel-binding stream, the weighted
// blend of every playing instance per channel, and what each kind writes into its
// node.
#include "AnimationFixtures.h"
#include "EngineScene.h"

#include <cmath>
#include <memory>

#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvNode.h"

namespace {

namespace Format = AnimationFormat;

// The same hash that EngineScene::New gives a named node as its user id, so an id written into a
// stream finds the node created under that name.
int32_t Id(const char* name) { return CVelmor::GenerateUserID(name); }

// The block and the stream over it die on return, so the object has to take all it needs from them
// while it is constructed. An empty stream is passed as a null pointer with length 0.
std::unique_ptr<AnimatableVelmorObject> Bind(const Group& group, const Bytes& stream) {
    std::vector<char> block(stream.begin(), stream.end());
    JDataInputStream in(block.empty() ? nullptr : block.data(), static_cast<int>(block.size()),
                        JDataInputStream::kCurrentVersion);
    return std::make_unique<AnimatableVelmorObject>(group, &in);
}

// Adds to the root a group (Body), a group with a mesh under it (Holder and Skin) and a camera
// (Eye). Skin has a parent of its own so that a test can see what a mesh's channel does one level
// up.
class AnimatableTest : public EngineScene {
protected:
    void SetUp() override {
        // Must come first: it starts the engine and creates m_root, under which the nodes below
        // are hung.
        EngineScene::SetUp();
        m_body = Child(m_root, kGroup, "Body");
        m_holder = Child(m_root, kGroup, "Holder");
        m_skin = Child(m_holder, kMesh, "Skin");
        m_eye = Child(m_root, kCamera, "Eye");
    }
    // Takes things down in the reverse order of use: the instances go before the object that
    // played them, and the object goes before the base class releases the node handles and deletes
    // the engine.
    void TearDown() override {
        for (AnimationInstance* i : m_instances) {
            i->stop();
            delete i;
        }
        m_object.reset();
        EngineScene::TearDown();
    }
    // Binds the groups to the scene and keeps the object.
    void BindGroups(const std::vector<mkanim::BindingGroup>& groups) {
        m_object = Bind(RootGroup(), WrittenBinding(groups));
        ASSERT_TRUE(m_object->isBound());
    }
    // The fixture owns the instance and deletes it in TearDown; a test that deletes it sooner must
    // also take it out of m_instances.
    void Play(int clip, float weight) { m_instances.push_back(m_object->play(m_clips[clip], weight, true)); }

    // These four are borrowed: New has already put them in m_handles, which releases them.
    SkvHandle* m_body = nullptr;
    SkvHandle* m_holder = nullptr;
    SkvHandle* m_skin = nullptr;
    SkvHandle* m_eye = nullptr;
    std::unique_ptr<AnimatableVelmorObject> m_object;
    std::vector<AnimationInstance*> m_instances;
    // Destroyed with the fixture, after TearDown has deleted the instances, so the clips outlive
    // whatever plays them.
    Clips m_clips;
};

TEST_F(AnimatableTest, TheBindingStreamTiesChannelsToTheNodesOfTheirIds) {
    BindGroups({{Format::kTranslation, {Id("Body"), Id("Ghost")}},
                {Format::kOrientation, {Id("Body")}},
                {Format::kCameraFar, {Id("Eye"), Id("Body")}}});
    // Channels are numbered through the groups in stream order: translation 0 and 1, orientation
    // 2, camera far 3 and 4. An id that finds no fitting node still takes its number, so the
    // channels after it do not shift.
    EXPECT_EQ(m_object->getChannelsCount(), 5);
    const struct {
        int kind;
        SkvHandle* node;
    } channels[] = {
        {Format::kTranslation, m_body}, {Format::kTranslation, nullptr},  // no node has the id
        {Format::kOrientation, m_body}, {Format::kCameraFar, m_eye},
        {Format::kCameraFar, nullptr},  // a group is no camera
    };
    for (int ch = 0; ch < 5; ++ch) {
        EXPECT_EQ(m_object->getChannelKind(ch), channels[ch].kind) << ch;
        // Compares the engine's hash codes rather than the handle pointers, so the object need not
        // return the very handle the fixture holds.
        EXPECT_EQ(velmor_getHashCode(m_object->getChannelNode(ch)), velmor_getHashCode(channels[ch].node)) << ch;
    }
}

TEST_F(AnimatableTest, BindingStreamsThatAreNotValidAreRefused) {
    // A stream is a short with the total channel count, then groups of a short count, a kind byte
    // and one 32-bit user id per channel. In "user ids cut short" the second id has three bytes
    // left where it needs four.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"no bytes", {}},
        {"a negative channel count", BE().I16(-1).b},
        {"an unknown kind", BE().I16(1).I16(1).U8(12).I32(Id("Body")).b},
        {"one kind in two groups", BE().I16(2).I16(1).U8(0).I32(Id("Body")).I16(1).U8(0).I32(Id("Eye")).b},
        {"a group of no channels", BE().I16(1).I16(0).U8(0).I32(0).b},
        {"more channels than declared", BE().I16(1).I16(2).U8(0).I32(Id("Body")).I32(Id("Eye")).b},
        {"user ids cut short", BE().I16(2).I16(2).U8(0).I32(Id("Body")).I16(0).U8(0).b},
        {"a group header cut short", BE().I16(2).I16(1).U8(0).I32(Id("Body")).I16(1).U8(1).b},
    };
    LoadClips({ClipOf("c", 10, {TrackOf(Format::kTranslation, 0, 10, {0}, {{1, 2, 3}})})}, m_clips);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto object = Bind(RootGroup(), c.bytes);
        EXPECT_FALSE(object->isBound());
        EXPECT_EQ(object->getChannelsCount(), 0);
        // A clip on an object without channels adds to no sum and writes nothing.
        AnimationInstance* i = object->play(m_clips[0], 1.0f, false);
        object->animate();
        // Channel 0 does not exist here; asking for its weight gives 0.
        EXPECT_EQ(object->getChannelWeight(0), 0);
        i->stop();
        delete i;
    }
    // Several of the refused streams name Body before they go wrong, so this also shows that no
    // half-read binding moved it.
    EXPECT_EQ(Translation(m_body), (std::vector<float>{0, 0, 0}));
}

TEST_F(AnimatableTest, InstancesBlendByTheirWeights) {
    BindGroups({{Format::kTranslation, {Id("Body")}}, {Format::kOrientation, {Id("Body")}},
                {Format::kScale, {Id("Body")}}});
    // The cosine and sine of 45 degrees, half the turn, as a quaternion needs; the key values are
    // in the order w, x, y, z.
    const float s = 0.70710678f;
    LoadClips({ClipOf("rest", 100,
                      {TrackOf(Format::kTranslation, 0, 100, {0}, {{0, 0, 0}}),
                       TrackOf(Format::kOrientation, 1, 100, {0}, {{1, 0, 0, 0}}),
                       TrackOf(Format::kScale, 2, 100, {0}, {{1, 1, 1}})}),
               // A quarter turn about z.
               ClipOf("moved", 100,
                      {TrackOf(Format::kTranslation, 0, 100, {0}, {{2, 4, -6}}),
                       TrackOf(Format::kOrientation, 1, 100, {0}, {{s, 0, 0, s}}),
                       TrackOf(Format::kScale, 2, 100, {0}, {{3, 3, 3}})})},
              m_clips);
    const struct {
        float rest, moved;
        // The weight of "moved" over the sum of both: 3 / (1 + 3) = 0.75, which puts x at 2 x 0.75
        // = 1.5 and the scale at 1 + 2 x 0.75 = 2.5.
        float toward;  // the share of "moved"
        float degrees;
    } cases[] = {
        {1.0f, 1.0f, 0.5f, 45.0f},   // equal weights: the midpoint
        {1.0f, 3.0f, 0.75f, 67.5f},
        {0.0f, 1.0f, 1.0f, 90.0f},   // weight 0: not counted at all
        {2.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rest << " : " << c.moved);
        Play(0, c.rest);
        Play(1, c.moved);
        m_object->animate();
        const std::vector<float> t = Translation(m_body);
        EXPECT_NEAR(t[0], 2 * c.toward, 0.002f);
        EXPECT_NEAR(t[1], 4 * c.toward, 0.002f);
        EXPECT_NEAR(t[2], -6 * c.toward, 0.002f);
        EXPECT_NEAR(Scale(m_body)[0], 1 + 2 * c.toward, 0.002f);
        // The rotation arrives in the node's matrix (the quaternions are blended
        // linearly and normalised, so between the keys the angle is near, not on,
        // the weighted one).
        const std::vector<float> m = Matrix(m_body);
        const float radians = c.degrees * 3.14159265f / 180.0f;
        // Elements 0 and 4 are the first column of the row-ordered matrix. At 1 : 3 the blend
        // gives w 0.780 and z 0.530, a turn of about 68.4 degrees instead of 67.5, hence the wide
        // tolerance. The node's scale does not show up in this matrix, so element 10 stays 1.
        EXPECT_NEAR(m[0], std::cos(radians), 0.03f);
        EXPECT_NEAR(m[4], std::sin(radians), 0.03f);
        EXPECT_NEAR(m[10], 1.0f, 0.002f);
        float orientation[4] = {9, 9, 9, 9};
        transformable_getOrientation(m_body, orientation);
        // The angle of the node's separate orientation component stays 0; if the rotation were
        // written there as well, the node would turn twice. The 9s show that the call filled the
        // array.
        EXPECT_EQ(orientation[0], 0.0f);
        for (AnimationInstance* i : m_instances) {
            i->stop();
            delete i;
        }
        // Without this TearDown would delete the same instances again, and the next case would
        // find them beside its own two.
        m_instances.clear();
    }
}

TEST_F(AnimatableTest, OnlyInstancesWithWeightTouchAChannel) {
    BindGroups({{Format::kTranslation, {Id("Body"), Id("Ghost")}}});
    LoadClips({ClipOf("a", 100, {TrackOf(Format::kTranslation, 0, 100, {0}, {{5, 5, 5}}),
                                 TrackOf(Format::kTranslation, 1, 100, {0}, {{1, 1, 1}})})},
              m_clips);
    // Away from the origin, so that a blend of nothing written as zeros would show.
    const float before[3] = {9, 8, 7};
    transformable_setTranslation(m_body, before);
    Play(0, 0.0f);
    m_object->animate();
    EXPECT_FALSE(m_object->isChannelTouched(0));
    EXPECT_EQ(Translation(m_body), (std::vector<float>{9, 8, 7}));
    // With weight, the channel whose node is missing is blended all the same and
    // writes nowhere.
    m_instances[0]->setWeight(1.0f);
    m_object->animate();
    EXPECT_TRUE(m_object->isChannelTouched(0));
    EXPECT_TRUE(m_object->isChannelTouched(1));
    EXPECT_EQ(m_object->getChannelNode(1), nullptr);
    // The blended value replaces the old translation; it is not added to 9, 8, 7.
    EXPECT_EQ(Translation(m_body), (std::vector<float>{5, 5, 5}));
}

TEST_F(AnimatableTest, TracksThatDoNotFitTheirChannelAreLeftOut) {
    BindGroups({{Format::kTranslation, {Id("Body")}}, {Format::kOrientation, {Id("Body")}}});
    // A scalar track on the translation channel, a vector on the orientation
    // channel, and a track for a channel this binding does not have.
    LoadClips({ClipOf("other binding", 100,
                      {TrackOf(Format::kCameraNear, 0, 100, {0}, {{3}}),
                       TrackOf(Format::kScale, 1, 100, {0}, {{2, 2, 2}}),
                       TrackOf(Format::kTranslation, 40, 100, {0}, {{1, 1, 1}})})},
              m_clips);
    Play(0, 1.0f);
    m_object->animate();
    EXPECT_FALSE(m_object->isChannelTouched(0));
    EXPECT_FALSE(m_object->isChannelTouched(1));
    // The weight sum and the touched flag are separate: the instance's weight of 1.0, 4096 in
    // 20.12, is counted for the channel although its track gave no value.
    EXPECT_EQ(m_object->getChannelWeight(0), 4096);
}

TEST_F(AnimatableTest, VisibilityShowsOrHidesTheMeshAndItsParent) {
    BindGroups({{Format::kVisibility, {Id("Skin")}}});
    const struct {
        float value;
        // The value is clamped to 0..1 and cut to 20.12: 0.01 x 4096 = 40.96 becomes 40, and 40 /
        // 4096 = 0.00976562.
        float alpha;
        bool shown;
        // The mesh's alpha plus 0.4960784, held at 1: 0.5 gives 0.9960784, while 2.0 is clamped to
        // 1 first and the sum is cut to 1. A hidden mesh thus leaves its parent with a nonzero
        // alpha but with rendering off.
        float parentAlpha;
        bool parentShown;
    } cases[] = {
        {0.0f, 0.0f, false, 0.4960784f, false},
        {0.5f, 0.5f, true, 0.9960784f, true},
        {0.01f, 0.00976562f, true, 0.5058441f, true},
        {2.0f, 1.0f, true, 1.0f, true},
        {-1.0f, 0.0f, false, 0.4960784f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Declared before the instance and local to the case: the instance is deleted at the end
        // of the body, before its clip goes. The object stays for all cases, so an instance left
        // playing would blend into the next one.
        Clips clips;
        LoadClips({ClipOf("v", 10, {TrackOf(Format::kVisibility, 0, 10, {0}, {{c.value}})})}, clips);
        AnimationInstance* i = m_object->play(clips[0], 1.0f, false);
        m_object->animate();
        float alpha = -1, parentAlpha = -1;
        uint8_t shown = 9, parentShown = 9;
        node_getAlphaFactor(m_skin, &alpha);
        node_isRenderingEnabled(m_skin, &shown);
        node_getAlphaFactor(m_holder, &parentAlpha);
        node_isRenderingEnabled(m_holder, &parentShown);
        EXPECT_NEAR(alpha, c.alpha, 0.001f);
        EXPECT_EQ(shown != 0, c.shown);
        EXPECT_NEAR(parentAlpha, c.parentAlpha, 0.0001f);
        EXPECT_EQ(parentShown != 0, c.parentShown);
        i->stop();
        delete i;
    }
}

TEST_F(AnimatableTest, CameraChannelsSetTheirProjectionParameter) {
    BindGroups({{Format::kCameraFieldOfView, {Id("Eye")}},
                {Format::kCameraNear, {Id("Eye")}},
                {Format::kCameraFar, {Id("Eye")}}});
    const struct {
        int type;  // the camera's projection before
        int channel;
        // In the order field of view, aspect ratio, near, far. Only the channel's own entry
        // becomes 5; the others must keep the values set before the blend, and the aspect ratio
        // has no channel here.
        float params[4];  // after a value of 5
    } cases[] = {
        {KV_PROJECTION_PERSPECTIVE, 0, {5, 1.5f, 0.5f, 100}},
        {KV_PROJECTION_PERSPECTIVE, 1, {60, 1.5f, 5, 100}},
        {KV_PROJECTION_PARALLEL, 2, {60, 1.5f, 0.5f, 5}},
        // A generic projection is left as it is.
        {KV_PROJECTION_GENERIC, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        // The projection is set anew for every case, since the case before has overwritten one of
        // its parameters.
        if (c.type == KV_PROJECTION_PERSPECTIVE) camera_setPerspective(m_eye, 60, 1.5f, 0.5f, 100);
        if (c.type == KV_PROJECTION_PARALLEL) camera_setParallel(m_eye, 60, 1.5f, 0.5f, 100);
        if (c.type == KV_PROJECTION_GENERIC) camera_setGeneric(m_eye, New(kTransform, ""));
        Clips clips;
        // The channel number doubles as the offset from the field of view kind, so the near and
        // far kinds must follow it directly, in the order in which the groups are bound above.
        LoadClips({ClipOf("zoom", 10, {TrackOf(static_cast<uint8_t>(Format::kCameraFieldOfView + c.channel),
                                               c.channel, 10, {0}, {{5}})})},
                  clips);
        AnimationInstance* i = m_object->play(clips[0], 1.0f, false);
        m_object->animate();
        float p[4] = {-1, -1, -1, -1};
        int32_t type = 0;
        camera_getProjectionParams(m_eye, 4, p, &type);
        // The parameter has to be written back through the same sort of projection: a parallel
        // camera must not come out as a perspective one.
        EXPECT_EQ(type, c.type);
        if (c.type != KV_PROJECTION_GENERIC) {
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(p[k], c.params[k], 0.001f) << k;
        }
        i->stop();
        delete i;
    }
}

}  // namespace
