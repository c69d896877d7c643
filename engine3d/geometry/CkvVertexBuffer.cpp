/*
 * Holds the vertex data of a mesh in five reference-counted array slots that share one vertex
 * count, and decides when the GL buffer object packed from them must be rebuilt. The public
 * setters check an array's shape, then go through setArray, which guards the shared count and
 * flags a changed slot. readFrom fills most slots directly and does the same checks and flagging
 * itself. At a draw, getBufferObject compares the arrays' versions and the alpha byte with those
 * last recorded and calls the installed hook only on a difference. The C functions at the end
 * expose the class through handles and an operation table whose order is part of the interface.
 */
#include "engine3d/geometry/CkvVertexBuffer.h"

#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvFamilySupport.h"

namespace {
// Shared by all vertex buffers. Both entries stay null until the renderer installs its own, so
// each use tests the pointer first.
SkvBufferObjectHooks s_hooks = {nullptr, nullptr};

// A new buffer's five layout entries start from this value, until the update hook writes a layout.
constexpr vlmVBOAttribute kAbsent = {-1, 0, 0};

// clamp(v) * 255 + 0.5, truncated; NaN counts as above 1.
uint32_t channelOf(float v) {
  // The negated test is what catches NaN: every comparison with NaN is false, so v > 1.0f would
  // let it through to the integer conversion. Examples: 0.5 gives 127.5 + 0.5 = 128, 1.0 gives
  // 255.5, cut to 255.
  if (!(v <= 1.0f)) v = 1.0f;
  if (v < 0.0f) v = 0.0f;
  return static_cast<uint32_t>(kvFloatToInt(v * 255.0f + 0.5f));
}
}  // namespace

// The hooks are copied, so the caller's struct need not outlive the call. Null takes both hooks
// out again.
void kvSetBufferObjectHooks(const SkvBufferObjectHooks* hooks) {
  s_hooks = hooks ? *hooks : SkvBufferObjectHooks{nullptr, nullptr};
}

