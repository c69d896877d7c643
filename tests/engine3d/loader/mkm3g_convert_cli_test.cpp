// The converter through the program: a small glTF written here is converted,
// loaded with the engine's Loader and walked.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>

#include "ConvertFixture.h"
#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/appearance/CkvCompositingMode.h"
#include "engine3d/appearance/CkvTexture2D.h"
#include "engine3d/geometry/CkvMesh.h"
#include "engine3d/geometry/CkvMorphingMesh.h"
#include "engine3d/geometry/CkvSkinnedMesh.h"
#include "engine3d/geometry/CkvTriangleStripArray.h"
#include "engine3d/geometry/CkvVertexBuffer.h"
#include "engine3d/host/CVelmor.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvLight.h"
#include "engine3d/scene/CkvGroup.h"

namespace {

// A quad of two triangles whose corners differ in z, so a wrong bias, scale or
// axis shows, and whose second triangle shares an edge with the first.
const float kPositions[4][3] = {{-1, -1, 0}, {3, -1, 0}, {-1, 1, 0}, {3, 1, 0.5f}};
const uint16_t kIndices[6] = {0, 1, 2, 2, 1, 3};

// Skin weights per vertex over the bones Hip, Knee, Toe: the second vertex has
// three, of which the two heaviest stay (0.5 and 0.3 renormalised).
const uint8_t kJoints[4][4] = {{0, 0, 0, 0}, {0, 1, 2, 0}, {1, 0, 0, 0}, {2, 1, 0, 0}};
const float kWeights[4][4] = {{1, 0, 0, 0}, {0.5f, 0.3f, 0.2f, 0}, {1, 0, 0, 0}, {0.6f, 0.4f, 0, 0}};
// Indexed [vertex][bone], unlike kWeights, whose columns follow kJoints. Vertex 1 loses Toe's 0.2,
// and the rest is divided by 0.8: 0.5 / 0.8 = 0.625 and 0.3 / 0.8 = 0.375. Vertex 3 names Toe
// before Knee, so its 0.6 lands in the last column.
const float kKept[4][3] = {{1, 0, 0}, {0.625f, 0.375f, 0}, {0, 1, 0}, {0, 0.4f, 0.6f}};

// The glTF of a hierarchy Root > (Body with the quad, Eye the camera, Lamp the
// light), the quad's material with an image named by `imageUri`; when skinned,
// Body is bound to the chain Hip > Knee > Toe, one unit apart along y.
// When morphed, Body's quad has one morph target, moved by kDelta, at weight 0.25,
// and "Blink" takes the weight from 0.25 to 0.75 over one second.
const float kDelta[4][3] = {{0, 0, 1}, {0, 0, 1}, {0, 2, 0}, {0, 0, -0.5f}};
// When animated, "Walk" moves Body from y 2 to 4 and turns it a quarter about z
// over one second.
enum class Variant { Plain, Skinned, Morphed, Animated };
// The binary buffer is the same for all variants; only the JSON decides which accessors are used.
// That keeps the byte offsets and accessor numbers below fixed, at the price of unused data in the
// plain file. Data added in the middle would shift every later offset, so new arrays belong at the
// end, with byteLength raised to match.
std::string QuadGltf(const std::string& imageUri, Variant variant = Variant::Plain) {
    const bool skinned = variant == Variant::Skinned, morphed = variant == Variant::Morphed;
    const bool animated = variant == Variant::Animated;
    std::vector<uint8_t> buffer;
    auto put = [&buffer](const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        buffer.insert(buffer.end(), b, b + n);
    };
    // The put calls must stay in the order of the bufferViews: positions, normals and texture
    // coordinates fill bytes 0 to 127 (48 + 48 + 32), indices 128 to 139, joints, weights and bind
    // matrices 140 to 411 (16 + 64 + 192), deltas 412 to 459, and the animation data the last 72
    // bytes, 532 in all.
    put(kPositions, sizeof kPositions);
    const float normals[4][3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    put(normals, sizeof normals);
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    put(uv, sizeof uv);
    put(kIndices, sizeof kIndices);
    put(kJoints, sizeof kJoints);
    put(kWeights, sizeof kWeights);
    for (int b = 0; b < 3; ++b) {
        // glTF stores matrices by column, so element 13 is the y translation. Bone b rests at
        // height b, and its inverse bind matrix moves down by b: -1 for Knee, -2 for Toe.
        const float inverseBind[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -static_cast<float>(b), 0, 1};
        put(inverseBind, sizeof inverseBind);
    }
    put(kDelta, sizeof kDelta);
    const float times[2] = {0, 1};
    const float moves[2][3] = {{1, 2, 3}, {1, 4, 3}};
    // Quaternions in x, y, z, w order: no turn, then sin 45° and cos 45°, which is a turn of 90°
    // about z.
    const float turns[2][4] = {{0, 0, 0, 1}, {0, 0, 0.70710678f, 0.70710678f}};
    put(times, sizeof times);
    put(moves, sizeof moves);
    put(turns, sizeof turns);
    const float blink[2] = {0.25f, 0.75f};
    put(blink, sizeof blink);
    // The fragment starts with a comma because it is appended right after Lamp. The bones thereby
    // become nodes 4, 5 and 6, the numbers that Root's children, the bones' own children and the
    // skin's joints refer to.
    const std::string skinNodes = skinned ? R"(,{"name":"Hip","children":[5]},{"name":"Knee","children":[6],"translation":[0,1,0]},
 {"name":"Toe","translation":[0,1,0]})" : "";
    const std::string skinAttributes = skinned ? R"(,"JOINTS_0":4,"WEIGHTS_0":5)" : "";
    // The nodes are numbered by their place in the array: 0 Root, 1 Body, 2 Eye, 3 Lamp, then the
    // bones. The animation channels target node 1, so Body has to stay second. Accessors 8 to 11
    // are the key times, moves, turns and morph weights.
    return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
"nodes":[{"name":"Root","children":[1,2,3)" + std::string(skinned ? ",4" : "") + R"(]},
 {"name":"Body","mesh":0,"translation":[1,2,3])" + (skinned ? ",\"skin\":0" : "") + R"(},
 {"name":"Eye","camera":0,"translation":[0,0,5]},
 {"name":"Lamp","extensions":{"KHR_lights_punctual":{"light":0}}})" + skinNodes + R"(],)" +
           (skinned ? R"("skins":[{"joints":[4,5,6],"inverseBindMatrices":6}],)" : "") +
           (animated ? R"("animations":[{"name":"Walk","samplers":[{"input":8,"output":9},{"input":8,"output":10}],
 "channels":[{"sampler":0,"target":{"node":1,"path":"translation"}},{"sampler":1,"target":{"node":1,"path":"rotation"}}]}],)"
                     : "") +
           (morphed ? R"("animations":[{"name":"Blink","samplers":[{"input":8,"output":11}],
 "channels":[{"sampler":0,"target":{"node":1,"path":"weights"}}]}],)"
                    : "") +
           R"(
