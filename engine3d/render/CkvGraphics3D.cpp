/*
 * Keeps the render context's state and exposes it through C functions. Setting a target, crop,
 * viewport or depth range mainly updates rectangles and changed flags; prepareTarget turns the
 * flagged state into GL calls just before the renderer takes over. Clear and render requests share
 * one path: check the arguments, enter withStateReset, prepare the target, count the hand-over,
 * call the renderer. A failed check leaves with an error code, which kvTrap in the C function
 * hands back as the return value. Nodes and primitives need a camera set beforehand, whereas a
 * world brings its own camera and lights and leaves them behind as the context's current ones.
 */
#include "engine3d/render/CkvGraphics3D.h"

#include <GLES/gl.h>

#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/geometry/CkvTriangleStripArray.h"
#include "engine3d/geometry/CkvVertexBuffer.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/render/CkvGLBufferManager.h"
#include "engine3d/render/CkvRendererGL.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvBackground.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvFamilySupport.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvLight.h"
#include "engine3d/scene/CkvTransform.h"

namespace {

// Shared by all contexts: graphics3d_clearBuffers ignores its handle, so the count is not kept per
// context.
int32_t s_clearBuffersCount = 0;

// An unchecked cast: the handle must hold a CkvGraphics3D, as no class ID is compared here.
CkvGraphics3D* contextOf(SkvHandle* h) { return static_cast<CkvGraphics3D*>(kvHandleObject(h)); }

// A transform argument: its matrix, or null for a null handle.
const CkvMatrix* matrixOf(SkvHandle* transform) {
  // The returned pointer points into the transform object itself, so it is only good while that
  // object lives; setCamera, addLight and setLight copy the matrix rather than keep the pointer.
  CkvTransform* t = kvArgumentOf<CkvTransform>(transform, KV_CLASS_TRANSFORM);
  return t ? &t->matrix() : nullptr;
}

template <class T> T* nodeArgument(SkvHandle* handle, int32_t classId) { return kvArgumentOf<T>(handle, classId); }

// The background image format check of a clear: a compressed image is exempt.
void checkBackgroundFormat(const CkvGraphics3D* g, CkvBackground* background, int32_t code) {
  // No background, or a background without an image, passes. Otherwise the image must match the
  // target exactly: RGBA for a target with alpha, RGB for one without, which includes the GL
  // framebuffer, since bindFramebuffer clears m_targetHasAlpha. The caller picks the error code:
  // illegal argument for a clear, illegal state for a world.
  CkvImage2D* image = background ? background->getImage() : nullptr;
  if (!image || image->getClassID() == KV_CLASS_COMPRESSED_IMAGE2D) return;
  const int32_t wanted = g->m_targetHasAlpha ? KV_IMAGE_RGBA : KV_IMAGE_RGB;
  if (image->getFormat() != wanted) kvLeave(code);
}

// Runs a request body; on a leave the renderer's state is reset (GL errors
// drained, matrix stacks unwound, buffers unbound) before the error is passed
// on, so a later frame starts clean.
template <class F> void withStateReset(CkvRendererGL* renderer, F&& body) {
  // The inner trap stops the leave here, so the reset can run before the same code is raised again
  // for the kvTrap of the C function. Checks made before this call skip the reset, as they have
  // not touched GL state yet.
  const int32_t code = kvTrapInternal(body);
  if (code != KV_ERR_NONE) {
    if (renderer) renderer->resetState();
    kvLeave(code);
  }
}

}  // namespace

// The three changed flags start at 1, so the first prepareTarget computes the scissor and issues
// viewport, scissor and depth range whatever GL held before.
CkvGraphics3D::CkvGraphics3D()
    : m_targetRect{0, 0, 0, 0},
      m_cropRect{0, 0, 0, 0},
      m_clipRect{0, 0, 0, 0},
      m_viewport{0, 0, 0, 0},
      m_viewportLeavesClip(0),
      m_scissorRect{0, 0, 0, 0},
      m_rectsChanged(1),
      m_scissorNonEmpty(0),
      m_targetHasAlpha(0),
      m_depthNear(0.0f),
      m_depthFar(1.0f),
      m_depthBufferEnabled(1),
      m_hintAntialias(0),
      m_hintDither(0),
      m_hintTrueColor(0),
      m_hintOverwrite(0),
      m_orientation(0),
      m_renderer(nullptr),
      m_camera(nullptr),
      m_targetImage(nullptr),
      m_imageNeedsLoad(1),
      m_sharedContext(0),
      m_imageRecord{0, 0, 0, 0, nullptr, nullptr},
      m_viewportChanged(1),
      m_depthRangeChanged(1),
      m_maxViewportWidth(0),
      m_maxViewportHeight(0),
      m_scissorMode(KV_SCISSOR_OFF),
      m_glViewport{0, 0, 0, 0},
      m_handOvers(0) {
  // The limits are read once and kept; setViewport, bindImage and getCapability work from these
  // copies. They start at zero, so if the query writes nothing, setViewport refuses every size.
  int32_t dims[2] = {0, 0};
  vlmGetGLMaxViewportDims(dims);
  m_maxViewportWidth = dims[0];
  m_maxViewportHeight = dims[1];
}