// The name 0 alone makes the first getBufferObject call stale, whatever the recorded versions say.
// The recorded alpha starts at -1, which equals no alpha byte from 0 to 255.
CkvVertexBuffer::CkvVertexBuffer()
    : m_vertexCount(0), m_defaultColor(0xFFFFFFFFu), m_arrays{nullptr, nullptr, nullptr, nullptr, nullptr},
      m_positionBias{0.0f, 0.0f, 0.0f}, m_positionScale(1.0f), m_texCoordBias{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
      m_texCoordScale{1.0f, 1.0f}, m_bufferObject(0), m_bufferFormat{kAbsent, kAbsent, kAbsent, kAbsent, kAbsent},
      m_arraysChanged(0), m_packedVersions{0, 0, 0}, m_packedAlpha(-1), m_packedTexVersions{0, 0} {}

// The GL name is handed back through the hook only if one was ever made and a hook is still
// installed.
CkvVertexBuffer::~CkvVertexBuffer() {
  for (int32_t i = 0; i < SLOTS; ++i) kvReleaseRef(m_arrays[i]);
  if (m_bufferObject != 0 && s_hooks.remove) s_hooks.remove(&m_bufferObject);
}

// Common end of the slot setters. A new array must match the shared vertex count only while
// another slot is filled. With positions of 8 vertices alone, a 12-vertex array may replace them;
// once normals are set too, it is refused. The check comes before any slot changes, so a refusal
// leaves the arrays and the count as they were.
void CkvVertexBuffer::setArray(int32_t slot, CkvVertexArray* array) {
  if (array && m_vertexCount != 0) {
    bool otherSet = false;
    for (int32_t i = 0; i < SLOTS; ++i)
      if (i != slot && m_arrays[i]) otherSet = true;
    if (otherSet && array->getVertexCount() != m_vertexCount) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  }
  // Setting the array already held flags nothing; changes to its contents show through its version
  // instead.
  if (m_arrays[slot] == array) return;
  kvAssignRef(m_arrays[slot], array);
  if (array) {
    m_vertexCount = array->getVertexCount();
  } else {
    // Clearing one slot keeps the count while another array remains. Only when the last one goes
    // does it fall to 0.
    bool any = false;
    for (int32_t i = 0; i < SLOTS; ++i)
      if (m_arrays[i]) any = true;
    if (!any) m_vertexCount = 0;
  }
  // Versions cannot show this change: two different arrays may carry the same version number, and
  // an emptied slot is skipped in the comparison.
  m_arraysChanged = 1;
}

// A null array empties the slot and keeps the former scale and bias. Since setArray returns early
// for the array already held, a new scale or bias with the same array does not make the buffer
// object stale.
void CkvVertexBuffer::setPositions(CkvVertexArray* array, float scale, int32_t biasLength, const float* bias) {
  if (array) {
    if (array->getComponentCount() != 3) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    if (bias && biasLength < 3) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    CkvVector3D b = {0.0f, 0.0f, 0.0f};
    // All three components pass kvCheckFloat into a local first, so a refused one leaves the
    // stored scale and bias untouched.
    if (bias) b = {kvCheckFloat(bias[0]), kvCheckFloat(bias[1]), kvCheckFloat(bias[2])};
    m_positionScale = scale;
    m_positionBias = b;
  }
  setArray(POSITIONS, array);
}

void CkvVertexBuffer::setNormals(CkvVertexArray* array) {
  if (array && array->getComponentCount() != 3) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  setArray(NORMALS, array);
}

// Colours must be one-byte components, three or four per vertex; positions and normals may have
// either component size.
void CkvVertexBuffer::setColors(CkvVertexArray* array) {
  if (array && (array->getComponentSize() != 1 || array->getComponentCount() < 3 || array->getComponentCount() > 4))
    kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  setArray(COLORS, array);
}

void CkvVertexBuffer::setTexCoords(int32_t unit, CkvVertexArray* array, float scale, int32_t biasLength,
                                   const float* bias) {
  // The unsigned cast lets one test refuse both ends: -1 becomes 4294967295, which is above 1.
  if (static_cast<uint32_t>(unit) > 1) kvLeave(KV_ERR_RANGE);
  if (array) {
    const int32_t components = array->getComponentCount();
    if (components < 2 || components > 3) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    // The bias needs one value per component. For two-component coordinates, two floats are enough
    // and z stays 0.
    if (bias && biasLength < components) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    CkvVector3D b = {0.0f, 0.0f, 0.0f};
    if (bias) {
      b.x = kvCheckFloat(bias[0]);
      b.y = kvCheckFloat(bias[1]);
      if (components == 3) b.z = kvCheckFloat(bias[2]);
    }
    m_texCoordScale[unit] = scale;
    m_texCoordBias[unit] = b;
  }
  setArray(TEXCOORDS0 + unit, array);
}

// Writes four floats: scale, then bias x, y and z. The length is checked even when no positions
// are set, but in that case nothing is written, so the caller's values stay.
CkvVertexArray* CkvVertexBuffer::getPositions(int32_t scaleBiasLength, float* scaleBias) const {
  if (scaleBias && scaleBiasLength < 4) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  if (scaleBias && positions()) {
    scaleBias[0] = m_positionScale;
    scaleBias[1] = m_positionBias.x;
    scaleBias[2] = m_positionBias.y;
    scaleBias[3] = m_positionBias.z;
  }
  return positions();
}

CkvVertexArray* CkvVertexBuffer::getTexCoords(int32_t unit, int32_t scaleBiasLength, float* scaleBias) const {
  if (static_cast<uint32_t>(unit) > 1) kvLeave(KV_ERR_RANGE);
  CkvVertexArray* array = texCoords(unit);
  if (scaleBias) {
    if (array) {
      const int32_t components = array->getComponentCount();
      // One float for the scale plus one per component: three for two-component coordinates, four
      // for three. With an empty slot at least three are still demanded, though none is written.
      if (scaleBiasLength < components + 1) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
      scaleBias[0] = m_texCoordScale[unit];
      scaleBias[1] = m_texCoordBias[unit].x;
      scaleBias[2] = m_texCoordBias[unit].y;
      if (components == 3) scaleBias[3] = m_texCoordBias[unit].z;
    } else if (scaleBiasLength < 3) {
      kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    }
  }
  return array;
}

// Empty slots are left out of the comparison. The alpha counts only while a colour array is set,
// so without one a change from 255 to 128 causes no rebuild.
bool CkvVertexBuffer::bufferObjectStale(int32_t alpha) const {
  bool stale = m_arraysChanged != 0 || m_bufferObject == 0;
  if (positions() && positions()->getVersion() != m_packedVersions[0]) stale = true;
  if (normals() && normals()->getVersion() != m_packedVersions[1]) stale = true;
  if (colors() && (colors()->getVersion() != m_packedVersions[2] || alpha != m_packedAlpha)) stale = true;
  for (int32_t u = 0; u < 2; ++u)
    if (texCoords(u) && texCoords(u)->getVersion() != m_packedTexVersions[u]) stale = true;
  return stale;
}

uint32_t CkvVertexBuffer::getBufferObject(int32_t alpha) {
  // This must come before the versions are recorded below, since recording makes every comparison
  // equal. Example: positions at version 5 with 4 recorded are stale now; the next call finds 5
  // and 5 and returns the kept name.
  const bool stale = bufferObjectStale(alpha);
  if (positions()) m_packedVersions[0] = positions()->getVersion();
  if (normals()) m_packedVersions[1] = normals()->getVersion();
  if (colors()) {
    m_packedVersions[2] = colors()->getVersion();
    m_packedAlpha = alpha;
  }
  for (int32_t u = 0; u < 2; ++u)
    if (texCoords(u)) m_packedTexVersions[u] = texCoords(u)->getVersion();
  if (!stale) return m_bufferObject;
  // The hook writes the name and the layout through the pointers. Without a hook the name stays 0,
  // so later calls count as stale again.
  if (s_hooks.update) s_hooks.update(&m_bufferObject, &m_bufferFormat, alpha, this);
  m_arraysChanged = 0;
  return m_bufferObject;
}

// Indices 0 to 4 are the array slots, empty ones included. From 5 on the base class answers,
// counting from 0 again: index 6 asks it for 1.
SkvReference CkvVertexBuffer::getReference(int32_t index) {
  if (index < SLOTS) return SkvReference::of(m_arrays[index]);
  return CkvObject3D::getReference(index - SLOTS);
}

bool CkvVertexBuffer::supportsProperty(int32_t property) const {
  return property == KV_PROPERTY_ALPHA || property == KV_PROPERTY_COLOR || CkvObject3D::supportsProperty(property);
}

// The default colour is packed with alpha in the top byte, then red, green and blue. Each property
// replaces only its own bits: from 0xFFFFFFFF, an alpha of 0.5 gives 0x80FFFFFF, and a colour of
// (1, 0, 0) then gives 0x80FF0000. values must hold one float for alpha and three for colour.
void CkvVertexBuffer::applyAnimatedValue(int32_t property, int32_t count, float* values) {
  if (property == KV_PROPERTY_ALPHA) {
    m_defaultColor = (m_defaultColor & 0x00FFFFFFu) | (channelOf(values[0]) << 24);
  } else if (property == KV_PROPERTY_COLOR) {
    m_defaultColor = (m_defaultColor & 0xFF000000u) | (channelOf(values[0]) << 16) | (channelOf(values[1]) << 8) |
                     channelOf(values[2]);
  } else {
    CkvObject3D::applyAnimatedValue(property, count, values);
  }
}

// The reads follow the order of the record, so moving one would shift every field after it.
void CkvVertexBuffer::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvObject3D::readFrom(in);
  in->readColorRGBA(m_defaultColor);
  // -1 means no array seen yet; 0 would not do, as it could be an array's real count.
  int32_t count = -1;
  auto sameCount = [&count](CkvVertexArray* a) {
    if (!a) return;
    if (count < 0) count = a->getVertexCount();
    else if (a->getVertexCount() != count) kvLeave(KV_ERR_INVALID_DATA);
  };
  // Arrays whose component count the drawing code cannot take are refused here:
  // the renderer reads three position components, three or four colour bytes and
  // at most three texture coordinates against a three-component bias.
  CkvVertexArray* positions = static_cast<CkvVertexArray*>(in->readReferenceOfClass(KV_CLASS_VERTEX_ARRAY));
  if (positions && positions->getComponentCount() != 3) kvLeave(KV_ERR_INVALID_DATA);
  sameCount(positions);
  CkvVector3D bias;
  bias.x = in->readFloat32();
  bias.y = in->readFloat32();
  bias.z = in->readFloat32();
  const float scale = in->readFloat32();
  CkvVertexArray* normals = static_cast<CkvVertexArray*>(in->readReferenceOfClass(KV_CLASS_VERTEX_ARRAY));
  sameCount(normals);
  CkvVertexArray* colors = static_cast<CkvVertexArray*>(in->readReferenceOfClass(KV_CLASS_VERTEX_ARRAY));
  if (colors && (colors->getComponentCount() < 3 || colors->getComponentCount() > 4)) kvLeave(KV_ERR_INVALID_DATA);
  sameCount(colors);
  kvAssignRef(m_arrays[POSITIONS], positions);
  m_positionBias = bias;
  m_positionScale = scale;
  // Must be set before setNormals, which goes through setArray and compares the normals with this
  // count when positions are present.
  m_vertexCount = count < 0 ? 0 : count;
  setNormals(normals);
  kvAssignRef(m_arrays[COLORS], colors);
  const uint32_t texCount = in->readElementCount(20);
  for (uint32_t i = 0; i < texCount; ++i) {
    CkvVertexArray* t = static_cast<CkvVertexArray*>(in->readReferenceOfClass(KV_CLASS_VERTEX_ARRAY));
    // Unlike the other arrays, a listed texture coordinate array may not be null.
    if (!t || t->getComponentCount() > 3) kvLeave(KV_ERR_INVALID_DATA);
    sameCount(t);
    CkvVector3D b;
    b.x = in->readFloat32();
    b.y = in->readFloat32();
    b.z = in->readFloat32();
    const float s = in->readFloat32();
    // Entries past the second are read and checked but not kept. Reading them keeps the stream in
    // step for what follows.
    if (i < 2) {
      kvAssignRef(m_arrays[TEXCOORDS0 + i], t);
      m_texCoordBias[i] = b;
      m_texCoordScale[i] = s;
    }
  }
  // Stored again because a texture coordinate array may be the first one seen, in which case the
  // count was still -1 above.
  m_vertexCount = count < 0 ? 0 : count;
  // The slots assigned directly above bypass setArray and the flag it sets.
  m_arraysChanged = 1;
}

