/*
 * Deforms a mesh by the bones of its skeleton in fixed-point arithmetic. addTransform records
 * which vertex range follows which bone, and buildPalette reduces the records to distinct bone
 * pairs, so that a matrix is computed per pair rather than per vertex. getRenderVertexBuffer then
 * runs the chain: palette, root transform, fixed matrices, positions and, on request, normals.
 * Stale flags on bone nodes, palette entries and the mesh itself say what is due.
 * updateSkinningFlags has to read the bones' changed flags before boneMatrix clears them, and the
 * skinning loops skip the vertices of entries that are up to date.
 */
#include "engine3d/geometry/CkvSkinnedMesh.h"

#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvFamilySupport.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvTransform.h"

namespace {
// Keeps the first vertex and the count of a record within the 16-bit fields of SkvBoneData.
constexpr int32_t kVertexLimit = 65535;
// 1e36: larger than any scale a pose can ask for, so the first pass sets it.
constexpr uint32_t kInitialFixedScaleBits = 0x7B4097CEu;
// Keeps every fixed-point product sum inside 32 bits for coordinates up to the
// positions' largest magnitude; the margin covers the rounding of the conversion.
constexpr float kFixedRange = 32000.0f;
// Room for the pose to grow a little before the scale has to shrink, which would force every entry
// to be converted again.
constexpr float kExtentMargin = 1.25f;

float absf(float f) { return kvBitsFloat(kvFloatAbsBits(f)); }

// Products and sums wrap as on the 32-bit integer unit the skinning was made for.
inline int32_t mulWrap(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t addWrap(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Sets the bottom row of a column-major matrix to 0 0 0 1. The elements are written directly, so
// classify has to follow.
void forceAffineBottom(CkvMatrix& m) {
  m.m[3] = 0.0f;
  m.m[7] = 0.0f;
  m.m[11] = 0.0f;
  m.m[15] = 1.0f;
  m.classify();
}
}  // namespace

// checkRootTransform compares the base with this scale and bias and returns early on a match, so
// they must describe the state in which m_rootMatrix starts.
CkvSkinnedMesh::CkvSkinnedMesh()
    : m_fixedScale(kvBitsFloat(kInitialFixedScaleBits)), m_maxExtent(0.0f), m_paletteBuilt(0), m_matricesStale(1),
      m_positionsStale(1), m_normalsDone(0), m_skinned(nullptr), m_rootScale(1.0f), m_rootBias{0.0f, 0.0f, 0.0f} {}

CkvSkinnedMesh::~CkvSkinnedMesh() { kvReleaseRef(m_skinned); }

// The skeleton's root counts as a bone too. Without a skeleton, or for a null node, the answer is
// false.
bool CkvSkinnedMesh::isInSkeleton(const CkvNode* node) const {
  const CkvNode* skeleton = getSkeleton();
  return skeleton && node && (node == skeleton || node->isDescendantOf(skeleton));
}

// Takes a plain group that has no parent and does not contain this mesh; attaching one that does
// would close a loop in the scene tree.
void CkvSkinnedMesh::setSkeleton(CkvGroup* group) {
  if (!group) kvLeave(KV_ERR_NULL_POINTER);
  if (group->getClassID() != KV_CLASS_GROUP) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  if (group->getParent()) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  if (isDescendantOf(group)) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  group->insertAsFirstChild(this);
  m_paletteBuilt = 0;
  m_positionsStale = 1;
}

// The bone's position at the time of this call becomes its rest pose, so the skeleton must already
// be attached and posed.
void CkvSkinnedMesh::addTransform(CkvNode* bone, int32_t weight, int32_t firstVertex, int32_t vertexCount) {
  if (!bone) kvLeave(KV_ERR_NULL_POINTER);
  if (weight < 1) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  if (!isInSkeleton(bone)) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  if (vertexCount < 1) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  // Added in 64 bits, since two large int32 values could overflow before the comparison.
  if (firstVertex < 0 || static_cast<int64_t>(firstVertex) + vertexCount > kVertexLimit) kvLeave(KV_ERR_RANGE);
  CkvMatrix atRest;
  // Maps mesh coordinates to the bone's own. boneMatrix later multiplies it by the way back in the
  // current pose.
  getTransformTo(bone, atRest);
  forceAffineBottom(atRest);
  int32_t node = -1;
  // One node serves all records of a bone, so its matrix is computed once however many vertex
  // ranges it has.
  for (int32_t i = 0; i < m_boneNodes.count() && node < 0; ++i)
    if (m_boneNodes[i].bone == bone) node = i;
  // Both lists have room before either changes, so a failure leaves them matching.
  m_boneData.resize(m_boneData.count() + 1);
  // Growing and then removing the last element keeps the capacity, so the append at the end has
  // its room before a node is added or pinned.
  m_boneData.removeLast();
  if (node < 0) {
    SkvBoneNode fresh;
    fresh.bone = bone;
    fresh.atRest = atRest;
    fresh.current.setIdentity();
    fresh.currentStale = 1;
    m_boneNodes.append(fresh);
    node = m_boneNodes.count() - 1;
    // The bone's path up to the skeleton must stay in place while the mesh uses it.
    for (CkvNode* n = bone; n; n = n->getParent()) {
      n->setPinned(true);
      if (n == getSkeleton()) break;
    }
  }
  // For a bone used before, the newer rest matrix replaces the earlier one, and getBoneTransform
  // returns it from then on.
  m_boneNodes[node].atRest = atRest;
  SkvBoneData data;
  data.weight = weight;
  data.firstVertex = static_cast<uint16_t>(firstVertex);
  data.vertexCount = static_cast<uint16_t>(vertexCount);
  data.boneNode = static_cast<uint16_t>(node);
  m_boneData.append(data);
  // A new record can change which bones a vertex keeps, so the palette has to be built anew.
  m_paletteBuilt = 0;
  m_positionsStale = 1;
}

// Done when the palette is built rather than in addTransform, which does not compare the range
// with the vertex buffer. A mesh without a buffer counts as having 0 vertices, so any record
// fails.
void CkvSkinnedMesh::checkTransformRanges() const {
  const int32_t count = m_vertexBuffer ? m_vertexBuffer->getVertexCount() : 0;
  for (int32_t i = 0; i < m_boneData.count(); ++i) {
    const SkvBoneData& d = m_boneData[i];
    if (d.firstVertex >= count || d.vertexCount == 0 || d.firstVertex + d.vertexCount > count)
      kvLeave(KV_ERR_ILLEGAL_STATE);
  }
}

// Picks at most two records for a vertex, as indices into m_boneData. The first two that cover it
// are taken as they come; a later one gets in if it outweighs the heaviest so far. Weights 2, 5, 7
// first keep 2 and 5, then 7 replaces 2, leaving slot 0 with 7 and slot 1 with 5.
void CkvSkinnedMesh::selectBones(int32_t v, uint16_t out[2]) const {
  out[0] = kNoBone;
  out[1] = kNoBone;
  int32_t kept = 0;
  int32_t runningMax = 0;
  for (int32_t i = 0; i < m_boneData.count(); ++i) {
    const SkvBoneData& d = m_boneData[i];
    if (v < d.firstVertex || v >= d.firstVertex + d.vertexCount) continue;
    if (kept < 2) {
      out[kept++] = static_cast<uint16_t>(i);
      if (d.weight > runningMax) runningMax = d.weight;
      continue;
    }
    if (d.weight <= runningMax) continue;
    // Replaces the lighter of the two (the first when they weigh the same).
    const int32_t slot = m_boneData[out[1]].weight < m_boneData[out[0]].weight ? 1 : 0;
    out[slot] = static_cast<uint16_t>(i);
    runningMax = d.weight;
  }
}

// Gives each vertex an entry number and each distinct pair of bone and weight one entry. Without
// base positions it does nothing.
void CkvSkinnedMesh::buildPalette() {
  CkvVertexBuffer* base = m_vertexBuffer;
  if (!base || !base->positions()) return;
  const int32_t count = base->getVertexCount();
  // Built without a skeleton too, and again when the vertex count moved, so the
  // per-vertex list always covers the vertices being skinned.
  if (m_paletteBuilt && m_vertexPalette.count() == count) return;
  checkTransformRanges();
  m_palette.clear();
  // Entry 0 stands for vertices that no bone covers: its matrix is just the root transform. Other
  // entries start as copies of it, already marked stale.
  SkvPaletteEntry none;
  none.boneData[0] = kNoBone;
  none.boneData[1] = kNoBone;
  none.matrix.setIdentity();
  none.normalizer = 1.0f;
  none.positionsStale = 1;
  none.normalsStale = 1;
  for (int k = 0; k < 12; ++k) none.fixed[k] = 0;
  m_palette.append(none);
  m_vertexPalette.resizeExact(count);
  for (int32_t v = 0; v < count; ++v) m_vertexPalette[v] = 0;
  for (int32_t v = 0; v < count; ++v) {
    uint16_t chosen[2];
    selectBones(v, chosen);
    if (chosen[0] == kNoBone) continue;
    // Summed in 64 bits because two int32 weights can exceed the 32-bit range.
    int64_t sum = m_boneData[chosen[0]].weight;
    if (chosen[1] != kNoBone) sum += m_boneData[chosen[1]].weight;
    int32_t found = -1;
    // Starts at 1, since entry 0 is not for vertices with bones. Two records match when they are
    // the same, or have equal weight and bone though their vertex ranges differ. The slots are
    // compared in order, so the same two bones swapped make another entry.
    for (int32_t e = 1; e < m_palette.count() && found < 0; ++e) {
      bool match = true;
      for (int s = 0; s < 2 && match; ++s) {
        const uint16_t a = m_palette[e].boneData[s];
        const uint16_t b = chosen[s];
        if (a == b) continue;
        match = a != kNoBone && b != kNoBone && m_boneData[a].weight == m_boneData[b].weight &&
                m_boneData[a].boneNode == m_boneData[b].boneNode;
      }
      if (match) found = e;
    }
    if (found < 0) {
      SkvPaletteEntry entry = none;
      entry.boneData[0] = chosen[0];
      entry.boneData[1] = chosen[1];
      // Turns weights into shares: weights 1 and 3 give 0.25, so the shares are 0.25 and 0.75. A
      // single bone of weight 3 gets a share of 1.
      entry.normalizer = sum > 0 ? 1.0f / static_cast<float>(sum) : 1.0f;
      m_palette.append(entry);
      found = m_palette.count() - 1;
    }
    m_vertexPalette[v] = static_cast<uint16_t>(found);
  }
  // The entries are new and have no matrices yet, so everything computed from them is due again.
  m_paletteBuilt = 1;
  m_matricesStale = 1;
  m_positionsStale = 1;
  m_normalsDone = 0;
}

// The root matrix turns stored integers into mesh coordinates, scale first and then bias: 100 with
// scale 0.5 and bias 10 becomes 60. It is a factor of each palette matrix, so a change makes all
// entries stale. It must run after buildPalette, whose entries it marks.
void CkvSkinnedMesh::checkRootTransform(const CkvVertexBuffer* base) {
  if (base->positionScale() == m_rootScale && !CkvVector3D::differs(base->positionBias(), m_rootBias)) return;
  m_rootScale = base->positionScale();
  m_rootBias = base->positionBias();
  CkvMatrix scale;
  scale.makeScale(m_rootScale, m_rootScale, m_rootScale);
  m_rootMatrix.makeTranslation(m_rootBias);
  m_rootMatrix.postMultiply(scale);
  for (int32_t e = 0; e < m_palette.count(); ++e) {
    m_palette[e].positionsStale = 1;
    m_palette[e].normalsStale = 1;
  }
  m_matricesStale = 1;
}

// Gives the movement of a bone since its rest pose, in mesh coordinates. A bone that has not moved
// gives the identity, up to rounding. The result is kept until currentStale is set.
const CkvMatrix& CkvSkinnedMesh::boneMatrix(int32_t index) {
  SkvBoneNode& node = m_boneNodes[index];
  if (node.currentStale) {
    CkvMatrix now;
    node.bone->getTransformTo(this, now);
    now.postMultiply(node.atRest);
    node.current = now;
    node.currentStale = 0;
    // Clears the whole path up to the mesh, including parents shared with other bones. That loses
    // nothing as long as updateSkinningFlags has marked those other bones stale beforehand.
    for (CkvNode* n = node.bone; n && n != this; n = n->getParent()) n->clearChanged();
  }
  return node.current;
}

// Blends the two bone matrices by their shares; with weights 1 and 3 that is 0.25 of the first
// plus 0.75 of the second. A single bone needs no scaling.
void CkvSkinnedMesh::computePaletteMatrix(SkvPaletteEntry& e) {
  CkvMatrix m;
  if (e.boneData[0] == kNoBone) {
    m.setIdentity();
  } else if (e.boneData[1] == kNoBone) {
    m = boneMatrix(m_boneData[e.boneData[0]].boneNode);
  } else {
    const SkvBoneData& d0 = m_boneData[e.boneData[0]];
    const SkvBoneData& d1 = m_boneData[e.boneData[1]];
    m = boneMatrix(d0.boneNode);
    m.preScaleUniform(static_cast<float>(d0.weight) * e.normalizer);
    CkvMatrix second = boneMatrix(d1.boneNode);
    second.preScaleUniform(static_cast<float>(d1.weight) * e.normalizer);
    m.add(second);
    // Scaling and adding need not leave the bottom row at exactly 0 0 0 1, so it is set again.
    forceAffineBottom(m);
  }
  // Multiplied on the right, so the stored integers are decoded before any bone moves them.
  m.postMultiply(m_rootMatrix);
  e.matrix = m;
}

// Stores the upper three rows column by column, with the translation in fixed[9] to fixed[11].
// Values carry the common scale and 16 fractional bits: 0.5 at scale 100 becomes 50 * 65536 =
// 3276800.
void CkvSkinnedMesh::convertFixed(SkvPaletteEntry& e) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 3; ++r)
      e.fixed[c * 3 + r] = kvFloatToInt(e.matrix.m[c * 4 + r] * m_fixedScale * 65536.0f + 0.5f);
  // Also reached for entries whose matrix did not change when the common scale did. Their vertices
  // are still in the old scale and have to be written again.
  e.positionsStale = 1;
  e.normalsStale = 1;
}

