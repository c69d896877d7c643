/*
 * Blends a base vertex buffer with weighted morph targets and offers the mesh to C callers.
 * Targets and weights come in through initializeMorphing, readFrom or duplicate; later the weights
 * change through setWeights or through the animation, which writes into the list and reports by
 * applyAnimatedValue. Each such change marks the blend stale, and the next getRenderVertexBuffer
 * rebuilds it slot by slot: blendAttribute sums the arrays through accumulate and the result goes
 * into m_blended. The C functions turn handles into objects and run whatever can leave inside
 * kvTrap.
 */
#include "engine3d/geometry/CkvMorphingMesh.h"

#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvFamilySupport.h"

namespace {
// accumulate takes its element count from the array it is given, while the accumulator is sized
// from the base, so a target of another shape would run past the end or mix up components.
bool sameShape(const CkvVertexArray* a, const CkvVertexArray* b) {
  return a->getVertexCount() == b->getVertexCount() && a->getComponentCount() == b->getComponentCount() &&
         a->getComponentSize() == b->getComponentSize();
}

// Sums wrap like the 32-bit registers they were designed for, without the
// undefined behaviour of a signed overflow.
int32_t wrappingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t truncated(float f) { return kvFloatToInt(f); }
}  // namespace

// Starts stale, so the first request for the vertex data creates m_blended before anything is
// returned.
CkvMorphingMesh::CkvMorphingMesh() : m_blendStale(1), m_blended(nullptr) {}

CkvMorphingMesh::~CkvMorphingMesh() {
  kvReleaseRef(m_blended);
  releaseTargets();
}

// Weight i belongs to target i, so both lists are emptied together. The array holds plain
// pointers, hence the explicit release of each one before clear.
void CkvMorphingMesh::releaseTargets() {
  for (int32_t i = 0; i < m_targets.count(); ++i) kvReleaseRef(m_targets[i]);
  m_targets.clear();
  m_weights.clear();
}

void CkvMorphingMesh::initializeMorphing(CkvVertexBuffer* vertexBuffer, int32_t targetCount,
                                         CkvVertexBuffer* const* targets, int32_t submeshCount,
                                         CkvIndexBuffer* const* indexBuffers, int32_t appearanceCount,
                                         CkvObject3D* const* appearances) {
  // Refused before initialize runs, so a bad count leaves the mesh as it was.
  if (targetCount < 1) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  initialize(vertexBuffer, submeshCount, indexBuffers, appearanceCount, appearances);
  releaseTargets();
  m_targets.resizeExact(targetCount);
  // All entries are null before the next loop can leave on a null target, so releaseTargets later
  // meets either null or a buffer this mesh holds.
  for (int32_t i = 0; i < targetCount; ++i) m_targets[i] = nullptr;
  for (int32_t i = 0; i < targetCount; ++i) {
    if (!targets[i]) kvLeave(KV_ERR_NULL_POINTER);
    kvAssignRef(m_targets[i], targets[i]);
  }
  m_weights.resizeExact(targetCount);
  for (int32_t i = 0; i < targetCount; ++i) m_weights[i] = 0.0f;
  m_blendStale = 1;
}

// The list may be longer than the number of targets; the surplus is ignored. A shorter one is
// refused.
void CkvMorphingMesh::setWeights(int32_t length, const float* weights) {
  if (length < m_targets.count()) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  // A pass of its own before any store: a refused value leaves the old weights complete rather
  // than half replaced.
  for (int32_t i = 0; i < m_targets.count(); ++i) kvCheckFloat(weights[i]);
  for (int32_t i = 0; i < m_targets.count(); ++i) m_weights[i] = weights[i];
  m_blendStale = 1;
}

// Blends the four 8-bit channels of the packed color separately, since a carry or a negative
// difference in one must not reach its neighbour.
uint32_t CkvMorphingMesh::blendDefaultColor() const {
  const uint32_t base = m_vertexBuffer->getDefaultColor();
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int32_t b = static_cast<int32_t>((base >> shift) & 0xFF);
    int32_t acc = b;
    for (int32_t i = 0; i < m_targets.count(); ++i) {
      const float w = m_weights[i];
      if (w == 0.0f) continue;
      const int32_t t = static_cast<int32_t>((m_targets[i]->getDefaultColor() >> shift) & 0xFF);
      // With base 100, target 200 and weight 0.25 this adds 25 and gives 125. With weight 2 the
      // sum is 300, which the clamp below brings to 255; weights outside 0 to 1 make that clamp
      // necessary.
      acc = wrappingAdd(acc, truncated(static_cast<float>(t - b) * w));
    }
    if (acc < 0) acc = 0;
    if (acc > 255) acc = 255;
    result |= static_cast<uint32_t>(acc) << shift;
  }
  return result;
}

