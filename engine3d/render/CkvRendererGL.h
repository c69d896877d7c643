// The engine's OpenGL ES 1.x renderer, created and owned by the render context.
// It turns worlds, nodes and single submeshes into GL calls through a render
// queue sorted by layer, blending, distance and appearance, and guards every GL
// state change with a cache of the last applied object or value; the caches are
// reset at the start of each pass so that the first entry sets all state.
//
// The screen-space part (background clear, image rectangles, sprites) lives in
// its own source file, CkvRendererGLScreen.cpp; the members it uses are public
// here for that reason.
#pragma once

#include <cstdint>

#include "engine3d/math/CkvMatrix.h"
#include "engine3d/render/CkvScreenGeometry.h"  // SkvPiece
#include "engine3d/runtime/CkvArray.h"
#include "engine3d/runtime/CkvHeapObject.h"
#include "engine3d/scene/CkvLight.h"  // CkvActiveLightGL

class CkvAppearance;
class CkvBackground;
class CkvCamera;
class CkvCompositingMode;
class CkvFog;
class CkvGLBufferManager;
class CkvGraphics3D;
class CkvImage2D;
class CkvLight;
class CkvMaterial;
class CkvNode;
class CkvPolygonMode;
class CkvSprite;
class CkvTexture2D;
class CkvTriangleStripArray;
class CkvVertexBuffer;
class CkvWorld;

// One render queue entry; entry 0 is the list head.
struct SkvQueuedState {
  int32_t key;
  int32_t secondary;  // 0 for blended entries
  int32_t next;       // index of the next entry in sorted order; 0 ends the list
  int32_t submesh;
  float alpha;
  CkvNode* node;
};

// The renderer interface of the render context, in slot order.
class CkvRenderer : public CkvHeapObject {
public:
  ~CkvRenderer() override {}
  virtual void resetState() = 0;
  virtual void bind(CkvGraphics3D* graphics3d) = 0;
  virtual void reserved4() {}
  virtual void setViewport(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual void clear(CkvBackground* background, int32_t ignored) = 0;
  virtual void setCamera(CkvCamera* camera, const CkvMatrix* cameraToWorld) = 0;
  virtual void setLights(int32_t count, CkvLight* const* lights, const CkvMatrix* matrices) = 0;
  virtual void renderSubmesh(CkvVertexBuffer* vertexBuffer, CkvTriangleStripArray* indexBuffer,
                             CkvAppearance* appearance, const CkvMatrix* transform, int32_t scope) = 0;
  virtual void renderNode(CkvNode* node, const CkvMatrix* transform) = 0;
  virtual void renderWorld(CkvWorld* world) = 0;
  virtual int32_t getScissorMode() const = 0;
  virtual void setScissorMode(int32_t mode) = 0;
  virtual void begin2D() = 0;
  virtual void end2D() = 0;
  // Screen corners in 16.16 normalized device coordinates, source in 16.16 pixels.
  virtual void drawImageRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, CkvImage2D* image, int32_t s0,
                             int32_t t0, int32_t s1, int32_t t1, bool mirrorX, bool mirrorY) = 0;
  virtual void releaseGLObjects() = 0;
  virtual int32_t rendererKind() const = 0;
  virtual void renderSprite(CkvSprite* sprite, bool blendingAllowed) = 0;
};

class CkvRendererGL : public CkvRenderer {
public:
  // Leaves with -4 without memory; the caller keeps it on the cleanup stack.
  static CkvRendererGL* create();
  ~CkvRendererGL() override;

  // Passes and camera (passes source file).
  void resetState() override;
  void bind(CkvGraphics3D* graphics3d) override;
  void setViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void setCamera(CkvCamera* camera, const CkvMatrix* cameraToWorld) override;  // leaves -1000
  void setLights(int32_t count, CkvLight* const* lights, const CkvMatrix* matrices) override;
  // One light record for the light with its light-to-eye and light-to-world
  // matrices, taken as it is (none of setLights' skipping).
  void appendLight(CkvLight* light, const CkvMatrix& lightToEye, const CkvMatrix& lightToWorld);
  // Pops the stack of one matrix mode until GL refuses (at most 1024 times).
  static void unwindMatrixStack(uint32_t mode);
  void renderSubmesh(CkvVertexBuffer* vertexBuffer, CkvTriangleStripArray* indexBuffer, CkvAppearance* appearance,
                     const CkvMatrix* transform, int32_t scope) override;  // leaves -1300
  void renderNode(CkvNode* node, const CkvMatrix* transform) override;
  void renderWorld(CkvWorld* world) override;  // leaves -1300
  int32_t getScissorMode() const override { return m_scissorMode; }
  void setScissorMode(int32_t mode) override { m_scissorMode = mode; }
  void releaseGLObjects() override;
  int32_t rendererKind() const override { return 2; }

