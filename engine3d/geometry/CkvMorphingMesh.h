// A mesh whose vertex buffer is blended with morph targets by weights,
// M = B + sum of w[i] (T[i] - B), attribute by attribute, in integer arithmetic
// with 8 fractional bits into a vertex buffer of its own. The blend runs only
// when the vertex data is asked for and the weights changed since the last one.
#pragma once

#include "engine3d/geometry/CkvMesh.h"

class CkvMorphingMesh : public CkvMesh {
public:
  CkvMorphingMesh();
  ~CkvMorphingMesh() override;
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;
  int32_t animateReferences(int32_t worldTime, int32_t validity, int32_t stamp) override;
  SkvReference getReference(int32_t index) override;
  void applyAnimatedValue(int32_t property, int32_t count, float* values) override;
  bool supportsProperty(int32_t property) const override;
  int32_t getClassID() const override { return 15; }
  CkvVertexBuffer* getRenderVertexBuffer(bool withNormals) override;

  void initializeMorphing(CkvVertexBuffer* vertexBuffer, int32_t targetCount, CkvVertexBuffer* const* targets,
                          int32_t submeshCount, CkvIndexBuffer* const* indexBuffers, int32_t appearanceCount,
                          CkvObject3D* const* appearances);
  int32_t getMorphTargetCount() const { return m_targets.count(); }
  CkvVertexBuffer* getMorphTarget(int32_t index) const { return m_targets[index]; }
  // The weight list itself: animation writes MORPH_WEIGHTS straight into it.
  float* weights() { return m_weights.data(); }
  void setWeights(int32_t length, const float* weights);
  bool blendStale() const { return m_blendStale != 0; }

private:
  void releaseTargets();
  CkvVertexArray* blendAttribute(int32_t slot);
  void accumulate(const CkvVertexArray* array, float weight, int32_t offset);
  uint32_t blendDefaultColor() const;

  uint8_t m_blendStale;
  CkvVertexBuffer* m_blended;
  CkvArray<int32_t> m_accumulator;
  CkvArray<CkvVertexBuffer*> m_targets;
  CkvArray<float> m_weights;
};

// The MORPH_WEIGHTS source of the animation: a morphing mesh's weights and count.
float* kvMorphWeightsOf(CkvObject3D* object, int32_t* count);

void morphingmesh_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t morphingmesh_create(SkvHandle** out);
uint32_t morphingmesh_initializeMultiSubmesh(SkvHandle* self, SkvHandle* vertexBuffer, int32_t targetCount,
                                             SkvHandle* const* targets, int32_t submeshCount,
                                             SkvHandle* const* indexBuffers, int32_t appearanceCount,
                                             SkvHandle* const* appearances);
uint32_t morphingmesh_initializeSingleSubmesh(SkvHandle* self, SkvHandle* vertexBuffer, int32_t targetCount,
                                              SkvHandle* const* targets, SkvHandle* indexBuffer,
                                              SkvHandle* appearance);
uint32_t morphingmesh_getMorphTargetCount(SkvHandle* self, int32_t* out);
uint32_t morphingmesh_getMorphTarget(SkvHandle* self, int32_t index, SkvHandle** out);
uint32_t morphingmesh_getWeights(SkvHandle* self, int32_t length, float* weights);
uint32_t morphingmesh_setWeights(SkvHandle* self, int32_t length, const float* weights);
}