"extensionsUsed":["KHR_lights_punctual"],
"extensions":{"KHR_lights_punctual":{"lights":[{"type":"point","color":[1,0.5,0.25],"intensity":1}]}},
"cameras":[{"type":"perspective","perspective":{"yfov":0.8,"aspectRatio":1.5,"znear":0.5,"zfar":100}}],
"meshes":[{"name":"Quad",)" + (morphed ? R"("weights":[0.25],)" : "") + R"("primitives":[{"attributes":{"POSITION":0,"NORMAL":1,"TEXCOORD_0":2)" + skinAttributes + R"(},)" +
           (morphed ? R"("targets":[{"POSITION":7}],)" : "") + R"("indices":3,"material":0}]}],
"materials":[{"name":"Paint","pbrMetallicRoughness":{"baseColorFactor":[1,0.5,0,1],"baseColorTexture":{"index":0}}}],
"textures":[{"source":0}],
"images":[{"uri":")" + imageUri + R"("}],
"buffers":[{"byteLength":532,"uri":"data:application/octet-stream;base64,)" +
           Base64(buffer) + R"("}],
"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":128},{"buffer":0,"byteOffset":128,"byteLength":12},
 {"buffer":0,"byteOffset":140,"byteLength":272},{"buffer":0,"byteOffset":412,"byteLength":48},
 {"buffer":0,"byteOffset":460,"byteLength":72}],
"accessors":[
 {"bufferView":0,"byteOffset":0,"componentType":5126,"count":4,"type":"VEC3","min":[-1,-1,0],"max":[3,1,0.5]},
 {"bufferView":0,"byteOffset":48,"componentType":5126,"count":4,"type":"VEC3"},
 {"bufferView":0,"byteOffset":96,"componentType":5126,"count":4,"type":"VEC2"},
 {"bufferView":1,"byteOffset":0,"componentType":5123,"count":6,"type":"SCALAR"},
 {"bufferView":2,"byteOffset":0,"componentType":5121,"count":4,"type":"VEC4"},
 {"bufferView":2,"byteOffset":16,"componentType":5126,"count":4,"type":"VEC4"},
 {"bufferView":2,"byteOffset":80,"componentType":5126,"count":3,"type":"MAT4"},
 {"bufferView":3,"byteOffset":0,"componentType":5126,"count":4,"type":"VEC3","min":[0,0,-0.5],"max":[0,2,1]},
 {"bufferView":4,"byteOffset":0,"componentType":5126,"count":2,"type":"SCALAR","min":[0],"max":[1]},
 {"bufferView":4,"byteOffset":8,"componentType":5126,"count":2,"type":"VEC3"},
 {"bufferView":4,"byteOffset":32,"componentType":5126,"count":2,"type":"VEC4"},
 {"bufferView":4,"byteOffset":64,"componentType":5126,"count":2,"type":"SCALAR"}]})";
}

class Mkm3gConvert : public ConvertFixture {
protected:
    // The quad of the variant with its PNG, converted with no options into
    // STEM.m3g and loaded; null (with a failure) when a step fails.
    CkvWorld* ConvertVariant(const std::string& stem, Variant variant) {
        // The PNG has to lie beside the glTF before the conversion, since the image is named by a
        // relative path.
        WritePng(m_dir, "tex.png", SmallRgbPng());
        m_dir.write(stem + ".gltf", QuadGltf("tex.png", variant));
        int status = -1;
        const std::string out =
            RunMkm3g("convert " + m_dir.file(stem + ".gltf") + " " + m_dir.file(stem + ".m3g"), status);
        EXPECT_EQ(status, 0) << out;
        return status == 0 ? LoadWorld(stem + ".m3g") : nullptr;
    }

    // The mesh's triangles as position triples, each rotated so that its
    // smallest corner comes first (winding kept), in a set.
    static std::set<std::array<std::array<int, 3>, 3>> Triangles(CkvMesh* mesh, float unit) {
        // sb receives the scale in its first element and the bias for x, y and z in the other
        // three. A stored component is turned back into a model coordinate as component * sb[0] +
        // sb[1 + axis].
        float sb[4];
        CkvVertexArray* positions = mesh->getVertexBuffer()->getPositions(4, sb);
        // Coordinates become whole multiples of `unit`, so that they compare exactly despite small
        // rounding in the stored form: with a unit of 0.001, z = 0.5 becomes 500.
        auto corner = [&](int32_t v) {
            std::array<int, 3> c;
            for (int k = 0; k < 3; ++k)
                c[k] = static_cast<int>(std::lround((positions->getComponent(v, k) * sb[0] + sb[1 + k]) / unit));
            return c;
        };
        CkvIndexBuffer* strips = mesh->getIndexBuffer(0);
        std::vector<int32_t> idx(static_cast<size_t>(strips->getIndexCount()));
        strips->getIndices(idx.data(), static_cast<int32_t>(idx.size()));
        std::set<std::array<std::array<int, 3>, 3>> out;
        // The indices are read as a plain list with three for each triangle, not as a running
        // strip.
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            std::array<std::array<int, 3>, 3> tri = {corner(idx[t]), corner(idx[t + 1]), corner(idx[t + 2])};
            // Rotating keeps the cyclic order, where sorting would lose it. Corners B, C, A and A,
            // B, C give the same key, while the reversed A, C, B gives another, so a flipped face
            // is noticed.
            std::rotate(tri.begin(), std::min_element(tri.begin(), tri.end()), tri.end());
            // The set makes the order of the triangles irrelevant. It also merges repeated ones,
            // so a face written twice would not show as a difference.
            out.insert(tri);
        }
        return out;
    }
    // Builds the same kind of keys from the source arrays, so the result can be compared directly
    // with that of Triangles. The scale is applied before rounding: at 2.5 the corner with z = 0.5
    // gives 1.25, which is 1250 units of 0.001. Both calls must use the same unit.
    static std::set<std::array<std::array<int, 3>, 3>> Expected(float scale, float unit) {
        std::set<std::array<std::array<int, 3>, 3>> out;
        for (int t = 0; t < 2; ++t) {
            std::array<std::array<int, 3>, 3> tri;
            for (int k = 0; k < 3; ++k)
                for (int c = 0; c < 3; ++c)
                    tri[k][c] = static_cast<int>(std::lround(kPositions[kIndices[3 * t + k]][c] * scale / unit));
            // This has to be the same normalisation as in Triangles, or equal faces would get
            // different keys.
            std::rotate(tri.begin(), std::min_element(tri.begin(), tri.end()), tri.end());
            out.insert(tri);
        }
        return out;
    }
};

