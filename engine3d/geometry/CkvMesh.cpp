/*
 * Manages a vertex buffer and two parallel arrays, in which entry i of each makes up submesh i,
 * and answers picking queries from that data. initialize(), readMeshFrom() and copyMeshInto() each
 * size both arrays alike, null every slot and then take counted references, which
 * releaseSubmeshes() gives back. Picking fetches its vertices through the virtual
 * getRenderVertexBuffer(), so a derived class can substitute its own. The C functions turn handles
 * into class-checked objects before they change the mesh.
 */
#include "engine3d/geometry/CkvMesh.h"

#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/appearance/CkvTexture2D.h"
#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvFamilySupport.h"

CkvMesh::CkvMesh() : m_vertexBuffer(nullptr) {}

CkvMesh::~CkvMesh() {
  releaseSubmeshes();
  kvReleaseRef(m_vertexBuffer);
}

// Passes null entries to kvReleaseRef as well, since an appearance may be absent. Clearing the
// arrays afterwards keeps a released pointer from being released again.
void CkvMesh::releaseSubmeshes() {
  for (int32_t i = 0; i < m_indexBuffers.count(); ++i) kvReleaseRef(m_indexBuffers[i]);
  for (int32_t i = 0; i < m_appearances.count(); ++i) kvReleaseRef(m_appearances[i]);
  m_indexBuffers.clear();
  m_appearances.clear();
}

// Returns the stored buffer whether or not normals are asked for. As pickNormal() and
// pickTexCoord() call this, they too leave with an illegal state when there are no positions.
CkvVertexBuffer* CkvMesh::getRenderVertexBuffer(bool) {
  if (!m_vertexBuffer || !m_vertexBuffer->positions()) kvLeave(KV_ERR_ILLEGAL_STATE);
  return m_vertexBuffer;
}

void CkvMesh::initialize(CkvVertexBuffer* vertexBuffer, int32_t submeshCount, CkvIndexBuffer* const* indexBuffers,
                         int32_t appearanceCount, CkvObject3D* const* appearances) {
  if (submeshCount < 1) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  // Surplus appearances are allowed and ignored: with 2 submeshes and 3 appearances the third is
  // never read. Without an array the count does not matter.
  if (appearances && appearanceCount < submeshCount) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  kvAssignRef(m_vertexBuffer, vertexBuffer);
  // A second initialisation lets go of the submeshes of the first; keeping their
  // references would leak them.
  releaseSubmeshes();
  m_indexBuffers.resizeExact(submeshCount);
  m_appearances.resizeExact(submeshCount);
  // All slots are nulled before the first reference is taken, because the next loop can leave
  // halfway and releaseSubmeshes() will later walk every slot.
  for (int32_t i = 0; i < submeshCount; ++i) {
    m_indexBuffers[i] = nullptr;
    m_appearances[i] = nullptr;
  }
  for (int32_t i = 0; i < submeshCount; ++i) {
    if (!indexBuffers[i]) kvLeave(KV_ERR_NULL_POINTER);
    kvAssignRef(m_indexBuffers[i], indexBuffers[i]);
    if (appearances) kvAssignRef(m_appearances[i], appearances[i]);
  }
}

// A null appearance is accepted and takes the submesh out of drawing and picking.
void CkvMesh::setAppearance(int32_t index, CkvObject3D* appearance) {
  if (index < 0 || index >= m_appearances.count()) kvLeave(KV_ERR_RANGE);
  kvAssignRef(m_appearances[index], appearance);
}

// Returns the smallest validity met. Given 100, a vertex buffer answering 40 and an appearance
// answering 70, the result is 40. Index buffers are not animated.
int32_t CkvMesh::animateReferences(int32_t worldTime, int32_t validity, int32_t stamp) {
  if (m_vertexBuffer) {
    const int32_t v = m_vertexBuffer->animate(worldTime, stamp);
    if (v < validity) validity = v;
  }
  for (int32_t i = 0; i < m_appearances.count(); ++i) {
    if (!m_appearances[i]) continue;
    const int32_t v = m_appearances[i]->animate(worldTime, stamp);
    if (v < validity) validity = v;
  }
  return validity;
}

// Each array is announced by an arrayNext entry just before it. The mesh uses indices 0 to 4, so
// the node's own references start at 5.
SkvReference CkvMesh::getReference(int32_t index) {
  switch (index) {
    case 0: return SkvReference::of(m_vertexBuffer);
    case 1: return SkvReference::arrayNext();
    case 2: return SkvReference::ofArray(m_indexBuffers);
    case 3: return SkvReference::arrayNext();
    case 4: return SkvReference::ofArray(m_appearances);
    default: return CkvNode::getReference(index - 5);
  }
}

