// A mesh whose vertices follow the bones of a skeleton group attached as its
// first child. A vertex follows at most two bones (chosen by weight), vertices
// with the same bone combination share one palette matrix, and the skinned
// positions and normals are computed in 32-bit integer arithmetic from 16.16
// matrices into 16-bit vertex arrays, under one fixed-point scale per mesh that
// only ever decreases. Only palette entries whose bones moved are recomputed.
#pragma once

#include "engine3d/geometry/CkvMesh.h"
#include "engine3d/math/CkvMatrix.h"

class CkvGroup;

class CkvSkinnedMesh : public CkvMesh {
public:
  static constexpr uint16_t kNoBone = 0xFFFF;

  struct SkvBoneNode {
    CkvNode* bone;  // not counted: the skeleton's subtree holds it
    CkvMatrix atRest;
    CkvMatrix current;
    uint8_t currentStale;
  };
  struct SkvBoneData {
    int32_t weight;
    uint16_t firstVertex;
    uint16_t vertexCount;
    uint16_t boneNode;
  };
  struct SkvPaletteEntry {
    uint16_t boneData[2];
    CkvMatrix matrix;
    float normalizer;
    uint8_t positionsStale;
    uint8_t normalsStale;
    int32_t fixed[12];  // column by column: x, y, z, translation; rows 0-2 each
  };

  CkvSkinnedMesh();
  ~CkvSkinnedMesh() override;
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;
  int32_t animateReferences(int32_t worldTime, int32_t validity, int32_t stamp) override;
  SkvReference getReference(int32_t index) override;
  int32_t getClassID() const override { return 16; }
  CkvVertexBuffer* getRenderVertexBuffer(bool withNormals) override;

  void setSkeleton(CkvGroup* group);
  CkvNode* getSkeleton() const { return getFirstChild(); }
  void addTransform(CkvNode* bone, int32_t weight, int32_t firstVertex, int32_t vertexCount);
  // Either array may be null: then only the count is answered.
  int32_t getBoneVertices(CkvNode* bone, int32_t indicesLength, int32_t* indices, int32_t weightsLength,
                          float* weights);
  // False (and out unchanged) when the bone has no transform yet.
  bool getBoneTransform(CkvNode* bone, CkvMatrix* out);
  // Run for every skinned mesh queued for drawing, before its vertex data is asked for.
  void updateSkinningFlags();

  float fixedScale() const { return m_fixedScale; }
  int32_t paletteSize() const { return m_palette.count(); }
  int32_t paletteEntryOf(int32_t vertex) const { return m_vertexPalette[vertex]; }
  const SkvPaletteEntry& paletteEntry(int32_t i) const { return m_palette[i]; }
  // The bone data indices chosen for a vertex (kNoBone for an empty slot).
  void selectBones(int32_t vertex, uint16_t out[2]) const;

private:
  bool isInSkeleton(const CkvNode* node) const;
  void checkTransformRanges() const;
  void buildPalette();
  void checkRootTransform(const CkvVertexBuffer* base);
  const CkvMatrix& boneMatrix(int32_t boneNode);
  void computePaletteMatrix(SkvPaletteEntry& e);
  void updateFixedMatrices(int32_t maxMagnitude);
  void convertFixed(SkvPaletteEntry& e);
  void skinPositions(const CkvVertexArray* in, CkvVertexArray* out);
  void skinNormals(CkvVertexArray* in, CkvVertexArray* out, int32_t positionMax);
  void clearLists();

  CkvArray<SkvBoneNode> m_boneNodes;
  CkvArray<SkvBoneData> m_boneData;
  float m_fixedScale;
  float m_maxExtent;
  CkvArray<SkvPaletteEntry> m_palette;
  CkvArray<uint16_t> m_vertexPalette;
  uint8_t m_paletteBuilt;
  uint8_t m_matricesStale;
  uint8_t m_positionsStale;
  uint8_t m_normalsDone;
  CkvVertexBuffer* m_skinned;
  float m_rootScale;
  CkvVector3D m_rootBias;
  CkvMatrix m_rootMatrix;
};

void skinnedmesh_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t skinnedmesh_create(SkvHandle** out);
uint32_t skinnedmesh_initializeMultiSubmesh(SkvHandle* self, SkvHandle* vertexBuffer, int32_t submeshCount,
                                            SkvHandle* const* indexBuffers, int32_t appearanceCount,
                                            SkvHandle* const* appearances, SkvHandle* skeleton);
uint32_t skinnedmesh_initializeSingleSubmesh(SkvHandle* self, SkvHandle* vertexBuffer, SkvHandle* indexBuffer,
                                             SkvHandle* appearance, SkvHandle* skeleton);
uint32_t skinnedmesh_getSkeleton(SkvHandle* self, SkvHandle** out);
uint32_t skinnedmesh_addTransform(SkvHandle* self, SkvHandle* bone, int32_t weight, int32_t firstVertex,
                                  int32_t vertexCount);
uint32_t skinnedmesh_getBoneVertices(SkvHandle* self, SkvHandle* bone, int32_t indicesLength, int32_t* indices,
                                     int32_t weightsLength, float* weights, int32_t* outCount);
uint32_t skinnedmesh_getBoneTransform(SkvHandle* self, SkvHandle* bone, SkvHandle* transform);
}
