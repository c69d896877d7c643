// The converter on models as artists' tools write them, in several formats
// written here: root transforms (a glTF's single transformed root, a Collada
// file's unit), camera angles as each format reports them, texture names with
// Windows separators, without extension or with paths from another machine,
// images in other formats and over the largest texture, and a model that makes
// the importer crash.
#include <stb_image_write.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

#include "ConvertFixture.h"
#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/appearance/CkvTexture2D.h"
#include "engine3d/geometry/CkvMesh.h"
#include "engine3d/geometry/CkvMorphingMesh.h"
#include "engine3d/scene/CkvCamera.h"

namespace {

constexpr float kPi = 3.14159265358979f;
float Degrees(double radians) { return static_cast<float>(radians * 180.0 / 3.14159265358979); }

// Every mesh in the tree below a node, in tree order.
void CollectMeshes(CkvNode* node, std::vector<CkvMesh*>& out) {
    const int32_t id = node->getClassID();
    if (id == 14 || id == 15 || id == 16) out.push_back(static_cast<CkvMesh*>(node));
    for (CkvNode* c = node->getFirstChild(); c; c = c->getNextSibling()) CollectMeshes(c, out);
}

// The image of a mesh's texture: its width, 0 when the mesh has none.
int32_t TextureWidth(CkvMesh* mesh) {
    auto* appearance = static_cast<CkvAppearance*>(mesh->getAppearance(0));
    if (!appearance || !appearance->textures[0] || !appearance->textures[0]->getImage()) return 0;
    return appearance->textures[0]->getImage()->getWidth();
}

CkvVector3D Minus(const CkvVector3D& a, const CkvVector3D& b) { return CkvVector3D{a.x - b.x, a.y - b.y, a.z - b.z}; }

void ExpectNear(const CkvVector3D& got, float x, float y, float z, float tolerance, const char* what) {
    EXPECT_NEAR(got.x, x, tolerance) << what;
    EXPECT_NEAR(got.y, y, tolerance) << what;
    EXPECT_NEAR(got.z, z, tolerance) << what;
}

// A glTF of one node, the model's only root, that carries a mesh with a morph
// target, scale 100 and a quarter turn about y, with "Blink" taking the
// target's weight from 0 to 1 over a second.
std::string TransformedRootGltf() {
    std::vector<uint8_t> buffer;
    auto put = [&buffer](const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        buffer.insert(buffer.end(), b, b + n);
    };
    const float positions[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const float moved[3][3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};  // target displacements
    const uint16_t indices[4] = {0, 1, 2, 0};                     // padded to 4 bytes
    const float times[2] = {0, 1};
    const float weights[2] = {0, 1};
    put(positions, sizeof positions);  // 0..35
    put(moved, sizeof moved);          // 36..71
    put(indices, sizeof indices);      // 72..79
    put(times, sizeof times);          // 80..87
    put(weights, sizeof weights);      // 88..95
    return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
"nodes":[{"name":"Model","mesh":0,"scale":[100,100,100],"rotation":[0,0.70710678,0,0.70710678]}],
"meshes":[{"name":"Face","weights":[0],"primitives":[{"attributes":{"POSITION":0},"targets":[{"POSITION":1}],"indices":2}]}],
"animations":[{"name":"Blink","samplers":[{"input":3,"output":4}],"channels":[{"sampler":0,"target":{"node":0,"path":"weights"}}]}],
"buffers":[{"byteLength":96,"uri":"data:application/octet-stream;base64,)" +
           Base64(buffer) + R"("}],
"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":72},{"buffer":0,"byteOffset":72,"byteLength":6},
 {"buffer":0,"byteOffset":80,"byteLength":16}],
"accessors":[
 {"bufferView":0,"byteOffset":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},
 {"bufferView":0,"byteOffset":36,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,1],"max":[0,0,1]},
 {"bufferView":1,"byteOffset":0,"componentType":5123,"count":3,"type":"SCALAR"},
 {"bufferView":2,"byteOffset":0,"componentType":5126,"count":2,"type":"SCALAR","min":[0],"max":[1]},
 {"bufferView":2,"byteOffset":8,"componentType":5126,"count":2,"type":"SCALAR"}]})";
}

