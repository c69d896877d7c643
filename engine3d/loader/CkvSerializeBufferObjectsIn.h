// The body of one object record, and the typed readers the classes' readFrom use.
// Every read past the end of the body leaves with KV_ERR_DATA_END.
#pragma once

#include <cstdint>
#include <cstring>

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
  // As fill, but a whole body that arrives in one piece is read where it lies,
  // without a copy: the bytes must then stay in place until the body has been read.
  uint32_t fillInPlace(const uint8_t* bytes, uint32_t n);
  bool complete() const { return m_fill == m_length; }
  uint32_t length() const { return m_length; }
  uint32_t position() const { return m_position; }
  uint32_t bytesLeft() const { return m_fill - m_position; }

  uint8_t readByte() { return *take(1); }
  bool readBoolean();          // a byte that is 0 or 1, else KV_ERR_RANGE
  int16_t readInt16() { return static_cast<int16_t>(readUInt16()); }
  uint16_t readUInt16() { return le16(take(2)); }
  int32_t readInt32() { return static_cast<int32_t>(readUInt32()); }
  uint32_t readUInt32() { return le32(take(4)); }
  // Refuses NaN, infinities, denormals and negative zero (KV_ERR_INVALID_DATA).
  float readFloat32() { return checkedFloat(readUInt32()); }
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
  const uint8_t* rawBytes(uint32_t n) { return take(n); }
  // The next count elements of elementSize bytes in place, with one bounds check:
  // KV_ERR_DATA_END when fewer are left, as reading them one by one would end.
  const uint8_t* rawElements(uint32_t count, uint32_t elementSize);
  // The little-endian values of the body's byte encoding.
  static uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
  static uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
  }
  // The float of the bits, refused as readFloat32 refuses it.
  static float checkedFloat(uint32_t bits) {
    const uint32_t exponent = (bits >> 23) & 0xFF;
    // Exponent 0 allows only +0; exponent 255 is always NaN or infinity.
    if ((exponent == 0 || exponent == 0xFF) && bits != 0) kvLeave(KV_ERR_INVALID_DATA);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
  }

  // Object references: a UInt32 table index, 0 for null. The header's place (1),
  // an index not yet read and the object's own index are KV_ERR_INVALID_DATA.
  IkvSerializable* readReference();
  IkvSerializable* readReferenceOfClass(int32_t classId);
  IkvSerializable* readNodeReference(bool worldAllowed);
  IkvSerializable* readImageReference(bool stagesetAllowed);

  // Why the object refused its body, in words, for a reader whose code alone
  // would not tell (printf conventions; cut at the note's size). Cleared by reset.
  void noteFailure(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  // The note of the body read last; "" when none.
  const char* failureNote() const { return m_note; }

  static constexpr int kNoteSize = 96;

private:
  const uint8_t* take(uint32_t n) {
    if (n > m_fill - m_position) kvLeave(KV_ERR_DATA_END);
    const uint8_t* p = m_data + m_position;
    m_position += n;
    return p;
  }
  uint32_t checkedCount(int64_t count, uint32_t elementSize);

  CkvArray<uint8_t> m_body;
  const uint8_t* m_data;  // the body's bytes: m_body's, or where a whole body arrived
  uint32_t m_length;
  uint32_t m_position;
  uint32_t m_fill;
  CkvArray<IkvSerializable*>* m_objects;
  CkvArray<bool>* m_referenced;
  int32_t m_referenceLimit;
  char m_note[kNoteSize];
};