// Recomputes the stale matrices and picks one scale for all, so that results fit 16 bits. The
// scale can shrink but not grow here, which keeps the vertices of untouched entries valid between
// poses.
void CkvSkinnedMesh::updateFixedMatrices(int32_t maxMagnitude) {
  m_maxExtent = 0.0f;
  const float magnitude = static_cast<float>(maxMagnitude);
  for (int32_t i = 0; i < m_palette.count(); ++i) {
    SkvPaletteEntry& e = m_palette[i];
    if (!e.positionsStale) continue;
    computePaletteMatrix(e);
    for (int r = 0; r < 3; ++r) {
      const float* m = e.matrix.m;
      // Upper bound for a result coordinate when each input is at most magnitude: absolute row sum
      // 2, magnitude 100 and translation 56 give 256. With the margin m_maxExtent becomes 320 and
      // the scale 32000 / 320 = 100. A further entry reaching 300 stays below 320 and still fits,
      // at 30000.
      const float extent = (absf(m[r]) + absf(m[4 + r]) + absf(m[8 + r])) * magnitude + absf(m[12 + r]);
      if (extent > m_maxExtent) m_maxExtent = kExtentMargin * extent;
    }
  }
  m_matricesStale = 0;
  bool all = false;
  // An extent of zero has no scale of its own and would divide by zero, so the old scale stays.
  if (m_maxExtent != 0.0f) {
    const float candidate = kFixedRange / m_maxExtent;
    if (candidate < m_fixedScale) {
      m_fixedScale = candidate;
      all = true;
    }
  }
  for (int32_t i = 0; i < m_palette.count(); ++i)
    if (all || m_palette[i].positionsStale) convertFixed(m_palette[i]);
}