CkvGraphics3D::~CkvGraphics3D() {
  // The renderer has been handed the camera and light pointers, so it goes before the references
  // that keep those objects alive are dropped.
  delete m_renderer;
  kvReleaseRef(m_camera);
  for (int32_t i = 0; i < m_lights.count(); ++i) kvReleaseRef(m_lights[i]);
  m_lights.clear();
  m_lightTransforms.clear();
  if (m_targetImage) {
    // The rendered pixels still go back into the image.
    vlmGLReleaseImage(&m_imageRecord);
    // The reference is dropped only after the host's release, because m_imageRecord holds the
    // image's raw pixel pointer and the release writes through it.
    kvReleaseRef(m_targetImage);
  }
}

// Edges are the last pixel inside, hence the -1 here and the +1 on the way out. Example: (0, 0,
// 320, 240) with (300, 200, 100, 100) has right edges 319 and 399 and bottom edges 239 and 299,
// giving (300, 200, 20, 40). Rectangles that merely touch, such as x 0..9 and 10..19, do not
// intersect.
bool CkvGraphics3D::intersect(const SkvRect& a, const SkvRect& b, SkvRect* out) {
  const int32_t aRight = a.x + a.width - 1, aBottom = a.y + a.height - 1;
  const int32_t bRight = b.x + b.width - 1, bBottom = b.y + b.height - 1;
  if (a.x > bRight || a.y > bBottom || aRight < b.x || aBottom < b.y) {
    *out = SkvRect{0, 0, 0, 0};
    return false;
  }
  const int32_t x = a.x > b.x ? a.x : b.x;
  const int32_t y = a.y > b.y ? a.y : b.y;
  const int32_t right = aRight < bRight ? aRight : bRight;
  const int32_t bottom = aBottom < bBottom ? aBottom : bBottom;
  *out = SkvRect{x, y, right - x + 1, bottom - y + 1};
  return true;
}

// GL counts y from the bottom, so the unrotated case flips y; at 90 and 270 width and height also
// swap. Example with a 320 x 240 target and r = (10, 20, 100, 50): 0 gives (10, 170, 100, 50), 90
// gives (170, 210, 50, 100), 180 gives (210, 20, 100, 50), 270 gives (20, 10, 50, 100). W and H
// are the unrotated target size, so m_targetRect must be current.
SkvRect CkvGraphics3D::toGL(const SkvRect& r) const {
  const int32_t W = m_targetRect.width, H = m_targetRect.height;
  switch (m_orientation) {
    case 90: return SkvRect{H - r.y - r.height, W - r.x - r.width, r.height, r.width};
    case 180: return SkvRect{W - r.x - r.width, r.y, r.width, r.height};
    case 270: return SkvRect{r.y, r.x, r.height, r.width};
    default: return SkvRect{r.x, H - r.y - r.height, r.width, r.height};
  }
}

// Needs m_targetRect to be set already, since the clip is the part of the crop inside the target.
// It does not set m_viewportChanged, which is what makes prepareTarget issue a new GL scissor;
// both bind methods therefore call setViewport afterwards.
void CkvGraphics3D::setCrop(int32_t x, int32_t y, int32_t width, int32_t height) {
  m_cropRect = SkvRect{x, y, width, height};
  intersect(m_targetRect, m_cropRect, &m_clipRect);
  m_rectsChanged = 1;
}

void CkvGraphics3D::setViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
  // Only the size is limited; x and y may be negative or lie outside the target, and the scissor
  // then cuts the viewport down to the clip. The check comes first, so a refused call changes
  // nothing.
  if (width < 1 || width > m_maxViewportWidth || height < 1 || height > m_maxViewportHeight)
    kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  m_viewport = SkvRect{x, y, width, height};
  m_rectsChanged = 1;
  recomputeScissor();
  m_viewportChanged = 1;
}

// The scissor is the part of the viewport inside the clip. When nothing remains it becomes (0, 0,
// 0, 0) and m_viewportLeavesClip keeps its previous value, so read that flag only while
// m_scissorNonEmpty is 1.
void CkvGraphics3D::recomputeScissor() {
  m_rectsChanged = 0;
  m_scissorNonEmpty = intersect(m_clipRect, m_viewport, &m_scissorRect) ? 1 : 0;
  if (m_scissorNonEmpty) m_viewportLeavesClip = m_scissorRect != m_viewport ? 1 : 0;
}

