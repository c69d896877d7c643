// The engine's render context: the bound target (the current GL framebuffer or a
// mutable engine image), crop, clip, viewport and scissor, depth range, hints,
// target orientation, the current camera and the light list. Every rendering
// request of the C interface goes through it.
#pragma once

#include <cstdint>

#include "engine3d/host/kvglruntime.h"
#include "engine3d/math/CkvMatrix.h"
#include "engine3d/runtime/CkvArray.h"
#include "engine3d/runtime/CkvHeapObject.h"
#include "engine3d/runtime/CkvSystem.h"

class CkvBackground;
class CkvCamera;
class CkvImage2D;
class CkvLight;
class CkvNode;
class CkvRendererGL;
class CkvAppearance;
class CkvTriangleStripArray;
class CkvVertexBuffer;
class CkvWorld;

// Top-left-origin rectangle of the engine.
struct SkvRect {
  int32_t x, y, width, height;
  bool operator==(const SkvRect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
  bool operator!=(const SkvRect& o) const { return !(*this == o); }
};

// Scissor modes handed to the renderer: 0 no scissor, 1 colour clears scissored,
// 3 clears and draws scissored.
enum : int32_t { KV_SCISSOR_OFF = 0, KV_SCISSOR_CLEARS = 1, KV_SCISSOR_ALL = 3 };

class CkvGraphics3D : public CkvHeapObject, public CkvRefCount {
public:
  using CkvHeapObject::operator new;
  using CkvHeapObject::operator delete;

  CkvGraphics3D();
  ~CkvGraphics3D() override;
  int32_t getClassID() const override { return 27; }

  // Intersection with inclusive edges; (0, 0, 0, 0) and false when empty.
  static bool intersect(const SkvRect& a, const SkvRect& b, SkvRect* out);
  // A top-left rectangle in GL window coordinates for the target orientation.
  SkvRect toGL(const SkvRect& r) const;

  void setCrop(int32_t x, int32_t y, int32_t width, int32_t height);
  void setViewport(int32_t x, int32_t y, int32_t width, int32_t height);  // leaves -1301
  void recomputeScissor();
  void bindFramebuffer(int32_t width, int32_t height, int32_t cx, int32_t cy, int32_t cw, int32_t ch);
  void bindImage(CkvImage2D* image);  // leaves -1301
  void releaseImage();                // leaves -1300
  void setHints(bool depthBuffer, int32_t hints);
  int32_t getHints() const;
  void setDepthRange(float nearValue, float farValue);  // leaves -1001 / -1301
  void setOrientation(int32_t degrees);                 // leaves -1301
  int32_t getCapability(int32_t id) const;              // leaves -1301

  // Runs before every clear and render: image rebind and reload, GL viewport,
  // scissor and depth range when they changed.
  void prepareTarget(bool mayClear, CkvBackground* background);

  // Each request's checks, state and target preparation, then the renderer's
  // pass; on an error inside, the renderer's GL state is reset first.
  void clearUpToRenderer(CkvBackground* background);
  void renderWorldUpToPasses(CkvWorld* world);
  void renderNodeUpToPasses(CkvNode* node, const CkvMatrix* transform);
  void renderPrimitiveUpToPasses(CkvVertexBuffer* vertexBuffer, CkvTriangleStripArray* indexBuffer,
                                 CkvAppearance* appearance, const CkvMatrix* transform, int32_t scope);

  void setCamera(CkvCamera* camera, const CkvMatrix* transform);  // leaves -1000
  int32_t addLight(CkvLight* light, const CkvMatrix* transform);
  void setLight(int32_t index, CkvLight* light, const CkvMatrix* transform);  // leaves -1101
  CkvLight* getLight(int32_t index, CkvMatrix* transform);                    // leaves -1101
  void resetLights();
  int32_t lightCount() const { return m_lights.count(); }
  // A fresh renderer in place of the current one (leaves -4 without memory, the
  // current one then stays).
  void replaceRenderer();

