// A scene node drawn from one vertex buffer and one or more submeshes, each an
// index buffer with an appearance that may be absent (a submesh without one is
// neither drawn nor picked). The morphing and skinned meshes reuse the submesh
// handling and replace only the vertex data handed to the renderer.
#pragma once

#include <cstdint>

#include "engine3d/geometry/CkvTriangleStripArray.h"
#include "engine3d/geometry/CkvVertexBuffer.h"
#include "engine3d/scene/CkvNode.h"

class CkvAppearance;

class CkvMesh : public CkvNode {
public:
  CkvMesh();
  ~CkvMesh() override;
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;
  int32_t animateReferences(int32_t worldTime, int32_t validity, int32_t stamp) override;
  SkvReference getReference(int32_t index) override;
  // Slot 12: the mesh's own vertex buffer, in every mesh class.
  virtual CkvVertexBuffer* getVertexBuffer() const { return m_vertexBuffer; }
  int32_t getClassID() const override { return 14; }
  // Slot 14: the vertex data to draw and pick; it must have positions.
  virtual CkvVertexBuffer* getRenderVertexBuffer(bool withNormals);

  // Stores as it checks. A second initialisation releases what the first held.
  // appearances may be null (no appearances); appearances are Appearance objects.
  void initialize(CkvVertexBuffer* vertexBuffer, int32_t submeshCount, CkvIndexBuffer* const* indexBuffers,
                  int32_t appearanceCount, CkvObject3D* const* appearances);

  int32_t getSubmeshCount() const { return m_indexBuffers.count(); }
  CkvIndexBuffer* getIndexBuffer(int32_t index) const { return m_indexBuffers[index]; }
  // The submesh's Appearance, or null: such a submesh is neither drawn nor picked.
  CkvObject3D* getAppearance(int32_t index) const { return m_appearances[index]; }
  void setAppearance(int32_t index, CkvObject3D* appearance);
  // The same as an Appearance.
  CkvAppearance* getSubmeshAppearance(int32_t index) const;
  // Whether the renderer and picking take the submesh.
  bool isSubmeshDrawn(int32_t index) const { return m_appearances[index] != nullptr; }

  // The surface normal at a hit inside the triangle (i0, i1, i2) with the
  // barycentric weights u and v of its first two vertices: the interpolated
  // vertex normals when there are normals, else the face normal of the stored
  // positions.
  CkvVector3D pickNormal(int32_t i0, int32_t i1, int32_t i2, float u, float v);
  // The texture coordinates (s, t) of texture unit `unit` at such a hit in the
  // submesh: the stored coordinates through the unit's scale and bias and then
  // the texture's transform, interpolated with w and divided by it. Both stay 0
  // when the submesh has no texture on the unit, the texture no image, or the
  // vertex data no coordinates for the unit.
  void pickTexCoord(int32_t submesh, int32_t unit, int32_t i0, int32_t i1, int32_t i2, float u, float v, float* s,
                    float* t);

protected:
  // The mesh part of a duplicate: the node part and children, shared data.
  void copyMeshInto(CkvMesh* copy);
  // The mesh part of a scene-file body (after the node part).
  void readMeshFrom(CkvSerializeBufferObjectsIn* in);
  void releaseSubmeshes();

  CkvVertexBuffer* m_vertexBuffer;
  CkvArray<CkvIndexBuffer*> m_indexBuffers;
  CkvArray<CkvObject3D*> m_appearances;
};

// Converts handle arrays of the C interface into object arrays (a null handle
// becomes a null entry); a handle of another class is an argument error.
void kvIndexBuffersOf(SkvHandle* const* handles, int32_t count, CkvArray<CkvIndexBuffer*>& out);
void kvAppearancesOf(SkvHandle* const* handles, int32_t count, CkvArray<CkvObject3D*>& out);
CkvVertexBuffer* kvVertexBufferArgument(SkvHandle* handle);

enum : int32_t { KV_MESH_SLOT_END = 53 };
void mesh_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t mesh_create(SkvHandle** out);
uint32_t mesh_initializeMultiSubmesh(SkvHandle* self, SkvHandle* vertexBuffer, int32_t submeshCount,
                                     SkvHandle* const* indexBuffers, int32_t appearanceCount,
                                     SkvHandle* const* appearances);
uint32_t mesh_initializeSingleSubmesh(SkvHandle* self, SkvHandle* vertexBuffer, SkvHandle* indexBuffer,
                                      SkvHandle* appearance);
uint32_t mesh_getSubmeshCount(SkvHandle* self, int32_t* out);
uint32_t mesh_getVertexBuffer(SkvHandle* self, SkvHandle** out);
uint32_t mesh_getIndexBuffer(SkvHandle* self, int32_t index, SkvHandle** out);
uint32_t mesh_getAppearance(SkvHandle* self, int32_t index, SkvHandle** out);
uint32_t mesh_setAppearance(SkvHandle* self, int32_t index, SkvHandle* appearance);
}