// Each hint is one bit: 2, 4, 8 and 16. Other bits are dropped, so passing 11 (1 + 2 + 8) makes
// getHints return 10.
void CkvGraphics3D::setHints(bool depthBuffer, int32_t hints) {
  m_depthBufferEnabled = depthBuffer ? 1 : 0;
  m_hintAntialias = (hints & 2) ? 1 : 0;
  m_hintDither = (hints & 4) ? 1 : 0;
  m_hintTrueColor = (hints & 8) ? 1 : 0;
  m_hintOverwrite = (hints & 16) ? 1 : 0;
  if (m_renderer) m_renderer->bind(this);
}

int32_t CkvGraphics3D::getHints() const {
  return 2 * m_hintAntialias + 4 * m_hintDither + 8 * m_hintTrueColor + 16 * m_hintOverwrite;
}

void CkvGraphics3D::bindFramebuffer(int32_t width, int32_t height, int32_t cx, int32_t cy, int32_t cw, int32_t ch) {
  // Set before setCrop, which intersects with it.
  m_targetRect = SkvRect{0, 0, width, height};
  m_targetHasAlpha = 0;
  setCrop(cx, cy, cw, ch);
  setHints(true, 0);
  m_orientation = 0;
  // The viewport size is brought into the range that setViewport accepts, so a crop wider than the
  // GL limit is cut to the limit and an empty crop yields a 1 x 1 viewport instead of an error.
  // The clip rectangle keeps the real crop.
  int32_t w = cw < m_maxViewportWidth ? cw : m_maxViewportWidth;
  int32_t h = ch < m_maxViewportHeight ? ch : m_maxViewportHeight;
  if (w < 1) w = 1;
  if (h < 1) h = 1;
  setViewport(cx, cy, w, h);
}

void CkvGraphics3D::releaseEngineGLObjects() { CkvGLBufferManager::releaseEngineObjects(); }

void CkvGraphics3D::bindImage(CkvImage2D* image) {
  // All conditions are tested before anything is released, so a refused image leaves the present
  // binding in place. The size limit also guarantees that the setViewport at the end accepts the
  // image's full size.
  const int32_t format = image->getFormat();
  if (!image->isMutable() || (format != KV_IMAGE_RGB && format != KV_IMAGE_RGBA) ||
      image->getWidth() > m_maxViewportWidth || image->getHeight() > m_maxViewportHeight)
    kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  const int32_t width = image->getWidth(), height = image->getHeight();
  // An image already bound gives up its host binding first: the host's release
  // is the only way to free that binding and to give the device its previous
  // target back, so that the new binding does not remember the old image's
  // surface as the target to restore.
  if (m_targetImage) {
    vlmGLReleaseImage(&m_imageRecord);
    kvReleaseRef(m_targetImage);
  }
  m_targetRect = SkvRect{0, 0, width, height};
  m_targetHasAlpha = format == KV_IMAGE_RGBA ? 1 : 0;
  // GL names are only valid within contexts that share objects. Without sharing, the engine's
  // textures and buffers are deleted before the bind, while the context that owns them is still
  // current, and are created again on next use.
  m_sharedContext = vlmGLShareContext() == 1 ? 1 : 0;
  if (!m_sharedContext) releaseEngineGLObjects();
  m_imageRecord = vlmImage{width, height, format, 0, image->getPixelPointer(), nullptr};
  if (vlmGLBindImage(&m_imageRecord) != 1) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  // The reference is taken only after a successful bind, so a non-null m_targetImage means there
  // is a host binding to release.
  kvAssignRef(m_targetImage, image);
  // The framebuffer does not yet show the image's existing pixels; the next prepareTarget draws
  // them in unless a clear makes that pointless.
  m_imageNeedsLoad = 1;
  m_targetRect = SkvRect{0, 0, width, height};
  setCrop(0, 0, width, height);
  setHints(true, 0);
  m_orientation = 0;
  setViewport(0, 0, width < 1 ? 1 : width, height < 1 ? 1 : height);
}

void CkvGraphics3D::releaseImage() {
  if (!m_targetImage) kvLeave(KV_ERR_ILLEGAL_STATE);
  // The counterpart of the deletion in bindImage: objects made while the image was the target go
  // before the host switches back. It uses the sharing state recorded at bind time.
  if (!m_sharedContext) releaseEngineGLObjects();
  const int ok = vlmGLReleaseImage(&m_imageRecord);
  // The image is let go also when the read-back failed: the host has already
  // restored the previous target, so holding it would keep a dead binding.
  kvReleaseRef(m_targetImage);
  if (ok != 1) kvLeave(KV_ERR_ILLEGAL_STATE);
}

