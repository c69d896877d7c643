// A block of vertices, each of two to four signed components of one or two
// bytes. Beside the data it keeps a change version (the vertex buffer repacks its
// GL buffer object when it moves), cached bounds, and float copies of the data
// with a scale and bias applied that the renderer asks for.
#pragma once

#include <cstdint>

#include "engine3d/math/CkvVector3D.h"
#include "engine3d/scene/CkvObject3D.h"

// A float copy of a vertex array's data. Owned by the array; emptied, never
// removed, when the data changes.
class CkvVertexArrayCache : public CkvHeapObject {
public:
  enum : int32_t { KIND_EMPTY = 0, KIND_PLAIN = 1, KIND_SCALED = 2 };

  CkvVertexArrayCache() : m_kind(KIND_EMPTY), m_scale(1.0f), m_bias{0.0f, 0.0f, 0.0f} {}

  int32_t m_kind;
  float m_scale;
  CkvVector3D m_bias;
  CkvArray<float> m_values;  // empty: out of date
};

class CkvVertexArray : public CkvObject3D {
public:
  CkvVertexArray();
  ~CkvVertexArray() override;
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;
  int32_t getClassID() const override { return 20; }

  // Stores the dimensions and zeroes the data; not a change (version and caches stay).
  void setup(int32_t vertexCount, int32_t componentCount, int32_t componentSize);
  // Every change of the data ends here: new version, float copies emptied, bounds stale.
  void markChanged();

  void get16(int32_t firstVertex, int32_t numVertices, int32_t valuesLength, int16_t* values) const;
  void set16(int32_t firstVertex, int32_t numVertices, int32_t valuesLength, const int16_t* values);
  void get8(int32_t firstVertex, int32_t numVertices, int32_t valuesLength, int8_t* values) const;
  void set8(int32_t firstVertex, int32_t numVertices, int32_t valuesLength, const int8_t* values);

  int32_t getComponent(int32_t vertex, int32_t component) const;
  // Answers maxMagnitude, recomputing the bounds when stale.
  int32_t updateBounds();
  CkvVector3D getMaxCorner(float scale, const CkvVector3D& bias);
  CkvVector3D getMinCorner(float scale, const CkvVector3D& bias);
  // float(value) * scale + bias[k], refilled in place after a change.
  CkvVertexArrayCache* getScaledFloats(float scale, const CkvVector3D& bias);
  // Writes 8-fractional-bit accumulators back: (a + 127) >> 8; colours clamp to 0..255.
  void writeAccumulated(int32_t firstVertex, int32_t vertexCount, const int32_t* values, bool clampToByte);

  int32_t getVertexCount() const { return m_vertexCount; }
  int32_t getComponentCount() const { return m_componentCount; }
  int32_t getComponentSize() const { return m_componentSize; }
  int32_t getVersion() const { return m_version; }
  // The values, vertex after vertex; 16-bit values in machine order.
  const uint8_t* data() const { return m_data.data(); }
  uint8_t* data() { return m_data.data(); }
  const int16_t* data16() const { return reinterpret_cast<const int16_t*>(m_data.data()); }
  int16_t* data16() { return reinterpret_cast<int16_t*>(m_data.data()); }
  const int8_t* data8() const { return reinterpret_cast<const int8_t*>(m_data.data()); }
  int32_t cacheCount() const { return m_caches.count(); }
  const int32_t* boundsMax() const { return m_boundsMax; }
  const int32_t* boundsMin() const { return m_boundsMin; }

private:
  void checkAccess(int32_t wantedSize, int32_t firstVertex, int32_t numVertices, int32_t valuesLength) const;

  int32_t m_vertexCount;
  int32_t m_componentCount;
  int32_t m_componentSize;
  CkvArray<uint8_t> m_data;
  CkvArray<CkvVertexArrayCache*> m_caches;
  int32_t m_version;
  uint8_t m_boundsDirty;
  int32_t m_maxMagnitude;
  int32_t m_boundsMax[3];
  int32_t m_boundsMin[3];
};

void vertexarray_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t vertexarray_create(SkvHandle** out);
uint32_t vertexarray_initialize(SkvHandle* self, int32_t numVertices, int32_t numComponents, int32_t componentSize);
uint32_t vertexarray_getVertexCount(SkvHandle* self, int32_t* out);
uint32_t vertexarray_getComponentCount(SkvHandle* self, int32_t* out);
uint32_t vertexarray_getComponentType(SkvHandle* self, int32_t* out);
uint32_t vertexarray_get16(SkvHandle* self, int32_t firstVertex, int32_t numVertices, int32_t valuesLength,
                           int16_t* values);
uint32_t vertexarray_set16(SkvHandle* self, int32_t firstVertex, int32_t numVertices, int32_t valuesLength,
                           const int16_t* values);
uint32_t vertexarray_get8(SkvHandle* self, int32_t firstVertex, int32_t numVertices, int32_t valuesLength,
                          int8_t* values);
uint32_t vertexarray_set8(SkvHandle* self, int32_t firstVertex, int32_t numVertices, int32_t valuesLength,
                          const int8_t* values);
}
