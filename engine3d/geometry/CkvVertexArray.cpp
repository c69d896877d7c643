/*
 * Stores vertex components as 8- or 16-bit integers in one byte buffer and serves them raw, as
 * scaled floats or as bounds. The initializer, the loader and duplicate all size the buffer
 * through setup. Operations that store values end in markChanged, which raises the version,
 * empties the cached floats and marks the bounds dirty, so derived data is rebuilt when it is next
 * asked for. The C accessors screen their arguments and then call the members, whose range checks
 * leave inside kvTrap.
 */
#include "engine3d/geometry/CkvVertexArray.h"

#include <cstring>

#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvFamilySupport.h"

namespace {
// The largest count that the 16-bit vertex count read by readFrom can hold.
constexpr int32_t kMaxVertices = 65535;
// The bounds start from these so that any stored value replaces them.
constexpr int32_t kBoundsStart = 65535;

// Differences are compared as the bit patterns of their absolute values; for non-negative floats
// these order the same way as the values themselves.
bool sameBias(const CkvVector3D& a, const CkvVector3D& b) {
  return kvFloatAbsBits(a.x - b.x) <= KV_TOLERANCE_BITS && kvFloatAbsBits(a.y - b.y) <= KV_TOLERANCE_BITS &&
         kvFloatAbsBits(a.z - b.z) <= KV_TOLERANCE_BITS;
}
}  // namespace

// A component size of 0 matches neither the 8-bit nor the 16-bit accessors, so checkAccess leaves
// until setup has run.
CkvVertexArray::CkvVertexArray()
    : m_vertexCount(0), m_componentCount(0), m_componentSize(0), m_version(0), m_boundsDirty(1), m_maxMagnitude(0),
      m_boundsMax{0, 0, 0}, m_boundsMin{0, 0, 0} {}

// The array owns its cache entries, so pointers answered by getScaledFloats must not outlive it.
CkvVertexArray::~CkvVertexArray() {
  for (int32_t i = 0; i < m_caches.count(); ++i) delete m_caches[i];
}

// Earlier contents are lost and the values start at zero. The byte count fits 32 bits because
// callers limit the sizes: at most 65535 * 4 * 2 = 524280.
void CkvVertexArray::setup(int32_t vertexCount, int32_t componentCount, int32_t componentSize) {
  const int32_t bytes = vertexCount * componentCount * componentSize;
  m_data.resizeExact(bytes);
  if (bytes > 0) std::memset(m_data.data(), 0, static_cast<size_t>(bytes));
  m_vertexCount = vertexCount;
  m_componentCount = componentCount;
  m_componentSize = componentSize;
  m_boundsDirty = 1;
}

// Entries are emptied rather than deleted, so pointers already handed out still name live entries,
// and an empty value list is what makes getScaledFloats refill them. New code that writes
// components must end here too, or old floats and bounds would be served.
void CkvVertexArray::markChanged() {
  ++m_version;
  for (int32_t i = 0; i < m_caches.count(); ++i) m_caches[i]->m_values.clear();
  m_boundsDirty = 1;
}

// The 64-bit product and sum keep large arguments from wrapping past the tests. With 10 vertices
// of 3 components, 3 vertices from vertex 8 are refused since 11 exceeds 10, while 2 vertices pass
// if there is room for 6 values. A firstVertex equal to the vertex count is refused even for zero
// vertices.
void CkvVertexArray::checkAccess(int32_t wantedSize, int32_t firstVertex, int32_t numVertices,
                                 int32_t valuesLength) const {
  if (m_componentSize != wantedSize) kvLeave(KV_ERR_ILLEGAL_STATE);
  if (static_cast<int64_t>(valuesLength) < static_cast<int64_t>(numVertices) * m_componentCount)
    kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  if (firstVertex < 0 || firstVertex >= m_vertexCount ||
      static_cast<int64_t>(firstVertex) + numVertices > m_vertexCount)
    kvLeave(KV_ERR_RANGE);
}

void CkvVertexArray::get16(int32_t firstVertex, int32_t numVertices, int32_t valuesLength, int16_t* values) const {
  checkAccess(2, firstVertex, numVertices, valuesLength);
  // After the check these products cannot exceed the array's own component total, so 32-bit
  // arithmetic is enough.
  std::memcpy(values, data16() + firstVertex * m_componentCount,
              static_cast<size_t>(numVertices * m_componentCount) * sizeof(int16_t));
}

