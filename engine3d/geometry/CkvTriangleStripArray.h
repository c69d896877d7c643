// The triangles of one submesh. The index buffer is abstract; its only form is
// the triangle strip array, whose strips use consecutive indices from a first
// index (implicit) or a list of 16-bit indices (explicit).
#pragma once

#include <cstdint>

#include "engine3d/scene/CkvObject3D.h"

class CkvIndexBuffer : public CkvObject3D {
public:
  CkvIndexBuffer() : m_maxIndex(0) {}
  // Slot 8: the number of triangle-list indices.
  virtual int32_t getIndexCount() const = 0;
  // Slot 9: the strips as a triangle list; refuses a length too short for the next strip.
  virtual void getIndices(int32_t* out, int32_t length) const = 0;

  // The largest vertex index any triangle uses.
  int32_t getMaxIndex() const { return m_maxIndex; }

protected:
  int32_t m_maxIndex;
};

class CkvTriangleStripArray : public CkvIndexBuffer {
public:
  CkvTriangleStripArray();
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;
  int32_t getIndexCount() const override;
  void getIndices(int32_t* out, int32_t length) const override;
  int32_t getClassID() const override { return 11; }

  void initializeImplicit(int32_t firstIndex, int32_t stripCount, const int32_t* stripLengths);
  void initializeExplicit(int32_t indexCount, const int32_t* indices, int32_t stripCount, const int32_t* stripLengths);
  // The strip's vertex count; out (may be null) receives its indices. offset
  // receives where the strip starts among all strips' vertices.
  int32_t getStrip(int32_t strip, int32_t length, int32_t* out, int32_t* offset) const;
  // An explicit array of two or more strips becomes one strip joined by
  // degenerate triangles, each strip starting at an even place.
  void stitch();

  bool isImplicit() const { return m_implicit != 0; }
  int32_t firstIndex() const { return m_firstIndex; }
  int32_t stripCount() const { return m_stripLengths.count(); }
  int32_t stripLength(int32_t strip) const { return m_stripLengths[strip]; }
  const uint16_t* indices() const { return m_indices.data(); }
  int32_t explicitIndexCount() const { return m_indices.count(); }
  // Index k of the strip vertices, strip after strip.
  int32_t vertexAt(int32_t k) const { return m_implicit ? m_firstIndex + k : m_indices[k]; }

private:
  uint8_t m_implicit;
  uint16_t m_firstIndex;
  CkvArray<uint16_t> m_indices;
  CkvArray<uint16_t> m_stripLengths;
};

void indexbuffer_initialiseVtable(TkvOperation* table);
void trianglestriparray_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t indexbuffer_getIndexCount(SkvHandle* self, int32_t* out);
uint32_t indexbuffer_getIndices(SkvHandle* self, int32_t* indices, int32_t length);
uint32_t trianglestriparray_create(SkvHandle** out);
uint32_t trianglestriparray_initializeImplicit(SkvHandle* self, int32_t firstIndex, int32_t stripCount,
                                               const int32_t* stripLengths);
uint32_t trianglestriparray_initializeExplicit(SkvHandle* self, int32_t indexCount, const int32_t* indices,
                                               int32_t stripCount, const int32_t* stripLengths);
}