// Writes the vertices whose entry is stale. The others keep what an earlier call wrote, so out
// must be the same array from call to call.
void CkvSkinnedMesh::skinPositions(const CkvVertexArray* in, CkvVertexArray* out) {
  const int32_t count = in->getVertexCount();
  const uint16_t* entryOf = m_vertexPalette.data();
  const SkvPaletteEntry* palette = m_palette.data();
  int16_t* o = out->data16();
  // The same loop for byte and short positions.
  auto skin = [&](auto* p) {
    for (int32_t v = 0; v < count; ++v, p += 3, o += 3) {
      const SkvPaletteEntry& e = palette[entryOf[v]];
      if (!e.positionsStale) continue;
      const int32_t* f = e.fixed;
      for (int r = 0; r < 3; ++r)
        o[r] = static_cast<int16_t>(
            addWrap(addWrap(addWrap(mulWrap(f[r], p[0]), mulWrap(f[3 + r], p[1])), mulWrap(f[6 + r], p[2])), f[9 + r]) >>
            16);
    }
  };
  if (in->getComponentSize() == 1) skin(in->data8());
  else skin(in->data16());
}

// Reuses the position matrices without their translation. Those were scaled for inputs up to
// positionMax, so the normals are brought near that size. The results are not brought to unit
// length here.
void CkvSkinnedMesh::skinNormals(CkvVertexArray* in, CkvVertexArray* out, int32_t positionMax) {
  // Kept in 64 bits so that the left shifts in the second search cannot overflow.
  const int64_t normalMax = in->updateBounds();
  int32_t shiftDown = 0;
  while (shiftDown < 31 && (normalMax >> shiftDown) > positionMax) ++shiftDown;
  // Small normals are shifted up for precision: maximum 127 against 1000 gives 2, as 508 is below
  // 1000 and 1016 is not. For large ones the matrix is shifted down instead: 127 against 30 gives
  // 3, as 127 >> 3 is 15.
  int32_t shiftUp = 0;
  while (shiftUp < 32 && (normalMax << (shiftUp + 1)) < positionMax) ++shiftUp;
  const int32_t count = in->getVertexCount();
  int16_t* o = out->data16();
  for (int32_t v = 0; v < count; ++v, o += 3) {
    const SkvPaletteEntry& e = m_palette[m_vertexPalette[v]];
    // normalsStale is separate because a call without normals brings the positions up to date and
    // leaves the normals owed.
    if (!e.positionsStale && !e.normalsStale) continue;
    int32_t n[3];
    for (int k = 0; k < 3; ++k) n[k] = in->getComponent(v, k);
    for (int r = 0; r < 3; ++r) {
      int32_t sum = 0;
      // The count reaches 32 when all normals are zero and the positions are not. A 32-bit shift
      // by 32 is undefined, and the sum is zero anyway.
      if (shiftUp < 32) {
        for (int k = 0; k < 3; ++k)
          sum = addWrap(sum, mulWrap(e.fixed[k * 3 + r] >> shiftDown,
                                     static_cast<int32_t>(static_cast<uint32_t>(n[k]) << shiftUp)));
      }
      o[r] = static_cast<int16_t>(sum >> 16);
    }
  }
}