  // Fields; public for the C interface and the renderer.
  SkvRect m_targetRect;
  SkvRect m_cropRect;
  SkvRect m_clipRect;
  SkvRect m_viewport;
  uint8_t m_viewportLeavesClip;
  SkvRect m_scissorRect;
  uint8_t m_rectsChanged;
  uint8_t m_scissorNonEmpty;
  uint8_t m_targetHasAlpha;
  float m_depthNear, m_depthFar;
  uint8_t m_depthBufferEnabled;
  uint8_t m_hintAntialias, m_hintDither, m_hintTrueColor, m_hintOverwrite;
  int32_t m_orientation;
  CkvRendererGL* m_renderer;  // owned; created with the context
  CkvCamera* m_camera;
  CkvMatrix m_cameraTransform;
  CkvArray<CkvLight*> m_lights;
  CkvArray<CkvMatrix> m_lightTransforms;
  CkvImage2D* m_targetImage;
  uint8_t m_imageNeedsLoad;
  uint8_t m_sharedContext;
  vlmImage m_imageRecord;
  uint8_t m_viewportChanged;
  uint8_t m_depthRangeChanged;
  int32_t m_maxViewportWidth, m_maxViewportHeight;
  // The last scissor mode and GL viewport prepared (what the renderer is handed).
  int32_t m_scissorMode;
  SkvRect m_glViewport;
  // How often a request reached the point where the renderer takes over.
  int32_t m_handOvers;

private:
  void releaseEngineGLObjects();
};

void graphics3d_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t graphics3d_create(SkvHandle** out);
uint32_t graphics3d_getWidth(SkvHandle* self, int32_t* out);
uint32_t graphics3d_getHeight(SkvHandle* self, int32_t* out);
uint32_t graphics3d_getPitch(SkvHandle* self, int32_t* out);
uint32_t graphics3d_getPixels(SkvHandle* self, void** out);
uint32_t graphics3d_getDepthRangeNear(SkvHandle* self, float* out);
uint32_t graphics3d_getDepthRangeFar(SkvHandle* self, float* out);
uint32_t graphics3d_isDepthBufferEnabled(SkvHandle* self, uint8_t* out);
uint32_t graphics3d_getHints(SkvHandle* self, int32_t* out);
uint32_t graphics3d_getLightCount(SkvHandle* self, int32_t* out);
uint32_t graphics3d_setBackBufferData(SkvHandle* self, int32_t width, int32_t height, const void* pixels,
                                      int32_t pitch);
uint32_t graphics3d_setCroppedBackBufferData(SkvHandle* self, int32_t width, int32_t height, const void* pixels,
                                             int32_t pitch, int32_t cropX, int32_t cropY, int32_t cropWidth,
                                             int32_t cropHeight);
uint32_t graphics3d_setBackBufferImage2D(SkvHandle* self, SkvHandle* image);
uint32_t graphics3d_updateBackBufferData(SkvHandle* self, int32_t value);
uint32_t graphics3d_clearBuffers(SkvHandle* self, int32_t a, int32_t b);
uint32_t graphics3d_setHints(SkvHandle* self, uint8_t depthBuffer, int32_t hints);
uint32_t graphics3d_setViewport(SkvHandle* self, int32_t x, int32_t y, int32_t width, int32_t height);
uint32_t graphics3d_setDepthRange(SkvHandle* self, float nearValue, float farValue);
uint32_t graphics3d_clear(SkvHandle* self, SkvHandle* background);
uint32_t graphics3d_renderPrimitive(SkvHandle* self, SkvHandle* vertexBuffer, SkvHandle* indexBuffer,
                                    SkvHandle* appearance, SkvHandle* transform, int32_t scope);
uint32_t graphics3d_renderNode(SkvHandle* self, SkvHandle* node, SkvHandle* transform);
uint32_t graphics3d_renderWorld(SkvHandle* self, SkvHandle* world);
uint32_t graphics3d_getCamera(SkvHandle* self, SkvHandle* transform, SkvHandle** out);
uint32_t graphics3d_setCamera(SkvHandle* self, SkvHandle* camera, SkvHandle* transform);
uint32_t graphics3d_setLight(SkvHandle* self, int32_t index, SkvHandle* light, SkvHandle* transform);
uint32_t graphics3d_getLight(SkvHandle* self, int32_t index, SkvHandle* transform, SkvHandle** out);
uint32_t graphics3d_addLight(SkvHandle* self, SkvHandle* light, SkvHandle* transform, int32_t* out);
uint32_t graphics3d_resetLights(SkvHandle* self);
uint32_t graphics3d_getCapability(SkvHandle* self, int32_t id, int32_t* out);
uint32_t graphics3d_getOrientation(SkvHandle* self, int32_t* out);
uint32_t graphics3d_setOrientation(SkvHandle* self, int32_t degrees);
}

// The number of times graphics3d_clearBuffers reached the engine's GL object release.
int32_t kvGraphics3DClearBuffersCount();