TEST_F(Mkm3gConvert, RoundTripsHierarchyMeshMaterialCameraAndLight) {
    WritePng(m_dir, "tex.png", SmallRgbPng());
    m_dir.write("quad.gltf", QuadGltf("tex.png"));
    int status = -1;
    const std::string out =
        RunMkm3g("convert --world Level " + m_dir.file("quad.gltf") + " " + m_dir.file("quad.m3g"), status);
    ASSERT_EQ(status, 0) << out;
    CkvWorld* world = LoadWorld("quad.m3g");
    ASSERT_NE(world, nullptr);
    // User ids are derived from names, so the name given with --world can be checked through the
    // id it generates.
    EXPECT_EQ(world->getUserID(), CVelmor::GenerateUserID("Level"));

    CkvMesh* body = Find<CkvMesh>(world, "Body", 14);
    ASSERT_NE(body, nullptr);
    // Body's translation in the glTF is (1, 2, 3); without --scale it must arrive unchanged.
    EXPECT_NEAR(body->getTranslation().y, 2.0f, 1e-6f);
    EXPECT_EQ(body->getParent()->getUserID(), world->getUserID()) << "Root's children hang under the World";
    // Positions within a 1/1000 step, triangles with their winding: the strips
    // must describe exactly the model's faces.
    EXPECT_EQ(Triangles(body, 1e-3f), Expected(1.0f, 1e-3f));
    ASSERT_EQ(body->getVertexBuffer()->getVertexCount(), 4);
    float tsb[4];
    CkvVertexArray* uv = body->getVertexBuffer()->getTexCoords(0, 4, tsb);
    ASSERT_NE(uv, nullptr);
    // Two components of two bytes: texture coordinates are stored as 16-bit values.
    EXPECT_EQ(uv->getComponentCount(), 2);
    EXPECT_EQ(uv->getComponentSize(), 2);

    auto* appearance = static_cast<CkvAppearance*>(body->getAppearance(0));
    ASSERT_NE(appearance, nullptr);
    EXPECT_EQ(appearance->getUserID(), CVelmor::GenerateUserID("Paint"));
    ASSERT_NE(appearance->material, nullptr);
    // The colour is packed as alpha, red, green, blue. The base colour (1, 0.5, 0, 1) gives FF for
    // red, 0.5 * 255 = 127.5 rounded up to 80 hex for green, and 00 for blue.
    EXPECT_EQ(appearance->material->getColor(KV_MATERIAL_DIFFUSE), 0xFFFF8000u);
    ASSERT_NE(appearance->textures[0], nullptr);
    EXPECT_EQ(appearance->textures[0]->getImage()->getWidth(), 2);

    CkvCamera* eye = Find<CkvCamera>(world, "Eye", 5);
    ASSERT_NE(eye, nullptr);
    float params[4] = {};
    eye->getProjectionParams(4, params);
    // glTF gives the field of view in radians and the engine returns degrees: 0.8 rad is about
    // 45.84°. The aspect ratio and the near and far distances follow unchanged.
    EXPECT_NEAR(params[0], 0.8f * 180.0f / 3.14159265f, 0.01f);
    EXPECT_NEAR(params[1], 1.5f, 1e-5f);
    EXPECT_NEAR(params[2], 0.5f, 1e-5f);
    EXPECT_NEAR(params[3], 100.0f, 1e-3f);
    // The model's one camera must also be made the active one, not merely be present in the scene.
    EXPECT_EQ(world->getActiveCamera(), eye);

    CkvLight* lamp = Find<CkvLight>(world, "Lamp", 12);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->getMode(), KV_LIGHT_OMNI);
    // The light colour has no alpha: (1, 0.5, 0.25) becomes FF, 80 and 40 hex, the last from 63.75
    // rounded to 64.
    EXPECT_EQ(lamp->getColor(), 0xFF8040u);
}

TEST_F(Mkm3gConvert, OptionsScaleIdentifierAndCompression) {
    WritePng(m_dir, "tex.png", SmallRgbPng());
    m_dir.write("quad.gltf", QuadGltf("tex.png"));
    int status = -1;
    std::string out = RunMkm3g("convert --scale 2.5 --identifier engine --compression none " +
                                   m_dir.file("quad.gltf") + " " + m_dir.file("big.m3g"),
                               status);
    ASSERT_EQ(status, 0) << out;
    const std::string bytes = TempDir::read(m_dir.file("big.m3g"));
    const mkm3g::Bytes engineId = mkm3g::IdentifierBytes(mkm3g::Identifier::Engine);
    // The first twelve bytes are the file identifier. Comparing them with IdentifierBytes shows
    // that --identifier reached the file itself, and the load further down shows that the Loader
    // accepts this identifier too.
    EXPECT_EQ(bytes.substr(0, 12), std::string(engineId.begin(), engineId.end()));
    out = RunMkm3g("--list " + m_dir.file("big.m3g"), status);
    EXPECT_EQ(status, 0) << out;
    // The listing names the compression of a section, so with --compression none the word must not
    // occur at all.
    EXPECT_EQ(out.find("zlib"), std::string::npos) << out;
    CkvWorld* world = LoadWorld("big.m3g");
    ASSERT_NE(world, nullptr);
    // Without --world the World takes the id of the glTF's root node, here Root.
    EXPECT_EQ(world->getUserID(), CVelmor::GenerateUserID("Root"));
    CkvMesh* body = Find<CkvMesh>(world, "Body", 14);
    ASSERT_NE(body, nullptr);
    // The scale applies to translations as well as to vertices: z goes from 3 to 7.5. If one of
    // the two were left unscaled, the parts of a model would drift apart.
    EXPECT_NEAR(body->getTranslation().z, 7.5f, 1e-5f);
    EXPECT_EQ(Triangles(body, 1e-3f), Expected(2.5f, 1e-3f));
}

