// The vertex data of a mesh: positions with a uniform scale and a bias, normals,
// colours (or a default colour) and texture coordinates for two units, each a
// vertex array of the same vertex count. It also keeps what the renderer needs
// to keep one GL buffer object per vertex buffer current: the GL name, its
// interleaved layout, and the versions of the arrays it was last built from.
#pragma once

#include <cstdint>

#include "engine3d/geometry/CkvVertexArray.h"
#include "engine3d/host/kvglruntime.h"

class CkvVertexBuffer;

// The GL side of buffer objects belongs to the renderer's buffer manager; it
// installs these when it starts. update rebuilds the buffer named by *name (0:
// none yet) and its layout from the vertex buffer's arrays and the alpha byte;
// remove deletes it and clears *name.
struct SkvBufferObjectHooks {
  void (*update)(uint32_t* name, vlmVBOFormat* layout, int32_t alpha, CkvVertexBuffer* buffer);
  void (*remove)(uint32_t* name);
};
void kvSetBufferObjectHooks(const SkvBufferObjectHooks* hooks);

class CkvVertexBuffer : public CkvObject3D {
public:
  enum : int32_t { POSITIONS = 0, NORMALS = 1, COLORS = 2, TEXCOORDS0 = 3, TEXCOORDS1 = 4, SLOTS = 5 };

  CkvVertexBuffer();
  ~CkvVertexBuffer() override;
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;
  SkvReference getReference(int32_t index) override;
  void applyAnimatedValue(int32_t property, int32_t count, float* values) override;
  bool supportsProperty(int32_t property) const override;
  int32_t getClassID() const override { return 21; }

  // bias may be null (zeros); the scale and bias are stored before the vertex
  // count check, which may still refuse the array.
  void setPositions(CkvVertexArray* array, float scale, int32_t biasLength, const float* bias);
  void setNormals(CkvVertexArray* array);
  void setColors(CkvVertexArray* array);
  void setTexCoords(int32_t unit, CkvVertexArray* array, float scale, int32_t biasLength, const float* bias);
  // scaleBias (may be null) receives the scale and the bias.
  CkvVertexArray* getPositions(int32_t scaleBiasLength, float* scaleBias) const;
  CkvVertexArray* getTexCoords(int32_t unit, int32_t scaleBiasLength, float* scaleBias) const;

  // The GL buffer object for a draw under the alpha byte, rebuilt when an array
  // changed, an array slot was replaced or the alpha differs from the last build.
  uint32_t getBufferObject(int32_t alpha);
  // Whether getBufferObject would rebuild (nothing is recorded).
  bool bufferObjectStale(int32_t alpha) const;

  CkvVertexArray* array(int32_t slot) const { return m_arrays[slot]; }
  CkvVertexArray* positions() const { return m_arrays[POSITIONS]; }
  CkvVertexArray* normals() const { return m_arrays[NORMALS]; }
  CkvVertexArray* colors() const { return m_arrays[COLORS]; }
  CkvVertexArray* texCoords(int32_t unit) const { return m_arrays[TEXCOORDS0 + unit]; }
  int32_t getVertexCount() const { return m_vertexCount; }
  uint32_t getDefaultColor() const { return m_defaultColor; }
  void setDefaultColor(uint32_t color) { m_defaultColor = color; }
  float positionScale() const { return m_positionScale; }
  const CkvVector3D& positionBias() const { return m_positionBias; }
  float texCoordScale(int32_t unit) const { return m_texCoordScale[unit]; }
  const CkvVector3D& texCoordBias(int32_t unit) const { return m_texCoordBias[unit]; }
  uint32_t bufferObject() const { return m_bufferObject; }
  uint32_t* bufferObjectName() { return &m_bufferObject; }
  const vlmVBOFormat& bufferFormat() const { return m_bufferFormat; }

  // Direct stores for the classes that build vertex buffers of their own.
  void setPositionScaleBias(float scale, const CkvVector3D& bias) {
    m_positionScale = scale;
    m_positionBias = bias;
  }

private:
  void setArray(int32_t slot, CkvVertexArray* array);

  int32_t m_vertexCount;
  uint32_t m_defaultColor;
  CkvVertexArray* m_arrays[SLOTS];
  CkvVector3D m_positionBias;
  float m_positionScale;
  CkvVector3D m_texCoordBias[2];
  float m_texCoordScale[2];
  uint32_t m_bufferObject;
  vlmVBOFormat m_bufferFormat;
  uint8_t m_arraysChanged;
  int32_t m_packedVersions[3];  // positions, normals, colours
  int32_t m_packedAlpha;
  int32_t m_packedTexVersions[2];
};

void vertexbuffer_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t vertexbuffer_create(SkvHandle** out);
uint32_t vertexbuffer_getNormals(SkvHandle* self, SkvHandle** out);
uint32_t vertexbuffer_setNormals(SkvHandle* self, SkvHandle* array);
uint32_t vertexbuffer_getColors(SkvHandle* self, SkvHandle** out);
uint32_t vertexbuffer_setColors(SkvHandle* self, SkvHandle* array);
uint32_t vertexbuffer_getDefaultColor(SkvHandle* self, uint32_t* out);
uint32_t vertexbuffer_setDefaultColor(SkvHandle* self, uint32_t color);
uint32_t vertexbuffer_getVertexCount(SkvHandle* self, int32_t* out);
uint32_t vertexbuffer_getPositions(SkvHandle* self, int32_t scaleBiasLength, float* scaleBias, SkvHandle** out);
uint32_t vertexbuffer_setPositions(SkvHandle* self, SkvHandle* array, float scale, int32_t biasLength,
                                   const float* bias);
uint32_t vertexbuffer_getTexCoords(SkvHandle* self, int32_t unit, int32_t scaleBiasLength, float* scaleBias,
                                   SkvHandle** out);
uint32_t vertexbuffer_setTexCoords(SkvHandle* self, int32_t unit, SkvHandle* array, float scale,
                                   int32_t biasLength, const float* bias);
}