CkvVertexBuffer* CkvSkinnedMesh::getRenderVertexBuffer(bool withNormals) {
  // Normals count as missing work only if the caller asks for them.
  if (!m_positionsStale && !(withNormals && !m_normalsDone) && m_skinned) return m_skinned;
  CkvVertexBuffer* base = m_vertexBuffer;
  if (!base || !base->positions()) kvLeave(KV_ERR_ILLEGAL_STATE);
  CkvVertexArray* basePositions = base->positions();
  const int32_t count = basePositions->getVertexCount();
  // The result lives in a buffer of its own, so the base keeps the rest positions that each new
  // pose starts from.
  if (!m_skinned) kvAssignRef(m_skinned, new CkvVertexBuffer());
  // A base whose vertex count moved gets new result arrays rather than writes
  // past the old ones.
  if (m_skinned->positions() && m_skinned->positions()->getVertexCount() != count) {
    kvReleaseRef(m_skinned);
    kvAssignRef(m_skinned, new CkvVertexBuffer());
  }
  if (!m_skinned->positions()) {
    CkvVertexArray* positions = new CkvVertexArray();
    kvCleanupPush(positions);
    // Two bytes per component even for byte positions, since skinned coordinates use the range up
    // to 32000.
    positions->setup(count, basePositions->getComponentCount(), 2);
    kvCleanupPop(positions);
    const float bias[3] = {base->positionBias().x, base->positionBias().y, base->positionBias().z};
    // A reference held across setPositions, so that the guard frees the array if the buffer
    // refuses it and otherwise leaves it to the buffer.
    positions->addRef();
    struct Release {
      CkvVertexArray* a;
      ~Release() { a->release(); }
    } guard{positions};
    m_skinned->setPositions(positions, base->positionScale(), 3, bias);
    // Bones do not affect colors and texture coordinates, so the base's arrays are shared rather
    // than copied.
    m_skinned->setColors(base->colors());
    for (int32_t u = 0; u < 2; ++u) {
      const CkvVector3D& tb = base->texCoordBias(u);
      const float texBias[3] = {tb.x, tb.y, tb.z};
      m_skinned->setTexCoords(u, base->texCoords(u), base->texCoordScale(u), 3, texBias);
    }
  }
  m_skinned->setDefaultColor(base->getDefaultColor());
  // The order matters: the palette must exist before the root transform can mark its entries, and
  // both must be settled before the matrices are computed.
  buildPalette();
  checkRootTransform(base);
  const int32_t positionMax = basePositions->updateBounds();
  const float scaleBefore = m_fixedScale;
  if (m_matricesStale || m_positionsStale) updateFixedMatrices(positionMax);
  skinPositions(basePositions, m_skinned->positions());
  m_skinned->positions()->markChanged();
  // Undoes the fixed scale for whoever reads the buffer. The bias is zero because the base's bias
  // is already part of the matrices.
  m_skinned->setPositionScaleBias(1.0f / m_fixedScale, CkvVector3D{0.0f, 0.0f, 0.0f});
  // Normals are skinned if there is one for each position; otherwise the buffer is returned
  // without new ones.
  if (withNormals && base->normals() && base->normals()->getVertexCount() == count) {
    m_normalsDone = 1;
    if (!m_skinned->normals()) {
      CkvVertexArray* normals = new CkvVertexArray();
      kvCleanupPush(normals);
      normals->setup(count, 3, 2);
      kvCleanupPop(normals);
      normals->addRef();
      struct Release {
        CkvVertexArray* a;
        ~Release() { a->release(); }
      } guard{normals};
      m_skinned->setNormals(normals);
    }
    skinNormals(base->normals(), m_skinned->normals(), positionMax);
    m_skinned->normals()->markChanged();
    // Cleared in this branch alone, so poses skinned without normals stay marked until normals are
    // asked for.
    for (int32_t e = 0; e < m_palette.count(); ++e) m_palette[e].normalsStale = 0;
  }
  m_positionsStale = 0;
  // Cleared after both passes have read the flags. If anything above leaves, they stay set and the
  // work is repeated.
  for (int32_t e = 0; e < m_palette.count(); ++e) m_palette[e].positionsStale = 0;
  // The result's position scale depends on m_fixedScale, so a new one is reported as a change of
  // the transform.
  if (m_fixedScale != scaleBefore) transformChanged();
  return m_skinned;
}