// A Collada scene in centimetres, Y up: a triangle 5 m in front of the origin
// and a camera 3 m behind it with the optics given.
std::string ColladaScene(const std::string& optics) {
    return R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="centimeter" meter="0.01"/><up_axis>Y_UP</up_axis></asset>
  <library_cameras><camera id="cam" name="cam"><optics><technique_common><perspective>
    )" + optics + R"(<znear>1</znear><zfar>1000</zfar>
  </perspective></technique_common></optics></camera></library_cameras>
  <library_geometries><geometry id="tri" name="tri"><mesh>
    <source id="tri-pos"><float_array id="tri-pos-a" count="9">0 0 0 100 0 0 0 100 0</float_array>
      <technique_common><accessor source="#tri-pos-a" count="3" stride="3">
        <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
      </accessor></technique_common></source>
    <vertices id="tri-v"><input semantic="POSITION" source="#tri-pos"/></vertices>
    <triangles count="1"><input semantic="VERTEX" source="#tri-v" offset="0"/><p>0 1 2</p></triangles>
  </mesh></geometry></library_geometries>
  <library_visual_scenes><visual_scene id="Scene" name="Scene">
    <node id="Tri" name="Tri"><translate>0 0 -500</translate><instance_geometry url="#tri"/></node>
    <node id="Eye" name="Eye"><translate>0 0 300</translate><instance_camera url="#cam"/></node>
  </visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#Scene"/></scene>
</COLLADA>
)";
}

// An ASE scene (Z up) with a triangle and a camera 10 units up whose field of
// view is 45 degrees horizontally.
const char kAseScene[] = R"(*3DSMAX_ASCIIEXPORT	200
*SCENE {
	*SCENE_FIRSTFRAME 0
	*SCENE_LASTFRAME 100
	*SCENE_FRAMESPEED 30
	*SCENE_TICKSPERFRAME 160
}
*CAMERAOBJECT {
	*NODE_NAME "Eye"
	*CAMERA_TYPE Target
	*NODE_TM {
		*NODE_NAME "Eye"
		*TM_ROW0 1.0 0.0 0.0
		*TM_ROW1 0.0 1.0 0.0
		*TM_ROW2 0.0 0.0 1.0
		*TM_ROW3 0.0 0.0 10.0
	}
	*CAMERA_SETTINGS {
		*TIMEVALUE 0
		*CAMERA_NEAR 1.0
		*CAMERA_FAR 1000.0
		*CAMERA_FOV 0.7853982
		*CAMERA_TDIST 100.0
	}
}
*GEOMOBJECT {
	*NODE_NAME "Tri"
	*NODE_TM {
		*NODE_NAME "Tri"
		*TM_ROW0 1.0 0.0 0.0
		*TM_ROW1 0.0 1.0 0.0
		*TM_ROW2 0.0 0.0 1.0
		*TM_ROW3 0.0 0.0 0.0
	}
	*MESH {
		*TIMEVALUE 0
		*MESH_NUMVERTEX 3
		*MESH_NUMFACES 1
		*MESH_VERTEX_LIST {
			*MESH_VERTEX 0 0.0 0.0 0.0
			*MESH_VERTEX 1 1.0 0.0 0.0
			*MESH_VERTEX 2 0.0 1.0 0.0
		}
		*MESH_FACE_LIST {
			*MESH_FACE 0: A: 0 B: 1 C: 2 AB: 1 BC: 1 CA: 1 *MESH_SMOOTHING 1 *MESH_MTLID 0
		}
	}
}
)";

