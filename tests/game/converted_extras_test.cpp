// The scene converter's glTF extras as the game reads them: a glTF written here is
// converted by the mkm3g program and loaded by the engine wrapper; the game finds
// a node by its raw user id and reads every user parameter through its context.
// The World's background and fog and a camera's matrix come the same way.
#include "game/data/HKHelper.h"

#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/geometry/CkvMesh.h"
#include "engine3d/host/CVelmor.h"
#include "engine3d/scene/CkvBackground.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvFog.h"
#include "engine3d/scene/CkvGroup.h"
#include "platform/android/CFileMgr_Android.h"
#include "support/AppFixture.h"
#include "support/Base64.h"
#include "support/PngFixture.h"
#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A quad (two triangles) for the mesh node.
std::string QuadBuffer() {
    std::vector<uint8_t> b;
    auto put = [&b](const void* p, size_t n) {
        const uint8_t* q = static_cast<const uint8_t*>(p);
        b.insert(b.end(), q, q + n);
    };
    const float positions[4][3] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    put(positions, sizeof positions);
    put(indices, sizeof indices);
    return Base64(b);
}

// A model whose root carries the World's background (a 4 x 2 image), fog and a
// parameter; "Zone" (the quad) a raw id and parameters of every kind; "Eye" a
// camera at (1, 2, 3) turned a quarter about x, its turn as a matrix.
std::string ExtrasGltf(const std::string& imageUri, const std::string& zoneExtras) {
    return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
"nodes":[{"name":"Scene","children":[1,2],"extras":{
   "m3g_background":{"color":[0.2,0.4,0.6],"image":")" + imageUri + R"(","mode_x":"repeat","crop":[1,0,3,2]},
   "m3g_fog":{"mode":"linear","color":[0.5,0.5,0.5],"near":10,"far":100},
   "m3g_user_params":{"rain":1}}},
 {"name":"Zone","mesh":0,"extras":)" + zoneExtras + R"(},
 {"name":"Eye","camera":0,"translation":[1,2,3],"rotation":[0.70710678,0,0,0.70710678],"extras":{"m3g_matrix":true}}],
"cameras":[{"type":"perspective","perspective":{"yfov":0.8,"znear":0.5,"zfar":200,"aspectRatio":1.5}}],
"meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1,"material":0}]}],
"materials":[{"name":"Ground"}],
"accessors":[{"bufferView":0,"componentType":5126,"count":4,"type":"VEC3","min":[-1,-1,0],"max":[1,1,0]},
 {"bufferView":1,"componentType":5123,"count":6,"type":"SCALAR"}],
"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":48},{"buffer":0,"byteOffset":48,"byteLength":12}],
"buffers":[{"byteLength":60,"uri":"data:application/octet-stream;base64,)" + QuadBuffer() + R"("}]}
)";
}

const char kZoneExtras[] = R"({"m3g_user_id":218162083,"m3g_user_params":{
   "deer_01":1,"deer_02":0,"speed":2.5,"big":4294967296,"turn":-12,"open":true,
   "label":"Camera01","1234":7}})";

class ConverterExtras : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        std::strncpy(CFileMgr_Android::sm_wcsResPath, m_dir.path().c_str(), CFileMgr_Android::kPathSize - 1);
        ASSERT_NE(CVelmor::GetInstance(), nullptr);
        ASSERT_NE(HKHelper::GetInstance(), nullptr);
    }
    void TearDown() override {
        m_world = World();
        delete CVelmor::GetInstance();
        CFileMgr_Android::sm_wcsResPath[0] = 0;
        AppFixture::TearDown();
    }

    // Converts the glTF text; the converter's messages and its exit status.
    RunResult Convert(const std::string& gltf) {
        const std::string in = m_dir.write("model.gltf", gltf);
        return Shell(std::string(MKM3G_PATH) + " convert --embed-images " + in + " " + m_dir.file("model.m3g") + " 2>&1");
    }

    std::string SkyUri() {
        PngImage sky;
        sky.width = 4;
        sky.height = 2;
        sky.colorType = PNG_COLOR_TYPE_RGB;
        sky.rows.assign(4 * 2 * 3, 200);
        const std::string bytes = WritePng(m_dir, "sky.png", sky);
        return "data:image/png;base64," + Base64(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }

    static std::string Text(const Object3D& o, const char* name) {
        char* text = nullptr;
        HKHelper::getUserParameter(o, name, &text);
        const std::string s = text ? text : "(none)";
        np_free(text);
        return s;
    }

    TempDir m_dir;
    World m_world;
};