// Carries movement of the skeleton into the stale flags. A change anywhere between bone and mesh
// counts, since it moves the bone just as well.
void CkvSkinnedMesh::updateSkinningFlags() {
  for (int32_t i = 0; i < m_boneNodes.count(); ++i) {
    SkvBoneNode& node = m_boneNodes[i];
    for (CkvNode* n = node.bone; n && n != this; n = n->getParent()) {
      if (n->transformFlags() & CkvTransformable::CHANGED) {
        node.currentStale = 1;
        break;
      }
    }
  }
  // A bone node still stale here has not been recomputed since it moved (or
  // since it was made), so the entries that use it are due in any case.
  for (int32_t e = 0; e < m_palette.count(); ++e) {
    SkvPaletteEntry& entry = m_palette[e];
    for (int s = 0; s < 2; ++s) {
      const uint16_t d = entry.boneData[s];
      if (d != kNoBone && m_boneNodes[m_boneData[d].boneNode].currentStale) {
        entry.positionsStale = 1;
        entry.normalsStale = 1;
        m_matricesStale = 1;
      }
    }
  }
  if (m_matricesStale) m_positionsStale = 1;
  // Reset each time, so the next request for normals goes through the update; entries without
  // stale flags are still skipped there.
  m_normalsDone = 0;
}

