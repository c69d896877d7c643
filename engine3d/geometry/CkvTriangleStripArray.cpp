/*
 * Holds a submesh's triangles as strips and expands them on request into a plain triangle list.
 * Strips arrive from caller arrays or from a serialized object; both routes check that lengths and
 * explicit indices fit in 16 bits and record the largest index in m_maxIndex. Readers then walk
 * the strip lengths with a running offset and fetch through vertexAt, which hides whether the
 * indices are implicit or explicit. The C functions at the end turn handles into objects, and
 * those that initialize or copy indices run inside kvTrap.
 */
#include "engine3d/geometry/CkvTriangleStripArray.h"

#include <climits>

#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvFamilySupport.h"

namespace {
// Exclusive bound: the end of an implicit range may equal 65536, which makes 65535 its largest
// index.
constexpr int64_t kIndexLimit = 65536;
constexpr uint32_t kLargestIndex = 65535;

// Clamps only the upper end; a 64-bit total over many strips could otherwise turn negative when
// narrowed.
int32_t saturate(int64_t v) { return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v); }

// Stores the strip lengths, each at least 3 and at most 65535; returns their sum.
int64_t storeStripLengths(CkvArray<uint16_t>& out, int32_t stripCount, const int32_t* stripLengths) {
  out.resizeExact(stripCount);
  int64_t sum = 0;
  for (int32_t s = 0; s < stripCount; ++s) {
    const int32_t length = stripLengths[s];
    if (length < 3) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    // A strip of 65536 vertices passes the implicit sum test but not the 16-bit
    // length; stored as 0 it would draw nothing and count negative triangles.
    if (static_cast<uint32_t>(length) > kLargestIndex) kvLeave(KV_ERR_RANGE);
    out[s] = static_cast<uint16_t>(length);
    sum += length;
  }
  return sum;
}
}  // namespace

// Starts as an implicit array without strips, so the index count is 0 until an initializer or
// readFrom supplies some.
CkvTriangleStripArray::CkvTriangleStripArray() : m_implicit(1), m_firstIndex(0) {}

// The strips use consecutive indices, so only the first one is stored. With firstIndex 10 and
// lengths 3 and 4 the sum is 7, the end 17 and the largest index 16.
void CkvTriangleStripArray::initializeImplicit(int32_t firstIndex, int32_t stripCount, const int32_t* stripLengths) {
  if (firstIndex < 0) kvLeave(KV_ERR_RANGE);
  if (stripCount < 1) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  m_implicit = 1;
  // A first index past the range is caught by the sum test below.
  m_firstIndex = static_cast<uint16_t>(firstIndex);
  const int64_t sum = storeStripLengths(m_stripLengths, stripCount, stripLengths);
  // Added in 64 bits, so a large firstIndex cannot overflow before the range test.
  const int64_t end = static_cast<int64_t>(firstIndex) + sum;
  if (end < 1 || end > kIndexLimit) kvLeave(KV_ERR_RANGE);
  m_maxIndex = static_cast<int32_t>(end - 1);
}

// Indices beyond those the strips use are accepted here, whereas readFrom wants both counts equal.
// Such spare indices still take part in m_maxIndex.
void CkvTriangleStripArray::initializeExplicit(int32_t indexCount, const int32_t* indices, int32_t stripCount,
                                               const int32_t* stripLengths) {
  if (stripCount < 1) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  if (indexCount < 0) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  m_implicit = 0;
  m_indices.resizeExact(indexCount);
  int32_t largest = 0;
  for (int32_t i = 0; i < indexCount; ++i) {
    // A negative index becomes a large unsigned value, so one comparison refuses both ends of the
    // range.
    const uint32_t index = static_cast<uint32_t>(indices[i]);
    if (index > kLargestIndex) kvLeave(KV_ERR_RANGE);
    m_indices[i] = static_cast<uint16_t>(index);
    if (static_cast<int32_t>(index) > largest) largest = static_cast<int32_t>(index);
  }
  m_maxIndex = largest;
  const int64_t sum = storeStripLengths(m_stripLengths, stripCount, stripLengths);
  if (indexCount < sum) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
}

// A strip of n vertices yields n - 2 triangles of three indices: lengths 5 and 3 give 9 + 3 = 12.
int32_t CkvTriangleStripArray::getIndexCount() const {
  int64_t n = 0;
  for (int32_t s = 0; s < m_stripLengths.count(); ++s) n += 3 * (static_cast<int64_t>(m_stripLengths[s]) - 2);
  return saturate(n);
}