// An ASCII FBX scene (Y up) with a triangle and a camera 10 units along z whose
// field of view is 40 degrees horizontally at 640 x 480; FBX cameras look
// down their +X.
const char kFbxScene[] = R"(; FBX 7.4.0 project file
FBXHeaderExtension:  {
	FBXHeaderVersion: 1003
	FBXVersion: 7400
}
GlobalSettings:  {
	Version: 1000
	Properties70:  {
		P: "UpAxis", "int", "Integer", "",1
		P: "UpAxisSign", "int", "Integer", "",1
		P: "FrontAxis", "int", "Integer", "",2
		P: "FrontAxisSign", "int", "Integer", "",1
		P: "CoordAxis", "int", "Integer", "",0
		P: "CoordAxisSign", "int", "Integer", "",1
		P: "UnitScaleFactor", "double", "Number", "",1
	}
}
Objects:  {
	NodeAttribute: 1000, "NodeAttribute::Eye", "Camera" {
		Properties70:  {
			P: "FieldOfView", "FieldOfView", "", "A",40
			P: "AspectWidth", "double", "Number", "",640
			P: "AspectHeight", "double", "Number", "",480
			P: "NearPlane", "double", "Number", "",1
			P: "FarPlane", "double", "Number", "",1000
		}
		TypeFlags: "Camera"
	}
	Model: 2000, "Model::Eye", "Camera" {
		Version: 232
		Properties70:  {
			P: "Lcl Translation", "Lcl Translation", "", "A",0,0,10
		}
	}
	Geometry: 3000, "Geometry::Tri", "Mesh" {
		Vertices: *9 {
			a: 0,0,0,1,0,0,0,1,0
		}
		PolygonVertexIndex: *3 {
			a: 0,1,-3
		}
	}
	Model: 4000, "Model::Tri", "Mesh" {
		Version: 232
	}
}
Connections:  {
	C: "OO",2000,0
	C: "OO",1000,2000
	C: "OO",4000,0
	C: "OO",3000,4000
}
)";

// A 3DS file (Z up) with a triangle and a camera at (0, -10, 0) aimed at the
// origin through a 50 mm lens.
std::string ThreeDsScene() {
    auto chunk = [](uint16_t id, const std::string& data) {
        std::string c(6, '\0');
        const uint32_t length = static_cast<uint32_t>(6 + data.size());
        std::memcpy(&c[0], &id, 2);
        std::memcpy(&c[2], &length, 4);
        return c + data;
    };
    auto floats = [](std::initializer_list<float> values) {
        std::string s;
        for (float v : values) s.append(reinterpret_cast<const char*>(&v), 4);
        return s;
    };
    auto shorts = [](std::initializer_list<uint16_t> values) {
        std::string s;
        for (uint16_t v : values) s.append(reinterpret_cast<const char*>(&v), 2);
        return s;
    };
    const std::string camera =
        chunk(0x4000, std::string("Eye", 4) + chunk(0x4700, floats({0, -10, 0, 0, 0, 0, 0, 50})));
    const std::string mesh = chunk(
        0x4000, std::string("Tri", 4) + chunk(0x4100, chunk(0x4110, shorts({3}) + floats({0, 0, 0, 1, 0, 0, 0, 1, 0})) +
                                                          chunk(0x4120, shorts({1, 0, 1, 2, 0}))));
    const uint32_t version = 3;
    const std::string v(reinterpret_cast<const char*>(&version), 4);
    return chunk(0x4D4D, chunk(0x0002, v) + chunk(0x3D3D, chunk(0x3D3E, v) + mesh + camera));
}

// An OBJ of one textured triangle per entry of `maps`, each in a material of
// its own whose map_Kd line is the entry (none when it is empty), written as
// NAME.obj and NAME.mtl into `folder`.
void WriteObj(const TempDir& dir, const std::string& folder, const std::string& name,
              const std::vector<std::string>& maps) {
    std::string obj = "mtllib " + name + ".mtl\nvt 0 0\nvt 1 0\nvt 0 1\n";
    std::string mtl;
    for (size_t i = 0; i < maps.size(); ++i) {
        const std::string x = std::to_string(2 * i);
        obj += "v " + x + " 0 0\nv " + x + ".5 0 0\nv " + x + " 1 0\n";
        obj += "usemtl m" + std::to_string(i) + "\n";
        const std::string v = std::to_string(3 * i + 1);
        obj += "f " + v + "/1 " + std::to_string(3 * i + 2) + "/2 " + std::to_string(3 * i + 3) + "/3\n";
        mtl += "newmtl m" + std::to_string(i) + "\nKd 1 1 1\n" + (maps[i].empty() ? "" : "map_Kd " + maps[i] + "\n");
    }
    const std::string prefix = folder.empty() ? "" : folder + "/";
    dir.write(prefix + name + ".obj", obj);
    dir.write(prefix + name + ".mtl", mtl);
}

// An RGB picture of the given size: red on the left half, blue on the right.
std::vector<uint8_t> Halves(int width, int height) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) rgb[3 * (static_cast<size_t>(y) * width + x) + (x < width / 2 ? 0 : 2)] = 255;
    return rgb;
}

