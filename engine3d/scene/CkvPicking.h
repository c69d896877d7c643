// Picking: the closest node a ray hits below a group, for a ray given in the
// group's coordinates or through a point of a camera's viewport. Meshes are hit
// triangle by triangle with their polygon mode's culling and winding; scaled
// sprites as screen-aligned rectangles, only through a camera, honouring the
// alpha threshold of their compositing mode.
#pragma once

#include <cstdint>

#include "engine3d/math/CkvVector3D.h"
#include "engine3d/runtime/CkvArray.h"

class CkvCamera;
class CkvGroup;
class CkvMesh;
class CkvNode;
class CkvRayIntersection;
class CkvSprite;

// The pick state: one per engine context, reinitialised by every pick.
class CkvPickData : public CkvHeapObject {
public:
  // The ray runs from p0 through p1; a hit at parameter t lies at p0 + t (p1 - p0).
  struct SkvPickRay {
    CkvVector3D p0;
    CkvVector3D p1;
  };

  CkvPickData() : camera(nullptr), best(nullptr), bestNode(nullptr), scope(0), hitIndices{0, 0, 0}, hitU(0), hitV(0) {}

  CkvStack<SkvPickRay> rayStack;
  SkvPickRay ray;
  CkvCamera* camera;
  CkvRayIntersection* best;  // the scratch result: distance is the best so far
  // The node hit so far; not counted, since the tree under the pick holds it.
  CkvNode* bestNode;
  int32_t scope;
  int32_t hitIndices[3];
  float hitU;
  float hitV;
};

// Both answer whether a node was hit; result (may be null) is written only then.
bool kvPickNode(CkvGroup* group, int32_t scope, const CkvVector3D& origin, const CkvVector3D& direction,
                CkvRayIntersection* result);
// x and y are viewport fractions, 0, 0 the upper left corner.
bool kvPickCamera(CkvGroup* group, int32_t scope, float x, float y, CkvCamera* camera, CkvRayIntersection* result);
