// The body of one object record, and the typed readers the classes' readFrom use.
// Every read past the end of the body leaves with KV_ERR_DATA_END.
#pragma once

#include <cstdint>

#include "engine3d/runtime/CkvArray.h"

struct CkvMatrix;

class CkvSerializeBufferObjectsIn : public CkvHeapObject {
public:
  CkvSerializeBufferObjectsIn();

  // Starts a body of exactly length bytes, bound to the reader's object table and
  // referenced flags. Objects at referenceLimit and beyond (the object being read
  // and later ones) cannot be referenced.
  void reset(uint32_t length, CkvArray<IkvSerializable*>* objects, CkvArray<bool>* referenced,
             int32_t referenceLimit);
  // Appends body bytes as they arrive; answers how many were taken.
  uint32_t fill(const uint8_t* bytes, uint32_t n);
  bool complete() const { return m_fill == m_length; }
  uint32_t length() const { return m_length; }
  uint32_t position() const { return m_position; }
  uint32_t bytesLeft() const { return m_fill - m_position; }

  uint8_t readByte();
  bool readBoolean();          // a byte that is 0 or 1, else KV_ERR_RANGE
  int16_t readInt16();
  uint16_t readUInt16();
  int32_t readInt32();
  uint32_t readUInt32();
  // Refuses NaN, infinities, denormals and negative zero (KV_ERR_INVALID_DATA).
  float readFloat32();
  // R, G, B into 0xAARRGGBB; alpha is left as it was.
  void readColorRGB(uint32_t& color);
  void readColorRGBA(uint32_t& color);
  // Sixteen floats in the file's row-major order, stored column-major (row r,
  // column c at c * 4 + r). The caller classifies the matrix.
  void readMatrixElements(float elements[16]);
  // The same into a matrix, which is then classified.
  void readMatrix(CkvMatrix& matrix);
  // Bytes up to the terminating 0 (not kept), checked as UTF-8 structure (KV_ERR_RANGE).
  void readString(CkvArray<char>& out);
  // A UInt32 count, refused when count * elementSize is more than the bytes left.
  uint32_t readElementCount(uint32_t elementSize);
  // A byte strictly between low and high, else KV_ERR_RANGE.
  uint8_t readByteInRange(int32_t low, int32_t high);
  // Arrays: with count < 0 the count is read first.
  void readByteArray(CkvArray<uint8_t>& out, int64_t count = -1);
  void readInt16Array(CkvArray<int16_t>& out, int64_t count = -1);
  void readUInt32ArrayAs16(CkvArray<uint16_t>& out, int64_t count = -1);
  void readFloat32Array(CkvArray<float>& out, int64_t count = -1);
  // The next n bytes in place.
  const uint8_t* rawBytes(uint32_t n);

  // Object references: a UInt32 table index, 0 for null. The header's place (1),
  // an index not yet read and the object's own index are KV_ERR_INVALID_DATA.
  IkvSerializable* readReference();
  IkvSerializable* readReferenceOfClass(int32_t classId);
  IkvSerializable* readNodeReference(bool worldAllowed);
  IkvSerializable* readImageReference(bool stagesetAllowed);

private:
  const uint8_t* take(uint32_t n);
  uint32_t checkedCount(int64_t count, uint32_t elementSize);

  CkvArray<uint8_t> m_body;
  uint32_t m_length;
  uint32_t m_position;
  uint32_t m_fill;
  CkvArray<IkvSerializable*>* m_objects;
  CkvArray<bool>* m_referenced;
  int32_t m_referenceLimit;
};