TEST_F(Mkm3gConvert, EmbeddedImagesNeedNoFileBesideTheScene) {
    WritePng(m_dir, "tex.png", SmallRgbPng());
    m_dir.write("quad.gltf", QuadGltf("tex.png"));
    int status = -1;
    std::string out = RunMkm3g("convert --embed-images " + m_dir.file("quad.gltf") + " " + m_dir.file("quad.m3g"),
                               status);
    ASSERT_EQ(status, 0) << out;
    // The listing and the load below use the scene after this check, so the file has to stay
    // readable with the image inside it.
    EXPECT_FALSE(std::ifstream(m_dir.file("quad_0.png")).good()) << "no image written beside the scene";
    out = RunMkm3g("--list " + m_dir.file("quad.m3g"), status);
    EXPECT_EQ(status, 0) << out;
    CkvWorld* world = LoadWorld("quad.m3g");
    ASSERT_NE(world, nullptr);
    CkvMesh* body = Find<CkvMesh>(world, "Body", 14);
    ASSERT_NE(body, nullptr);
    auto* appearance = static_cast<CkvAppearance*>(body->getAppearance(0));
    ASSERT_NE(appearance, nullptr);
    ASSERT_NE(appearance->textures[0], nullptr);
    EXPECT_EQ(appearance->textures[0]->getImage()->getWidth(), 2);
}

TEST_F(Mkm3gConvert, SkinKeepsTheTwoHeaviestBonesInBindPose) {
    CkvWorld* world = ConvertVariant("skin", Variant::Skinned);
    ASSERT_NE(world, nullptr);
    auto* body = Find<CkvSkinnedMesh>(world, "Body", 16);
    ASSERT_NE(body, nullptr);
    // Each bone once, inside the mesh's skeleton (not again in the hierarchy).
    const char* bones[3] = {"Hip", "Knee", "Toe"};
    float sb[4];
    CkvVertexArray* positions = body->getVertexBuffer()->getPositions(4, sb);
    // The model's vertex of each loaded one, by position.
    std::vector<int> original(static_cast<size_t>(positions->getVertexCount()), -1);
    for (int32_t v = 0; v < positions->getVertexCount(); ++v)
        for (int o = 0; o < 4; ++o) {
            bool same = true;
            for (int k = 0; k < 3; ++k)
                same = same && std::fabs(positions->getComponent(v, k) * sb[0] + sb[1 + k] - kPositions[o][k]) < 1e-3f;
            // The four source corners are well over the tolerance of 0.001 apart, so a loaded
            // vertex can match one of them at most.
            if (same) original[static_cast<size_t>(v)] = o;
        }
    for (int b = 0; b < 3; ++b) {
        // The search starts at the skeleton, and the next check wants the search from the World to
        // end at the same object. Together they catch a bone that was also written as an ordinary
        // node and is found first.
        auto* bone = Find<CkvNode>(body->getSkeleton(), bones[b], 9);
        ASSERT_NE(bone, nullptr);
        EXPECT_EQ(world->find(CVelmor::GenerateUserID(bones[b])), bone) << bones[b];
        CkvMatrix atRest;
        // The rest transform leads from the mesh's space to the bone's, so it should equal the
        // inverse bind matrix of the glTF. For Toe that is a move by -2 along y.
        ASSERT_TRUE(body->getBoneTransform(bone, &atRest));
        CkvMatrix expected;
        expected.setIdentity();
        expected.m[13] = -static_cast<float>(b);  // mesh space to the bone's: down by its height
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(atRest.m[i], expected.m[i], 1e-4f) << bones[b] << " element " << i;
        int32_t indices[8];
        float weights[8];
        // The return value is the number of vertices the bone influences; the arrays have room for
        // eight, twice the model's four.
        const int32_t n = body->getBoneVertices(bone, 8, indices, 8, weights);
        // Both lists start at zero because vertices a bone doesn't influence need not be reported.
        // Vertex 1 is therefore expected at 0 for Toe, whose weight was dropped.
        std::vector<float> got(4, 0.0f), want(4, 0.0f);
        for (int32_t i = 0; i < n; ++i) {
            const int o = original[static_cast<size_t>(indices[i])];
            // An index without a source vertex would become a huge subscript in the next line, so
            // the test stops here.
            ASSERT_GE(o, 0);
            got[static_cast<size_t>(o)] = weights[i];
        }
        for (int o = 0; o < 4; ++o) want[static_cast<size_t>(o)] = kKept[o][b];
        for (int o = 0; o < 4; ++o) EXPECT_NEAR(got[static_cast<size_t>(o)], want[static_cast<size_t>(o)], 2e-3f) << bones[b] << " vertex " << o;
    }
}

