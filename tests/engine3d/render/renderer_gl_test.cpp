// The renderer's passes on real GL, read back as pixels: textured quads in every
// texture format at a known place, the same pixels after every GL object was
// deleted, blended surfaces far before near, layers in order, lighting and fog
// on a known normal, node and primitive rendering.
#include <GLES/gl.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "../scene/QuadSceneFixture.h"
#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/appearance/CkvCompositingMode.h"
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/appearance/CkvTexture2D.h"
#include "engine3d/geometry/CkvMesh.h"
#include "engine3d/geometry/CkvTriangleStripArray.h"
#include "engine3d/geometry/CkvVertexArray.h"
#include "engine3d/geometry/CkvVertexBuffer.h"
#include "engine3d/render/CkvGLBufferManager.h"
#include "engine3d/render/CkvGraphics3D.h"
#include "engine3d/render/CkvRendererGL.h"
#include "engine3d/scene/CkvBackground.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvFog.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvLight.h"
#include "engine3d/scene/CkvTransform.h"
#include "support/GlContext.h"

namespace {
enum : int32_t {
  BLEND_ALPHA = 64,
  BLEND_REPLACE = 68,
  FILTER_BASE_LEVEL = 208,
  FILTER_NEAREST = 210,
  WRAP_CLAMP = 240,
};

// A world with a parallel camera at the origin looking down -z: the view is 6
// units wide and 4 high, so on a 480 x 320 target one unit is 80 pixels and a
// quad of side 2 at the centre covers pixels 160..319 by 80..239.
class RendererGlTest : public QuadSceneFixture {
protected:
  void SetUp() override {
    ASSERT_TRUE(gl.ok());
    QuadSceneFixture::SetUp();
    g = New(PUB_GRAPHICS3D);
    ASSERT_EQ(graphics3d_setBackBufferData(g, 480, 320, nullptr, 0), 0u);
    world = New(PUB_WORLD);
    camera = New(PUB_CAMERA);
    ASSERT_EQ(camera_setParallel(camera, 4.0f, 1.5f, 0.5f, 100.0f), 0u);
    ASSERT_EQ(group_addChild(world, camera), 0u);
    ASSERT_EQ(world_setActiveCamera(world, camera), 0u);
    SkvHandle* background = New(PUB_BACKGROUND);
    ASSERT_EQ(background_setColor(background, 0xFF000000u), 0u);
    ASSERT_EQ(world_setBackground(world, background), 0u);
  }

  // A square of side 2 around (x, y, z) facing +z, with texture coordinates from
  // (0, 0) at the lower left to (1, 1) at the upper right and normals +z.
  SkvHandle* QuadBuffer(uint32_t colour = 0xFFFFFFFFu) {
    SkvHandle* vb = New(PUB_VERTEX_BUFFER);
    const float bias[3] = {0, 0, 0};
    EXPECT_EQ(vertexbuffer_setPositions(vb, QuadPositions(1), 1.0f, 3, bias), 0u);
    EXPECT_EQ(vertexbuffer_setTexCoords(vb, 0, QuadTexCoords(), 1.0f, 2, bias), 0u);
    EXPECT_EQ(vertexbuffer_setNormals(vb, QuadNormals()), 0u);
    vertexbuffer_setDefaultColor(vb, colour);  // unchecked: no result code
    return vb;
  }
  SkvHandle* Quad(SkvHandle* parent, float x, float y, float z, SkvHandle* appearance,
                  uint32_t colour = 0xFFFFFFFFu) {
    SkvHandle* mesh = New(PUB_MESH);
    EXPECT_EQ(mesh_initializeSingleSubmesh(mesh, QuadBuffer(colour), Strip(), appearance), 0u);
    const float t[3] = {x, y, z};
    EXPECT_EQ(transformable_setTranslation(mesh, t), 0u);
    if (parent) { EXPECT_EQ(group_addChild(parent, mesh), 0u); }
    return mesh;
  }
  SkvHandle* Compositing(int32_t blending, bool depthTest = true) {
    SkvHandle* c = New(PUB_COMPOSITING_MODE);
    EXPECT_EQ(compositingmode_setBlending(c, blending), 0u);
    EXPECT_EQ(compositingmode_setDepthTestEnable(c, depthTest ? 1 : 0), 0u);
    return c;
  }
  // A 2 x 2 texture, nearest filtering, clamped.
  SkvHandle* Texture(SkvHandle* image) {
    SkvHandle* t = New(PUB_TEXTURE2D);
    EXPECT_EQ(texture2d_setImage(t, image), 0u);
    EXPECT_EQ(texture2d_setFiltering(t, FILTER_BASE_LEVEL, FILTER_NEAREST), 0u);
    EXPECT_EQ(texture2d_setWrapping(t, WRAP_CLAMP, WRAP_CLAMP), 0u);
    return t;
  }

