// The bookkeeping of every OpenGL ES object the engine creates: one texture name
// per image tile and one buffer object per vertex buffer. The names themselves
// live in the images and vertex buffers; the manager keeps records pointing back
// at them, so that it can delete everything at once (a lost GL context) and have
// each object re-created from its image or vertex data when it is next used.
#pragma once

#include <cstdint>

#include "engine3d/host/kvglruntime.h"
#include "engine3d/runtime/CkvArray.h"

class CkvImage2D;
class CkvTexture2D;
class CkvVertexBuffer;

struct SkvTexture {
  CkvImage2D* image;
  int32_t tileX;
  int32_t tileY;
};

struct SkvVBO {
  uint32_t* name;  // the owner's GL name, inside the vertex buffer
  int32_t size;    // bytes last uploaded
};

class CkvGLBufferManager : public CkvHeapObject {
public:
  // Deletes every GL object it knows.
  ~CkvGLBufferManager() override;

  // The context's manager, created when missing; leaves with -4 without memory.
  static CkvGLBufferManager* getBufferManager();
  // The context's manager, or null when there is none (never creates one).
  static CkvGLBufferManager* existing();
  // Replaces the context's manager by a new one unconditionally.
  static CkvGLBufferManager* createAndInstall();
  // Context shutdown: deletes the manager when there is one.
  static void destroy();
  // Deletes every GL texture and buffer object of the engine, when a manager
  // exists. Never leaves, so it may run without an error frame.
  static void releaseEngineObjects();

  // The tile's GL name, generated (and stored into the tile) when it has none.
  uint32_t textureName(CkvImage2D* image, int32_t tileX, int32_t tileY);
  // Binds the tile's texture and uploads it when the tile is marked; 1 when uploaded.
  int32_t uploadTexture(CkvImage2D* image, int32_t tileX, int32_t tileY);
  void bindTexture(CkvImage2D* image, int32_t tileX, int32_t tileY, int32_t wrapS, int32_t wrapT,
                   int32_t levelFilter, int32_t imageFilter);
  // Tile (0, 0) of the texture's image with the texture's wrapping and filters.
  void bindTexture(const CkvTexture2D* texture);
  void deleteTexture(CkvImage2D* image, int32_t tileX, int32_t tileY);
  // Deletes every texture recorded for the image (its destructor, a re-tiling);
  // nothing when there is no manager.
  static void releaseImageTextures(CkvImage2D* image);

  // Rebuilds the buffer object named by *holder (0: none yet) and its layout from
  // the vertex buffer's arrays and the alpha byte.
  void updateBufferObject(uint32_t* holder, vlmVBOFormat* layout, int32_t alpha, CkvVertexBuffer* buffer);
  void deleteBufferObject(uint32_t* holder);
  // A new buffer name for a holder, recorded with size 0.
  uint32_t generateBufferName(uint32_t* holder);
  void setBufferSize(uint32_t name, int32_t size);
  int32_t getBufferSize(uint32_t name) const;  // -1 when no record holds the name

  // Deletes every texture and buffer object with one glDeleteTextures and one
  // glDeleteBuffers; the images and vertex buffers re-create theirs on next use.
  void releaseAll();

  int32_t textureCount() const { return m_textures.count(); }
  int32_t bufferObjectCount() const { return m_bufferObjects.count(); }

  // The parameter key of a wrap and filter combination, as stored in image tiles.
  static uint16_t parameterKey(int32_t wrapS, int32_t wrapT, int32_t levelFilter, int32_t imageFilter);

private:
  CkvGLBufferManager() {}
  static void install(CkvGLBufferManager* manager);
  int32_t findBuffer(const uint32_t* holder) const;
  void removeBufferRecord(int32_t index);
  void uploadCompressed(CkvImage2D* image, int32_t w, int32_t h);
  void uploadPalettised(CkvImage2D* image, int32_t tileX, int32_t tileY, int32_t w, int32_t h);
  void uploadDirect(CkvImage2D* image, int32_t tileX, int32_t tileY, int32_t w, int32_t h);
  // Collects the names the records hold, clearing them in their owners.
  void releaseTextures();
  void releaseBufferObjects();

  CkvArray<SkvTexture> m_textures;
  CkvArray<uint32_t> m_nameScratch;
  CkvArray<uint8_t> m_byteScratch;  // grows, never shrinks
  CkvArray<SkvVBO> m_bufferObjects;
};