void CkvGraphics3D::setDepthRange(float nearValue, float farValue) {
  kvCheckFloat(nearValue);
  kvCheckFloat(farValue);
  // Written as negated range tests so that a NaN would fail as well. Near may be greater than far;
  // only the 0..1 range of each is required.
  if (!(nearValue >= 0.0f && nearValue <= 1.0f) || !(farValue >= 0.0f && farValue <= 1.0f))
    kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  m_depthNear = nearValue;
  m_depthFar = farValue;
  m_depthRangeChanged = 1;
}

int32_t CkvGraphics3D::getCapability(int32_t id) const {
  switch (id) {
    case 0: case 1: case 2: return 0;
    case 3: case 4: return 1;
    case 5: return 0;
    case 6: return 8;
    // The smaller of the two viewport limits, so a square of this size fits both ways: limits of
    // 4096 and 2048 give 2048.
    case 7: return m_maxViewportWidth < m_maxViewportHeight ? m_maxViewportWidth : m_maxViewportHeight;
    case 8: case 9: return vlmGetGLMaxTextureSize();
    case 10: case 11: return 2;
    case 12: return m_maxViewportWidth;
    case 13: return m_maxViewportHeight;
    // Read by setOrientation for 90, 180 and 270 degrees; returning anything but 1 here disables
    // that rotation.
    case 14: case 15: case 16: return 1;
    default: kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  }
}

void CkvGraphics3D::setOrientation(int32_t degrees) {
  // Zero is accepted in every state. A rotation is refused while an image is the target, and an
  // angle other than 90, 180 or 270 keeps capability at -1 and is refused too.
  if (degrees != 0) {
    int32_t capability = -1;
    if (degrees == 90) capability = 14;
    else if (degrees == 180) capability = 15;
    else if (degrees == 270) capability = 16;
    if (capability < 0 || m_targetImage || getCapability(capability) != 1) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  }
  m_orientation = degrees;
}

// The order matters: the image must be the GL target again before any GL state is set, the scissor
// must be fresh before it is converted, and the viewport must be in place before the image is
// drawn. Each group of GL calls is skipped while its flag is 0.
void CkvGraphics3D::prepareTarget(bool mayClear, CkvBackground* background) {
  if (m_targetImage) {
    if (vlmGLRebindImage(&m_imageRecord) != 1) kvLeave(KV_ERR_ILLEGAL_STATE);
    // For a clear or a world, the old pixels are needed only when the background has its colour
    // clear switched off; a null background counts as clearing. Node and primitive requests pass
    // mayClear as false and so keep the flag as it stands.
    if (mayClear) m_imageNeedsLoad = (background && !background->isColorClearEnabled()) ? 1 : 0;
  }
  if (m_rectsChanged) recomputeScissor();
  if (m_viewportChanged) {
    if (m_targetRect == m_scissorRect) {
      glDisable(GL_SCISSOR_TEST);
      m_scissorMode = KV_SCISSOR_OFF;
    } else {
      const SkvRect s = toGL(m_scissorRect);
      glScissor(s.x, s.y, s.width, s.height);
      // Geometry is clipped to the viewport but glClear ignores it. When the viewport equals the
      // clip, only clears need the scissor; otherwise draws need it too. Example on a 320 x 240
      // target cropped to (10, 10, 100, 100): a viewport of the same rectangle gives
      // KV_SCISSOR_CLEARS, a viewport of the full target gives KV_SCISSOR_ALL.
      m_scissorMode = m_viewport == m_clipRect ? KV_SCISSOR_CLEARS : KV_SCISSOR_ALL;
    }
    m_glViewport = toGL(m_viewport);
    glViewport(m_glViewport.x, m_glViewport.y, m_glViewport.width, m_glViewport.height);
    if (m_renderer) {
      m_renderer->setScissorMode(m_scissorMode);
      m_renderer->setViewport(m_glViewport.x, m_glViewport.y, m_glViewport.width, m_glViewport.height);
    }
    m_viewportChanged = 0;
  }
  // The image's pixels go into the framebuffer through the renderer's 2D drawing
  // (the host offers no stretch blit). Done once the GL viewport is the bound
  // target's, since the drawing is placed relative to the viewport.
  if (m_targetImage && m_imageNeedsLoad && m_renderer) {
    m_renderer->begin2D();
    // The source size is passed in 16.16 fixed point, so a width of 64 becomes 4194304.
    m_renderer->drawImageRect(-65535, 65536, 65536, -65535, m_targetImage, 0, 0, m_targetImage->getWidth() << 16,
                              m_targetImage->getHeight() << 16, false, false);
    m_renderer->end2D();
    m_imageNeedsLoad = 0;
  }
  if (m_depthRangeChanged) {
    // Converts to 16.16 fixed point; adding 0.5 rounds to nearest because the cast truncates. 0.5
    // becomes 32768 and 1.0 becomes 65536.
    glDepthRangex(static_cast<GLfixed>(m_depthNear * 65536.0f + 0.5f), static_cast<GLfixed>(m_depthFar * 65536.0f + 0.5f));
    m_depthRangeChanged = 0;
  }
}