  uint32_t Render() {
    return graphics3d_renderWorld(g, world);
  }
  // Makes scene the world drawn, with the camera moved into it.
  void NewWorld(SkvHandle* scene) {
    ASSERT_EQ(group_removeChild(world, camera), 0u);
    world = scene;
    ASSERT_EQ(group_addChild(world, camera), 0u);
    ASSERT_EQ(world_setActiveCamera(world, camera), 0u);
  }
  // Buffer objects (what this host offers) or client arrays with the software
  // ambient path.
  void UseBufferObjects(bool on) { G()->m_renderer->m_vboSupported = on ? 1 : 0; }
  CkvGraphics3D* G() { return static_cast<CkvGraphics3D*>(kvHandleObject(g)); }
  // A pixel by top-left target coordinates, 0xRRGGBBAA.
  uint32_t At(int x, int y) { return gl.pixel(x, 320 - 1 - y); }
  // Red, green and blue of a pixel within a tolerance.
  void ExpectNear(int x, int y, int r, int gr, int b, int tolerance) {
    const uint32_t p = At(x, y);
    EXPECT_NEAR(GlContext::channel(p, 24), r, tolerance) << "at " << x << ", " << y;
    EXPECT_NEAR(GlContext::channel(p, 16), gr, tolerance) << "at " << x << ", " << y;
    EXPECT_NEAR(GlContext::channel(p, 8), b, tolerance) << "at " << x << ", " << y;
  }