TEST_F(ConverterExtras, RawIdsAndUserParametersReachTheGame) {
    const RunResult r = Convert(ExtrasGltf(SkyUri(), kZoneExtras));
    ASSERT_EQ(r.status, 0) << r.output;
    m_world = World(QueryInterface(CVelmor::GetInstance()->LoadM3GFile("model.m3g")));
    ASSERT_FALSE(m_world.isNull());

    // The raw id stands as given (the id of a kill zone), not the name's hash.
    const Object3D zone = m_world.find(0x0D00E3A3);
    ASSERT_FALSE(zone.isNull());
    EXPECT_TRUE(m_world.find(CVelmor::GenerateUserID("Zone")).isNull());

    const struct {
        const char* name;
        const char* text;
        int integer;
    } params[] = {
        {"deer_01", "1", 1},  {"deer_02", "0", 0},   {"speed", "2.5", 2},   {"big", "4294967296", INT32_MIN},
        {"turn", "-12", -12}, {"open", "1", 1},      {"label", "Camera01", 0},
    };
    for (const auto& p : params) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(Text(zone, p.name), p.text);
        int value = 99;
        HKHelper::getUserParameter(zone, p.name, &value);
        // The game parses the text with strtod and truncates the float; 2^32 is
        // past what an int holds.
        if (p.integer != INT32_MIN) {
            EXPECT_EQ(value, p.integer);
        }
    }
    float speed = 0;
    HKHelper::getUserParameter(zone, "speed", &speed);
    EXPECT_FLOAT_EQ(speed, 2.5f);
    // A name of only digits is the id itself.
    int raw = 0;
    HKHelper::getUserParameter(zone, 1234, &raw);
    EXPECT_EQ(raw, 7);
    int absent = 0;
    HKHelper::getUserParameter(zone, "deer_03", &absent);
    EXPECT_EQ(absent, -1);
    // The root that gives the World its children gives it its parameters.
    EXPECT_EQ(Text(m_world, "rain"), "1");

    // The camera keeps its translation as such and its turn as the matrix the
    // game's animation writes; the World makes it the active one.
    const Node eye(m_world.find(CVelmor::GenerateUserID("Eye")));
    ASSERT_FALSE(eye.isNull());
    float t[3];
    eye.getTranslation(t);
    EXPECT_FLOAT_EQ(t[0], 1.0f);
    EXPECT_FLOAT_EQ(t[1], 2.0f);
    EXPECT_FLOAT_EQ(t[2], 3.0f);
    Transform own = Transform::Create();
    eye.getTransform(own);
    float m[16];
    own.get(m);
    const float quarter[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(m[k], quarter[k], 1e-6f) << k;
    CkvWorld* world = static_cast<CkvWorld*>(CkvObject3D::fromHandle(m_world.get()));
    EXPECT_EQ(static_cast<CkvObject3D*>(world->getActiveCamera())->getUserID(), CVelmor::GenerateUserID("Eye"));

    // The background: its colour, image, modes and crop.
    const CkvBackground* background = world->getBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getColor(), 0xFF336699u);
    ASSERT_NE(background->getImage(), nullptr);
    EXPECT_EQ(background->getImage()->getWidth(), 4);
    EXPECT_EQ(background->getImage()->getHeight(), 2);
    EXPECT_EQ(background->getImageModeX(), KV_BACKGROUND_REPEAT);
    EXPECT_EQ(background->getImageModeY(), KV_BACKGROUND_BORDER);
    EXPECT_EQ(background->getCropX(), 1.0f);
    EXPECT_EQ(background->getCropWidth(), 3.0f);
    EXPECT_EQ(background->getCropHeight(), 2.0f);
    // The fog, on the quad's appearance.
    CkvObject3D* mesh = CkvObject3D::fromHandle(zone.get());
    ASSERT_EQ(mesh->getClassID(), 14);
    const CkvFog* fog = static_cast<CkvAppearance*>(static_cast<CkvMesh*>(mesh)->getAppearance(0))->fog;
    ASSERT_NE(fog, nullptr);
    EXPECT_EQ(fog->getMode(), KV_FOG_LINEAR);
    EXPECT_EQ(fog->getColor(), 0x808080u);
    EXPECT_EQ(fog->getNearDistance(), 10.0f);
    EXPECT_EQ(fog->getFarDistance(), 100.0f);
}

TEST_F(ConverterExtras, ExtrasTheConverterCannotWriteFailTheConversion) {
    const struct {
        const char* extras;
        const char* said;
    } cases[] = {
        {R"({"m3g_user_id":1.5})", "m3g_user_id must be a whole number"},
        {R"({"m3g_user_id":"zone"})", "m3g_user_id must be a whole number"},
        {R"({"m3g_user_params":{"deer_01":{"a":1}}})", "\"deer_01\" must be a number or a string"},
        {R"({"m3g_user_params":3})", "m3g_user_params must be an object"},
        {R"({"m3g_user_params":{"99999999999":1}})", "an id beyond 2147483647"},
        {R"({"m3g_user_params":{"deer_01":1,"deer_01x":2,"1":3,"0001":4}})", "has the id of another parameter"},
        {R"({"m3g_matrix":"yes"})", "m3g_matrix must be true or false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extras);
        const RunResult r = Convert(ExtrasGltf(SkyUri(), c.extras));
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    }
    // A background image that is not base64 data fails; one that does not decode
    // leaves the background without it.
    RunResult r = Convert(ExtrasGltf("data:image/png,abc", "{}"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("not base64"), std::string::npos) << r.output;
    r = Convert(ExtrasGltf("data:image/png;base64,AAAA", "{}"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("the background goes without it"), std::string::npos) << r.output;
}

}  // namespace