// u and v weight the first two vertices and the third gets 1 - u - v: u = v = 0.25 gives weights
// 0.25, 0.25 and 0.5.
CkvVector3D CkvMesh::pickNormal(int32_t i0, int32_t i1, int32_t i2, float u, float v) {
  CkvVertexBuffer* vb = getRenderVertexBuffer(false);
  const int32_t idx[3] = {i0, i1, i2};
  CkvVector3D p[3];
  CkvVector3D n;
  if (CkvVertexArray* normals = vb->normals()) {
    for (int k = 0; k < 3; ++k) {
      p[k] = {static_cast<float>(normals->getComponent(idx[k], 0)), static_cast<float>(normals->getComponent(idx[k], 1)),
              static_cast<float>(normals->getComponent(idx[k], 2))};
      // Normalised before blending, so that differing stored lengths do not distort the weights.
      CkvVector3D::normalize(p[k]);
    }
    n = {p[2].x + u * (p[0].x - p[2].x) + v * (p[1].x - p[2].x), p[2].y + u * (p[0].y - p[2].y) + v * (p[1].y - p[2].y),
         p[2].z + u * (p[0].z - p[2].z) + v * (p[1].z - p[2].z)};
  } else {
    CkvVertexArray* positions = vb->positions();
    for (int k = 0; k < 3; ++k)
      p[k] = {static_cast<float>(positions->getComponent(idx[k], 0)),
              static_cast<float>(positions->getComponent(idx[k], 1)),
              static_cast<float>(positions->getComponent(idx[k], 2))};
    // Both edges start at the third vertex. A bias on the positions would cancel in these
    // differences and a uniform positive scale would change only the length, so the stored values
    // serve as they are. Swapping i0 and i1 reverses the normal.
    const CkvVector3D a = {p[0].x - p[2].x, p[0].y - p[2].y, p[0].z - p[2].z};
    const CkvVector3D b = {p[1].x - p[2].x, p[1].y - p[2].y, p[1].z - p[2].z};
    CkvVector3D::cross(n, a, b);
  }
  CkvVector3D::normalize(n);
  return n;
}

// The cast is unchecked and so is the index. It holds because the loader and the C interface let
// only objects of the appearance class into the array.
CkvAppearance* CkvMesh::getSubmeshAppearance(int32_t index) const {
  return static_cast<CkvAppearance*>(m_appearances[index]);
}

void CkvMesh::pickTexCoord(int32_t submesh, int32_t unit, int32_t i0, int32_t i1, int32_t i2, float u, float v,
                           float* s, float* t) {
  *s = 0.0f;
  *t = 0.0f;
  CkvVertexBuffer* vb = getRenderVertexBuffer(false);
  // Neither submesh nor unit is range-checked here, so the caller has to pass valid ones.
  CkvAppearance* app = getSubmeshAppearance(submesh);
  CkvTexture2D* texture = app ? app->textures[unit] : nullptr;
  CkvVertexArray* coords = vb->texCoords(unit);
  if (!texture || !texture->getImage() || !coords) return;
  // The matrices combine so that a stored coordinate is scaled first, then biased, then put
  // through the texture's transform. A stored 128 with scale 1/256 and bias 0.25 reaches that
  // transform as 0.75.
  CkvMatrix scale;
  const float k = vb->texCoordScale(unit);
  scale.makeScale(k, k, k);
  CkvMatrix m;
  m.makeTranslation(vb->texCoordBias(unit));
  m.postMultiply(scale);
  m.preMultiply(texture->composite());
  const int32_t idx[3] = {i0, i1, i2};
  float p[3][4];
  for (int j = 0; j < 3; ++j) {
    // Coordinates with two components get 0 as their third.
    const float r = coords->getComponentCount() > 2 ? static_cast<float>(coords->getComponent(idx[j], 2)) : 0.0f;
    m.transform4(static_cast<float>(coords->getComponent(idx[j], 0)), static_cast<float>(coords->getComponent(idx[j], 1)),
                 r, 1.0f, p[j]);
  }
  // Blending comes before the division because the texture's transform may give the vertices
  // different w. If the first vertex has s = 1, w = 1 and the third s = 0, w = 3, then u = 0.5, v
  // = 0 gives 0.5 / 2 = 0.25; dividing at the vertices first would give 0.5.
  float q[4];
  for (int c = 0; c < 4; ++c) q[c] = p[2][c] + u * (p[0][c] - p[2][c]) + v * (p[1][c] - p[2][c]);
  *s = q[0] / q[3];
  *t = q[1] / q[3];
}

