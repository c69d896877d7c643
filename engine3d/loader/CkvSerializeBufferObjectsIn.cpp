#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"

#include <cstring>

#include "engine3d/math/CkvMatrix.h"

namespace {
// The body grows as its bytes arrive: a record that only claims a huge length
// costs no more memory than the data that really came.
constexpr uint32_t KV_BODY_FIRST_RESERVE = 64 * 1024;

bool isNodeClass(int32_t id, bool worldAllowed) {
  switch (id) {
    case 5: case 9: case 12: case 14: case 15: case 16: case 18: return true;
    case 22: return worldAllowed;
    default: return false;
  }
}

bool isImageClass(int32_t id, bool stagesetAllowed) {
  switch (id) {
    case 10: case 23: case 25: return true;
    case 24: return stagesetAllowed;
    default: return false;
  }
}
}  // namespace

CkvSerializeBufferObjectsIn::CkvSerializeBufferObjectsIn()
    : m_length(0), m_position(0), m_fill(0), m_objects(nullptr), m_referenced(nullptr), m_referenceLimit(0) {}

void CkvSerializeBufferObjectsIn::reset(uint32_t length, CkvArray<IkvSerializable*>* objects,
                                        CkvArray<bool>* referenced, int32_t referenceLimit) {
  m_body.clear();
  const uint32_t reserve = length < KV_BODY_FIRST_RESERVE ? length : KV_BODY_FIRST_RESERVE;
  if (static_cast<uint32_t>(m_body.capacity()) < reserve) m_body.setCapacity(static_cast<int32_t>(reserve));
  m_length = length;
  m_position = 0;
  m_fill = 0;
  m_objects = objects;
  m_referenced = referenced;
  m_referenceLimit = referenceLimit;
}

uint32_t CkvSerializeBufferObjectsIn::fill(const uint8_t* bytes, uint32_t n) {
  const uint32_t wanted = m_length - m_fill;
  if (n > wanted) n = wanted;
  if (n == 0) return 0;
  const uint64_t needed = static_cast<uint64_t>(m_fill) + n;
  if (needed > 0x7FFFFFFFu) kvLeave(KV_ERR_NO_MEMORY);
  if (needed > static_cast<uint64_t>(m_body.capacity())) {
    uint64_t grown = static_cast<uint64_t>(m_body.capacity()) * 2;
    if (grown < needed) grown = needed;
    if (grown > m_length) grown = m_length;
    m_body.setCapacity(static_cast<int32_t>(grown));
  }
  m_body.resizeExact(static_cast<int32_t>(needed));
  std::memcpy(m_body.data() + m_fill, bytes, n);
  m_fill += n;
  return n;
}

const uint8_t* CkvSerializeBufferObjectsIn::take(uint32_t n) {
  if (n > m_fill - m_position) kvLeave(KV_ERR_DATA_END);
  const uint8_t* p = m_body.data() + m_position;
  m_position += n;
  return p;
}

uint8_t CkvSerializeBufferObjectsIn::readByte() { return *take(1); }

bool CkvSerializeBufferObjectsIn::readBoolean() {
  const uint8_t b = readByte();
  if (b > 1) kvLeave(KV_ERR_RANGE);
  return b == 1;
}