void CkvGraphics3D::clearUpToRenderer(CkvBackground* background) {
  // Checked ahead of withStateReset, so a wrong format costs no GL work and no renderer reset.
  checkBackgroundFormat(this, background, KV_ERR_ILLEGAL_ARGUMENT);
  withStateReset(m_renderer, [&] {
    prepareTarget(true, background);
    ++m_handOvers;
    m_renderer->clear(background, 0);
  });
}

void CkvGraphics3D::renderWorldUpToPasses(CkvWorld* world) {
  CkvCamera* camera = world->getActiveCamera();
  // A camera outside the world's tree has no transform to the world, which is needed below. This
  // test comes before the light list is touched, so a refused world keeps the context's camera and
  // lights.
  if (!camera || !camera->isDescendantOf(world)) kvLeave(KV_ERR_ILLEGAL_STATE);
  withStateReset(m_renderer, [&] {
    // The world's lights replace the context's list, each with its transform to world space, and
    // the camera is replaced likewise. They stay after the call, so a later renderNode or
    // renderPrimitive uses them.
    resetLights();
    CkvArray<CkvLight*>& lights = world->getLights();
    for (int32_t i = 0; i < lights.count(); ++i) {
      CkvMatrix m;
      lights[i]->getTransformTo(world, m);
      addLight(lights[i], &m);
    }
    CkvMatrix cameraToWorld;
    camera->getTransformTo(world, cameraToWorld);
    kvAssignRef(m_camera, camera);
    m_cameraTransform = cameraToWorld;
    prepareTarget(true, world->getBackground());
    // The renderer's world pass checks the background format first, with the
    // pass's own code for a wrong one; done here so it is never skipped.
    checkBackgroundFormat(this, world->getBackground(), KV_ERR_ILLEGAL_STATE);
    ++m_handOvers;
    m_renderer->renderWorld(world);
  });
}

void CkvGraphics3D::renderNodeUpToPasses(CkvNode* node, const CkvMatrix* transform) {
  if (!m_camera) kvLeave(KV_ERR_ILLEGAL_STATE);
  // Tested on the exact class ID, before any state changes. A world is accepted here as a plain
  // node: the context's camera and lights are used, and its background is not consulted.
  switch (node->getClassID()) {
    case KV_CLASS_MESH: case KV_CLASS_MORPHING_MESH: case KV_CLASS_SKINNED_MESH: case KV_CLASS_GROUP:
    case KV_CLASS_SPRITE: case KV_CLASS_WORLD: break;
    default: kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  }
  withStateReset(m_renderer, [&] {
    // Unlike a world, a node carries no view of its own, so the context's camera and lights are
    // handed over on each request. The light and transform arrays are parallel and share one
    // count.
    m_renderer->setCamera(m_camera, &m_cameraTransform);
    m_renderer->setLights(m_lights.count(), m_lights.data(), m_lightTransforms.data());
    prepareTarget(false, nullptr);
    ++m_handOvers;
    m_renderer->renderNode(node, transform);
  });
}

void CkvGraphics3D::renderPrimitiveUpToPasses(CkvVertexBuffer* vertexBuffer, CkvTriangleStripArray* indexBuffer,
                                              CkvAppearance* appearance, const CkvMatrix* transform, int32_t scope) {
  if (!m_camera) kvLeave(KV_ERR_ILLEGAL_STATE);
  // The same sequence as for a node, without a class check, because the C function has already
  // converted each argument by its class.
  withStateReset(m_renderer, [&] {
    m_renderer->setCamera(m_camera, &m_cameraTransform);
    m_renderer->setLights(m_lights.count(), m_lights.data(), m_lightTransforms.data());
    prepareTarget(false, nullptr);
    ++m_handOvers;
    m_renderer->renderSubmesh(vertexBuffer, indexBuffer, appearance, transform, scope);
  });
}

void CkvGraphics3D::setCamera(CkvCamera* camera, const CkvMatrix* transform) {
  CkvMatrix m;
  if (transform) {
    m = *transform;
    // invert works in place, so a copy is tested and the stored matrix stays as given. A singular
    // matrix leaves before the camera is replaced. A null camera is accepted, after which node and
    // primitive requests leave with KV_ERR_ILLEGAL_STATE.
    CkvMatrix check = *transform;
    if (!check.invert()) kvLeave(KV_ERR_ARITHMETIC);
  }
  kvAssignRef(m_camera, camera);
  m_cameraTransform = m;
}