// With the offset a signed component s adds about 256 w s, and the weights of the
// base and the targets add up to 1, so the accumulator ends as 256 times the blend.
void CkvMorphingMesh::accumulate(const CkvVertexArray* array, float weight, int32_t offset) {
  // The share that the offset alone contributes. It is taken off each component again, so that
  // only the signed value times the weight stays in the sum.
  const float base = static_cast<float>(truncated(static_cast<float>(offset * 256) * weight));
  const int32_t n = array->getVertexCount() * array->getComponentCount();
  int32_t* acc = m_accumulator.data();
  if (array->getComponentSize() == 1) {
    const uint8_t* x = array->data();
    for (int32_t k = 0; k < n; ++k) {
      // The offset moves a signed byte into 0 to 255. For -3, stored as 253, offset 128 gives 381,
      // masked to 125, times 256 is 32000. At weight 0.5 that is 16000, less the base of 16384
      // leaves -384, which is 256 * 0.5 * -3.
      const int32_t u = ((x[k] + offset) & 0xFF) * 256;
      const float scaled = static_cast<float>(truncated(static_cast<float>(u) * weight));
      acc[k] = wrappingAdd(acc[k], truncated(scaled - base));
    }
  } else {
    const int16_t* x = array->data16();
    for (int32_t k = 0; k < n; ++k) {
      // With offset 32768 a short lands in 0 to 65535, where the mask changes nothing. The largest
      // product, 65535 * 256 = 16776960, is below 2^24, so the conversion to float is exact.
      const int32_t u = static_cast<int32_t>(static_cast<uint32_t>(x[k] + offset) & 0xFF00FFFFu) * 256;
      const float scaled = static_cast<float>(truncated(static_cast<float>(u) * weight));
      acc[k] = wrappingAdd(acc[k], truncated(scaled - base));
    }
  }
}

// Returns null when neither base nor targets have the attribute, the base's own array when it is
// not morphed, and otherwise a blended array carrying one reference that the caller must release.
CkvVertexArray* CkvMorphingMesh::blendAttribute(int32_t slot) {
  CkvVertexArray* b = m_vertexBuffer->array(slot);
  if (!b) {
    // A target cannot bring in an attribute the base lacks: there would be nothing to take the
    // difference from.
    for (int32_t i = 0; i < m_targets.count(); ++i)
      if (m_targets[i]->array(slot)) kvLeave(KV_ERR_ILLEGAL_STATE);
    return nullptr;
  }
  // The first target decides whether the slot is morphed at all. Without its array the base's
  // array is shared unchanged and no weights are looked at.
  if (m_targets.count() == 0 || !m_targets[0]->array(slot)) return b;
  const int32_t n = b->getVertexCount() * b->getComponentCount();
  m_accumulator.resizeExact(n);
  for (int32_t k = 0; k < n; ++k) m_accumulator[k] = 0;
  const bool colors = slot == CkvVertexBuffer::COLORS;
  // Half the range of the component: 128 for one byte, 32768 for two. Colors get no offset.
  const int32_t offset = colors ? 0 : 1 << (8 * b->getComponentSize() - 1);
  float sumW = 0.0f;
  for (int32_t i = 0; i < m_targets.count(); ++i) {
    const float w = m_weights[i];
    // A weight of zero is skipped before the checks below, so a target at rest is neither compared
    // in shape nor read.
    if (w == 0.0f) continue;
    CkvVertexArray* t = m_targets[i]->array(slot);
    if (!t || !sameShape(t, b)) kvLeave(KV_ERR_ILLEGAL_STATE);
    // A target that shares the base's array has no difference to add. Its weight stays out of sumW
    // too, so that share falls to the base.
    if (t == b) continue;
    sumW += w;
    accumulate(t, w, offset);
  }
  // The base gets what the targets leave over: weights 0.25 and 0.5 give it 0.25. With all weights
  // zero it enters at 1 and the result is the base itself. At a sum of exactly 1 the pass would
  // add nothing.
  if (sumW != 1.0f) accumulate(b, 1.0f - sumW, offset);
  CkvVertexArray* r = m_blended->array(slot);
  // The result never goes into the base's own array, which an unmorphed
  // attribute of an earlier blend may have left in the slot.
  if (!r || r == b || !sameShape(r, b)) {
    r = new CkvVertexArray();
    kvCleanupPush(r);
    r->setup(b->getVertexCount(), b->getComponentCount(), b->getComponentSize());
    kvCleanupPop(r);
  }
  // Held while the blended buffer takes it, so a refusal there frees it.
  r->addRef();
  // The accumulator holds 256 times the blended values at this point; writeAccumulated puts them
  // into the array's components.
  r->writeAccumulated(0, b->getVertexCount(), m_accumulator.data(), colors);
  return r;
}