TEST_F(Mkm3gConvert, MorphTargetIsAWholeShapeWithItsWeight) {
    CkvWorld* world = ConvertVariant("morph", Variant::Morphed);
    ASSERT_NE(world, nullptr);
    auto* body = Find<CkvMorphingMesh>(world, "Body", 15);
    ASSERT_NE(body, nullptr);
    // One target is required before weights()[0] and getMorphTarget(0) are used below.
    ASSERT_EQ(body->getMorphTargetCount(), 1);
    EXPECT_FLOAT_EQ(body->weights()[0], 0.25f);
    // Each base vertex's target is the base moved by its delta.
    float bsb[4], tsb[4];
    // The base and the target are separate arrays, each with its own scale and bias; decoding one
    // with the other's values would give wrong positions.
    CkvVertexArray* base = body->getVertexBuffer()->getPositions(4, bsb);
    CkvVertexArray* target = body->getMorphTarget(0)->getPositions(4, tsb);
    ASSERT_NE(target, nullptr);
    // Base and target are paired by vertex index below, which needs arrays of equal length.
    ASSERT_EQ(target->getVertexCount(), base->getVertexCount());
    int matched = 0;
    for (int32_t v = 0; v < base->getVertexCount(); ++v)
        for (int o = 0; o < 4; ++o) {
            bool same = true, moved = true;
            for (int k = 0; k < 3; ++k) {
                same = same && std::fabs(base->getComponent(v, k) * bsb[0] + bsb[1 + k] - kPositions[o][k]) < 1e-3f;
                // A glTF target holds offsets, while the loaded one must hold finished positions.
                // Source vertex 2 at (-1, 1, 0) with the delta (0, 2, 0) is expected at (-1, 3,
                // 0), and vertex 3 at (3, 1, 0.5) with (0, 0, -0.5) at (3, 1, 0).
                moved = moved && std::fabs(target->getComponent(v, k) * tsb[0] + tsb[1 + k] -
                                           (kPositions[o][k] + kDelta[o][k])) < 1e-3f;
            }
            if (same) {
                EXPECT_TRUE(moved) << "vertex " << o;
                ++matched;
            }
        }
    // Without this count the loop would pass silently if no loaded vertex matched a source
    // position.
    EXPECT_EQ(matched, 4);

    // The weight track: half-way through Blink.
    int32_t validity = 0;
    // World time is in milliseconds here, so 500 is the middle of the one-second clip: 0.25 + 0.5
    // * (0.75 - 0.25) = 0.5.
    ASSERT_EQ(object3d_animate(m_roots.back(), 500, &validity), 0u);
    EXPECT_NEAR(body->weights()[0], 0.5f, 1e-4f);
}

TEST_F(Mkm3gConvert, AnimationDrivesTheNodeThroughItsController) {
    CkvWorld* world = ConvertVariant("walk", Variant::Animated);
    ASSERT_NE(world, nullptr);
    auto* body = Find<CkvMesh>(world, "Body", 14);
    ASSERT_NE(body, nullptr);
    int32_t tracks = 0;
    SkvHandle* bodyHandle = nullptr;
    // Handles handed out by object3d_find and object3d_getAnimationTrack are released by the test
    // itself. This one is kept until the orientation has been read near the end.
    ASSERT_EQ(object3d_find(m_roots.back(), CVelmor::GenerateUserID("Body"), &bodyHandle), 0u);
    object3d_getAnimationTrackCount(bodyHandle, &tracks);
    // Translation and orientation; Assimp adds a one-key scale channel besides.
    EXPECT_GE(tracks, 2);
    SkvHandle* track = nullptr;
    object3d_getAnimationTrack(bodyHandle, 0, &track);
    ASSERT_NE(track, nullptr);
    SkvHandle* controller = nullptr;
    // The clip's name becomes the user id of its controller, which is how a game can find and
    // steer the clip.
    ASSERT_EQ(object3d_find(m_roots.back(), CVelmor::GenerateUserID("Walk"), &controller), 0u);
    ASSERT_NE(controller, nullptr);
    // Class id 1 is that of an animation controller, so the id Walk must not have ended up on a
    // track or a node.
    EXPECT_EQ(velmor_getVLMCLSID(controller), 1);
    velmorhandle_Release(controller);
    velmorhandle_Release(track);

    // Half-way through: half the move, an eighth of a turn.
    int32_t validity = 0;
    ASSERT_EQ(object3d_animate(m_roots.back(), 500, &validity), 0u);
    // x is 1 in both keys and must not move; y runs from 2 to 4 and is 3 at half time.
    EXPECT_NEAR(body->getTranslation().x, 1.0f, 1e-4f);
    EXPECT_NEAR(body->getTranslation().y, 3.0f, 1e-4f);
    float angleAxis[4] = {};
    EXPECT_EQ(transformable_getOrientation(bodyHandle, angleAxis), 0u);
    velmorhandle_Release(bodyHandle);
    // The result holds the angle in degrees, then the axis. Half of the 90° turn is 45°, and the
    // axis is z, the last element.
    EXPECT_NEAR(angleAxis[0], 45.0f, 0.05f);
    EXPECT_NEAR(angleAxis[3], 1.0f, 1e-4f);
}

// A model whose clips the game plays from mkanim's streams is written without
// them: no controller, no track, the node at its rest.
TEST_F(Mkm3gConvert, NoAnimationsLeavesControllersAndTracksOut) {
    WritePng(m_dir, "tex.png", SmallRgbPng());
    // The source is the animated variant, so what is missing from the output was left out because
    // of the option and not for want of data.
    m_dir.write("walk.gltf", QuadGltf("tex.png", Variant::Animated));
    int status = -1;
    const std::string out = Convert("walk.gltf", "still.m3g", status, "--no-animations");
    ASSERT_EQ(status, 0) << out;
    CkvWorld* world = LoadWorld("still.m3g");
    ASSERT_NE(world, nullptr);
    auto* body = Find<CkvMesh>(world, "Body", 14);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getAnimationTrackCount(), 0);
    EXPECT_EQ(world->find(CVelmor::GenerateUserID("Walk")), nullptr);
    // The node keeps the translation of the glTF, y = 2, not the clip's end at 4.
    EXPECT_NEAR(body->getTranslation().y, 2.0f, 1e-4f);
}

