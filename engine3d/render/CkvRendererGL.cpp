/*
 * Drives rendering passes for a world, a node subtree or a single submesh on OpenGL ES 1.x. World
 * and node passes walk the scene graph depth first, link each drawable submesh or sprite into a
 * sorted list held in an array, then draw that list in order. A single submesh skips the list and
 * is culled and drawn directly. Camera and lights must be in place before collection, because
 * scope, camera distance and the need for normals are read from them. GL's projection stack
 * normally holds projection times view, so a new mesh needs only a new model-view matrix; two
 * flags record when eye-space matrices are pushed on top.
 */
#include "engine3d/render/CkvRendererGL.h"

#include <GLES/gl.h>

#include <cmath>
#include <cstring>

#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/appearance/CkvCompositingMode.h"
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/appearance/CkvTexture2D.h"
#include "engine3d/geometry/CkvMesh.h"
#include "engine3d/geometry/CkvSkinnedMesh.h"
#include "engine3d/geometry/CkvTriangleStripArray.h"
#include "engine3d/geometry/CkvVertexBuffer.h"
#include "engine3d/host/kvglruntime.h"
#include "engine3d/math/CkvColor.h"
#include "engine3d/render/CkvGLBufferManager.h"
#include "engine3d/render/CkvGraphics3D.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvBackground.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvFog.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvLight.h"
#include "engine3d/scene/CkvSprite.h"