// The argument is ignored: normals are blended with all other slots in one go, so a later request
// that wants them finds them ready.
CkvVertexBuffer* CkvMorphingMesh::getRenderVertexBuffer(bool) {
  if (!m_blendStale) return m_blended;
  CkvVertexBuffer* base = m_vertexBuffer;
  if (!base || !base->positions()) kvLeave(KV_ERR_ILLEGAL_STATE);
  if (!m_blended) kvAssignRef(m_blended, new CkvVertexBuffer());
  m_blended->setDefaultColor(blendDefaultColor());
  for (int32_t slot = 0; slot < CkvVertexBuffer::SLOTS; ++slot) {
    CkvVertexArray* r = blendAttribute(slot);
    // blendAttribute hands out its new or reused array with one reference of
    // ours (the base's own array comes without one).
    const bool held = r && r != base->array(slot);
    struct Release {
      CkvVertexArray* a;
      ~Release() {
        if (a) a->release();
      }
    } guard{held ? r : nullptr};
    const float bias[3] = {base->positionBias().x, base->positionBias().y, base->positionBias().z};
    switch (slot) {
      // The blend works on stored integers, so the result is read with the base's scale and bias.
      // The targets' own scale and bias play no part.
      case CkvVertexBuffer::POSITIONS: m_blended->setPositions(r, base->positionScale(), 3, bias); break;
      case CkvVertexBuffer::NORMALS: m_blended->setNormals(r); break;
      case CkvVertexBuffer::COLORS: m_blended->setColors(r); break;
      default: {
        const int32_t unit = slot - CkvVertexBuffer::TEXCOORDS0;
        const CkvVector3D& tb = base->texCoordBias(unit);
        const float texBias[3] = {tb.x, tb.y, tb.z};
        m_blended->setTexCoords(unit, r, base->texCoordScale(unit), 3, texBias);
        break;
      }
    }
  }
  // Cleared last: if a slot leaves halfway, the flag stays set and the next call blends everything
  // again.
  m_blendStale = 0;
  return m_blended;
}

// The result is the smallest validity of the targets and the base class. Starting from 500,
// targets with 300 and 800 pass 300 on.
int32_t CkvMorphingMesh::animateReferences(int32_t worldTime, int32_t validity, int32_t stamp) {
  for (int32_t i = 0; i < m_targets.count(); ++i) {
    if (!m_targets[i]) continue;
    const int32_t v = m_targets[i]->animate(worldTime, stamp);
    if (v < validity) validity = v;
  }
  return CkvMesh::animateReferences(worldTime, validity, stamp);
}

// Two indices are taken here, so the base class is asked with the index less 2; adding a reference
// means changing that shift too.
SkvReference CkvMorphingMesh::getReference(int32_t index) {
  if (index == 0) return SkvReference::arrayNext();
  if (index == 1) return SkvReference::ofArray(m_targets);
  return CkvMesh::getReference(index - 2);
}

bool CkvMorphingMesh::supportsProperty(int32_t property) const {
  return property == KV_PROPERTY_MORPH_WEIGHTS || CkvMesh::supportsProperty(property);
}

void CkvMorphingMesh::applyAnimatedValue(int32_t property, int32_t count, float* values) {
  // MORPH_WEIGHTS values were sampled straight into the weight list.
  if (property != KV_PROPERTY_MORPH_WEIGHTS) CkvMesh::applyAnimatedValue(property, count, values);
  // weights() hands out the raw list, so this call is what tells the mesh that sampled weights
  // have arrived. Other properties set the flag as well, which costs one extra blend.
  m_blendStale = 1;
}

