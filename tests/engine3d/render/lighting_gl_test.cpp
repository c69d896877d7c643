// Lighting on real GL, read back as pixels and compared with the OpenGL ES 1.1
// lighting equation on a known normal: specular highlights and shininess, spot
// cones and exponents, point-light attenuation, two-sided lighting of back
// faces, and which eight of the world's lights become GL lights.
#include <GLES/gl.h>

#include <cmath>
#include <string>
#include <vector>

#include "../scene/QuadSceneFixture.h"
#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/appearance/CkvCompositingMode.h"
#include "engine3d/geometry/CkvMesh.h"
#include "engine3d/geometry/CkvTriangleStripArray.h"
#include "engine3d/geometry/CkvVertexArray.h"
#include "engine3d/geometry/CkvVertexBuffer.h"
#include "engine3d/render/CkvGraphics3D.h"
#include "engine3d/render/CkvRendererGL.h"
#include "engine3d/scene/CkvBackground.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvLight.h"
#include "engine3d/scene/CkvTransformable.h"
#include "support/GlContext.h"

namespace {
enum : int32_t {
  CULL_NONE = 162,
  WINDING_CCW = 168,
  WINDING_CW = 169,
};

// cos 45 degrees and cos 30 degrees.
constexpr double kCos45 = 0.70710678, kCos30 = 0.86602540;

// A parallel camera looking down -z, 6 units wide and 4 high on a 480 x 320
// target, and a quad of side 2 five units in front of it with +z normals, its
// centre on pixel (240, 160). The camera, the quad and the lights of a test hang
// under one parent: the world itself, or a group turned 90 degrees about y, which
// moves everything in world space and leaves eye space as it was.
class LightingGlTest : public QuadSceneFixture {
protected:
  void SetUp() override {
    ASSERT_TRUE(gl.ok());
    QuadSceneFixture::SetUp();
    g = New(PUB_GRAPHICS3D);
    ASSERT_EQ(graphics3d_setBackBufferData(g, 480, 320, nullptr, 0), 0u);
  }

  // A new world; the parent of everything else in the test is returned.
  SkvHandle* Stage(bool turned) {
    world = New(PUB_WORLD);
    SkvHandle* background = New(PUB_BACKGROUND);
    EXPECT_EQ(background_setColor(background, 0xFF000000u), 0u);
    EXPECT_EQ(world_setBackground(world, background), 0u);
    SkvHandle* root = world;
    if (turned) {
      root = New(PUB_GROUP);
      const float turn[4] = {90.0f, 0.0f, 1.0f, 0.0f};
      EXPECT_EQ(transformable_setOrientation(root, turn), 0u);
      EXPECT_EQ(group_addChild(world, root), 0u);
    }
    SkvHandle* camera = New(PUB_CAMERA);
    EXPECT_EQ(camera_setParallel(camera, 4.0f, 1.5f, 0.5f, 100.0f), 0u);
    EXPECT_EQ(group_addChild(root, camera), 0u);
    EXPECT_EQ(world_setActiveCamera(world, camera), 0u);
    return root;
  }

  // The quad at z = -5 with the appearance; turned away, it is rotated 180
  // degrees about y so that its normals point away from the camera and its
  // triangles wind clockwise on the screen.
  SkvHandle* Quad(SkvHandle* parent, SkvHandle* appearance, bool turnedAway = false) {
    SkvHandle* vb = New(PUB_VERTEX_BUFFER);
    const float bias[3] = {0, 0, 0};
    EXPECT_EQ(vertexbuffer_setPositions(vb, QuadPositions(1), 1.0f, 3, bias), 0u);
    EXPECT_EQ(vertexbuffer_setNormals(vb, QuadNormals()), 0u);
    SkvHandle* mesh = New(PUB_MESH);
    EXPECT_EQ(mesh_initializeSingleSubmesh(mesh, vb, Strip(), appearance), 0u);
    const float t[3] = {0, 0, -5};
    EXPECT_EQ(transformable_setTranslation(mesh, t), 0u);
    if (turnedAway) {
      const float away[4] = {180.0f, 0.0f, 1.0f, 0.0f};
      EXPECT_EQ(transformable_setOrientation(mesh, away), 0u);
    }
    EXPECT_EQ(group_addChild(parent, mesh), 0u);
    return mesh;
  }