void CkvVertexArray::set16(int32_t firstVertex, int32_t numVertices, int32_t valuesLength, const int16_t* values) {
  checkAccess(2, firstVertex, numVertices, valuesLength);
  std::memcpy(data16() + firstVertex * m_componentCount, values,
              static_cast<size_t>(numVertices * m_componentCount) * sizeof(int16_t));
  markChanged();
}

void CkvVertexArray::get8(int32_t firstVertex, int32_t numVertices, int32_t valuesLength, int8_t* values) const {
  checkAccess(1, firstVertex, numVertices, valuesLength);
  std::memcpy(values, data8() + firstVertex * m_componentCount, static_cast<size_t>(numVertices * m_componentCount));
}

void CkvVertexArray::set8(int32_t firstVertex, int32_t numVertices, int32_t valuesLength, const int8_t* values) {
  checkAccess(1, firstVertex, numVertices, valuesLength);
  std::memcpy(data() + firstVertex * m_componentCount, values, static_cast<size_t>(numVertices * m_componentCount));
  markChanged();
}

// Neither argument is range checked; the caller has to keep both inside the array.
int32_t CkvVertexArray::getComponent(int32_t vertex, int32_t component) const {
  const int32_t i = vertex * m_componentCount + component;
  return m_componentSize == 1 ? data8()[i] : data16()[i];
}

// Rescans only after a change and answers the largest absolute component. Vertices (1, -5, 2) and
// (3, 4, -7) give 7, with corners (3, 4, 2) and (1, -5, -7).
int32_t CkvVertexArray::updateBounds() {
  if (!m_boundsDirty) return m_maxMagnitude;
  m_maxMagnitude = 0;
  for (int k = 0; k < 3; ++k) {
    m_boundsMax[k] = -kBoundsStart;
    m_boundsMin[k] = kBoundsStart;
  }
  const int32_t n = m_vertexCount * m_componentCount;
  // Per-axis bounds exist just for three components. With another component count, or with no
  // vertices, the corners keep their starting values, the maximum below the minimum.
  const bool perAxis = m_componentCount == 3;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t v = m_componentSize == 1 ? data8()[i] : data16()[i];
    // Negated in 32 bits, so -32768 yields 32768, which a 16-bit value could not hold.
    const int32_t magnitude = v < 0 ? -v : v;
    if (magnitude > m_maxMagnitude) m_maxMagnitude = magnitude;
    if (perAxis) {
      const int32_t axis = i % 3;
      if (v > m_boundsMax[axis]) m_boundsMax[axis] = v;
      if (v < m_boundsMin[axis]) m_boundsMin[axis] = v;
    }
  }
  m_boundsDirty = 0;
  return m_maxMagnitude;
}

// Bounds are kept in stored units and scaled on each call, so one scan serves different scales and
// biases: a stored maximum of 100 with scale 0.5 and bias 10 answers 60.
CkvVector3D CkvVertexArray::getMaxCorner(float scale, const CkvVector3D& bias) {
  updateBounds();
  return {static_cast<float>(m_boundsMax[0]) * scale + bias.x, static_cast<float>(m_boundsMax[1]) * scale + bias.y,
          static_cast<float>(m_boundsMax[2]) * scale + bias.z};
}

CkvVector3D CkvVertexArray::getMinCorner(float scale, const CkvVector3D& bias) {
  updateBounds();
  return {static_cast<float>(m_boundsMin[0]) * scale + bias.x, static_cast<float>(m_boundsMin[1]) * scale + bias.y,
          static_cast<float>(m_boundsMin[2]) * scale + bias.z};
}

// Keeps one entry per scale and bias in use, so meshes drawing the same array with different
// scales do not evict each other's floats. The array keeps ownership, and the values last until
// the next change.
CkvVertexArrayCache* CkvVertexArray::getScaledFloats(float scale, const CkvVector3D& bias) {
  CkvVertexArrayCache* entry = nullptr;
  for (int32_t i = 0; i < m_caches.count() && !entry; ++i) {
    CkvVertexArrayCache* c = m_caches[i];
    // The scale must match exactly, while a bias within tolerance reuses the entry with the floats
    // made from its earlier bias. The kind test passes over other sorts of entry in the same list.
    if (c->m_kind == CkvVertexArrayCache::KIND_SCALED && c->m_scale == scale && sameBias(c->m_bias, bias)) entry = c;
  }
  if (!entry) {
    // The list has room before the entry exists, so a failure loses nothing.
    m_caches.resize(m_caches.count() + 1);
    m_caches.removeLast();
    entry = new CkvVertexArrayCache();
    m_caches.append(entry);
  }
  const int32_t n = m_vertexCount * m_componentCount;
  // No values means a new entry or one emptied by markChanged. An entry that still has its values
  // is answered as it is.
  if (entry->m_values.count() == 0 || n == 0) {
    entry->m_values.resizeExact(n);
    entry->m_kind = CkvVertexArrayCache::KIND_SCALED;
    entry->m_scale = scale;
    entry->m_bias = bias;
    const float b[3] = {bias.x, bias.y, bias.z};
    float* out = entry->m_values.data();
    // Texture coordinates have two or three components; a fourth takes no bias.
    for (int32_t i = 0; i < n; ++i) {
      const int32_t k = i % m_componentCount;
      // A stored 100 with scale 0.01 and bias 1 becomes 2.
      const float v = static_cast<float>(m_componentSize == 1 ? data8()[i] : data16()[i]) * scale;
      out[i] = k < 3 ? v + b[k] : v;
    }
  }
  return entry;
}