// With either array null it only counts, so a caller can ask for the size first and fetch
// afterwards. The palette is built on demand, so the answer reflects the records a vertex has
// kept, not all that cover it.
int32_t CkvSkinnedMesh::getBoneVertices(CkvNode* bone, int32_t indicesLength, int32_t* indices,
                                        int32_t weightsLength, float* weights) {
  if (!bone) kvLeave(KV_ERR_NULL_POINTER);
  if (!isInSkeleton(bone)) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  if (!m_vertexBuffer || !m_vertexBuffer->positions()) return 0;
  buildPalette();
  int32_t count = 0;
  for (int32_t v = 0; v < m_vertexPalette.count(); ++v) {
    const SkvPaletteEntry& e = m_palette[m_vertexPalette[v]];
    for (int s = 0; s < 2; ++s) {
      const uint16_t d = e.boneData[s];
      if (d == kNoBone || m_boneNodes[m_boneData[d].boneNode].bone != bone) continue;
      ++count;
      if (indices && weights) {
        // Checked as each result is found, so arrays that are too short already hold the earlier
        // results when the call leaves.
        if (count > indicesLength || count > weightsLength) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
        indices[count - 1] = v;
        // The share of the bone, not the weight given to addTransform: weight 3 beside weight 1 is
        // reported as 0.75.
        weights[count - 1] = static_cast<float>(m_boneData[d].weight) * e.normalizer;
      }
    }
  }
  return count;
}