// An image named by an empty text is no image: the material goes without a
// texture, and nothing is said about a path.
TEST_F(Mkm3gConvert, EmptyImageNameMeansNoTexture) {
    // No PNG is written here, so the conversion has to succeed without looking for an image file.
    m_dir.write("quad.gltf", QuadGltf(""));
    int status = -1;
    const std::string out = Convert("quad.gltf", "quad.m3g", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("image"), std::string::npos) << out;
    CkvWorld* world = LoadWorld("quad.m3g");
    ASSERT_NE(world, nullptr);
    CkvMesh* body = Find<CkvMesh>(world, "Body", 14);
    ASSERT_NE(body, nullptr);
    auto* appearance = static_cast<CkvAppearance*>(body->getAppearance(0));
    ASSERT_NE(appearance, nullptr);
    // The appearance itself must still exist; only its texture slot is empty.
    EXPECT_EQ(appearance->textures[0], nullptr);
}

// A rig of two bones, Hip and Knee one unit above it, with what hangs on them:
// Knee's own mesh "Cap", the group "Grip" half a unit above Knee (its user id
// given, its scale animated) holding the mesh "Gem", the leaf mesh "Pad" below
// Hip; a mesh node named "Hip" beside the rig; "Gem" in a material that is
// see-through by its base colour's alpha, "Pad" in one of mode BLEND, "Cap" opaque.
std::string RigGltf() {
    std::vector<uint8_t> buffer;
    std::string views, accessors;
    // Appends one array and adds a buffer view and an accessor for it. Each call creates one of
    // both, so accessor numbers equal the order of the calls: 0 strip, 1 indices, 2 joints, 3
    // weights, 4 bind matrices, 5 triangle, 6 times, 7 scales. The JSON below refers to these
    // numbers, so a new call belongs at the end.
    auto add = [&](const void* p, size_t n, const std::string& accessor) {
        while (buffer.size() % 4) buffer.push_back(0);
        if (!views.empty()) views += ",";
        // The offset is read before the bytes are appended and after any filling up to a multiple
        // of four, so it is the start of this array.
        views += "{\"buffer\":0,\"byteOffset\":" + std::to_string(buffer.size()) + ",\"byteLength\":" +
                 std::to_string(n) + "}";
        const uint8_t* b = static_cast<const uint8_t*>(p);
        buffer.insert(buffer.end(), b, b + n);
        // Each view's text holds exactly one opening brace, so the number of braces minus one is
        // the index of the view just added: three braces after the third call give 2. A nested
        // object in a view would break this count.
        const int view = static_cast<int>(std::count(views.begin(), views.end(), '{')) - 1;
        if (!accessors.empty()) accessors += ",";
        accessors += "{\"bufferView\":" + std::to_string(view) + "," + accessor + "}";
    };
    const float strip[4][3] = {{-0.2f, 0, 0}, {0.2f, 0, 0}, {-0.2f, 2, 0}, {0.2f, 2, 0}};
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    // The two lower vertices follow joint 0, Hip, and the two upper ones joint 1, Knee, each with
    // full weight.
    const uint8_t joints[4][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    const float weights[4][4] = {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    const float inverseBinds[2][16] = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                                       {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1}};
    const float triangle[3][3] = {{0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}};
    const float times[2] = {0, 1};
    const float scales[2][3] = {{1, 1, 1}, {2, 2, 2}};
    add(strip, sizeof strip, R"("componentType":5126,"count":4,"type":"VEC3","min":[-0.2,0,0],"max":[0.2,2,0])");
    add(indices, sizeof indices, R"("componentType":5123,"count":6,"type":"SCALAR")");
    add(joints, sizeof joints, R"("componentType":5121,"count":4,"type":"VEC4")");
    add(weights, sizeof weights, R"("componentType":5126,"count":4,"type":"VEC4")");
    add(inverseBinds, sizeof inverseBinds, R"("componentType":5126,"count":2,"type":"MAT4")");
    add(triangle, sizeof triangle, R"("componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[0.1,0.1,0])");
    add(times, sizeof times, R"("componentType":5126,"count":2,"type":"SCALAR","min":[0],"max":[1])");
    add(scales, sizeof scales, R"("componentType":5126,"count":2,"type":"VEC3")");
    // Nodes are referred to by position: 2 and 3 are the bones, 5 is Grip, the target of the
    // animation, and 7 is the second node called Hip. That one is a child of Rig and is not among
    // the skin's joints. The buffer's length is taken from the data, so arrays can grow without a
    // change here.
    return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
"nodes":[{"name":"Rig","children":[1,2,7]},
 {"name":"Skin","mesh":0,"skin":0},
 {"name":"Hip","children":[3,4]},
 {"name":"Knee","mesh":1,"translation":[0,1,0],"children":[5]},
 {"name":"Pad","mesh":3,"translation":[0.5,0,0]},
 {"name":"Grip","translation":[0,0.5,0],"extras":{"m3g_user_id":190458797},"children":[6]},
 {"name":"Gem","mesh":2},
 {"name":"Hip","mesh":1,"translation":[5,0,0]}],
"skins":[{"joints":[2,3],"inverseBindMatrices":4}],
"animations":[{"name":"Grow","samplers":[{"input":6,"output":7}],"channels":[{"sampler":0,"target":{"node":5,"path":"scale"}}]}],
"meshes":[{"name":"Strip","primitives":[{"attributes":{"POSITION":0,"JOINTS_0":2,"WEIGHTS_0":3},"indices":1,"material":0}]},
 {"name":"Cap","primitives":[{"attributes":{"POSITION":5},"material":0}]},
 {"name":"Gem","primitives":[{"attributes":{"POSITION":5},"material":1}]},
 {"name":"Pad","primitives":[{"attributes":{"POSITION":5},"material":2}]}],
"materials":[{"name":"Hide","pbrMetallicRoughness":{"baseColorFactor":[0.6,0.4,0.2,1]}},
 {"name":"Tinted","pbrMetallicRoughness":{"baseColorFactor":[0.2,0.4,1,0.5]}},
 {"name":"Veil","alphaMode":"BLEND","pbrMetallicRoughness":{"baseColorFactor":[1,1,1,1]}}],
"buffers":[{"byteLength":)" + std::to_string(buffer.size()) + R"(,"uri":"data:application/octet-stream;base64,)" +
           Base64(buffer) + R"("}],
"bufferViews":[)" + views + R"(],
"accessors":[)" + accessors + "]}";
}