void CkvMorphingMesh::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvMesh::readFrom(in);
  // The 8 stands for the bytes each entry takes in the loop below, a reference and a 32-bit
  // weight, so an impossible count is refused before the lists are sized by it.
  const uint32_t count = in->readElementCount(8);
  releaseTargets();
  m_targets.resizeExact(static_cast<int32_t>(count));
  m_weights.resizeExact(static_cast<int32_t>(count));
  for (int32_t i = 0; i < static_cast<int32_t>(count); ++i) {
    // Both lists are filled with neutral values first, because reading a target can leave at any
    // entry.
    m_targets[i] = nullptr;
    m_weights[i] = 0.0f;
  }
  for (int32_t i = 0; i < static_cast<int32_t>(count); ++i) {
    CkvVertexBuffer* t = static_cast<CkvVertexBuffer*>(in->readReferenceOfClass(KV_CLASS_VERTEX_BUFFER));
    if (!t) kvLeave(KV_ERR_INVALID_DATA);
    kvAssignRef(m_targets[i], t);
    m_weights[i] = in->readFloat32();
  }
  m_blendStale = 1;
}

// Targets are shared with the copy by reference, while the weights are its own. The blended buffer
// is not handed over, so the copy blends into a separate one.
CkvObject3D* CkvMorphingMesh::duplicate() {
  return kvDuplicateAs<CkvMorphingMesh>([this](CkvMorphingMesh* copy) {
    copyMeshInto(copy);
    const int32_t n = m_targets.count();
    copy->m_targets.resizeExact(n);
    copy->m_weights.resizeExact(n);
    for (int32_t i = 0; i < n; ++i) copy->m_targets[i] = nullptr;
    for (int32_t i = 0; i < n; ++i) {
      kvAssignRef(copy->m_targets[i], m_targets[i]);
      copy->m_weights[i] = m_weights[i];
    }
    CkvNode::remapAlignment(copy, this, copy);
  });
}

float* kvMorphWeightsOf(CkvObject3D* object, int32_t* count) {
  // The class is tested before the cast, which checks nothing at run time. Any other object, or
  // null, yields a null list with count 0.
  if (!object || object->getClassID() != KV_CLASS_MORPHING_MESH) {
    *count = 0;
    return nullptr;
  }
  CkvMorphingMesh* mesh = static_cast<CkvMorphingMesh*>(object);
  *count = mesh->getMorphTargetCount();
  return *count > 0 ? mesh->weights() : nullptr;
}

// ---- C interface ----

namespace {
// The cast is unchecked, so the handle has to belong to a morphing mesh.
CkvMorphingMesh* morphOf(SkvHandle* handle) {
  return static_cast<CkvMorphingMesh*>(CkvObject3D::fromHandle(handle));
}

// The pointers are borrowed, without a reference of their own. Null entries pass through here and
// are refused by initializeMorphing.
void targetsOf(SkvHandle* const* handles, int32_t count, CkvArray<CkvVertexBuffer*>& out) {
  out.resizeExact(count);
  for (int32_t i = 0; i < count; ++i) out[i] = kvVertexBufferArgument(handles[i]);
}
}  // namespace

// Operations are found by slot position: the mesh's come first and these follow from
// KV_MESH_SLOT_END, so their order is part of the interface.
void morphingmesh_initialiseVtable(TkvOperation* table) {
  mesh_initialiseVtable(table);
  int32_t slot = KV_MESH_SLOT_END;
  table[slot++] = kvOp(&morphingmesh_initializeMultiSubmesh);
  table[slot++] = kvOp(&morphingmesh_initializeSingleSubmesh);
  table[slot++] = kvOp(&morphingmesh_getMorphTargetCount);
  table[slot++] = kvOp(&morphingmesh_getMorphTarget);
  table[slot++] = kvOp(&morphingmesh_getWeights);
  table[slot++] = kvOp(&morphingmesh_setWeights);
}