// The returned index stays valid until resetLights, since setLight replaces entries without moving
// the others.
int32_t CkvGraphics3D::addLight(CkvLight* light, const CkvMatrix* transform) {
  const int32_t index = m_lights.count();
  CkvMatrix m;
  if (transform) m = *transform;
  // Both arrays grow first so that a failed allocation leaves them parallel.
  m_lightTransforms.append(m);
  // The slot starts as null so that kvAssignRef finds no earlier light to release.
  m_lights.append(nullptr);
  kvAssignRef(m_lights[index], light);
  return index;
}

void CkvGraphics3D::setLight(int32_t index, CkvLight* light, const CkvMatrix* transform) {
  if (index < 0 || index >= m_lights.count()) kvLeave(KV_ERR_RANGE);
  // A null light empties the slot but keeps it, so the count and the other indexes do not change;
  // its transform goes back to a default matrix.
  kvAssignRef(m_lights[index], light);
  CkvMatrix m;
  if (light && transform) m = *transform;
  m_lightTransforms[index] = m;
}

// Returns the context's own pointer without adding a reference. It is null for a slot emptied by
// setLight.
CkvLight* CkvGraphics3D::getLight(int32_t index, CkvMatrix* transform) {
  if (index < 0 || index >= m_lights.count()) kvLeave(KV_ERR_RANGE);
  if (transform) *transform = m_lightTransforms[index];
  return m_lights[index];
}

void CkvGraphics3D::resetLights() {
  // The array holds plain pointers, so clearing it alone would leak the references.
  for (int32_t i = 0; i < m_lights.count(); ++i) kvReleaseRef(m_lights[i]);
  m_lights.clear();
  m_lightTransforms.clear();
}

int32_t kvGraphics3DClearBuffersCount() { return s_clearBuffersCount; }

// C interface -----------------------------------------------------------------------

void graphics3d_initialiseVtable(TkvOperation* table) {
  // Callers reach these functions by slot number, so the order is part of the interface: getWidth
  // is slot 3 and setOrientation slot 32. An entry inserted in the middle would shift all later
  // ones. Slots 0 to 2 are not written here.
  int32_t slot = 3;
  table[slot++] = kvOp(&graphics3d_getWidth);
  table[slot++] = kvOp(&graphics3d_getHeight);
  table[slot++] = kvOp(&graphics3d_getPitch);
  table[slot++] = kvOp(&graphics3d_getPixels);
  table[slot++] = kvOp(&graphics3d_getDepthRangeNear);
  table[slot++] = kvOp(&graphics3d_getDepthRangeFar);
  table[slot++] = kvOp(&graphics3d_isDepthBufferEnabled);
  table[slot++] = kvOp(&graphics3d_getHints);
  table[slot++] = kvOp(&graphics3d_getLightCount);
  table[slot++] = kvOp(&graphics3d_setBackBufferData);
  table[slot++] = kvOp(&graphics3d_setCroppedBackBufferData);
  table[slot++] = kvOp(&graphics3d_setBackBufferImage2D);
  table[slot++] = kvOp(&graphics3d_updateBackBufferData);
  table[slot++] = kvOp(&graphics3d_clearBuffers);
  table[slot++] = kvOp(&graphics3d_setHints);
  table[slot++] = kvOp(&graphics3d_setViewport);
  table[slot++] = kvOp(&graphics3d_setDepthRange);
  table[slot++] = kvOp(&graphics3d_clear);
  table[slot++] = kvOp(&graphics3d_renderPrimitive);
  table[slot++] = kvOp(&graphics3d_renderNode);
  table[slot++] = kvOp(&graphics3d_renderWorld);
  table[slot++] = kvOp(&graphics3d_getCamera);
  table[slot++] = kvOp(&graphics3d_setCamera);
  table[slot++] = kvOp(&graphics3d_setLight);
  table[slot++] = kvOp(&graphics3d_getLight);
  table[slot++] = kvOp(&graphics3d_addLight);
  table[slot++] = kvOp(&graphics3d_resetLights);
  table[slot++] = kvOp(&graphics3d_getCapability);
  table[slot++] = kvOp(&graphics3d_getOrientation);
  table[slot++] = kvOp(&graphics3d_setOrientation);
}

void CkvGraphics3D::replaceRenderer() {
  // The new renderer is made first because create can leave; deleting first would then leave
  // m_renderer dangling.
  CkvRendererGL* fresh = CkvRendererGL::create();
  delete m_renderer;
  m_renderer = fresh;
}