void CkvTriangleStripArray::getIndices(int32_t* out, int32_t length) const {
  int64_t total = 0;
  int32_t written = 0;
  int32_t offset = 0;
  for (int32_t s = 0; s < m_stripLengths.count(); ++s) {
    const int32_t n = m_stripLengths[s];
    total += 3 * (static_cast<int64_t>(n) - 2);
    // Tested before each strip is written, so a short buffer is not overrun, though earlier strips
    // may already be in it when this leaves.
    if (total > length) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    // j is the place of the triangle's last vertex, so j = 2 is the strip's first triangle.
    // Indices 0 1 2 3 come out as 0 1 2 and then 2 1 3.
    for (int32_t j = 2; j < n; ++j) {
      const int32_t a = vertexAt(offset + j - 2);
      const int32_t b = vertexAt(offset + j - 1);
      const int32_t c = vertexAt(offset + j);
      // Odd triangles swap their first two vertices, so every triangle winds as the first.
      out[written++] = (j & 1) ? b : a;
      out[written++] = (j & 1) ? a : b;
      out[written++] = c;
    }
    offset += n;
  }
}

// The start is found by adding up the lengths of the strips before it: with lengths 4 and 5, strip
// 1 starts at 4 and the answer is 5. A null out skips the length test, which lets a caller ask for
// the size first.
int32_t CkvTriangleStripArray::getStrip(int32_t strip, int32_t length, int32_t* out, int32_t* offsetOut) const {
  if (strip < 0 || strip >= m_stripLengths.count()) kvLeave(KV_ERR_RANGE);
  int32_t offset = 0;
  for (int32_t s = 0; s < strip; ++s) offset += m_stripLengths[s];
  const int32_t n = m_stripLengths[strip];
  if (out) {
    if (length < n) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    for (int32_t k = 0; k < n; ++k) out[k] = vertexAt(offset + k);
  }
  if (offsetOut) *offsetOut = offset;
  return n;
}

void CkvTriangleStripArray::stitch() {
  // Implicit strips have no index list to join, and a single strip needs no joining; both stay as
  // they are.
  if (m_implicit || m_stripLengths.count() < 2) return;
  CkvArray<uint16_t>* joined = new CkvArray<uint16_t>();
  kvCleanupPush(joined);
  // Three is the most joining indices that one strip can add.
  joined->setCapacity(m_indices.count() + 3 * m_stripLengths.count());
  int32_t offset = 0;
  for (int32_t s = 0; s < m_stripLengths.count(); ++s) {
    const int32_t n = m_stripLengths[s];
    for (int32_t k = 0; k < n; ++k) joined->append(m_indices[offset + k]);
    offset += n;
    // The last index and the next strip's first are repeated, the latter once more after an odd
    // length, so the next strip starts at an even place and keeps its winding. Strips a b c and d
    // e f become a b c c d d d e f, with d e f starting at place 6. Only existing indices are
    // repeated, so m_maxIndex still holds.
    if (s + 1 < m_stripLengths.count()) {
      joined->append(m_indices[offset - 1]);
      joined->append(m_indices[offset]);
      if (n & 1) joined->append(m_indices[offset]);
    }
  }
  m_indices.resizeExact(joined->count());
  for (int32_t i = 0; i < joined->count(); ++i) m_indices[i] = (*joined)[i];
  m_stripLengths.resizeExact(1);
  m_stripLengths[0] = static_cast<uint16_t>(joined->count());
  // Popped before the delete, so the cleanup stack does not keep a pointer to freed memory.
  kvCleanupPop(joined);
  delete joined;
}

// The encoding byte picks the form: 0, 1 and 2 carry just a start index of 4, 1 or 2 bytes, while
// 128, 129 and 130 carry a counted index list in the same widths. The strip lengths follow in both
// forms, so their sum can be compared with the index count only at the end.
void CkvTriangleStripArray::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvObject3D::readFrom(in);
  const uint8_t encoding = in->readByte();
  uint32_t start = 0;
  uint32_t indexCount = 0;
  switch (encoding) {
    case 0:
      start = in->readUInt32();
      if (start > kLargestIndex) kvLeave(KV_ERR_RANGE);
      break;
    case 1: start = in->readByte(); break;
    case 2: start = in->readUInt16(); break;
    case 128:
    case 129:
    case 130: {
      const uint32_t size = encoding == 128 ? 4 : (encoding == 129 ? 1 : 2);
      indexCount = in->readElementCount(size);
      m_indices.resizeExact(static_cast<int32_t>(indexCount));
      // The count was checked against the bytes left: the indices are taken at once.
      const uint8_t* p = in->rawBytes(indexCount * size);
      int32_t largest = 0;
      for (uint32_t i = 0; i < indexCount; ++i, p += size) {
        const uint32_t index = encoding == 128   ? CkvSerializeBufferObjectsIn::le32(p)
                               : encoding == 129 ? p[0]
                                                 : CkvSerializeBufferObjectsIn::le16(p);
        if (index > kLargestIndex) kvLeave(KV_ERR_RANGE);
        m_indices[static_cast<int32_t>(i)] = static_cast<uint16_t>(index);
        if (static_cast<int32_t>(index) > largest) largest = static_cast<int32_t>(index);
      }
      m_maxIndex = largest;
      break;
    }
    default: kvLeave(KV_ERR_INVALID_DATA);
  }
  const uint32_t stripCount = in->readElementCount(4);
  m_stripLengths.resizeExact(static_cast<int32_t>(stripCount));
  const uint8_t* lengths = in->rawBytes(stripCount * 4);
  int64_t sum = 0;
  for (uint32_t s = 0; s < stripCount; ++s, lengths += 4) {
    const uint32_t length = CkvSerializeBufferObjectsIn::le32(lengths);
    // A length that the 16-bit field cannot hold would be cut short and leave the
    // strip list and its index count disagreeing.
    if (length < 3 || length > kLargestIndex) kvLeave(KV_ERR_INVALID_DATA);
    m_stripLengths[static_cast<int32_t>(s)] = static_cast<uint16_t>(length);
    sum += length;
  }
  m_implicit = encoding < 128 ? 1 : 0;
  if (m_implicit) {
    m_firstIndex = static_cast<uint16_t>(start);
    // Saturated because many strips read together can push the 64-bit end past the int32_t range.
    m_maxIndex = saturate(static_cast<int64_t>(start) + sum - 1);
  } else if (sum != static_cast<int64_t>(indexCount)) {
    // The strips must use up the list exactly: 7 indices with two strips of 3 are refused.
    kvLeave(KV_ERR_INVALID_DATA);
  }
}