// The copy shares the arrays by reference; no vertex data is duplicated. The GL name is not
// copied, so each buffer builds and removes its own.
CkvObject3D* CkvVertexBuffer::duplicate() {
  return kvDuplicateAs<CkvVertexBuffer>([this](CkvVertexBuffer* copy) {
    copy->CkvObject3D::copyFrom(this);
    copy->m_vertexCount = m_vertexCount;
    copy->m_defaultColor = m_defaultColor;
    for (int32_t i = 0; i < SLOTS; ++i) kvAssignRef(copy->m_arrays[i], m_arrays[i]);
    copy->m_positionBias = m_positionBias;
    copy->m_positionScale = m_positionScale;
    for (int32_t u = 0; u < 2; ++u) {
      copy->m_texCoordBias[u] = m_texCoordBias[u];
      copy->m_texCoordScale[u] = m_texCoordScale[u];
    }
    copy->m_arraysChanged = 1;
  });
}

// ---- C interface ----

namespace {
// The cast is unchecked: the handle must belong to a vertex buffer.
CkvVertexBuffer* bufferOf(SkvHandle* handle) { return static_cast<CkvVertexBuffer*>(CkvObject3D::fromHandle(handle)); }
CkvVertexArray* arrayArgument(SkvHandle* handle) {
  return kvArgumentOf<CkvVertexArray>(handle, KV_CLASS_VERTEX_ARRAY);
}
}  // namespace