// What hangs on the bones goes into the skin's skeleton under its bone, and
// follows it; a node of a bone's name is kept with a warning; see-through
// materials blend.
TEST_F(Mkm3gConvert, NodesOnBonesFollowThemInTheSkeleton) {
    m_dir.write("rig.gltf", RigGltf());
    std::string said;
    CkvWorld* world = ConvertAndLoad("rig.gltf", "rig.m3g", &said);
    ASSERT_NE(world, nullptr);
    // Two nodes called Hip get the same generated id, so a lookup by name becomes ambiguous; the
    // converter has to say so while keeping both.
    EXPECT_NE(said.find("warning: node Hip has the name of a bone"), std::string::npos) << said;
    auto* skin = Find<CkvSkinnedMesh>(world, "Skin", 16);
    ASSERT_NE(skin, nullptr);
    CkvNode* skeleton = skin->getSkeleton();
    ASSERT_NE(skeleton, nullptr);
    // Searched from the skeleton and not from the World, where the mesh that is also called Hip
    // could be found for the same id.
    auto* knee = Find<CkvGroup>(skeleton, "Knee", 9);
    auto* hip = Find<CkvGroup>(skeleton, "Hip", 9);
    ASSERT_TRUE(knee && hip);
    // Each attachment under its bone, found by its name (or the id it was given).
    const struct {
        int32_t id;
        int32_t classId;
        CkvNode* parent;
    } attached[] = {
        {CVelmor::GenerateUserID("Cap"), 14, knee},
        {190458797, 9, knee},
        {CVelmor::GenerateUserID("Pad"), 14, hip},
    };
    for (const auto& a : attached) {
        SCOPED_TRACE(a.id);
        CkvObject3D* o = world->find(a.id);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->getClassID(), a.classId);
        EXPECT_EQ(static_cast<CkvNode*>(o)->getParent(), a.parent);
    }
    auto* grip = static_cast<CkvNode*>(world->find(190458797));
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(world->find(CVelmor::GenerateUserID("Grip")), nullptr) << "the given id replaces the name's";
    // Gem is searched below grip, which shows that a bone's attachment brings its own children
    // along.
    auto* gem = Find<CkvMesh>(grip, "Gem", 14);
    ASSERT_NE(gem, nullptr);
    // At least one and not exactly one, since the importer may add channels of its own.
    EXPECT_GE(grip->getAnimationTrackCount(), 1) << "the scale of a node below a bone is animated";

    // The grip follows its bone: half a unit above the knee, and beside it once
    // the knee turns a quarter about z.
    CkvVector3D at = InWorld(grip, world, 0, 0, 0);
    EXPECT_NEAR(at.x, 0.0f, 1e-4f);
    EXPECT_NEAR(at.y, 1.5f, 1e-4f);
    CkvQuaternion quarter;
    CkvQuaternion::fromAxisAngle(quarter, 1.5707963f, CkvVector3D{0, 0, 1});
    knee->setOrientation(quarter);
    at = InWorld(grip, world, 0, 0, 0);
    // The quarter turn takes the offset (0, 0.5, 0) to (-0.5, 0, 0). Added to Knee's position (0,
    // 1, 0), which the turn leaves alone, that gives (-0.5, 1, 0).
    EXPECT_NEAR(at.x, -0.5f, 1e-4f);
    EXPECT_NEAR(at.y, 1.0f, 1e-4f);

    // The other "Hip", a mesh beside the rig.
    bool beside = false;
    // Looks through the World's direct children instead of calling find, which could return the
    // bone of the same id. Class 14 and x = 5 tell the mesh from it.
    for (CkvNode* c = world->getFirstChild(); c; c = c->getNextSibling())
        beside = beside || (c->getUserID() == CVelmor::GenerateUserID("Hip") && c->getClassID() == 14 &&
                            std::fabs(static_cast<CkvTransformable*>(c)->getTranslation().x - 5.0f) < 1e-4f);
    EXPECT_TRUE(beside);

    // Blending by the base colour's alpha or by the mode; none for the opaque.
    const struct {
        CkvMesh* mesh;
        bool blended;
        int alpha;
    } looks[] = {{gem, true, 128}, {Find<CkvMesh>(hip, "Pad", 14), true, 255},
                 {static_cast<CkvMesh*>(world->find(CVelmor::GenerateUserID("Cap"))), false, 255}};
    for (const auto& l : looks) {
        ASSERT_NE(l.mesh, nullptr);
        SCOPED_TRACE(l.mesh->getUserID());
        const auto* appearance = static_cast<CkvAppearance*>(l.mesh->getAppearance(0));
        ASSERT_NE(appearance, nullptr);
        ASSERT_NE(appearance->material, nullptr);
        // The alpha is the top byte of the packed colour; the tolerance of 1 allows for either
        // rounding of 127.5.
        EXPECT_NEAR(static_cast<int>(appearance->material->diffuseColor >> 24), l.alpha, 1);
        // An opaque material gets no compositing mode at all, and the checks below would
        // dereference that null pointer.
        if (!l.blended) {
            EXPECT_EQ(appearance->compositingMode, nullptr);
            continue;
        }
        ASSERT_NE(appearance->compositingMode, nullptr);
        EXPECT_EQ(appearance->compositingMode->blending, KV_BLEND_ALPHA);
        EXPECT_TRUE(appearance->compositingMode->depthTestEnabled);
    }
}

