/*
 * Gathers the bytes of one object record and decodes them into the typed values that the object
 * classes ask for. reset opens a body of known length, fill or fillInPlace then supplies its
 * bytes, and the read methods move m_position towards m_fill, leaving with an error code when
 * bytes are short or a value is refused. Array readers check the element count against the bytes
 * left before they size their output, so a false count costs no memory. Object references are
 * looked up in a table the caller lends through reset, and the objects found are flagged there as
 * referenced.
 */
#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine3d/math/CkvMatrix.h"

namespace {
// The body grows as its bytes arrive: a record that only claims a huge length
// costs no more memory than the data that really came.
constexpr uint32_t KV_BODY_FIRST_RESERVE = 64 * 1024;

// Class ids accepted where a node is expected. Id 22 passes only when the caller allows it; an id
// not listed is refused, so a new node class must be added here before references to it can load.
bool isNodeClass(int32_t id, bool worldAllowed) {
  switch (id) {
    case 5: case 9: case 12: case 14: case 15: case 16: case 18: return true;
    case 22: return worldAllowed;
    default: return false;
  }
}

// Works like isNodeClass for image references, with id 24 as the one that depends on the caller.
bool isImageClass(int32_t id, bool stagesetAllowed) {
  switch (id) {
    case 10: case 23: case 25: return true;
    case 24: return stagesetAllowed;
    default: return false;
  }
}
}  // namespace

CkvSerializeBufferObjectsIn::CkvSerializeBufferObjectsIn()
    : m_data(nullptr), m_length(0), m_position(0), m_fill(0), m_objects(nullptr), m_referenced(nullptr),
      m_referenceLimit(0) {
  m_note[0] = 0;
}

// m_data has to be set again here because after fillInPlace it still points at the previous
// caller's bytes. The object table and the flags are borrowed, so they must outlive the reading of
// this body.
void CkvSerializeBufferObjectsIn::reset(uint32_t length, CkvArray<IkvSerializable*>* objects,
                                        CkvArray<bool>* referenced, int32_t referenceLimit) {
  m_body.clear();
  m_data = m_body.data();
  m_length = length;
  m_position = 0;
  m_fill = 0;
  m_objects = objects;
  m_referenced = referenced;
  m_referenceLimit = referenceLimit;
  m_note[0] = 0;
}

void CkvSerializeBufferObjectsIn::noteFailure(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(m_note, sizeof(m_note), format, args);
  va_end(args);
}

// Takes no more than the body still lacks. An answer below n means the remaining bytes belong to
// whatever follows this record, and the caller has to carry on from there.
uint32_t CkvSerializeBufferObjectsIn::fill(const uint8_t* bytes, uint32_t n) {
  const uint32_t wanted = m_length - m_fill;
  if (n > wanted) n = wanted;
  if (n == 0) return 0;
  if (m_fill == 0) {
    // Room for the body's first part is made once it is known to be copied.
    const uint32_t reserve = m_length < KV_BODY_FIRST_RESERVE ? m_length : KV_BODY_FIRST_RESERVE;
    if (static_cast<uint32_t>(m_body.capacity()) < reserve) m_body.setCapacity(static_cast<int32_t>(reserve));
  }
  const uint64_t needed = static_cast<uint64_t>(m_fill) + n;
  // The array counts in int32_t, so a larger size must be stopped before the casts below.
  if (needed > 0x7FFFFFFFu) kvLeave(KV_ERR_NO_MEMORY);
  if (needed > static_cast<uint64_t>(m_body.capacity())) {
    // Doubling keeps the number of copies low, and the cap avoids room the body can never use.
    // With a length of 200000 and a full capacity of 65536, 1000 more bytes grow it to 131072, and
    // the next growth stops at 200000 instead of 262144. The cap cannot fall below needed, since n
    // was cut to the bytes still wanted.
    uint64_t grown = static_cast<uint64_t>(m_body.capacity()) * 2;
    if (grown < needed) grown = needed;
    if (grown > m_length) grown = m_length;
    m_body.setCapacity(static_cast<int32_t>(grown));
  }
  m_body.resizeExactForOverwrite(static_cast<int32_t>(needed));
  std::memcpy(m_body.data() + m_fill, bytes, n);
  // Growing may have moved the storage, so the read pointer is taken afresh after each copy.
  m_data = m_body.data();
  m_fill += n;
  return n;
}

uint32_t CkvSerializeBufferObjectsIn::fillInPlace(const uint8_t* bytes, uint32_t n) {
  // Reading in place works only if nothing was copied before and this piece holds the whole body.
  // An empty body goes to fill, which answers 0.
  if (m_fill != 0 || n < m_length || m_length == 0) return fill(bytes, n);
  m_data = bytes;
  m_fill = m_length;
  return m_length;
}

bool CkvSerializeBufferObjectsIn::readBoolean() {
  const uint8_t b = readByte();
  if (b > 1) kvLeave(KV_ERR_RANGE);
  return b == 1;
}