// Takes values with 8 fraction bits and stores them as rounded integers. Nothing is range checked:
// the vertices must lie inside the array, and values must hold vertexCount times the component
// count.
void CkvVertexArray::writeAccumulated(int32_t firstVertex, int32_t vertexCount, const int32_t* values,
                                      bool clampToByte) {
  const int32_t start = firstVertex * m_componentCount;
  const int32_t n = vertexCount * m_componentCount;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t a = values[i];
    // Adding 127 rounds to nearest, with exact halves going down: 128 gives 0 and 129 gives 1. The
    // shift is unsigned, yet the low bits kept below equal those of a signed shift: -256 is stored
    // in 16 bits as 0xFFFF, which is -1.
    const uint32_t v = static_cast<uint32_t>(a + 127) >> 8;
    if (m_componentSize == 2) {
      data16()[start + i] = static_cast<int16_t>(static_cast<uint16_t>(v));
    } else if (clampToByte) {
      // The sign is tested on a, because in the unsigned v a negative sum looks huge and would
      // clamp to 255 instead of 0. At the upper end, 70000 gives 273 and is stored as 255.
      data()[start + i] = a < 0 ? 0 : static_cast<uint8_t>(v > 255 ? 255 : v);
    } else {
      data()[start + i] = static_cast<uint8_t>(v);
    }
  }
  markChanged();
}

void CkvVertexArray::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvObject3D::readFrom(in);
  const uint8_t componentSize = in->readByte();
  const uint8_t componentCount = in->readByte();
  const uint8_t encoding = in->readByte();
  const uint16_t vertexCount = in->readUInt16();
  // Checked before setup, so no buffer is sized from bad fields. A vertex count of 0 passes here,
  // although vertexarray_initialize refuses it.
  if (componentSize < 1 || componentSize > 2 || componentCount < 2 || componentCount > 4 || encoding > 1)
    kvLeave(KV_ERR_INVALID_DATA);
  setup(vertexCount, componentCount, componentSize);
  const int32_t n = vertexCount * componentCount;
  const uint8_t* p = in->rawElements(static_cast<uint32_t>(n), componentSize);
  // With the delta encoding each component index keeps its own running sum.
  int32_t sums[4] = {0, 0, 0, 0};
  if (componentSize == 1) {
    uint8_t* out = data();
    if (encoding == 0) {
      if (n > 0) std::memcpy(out, p, static_cast<size_t>(n));
    } else {
      for (int32_t i = 0, k = 0; i < n; ++i) {
        // The sum wraps to 8 bits at each step: 100 followed by a delta of 50 gives -106.
        sums[k] = static_cast<int8_t>(sums[k] + static_cast<int8_t>(p[i]));
        out[i] = static_cast<uint8_t>(sums[k]);
        if (++k == componentCount) k = 0;
      }
    }
  } else {
    int16_t* out = data16();
    // k cycles through the components, so each delta is added to the same component of the
    // previous vertex: x deltas 10, 5 and -3 decode to 10, 15 and 12.
    for (int32_t i = 0, k = 0; i < n; ++i, p += 2) {
      int32_t v = static_cast<int16_t>(CkvSerializeBufferObjectsIn::le16(p));
      if (encoding == 1) {
        sums[k] = static_cast<int16_t>(sums[k] + v);
        v = sums[k];
      }
      out[i] = static_cast<int16_t>(v);
      if (++k == componentCount) k = 0;
    }
  }
  markChanged();
}