uint16_t CkvSerializeBufferObjectsIn::readUInt16() {
  const uint8_t* p = take(2);
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

int16_t CkvSerializeBufferObjectsIn::readInt16() { return static_cast<int16_t>(readUInt16()); }

uint32_t CkvSerializeBufferObjectsIn::readUInt32() {
  const uint8_t* p = take(4);
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

int32_t CkvSerializeBufferObjectsIn::readInt32() { return static_cast<int32_t>(readUInt32()); }

float CkvSerializeBufferObjectsIn::readFloat32() {
  const uint32_t bits = readUInt32();
  const uint32_t exponent = (bits >> 23) & 0xFF;
  // Exponent 0 allows only +0; exponent 255 is always NaN or infinity.
  if ((exponent == 0 || exponent == 0xFF) && bits != 0) kvLeave(KV_ERR_INVALID_DATA);
  float value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

void CkvSerializeBufferObjectsIn::readColorRGB(uint32_t& color) {
  const uint8_t* p = take(3);
  color = (color & 0xFF000000u) | (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
}

void CkvSerializeBufferObjectsIn::readColorRGBA(uint32_t& color) {
  const uint8_t* p = take(4);
  color = (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
          (static_cast<uint32_t>(p[1]) << 8) | p[2];
}

void CkvSerializeBufferObjectsIn::readMatrixElements(float elements[16]) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) elements[c * 4 + r] = readFloat32();
}

void CkvSerializeBufferObjectsIn::readMatrix(CkvMatrix& matrix) {
  readMatrixElements(matrix.m);
  matrix.classify();
}

void CkvSerializeBufferObjectsIn::readString(CkvArray<char>& out) {
  const uint32_t left = m_fill - m_position;
  if (left == 0) kvLeave(KV_ERR_DATA_END);
  const uint8_t* start = m_body.data() + m_position;
  const void* end = std::memchr(start, 0, left);
  if (!end) kvLeave(KV_ERR_DATA_END);
  const uint32_t length = static_cast<uint32_t>(static_cast<const uint8_t*>(end) - start);
  for (uint32_t i = 0; i < length;) {
    const uint8_t lead = start[i++];
    if (lead < 0x80) continue;
    if ((lead & 0xC0) != 0xC0) kvLeave(KV_ERR_RANGE);
    // One continuation byte for each leading 1 bit after the first.
    int continuation = 0;
    for (uint8_t bit = 0x40; bit != 0 && (lead & bit); bit >>= 1) ++continuation;
    for (int k = 0; k < continuation; ++k) {
      if (i >= length || (start[i] & 0xC0) != 0x80) kvLeave(KV_ERR_RANGE);
      ++i;
    }
  }
  out.resizeExact(static_cast<int32_t>(length));
  if (length) std::memcpy(out.data(), start, length);
  m_position += length + 1;
}

uint32_t CkvSerializeBufferObjectsIn::checkedCount(int64_t count, uint32_t elementSize) {
  if (count < 0) return readElementCount(elementSize);
  if (static_cast<uint64_t>(count) * elementSize > bytesLeft()) kvLeave(KV_ERR_DATA_END);
  return static_cast<uint32_t>(count);
}

uint32_t CkvSerializeBufferObjectsIn::readElementCount(uint32_t elementSize) {
  const uint32_t count = readUInt32();
  if (static_cast<uint64_t>(count) * elementSize > bytesLeft()) kvLeave(KV_ERR_DATA_END);
  return count;
}

uint8_t CkvSerializeBufferObjectsIn::readByteInRange(int32_t low, int32_t high) {
  const uint8_t b = readByte();
  if (b <= low || b >= high) kvLeave(KV_ERR_RANGE);
  return b;
}

void CkvSerializeBufferObjectsIn::readByteArray(CkvArray<uint8_t>& out, int64_t count) {
  const uint32_t n = checkedCount(count, 1);
  const uint8_t* p = take(n);
  out.resizeExact(static_cast<int32_t>(n));
  if (n) std::memcpy(out.data(), p, n);
}

void CkvSerializeBufferObjectsIn::readInt16Array(CkvArray<int16_t>& out, int64_t count) {
  const uint32_t n = checkedCount(count, 2);
  out.resizeExact(static_cast<int32_t>(n));
  for (uint32_t i = 0; i < n; ++i) out[static_cast<int32_t>(i)] = readInt16();
}

void CkvSerializeBufferObjectsIn::readUInt32ArrayAs16(CkvArray<uint16_t>& out, int64_t count) {
  const uint32_t n = checkedCount(count, 4);
  out.resizeExact(static_cast<int32_t>(n));
  for (uint32_t i = 0; i < n; ++i) out[static_cast<int32_t>(i)] = static_cast<uint16_t>(readUInt32());
}

void CkvSerializeBufferObjectsIn::readFloat32Array(CkvArray<float>& out, int64_t count) {
  const uint32_t n = checkedCount(count, 4);
  out.resizeExact(static_cast<int32_t>(n));
  for (uint32_t i = 0; i < n; ++i) out[static_cast<int32_t>(i)] = readFloat32();
}

const uint8_t* CkvSerializeBufferObjectsIn::rawBytes(uint32_t n) { return take(n); }

IkvSerializable* CkvSerializeBufferObjectsIn::readReference() {
  const uint32_t index = readUInt32();
  if (index == 0) return nullptr;
  // References point back only: a reference to itself or to a later object would
  // also be a counted cycle that never goes.
  if (index < 2 || index >= static_cast<uint32_t>(m_referenceLimit) || !m_objects ||
      index >= static_cast<uint32_t>(m_objects->count()))
    kvLeave(KV_ERR_INVALID_DATA);
  (*m_referenced)[static_cast<int32_t>(index)] = true;
  IkvSerializable* object = (*m_objects)[static_cast<int32_t>(index)];
  if (!object) kvLeave(KV_ERR_INVALID_DATA);
  return object;
}

IkvSerializable* CkvSerializeBufferObjectsIn::readReferenceOfClass(int32_t classId) {
  IkvSerializable* object = readReference();
  if (object && object->getClassID() != classId) kvLeave(KV_ERR_INVALID_DATA);
  return object;
}

IkvSerializable* CkvSerializeBufferObjectsIn::readNodeReference(bool worldAllowed) {
  IkvSerializable* object = readReference();
  if (object && !isNodeClass(object->getClassID(), worldAllowed)) kvLeave(KV_ERR_INVALID_DATA);
  return object;
}

IkvSerializable* CkvSerializeBufferObjectsIn::readImageReference(bool stagesetAllowed) {
  IkvSerializable* object = readReference();
  if (object && !isImageClass(object->getClassID(), stagesetAllowed)) kvLeave(KV_ERR_INVALID_DATA);
  return object;
}