// The product is formed in 64 bits: a count of 0x40000001 with 4-byte elements would wrap to 4 in
// 32 bits and pass. After the check the 32-bit product passed to take is exact.
const uint8_t* CkvSerializeBufferObjectsIn::rawElements(uint32_t count, uint32_t elementSize) {
  if (static_cast<uint64_t>(count) * elementSize > bytesLeft()) kvLeave(KV_ERR_DATA_END);
  return take(count * elementSize);
}

void CkvSerializeBufferObjectsIn::readColorRGB(uint32_t& color) {
  const uint8_t* p = take(3);
  color = (color & 0xFF000000u) | (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
}

void CkvSerializeBufferObjectsIn::readColorRGBA(uint32_t& color) {
  const uint8_t* p = take(4);
  // The file stores alpha last while the packed colour has it on top: bytes 11 22 33 80 (hex) give
  // 0x80112233.
  color = (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
          (static_cast<uint32_t>(p[1]) << 8) | p[2];
}

void CkvSerializeBufferObjectsIn::readMatrixElements(float elements[16]) {
  // Element by element while the body runs short, so a bad float before the end
  // is still the error.
  if (bytesLeft() < 64) {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) elements[c * 4 + r] = readFloat32();
    return;
  }
  const uint8_t* p = take(64);
  // The file runs along rows, so its second float is row 0, column 1 and lands in elements[4].
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c, p += 4) elements[c * 4 + r] = checkedFloat(le32(p));
}

void CkvSerializeBufferObjectsIn::readMatrix(CkvMatrix& matrix) {
  readMatrixElements(matrix.m);
  matrix.classify();
}

// The position and the output change only after the whole string has passed, and the search for
// the terminator stays within the bytes received. An empty string still uses up one byte, its
// terminator.
void CkvSerializeBufferObjectsIn::readString(CkvArray<char>& out) {
  const uint32_t left = m_fill - m_position;
  if (left == 0) kvLeave(KV_ERR_DATA_END);
  const uint8_t* start = m_data + m_position;
  const void* end = std::memchr(start, 0, left);
  if (!end) kvLeave(KV_ERR_DATA_END);
  const uint32_t length = static_cast<uint32_t>(static_cast<const uint8_t*>(end) - start);
  for (uint32_t i = 0; i < length;) {
    const uint8_t lead = start[i++];
    if (lead < 0x80) continue;
    // A byte of the form 10xxxxxx can only continue a sequence, never start one.
    if ((lead & 0xC0) != 0xC0) kvLeave(KV_ERR_RANGE);
    // One continuation byte for each leading 1 bit after the first.
    int continuation = 0;
    // For example, 0xC3 (11000011) asks for one continuation byte and 0xE2 (11100010) for two.
    for (uint8_t bit = 0x40; bit != 0 && (lead & bit); bit >>= 1) ++continuation;
    for (int k = 0; k < continuation; ++k) {
      // The first test catches a sequence cut off by the end of the string.
      if (i >= length || (start[i] & 0xC0) != 0x80) kvLeave(KV_ERR_RANGE);
      ++i;
    }
  }
  out.resizeExact(static_cast<int32_t>(length));
  if (length) std::memcpy(out.data(), start, length);
  m_position += length + 1;
}

// A negative count means the body itself holds the count. Either way the result fits the bytes
// left, which lets callers size their array before they take the elements.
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

// Both bounds are exclusive: low 7 and high 10 accept 8 and 9.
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

// The counts were checked against the bytes left, so the elements are taken at once.
void CkvSerializeBufferObjectsIn::readInt16Array(CkvArray<int16_t>& out, int64_t count) {
  const uint32_t n = checkedCount(count, 2);
  out.resizeExact(static_cast<int32_t>(n));
  const uint8_t* p = take(n * 2);
  int16_t* to = out.data();
  for (uint32_t i = 0; i < n; ++i, p += 2) to[i] = static_cast<int16_t>(le16(p));
}

// The check uses the four bytes an element takes in the body, not the two it takes in the array.
void CkvSerializeBufferObjectsIn::readUInt32ArrayAs16(CkvArray<uint16_t>& out, int64_t count) {
  const uint32_t n = checkedCount(count, 4);
  out.resizeExact(static_cast<int32_t>(n));
  const uint8_t* p = take(n * 4);
  uint16_t* to = out.data();
  for (uint32_t i = 0; i < n; ++i, p += 4) to[i] = static_cast<uint16_t>(le32(p));
}

void CkvSerializeBufferObjectsIn::readFloat32Array(CkvArray<float>& out, int64_t count) {
  const uint32_t n = checkedCount(count, 4);
  out.resizeExact(static_cast<int32_t>(n));
  // A refused float leaves the position after it, as reading one by one would.
  const uint8_t* p = m_data + m_position;
  float* to = out.data();
  for (uint32_t i = 0; i < n; ++i, p += 4) {
    m_position += 4;
    to[i] = checkedFloat(le32(p));
  }
}

// With a reference limit of 5, indices 2 to 4 can be used. The object's count is not raised here.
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
  // An empty table slot is refused, so a null result can only mean index 0.
  if (!object) kvLeave(KV_ERR_INVALID_DATA);
  return object;
}

// Null passes whatever class is asked for, so a caller that needs an object must test for it. The
// same holds for the node and image variants below.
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
