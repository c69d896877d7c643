// The hunting locations of the built pack as the hunt builds its scene from them:
// every world loaded by the engine wrapper, with what the hunt, its camera, the
// weather, the world's animation and the animals look up in it, and the stands'
// escape paths and the camera intro tied to the world's nodes by their bindings.
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/host/CVelmor.h"
#include "engine3d/scene/CkvBackground.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvObject3D.h"
#include "game/animation/AnimatableObject.h"
#include "game/animation/Animation.h"
#include "game/data/ConfigReader.h"
#include "game/data/GameResources.h"
#include "game/data/HKHelper.h"
#include "platform/resource/CBinary.h"
#include "platform/resource/CResource.h"
#include "platform/resource/JDataInputStream.h"
#include "support/AppEnvironment.h"
#include "support/DemoPack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The camera intro every hunt plays, and the binding of its clip to the spots'
// cameras.
constexpr uint32_t kIntroAnimations = 0x0300037C;
constexpr uint32_t kIntroBinding = 0x030002F2;
const char* const kStandKinds[] = {"deer", "bear", "blackbear", "antelope"};
// The kinds a camera spot enables stands for, by the names the hunt reads.
const char* const kSpawnKinds[] = {"deer", "bear", "antelope", "turkey"};
const char* const kLocations[] = {"American Midwest", "Northern Europe", "Western Russia", "Mexico"};

struct Entry {
    int location, area, weather;
};

void PrintTo(const Entry& e, std::ostream* os) {
    *os << kLocations[e.location] << ", area " << e.area << ", weather " << e.weather;
}

std::vector<Entry> AllEntries() {
    std::vector<Entry> all;
    for (int l = 0; l < GameResources::kLocationCount; ++l)
        for (int a = 0; a < GameResources::kAreaCount; ++a)
            for (int w = 0; w < GameResources::kWeatherCount; ++w) all.push_back({l, a, w});
    return all;
}

std::string Name(const char* format, const char* kind, int n) {
    char text[64];
    std::snprintf(text, sizeof text, format, kind, n);
    return text;
}

int32_t IdOf(const std::string& name) { return CVelmor::GenerateUserID(name.c_str()); }

int32_t UserIdOf(SkvHandle* handle) {
    int32_t id = 0;
    object3d_getUserID(handle, &id);
    return id;
}

// The clips of a stream, freed with the object.
struct Clips {
    Vector<AnimationImpl*> v;
    ~Clips() { SAFE_DELETE_VECTOR(v); }
    const AnimationImpl* operator()(const std::string& name) const {
        return AnimationImpl::getAnimationByName(name.c_str(), v);
    }
};

class LocationWorld : public ::testing::TestWithParam<Entry> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_pack.ok()) << m_pack.error();
        ASSERT_NE(CVelmor::GetInstance(), nullptr);
        const Entry e = GetParam();
        for (int kind = 0; kind < GameResources::kLocationResourceKinds; ++kind)
            m_ids[kind] = GameResources::LOCATION_RESOURCES[GameResources::LocationResourceIndex(
                kind, e.location, e.area, e.weather)];
    }
    void TearDown() override {
        m_objects.clear();
        m_world = World();
        delete CVelmor::GetInstance();
    }

    // The bytes of a data resource of the pack.
    static std::vector<char> Bytes(uint32_t id) {
        std::vector<char> out;
        CResource* resource = nullptr;
        if (!DemoPack::Manager()->CreateResource(id, &resource) || !resource) return out;
        if (resource->GetClassId() == CResourceBinary::kClassId) {
            const CBinary* b = static_cast<const CBinary*>(resource->GetData());
            out.assign(reinterpret_cast<const char*>(b->GetData()),
                       reinterpret_cast<const char*>(b->GetData()) + b->GetSize());
        }
        DemoPack::Manager()->ReleaseResource(id);
        return out;
    }
    static bool LoadClips(uint32_t id, Clips& clips) {
        std::vector<char> bytes = Bytes(id);
        JDataInputStream in(bytes.data(), static_cast<int>(bytes.size()), JDataInputStream::kCurrentVersion);
        return !bytes.empty() && AnimationImpl::load(&in, clips.v);
    }
    // An animatable object over the world, bound by the binding resource.
    AnimatableVelmorObject* Bind(uint32_t id) {
        std::vector<char> bytes = Bytes(id);
        JDataInputStream in(bytes.data(), static_cast<int>(bytes.size()), JDataInputStream::kCurrentVersion);
        m_objects.push_back(std::make_unique<AnimatableVelmorObject>(m_world, &in));
        return m_objects.back().get();
    }
    Node Find(const std::string& name) const { return Node(m_world.find(IdOf(name))); }

    AppEnvironment m_env{480, 320};
    DemoPack m_pack;
    uint32_t m_ids[GameResources::kLocationResourceKinds] = {};
    World m_world;
    std::vector<std::unique_ptr<AnimatableVelmorObject>> m_objects;
};