// Both lists are copied element by element into the copy's own arrays. The base call covers just
// the CkvObject3D part, so m_maxIndex has to be copied here as well.
CkvObject3D* CkvTriangleStripArray::duplicate() {
  return kvDuplicateAs<CkvTriangleStripArray>([this](CkvTriangleStripArray* copy) {
    copy->CkvObject3D::copyFrom(this);
    copy->m_maxIndex = m_maxIndex;
    copy->m_implicit = m_implicit;
    copy->m_firstIndex = m_firstIndex;
    copy->m_indices.resizeExact(m_indices.count());
    for (int32_t i = 0; i < m_indices.count(); ++i) copy->m_indices[i] = m_indices[i];
    copy->m_stripLengths.resizeExact(m_stripLengths.count());
    for (int32_t i = 0; i < m_stripLengths.count(); ++i) copy->m_stripLengths[i] = m_stripLengths[i];
  });
}

// ---- C interface ----

namespace {
// The cast is unchecked: the handle must belong to an index buffer, just as stripsOf needs a strip
// array.
CkvIndexBuffer* indexBufferOf(SkvHandle* handle) {
  return static_cast<CkvIndexBuffer*>(CkvObject3D::fromHandle(handle));
}
CkvTriangleStripArray* stripsOf(SkvHandle* handle) {
  return static_cast<CkvTriangleStripArray*>(CkvObject3D::fromHandle(handle));
}
}  // namespace

void indexbuffer_initialiseVtable(TkvOperation* table) {
  object3d_initialiseVtable(table);
  int32_t slot = KV_OBJECT3D_SLOT_END;
  table[slot++] = kvOp(&indexbuffer_getIndexCount);
  table[slot++] = kvOp(&indexbuffer_getIndices);
}

// The base call fills the object and index buffer slots first. The 2 skips the two index buffer
// operations and must grow with any added to indexbuffer_initialiseVtable.
void trianglestriparray_initialiseVtable(TkvOperation* table) {
  indexbuffer_initialiseVtable(table);
  int32_t slot = KV_OBJECT3D_SLOT_END + 2;
  table[slot++] = kvOp(&trianglestriparray_initializeImplicit);
  table[slot++] = kvOp(&trianglestriparray_initializeExplicit);
}

extern "C" {

// The count is returned as well as stored through out, which may be null, so the return value is
// not an error code.
uint32_t indexbuffer_getIndexCount(SkvHandle* self, int32_t* out) {
  const int32_t n = indexBufferOf(self)->getIndexCount();
  if (out) *out = n;
  return static_cast<uint32_t>(n);
}

uint32_t indexbuffer_getIndices(SkvHandle* self, int32_t* indices, int32_t length) {
  return kvTrap([&] {
    if (!indices) kvLeave(KV_ERR_NULL_POINTER);
    indexBufferOf(self)->getIndices(indices, length);
  });
}

uint32_t trianglestriparray_create(SkvHandle** out) {
  return kvCreateThroughFactory(KV_CLASS_TRIANGLE_STRIP_ARRAY, out);
}

uint32_t trianglestriparray_initializeImplicit(SkvHandle* self, int32_t firstIndex, int32_t stripCount,
                                               const int32_t* stripLengths) {
  return kvTrap([&] {
    if (!stripLengths) kvLeave(KV_ERR_NULL_POINTER);
    stripsOf(self)->initializeImplicit(firstIndex, stripCount, stripLengths);
  });
}

uint32_t trianglestriparray_initializeExplicit(SkvHandle* self, int32_t indexCount, const int32_t* indices,
                                               int32_t stripCount, const int32_t* stripLengths) {
  return kvTrap([&] {
    // Both arrays are required, even when indexCount is 0.
    if (!indices || !stripLengths) kvLeave(KV_ERR_NULL_POINTER);
    stripsOf(self)->initializeExplicit(indexCount, indices, stripCount, stripLengths);
  });
}
}