extern "C" {

uint32_t graphics3d_create(SkvHandle** out) {
  return kvTrap([&] {
    CkvGraphics3D* g = new CkvGraphics3D();
    // Creating the renderer can leave, and the half-built context would leak if it were not on the
    // cleanup stack during that call.
    kvCleanupPush(g);
    g->m_renderer = CkvRendererGL::create();
    kvCleanupPop(g);
    return kvWrapHandle(g, out);
  });
}

uint32_t graphics3d_getWidth(SkvHandle* self, int32_t* out) {
  // The size of the visible part, not of the target: a 320 wide target cropped at x 300 with width
  // 100 reports 20. The plain getters here cannot leave, so they run without kvTrap, and a null
  // out is simply skipped.
  if (out) *out = contextOf(self)->m_clipRect.width;
  return 0;
}
uint32_t graphics3d_getHeight(SkvHandle* self, int32_t* out) {
  if (out) *out = contextOf(self)->m_clipRect.height;
  return 0;
}
uint32_t graphics3d_getPitch(SkvHandle*, int32_t* out) {
  // Pitch and pixels are reported as 0 and null, as the context has no client memory buffer behind
  // it.
  if (out) *out = 0;
  return 0;
}
uint32_t graphics3d_getPixels(SkvHandle*, void** out) {
  if (out) *out = nullptr;
  return 0;
}
uint32_t graphics3d_getDepthRangeNear(SkvHandle* self, float* out) {
  if (out) *out = contextOf(self)->m_depthNear;
  return 0;
}
uint32_t graphics3d_getDepthRangeFar(SkvHandle* self, float* out) {
  if (out) *out = contextOf(self)->m_depthFar;
  return 0;
}
uint32_t graphics3d_isDepthBufferEnabled(SkvHandle* self, uint8_t* out) {
  if (out) *out = contextOf(self)->m_depthBufferEnabled;
  return 0;
}
uint32_t graphics3d_getHints(SkvHandle* self, int32_t* out) {
  if (out) *out = contextOf(self)->getHints();
  return 0;
}
uint32_t graphics3d_getLightCount(SkvHandle* self, int32_t* out) {
  if (out) *out = contextOf(self)->lightCount();
  return 0;
}

uint32_t graphics3d_setBackBufferData(SkvHandle* self, int32_t width, int32_t height, const void* pixels,
                                      int32_t pitch) {
  // The crop is the whole target. The pixel pointer and pitch go no further than the next
  // function, which ignores them and binds the current GL framebuffer.
  return graphics3d_setCroppedBackBufferData(self, width, height, pixels, pitch, 0, 0, width, height);
}

uint32_t graphics3d_setCroppedBackBufferData(SkvHandle* self, int32_t width, int32_t height, const void*, int32_t,
                                             int32_t cropX, int32_t cropY, int32_t cropWidth, int32_t cropHeight) {
  return kvTrap([&] { contextOf(self)->bindFramebuffer(width, height, cropX, cropY, cropWidth, cropHeight); });
}

uint32_t graphics3d_setBackBufferImage2D(SkvHandle* self, SkvHandle* image) {
  return kvTrap([&] {
    CkvRefCount* object = kvHandleObject(image);
    // A null image means unbinding, which is an illegal state error when no image is bound.
    if (!object) {
      contextOf(self)->releaseImage();
      return;
    }
    // Only a filter by class; bindImage still demands a mutable RGB or RGBA image within the
    // viewport limits.
    const int32_t id = object->getClassID();
    if (id != KV_CLASS_IMAGE2D && id != KV_CLASS_PLASMA_IMAGE && id != KV_CLASS_COMPRESSED_IMAGE2D &&
        id != KV_CLASS_STAGESET)
      kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    contextOf(self)->bindImage(kvObjectOf<CkvImage2D>(image));
  });
}

// Does nothing and reports success.
uint32_t graphics3d_updateBackBufferData(SkvHandle*, int32_t) { return 0; }

uint32_t graphics3d_clearBuffers(SkvHandle*, int32_t, int32_t) {
  // Counted even when no buffer manager exists and the release below has nothing to do.
  ++s_clearBuffersCount;
  // Never leaves: runs without an error frame, also on focus loss.
  CkvGLBufferManager::releaseEngineObjects();
  return 0;
}

uint32_t graphics3d_setHints(SkvHandle* self, uint8_t depthBuffer, int32_t hints) {
  return kvTrap([&] { contextOf(self)->setHints(depthBuffer != 0, hints); });
}

uint32_t graphics3d_setViewport(SkvHandle* self, int32_t x, int32_t y, int32_t width, int32_t height) {
  return kvTrap([&] { contextOf(self)->setViewport(x, y, width, height); });
}

uint32_t graphics3d_setDepthRange(SkvHandle* self, float nearValue, float farValue) {
  return kvTrap([&] { contextOf(self)->setDepthRange(nearValue, farValue); });
}

uint32_t graphics3d_clear(SkvHandle* self, SkvHandle* background) {
  // A null background is passed on as null, and the format check lets it through.
  return kvTrap([&] { contextOf(self)->clearUpToRenderer(kvArgumentOf<CkvBackground>(background, KV_CLASS_BACKGROUND)); });
}

uint32_t graphics3d_renderPrimitive(SkvHandle* self, SkvHandle* vertexBuffer, SkvHandle* indexBuffer,
                                    SkvHandle* appearance, SkvHandle* transform, int32_t scope) {
  return kvTrap([&] {
    // Nulls are looked for in all three handles before any class is checked, so a null appearance
    // is reported as a null pointer even if the vertex buffer has the wrong class. The transform
    // alone may be null.
    if (!kvHandleObject(vertexBuffer) || !kvHandleObject(indexBuffer) || !kvHandleObject(appearance))
      kvLeave(KV_ERR_NULL_POINTER);
    CkvVertexBuffer* vb = kvArgumentOf<CkvVertexBuffer>(vertexBuffer, KV_CLASS_VERTEX_BUFFER);
    CkvTriangleStripArray* ib = kvArgumentOf<CkvTriangleStripArray>(indexBuffer, KV_CLASS_TRIANGLE_STRIP_ARRAY);
    CkvAppearance* a = kvArgumentOf<CkvAppearance>(appearance, KV_CLASS_APPEARANCE);
    contextOf(self)->renderPrimitiveUpToPasses(vb, ib, a, matrixOf(transform), scope);
  });
}

uint32_t graphics3d_renderNode(SkvHandle* self, SkvHandle* node, SkvHandle* transform) {
  return kvTrap([&] {
    if (!kvHandleObject(node)) kvLeave(KV_ERR_NULL_POINTER);
    // Several classes are allowed, so the conversion names none; renderNodeUpToPasses sorts out
    // the acceptable ones.
    contextOf(self)->renderNodeUpToPasses(kvObjectOf<CkvNode>(node), matrixOf(transform));
  });
}

uint32_t graphics3d_renderWorld(SkvHandle* self, SkvHandle* world) {
  return kvTrap([&] {
    if (!kvHandleObject(world)) kvLeave(KV_ERR_NULL_POINTER);
    contextOf(self)->renderWorldUpToPasses(nodeArgument<CkvWorld>(world, KV_CLASS_WORLD));
  });
}

uint32_t graphics3d_getCamera(SkvHandle* self, SkvHandle* transform, SkvHandle** out) {
  return kvTrap([&] {
    CkvTransform* t = kvArgumentOf<CkvTransform>(transform, KV_CLASS_TRANSFORM);
    // The transform is filled in even when no camera is set.
    if (t) t->matrix() = contextOf(self)->m_cameraTransform;
    return kvWrapHandle(contextOf(self)->m_camera, out);
  });
}

uint32_t graphics3d_setCamera(SkvHandle* self, SkvHandle* camera, SkvHandle* transform) {
  return kvTrap([&] {
    contextOf(self)->setCamera(kvArgumentOf<CkvCamera>(camera, KV_CLASS_CAMERA), matrixOf(transform));
  });
}

uint32_t graphics3d_setLight(SkvHandle* self, int32_t index, SkvHandle* light, SkvHandle* transform) {
  return kvTrap([&] {
    contextOf(self)->setLight(index, kvArgumentOf<CkvLight>(light, KV_CLASS_LIGHT), matrixOf(transform));
  });
}

uint32_t graphics3d_getLight(SkvHandle* self, int32_t index, SkvHandle* transform, SkvHandle** out) {
  return kvTrap([&] {
    CkvTransform* t = kvArgumentOf<CkvTransform>(transform, KV_CLASS_TRANSFORM);
    CkvLight* light = contextOf(self)->getLight(index, t ? &t->matrix() : nullptr);
    return kvWrapHandle(light, out);
  });
}

uint32_t graphics3d_addLight(SkvHandle* self, SkvHandle* light, SkvHandle* transform, int32_t* out) {
  return kvTrap([&] {
    CkvLight* l = kvArgumentOf<CkvLight>(light, KV_CLASS_LIGHT);
    // Null is refused here, whereas graphics3d_setLight takes it to empty a slot.
    if (!l) kvLeave(KV_ERR_NULL_POINTER);
    const int32_t index = contextOf(self)->addLight(l, matrixOf(transform));
    if (out) *out = index;
  });
}

uint32_t graphics3d_resetLights(SkvHandle* self) {
  return kvTrap([&] { contextOf(self)->resetLights(); });
}

uint32_t graphics3d_getCapability(SkvHandle* self, int32_t id, int32_t* out) {
  return kvTrap([&] {
    // Queried before out is looked at, so an unknown id is reported even when the caller passes no
    // place for the value.
    const int32_t value = contextOf(self)->getCapability(id);
    if (out) *out = value;
  });
}

uint32_t graphics3d_getOrientation(SkvHandle* self, int32_t* out) {
  if (out) *out = contextOf(self)->m_orientation;
  return 0;
}

uint32_t graphics3d_setOrientation(SkvHandle* self, int32_t degrees) {
  return kvTrap([&] { contextOf(self)->setOrientation(degrees); });
}

}  // extern "C"