TEST_P(LocationWorld, HoldsWhatTheHuntLooksUp) {
    const Entry e = GetParam();
    m_world = World(QueryInterface(CVelmor::GetInstance()->LoadM3GResource(m_ids[0])));
    ASSERT_FALSE(m_world.isNull());
    const CkvWorld* world = static_cast<const CkvWorld*>(CkvObject3D::fromHandle(m_world.get()));
    EXPECT_NE(world->getActiveCamera(), nullptr);
    // The sky: an image that repeats sideways as the hunt camera scrolls it.
    const CkvBackground* background = world->getBackground();
    ASSERT_NE(background, nullptr);
    ASSERT_NE(background->getImage(), nullptr);
    EXPECT_GE(background->getImage()->getWidth(), 480);
    EXPECT_EQ(background->getImageModeX(), KV_BACKGROUND_REPEAT);

    // Rain or snow where the weather is wet: snow and rain (Mexico's second
    // weather is a dry dusk), none on a clear day.
    const Node worldTransform = Find("worldTransform");
    ASSERT_FALSE(worldTransform.isNull());
    int rain = -1;
    HKHelper::getUserParameter(worldTransform, "rain", &rain);
    EXPECT_EQ(rain, e.weather == 0 || (e.location == 3 && e.weather == 1) ? 0 : 1);

    // Every camera spot of the camera configuration, its camera's grandparent a
    // Group, and its spawn parameters; every stand enabled at some spot.
    const ConfigReader cameras(static_cast<int>(m_ids[3]));
    const int count = cameras.GetIntegerValueByToken("CAMERAS_COUNT");
    EXPECT_GE(count, 3);
    std::map<std::string, int> enabled;
    for (int n = 1; n <= count; ++n) {
        const std::string key = Name("%s%d", "CAMERA_NAME_0", n);
        const char* name = cameras.GetStringValueByToken(key.c_str());
        ASSERT_NE(name, nullptr) << key;
        SCOPED_TRACE(name);
        const Camera camera(Find(name));
        ASSERT_FALSE(camera.isNull());
        const Node position = camera.getParent();
        ASSERT_FALSE(position.isNull());
        EXPECT_EQ(UserIdOf(position.get()), IdOf(Name("%s%02d_positionTransform", "Camera", n)));
        EXPECT_FALSE(Group(position.getParent()).isNull());
        for (const char* kind : kSpawnKinds)
            for (int k = 1; k <= 6; ++k) {
                const std::string param = Name("%s_%02d", kind, k);
                int value = -1;
                HKHelper::getUserParameter(position, param.c_str(), &value);
                EXPECT_TRUE(value == 0 || value == 1) << param << " " << value;
                enabled[param] += value == 1;
            }
    }
    for (const char* kind : {"deer", "bear", "antelope"})
        for (int k = 1; k <= 6; ++k) EXPECT_GT(enabled[Name("%s_%02d", kind, k)], 0) << kind << " " << k;

    // The stands, the escape paths that move them, and the world's own clip; the
    // binding finds every node its clips drive.
    Clips clips;
    ASSERT_TRUE(LoadClips(m_ids[1], clips));
    EXPECT_NE(clips("world"), nullptr);
    AnimatableVelmorObject* bound = Bind(m_ids[2]);
    ASSERT_TRUE(bound->isBound());
    for (int ch = 0; ch < bound->getChannelsCount(); ++ch) EXPECT_NE(bound->getChannelNode(ch), nullptr) << ch;
    for (const char* kind : kStandKinds)
        for (int k = 1; k <= 6; ++k)
            for (const char* suffix : {"", "_hit"}) {
                const std::string stand = Name("Dummy_%s_%02d", kind, k) + suffix;
                const std::string path = Name("path_%s_%02d", kind, k) + suffix;
                SCOPED_TRACE(path);
                const Node dummy = Find(stand);
                ASSERT_FALSE(dummy.isNull());
                const AnimationImpl* clip = clips(path);
                ASSERT_NE(clip, nullptr);
                ASSERT_GE(clip->getTracksCount(), 2);
                for (int t = 0; t < clip->getTracksCount(); ++t)
                    EXPECT_EQ(UserIdOf(bound->getChannelNode(clip->getTrackTargetChannelIndex(t))), IdOf(stand));
                // It sets off where the animal stands, and runs for some seconds.
                float at[3];
                dummy.getTranslation(at);
                int from[3], to[3];
                const int track = clip->getTrackKind(0) == 0 ? 0 : 1;
                clip->getInterpolatedVector(track, 0, from);
                clip->getInterpolatedVector(track, clip->getLength(), to);
                for (int c = 0; c < 3; ++c) EXPECT_NEAR(from[c] / 4096.0f, at[c], 0.01f) << c;
                EXPECT_GT(std::hypot(to[0] - from[0], to[1] - from[1]) / 4096.0, 25.0);
                EXPECT_GT(clip->getDuration(), 3000.0f);
            }

    // The camera intro: one clip that drives every spot's camera, ending on the spot.
    Clips intro;
    ASSERT_TRUE(LoadClips(kIntroAnimations, intro));
    const AnimationImpl* flight = intro("camera_intro");
    ASSERT_NE(flight, nullptr);
    AnimatableVelmorObject* cameraBound = Bind(kIntroBinding);
    ASSERT_TRUE(cameraBound->isBound());
    for (int n = 1; n <= count; ++n) {
        bool translated = false;
        for (int t = 0; t < flight->getTracksCount(); ++t) {
            SkvHandle* node = cameraBound->getChannelNode(flight->getTrackTargetChannelIndex(t));
            if (!node || UserIdOf(node) != IdOf(Name("%s%02d", "Camera", n)) || flight->getTrackKind(t) != 0) continue;
            int end[3];
            flight->getInterpolatedVector(t, flight->getLength(), end);
            EXPECT_EQ(end[0], 0);
            EXPECT_EQ(end[1], 0);
            EXPECT_EQ(end[2], 0);
            translated = true;
        }
        EXPECT_TRUE(translated) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryArea, LocationWorld, ::testing::ValuesIn(AllEntries()),
                         [](const ::testing::TestParamInfo<Entry>& info) {
                             std::string name = kLocations[info.param.location];
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name + "_area" + std::to_string(info.param.area) + "_weather" +
                                    std::to_string(info.param.weather);
                         });

}  // namespace