void CkvMesh::readMeshFrom(CkvSerializeBufferObjectsIn* in) {
  CkvVertexBuffer* vb = static_cast<CkvVertexBuffer*>(in->readReferenceOfClass(KV_CLASS_VERTEX_BUFFER));
  // A mesh record without a vertex buffer is refused before the old submeshes are released.
  if (!vb) kvLeave(KV_ERR_INVALID_DATA);
  kvAssignRef(m_vertexBuffer, vb);
  const uint32_t count = in->readElementCount(8);
  releaseSubmeshes();
  m_indexBuffers.resizeExact(static_cast<int32_t>(count));
  m_appearances.resizeExact(static_cast<int32_t>(count));
  // Nulled in advance for the same reason as in initialize(): a bad reference can end the next
  // loop early.
  for (int32_t i = 0; i < static_cast<int32_t>(count); ++i) {
    m_indexBuffers[i] = nullptr;
    m_appearances[i] = nullptr;
  }
  // The record alternates index buffer and appearance for each submesh. The index buffer is
  // required, whereas a null appearance is stored as it is.
  for (int32_t i = 0; i < static_cast<int32_t>(count); ++i) {
    CkvIndexBuffer* ib = static_cast<CkvTriangleStripArray*>(in->readReferenceOfClass(KV_CLASS_TRIANGLE_STRIP_ARRAY));
    if (!ib) kvLeave(KV_ERR_INVALID_DATA);
    kvAssignRef(m_indexBuffers[i], ib);
    CkvObject3D* app = static_cast<CkvObject3D*>(in->readReferenceOfClass(KV_CLASS_APPEARANCE));
    kvAssignRef(m_appearances[i], app);
  }
}

void CkvMesh::readFrom(CkvSerializeBufferObjectsIn* in) {
  // The node part precedes the mesh part in the stream, so it has to be consumed first.
  CkvNode::readFrom(in);
  readMeshFrom(in);
}

// Both meshes refer to the same buffers and appearances, so a change inside an appearance shows in
// both, while setAppearance() on one leaves the other alone. The copy's arrays are not released
// here, so it must be a fresh mesh without submeshes.
void CkvMesh::copyMeshInto(CkvMesh* copy) {
  CkvNode::duplicateNodeInto(copy, this);
  kvAssignRef(copy->m_vertexBuffer, m_vertexBuffer);
  const int32_t n = m_indexBuffers.count();
  copy->m_indexBuffers.resizeExact(n);
  copy->m_appearances.resizeExact(n);
  for (int32_t i = 0; i < n; ++i) {
    copy->m_indexBuffers[i] = nullptr;
    copy->m_appearances[i] = nullptr;
  }
  for (int32_t i = 0; i < n; ++i) {
    kvAssignRef(copy->m_indexBuffers[i], m_indexBuffers[i]);
    kvAssignRef(copy->m_appearances[i], m_appearances[i]);
  }
}

CkvObject3D* CkvMesh::duplicate() {
  return kvDuplicateAs<CkvMesh>([this](CkvMesh* copy) {
    copyMeshInto(copy);
    // copyMeshInto() does not include this step, so code that uses it on its own has to see to the
    // alignment itself.
    CkvNode::remapAlignment(copy, this, copy);
  });
}

// ---- C interface ----

void kvIndexBuffersOf(SkvHandle* const* handles, int32_t count, CkvArray<CkvIndexBuffer*>& out) {
  // A null handle still takes its slot, so positions in out match those in handles.
  out.resizeExact(count);
  for (int32_t i = 0; i < count; ++i)
    out[i] = kvArgumentOf<CkvTriangleStripArray>(handles[i], KV_CLASS_TRIANGLE_STRIP_ARRAY);
}

void kvAppearancesOf(SkvHandle* const* handles, int32_t count, CkvArray<CkvObject3D*>& out) {
  out.resizeExact(count);
  for (int32_t i = 0; i < count; ++i) out[i] = kvArgumentOf<CkvObject3D>(handles[i], KV_CLASS_APPEARANCE);
}

CkvVertexBuffer* kvVertexBufferArgument(SkvHandle* handle) {
  return kvArgumentOf<CkvVertexBuffer>(handle, KV_CLASS_VERTEX_BUFFER);
}

namespace {
// Does not check the class, unlike kvArgumentOf, so self has to be the handle of a mesh.
CkvMesh* meshOf(SkvHandle* handle) { return static_cast<CkvMesh*>(CkvObject3D::fromHandle(handle)); }
}  // namespace

void mesh_initialiseVtable(TkvOperation* table) {
  node_initialiseVtable(table);
  // The mesh operations follow the node's slots in this order, and KV_MESH_SLOT_END has to match
  // the slot after the last.
  int32_t slot = KV_NODE_SLOT_END;
  table[slot++] = kvOp(&mesh_initializeMultiSubmesh);
  table[slot++] = kvOp(&mesh_initializeSingleSubmesh);
  table[slot++] = kvOp(&mesh_getSubmeshCount);
  table[slot++] = kvOp(&mesh_getVertexBuffer);
  table[slot++] = kvOp(&mesh_getIndexBuffer);
  table[slot++] = kvOp(&mesh_getAppearance);
  table[slot++] = kvOp(&mesh_setAppearance);
}

