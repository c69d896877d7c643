/*
 * Keeps the outcome of a pick, intersects integer rectangles, and exposes the pick result through
 * C functions. Picking fills the public fields directly, while the node goes through
 * setIntersected because it is the one member that is reference counted. The C getters read the
 * stored values and compute nothing, so they describe the latest result copied into the object.
 */
#include "engine3d/scene/CkvRayIntersection.h"

#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvFamilySupport.h"
#include "engine3d/scene/CkvNode.h"

CkvRayIntersection::CkvRayIntersection()
    : submeshIndex(0), distance(0.0f), textureS{0.0f, 0.0f}, textureT{0.0f, 0.0f}, normal{0.0f, 0.0f, 1.0f},
      rayOrigin{0.0f, 0.0f, 0.0f}, rayDirection{0.0f, 0.0f, 1.0f}, m_intersected(nullptr) {}

CkvRayIntersection::~CkvRayIntersection() { setIntersected(nullptr); }

// The new node is referenced before the old one is released, so setting the same node again cannot
// drop its last reference in between.
void CkvRayIntersection::setIntersected(CkvNode* node) {
  if (node) node->addRef();
  CkvNode* old = m_intersected;
  m_intersected = node;
  if (old) old->release();
}

// Both objects then hold a reference of their own to the node, so either may be destroyed first.
void CkvRayIntersection::copyFrom(const CkvRayIntersection& other) {
  setIntersected(other.m_intersected);
  submeshIndex = other.submeshIndex;
  distance = other.distance;
  for (int u = 0; u < 2; ++u) {
    textureS[u] = other.textureS[u];
    textureT[u] = other.textureT[u];
  }
  normal = other.normal;
  rayOrigin = other.rayOrigin;
  rayDirection = other.rayDirection;
}

// Rectangles are x, y, width, height, and rect is replaced by the overlap. {0, 0, 10, 10} with {5,
// 5, 10, 10} has last columns 9 and 14, so x runs from 5 to 9 and the result is {5, 5, 5, 5}.
int32_t kvIntersectRect(int32_t rect[4], const int32_t other[4]) {
  // The last column covered, in 64 bits because x plus width may exceed 32. A width of zero or
  // less ends before it starts and so counts as empty.
  const int64_t ax1 = static_cast<int64_t>(rect[0]) + rect[2] - 1;
  const int64_t ay1 = static_cast<int64_t>(rect[1]) + rect[3] - 1;
  const int64_t bx1 = static_cast<int64_t>(other[0]) + other[2] - 1;
  const int64_t by1 = static_cast<int64_t>(other[1]) + other[3] - 1;
  const int64_t x0 = rect[0] > other[0] ? rect[0] : other[0];
  const int64_t y0 = rect[1] > other[1] ? rect[1] : other[1];
  const int64_t x1 = ax1 < bx1 ? ax1 : bx1;
  const int64_t y1 = ay1 < by1 ? ay1 : by1;
  // Rectangles that only touch share no pixel: columns 0 to 4 and 5 to 9 give x0 = 5 and x1 = 4.
  // rect is then zeroed.
  if (x0 > x1 || y0 > y1) {
    rect[0] = rect[1] = rect[2] = rect[3] = 0;
    return 0;
  }
  rect[0] = static_cast<int32_t>(x0);
  rect[1] = static_cast<int32_t>(y0);
  rect[2] = static_cast<int32_t>(x1 - x0 + 1);
  rect[3] = static_cast<int32_t>(y1 - y0 + 1);
  return 1;
}

// ---- C interface ----

namespace {
CkvRayIntersection* intersectionOf(SkvHandle* h) { return kvObjectOf<CkvRayIntersection>(h); }
constexpr uint32_t kTextureUnits = 2;
}  // namespace

// The slot order is the interface: nine entries fill slots 3 to 11, and moving one changes what
// existing callers reach.
void rayintersection_initialiseVtable(TkvOperation* table) {
  int32_t slot = 3;
  table[slot++] = kvOp(&rayintersection_getDistance);
  table[slot++] = kvOp(&rayintersection_getIntersected);
  table[slot++] = kvOp(&rayintersection_getSubmeshIndex);
  table[slot++] = kvOp(&rayintersection_getNormalX);
  table[slot++] = kvOp(&rayintersection_getNormalY);
  table[slot++] = kvOp(&rayintersection_getNormalZ);
  table[slot++] = kvOp(&rayintersection_getTextureS);
  table[slot++] = kvOp(&rayintersection_getTextureT);
  table[slot++] = kvOp(&rayintersection_getRay);
}

extern "C" {

uint32_t rayintersection_create(SkvHandle** out) { return kvCreateThroughFactory(KV_CLASS_RAY_INTERSECTION, out); }

uint32_t rayintersection_getDistance(SkvHandle* self, float* out) {
  if (out) *out = intersectionOf(self)->distance;
  return 0;
}

uint32_t rayintersection_getIntersected(SkvHandle* self, SkvHandle** out) {
  // The node must be wrapped in a handle, which can fail, so this getter returns a status from
  // kvTrap where the plain ones return 0.
  return kvTrap([&] { return kvWrapHandle(intersectionOf(self)->getIntersected(), out); });
}

uint32_t rayintersection_getSubmeshIndex(SkvHandle* self, int32_t* out) {
  if (out) *out = intersectionOf(self)->submeshIndex;
  return 0;
}

uint32_t rayintersection_getNormalX(SkvHandle* self, float* out) {
  if (out) *out = intersectionOf(self)->normal.x;
  return 0;
}

uint32_t rayintersection_getNormalY(SkvHandle* self, float* out) {
  if (out) *out = intersectionOf(self)->normal.y;
  return 0;
}

uint32_t rayintersection_getNormalZ(SkvHandle* self, float* out) {
  if (out) *out = intersectionOf(self)->normal.z;
  return 0;
}

uint32_t rayintersection_getTextureS(SkvHandle* self, uint32_t unit, float* out) {
  return kvTrap([&] {
    // The unit is unsigned, so a negative number passed by a caller arrives as a huge one and is
    // rejected too. It is tested before out, so KV_ERR_RANGE takes precedence.
    if (unit >= kTextureUnits) kvLeave(KV_ERR_RANGE);
    if (!out) kvLeave(KV_ERR_NULL_POINTER);
    *out = intersectionOf(self)->textureS[unit];
  });
}

uint32_t rayintersection_getTextureT(SkvHandle* self, uint32_t unit, float* out) {
  return kvTrap([&] {
    if (unit >= kTextureUnits) kvLeave(KV_ERR_RANGE);
    if (!out) kvLeave(KV_ERR_NULL_POINTER);
    *out = intersectionOf(self)->textureT[unit];
  });
}

uint32_t rayintersection_getRay(SkvHandle* self, int32_t length, float* out) {
  return kvTrap([&] {
    if (!out) kvLeave(KV_ERR_NULL_POINTER);
    // Six floats are written, origin then direction; a longer array keeps its remaining entries.
    if (length < 6) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    const CkvRayIntersection* r = intersectionOf(self);
    out[0] = r->rayOrigin.x;
    out[1] = r->rayOrigin.y;
    out[2] = r->rayOrigin.z;
    // The direction is not normalised. For a picked result, the hit point is the origin plus
    // distance times this vector.
    out[3] = r->rayDirection.x;
    out[4] = r->rayDirection.y;
    out[5] = r->rayDirection.z;
  });
}
}