  // An appearance with a material of no ambient reflection.
  SkvHandle* Lit(uint32_t diffuse, uint32_t specular = 0, float shininess = 0.0f, SkvHandle** material = nullptr) {
    SkvHandle* m = New(PUB_MATERIAL);
    EXPECT_EQ(material_setColor(m, KV_MATERIAL_DIFFUSE, diffuse), 0u);
    EXPECT_EQ(material_setColor(m, KV_MATERIAL_AMBIENT, 0), 0u);
    EXPECT_EQ(material_setColor(m, KV_MATERIAL_SPECULAR, specular), 0u);
    EXPECT_EQ(material_setShininess(m, shininess), 0u);
    SkvHandle* appearance = New(PUB_APPEARANCE);
    EXPECT_EQ(appearance_setMaterial(appearance, m), 0u);
    if (material) *material = m;
    return appearance;
  }

  SkvHandle* Light(SkvHandle* parent, int32_t mode, uint32_t colour = 0xFFFFFF) {
    SkvHandle* light = New(PUB_LIGHT);
    EXPECT_EQ(light_setMode(light, mode), 0u);
    EXPECT_EQ(light_setColor(light, colour), 0u);
    if (parent) {
      EXPECT_EQ(group_addChild(parent, light), 0u);
    }
    return light;
  }

  // Buffer objects (what this host offers) or client arrays.
  void UseBufferObjects(bool on) {
    static_cast<CkvGraphics3D*>(kvHandleObject(g))->m_renderer->m_vboSupported = on ? 1 : 0;
  }

  // The red, green and blue of the quad's centre within 3 units.
  void ExpectCentre(double r, double gr, double b) {
    ASSERT_EQ(graphics3d_renderWorld(g, world), 0u);
    const uint32_t p = gl.pixel(240, 320 - 1 - 160);
    EXPECT_NEAR(GlContext::channel(p, 24), r, 3.0);
    EXPECT_NEAR(GlContext::channel(p, 16), gr, 3.0);
    EXPECT_NEAR(GlContext::channel(p, 8), b, 3.0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }

  GlContext gl{800, 480};
  SkvHandle* g = nullptr;
  SkvHandle* world = nullptr;
};

// A directional light tilted from the normal by 0, 60 and 120 degrees: diffuse
// N.L in red, the highlight (N.H)^shininess with the infinite viewer in green,
// scaled by the light's colour and intensity and absent when the light is
// behind the surface. Turning the whole scene must not move the highlight: it is
// computed in eye space.
TEST_F(LightingGlTest, SpecularHighlightAndShininess) {
  struct Case {
    float tilt, shininess, intensity;
    double red, green;
  } cases[] = {
      {0, 0, 1, 128, 255},                                  // N.L = 1, N.H = 1
      {0, 64, 1, 128, 255},                                 // 1 to any power
      {60, 1, 1, 64, 255 * kCos30},                         // N.L = 0.5, N.H = cos 30
      {60, 4, 1, 64, 255 * std::pow(kCos30, 4)},            //
      {60, 16, 1, 64, 255 * std::pow(kCos30, 16)},          //
      {60, 4, 0.5f, 32, 0.5 * 255 * std::pow(kCos30, 4)},   // light colour halved
      {120, 1, 1, 0, 0},                                    // N.L < 0: no highlight either
  };
  for (bool turned : {false, true})
    for (bool vbo : {true, false})
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(turned ? "turned" : "straight") + (vbo ? ", buffer objects" : ", client arrays") +
                     ", tilt " + std::to_string(c.tilt) + ", shininess " + std::to_string(c.shininess));
        UseBufferObjects(vbo);
        SkvHandle* root = Stage(turned);
        Quad(root, Lit(0xFF800000u, 0x00FF00u, c.shininess));
        SkvHandle* light = Light(root, LIGHT_DIRECTIONAL);
        ASSERT_EQ(light_setIntensity(light, c.intensity), 0u);
        const float tilt[4] = {c.tilt, 1.0f, 0.0f, 0.0f};
        ASSERT_EQ(transformable_setOrientation(light, tilt), 0u);
        ExpectCentre(c.red, c.green, 0);
      }
}