// Callers reach these by index, so the order is fixed: getNormals sits at KV_OBJECT3D_SLOT_END and
// setTexCoords ten places after it. The base entries are filled first.
void vertexbuffer_initialiseVtable(TkvOperation* table) {
  object3d_initialiseVtable(table);
  int32_t slot = KV_OBJECT3D_SLOT_END;
  table[slot++] = kvOp(&vertexbuffer_getNormals);
  table[slot++] = kvOp(&vertexbuffer_setNormals);
  table[slot++] = kvOp(&vertexbuffer_getColors);
  table[slot++] = kvOp(&vertexbuffer_setColors);
  table[slot++] = kvOp(&vertexbuffer_getDefaultColor);
  table[slot++] = kvOp(&vertexbuffer_setDefaultColor);
  table[slot++] = kvOp(&vertexbuffer_getVertexCount);
  table[slot++] = kvOp(&vertexbuffer_getPositions);
  table[slot++] = kvOp(&vertexbuffer_setPositions);
  table[slot++] = kvOp(&vertexbuffer_getTexCoords);
  table[slot++] = kvOp(&vertexbuffer_setTexCoords);
}

extern "C" {

uint32_t vertexbuffer_create(SkvHandle** out) { return kvCreateThroughFactory(KV_CLASS_VERTEX_BUFFER, out); }

// The functions whose work can end in kvLeave run inside kvTrap, so that a refusal comes back as
// the returned code and does not cross the C interface.
uint32_t vertexbuffer_getNormals(SkvHandle* self, SkvHandle** out) {
  return kvTrap([&] { return kvWrapHandle(bufferOf(self)->normals(), out); });
}

uint32_t vertexbuffer_setNormals(SkvHandle* self, SkvHandle* array) {
  return kvTrap([&] { bufferOf(self)->setNormals(arrayArgument(array)); });
}

uint32_t vertexbuffer_getColors(SkvHandle* self, SkvHandle** out) {
  return kvTrap([&] { return kvWrapHandle(bufferOf(self)->colors(), out); });
}

uint32_t vertexbuffer_setColors(SkvHandle* self, SkvHandle* array) {
  return kvTrap([&] { bufferOf(self)->setColors(arrayArgument(array)); });
}

// Returns the colour itself, not a status, so a nonzero answer is no error. out may be null. The
// vertex count getter works the same way.
uint32_t vertexbuffer_getDefaultColor(SkvHandle* self, uint32_t* out) {
  const uint32_t c = bufferOf(self)->getDefaultColor();
  if (out) *out = c;
  return c;
}

uint32_t vertexbuffer_setDefaultColor(SkvHandle* self, uint32_t color) {
  bufferOf(self)->setDefaultColor(color);
  return color;
}

uint32_t vertexbuffer_getVertexCount(SkvHandle* self, int32_t* out) {
  const int32_t n = bufferOf(self)->getVertexCount();
  if (out) *out = n;
  return static_cast<uint32_t>(n);
}

uint32_t vertexbuffer_getPositions(SkvHandle* self, int32_t scaleBiasLength, float* scaleBias, SkvHandle** out) {
  return kvTrap([&] { return kvWrapHandle(bufferOf(self)->getPositions(scaleBiasLength, scaleBias), out); });
}

uint32_t vertexbuffer_setPositions(SkvHandle* self, SkvHandle* array, float scale, int32_t biasLength,
                                   const float* bias) {
  // The scale is checked here, inside the trap, because setPositions stores it unchecked. It is
  // checked even when the array is null and the scale goes unused.
  return kvTrap([&] { bufferOf(self)->setPositions(arrayArgument(array), kvCheckFloat(scale), biasLength, bias); });
}

uint32_t vertexbuffer_getTexCoords(SkvHandle* self, int32_t unit, int32_t scaleBiasLength, float* scaleBias,
                                   SkvHandle** out) {
  return kvTrap([&] { return kvWrapHandle(bufferOf(self)->getTexCoords(unit, scaleBiasLength, scaleBias), out); });
}

uint32_t vertexbuffer_setTexCoords(SkvHandle* self, int32_t unit, SkvHandle* array, float scale,
                                   int32_t biasLength, const float* bias) {
  return kvTrap(
      [&] { bufferOf(self)->setTexCoords(unit, arrayArgument(array), kvCheckFloat(scale), biasLength, bias); });
}
}