// Models that cannot be read, and wrong arguments (refused before any import);
// the usage goes to standard output on request.
// Three triangles of one material "Paint" (base colour (1, 0.5, 0.25)): "Rgb" with
// colours of three components (which Assimp reads with alpha 0), "Rgba" with four,
// one of them half transparent, and "Plain" without colours.
TEST_F(Mkm3gConvert, VertexColoursTimesTheBaseColourTrackedByTheirMaterial) {
    std::vector<uint8_t> buffer;
    auto put = [&buffer](const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        buffer.insert(buffer.end(), b, b + n);
    };
    const float positions[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const float rgb[3][3] = {{1, 1, 1}, {0.2f, 0.4f, 0.8f}, {0, 1, 0}};
    const float rgba[3][4] = {{1, 1, 1, 1}, {1, 1, 1, 0.5f}, {1, 0, 0, 1}};
    // Three arrays of 36, 36 and 48 bytes, which the buffer views name as offsets 0, 36 and 72 of
    // 120.
    put(positions, sizeof positions);
    put(rgb, sizeof rgb);
    put(rgba, sizeof rgba);
    const std::string gltf = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
"nodes":[{"name":"Root","children":[1,2,3]},{"name":"Rgb","mesh":0},{"name":"Rgba","mesh":1},{"name":"Plain","mesh":2}],
"meshes":[{"primitives":[{"attributes":{"POSITION":0,"COLOR_0":1},"material":0}]},
 {"primitives":[{"attributes":{"POSITION":0,"COLOR_0":2},"material":0}]},
 {"primitives":[{"attributes":{"POSITION":0},"material":0}]}],
"materials":[{"name":"Paint","pbrMetallicRoughness":{"baseColorFactor":[1,0.5,0.25,1]}}],
"buffers":[{"byteLength":120,"uri":"data:application/octet-stream;base64,)" + Base64(buffer) + R"("}],
"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":36},
 {"buffer":0,"byteOffset":72,"byteLength":48}],
"accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},
 {"bufferView":1,"componentType":5126,"count":3,"type":"VEC3"},
 {"bufferView":2,"componentType":5126,"count":3,"type":"VEC4"}]})";
    m_dir.write("colours.gltf", gltf);
    CkvWorld* world = ConvertAndLoad("colours.gltf", "colours.m3g");
    ASSERT_NE(world, nullptr);
    // A tracking material takes its colour from the vertices, so the base colour has to be
    // multiplied into them. For Rgb the second vertex gives 0.2 * 1, 0.4 * 0.5 and 0.8 * 0.25, all
    // 0.2 and so 51. For Rgba white gives 255, 128 and 64, with half alpha as 128.
    const struct {
        const char* node;
        int components;       // 0: no colours
        uint8_t second[4];    // the second vertex's colour
        bool tracking;
    } cases[] = {
        {"Rgb", 3, {51, 51, 51, 255}, true},
        {"Rgba", 4, {255, 128, 64, 128}, true},
        {"Plain", 0, {0, 0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        CkvMesh* mesh = Find<CkvMesh>(world, c.node, 14);
        ASSERT_NE(mesh, nullptr);
        const CkvVertexArray* colours = mesh->getVertexBuffer()->colors();
        const CkvAppearance* appearance = static_cast<CkvAppearance*>(mesh->getAppearance(0));
        ASSERT_NE(appearance, nullptr);
        ASSERT_NE(appearance->material, nullptr);
        // All three meshes name the same glTF material, yet Plain must not track: it has no vertex
        // colours to take. The flag therefore has to depend on the mesh as well as on the
        // material.
        EXPECT_EQ(appearance->material->vertexColorTracking != 0, c.tracking);
        if (!c.components) {
            EXPECT_EQ(colours, nullptr);
            continue;
        }
        ASSERT_NE(colours, nullptr);
        // Colours of three components must stay three; the alpha of 0 that the importer fills in
        // must not reach the file and make the mesh invisible.
        ASSERT_EQ(colours->getComponentCount(), c.components);
        for (int k = 0; k < c.components; ++k)
            EXPECT_EQ(colours->getComponent(1, k) & 0xFF, c.second[k]) << k;
    }
}

TEST_F(Mkm3gConvert, BadInputGivesAMessage) {
    WritePng(m_dir, "tex.png", SmallRgbPng());
    // The JSON ends before its node list and outer object are closed, so parsing itself fails.
    m_dir.write("garbage.gltf", "{\"asset\":{\"version\":\"2.0\"},\"nodes\":[{\"mesh\":7}");
    m_dir.write("quad.gltf", QuadGltf("tex.png"));
    struct Case {
        const char* args;
        int status;
        const char* message;
    };
    // Status 1 stands for a model that can't be imported, 2 for wrong arguments. The files a.gltf
    // and only.gltf are never written, so getting 2 for them shows that the arguments are judged
    // before a model is opened. "2x" begins with a valid number and "nan" can parse as one, so
    // both need an explicit refusal.
    const Case cases[] = {
        {"convert missing.gltf out.m3g", 1, "cannot import"},
        {"convert garbage.gltf out.m3g", 1, "cannot import"},
        {"convert --scale -1 quad.gltf out.m3g", 2, "--scale takes a positive number"},
        {"convert --scale 2x quad.gltf out.m3g", 2, "--scale takes a positive number"},
        {"convert --scale nan quad.gltf out.m3g", 2, "--scale takes a positive number"},
        {"convert --identifier odd a.gltf out.m3g", 2, "usage"},
        {"convert only.gltf", 2, "usage"},
    };
    for (const Case& c : cases) {
        int status = -1;
        std::string args = c.args;
        // File names are taken inside the temporary folder.
        std::string full;
        size_t begin = 0;
        // Splits the arguments at single spaces; the last word has no space after it and ends at
        // the end of the text.
        while (begin < args.size()) {
            size_t end = args.find(' ', begin);
            if (end == std::string::npos) end = args.size();
            const std::string word = args.substr(begin, end - begin);
            // A dot is what marks a word as a file name. A scale such as 2.5 in the table would be
            // turned into a path, which is why the cases use numbers without a dot.
            full += (word.find('.') != std::string::npos ? m_dir.file(word) : word) + " ";
            begin = end + 1;
        }
        const std::string out = RunMkm3g(full, status);
        EXPECT_EQ(status, c.status) << c.args << "\n" << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.args << "\n" << out;
    }
    // Every case with an output names the same out.m3g, so one check after the loop covers them
    // all.
    EXPECT_FALSE(std::ifstream(m_dir.file("out.m3g")).good()) << "nothing written";

    for (const char* help : {"--help", "convert --help"}) {
        // Standard error is discarded, so the text compared below must have come through standard
        // output.
        const RunResult r = Shell(std::string(MKM3G_PATH) + " " + help + " 2>/dev/null");
        EXPECT_EQ(r.status, 0) << help;
        // rfind with position 0 can match only at the very start, so nothing may be printed ahead
        // of the usage.
        EXPECT_EQ(r.output.rfind("usage: mkm3g", 0), 0u) << help << "\n" << r.output;
    }
}

}  // namespace