  GlContext gl{800, 480};
  SkvHandle* g = nullptr;
  SkvHandle* world = nullptr;
  SkvHandle* camera = nullptr;
};

constexpr uint32_t kRed = 0xFF0000FFu, kGreen = 0x00FF00FFu, kBlue = 0x0000FFFFu, kWhite = 0xFFFFFFFFu,
                   kBlack = 0x000000FFu;

// An opaque textured quad lands on its known pixels with the texels of each
// quadrant, in every texture format; after every GL texture and buffer object
// is deleted, the same frame gives the same pixels from re-created objects.
TEST_F(RendererGlTest, TexturedQuadInEveryFormatAndAfterClearBuffers) {
  // Image rows top to bottom: red green / blue white. Texture t = 0 is the
  // image's first row, at the quad's bottom edge.
  const uint8_t rgb[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  const uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  const uint8_t indices[4] = {0, 1, 2, 3};
  struct Case {
    const char* what;
    int32_t format;
    bool paletted;
  } cases[] = {{"RGB565", KV_IMAGE_RGB, false}, {"RGBA", KV_IMAGE_RGBA, false}, {"paletted RGB", KV_IMAGE_RGB, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SkvHandle* image = New(PUB_IMAGE2D);
    if (c.paletted)
      ASSERT_EQ(image2d_initializePalettized(image, c.format, 2, 2, 4, indices, 12, rgb), 0u);
    else
      ASSERT_EQ(image2d_initialize(image, c.format, 2, 2, c.format == KV_IMAGE_RGB ? 12 : 16,
                                   c.format == KV_IMAGE_RGB ? rgb : rgba),
                0u);
    SkvHandle* appearance = New(PUB_APPEARANCE);
    ASSERT_EQ(appearance_setTexture(appearance, 0, Texture(image)), 0u);
    SkvHandle* mesh = Quad(world, 0, 0, -5, appearance);
    for (int pass = 0; pass < 4; ++pass) {
      SCOPED_TRACE(pass & 1 ? "after clearBuffers" : "first draw");
      SCOPED_TRACE(pass < 2 ? "buffer objects" : "client arrays");
      UseBufferObjects(pass < 2);
      ASSERT_EQ(Render(), 0u);
      EXPECT_EQ(At(200, 200), kRed);    // lower left quadrant: texel (0, 0)
      EXPECT_EQ(At(280, 200), kGreen);  // lower right: texel (1, 0)
      EXPECT_EQ(At(200, 120), kBlue);   // upper left: texel (0, 1)
      EXPECT_EQ(At(280, 120), kWhite);
      EXPECT_EQ(At(159, 160), kBlack);  // just outside the quad
      EXPECT_EQ(At(320, 160), kBlack);
      EXPECT_EQ(At(240, 79), kBlack);
      EXPECT_EQ(At(240, 240), kBlack);
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
      const uint32_t name = Obj<CkvImage2D>(image)->getTileTexture(0, 0);
      EXPECT_NE(name, 0u);
      EXPECT_EQ(graphics3d_clearBuffers(g, 0, 0), 0u);
      EXPECT_EQ(Obj<CkvImage2D>(image)->getTileTexture(0, 0), 0u);
    }
    ASSERT_EQ(group_removeChild(world, mesh), 0u);
  }
}

// Blended surfaces are drawn far before near whatever their order in the
// world; a layer is drawn before the next one whatever the depths.
TEST_F(RendererGlTest, BlendedFarBeforeNearAndLayersInOrder) {
  SkvHandle* blended = New(PUB_APPEARANCE);
  ASSERT_EQ(appearance_setCompositingMode(blended, Compositing(BLEND_ALPHA)), 0u);
  Quad(world, 0, 0, -2, blended, 0x800000FFu);  // near, blue, first in the world
  Quad(world, 0, 0, -5, blended, 0x80FF0000u);  // far, red
  ASSERT_EQ(Render(), 0u);
  // Red half over black, then blue half over that: (64, 0, 128), give or take.
  ExpectNear(240, 160, 64, 0, 128, 2);

  // Without depth testing, the later layer wins wherever it is.
  NewWorld(New(PUB_WORLD));
  SkvHandle* front = New(PUB_APPEARANCE);
  ASSERT_EQ(appearance_setCompositingMode(front, Compositing(BLEND_REPLACE, false)), 0u);
  ASSERT_EQ(appearance_setLayer(front, 1), 0u);
  SkvHandle* back = New(PUB_APPEARANCE);
  ASSERT_EQ(appearance_setCompositingMode(back, Compositing(BLEND_REPLACE, false)), 0u);
  ASSERT_EQ(appearance_setLayer(back, -1), 0u);
  Quad(world, 0, 0, -50, front, 0xFF00FF00u);  // layer 1, far: drawn last
  Quad(world, 0, 0, -2, back, 0xFFFF0000u);    // layer -1, near: drawn first
  ASSERT_EQ(Render(), 0u);
  EXPECT_EQ(At(240, 160), kGreen);
}

// Lighting of a +z normal by a directional light straight on and at 60 degrees
// (N.L = 1 and 0.5), then with an ambient light added, then by the ambient
// light alone (on client arrays the software ambient path), through both
// vertex-array paths.
TEST_F(RendererGlTest, LightingOnAKnownNormal) {
  for (bool vbo : {true, false}) {
    SCOPED_TRACE(vbo ? "buffer objects" : "client arrays");
    UseBufferObjects(vbo);
    SkvHandle* scene = New(PUB_WORLD);
    NewWorld(scene);
    SkvHandle* material = New(PUB_MATERIAL);
    ASSERT_EQ(material_setColor(material, KV_MATERIAL_DIFFUSE, 0xFF808080u), 0u);
    ASSERT_EQ(material_setColor(material, KV_MATERIAL_AMBIENT, 0xFF000000u), 0u);
    SkvHandle* lit = New(PUB_APPEARANCE);
    ASSERT_EQ(appearance_setMaterial(lit, material), 0u);
    Quad(world, 0, 0, -5, lit);
    SkvHandle* light = New(PUB_LIGHT);
    ASSERT_EQ(light_setMode(light, LIGHT_DIRECTIONAL), 0u);
    ASSERT_EQ(group_addChild(world, light), 0u);
    ASSERT_EQ(Render(), 0u);
    ExpectNear(240, 160, 128, 128, 128, 3);

    const float tilt[4] = {60.0f, 1.0f, 0.0f, 0.0f};
    ASSERT_EQ(transformable_setOrientation(light, tilt), 0u);
    ASSERT_EQ(Render(), 0u);
    ExpectNear(240, 160, 64, 64, 64, 3);

    // The ambient light adds its colour times the material's ambient colour.
    ASSERT_EQ(material_setColor(material, KV_MATERIAL_AMBIENT, 0xFFFFFFFFu), 0u);
    SkvHandle* ambient = New(PUB_LIGHT);
    ASSERT_EQ(light_setMode(ambient, LIGHT_AMBIENT), 0u);
    ASSERT_EQ(light_setColor(ambient, 0x404040u), 0u);
    ASSERT_EQ(group_addChild(world, ambient), 0u);
    ASSERT_EQ(Render(), 0u);
    ExpectNear(240, 160, 128, 128, 128, 3);

    ASSERT_EQ(group_removeChild(world, light), 0u);
    ASSERT_EQ(Render(), 0u);
    ExpectNear(240, 160, 64, 64, 64, 3);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

// A black unlit quad 5 units away under a white linear fog from 0 to 10 gets
// half of the fog colour; the eye-space matrices pushed for the fog are popped
// again at the end of the pass.
TEST_F(RendererGlTest, FogHalfwayAndEyeSpaceUnwound) {
  SkvHandle* fog = New(PUB_FOG);
  ASSERT_EQ(fog_setMode(fog, KV_FOG_LINEAR), 0u);
  ASSERT_EQ(fog_setLinear(fog, 0.0f, 10.0f), 0u);
  ASSERT_EQ(fog_setColor(fog, 0xFFFFFF), 0u);
  SkvHandle* fogged = New(PUB_APPEARANCE);
  ASSERT_EQ(appearance_setFog(fogged, fog), 0u);
  Quad(world, 0, 0, -5, fogged, 0xFF000000u);
  ASSERT_EQ(Render(), 0u);
  ExpectNear(240, 160, 128, 128, 128, 3);
  GLint depth = 0;
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 1);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// renderNode draws the node at the given transform, ignoring its own local
// transform; renderPrimitive draws a vertex buffer with a transform; a node
// behind the camera draws nothing.
TEST_F(RendererGlTest, RenderNodeAndPrimitive) {
  ASSERT_EQ(graphics3d_setCamera(g, camera, nullptr), 0u);
  SkvHandle* appearance = New(PUB_APPEARANCE);
  SkvHandle* mesh = Quad(nullptr, 2.0f, 0, -5, appearance, 0xFFFF0000u);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SkvHandle* transform = New(PUB_TRANSFORM);
  Obj<CkvTransform>(transform)->matrix().makeTranslation(CkvVector3D{0, 0, -5});
  ASSERT_EQ(graphics3d_renderNode(g, mesh, transform), 0u);
  EXPECT_EQ(At(240, 160), kRed);     // at the given place, not 2 units right
  EXPECT_EQ(At(420, 160), kBlack);

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Obj<CkvTransform>(transform)->matrix().makeTranslation(CkvVector3D{-2.0f, 0, -5});
  ASSERT_EQ(graphics3d_renderPrimitive(g, QuadBuffer(0xFF0000FFu), Strip(), appearance, transform, -1), 0u);
  EXPECT_EQ(At(80, 160), kBlue);
  EXPECT_EQ(At(240, 160), kBlack);

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Obj<CkvTransform>(transform)->matrix().makeTranslation(CkvVector3D{0, 0, 5});
  ASSERT_EQ(graphics3d_renderNode(g, mesh, transform), 0u);
  EXPECT_EQ(At(240, 160), kBlack);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Two strips of explicit indices, a triangle (3) and a quad (4), drawn one
// call per strip, packed as separate triangles, and stitched into one strip:
// every packing fills both shapes with back faces culled, so a wrong winding
// or a lost strip shows.
TEST_F(RendererGlTest, StripPackingsDrawTheSameTriangles) {
  ASSERT_EQ(graphics3d_setCamera(g, camera, nullptr), 0u);
  SkvHandle* positions = New(PUB_VERTEX_ARRAY);
  ASSERT_EQ(vertexarray_initialize(positions, 7, 3, 2), 0u);
  const int16_t p[21] = {-5, -1, 0, -3, -1, 0, -4, 1, 0, 1, -1, 0, 3, -1, 0, 1, 1, 0, 3, 1, 0};
  ASSERT_EQ(vertexarray_set16(positions, 0, 7, 21, p), 0u);
  SkvHandle* vb = New(PUB_VERTEX_BUFFER);
  const float bias[3] = {0, 0, 0};
  ASSERT_EQ(vertexbuffer_setPositions(vb, positions, 0.5f, 3, bias), 0u);
  vertexbuffer_setDefaultColor(vb, 0xFFFF0000u);
  SkvHandle* strips = New(PUB_STRIPS);
  const int32_t indices[7] = {0, 1, 2, 3, 4, 5, 6};
  const int32_t lengths[2] = {3, 4};
  ASSERT_EQ(trianglestriparray_initializeExplicit(strips, 7, indices, 2, lengths), 0u);
  SkvHandle* appearance = New(PUB_APPEARANCE);
  SkvHandle* transform = New(PUB_TRANSFORM);
  Obj<CkvTransform>(transform)->matrix().makeTranslation(CkvVector3D{0, 0, -5});
  for (int32_t packing : {0, 1, 2}) {
    SCOPED_TRACE(packing);
    G()->m_renderer->m_submeshPacking = packing;
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ASSERT_EQ(graphics3d_renderPrimitive(g, vb, strips, appearance, transform, -1), 0u);
    EXPECT_EQ(At(80, 173), kRed);   // inside the triangle
    EXPECT_EQ(At(288, 184), kRed);  // the quad's first triangle
    EXPECT_EQ(At(352, 136), kRed);  // its second
    EXPECT_EQ(At(240, 160), kBlack);  // between the two: no joining triangle shows
    EXPECT_EQ(G()->m_renderer->m_pendingIndices.count(), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

// Orientation 90 on a 320 x 480 target: the logical picture is turned into the
// 480 x 320 GL viewport the same way the render context turns its rectangles,
// so a quad at the logical upper right lands where that rectangle maps to.
TEST_F(RendererGlTest, Orientation90TurnsThePictureLikeTheViewport) {
  ASSERT_EQ(graphics3d_setBackBufferData(g, 320, 480, nullptr, 0), 0u);
  ASSERT_EQ(graphics3d_setOrientation(g, 90), 0u);
  ASSERT_EQ(graphics3d_setViewport(g, 0, 0, 320, 480), 0u);
  ASSERT_EQ(camera_setParallel(camera, 4.0f, 320.0f / 480.0f, 0.5f, 100.0f), 0u);
  SkvHandle* appearance = New(PUB_APPEARANCE);
  // 120 logical pixels a unit: x 160..320 (cut at the edge), y 0..180 from the top.
  Quad(world, 1.0f, 1.5f, -5, appearance, 0xFFFF0000u);
  ASSERT_EQ(Render(), 0u);
  // That logical rectangle (160, 0, 160, 180) is GL (300, 0, 180, 160).
  EXPECT_EQ(gl.pixel(390, 80), kRed);
  EXPECT_EQ(gl.pixel(305, 5), kRed);
  EXPECT_EQ(gl.pixel(295, 80), kBlack);
  EXPECT_EQ(gl.pixel(390, 165), kBlack);
  EXPECT_EQ(gl.pixel(90, 240), kBlack);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace

// The operations the passes leave unused: a light appended as it is (setLights
// skips a disabled one), one matrix stack unwound while the other keeps its
// depth, and a fresh renderer in place of the context's own.
TEST_F(RendererGlTest, SingleLightAppendStackUnwindAndFreshRenderer) {
  SkvHandle* light = New(PUB_LIGHT);
  ASSERT_EQ(light_setMode(light, LIGHT_DIRECTIONAL), 0u);
  ASSERT_EQ(light_setColor(light, 0xFF8040u), 0u);
  ASSERT_EQ(light_setIntensity(light, 0.5f), 0u);
  ASSERT_EQ(node_setRenderingEnable(light, 0), 0u);
  CkvLight* object = Obj<CkvLight>(light);
  CkvRendererGL* r = G()->m_renderer;
  const CkvMatrix identity;
  r->setLights(1, &object, &identity);
  r->applyLights(-1, false);
  EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
  r->appendLight(object, identity, identity);
  r->applyLights(-1, false);
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  GLfloat diffuse[4] = {0, 0, 0, 0}, position[4] = {0, 0, 0, 0};
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glGetLightfv(GL_LIGHT0, GL_POSITION, position);
  EXPECT_NEAR(diffuse[0], 128 / 256.0f, 1e-3f);
  EXPECT_NEAR(diffuse[1], 64 / 256.0f, 1e-3f);
  EXPECT_NEAR(diffuse[2], 32 / 256.0f, 1e-3f);
  EXPECT_EQ((std::vector<float>{position[0], position[1], position[2], position[3]}),
            (std::vector<float>{0, 0, 1, 0}));
  r->popEyeSpace();

  GLint depth = 0;
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  for (int i = 0; i < 3; ++i) glPushMatrix();
  CkvRendererGL::unwindMatrixStack(GL_MODELVIEW);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 1);
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 2);
  CkvRendererGL::unwindMatrixStack(GL_PROJECTION);
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // The fresh renderer draws once a target is bound again.
  ASSERT_EQ(kvTrap([&] { G()->replaceRenderer(); }), 0u);
  EXPECT_NE(G()->m_renderer, nullptr);
  ASSERT_EQ(graphics3d_setBackBufferData(g, 480, 320, nullptr, 0), 0u);
  SkvHandle* green = New(PUB_BACKGROUND);
  ASSERT_EQ(background_setColor(green, 0xFF00FF00u), 0u);
  ASSERT_EQ(world_setBackground(world, green), 0u);
  ASSERT_EQ(Render(), 0u);
  ExpectNear(240, 160, 0, 255, 0, 0);
}