extern "C" {

uint32_t morphingmesh_create(SkvHandle** out) { return kvCreateThroughFactory(KV_CLASS_MORPHING_MESH, out); }

uint32_t morphingmesh_initializeMultiSubmesh(SkvHandle* self, SkvHandle* vertexBuffer, int32_t targetCount,
                                             SkvHandle* const* targets, int32_t submeshCount,
                                             SkvHandle* const* indexBuffers, int32_t appearanceCount,
                                             SkvHandle* const* appearances) {
  return kvTrap([&] {
    CkvVertexBuffer* vb = kvVertexBufferArgument(vertexBuffer);
    if (!vb) kvLeave(KV_ERR_NULL_POINTER);
    if (targetCount < 0 || submeshCount < 0) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    // The order of the checks decides the error: a negative count is an illegal argument, a count
    // of zero is reported like a missing array.
    if (!targets || targetCount == 0 || !indexBuffers || submeshCount == 0) kvLeave(KV_ERR_NULL_POINTER);
    if (!appearances && appearanceCount > 0) kvLeave(KV_ERR_NULL_POINTER);
    CkvArray<CkvVertexBuffer*> ts;
    targetsOf(targets, targetCount, ts);
    CkvArray<CkvIndexBuffer*> ibs;
    kvIndexBuffersOf(indexBuffers, submeshCount, ibs);
    CkvArray<CkvObject3D*> apps;
    // Appearances are optional: with no array, or a count of zero or less, the list stays empty
    // and null is passed on.
    if (appearances && appearanceCount > 0) kvAppearancesOf(appearances, appearanceCount, apps);
    morphOf(self)->initializeMorphing(vb, targetCount, ts.data(), submeshCount, ibs.data(), apps.count(),
                                      apps.count() > 0 ? apps.data() : nullptr);
  });
}

uint32_t morphingmesh_initializeSingleSubmesh(SkvHandle* self, SkvHandle* vertexBuffer, int32_t targetCount,
                                              SkvHandle* const* targets, SkvHandle* indexBuffer,
                                              SkvHandle* appearance) {
  return kvTrap([&] {
    CkvVertexBuffer* vb = kvVertexBufferArgument(vertexBuffer);
    CkvIndexBuffer* ib = kvArgumentOf<CkvTriangleStripArray>(indexBuffer, KV_CLASS_TRIANGLE_STRIP_ARRAY);
    if (!vb || !targets || !ib) kvLeave(KV_ERR_NULL_POINTER);
    // A count of zero gets past this and is refused by initializeMorphing as an illegal argument,
    // unlike in the multi-submesh form.
    if (targetCount < 0) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    CkvArray<CkvVertexBuffer*> ts;
    targetsOf(targets, targetCount, ts);
    CkvObject3D* app = kvArgumentOf<CkvObject3D>(appearance, KV_CLASS_APPEARANCE);
    morphOf(self)->initializeMorphing(vb, targetCount, ts.data(), 1, &ib, 1, &app);
  });
}

// The return value is the count itself, not an error code, and out may be null.
uint32_t morphingmesh_getMorphTargetCount(SkvHandle* self, int32_t* out) {
  const int32_t n = morphOf(self)->getMorphTargetCount();
  if (out) *out = n;
  return static_cast<uint32_t>(n);
}

uint32_t morphingmesh_getMorphTarget(SkvHandle* self, int32_t index, SkvHandle** out) {
  return kvTrap([&] {
    CkvMorphingMesh* mesh = morphOf(self);
    if (index < 0 || index >= mesh->getMorphTargetCount()) kvLeave(KV_ERR_RANGE);
    return kvWrapHandle(mesh->getMorphTarget(index), out);
  });
}

uint32_t morphingmesh_getWeights(SkvHandle* self, int32_t length, float* weights) {
  return kvTrap([&] {
    if (!weights) kvLeave(KV_ERR_NULL_POINTER);
    CkvMorphingMesh* mesh = morphOf(self);
    if (length < mesh->getMorphTargetCount()) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    // Entries of the caller's array beyond the target count are left untouched.
    for (int32_t i = 0; i < mesh->getMorphTargetCount(); ++i) weights[i] = mesh->weights()[i];
  });
}

uint32_t morphingmesh_setWeights(SkvHandle* self, int32_t length, const float* weights) {
  return kvTrap([&] {
    if (!weights) kvLeave(KV_ERR_NULL_POINTER);
    morphOf(self)->setWeights(length, weights);
  });
}
}