  // Screen space (background, image rectangles and sprites source file).
  void clear(CkvBackground* background, int32_t ignored) override;
  void clearBuffers(bool colour, bool depth, float r, float g, float b, float a);
  void begin2D() override;
  void end2D() override;
  void drawImageRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, CkvImage2D* image, int32_t s0, int32_t t0,
                     int32_t s1, int32_t t1, bool mirrorX, bool mirrorY) override;
  void renderSprite(CkvSprite* sprite, bool blendingAllowed) override;

  // GL state with caches (state source file), shared with the screen-space part.
  void invalidateCaches();  // the per-pass cache reset (without the sprite alpha)
  void flushIndices();
  void syncDrawScissor();
  void applyCompositingMode(CkvCompositingMode* mode, bool blendingAllowed);
  void applyFog(CkvFog* fog);
  void applyMaterial(CkvMaterial* material);
  void applyPolygonMode(CkvPolygonMode* mode);
  void applyTextureUnit(CkvTexture2D* texture, int32_t unit);
  void applyLights(int32_t scope, bool eye);
  void setVertexArrays(CkvMaterial* material);
  void drawSubmesh(CkvTriangleStripArray* indexBuffer, CkvAppearance* appearance, int32_t scope,
                   bool blendingAllowed);
  // Unbinds GL_ARRAY_BUFFER when a buffer object is bound.
  void unbindArrayBuffer();
  // Pops the projection and model-view stacks pushed for eye-space drawing.
  void popEyeSpace();
  // Conservative sphere test against viewProjection.
  bool sphereInFrustum(const CkvVector3D& centre, float radius) const;

  // Queue.
  void resetQueue();
  void collectNode(CkvNode* node);
  void enqueue(CkvNode* node, int32_t submesh, bool blended, int32_t layer, int32_t* distanceCache,
               int32_t secondary);
  void drawQueue();

  // The cache value meaning "nothing applied yet".
  static void* invalidPtr() { return reinterpret_cast<void*>(static_cast<intptr_t>(-1)); }
  // arraysVertexBuffer value meaning "the sprite state is set".
  static void* spriteStatePtr() { return reinterpret_cast<void*>(static_cast<intptr_t>(-2)); }

  // Fields.
  CkvGraphics3D* m_graphics3d;
  float m_alphaFactor;
  CkvArray<SkvQueuedState> m_queue;
  int32_t m_lastInserted;
  int32_t m_runStart;
  CkvMatrix m_view;
  CkvMatrix m_viewUnrotated;
  CkvMatrix m_viewProjection;
  CkvMatrix m_projection;
  CkvMatrix m_projectionUnrotated;
  float m_invViewportWidth, m_invViewportHeight;
  uint8_t m_cameraDegenerate;
  int32_t m_cameraScope;
  int32_t m_projectionType;
  uint8_t m_glLightsUsed;
  int32_t m_lightCacheScope;
  int32_t m_lightCacheEye;  // -1 invalid
  CkvVertexBuffer* m_currentVertexBuffer;
  CkvArray<CkvActiveLightGL> m_activeLights;
  CkvArray<uint8_t> m_colorScratch;
  CkvCompositingMode* m_defaultCompositingMode;
  CkvPolygonMode* m_defaultPolygonMode;
  CkvGLBufferManager* m_bufferManager;
  float m_cameraPosition[3];
  const CkvMatrix* m_currentModel;
  CkvMatrix m_currentModelStore;

  // GL state caches: invalidPtr() when invalid.
  void* m_lastCompositing;
  int32_t m_lastBlendAllowed;  // -1 invalid
  void* m_lastFog;
  void* m_lastPolygonMode;
  void* m_lastAppearance;
  void* m_lastMaterial;
  void* m_lastTexture[2];
  void* m_arraysVertexBuffer;
  void* m_arraysMaterial;
  float m_spriteAlpha;  // -1.0 invalid
  uint8_t m_spriteModulate;
  void* m_lastImage;
  int32_t m_lastTile;

  CkvArray<uint16_t> m_pendingIndices;
  int32_t m_submeshPacking;  // 0 none, 1 UNSTRIP, 2 STITCH
  uint8_t m_vboSupported;
  uint8_t m_vboBound;
  uint8_t m_lightsNeedNormals;
  int32_t m_scissorMode;  // bit 0 clears, bit 1 draws, bit 2 GL_SCISSOR_TEST on
  uint16_t m_texCoordArraysOn, m_texturesOn;
  uint8_t m_projectionCombined;
  uint8_t m_modelviewIsModel;
  int32_t m_glLightCount;
  CkvFog* m_spriteFog;
  CkvPolygonMode* m_flatPolygonMode;
  int32_t m_ambientSum[3];  // 8.8 colour
  int32_t m_maxTextureSize;
  // Texture-unit values last applied, for the environment and matrix caches.
  int32_t m_unitBlending[2];
  uint32_t m_unitBlendColor[2];
  int32_t m_unitMatrixIdentity[2];  // -1 invalid
  // The background clear's pieces along each axis, kept between frames.
  CkvArray<SkvPiece> m_backgroundColumns, m_backgroundRows;

private:
  CkvRendererGL();
  void construct();
  void prepareCollect();
  // Loads the model-view with the vertex buffer's scale and bias under the
  // transform (none for identity), leaving eye space if it was entered.
  void loadModel(CkvVertexBuffer* vertexBuffer, const CkvMatrix* transform);
  // Texturing and texture coordinates on unit 0 only, for screen-space drawing.
  void textureUnit0Only();
};
