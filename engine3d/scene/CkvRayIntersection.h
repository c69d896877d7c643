// The result of a pick: the node hit, its submesh, the distance along the ray,
// the texture coordinates of both units and the surface normal at the hit, and
// the ray itself. Also the rectangle clipping the graphics context uses.
#pragma once

#include <cstdint>

#include "engine3d/math/CkvVector3D.h"
#include "engine3d/runtime/CkvHeapObject.h"
#include "engine3d/runtime/CkvSystem.h"

class CkvNode;

class CkvRayIntersection : public IkvSerializable {
public:
  CkvRayIntersection();
  ~CkvRayIntersection() override;
  // It has no file form.
  void readFrom(CkvSerializeBufferObjectsIn*) override {}
  int32_t getClassID() const override { return 28; }

  // Counted reference assignment.
  void setIntersected(CkvNode* node);
  CkvNode* getIntersected() const { return m_intersected; }
  // Every field, with a reference on the node.
  void copyFrom(const CkvRayIntersection& other);

  int32_t submeshIndex;
  float distance;
  float textureS[2];
  float textureT[2];
  CkvVector3D normal;
  CkvVector3D rayOrigin;
  CkvVector3D rayDirection;

private:
  CkvNode* m_intersected;
};

// Integer rectangles {x, y, width, height}. When they overlap (last pixels
// inclusive) the first becomes the overlap and the answer is 1; otherwise the
// first is zeroed and the answer is 0.
int32_t kvIntersectRect(int32_t rect[4], const int32_t other[4]);

void rayintersection_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t rayintersection_create(SkvHandle** out);
uint32_t rayintersection_getDistance(SkvHandle* self, float* out);
uint32_t rayintersection_getIntersected(SkvHandle* self, SkvHandle** out);
uint32_t rayintersection_getSubmeshIndex(SkvHandle* self, int32_t* out);
uint32_t rayintersection_getNormalX(SkvHandle* self, float* out);
uint32_t rayintersection_getNormalY(SkvHandle* self, float* out);
uint32_t rayintersection_getNormalZ(SkvHandle* self, float* out);
uint32_t rayintersection_getTextureS(SkvHandle* self, uint32_t unit, float* out);
uint32_t rayintersection_getTextureT(SkvHandle* self, uint32_t unit, float* out);
uint32_t rayintersection_getRay(SkvHandle* self, int32_t length, float* out);
}