class Mkm3gModels : public ConvertFixture {
protected:
    void MakeFolder(const std::string& name) { ASSERT_EQ(::mkdir(m_dir.file(name).c_str(), 0700), 0) << name; }
    void WriteImage(const std::string& name, int width, int height, const char* kind) {
        const std::vector<uint8_t> rgb = Halves(width, height);
        const std::string path = m_dir.file(name);
        int ok = 0;
        if (std::strcmp(kind, "jpg") == 0) ok = stbi_write_jpg(path.c_str(), width, height, 3, rgb.data(), 95);
        else if (std::strcmp(kind, "tga") == 0) ok = stbi_write_tga(path.c_str(), width, height, 3, rgb.data());
        else if (std::strcmp(kind, "bmp") == 0) ok = stbi_write_bmp(path.c_str(), width, height, 3, rgb.data());
        else ok = stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3);
        ASSERT_NE(ok, 0) << name;
    }
};

// A glTF whose only root carries the model's scale and orientation and its
// morph animation: the transform stays on the node under the World, and the
// animation still drives the weight.
TEST_F(Mkm3gModels, GltfRootTransformAndMorphAnimationKept) {
    m_dir.write("model.gltf", TransformedRootGltf());
    std::string said;
    CkvWorld* world = ConvertAndLoad("model.gltf", "model.m3g", &said);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(said.find("left out"), std::string::npos) << said;
    auto* model = Find<CkvMorphingMesh>(world, "Model", 15);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getParent(), world);
    ExpectNear(model->getScale(), 100, 100, 100, 1e-3f, "scale");
    // (1, 0, 0) of the model turned a quarter about y, 100 times larger.
    ExpectNear(InWorld(model, world, 1, 0, 0), 0, 0, -100, 1e-3f, "a corner");
    ASSERT_EQ(model->getMorphTargetCount(), 1);
    int32_t validity = 0;
    ASSERT_EQ(object3d_animate(m_roots.back(), 500, &validity), 0u);
    EXPECT_NEAR(model->weights()[0], 0.5f, 1e-4f);
}

// A Collada file in centimetres: the unit's scale sits on the root's node
// under the World, so the scene has its size in metres; the camera keeps its
// 37.85 degrees.
TEST_F(Mkm3gModels, ColladaUnitAndCameraKept) {
    m_dir.write("scene.dae", ColladaScene("<yfov>37.85</yfov><aspect_ratio>1.5</aspect_ratio>"));
    CkvWorld* world = ConvertAndLoad("scene.dae", "scene.m3g");
    ASSERT_NE(world, nullptr);
    CkvNode* root = world->getFirstChild();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getNextSibling(), nullptr);
    EXPECT_EQ(root->getClassID(), 9);
    ExpectNear(static_cast<CkvGroup*>(root)->getScale(), 0.01f, 0.01f, 0.01f, 1e-6f, "unit");
    CkvMesh* tri = Find<CkvMesh>(world, "Tri", 14);
    ASSERT_NE(tri, nullptr);
    ExpectNear(InWorld(tri, world, 100, 0, 0), 1, 0, -5, 1e-4f, "a corner in metres");
    CkvCamera* eye = Find<CkvCamera>(world, "Eye", 5);
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(world->getActiveCamera(), eye);
    float params[4] = {};
    eye->getProjectionParams(4, params);
    EXPECT_NEAR(params[0], 37.85f, 0.01f);
    EXPECT_NEAR(params[1], 1.5f, 1e-5f);
    ExpectNear(InWorld(eye, world, 0, 0, 0), 0, 0, 3, 1e-4f, "the camera");
}