CkvObject3D* CkvVertexArray::duplicate() {
  return kvDuplicateAs<CkvVertexArray>([this](CkvVertexArray* copy) {
    copy->CkvObject3D::copyFrom(this);
    copy->setup(m_vertexCount, m_componentCount, m_componentSize);
    if (m_data.count() > 0) std::memcpy(copy->m_data.data(), m_data.data(), static_cast<size_t>(m_data.count()));
    // Cached floats are not copied; the duplicate builds its own when asked.
    copy->markChanged();
  });
}

// ---- C interface ----

namespace {
CkvVertexArray* arrayOf(SkvHandle* handle) { return static_cast<CkvVertexArray*>(CkvObject3D::fromHandle(handle)); }

template <class V, class F> uint32_t access(int32_t numVertices, V* values, F&& body) {
  return kvTrap([&] {
    // A negative count would pass the tests in checkAccess and then turn into a huge size in
    // memcpy, so it has to be stopped here.
    if (numVertices < 0) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    if (!values) kvLeave(KV_ERR_NULL_POINTER);
    body();
  });
}
}  // namespace

// The order of these lines fixes the slot of each operation, so a new one belongs at the end.
void vertexarray_initialiseVtable(TkvOperation* table) {
  object3d_initialiseVtable(table);
  int32_t slot = KV_OBJECT3D_SLOT_END;
  table[slot++] = kvOp(&vertexarray_initialize);
  table[slot++] = kvOp(&vertexarray_getVertexCount);
  table[slot++] = kvOp(&vertexarray_getComponentCount);
  table[slot++] = kvOp(&vertexarray_getComponentType);
  table[slot++] = kvOp(&vertexarray_get16);
  table[slot++] = kvOp(&vertexarray_set16);
  table[slot++] = kvOp(&vertexarray_get8);
  table[slot++] = kvOp(&vertexarray_set8);
}

extern "C" {

uint32_t vertexarray_create(SkvHandle** out) { return kvCreateThroughFactory(KV_CLASS_VERTEX_ARRAY, out); }

// These limits are what keeps the 32-bit byte count in setup from overflowing. A repeated call
// resizes the array and zeroes its values.
uint32_t vertexarray_initialize(SkvHandle* self, int32_t numVertices, int32_t numComponents, int32_t componentSize) {
  return kvTrap([&] {
    if (numVertices < 1 || numVertices > kMaxVertices) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    if (numComponents < 2 || numComponents > 4) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    if (componentSize < 1 || componentSize > 2) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    arrayOf(self)->setup(numVertices, numComponents, componentSize);
  });
}

// The count is the return value as well as the output, so out may be null and no error code is
// reported.
uint32_t vertexarray_getVertexCount(SkvHandle* self, int32_t* out) {
  const int32_t n = arrayOf(self)->getVertexCount();
  if (out) *out = n;
  return static_cast<uint32_t>(n);
}

uint32_t vertexarray_getComponentCount(SkvHandle* self, int32_t* out) {
  const int32_t n = arrayOf(self)->getComponentCount();
  if (out) *out = n;
  return static_cast<uint32_t>(n);
}

// The type is the component size in bytes: 1 or 2, and 0 before the array is set up.
uint32_t vertexarray_getComponentType(SkvHandle* self, int32_t* out) {
  const int32_t n = arrayOf(self)->getComponentSize();
  if (out) *out = n;
  return static_cast<uint32_t>(n);
}

// Leaves with KV_ERR_ILLEGAL_STATE on an 8-bit array; values are not converted between widths.
uint32_t vertexarray_get16(SkvHandle* self, int32_t firstVertex, int32_t numVertices, int32_t valuesLength,
                           int16_t* values) {
  return access(numVertices, values, [&] { arrayOf(self)->get16(firstVertex, numVertices, valuesLength, values); });
}

uint32_t vertexarray_set16(SkvHandle* self, int32_t firstVertex, int32_t numVertices, int32_t valuesLength,
                           const int16_t* values) {
  return access(numVertices, values, [&] { arrayOf(self)->set16(firstVertex, numVertices, valuesLength, values); });
}

uint32_t vertexarray_get8(SkvHandle* self, int32_t firstVertex, int32_t numVertices, int32_t valuesLength,
                          int8_t* values) {
  return access(numVertices, values, [&] { arrayOf(self)->get8(firstVertex, numVertices, valuesLength, values); });
}

uint32_t vertexarray_set8(SkvHandle* self, int32_t firstVertex, int32_t numVertices, int32_t valuesLength,
                          const int8_t* values) {
  return access(numVertices, values, [&] { arrayOf(self)->set8(firstVertex, numVertices, valuesLength, values); });
}
}