// A point light 1.414 units in front of the quad's centre: each corner is 2
// units away and 45 degrees off the light's axis, with N.L = cos 45, so the whole
// quad takes one colour. Attenuation 1 / (c + l d + q d^2); a spot light lights
// the corners inside its cone by cos^exponent of their angle and leaves them
// unlit outside it or when it looks away.
TEST_F(LightingGlTest, SpotConeExponentAndAttenuation) {
  struct Case {
    const char* what;
    int32_t mode;
    float angle, exponent, constant, linear, quadratic;
    bool looksAway;
    double factor;
  } cases[] = {
      {"omni", LIGHT_OMNI, 45, 0, 1, 0, 0, false, 1},
      {"omni, linear", LIGHT_OMNI, 45, 0, 0, 1, 0, false, 0.5},
      {"omni, quadratic", LIGHT_OMNI, 45, 0, 0, 0, 1, false, 0.25},
      {"omni, all three", LIGHT_OMNI, 45, 0, 1, 0.5f, 0.25f, false, 1.0 / 3},
      {"spot inside the cone", LIGHT_SPOT, 50, 0, 1, 0, 0, false, 1},
      {"spot, exponent 2", LIGHT_SPOT, 50, 2, 1, 0, 0, false, 0.5},
      {"spot, exponent 8", LIGHT_SPOT, 50, 8, 1, 0, 0, false, 0.0625},
      {"spot, exponent 2, quadratic", LIGHT_SPOT, 50, 2, 0, 0, 1, false, 0.125},
      {"spot outside the cone", LIGHT_SPOT, 40, 0, 1, 0, 0, false, 0},
      {"spot looking away", LIGHT_SPOT, 90, 0, 1, 0, 0, true, 0},
  };
  for (bool turned : {false, true})
    for (bool vbo : {true, false})
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (turned ? ", turned" : ", straight") +
                     (vbo ? ", buffer objects" : ", client arrays"));
        UseBufferObjects(vbo);
        SkvHandle* root = Stage(turned);
        Quad(root, Lit(0xFFFFFFFFu));
        SkvHandle* light = Light(root, c.mode);
        ASSERT_EQ(light_setSpotAngle(light, c.angle), 0u);
        ASSERT_EQ(light_setSpotExponent(light, c.exponent), 0u);
        ASSERT_EQ(light_setAttenuation(light, c.constant, c.linear, c.quadratic), 0u);
        const float at[3] = {0, 0, -5 + static_cast<float>(std::sqrt(2.0))};
        ASSERT_EQ(transformable_setTranslation(light, at), 0u);
        if (c.looksAway) {
          const float away[4] = {180.0f, 0.0f, 1.0f, 0.0f};
          ASSERT_EQ(transformable_setOrientation(light, away), 0u);
        }
        const double v = 255 * kCos45 * c.factor;
        ExpectCentre(v, v, v);
      }
}

// A directional light from the camera on a quad facing it or turned away, with
// culling off: a back face is lit with its normal reversed only when two-sided
// lighting is on; the winding decides which side is the front.
TEST_F(LightingGlTest, TwoSidedLightingLightsBackFaces) {
  struct Case {
    const char* what;
    bool turnedAway;
    int32_t winding;
    bool twoSided;
    double value;
  } cases[] = {
      {"front face", false, WINDING_CCW, false, 255},
      {"front face, two-sided", false, WINDING_CCW, true, 255},
      {"back face", true, WINDING_CCW, false, 0},
      {"back face, two-sided", true, WINDING_CCW, true, 255},
      {"facing, clockwise front", false, WINDING_CW, false, 255},  // one-sided: the normal as given
      {"facing, clockwise front, two-sided", false, WINDING_CW, true, 0},
      {"turned away, clockwise front, two-sided", true, WINDING_CW, true, 0},
  };
  for (bool vbo : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (vbo ? ", buffer objects" : ", client arrays"));
      UseBufferObjects(vbo);
      SkvHandle* root = Stage(false);
      SkvHandle* mode = New(PUB_POLYGON_MODE);
      ASSERT_EQ(polygonmode_setCulling(mode, CULL_NONE), 0u);
      ASSERT_EQ(polygonmode_setWinding(mode, c.winding), 0u);
      polygonmode_setTwoSidedLightingEnable(mode, c.twoSided ? 1 : 0);  // no result code
      SkvHandle* appearance = Lit(0xFFFFFFFFu);
      ASSERT_EQ(appearance_setPolygonMode(appearance, mode), 0u);
      Quad(root, appearance, c.turnedAway);
      Light(root, LIGHT_DIRECTIONAL);
      ExpectCentre(c.value, c.value, c.value);
    }
}