// The vertical angle and the view of a camera in each format, from what
// Assimp reports: Collada's horizontal or vertical angle, ASE's horizontal one
// in radians, FBX's in degrees (its cameras look down +X), and 3DS's lens.
TEST_F(Mkm3gModels, CameraAnglesOfEachFormat) {
    const double tan25 = std::tan(25.0 * kPi / 180.0), tan22 = std::tan(22.5 * kPi / 180.0);
    const double tan20 = std::tan(20.0 * kPi / 180.0);
    struct Case {
        const char* file;
        std::string content;
        float fovy, aspect;
        CkvVector3D at, forward;  // in the World
    } cases[] = {
        {"yfov.dae", ColladaScene("<yfov>37.85</yfov><aspect_ratio>1.5</aspect_ratio>"), 37.85f, 1.5f, {0, 0, 3}, {0, 0, -1}},
        {"xfov.dae", ColladaScene("<xfov>50</xfov><aspect_ratio>1.5</aspect_ratio>"),
         Degrees(2 * std::atan(tan25 / 1.5)), 1.5f, {0, 0, 3}, {0, 0, -1}},
        // No aspect in the file: 4:3 is taken.
        {"eye.ase", kAseScene, Degrees(2 * std::atan(tan22 * 0.75)), 4.0f / 3.0f, {0, 10, 0}, {0, -1, 0}},
        {"eye.fbx", kFbxScene, Degrees(2 * std::atan(tan20 * 0.75)), 4.0f / 3.0f, {0, 0, 10}, {1, 0, 0}},
        // A 50 mm lens on a 36 mm wide frame, no aspect in the file.
        {"eye.3ds", ThreeDsScene(), Degrees(2 * std::atan(18.0 / 50.0 * 0.75)), 4.0f / 3.0f, {0, 0, 10}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        m_dir.write(c.file, c.content);
        const std::string out = std::string(c.file) + ".m3g";
        CkvWorld* world = ConvertAndLoad(c.file, out);
        ASSERT_NE(world, nullptr);
        CkvCamera* eye = Find<CkvCamera>(world, "Eye", 5);
        ASSERT_NE(eye, nullptr);
        float params[4] = {};
        eye->getProjectionParams(4, params);
        EXPECT_NEAR(params[0], c.fovy, 0.01f);
        EXPECT_NEAR(params[1], c.aspect, 1e-4f);
        const CkvVector3D at = InWorld(eye, world, 0, 0, 0);
        ExpectNear(at, c.at.x, c.at.y, c.at.z, 1e-3f, "position");
        CkvVector3D forward = Minus(InWorld(eye, world, 0, 0, -1), at);
        CkvVector3D::normalize(forward);
        ExpectNear(forward, c.forward.x, c.forward.y, c.forward.z, 1e-4f, "view direction");
        ReleaseRoots();
    }
}

// An OBJ written on Windows names its texture ".\tex.jpg": the JPEG is found,
// decoded and written beside the scene as a PNG the engine loads.
TEST_F(Mkm3gModels, ObjTextureNamedWithBackslashIsFound) {
    WriteImage("tex.jpg", 8, 4, "jpg");
    WriteObj(m_dir, "", "obj", {".\\tex.jpg"});
    std::string said;
    CkvWorld* world = ConvertAndLoad("obj.obj", "obj.m3g", &said);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(said.find("warning"), std::string::npos) << said;
    std::vector<CkvMesh*> meshes;
    CollectMeshes(world, meshes);
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(TextureWidth(meshes[0]), 8);
    auto* appearance = static_cast<CkvAppearance*>(meshes[0]->getAppearance(0));
    EXPECT_EQ(appearance->textures[0]->getImage()->getHeight(), 4);
    EXPECT_EQ(TempDir::read(m_dir.file("obj_0.png")).substr(1, 3), "PNG");
}

// Texture names as artists' files hold them: each is found in the model's
// folder (never outside it) or leaves its material without a texture, with a
// warning that says why; the conversion goes on either way.
TEST_F(Mkm3gModels, TextureReferencesAsArtistsWriteThem) {
    // Beside the model's folder, not in it: a name that climbs out must not reach it.
    WriteImage("outside.png", 4, 4, "png");
    struct Case {
        const char* reference;
        const char* file;   // what the model's folder holds
        const char* kind;
        int32_t width;      // of the texture; 0 none
        const char* said;   // a part of the messages; null: no warning
    } cases[] = {
        {"sub\\Tex.PNG", "sub/tex.png", "png", 4, nullptr},          // separator and case
        {"tex", "tex.tga", "tga", 8, nullptr},                       // no extension
        {"/home/artist/maps/tex.bmp", "tex.bmp", "bmp", 16, nullptr},  // absolute: by base name
        {"C:\\Art\\Maps\\tex.png", "tex.png", "png", 4, nullptr},
        {"maps/tex.png", "tex.png", "png", 4, nullptr},              // a folder that is not there
        {"../outside.png", "", "", 0, "not in the model's folder"},
        {"missing.png", "", "", 0, "not in the model's folder"},
        {"broken.png", "broken.png", "garbage", 0, "cannot be decoded"},
        {"", "", "", 0, nullptr},  // no map line: no texture, nothing to say
        {"odd.png", "odd.png", "png", 4, "resized from 3x5 to 4x4"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        const std::string folder = "case" + std::to_string(n++);
        MakeFolder(folder);
        if (std::strchr(c.file, '/')) MakeFolder(folder + "/sub");
        const std::string file = folder + "/" + c.file;
        if (std::strcmp(c.kind, "garbage") == 0) m_dir.write(file, "not an image at all");
        else if (*c.file) WriteImage(file, std::strcmp(c.file, "odd.png") == 0 ? 3 : c.width,
                                     std::strcmp(c.file, "odd.png") == 0 ? 5 : 4, c.kind);
        WriteObj(m_dir, folder, "m", {c.reference});
        std::string said;
        CkvWorld* world = ConvertAndLoad(folder + "/m.obj", folder + "/m.m3g", &said);
        ASSERT_NE(world, nullptr);
        if (c.said) EXPECT_NE(said.find(c.said), std::string::npos) << said;
        else EXPECT_EQ(said.find("warning"), std::string::npos) << said;
        std::vector<CkvMesh*> meshes;
        CollectMeshes(world, meshes);
        ASSERT_EQ(meshes.size(), 1u);
        EXPECT_EQ(TextureWidth(meshes[0]), c.width);
        ReleaseRoots();
    }
}

// A 2048 x 2048 image that two materials use: written once, at 1024 x 1024
// (the largest texture side), beside the scene and inside it.
TEST_F(Mkm3gModels, LargeTextureIsResizedAndWrittenOnce) {
    WriteImage("big.png", 2048, 2048, "png");
    WriteObj(m_dir, "", "big", {"big.png", "big.png"});
    for (const char* options : {"", "--embed-images"}) {
        SCOPED_TRACE(options);
        int status = -1;
        const std::string said = Convert("big.obj", "big.m3g", status, options);
        ASSERT_EQ(status, 0) << said;
        EXPECT_NE(said.find("resized from 2048x2048 to 1024x1024"), std::string::npos) << said;
        const bool beside = *options == 0;
        EXPECT_EQ(std::ifstream(m_dir.file("big_0.png")).good(), beside);
        EXPECT_FALSE(std::ifstream(m_dir.file("big_1.png")).good());
        CkvWorld* world = LoadWorld("big.m3g");
        ASSERT_NE(world, nullptr);
        std::vector<CkvMesh*> meshes;
        CollectMeshes(world, meshes);
        ASSERT_EQ(meshes.size(), 2u);
        auto* a = static_cast<CkvAppearance*>(meshes[0]->getAppearance(0));
        auto* b = static_cast<CkvAppearance*>(meshes[1]->getAppearance(0));
        ASSERT_TRUE(a && b && a->textures[0] && b->textures[0]);
        EXPECT_NE(a, b);
        EXPECT_EQ(a->textures[0]->getImage(), b->textures[0]->getImage());
        EXPECT_EQ(a->textures[0]->getImage()->getWidth(), 1024);
        EXPECT_EQ(a->textures[0]->getImage()->getHeight(), 1024);
        ReleaseRoots();
        std::remove(m_dir.file("big_0.png").c_str());
    }
}

// A material file with a map line before any material makes Assimp's OBJ
// importer crash: the tool ends with a message and status 1.
TEST_F(Mkm3gModels, ImporterCrashEndsWithAMessage) {
    m_dir.write("crash.obj", "mtllib crash.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nusemtl a\nf 1/1 2/2 3/3\n");
    m_dir.write("crash.mtl", "map_Kd tex.png\nnewmtl a\nKd 1 1 1\n");
    int status = -1;
    const std::string said = Convert("crash.obj", "crash.m3g", status);
    EXPECT_EQ(status, 1) << said;
    EXPECT_NE(said.find("mkm3g: cannot import " + m_dir.file("crash.obj") + ": the importer crashed"), std::string::npos)
        << said;
    EXPECT_FALSE(std::ifstream(m_dir.file("crash.m3g")).good());
}

}  // namespace