namespace {


uint32_t floatBits(float f) {
  // Copies the bytes with memcpy because reading a float through an integer pointer would break
  // the aliasing rules.
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

// The sphere bound of a position array: the largest component magnitude along
// every axis, so the radius covers the bounding box.
float boundingRadius(CkvVertexArray* positions) {
  const int32_t magnitude = positions->updateBounds();
  // The factor is the square root of 3, the half-diagonal of a cube of half-side 1: a magnitude of
  // 100 gives a radius of about 173.2, enough to reach the corners.
  return static_cast<float>(magnitude) * 1.7320508f;
}

bool isMeshClass(int32_t id) {
  return id == KV_CLASS_MESH || id == KV_CLASS_MORPHING_MESH || id == KV_CLASS_SKINNED_MESH;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

CkvRendererGL::CkvRendererGL()
    : m_graphics3d(nullptr), m_alphaFactor(1.0f), m_lastInserted(0), m_runStart(0), m_invViewportWidth(1.0f),
      m_invViewportHeight(1.0f), m_cameraDegenerate(0), m_cameraScope(-1), m_projectionType(KV_PROJECTION_GENERIC),
      m_glLightsUsed(0), m_lightCacheScope(0), m_lightCacheEye(-1), m_currentVertexBuffer(nullptr),
      m_defaultCompositingMode(nullptr), m_defaultPolygonMode(nullptr), m_bufferManager(nullptr),
      m_cameraPosition{0, 0, 0}, m_currentModel(nullptr), m_spriteAlpha(-1.0f), m_spriteModulate(0),
      m_lastImage(invalidPtr()), m_lastTile(-1), m_submeshPacking(0), m_vboSupported(0), m_vboBound(0),
      m_lightsNeedNormals(1), m_scissorMode(0), m_texCoordArraysOn(0xFFFF), m_texturesOn(0xFFFF),
      m_projectionCombined(1), m_modelviewIsModel(1), m_glLightCount(8), m_spriteFog(nullptr),
      m_flatPolygonMode(nullptr), m_ambientSum{0, 0, 0}, m_maxTextureSize(0) {
  // Fills the cache fields that the initializer list leaves out, so no cache compares against an
  // indeterminate value.
  invalidateCaches();
}

CkvRendererGL* CkvRendererGL::create() {
  CkvRendererGL* r = new CkvRendererGL();
  // Deletes the half-built renderer when its construction leaves; a guard rather
  // than the cleanup stack, so that callers without a cleanup level can create one.
  struct Guard {
    CkvRendererGL* r;
    ~Guard() { delete r; }
  } guard{r};
  r->construct();
  // Disarms the guard once construct() has succeeded; otherwise it would delete the renderer being
  // returned.
  guard.r = nullptr;
  return r;
}

void CkvRendererGL::construct() {
  const int32_t packing = vlmGetGLSubmeshPacking();
  // A packing value other than 1 or 2 is treated as 0, no packing.
  m_submeshPacking = (packing == 1 || packing == 2) ? packing : 0;
  m_vboSupported = vlmGLSupportVBO() == 1 ? 1 : 0;
  m_maxTextureSize = vlmGetGLMaxTextureSize();
  m_defaultCompositingMode = new CkvCompositingMode();
  // Each object created here gets a reference that the destructor gives back. The buffer manager
  // further down is fetched, not created, and the destructor leaves it alone.
  m_defaultCompositingMode->addRef();
  m_defaultPolygonMode = new CkvPolygonMode();
  m_defaultPolygonMode->addRef();
  m_spriteFog = new CkvFog();
  m_spriteFog->addRef();
  m_spriteFog->setMode(KV_FOG_LINEAR);
  m_flatPolygonMode = new CkvPolygonMode();
  m_flatPolygonMode->addRef();
  m_flatPolygonMode->setCulling(KV_CULL_NONE);
  m_flatPolygonMode->setWinding(KV_WINDING_CCW);
  m_flatPolygonMode->setShading(KV_SHADE_SMOOTH);
  m_flatPolygonMode->setSwitch(CkvPolygonMode::PERSPECTIVE_CORRECTION, false);
  m_bufferManager = CkvGLBufferManager::getBufferManager();
}

CkvRendererGL::~CkvRendererGL() {
  kvReleaseRef(m_defaultCompositingMode);
  kvReleaseRef(m_defaultPolygonMode);
  kvReleaseRef(m_spriteFog);
  kvReleaseRef(m_flatPolygonMode);
}

// ---------------------------------------------------------------------------
// Context, viewport and state reset

void CkvRendererGL::resetState() {
  // Drains old errors first, since unwindMatrixStack takes an error as the sign of an empty stack
  // and would stop after one pop. The bound keeps a context that goes on reporting errors from
  // hanging the loop.
  for (int i = 0; i < 1024 && glGetError() != GL_NO_ERROR; ++i) {
  }
  unwindMatrixStack(GL_MODELVIEW);
  unwindMatrixStack(GL_PROJECTION);
  // With both stacks unwound, no eye-space matrix is left above the base ones, so the flags must
  // say so or popEyeSpace would pop once too often.
  m_projectionCombined = m_modelviewIsModel = 1;
  m_glLightsUsed = 0;
  unbindArrayBuffer();
  // Indices still waiting from an interrupted pass are dropped, not drawn.
  m_pendingIndices.clear();
}

void CkvRendererGL::unwindMatrixStack(uint32_t mode) {
  glMatrixMode(mode);
  for (int i = 0; i < 1024; ++i) {
    // GL reports a stack underflow when only the last matrix is left, and that error ends the
    // loop; reading it also clears it. The matrix mode stays set to the given one.
    glPopMatrix();
    if (glGetError() != GL_NO_ERROR) break;
  }
}

void CkvRendererGL::bind(CkvGraphics3D* g) {
  m_texCoordArraysOn = m_texturesOn = 0xFFFF;
  m_glLightCount = 8;
  m_graphics3d = g;
  glEnableClientState(GL_VERTEX_ARRAY);
  // Rows are read as tightly packed bytes: with GL's default alignment of 4, a 5-pixel RGB row of
  // 15 bytes would be read as 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The model-view matrix includes the vertex buffer's position scale, which would otherwise
  // change the length of the normals and so the lighting.
  glEnable(GL_NORMALIZE);
  glClearDepthf(1.0f);
  if (g->m_hintAntialias) glEnable(GL_MULTISAMPLE); else glDisable(GL_MULTISAMPLE);
  if (g->m_hintDither) glEnable(GL_DITHER); else glDisable(GL_DITHER);
  if (g->m_depthBufferEnabled) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
}

void CkvRendererGL::setViewport(int32_t, int32_t, int32_t width, int32_t height) {
  // A width or height of zero or less yields 1, which avoids a division by zero.
  float w = width > 0 ? 1.0f / width : 1.0f;
  float h = height > 0 ? 1.0f / height : 1.0f;
  const int32_t o = m_graphics3d ? m_graphics3d->m_orientation : 0;
  // A quarter turn exchanges the axes: a 320 by 480 viewport at orientation 90 stores 1/480 for
  // the width and 1/320 for the height.
  if (o == 90 || o == 270) {
    const float t = w;
    w = h;
    h = t;
  }
  m_invViewportWidth = w;
  m_invViewportHeight = h;
}

void CkvRendererGL::releaseGLObjects() {
  // existing() may yield null when there is no manager, in which case there is nothing to release.
  if (CkvGLBufferManager* m = CkvGLBufferManager::existing()) m->releaseAll();
  m_vboBound = 0;
}

void CkvRendererGL::invalidateCaches() {
  // The marker differs from null, so that a null object, such as an absent fog, still counts as a
  // change the first time it is applied. The last image and tile are not reset here; renderNode
  // does that itself.
  m_lastCompositing = invalidPtr();
  m_lastBlendAllowed = -1;
  m_lastFog = invalidPtr();
  m_lastPolygonMode = invalidPtr();
  m_lastAppearance = invalidPtr();
  m_lastMaterial = invalidPtr();
  m_lastTexture[0] = m_lastTexture[1] = invalidPtr();
  m_arraysVertexBuffer = invalidPtr();
  m_arraysMaterial = invalidPtr();
  m_unitBlending[0] = m_unitBlending[1] = -1;
  m_unitBlendColor[0] = m_unitBlendColor[1] = 0xFFFFFFFFu;
  m_unitMatrixIdentity[0] = m_unitMatrixIdentity[1] = -1;
  m_lightCacheEye = -1;
}

void CkvRendererGL::unbindArrayBuffer() {
  if (m_vboBound) {
    // While a buffer is bound, GL reads array pointers as offsets into it, so it must be unbound
    // before client memory is used again.
    glBindBufferKORVANTE(GL_ARRAY_BUFFER, 0);
    m_vboBound = 0;
  }
}

void CkvRendererGL::popEyeSpace() {
  // Waiting indices must go out under the matrices they were collected for, so they are flushed
  // before either stack is popped.
  flushIndices();
  if (!m_projectionCombined) {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    m_projectionCombined = 1;
  }
  if (!m_modelviewIsModel) {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    m_modelviewIsModel = 1;
  }
}

// ---------------------------------------------------------------------------
// Camera and lights

void CkvRendererGL::setCamera(CkvCamera* camera, const CkvMatrix* cameraToWorld) {
  if (!camera) return;
  // Without a given matrix the camera's own place in the scene is used, as renderWorld does.
  CkvMatrix m = cameraToWorld ? *cameraToWorld : camera->getWorldTransform();
  // Elements 12 to 14 are the translation of the column-major matrix. They are read before the
  // inversion below, after which the matrix maps world to camera space; enqueue measures distances
  // from this position.
  m_cameraPosition[0] = m.m[12];
  m_cameraPosition[1] = m.m[13];
  m_cameraPosition[2] = m.m[14];
  if (!m.invert()) kvLeave(KV_ERR_ARITHMETIC);
  m_view = m;
  m_viewUnrotated = m;
  const int32_t o = m_graphics3d ? m_graphics3d->m_orientation : 0;
  // Converts degrees to radians, so 90 becomes about 1.5708. The turn goes only into m_view;
  // m_viewUnrotated keeps the view without it.
  if (o != 0) m_view.preRotate(static_cast<float>(o) * 0.0174533f, CkvVector3D{0.0f, 0.0f, -1.0f});
  m_cameraScope = camera->getScope();
  float params[4] = {0, 0, 0, 0};
  m_projectionType = camera->getProjectionParams(4, params);
  m_cameraDegenerate = (m_projectionType == KV_PROJECTION_PARALLEL || m_projectionType == KV_PROJECTION_PERSPECTIVE) &&
                       params[2] == params[3];
  // Equal third and fourth parameters leave the projection without a usable depth range. The
  // earlier projection matrices stay as they were, and node and submesh passes return early while
  // the flag is set.
  if (m_cameraDegenerate) return;
  m_projection = camera->getProjectionMatrix();
  m_projectionUnrotated = m_projection;
  // For a quarter turn the horizontal and vertical scales change places to match the rotated view.
  // A generic matrix is left as given. Elements are written directly, so classify() has to run
  // again afterwards.
  if (m_projectionType != KV_PROJECTION_GENERIC && (o == 90 || o == 270)) {
    const float t = m_projection.m[0];
    m_projection.m[0] = m_projection.m[5];
    m_projection.m[5] = t;
    m_projection.classify();
  }
  m_viewProjection = m_view;
  // Pre-multiplying puts the projection to the left, so a point goes through the view first and
  // the projection second.
  m_viewProjection.preMultiply(m_projection);
  flushIndices();
  if (!m_projectionCombined) {
    // The projection stack holds the eye-space projection pushed above the combined one.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
  }
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(m_viewProjection.m);
  m_projectionCombined = 1;
}

void CkvRendererGL::setLights(int32_t count, CkvLight* const* lights, const CkvMatrix* matrices) {
  m_activeLights.clear();
  m_lightsNeedNormals = 0;
  // Any lights already loaded belong to the old list, so the light cache is invalidated.
  m_lightCacheEye = -1;
  for (int32_t i = 0; i < count; ++i) {
    CkvLight* light = lights[i];
    if (!light || !light->isRenderingEnabled()) continue;
    const int32_t mode = light->getMode();
    if (mode != KV_LIGHT_AMBIENT) {
      const float intensity = light->getIntensity();
      // Lights that would add nothing are dropped, which may also spare the meshes their normals.
      // Ambient lights bypass this test and do not ask for normals.
      if (intensity == 0.0f || std::fpclassify(intensity) == FP_SUBNORMAL || light->getColor() == 0) continue;
      m_lightsNeedNormals = 1;
    }
    CkvMatrix w = matrices ? matrices[i] : light->getWorldTransform();
    CkvMatrix e = w;
    // Yields the light-to-eye matrix, view times light-to-world; the record is built from both.
    e.preMultiply(m_view);
    CkvActiveLightGL rec;
    rec.build(light, e, w);
    m_activeLights.append(rec);
  }
}

void CkvRendererGL::appendLight(CkvLight* light, const CkvMatrix& lightToEye, const CkvMatrix& lightToWorld) {
  if (!light) return;
  // The flag is only raised here, so an ambient light added later does not undo an earlier light's
  // need for normals.
  if (light->getMode() != KV_LIGHT_AMBIENT) m_lightsNeedNormals = 1;
  m_lightCacheEye = -1;
  CkvActiveLightGL rec;
  rec.build(light, lightToEye, lightToWorld);
  m_activeLights.append(rec);
}

// ---------------------------------------------------------------------------
// Passes

bool CkvRendererGL::sphereInFrustum(const CkvVector3D& c, float r) const {
  // Bounds each clip coordinate x, y, z and w over the cube of half-side r around the centre,
  // which encloses the sphere. With an identity matrix, centre x = 3 and r = 1 give x from 2 to 4
  // against w = 1, so the sphere is rejected; centre x = 1.5 gives 0.5 to 2.5 and is kept.
  const float* P = m_viewProjection.m;
  const float cc[3] = {c.x, c.y, c.z};
  float hi[4], lo[4];
  for (int k = 0; k < 4; ++k) {
    float h = P[12 + k], l = P[12 + k];
    for (int j = 0; j < 3; ++j) {
      const float pc = P[j * 4 + k] * cc[j];
      const float pr = std::fabs(P[j * 4 + k] * r);
      h += pc + pr;
      l += pc - pr;
    }
    hi[k] = h;
    lo[k] = l;
  }
  // Comparing with the largest possible w errs towards keeping: a sphere outside may pass, and
  // then costs only a needless draw.
  for (int k = 0; k < 3; ++k)
    if (lo[k] > hi[3] || hi[k] < -hi[3]) return false;
  return true;
}

static bool scissorReady(CkvGraphics3D* g) {
  if (!g) return false;
  // The scissor is recomputed only when the rectangles have changed; an empty result means that
  // nothing can be drawn and the pass is skipped.
  if (g->m_rectsChanged) g->recomputeScissor();
  return g->m_scissorNonEmpty != 0;
}

void CkvRendererGL::renderWorld(CkvWorld* world) {
  invalidateCaches();
  m_spriteAlpha = -1.0f;
  if (!scissorReady(m_graphics3d)) return;
  CkvCamera* camera = world->getActiveCamera();
  // The active camera must be a plain camera inside this world, since its world transform is taken
  // from its place in that tree.
  if (!camera || camera->getClassID() != KV_CLASS_CAMERA || !camera->isDescendantOf(world))
    kvLeave(KV_ERR_ILLEGAL_STATE);
  CkvBackground* background = world->getBackground();
  if (background && background->getImage() && background->getImage()->getClassID() != KV_CLASS_COMPRESSED_IMAGE2D) {
    // An uncompressed background image must match the target's format. The test comes before the
    // clear, so a failing call leaves the target untouched.
    const int32_t want = m_graphics3d->m_targetHasAlpha ? KV_IMAGE_RGBA : KV_IMAGE_RGB;
    if (background->getImage()->getFormat() != want) kvLeave(KV_ERR_ILLEGAL_STATE);
  }
  float params[4] = {0, 0, 0, 0};
  const int32_t type = camera->getProjectionParams(4, params);
  // Returns before the clear as well, so a degenerate camera leaves the previous picture in place.
  if ((type == KV_PROJECTION_PARALLEL || type == KV_PROJECTION_PERSPECTIVE) && params[2] == params[3]) return;
  clear(background, 0);
  syncDrawScissor();
  // Must come before the lights, whose eye matrices use m_view, and before collection, which reads
  // the camera's scope and position.
  setCamera(camera, nullptr);
  CkvArray<CkvLight*>& lights = world->getLights();
  setLights(lights.count(), lights.data(), nullptr);
  prepareCollect();
  collectNode(world);
  drawQueue();
  popEyeSpace();
}

void CkvRendererGL::renderNode(CkvNode* node, const CkvMatrix* transform) {
  invalidateCaches();
  m_spriteAlpha = -1.0f;
  m_lastImage = invalidPtr();
  m_lastTile = -1;
  // Relies on the camera and lights set by earlier calls; this pass sets neither.
  if (m_cameraDegenerate || !scissorReady(m_graphics3d)) return;
  syncDrawScissor();
  m_alphaFactor = 1.0f;
  CkvMatrix identity;
  // The given transform stands in for the node's world transform during the pass, and a null one
  // means identity.
  node->setWorldTransform(transform ? *transform : identity);
  prepareCollect();
  collectNode(node);
  drawQueue();
  // The subtree's world transforms were computed from the given transform; the
  // next ordinary use must recompute them from the node's place in its tree.
  node->transformChanged();
  popEyeSpace();
}

void CkvRendererGL::renderSubmesh(CkvVertexBuffer* vb, CkvTriangleStripArray* ib, CkvAppearance* appearance,
                                  const CkvMatrix* transform, int32_t scope) {
  invalidateCaches();
  if (m_cameraDegenerate || !vb || !appearance || !ib || !scissorReady(m_graphics3d)) return;
  // Indices count from 0, so 4 vertices allow a largest index of 3; a largest index of 4 leaves.
  if (!vb->positions() || vb->getVertexCount() <= ib->getMaxIndex()) kvLeave(KV_ERR_ILLEGAL_STATE);
  syncDrawScissor();
  m_alphaFactor = 1.0f;
  // The sphere is tested only for affine transforms; under any other one the submesh is drawn
  // without culling.
  if (!transform || (transform->classification & CkvMatrix::AFFINE)) {
    CkvVector3D centre = vb->positionBias();
    float radius = boundingRadius(vb->positions()) * std::fabs(vb->positionScale());
    if (transform) {
      CkvVector3D out;
      transform->transformPoint(centre, out);
      centre = out;
      // The norm bounds how far the transform can stretch the radius, which keeps the sphere large
      // enough.
      radius *= transform->rowSumNorm();
    }
    if (!sphereInFrustum(centre, radius)) return;
  }
  loadModel(vb, transform);
  drawSubmesh(ib, appearance, scope, true);
  // The flush comes before the unbind because the waiting indices still need the arrays that were
  // set up for them.
  flushIndices();
  unbindArrayBuffer();
  popEyeSpace();
}

void CkvRendererGL::loadModel(CkvVertexBuffer* vb, const CkvMatrix* transform) {
  CkvMatrix& model = m_currentModelStore;
  const float s = vb->positionScale();
  // Stored positions are scaled, then biased, then transformed: with scale 0.5 and bias 10, a
  // stored 4 becomes 12 before the transform applies.
  model.makeScale(s, s, s);
  model.preTranslate(vb->positionBias());
  if (transform) model.preMultiply(*transform);
  m_currentModel = &model;
  m_currentVertexBuffer = vb;
  // An eye-space matrix on top must be popped first, or the load would replace it and a later pop
  // would bring back the old model.
  if (!m_modelviewIsModel) {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    m_modelviewIsModel = 1;
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(model.m);
}

// ---------------------------------------------------------------------------
// Render queue

void CkvRendererGL::resetQueue() {
  m_queue.clear();
  // Entry 0 is a head that is not drawn, which lets index 0 serve both as the end of the list and
  // as "no last entry" in m_lastInserted.
  SkvQueuedState head = {0, 0, 0, 0, 1.0f, nullptr};
  m_queue.append(head);
  m_lastInserted = m_runStart = 0;
}

void CkvRendererGL::prepareCollect() {
  m_alphaFactor = 1.0f;
  resetQueue();
}

static bool compositingBlended(CkvCompositingMode* c) { return c->blending != KV_BLEND_REPLACE; }

void CkvRendererGL::collectNode(CkvNode* node) {
  if (m_cameraDegenerate || !node->isRenderingEnabled()) return;
  const float saved = m_alphaFactor;
  // Factors multiply down the tree: a 0.5 mesh in a 0.5 group is queued with 0.25. The saved value
  // is restored at the end so that siblings are not affected.
  if (node->getAlphaFactor() != 1.0f) m_alphaFactor = m_alphaFactor * node->getAlphaFactor();
  const int32_t id = node->getClassID();
  if (id == KV_CLASS_GROUP || id == KV_CLASS_WORLD) {
    // Children are visited whatever the group's scope; scope is tested only on meshes and sprites.
    for (CkvNode* c = node->getFirstChild(); c; c = c->getNextSibling()) collectNode(c);
  } else if (isMeshClass(id)) {
    CkvMesh* mesh = static_cast<CkvMesh*>(node);
    if (id == KV_CLASS_SKINNED_MESH) {
      CkvSkinnedMesh* skinned = static_cast<CkvSkinnedMesh*>(node);
      // The bones may have moved since the last frame: the skin follows them
      // before its vertex data is asked for.
      skinned->updateSkinningFlags();
      // The skeleton is walked even when the skin itself is out of scope, so meshes hanging from
      // bones still appear.
      if (CkvNode* skeleton = skinned->getSkeleton()) collectNode(skeleton);
    }
    CkvVertexBuffer* vb = mesh->getVertexBuffer();
    if ((node->getScope() & m_cameraScope) != 0 && vb) {
      // Shared by the submeshes of this mesh so the distance is worked out once; 0 means not yet
      // known.
      int32_t distance = 0;
      for (int32_t i = 0; i < mesh->getSubmeshCount(); ++i) {
        CkvAppearance* a = mesh->getSubmeshAppearance(i);
        if (!a || !mesh->getIndexBuffer(i)) continue;
        CkvCompositingMode* c = a->compositingMode ? a->compositingMode : m_defaultCompositingMode;
        bool blended = true;
        if (c->blending == KV_BLEND_REPLACE) {
          blended = false;
        } else if (c->blending == KV_BLEND_ALPHA) {
          // Alpha blending counts as opaque only if the node factor, material, vertex colours and
          // textures all lack transparency. A diffuse alpha of 0x80, for instance, makes the
          // submesh blended. Opaque ones can be grouped by appearance instead of sorted by
          // distance.
          bool opaque = m_alphaFactor >= 1.0f;
          if (opaque && a->material && (a->material->diffuseColor >> 24) != 0xFF) opaque = false;
          if (opaque) {
            CkvVertexArray* colours = vb->colors();
            // With a colour array, three components mean no alpha; without one, the default
            // colour's top byte must be 0xFF.
            if (colours ? colours->getComponentCount() != 3 : (vb->getDefaultColor() >> 24) != 0xFF)
              opaque = false;
          }
          for (int u = 0; opaque && u < CkvAppearance::kTextureUnits; ++u) {
            CkvTexture2D* t = a->textures[u];
            if (t && t->getImage() && !t->getImage()->isOpaque()) opaque = false;
          }
          blended = !opaque;
        }
        // Opaque submeshes carry the appearance's creation number so that equal appearances come
        // together. Blended ones carry 0, which drawQueue reads as permission to blend.
        enqueue(node, i, blended, a->layer, &distance, blended ? 0 : a->creationNumber);
      }
    }
  } else if (id == KV_CLASS_SPRITE) {
    CkvSprite* sprite = static_cast<CkvSprite*>(node);
    CkvAppearance* a = sprite->getAppearance();
    if ((node->getScope() & m_cameraScope) != 0 && a && sprite->getImage()) {
      CkvCompositingMode* c = a->compositingMode ? a->compositingMode : m_defaultCompositingMode;
      // Unlike meshes, sprites get no opacity check: any mode other than replace makes them
      // blended.
      const bool blended = compositingBlended(c);
      int32_t distance = 0;
      // The appearance object itself identifies opaque sprites of one appearance;
      // its address is folded to a positive 31-bit value so that it never reads as 0.
      const int32_t secondary =
          blended ? 0 : static_cast<int32_t>((reinterpret_cast<uintptr_t>(a) >> 2) & 0x3FFFFFFF) | 1;
      enqueue(node, 0, blended, a->layer, &distance, secondary);
    }
  }
  m_alphaFactor = saved;
}

void CkvRendererGL::enqueue(CkvNode* node, int32_t submesh, bool blended, int32_t layer, int32_t* cache,
                            int32_t secondary) {
  int32_t d = 0;
  if (blended) {
    if (*cache == 0) {
      const CkvMatrix& w = node->getWorldTransform();
      const float vx = w.m[12] - m_cameraPosition[0];
      const float vy = w.m[13] - m_cameraPosition[1];
      const float vz = w.m[14] - m_cameraPosition[2];
      const float s = (vx * vx + vy * vy) + vz * vz;
      // The bits of non-negative floats sort like their values, so the squared distance can be
      // compared as an integer. Dropping 8 bits fits it into 24: a distance of 2 squares to 4.0,
      // 0x40800000, and becomes 0x408000.
      int32_t bits = static_cast<int32_t>(floatBits(s)) >> 8;
      if (bits >= 0x1000000) bits = 0xFFFFFF;
      *cache = bits;
    }
    // Inverts the order so that farther entries come first, as blending needs: distance 2 gives
    // 0xBF7FFF and distance 1 gives the larger 0xC07FFF.
    d = 0xFFFFFF - *cache;
  }
  // The layer takes the top 7 bits, bit 24 marks blending and the low 24 hold the inverted
  // distance. Layer 0 blended at distance 2 gives 0x1BF7FFF, which sorts before layer 1 opaque at
  // 0x2000000. Keys are compared as signed numbers, so negative layers come first; layers must
  // stay within -64 to 63.
  const int32_t key = static_cast<int32_t>((static_cast<uint32_t>(layer) << 25) | (blended ? 1u << 24 : 0u) |
                                           (static_cast<uint32_t>(d) & 0xFFFFFFu));
  const int32_t n = m_queue.count();
  SkvQueuedState e = {key, secondary, 0, submesh, m_alphaFactor, node};
  m_queue.append(e);
  // Read after the append, which may move the storage.
  SkvQueuedState* q = m_queue.data();
  const SkvQueuedState& L = q[m_lastInserted];
  int32_t p;
  // Another submesh of the node just queued, with the same key, is placed among that node's own
  // entries, so that drawQueue need not load the mesh again.
  if (m_lastInserted != 0 && L.node == node && L.key == key) {
    if (L.secondary == secondary) {
      p = m_lastInserted;
    } else {
      // Walks from the node's first entry in this run and stops at another node, another key or a
      // larger secondary value.
      p = m_runStart;
      while (q[p].next != 0) {
        const SkvQueuedState& nx = q[q[p].next];
        if (nx.node == node && nx.key == key && nx.secondary <= secondary) p = q[p].next;
        else break;
      }
    }
  } else {
    m_runStart = n;
    // An entry that ties with the last one goes straight after it, so ties keep their order of
    // collection and no walk is needed.
    if (m_lastInserted != 0 && L.key == key && L.secondary == secondary) {
      p = m_lastInserted;
    } else {
      // The walk starts at the last entry when its key and secondary value both allow it, and
      // otherwise at the head.
      p = (m_lastInserted != 0 && L.key <= key && L.secondary < secondary) ? m_lastInserted : 0;
      while (q[p].next != 0) {
        const SkvQueuedState& nx = q[q[p].next];
        if (nx.key < key || (nx.key == key && nx.secondary <= secondary)) p = q[p].next;
        else break;
      }
    }
  }
  // The new entry takes over its predecessor's link before that link is overwritten; the other way
  // round the rest of the list would be lost.
  q[n].next = q[p].next;
  q[p].next = n;
  m_lastInserted = n;
}

void CkvRendererGL::drawQueue() {
  CkvNode* previous = nullptr;
  bool previousVisible = false;
  for (int32_t i = m_queue[0].next; i != 0; i = m_queue[i].next) {
    const SkvQueuedState e = m_queue[i];
    m_alphaFactor = e.alpha;
    const bool blendingAllowed = e.secondary == 0;
    const int32_t id = e.node->getClassID();
    if (id == KV_CLASS_SPRITE) {
      renderSprite(static_cast<CkvSprite*>(e.node), blendingAllowed);
      // Recording the sprite makes the next mesh entry load its model again, even if that mesh was
      // drawn just before the sprite.
      previous = e.node;
      continue;
    }
    if (!isMeshClass(id)) continue;
    CkvMesh* mesh = static_cast<CkvMesh*>(e.node);
    CkvAppearance* appearance = mesh->getSubmeshAppearance(e.submesh);
    CkvTriangleStripArray* ib = static_cast<CkvTriangleStripArray*>(mesh->getIndexBuffer(e.submesh));
    if (e.node != previous) {
      previous = e.node;
      // Normals are asked for only when a non-ambient light is active.
      CkvVertexBuffer* vb = mesh->getRenderVertexBuffer(m_lightsNeedNormals != 0);
      if (!vb || !vb->positions() || vb->getVertexCount() <= ib->getMaxIndex()) kvLeave(KV_ERR_ILLEGAL_STATE);
      const CkvMatrix& world = mesh->getWorldTransform();
      CkvVector3D centre;
      // The bias is the centre of the stored positions' symmetric range, so its transformed point
      // is the centre of the sphere.
      world.transformPoint(vb->positionBias(), centre);
      const float radius =
          boundingRadius(vb->positions()) * std::fabs(vb->positionScale()) * mesh->getWorldScale();
      previousVisible = sphereInFrustum(centre, radius);
      // The result is kept in previousVisible, so the following submeshes of a culled mesh are
      // skipped without another test.
      if (!previousVisible) continue;
      // Indices waiting from the previous mesh have to be drawn before loadModel replaces its
      // matrix.
      flushIndices();
      loadModel(vb, &world);
    } else if (!previousVisible) {
      continue;
    }
    drawSubmesh(ib, appearance, mesh->getScope(), blendingAllowed);
  }
  // Draws what the last mesh left waiting, while its arrays and matrix are still current.
  flushIndices();
  unbindArrayBuffer();
}