// Gives the rest matrix stored by addTransform, not the current pose. For a bone of the skeleton
// without any record it returns false and leaves out untouched.
bool CkvSkinnedMesh::getBoneTransform(CkvNode* bone, CkvMatrix* out) {
  if (!bone) kvLeave(KV_ERR_NULL_POINTER);
  if (!isInSkeleton(bone)) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  if (!out) kvLeave(KV_ERR_NULL_POINTER);
  for (int32_t i = 0; i < m_boneNodes.count(); ++i) {
    if (m_boneNodes[i].bone == bone) {
      *out = m_boneNodes[i].atRest;
      return true;
    }
  }
  return false;
}

// The skeleton is animated before the mesh's own references, and the smaller validity is passed
// on.
int32_t CkvSkinnedMesh::animateReferences(int32_t worldTime, int32_t validity, int32_t stamp) {
  if (CkvNode* skeleton = getSkeleton()) {
    const int32_t v = skeleton->animate(worldTime, stamp);
    if (v < validity) validity = v;
  }
  return CkvMesh::animateReferences(worldTime, validity, stamp);
}

SkvReference CkvSkinnedMesh::getReference(int32_t index) {
  // The skeleton takes index 0, so the base class is asked with the index less 1.
  if (index == 0) return SkvReference::of(getSkeleton());
  return CkvMesh::getReference(index - 1);
}

// The lists index each other, vertices to entries to records to bone nodes, so they are emptied
// together.
void CkvSkinnedMesh::clearLists() {
  m_boneNodes.clear();
  m_boneData.clear();
  m_palette.clear();
  m_vertexPalette.clear();
  m_paletteBuilt = 0;
  m_positionsStale = 1;
}

void CkvSkinnedMesh::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvMesh::readFrom(in);
  CkvGroup* skeleton = static_cast<CkvGroup*>(in->readReferenceOfClass(KV_CLASS_GROUP));
  // Attached before any record is read, because addTransform accepts only bones inside the
  // skeleton. A null reference is refused here.
  setSkeleton(skeleton);
  // 16 bytes per record: the bone reference and the three 32-bit values read in the loop.
  const uint32_t count = in->readElementCount(16);
  // The count was checked against the bytes left: room for every bone and its
  // node at once, rather than growing both lists bone by bone.
  const int32_t bones = static_cast<int32_t>(count);
  if (m_boneData.capacity() - m_boneData.count() < bones) m_boneData.setCapacity(m_boneData.count() + bones);
  if (m_boneNodes.capacity() - m_boneNodes.count() < bones) m_boneNodes.setCapacity(m_boneNodes.count() + bones);
  for (uint32_t i = 0; i < count; ++i) {
    CkvNode* node = static_cast<CkvNode*>(in->readNodeReference(false));
    // Values of 2^31 and above turn negative, which addTransform refuses.
    const int32_t first = static_cast<int32_t>(in->readUInt32());
    const int32_t vertices = static_cast<int32_t>(in->readUInt32());
    const int32_t weight = in->readInt32();
    addTransform(node, weight, first, vertices);
  }
}

// The copy gets a skeleton of its own, so posing one mesh does not move the other.
CkvObject3D* CkvSkinnedMesh::duplicate() {
  return kvDuplicateAs<CkvSkinnedMesh>([this](CkvSkinnedMesh* copy) {
    copyMeshInto(copy);
    CkvNode* source = getSkeleton();
    if (source) {
      CkvGroup* skeleton = static_cast<CkvGroup*>(source->duplicate());
      kvCleanupPush(skeleton);
      // setSkeleton refuses a group that has a parent.
      skeleton->detachFromParent();
      kvCleanupPop(skeleton);
      // Held while it is attached, so a refusal frees it.
      skeleton->addRef();
      struct Release {
        CkvGroup* g;
        ~Release() { g->release(); }
      } guard{skeleton};
      copy->setSkeleton(skeleton);
      copy->clearLists();
      // Added again in the original order, because selectBones depends on it. Each bone is
      // replaced by the node at the same place in the copied skeleton.
      for (int32_t i = 0; i < m_boneData.count(); ++i) {
        const SkvBoneData& d = m_boneData[i];
        CkvNode* bone = CkvNode::correspondingNode(m_boneNodes[d.boneNode].bone, source, skeleton);
        copy->addTransform(bone, d.weight, d.firstVertex, d.vertexCount);
      }
    }
    CkvNode::remapAlignment(copy, this, copy);
  });
}

// ---- C interface ----