extern "C" {

uint32_t mesh_create(SkvHandle** out) { return kvCreateThroughFactory(KV_CLASS_MESH, out); }

uint32_t mesh_initializeMultiSubmesh(SkvHandle* self, SkvHandle* vertexBuffer, int32_t submeshCount,
                                     SkvHandle* const* indexBuffers, int32_t appearanceCount,
                                     SkvHandle* const* appearances) {
  return kvTrap([&] {
    CkvVertexBuffer* vb = kvVertexBufferArgument(vertexBuffer);
    if (!vb) kvLeave(KV_ERR_NULL_POINTER);
    // The order of the tests decides the error: -1 submeshes is an illegal argument, 0 is reported
    // as a null pointer.
    if (submeshCount < 0) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    if (submeshCount == 0 || !indexBuffers) kvLeave(KV_ERR_NULL_POINTER);
    // A count of appearances without the array would be read from nowhere.
    if (!appearances && appearanceCount > 0) kvLeave(KV_ERR_NULL_POINTER);
    // These arrays hold plain pointers; the mesh takes its references in initialize(). Converting
    // every handle first means that one of the wrong class leaves the mesh untouched.
    CkvArray<CkvIndexBuffer*> ibs;
    kvIndexBuffersOf(indexBuffers, submeshCount, ibs);
    CkvArray<CkvObject3D*> apps;
    if (appearances && appearanceCount > 0) kvAppearancesOf(appearances, appearanceCount, apps);
    // An appearance array given with a count of 0 leaves apps empty and is passed as null, meaning
    // no appearances. Two appearances for three submeshes are refused in initialize().
    meshOf(self)->initialize(vb, submeshCount, ibs.data(), apps.count(), apps.count() > 0 ? apps.data() : nullptr);
  });
}

uint32_t mesh_initializeSingleSubmesh(SkvHandle* self, SkvHandle* vertexBuffer, SkvHandle* indexBuffer,
                                      SkvHandle* appearance) {
  return kvTrap([&] {
    CkvVertexBuffer* vb = kvVertexBufferArgument(vertexBuffer);
    CkvIndexBuffer* ib = kvArgumentOf<CkvTriangleStripArray>(indexBuffer, KV_CLASS_TRIANGLE_STRIP_ARRAY);
    if (!vb || !ib) kvLeave(KV_ERR_NULL_POINTER);
    CkvObject3D* app = kvArgumentOf<CkvObject3D>(appearance, KV_CLASS_APPEARANCE);
    // The locals serve as arrays of one element. app may be null, which gives a submesh without an
    // appearance.
    meshOf(self)->initialize(vb, 1, &ib, 1, &app);
  });
}

// The result is the count itself, not an error code: a mesh with 3 submeshes returns 3, with or
// without out.
uint32_t mesh_getSubmeshCount(SkvHandle* self, int32_t* out) {
  const int32_t n = meshOf(self)->getSubmeshCount();
  if (out) *out = n;
  return static_cast<uint32_t>(n);
}

uint32_t mesh_getVertexBuffer(SkvHandle* self, SkvHandle** out) {
  // Hands out the mesh's own buffer, without the test for positions that getRenderVertexBuffer()
  // makes.
  return kvTrap([&] { return kvWrapHandle(meshOf(self)->getVertexBuffer(), out); });
}

uint32_t mesh_getIndexBuffer(SkvHandle* self, int32_t index, SkvHandle** out) {
  return kvTrap([&] {
    CkvMesh* mesh = meshOf(self);
    // Tested here because getIndexBuffer() indexes the array unchecked.
    if (index < 0 || index >= mesh->getSubmeshCount()) kvLeave(KV_ERR_RANGE);
    return kvWrapHandle(mesh->getIndexBuffer(index), out);
  });
}

uint32_t mesh_getAppearance(SkvHandle* self, int32_t index, SkvHandle** out) {
  return kvTrap([&] {
    CkvMesh* mesh = meshOf(self);
    if (index < 0 || index >= mesh->getSubmeshCount()) kvLeave(KV_ERR_RANGE);
    return kvWrapHandle(mesh->getAppearance(index), out);
  });
}

uint32_t mesh_setAppearance(SkvHandle* self, int32_t index, SkvHandle* appearance) {
  // The handle is converted before setAppearance() tests the index, so a wrong class is reported
  // ahead of a bad index.
  return kvTrap([&] { meshOf(self)->setAppearance(index, kvArgumentOf<CkvObject3D>(appearance, KV_CLASS_APPEARANCE)); });
}
}