// Lights in the world's tree order (depth first, a group's lights where the group
// stands, whenever they were attached): the first eight directional lights that
// count become GL lights and the rest are ignored; lights that are disabled, of
// zero intensity or outside the mesh's scope take no place; ambient lights are
// summed whatever their number.
//   r  a red light of 16 / 256
//   g  a green light of full intensity
//   a  an ambient light adding 64 / 256 of blue
//   d  a red light with rendering disabled
//   z  a red light of intensity 0
//   s  a red light whose scope the mesh does not share
//   (  ) a group, its lights attached after everything else
TEST_F(LightingGlTest, EightLightsInTreeOrder) {
  struct Case {
    const char* lights;
    int reds;  // red lights used
    bool green;
  } cases[] = {
      {"rrrrrrrrga", 8, false},  // the ninth is ignored; the ambient one still counts
      {"grrrrrrrra", 7, true},
      {"rrrr(g)rrrra", 7, true},
      {"drrrrrrrga", 7, true},
      {"zrrrrrrrga", 7, true},
      {"srrrrrrrga", 7, true},
      {"arrrrrrrrrrga", 8, false},
      {"rrrrrrrg", 7, true},  // fewer than eight: all of them
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lights);
    SkvHandle* material = nullptr;
    SkvHandle* appearance = Lit(0xFFFFFFFFu, 0, 0, &material);
    ASSERT_EQ(material_setColor(material, KV_MATERIAL_AMBIENT, 0xFFFFFF), 0u);
    SkvHandle* root = Stage(false);
    SkvHandle* mesh = Quad(root, appearance);
    ASSERT_EQ(node_setScope(mesh, 1), 0u);
    SkvHandle* parent = root;
    std::vector<std::pair<SkvHandle*, SkvHandle*>> later;  // group, light
    int ambients = 0;
    for (const char* k = c.lights; *k; ++k) {
      if (*k == '(') {
        parent = New(PUB_GROUP);
        ASSERT_EQ(group_addChild(root, parent), 0u);
        continue;
      }
      if (*k == ')') {
        parent = root;
        continue;
      }
      SkvHandle* light = nullptr;
      switch (*k) {
        case 'g': light = Light(nullptr, LIGHT_DIRECTIONAL, 0x00FF00); break;
        case 'a':
          light = Light(nullptr, LIGHT_AMBIENT, 0x000040);
          ++ambients;
          break;
        default: light = Light(nullptr, LIGHT_DIRECTIONAL, 0x100000); break;
      }
      if (*k == 'd') {
        ASSERT_EQ(node_setRenderingEnable(light, 0), 0u);
      }
      if (*k == 'z') {
        ASSERT_EQ(light_setIntensity(light, 0.0f), 0u);
      }
      if (*k == 's') {
        ASSERT_EQ(node_setScope(light, 2), 0u);
      }
      if (parent == root) {
        ASSERT_EQ(group_addChild(root, light), 0u);
      } else {
        later.emplace_back(parent, light);
      }
    }
    for (const auto& p : later) ASSERT_EQ(group_addChild(p.first, p.second), 0u);
    ExpectCentre(c.reds * 16 * 255 / 256.0, c.green ? 255 : 0, ambients * 64 * 255 / 256.0);
  }
}

}  // namespace