namespace {
CkvSkinnedMesh* skinOf(SkvHandle* handle) { return static_cast<CkvSkinnedMesh*>(CkvObject3D::fromHandle(handle)); }

// The class is tested before the cast, which checks nothing at run time.
CkvGroup* skeletonArgument(SkvHandle* handle) {
  CkvRefCount* object = kvHandleObject(handle);
  if (!object) kvLeave(KV_ERR_NULL_POINTER);
  if (object->getClassID() != KV_CLASS_GROUP) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  return static_cast<CkvGroup*>(static_cast<IkvSerializable*>(object));
}

// Null is passed on rather than refused, and the mesh methods then report it as a null pointer.
CkvNode* boneArgument(SkvHandle* handle) {
  CkvRefCount* object = kvHandleObject(handle);
  if (!object) return nullptr;
  if (!kvIsNodeClass(object->getClassID())) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  return static_cast<CkvNode*>(static_cast<IkvSerializable*>(object));
}
}  // namespace

// These slots follow the mesh's own, and callers depend on their order.
void skinnedmesh_initialiseVtable(TkvOperation* table) {
  mesh_initialiseVtable(table);
  int32_t slot = KV_MESH_SLOT_END;
  table[slot++] = kvOp(&skinnedmesh_initializeMultiSubmesh);
  table[slot++] = kvOp(&skinnedmesh_initializeSingleSubmesh);
  table[slot++] = kvOp(&skinnedmesh_getSkeleton);
  table[slot++] = kvOp(&skinnedmesh_addTransform);
  table[slot++] = kvOp(&skinnedmesh_getBoneVertices);
  table[slot++] = kvOp(&skinnedmesh_getBoneTransform);
}

extern "C" {

uint32_t skinnedmesh_create(SkvHandle** out) { return kvCreateThroughFactory(KV_CLASS_SKINNED_MESH, out); }

uint32_t skinnedmesh_initializeMultiSubmesh(SkvHandle* self, SkvHandle* vertexBuffer, int32_t submeshCount,
                                            SkvHandle* const* indexBuffers, int32_t appearanceCount,
                                            SkvHandle* const* appearances, SkvHandle* skeleton) {
  // The mesh part runs first and reports its own error. If the skeleton is refused afterwards, the
  // mesh part has already taken effect.
  const uint32_t rc =
      mesh_initializeMultiSubmesh(self, vertexBuffer, submeshCount, indexBuffers, appearanceCount, appearances);
  if (rc != 0) return rc;
  return kvTrap([&] { skinOf(self)->setSkeleton(skeletonArgument(skeleton)); });
}

uint32_t skinnedmesh_initializeSingleSubmesh(SkvHandle* self, SkvHandle* vertexBuffer, SkvHandle* indexBuffer,
                                             SkvHandle* appearance, SkvHandle* skeleton) {
  const uint32_t rc = mesh_initializeSingleSubmesh(self, vertexBuffer, indexBuffer, appearance);
  if (rc != 0) return rc;
  return kvTrap([&] { skinOf(self)->setSkeleton(skeletonArgument(skeleton)); });
}

uint32_t skinnedmesh_getSkeleton(SkvHandle* self, SkvHandle** out) {
  return kvTrap([&] { return kvWrapHandle(skinOf(self)->getSkeleton(), out); });
}

uint32_t skinnedmesh_addTransform(SkvHandle* self, SkvHandle* bone, int32_t weight, int32_t firstVertex,
                                  int32_t vertexCount) {
  return kvTrap([&] { skinOf(self)->addTransform(boneArgument(bone), weight, firstVertex, vertexCount); });
}

uint32_t skinnedmesh_getBoneVertices(SkvHandle* self, SkvHandle* bone, int32_t indicesLength, int32_t* indices,
                                     int32_t weightsLength, float* weights, int32_t* outCount) {
  return kvTrap([&] {
    const int32_t n = skinOf(self)->getBoneVertices(boneArgument(bone), indicesLength, indices, weightsLength, weights);
    if (outCount) *outCount = n;
  });
}

uint32_t skinnedmesh_getBoneTransform(SkvHandle* self, SkvHandle* bone, SkvHandle* transform) {
  return kvTrap([&] {
    CkvNode* b = boneArgument(bone);
    CkvRefCount* t = kvHandleObject(transform);
    if (t && t->getClassID() != KV_CLASS_TRANSFORM) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    // A null transform goes on as a null target, so errors about the bone are reported before it.
    CkvMatrix* target = t ? &static_cast<CkvTransform*>(static_cast<IkvSerializable*>(t))->matrix() : nullptr;
    skinOf(self)->getBoneTransform(b, target);
  });
}
}
