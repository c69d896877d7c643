/*
 * Finds the nearest hit by walking the tree below a group with a ray that is carried into each
 * child's coordinates. Both entry points reset the context's single CkvPickData, set up its ray,
 * call traverse and let finishPick build the answer. A hit is ranked by its parameter t along the
 * ray, which affine transforms preserve, so values found in different nodes compare directly. The
 * mesh and sprite tests accept only a smaller t than the best so far and then overwrite the shared
 * state. Since that state is shared, one pick must end before the next begins in the same context.
 */
#include "engine3d/scene/CkvPicking.h"

#include <climits>

#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/appearance/CkvCompositingMode.h"
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/geometry/CkvMesh.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/math/CkvMatrix.h"
#include "engine3d/runtime/CkvEngineContext.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvRayIntersection.h"
#include "engine3d/scene/CkvSprite.h"

namespace {

typedef CkvPickData::SkvPickRay SkvPickRay;

// The engine's near-zero threshold; the triangle test's u + v allowance; the
// distance before anything is hit.
const float kEps = kvBitsFloat(KV_TOLERANCE_BITS);
// Widens the u + v edge slightly, so that a ray through the seam of two triangles does not slip
// between them by rounding.
const float kEdgeAllowance = kvBitsFloat(0x3F80007Eu);  // 1.0000150
const float kFar = kvBitsFloat(0x7F7FFFFFu);            // the largest finite float

// Cull back, counter-clockwise, smooth: the state of an appearance without a polygon mode.
constexpr uint32_t kDefaultPolygonBits = 0xC9;
constexpr uint32_t kPolygonBitsMask = 0x7FF;
// The culling bits are independent: with both set, testStrips rejects every triangle.
constexpr uint32_t kCullBack = 1;
constexpr uint32_t kCullFront = 2;
constexpr uint32_t kWindingCW = 0x10;

inline CkvVector3D sub(const CkvVector3D& a, const CkvVector3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline float dot(const CkvVector3D& a, const CkvVector3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float component(const CkvVector3D& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
inline float absf(float f) { return f < 0.0f ? -f : f; }

// The state and the scratch intersection are created on the first pick and kept in the context for
// later ones. best is pointed at the scratch object on every call.
CkvPickData& pickState() {
  CkvEngineContext* context = kvContext();
  if (!context->m_pickData) context->m_pickData = new CkvPickData();
  if (!context->m_rayIntersection) context->m_rayIntersection = static_cast<CkvHeapObject*>(new CkvRayIntersection());
  CkvPickData& pd = *static_cast<CkvPickData*>(context->m_pickData);
  pd.best = static_cast<CkvRayIntersection*>(context->m_rayIntersection);
  return pd;
}

void startPick(CkvPickData& pd, int32_t scope, CkvCamera* camera) {
  // A pick that left midway may have left rays behind, and spriteTest relies on the lowest two
  // entries, so the stack must start empty.
  pd.rayStack.clear();
  pd.scope = scope;
  // Null for a pick by ray, which makes spriteTest skip sprites.
  pd.camera = camera;
  pd.bestNode = nullptr;
  pd.best->setIntersected(nullptr);
  pd.best->distance = kFar;
}

// Whether the half-line from p0 along d meets the box (bounds inclusive).
bool hitsBox(const CkvVector3D& p0, const CkvVector3D& d, const float lo[3], const float hi[3]) {
  bool inside = true;
  for (int a = 0; a < 3; ++a) {
    const float p = component(p0, a);
    if (p < lo[a] || p > hi[a]) inside = false;
  }
  if (inside) return true;
  // The start lies outside here, so the ray can only enter through a face turned towards it: one
  // candidate per axis. With p0.x = -5, d.x = 2 and a box from -1 to 1, the face is -1 and t is 2;
  // y and z are then checked at that point.
  for (int a = 2; a >= 0; --a) {
    const float da = component(d, a);
    // An axis the ray hardly moves along would divide by almost zero. The negated form also skips
    // a NaN.
    if (!(absf(da) > kEps)) continue;
    const float face = da >= 0.0f ? lo[a] : hi[a];
    const float t = (face - component(p0, a)) / da;
    // A negative t is a face behind the start. There is no upper bound, since the ray continues
    // past p1.
    if (!(t >= 0.0f)) continue;
    const float q[3] = {p0.x + t * d.x, p0.y + t * d.y, p0.z + t * d.z};
    bool within = true;
    // Axis a is left out because rounding could put the point just off the face it was computed
    // from.
    for (int b = 0; b < 3 && within; ++b)
      if (b != a && (q[b] < lo[b] || q[b] > hi[b])) within = false;
    if (within) return true;
  }
  return false;
}

// The best hit of one mesh's submeshes so far, in the mesh's raw position units.
struct SkvMeshHit {
  // Starts as the best distance of the whole pick, not of this mesh, so farther triangles drop out
  // at once.
  float best;
  bool found;
  int32_t submesh;
  int32_t indices[3];
  // Weights of the first and second entries of indices; the third has 1 - u - v.
  float u, v;
};

// Before the first hit t is kFar, and a product that overflows to infinity merely leaves that side
// open. A zero component of d gives a box that is flat on that axis, which still works because the
// rejection test uses strict comparisons.
inline void spanBox(const float p0[3], const float d[3], float t, float lo[3], float hi[3]) {
  for (int a = 0; a < 3; ++a) {
    const float e = p0[a] + t * d[a];
    lo[a] = p0[a] < e ? p0[a] : e;
    hi[a] = p0[a] < e ? e : p0[a];
  }
}

inline void sub3(float out[3], const float a[3], const float b[3]) {
  out[0] = a[0] - b[0];
  out[1] = a[1] - b[1];
  out[2] = a[2] - b[2];
}
inline float dot3(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline void cross3(float out[3], const float a[3], const float b[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// The triangles of one submesh's strips against the ray p0 + t d; the box the
// ray spans up to the best hit shrinks with every closer hit.
template <class T, bool kExplicit>
void testStrips(const T* positions, int32_t stride, const CkvTriangleStripArray* strips, uint32_t bits,
                int32_t submesh, const float ray0[3], const float ray[3], float boxLo[3], float boxHi[3],
                SkvMeshHit& result) {
  // Local copies, which the compiler may keep in registers across the loop.
  const float p0[3] = {ray0[0], ray0[1], ray0[2]};
  const float d[3] = {ray[0], ray[1], ray[2]};
  float lo[3] = {boxLo[0], boxLo[1], boxLo[2]};
  float hi[3] = {boxHi[0], boxHi[1], boxHi[2]};
  SkvMeshHit hit = result;
  const uint16_t* list = strips->indices();
  const int32_t firstIndex = strips->firstIndex();
  // Clockwise winding swaps the roles of the first two slots, so that the facing test below needs
  // no winding case of its own.
  const int32_t w = (bits & kWindingCW) ? 1 : 0;
  const bool cullFront = (bits & kCullFront) != 0;
  const bool cullBack = (bits & kCullBack) != 0;
  int32_t first = 0;
  for (int32_t s = 0; s < strips->stripCount(); ++s) {
    const int32_t length = strips->stripLength(s);
    // A strip too short for a triangle still occupies its vertices, so first has to move past
    // them.
    if (length < 3) {
      first += length;
      continue;
    }
    auto vertexAt = [&](int32_t k) -> int32_t { return kExplicit ? list[k] : firstIndex + k; };
    // The three slots live in plain variables (not an indexed array) so that
    // they stay in registers.
    int32_t s0 = w == 0 ? vertexAt(first) : 0;
    int32_t s1 = w == 1 ? vertexAt(first) : 0;
    int32_t s2 = vertexAt(first + 1);
    for (int32_t k = 2; k < length; ++k) {
      // Each step replaces the older of the first two slots, alternating to keep the facing
      // constant along the strip. With w = 0 vertices 0 to 3 give (0, 1, 2) and (2, 1, 3); with w
      // = 1 they give (1, 0, 2) and (1, 2, 3).
      if (((k ^ w) & 1) == 0) s1 = s2;
      else s0 = s2;
      s2 = vertexAt(first + k);
      // Repeated indices join strips and have no area. The slots have already moved on, so
      // skipping here keeps the alternation intact. Implicit indices are consecutive and cannot
      // repeat.
      if (kExplicit && (s0 == s1 || s1 == s2 || s0 == s2)) continue;
      const int32_t slot[3] = {s0, s1, s2};
      float p[3][3];
      for (int c = 0; c < 3; ++c) {
        const T* q = positions + static_cast<size_t>(slot[c]) * stride;
        p[c][0] = static_cast<float>(q[0]);
        p[c][1] = static_cast<float>(q[1]);
        p[c][2] = static_cast<float>(q[2]);
      }
      // A cheap rejection before the cross products: a triangle with all its corners beyond the
      // same side of the ray's box cannot be hit.
      bool outside = false;
      for (int a = 0; a < 3 && !outside; ++a)
        outside = (p[0][a] < lo[a] && p[1][a] < lo[a] && p[2][a] < lo[a]) ||
                  (p[0][a] > hi[a] && p[1][a] > hi[a] && p[2][a] > hi[a]);
      if (outside) continue;
      float e1[3], e2[3], pv[3], tv[3], qv[3];
      // Both edges start at the third corner, which ties u to slot 0 and v to slot 1.
      sub3(e1, p[0], p[2]);
      sub3(e2, p[1], p[2]);
      cross3(pv, d, e2);
      const float det = dot3(e1, pv);
      // The ray runs nearly in the triangle's plane, or the triangle is tiny; dividing by det
      // would be unstable.
      if (absf(det) < kEps) continue;
      // A positive det means the ray meets the front face, with the winding already accounted for
      // by the slot order.
      if (det > 0.0f ? cullFront : cullBack) continue;
      sub3(tv, p0, p[2]);
      const float u = dot3(tv, pv);
      // u is still multiplied by det, so it is compared with det instead of 1, and the comparisons
      // flip when det is negative. This puts off the division until a triangle passes.
      if (det > 0.0f ? (u < 0.0f || u > det) : (u > 0.0f || u < det)) continue;
      cross3(qv, tv, e1);
      const float v = dot3(d, qv);
      const float limit = det * kEdgeAllowance;
      if (det > 0.0f ? (v < 0.0f || u + v > limit) : (v > 0.0f || u + v < limit)) continue;
      const float t = dot3(e2, qv) / det;
      // The negated tests also drop a NaN. On equal distances the earlier triangle stays, because
      // only a strictly smaller t wins.
      if (!(t >= 0.0f) || !(t < hit.best)) continue;
      hit.best = t;
      hit.found = true;
      hit.submesh = submesh;
      hit.indices[0] = slot[0];
      hit.indices[1] = slot[1];
      hit.indices[2] = slot[2];
      hit.u = u / det;
      hit.v = v / det;
      // Shrinks the box to the new hit, so later triangles behind it fail the cheap test.
      spanBox(p0, d, t, lo, hi);
    }
    first += length;
  }
  // The local copies must be written back, since the next submesh continues from this hit and this
  // box.
  result = hit;
  for (int a = 0; a < 3; ++a) {
    boxLo[a] = lo[a];
    boxHi[a] = hi[a];
  }
}

void meshTest(CkvPickData& pd, CkvMesh* mesh) {
  // One shared scope bit is enough for the mesh to take part.
  if ((pd.scope & mesh->getScope()) == 0) return;
  if (!mesh->getVertexBuffer()) return;
  CkvVertexBuffer* vb = mesh->getRenderVertexBuffer(false);
  CkvVertexArray* positions = vb->positions();
  // A file may bind positions of fewer than three components; their third
  // coordinate would be read from the next vertex, past the last one.
  if (!positions || positions->getComponentCount() < 3) kvLeave(KV_ERR_ILLEGAL_STATE);
  const float scale = vb->positionScale();
  const CkvVector3D& bias = vb->positionBias();
  const CkvVector3D cornerA = positions->getMinCorner(scale, bias);
  const CkvVector3D cornerB = positions->getMaxCorner(scale, bias);
  float lo[3], hi[3];
  // A negative scale turns the stored minimum into the largest coordinate.
  for (int a = 0; a < 3; ++a) {
    const float s = component(cornerA, a), t = component(cornerB, a);
    lo[a] = s < t ? s : t;
    hi[a] = s < t ? t : s;
  }
  // Tested in the mesh's coordinates, before the ray is converted to raw units. Returning before
  // the push keeps the stack balanced.
  if (!hitsBox(pd.ray.p0, sub(pd.ray.p1, pd.ray.p0), lo, hi)) return;
  // All positions collapse onto the bias: nothing there to hit.
  if (scale == 0.0f) return;

  pd.rayStack.push(pd.ray);
  // Moves the ray into raw units instead of scaling each vertex. With scale 0.5 and bias 1,
  // coordinate 3 becomes 4. Both ends are mapped alike, so t keeps its meaning.
  const float inverse = 1.0f / scale;
  const CkvVector3D p0 = {(pd.ray.p0.x - bias.x) * inverse, (pd.ray.p0.y - bias.y) * inverse,
                          (pd.ray.p0.z - bias.z) * inverse};
  const CkvVector3D p1 = {(pd.ray.p1.x - bias.x) * inverse, (pd.ray.p1.y - bias.y) * inverse,
                          (pd.ray.p1.z - bias.z) * inverse};
  pd.ray = {p0, p1};
  const float origin[3] = {p0.x, p0.y, p0.z};
  const float d[3] = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
  SkvMeshHit hit = {pd.best->distance, false, 0, {0, 0, 0}, 0.0f, 0.0f};
  float boxLo[3], boxHi[3];
  spanBox(origin, d, hit.best, boxLo, boxHi);

  const int32_t stride = positions->getComponentCount();
  const bool shorts = positions->getComponentSize() == 2;
  const int32_t vertexCount = positions->getVertexCount();
  for (int32_t i = 0; i < mesh->getSubmeshCount(); ++i) {
    CkvAppearance* appearance = mesh->getSubmeshAppearance(i);
    // A submesh without an appearance cannot be hit.
    if (!appearance) continue;
    const uint32_t bits =
        appearance->polygonMode ? (appearance->polygonMode->flags & kPolygonBitsMask) : kDefaultPolygonBits;
    CkvIndexBuffer* ib = mesh->getIndexBuffer(i);
    // testStrips reads positions without bounds checks, so the largest index is checked here: with
    // 8 vertices, 7 passes and 8 leaves.
    if (ib->getMaxIndex() >= vertexCount) kvLeave(KV_ERR_ILLEGAL_STATE);
    const CkvTriangleStripArray* strips = static_cast<const CkvTriangleStripArray*>(ib);
    const bool explicitIndices = !strips->isImplicit();
    // Component size and index kind are settled once per submesh, which keeps these branches out
    // of the triangle loop.
    if (shorts && explicitIndices)
      testStrips<int16_t, true>(positions->data16(), stride, strips, bits, i, origin, d, boxLo, boxHi, hit);
    else if (shorts)
      testStrips<int16_t, false>(positions->data16(), stride, strips, bits, i, origin, d, boxLo, boxHi, hit);
    else if (explicitIndices)
      testStrips<int8_t, true>(positions->data8(), stride, strips, bits, i, origin, d, boxLo, boxHi, hit);
    else
      testStrips<int8_t, false>(positions->data8(), stride, strips, bits, i, origin, d, boxLo, boxHi, hit);
  }
  // Without a closer hit the pick state stays as earlier nodes left it. Texture coordinates and
  // normal wait for finishPick, which needs the indices and weights kept here.
  if (hit.found) {
    pd.bestNode = mesh;
    pd.best->submeshIndex = hit.submesh;
    pd.best->distance = hit.best;
    for (int k = 0; k < 3; ++k) pd.hitIndices[k] = hit.indices[k];
    pd.hitU = hit.u;
    pd.hitV = hit.v;
  }
  pd.ray = pd.rayStack.pop();
}

// The alpha of the texel at 16.16 coordinates s, t (both in 0..1).
int32_t texelAlpha(CkvImage2D* image, int32_t s, int32_t t, bool* known) {
  *known = false;
  const uint8_t* pixels = image->getPixelPointer();
  // known stays false, and the caller then accepts the hit without an alpha test.
  if (!pixels) return 0;
  const int64_t width = image->getWidth();
  const int64_t height = image->getHeight();
  // Row times width plus column. In an 8 by 4 image, s = 16384 and t = 49152 give column 2, row 3
  // and texel 26. Inputs below 65536 stay inside the image.
  const int64_t texel = ((static_cast<int64_t>(t) * height) >> 16) * width + ((static_cast<int64_t>(s) * width) >> 16);
  const int32_t format = image->getFormat();
  *known = true;
  if (image->isPalettised()) {
    // Stored palette entries keep the alpha last (ALPHA as 255, 255, 255, A).
    const int32_t entry = CkvImage2D::paletteEntryBytes(format);
    return image->getPalette()[pixels[texel] * entry + entry - 1];
  }
  const int32_t bpp = CkvImage2D::bytesPerPixel(format);
  return pixels[texel * bpp + bpp - 1];
}

void spriteTest(CkvPickData& pd, CkvSprite* sprite) {
  // Without a camera there is no screen plane, and the two stack entries read below do not exist.
  if (!pd.camera) return;
  if ((pd.scope & sprite->getScope()) == 0 || !sprite->isScaled() || !sprite->getAppearance() || !sprite->getImage())
    return;
  if (kvRoundClampF(sprite->getCropWidth(), INT32_MIN, INT32_MAX) == 0 ||
      kvRoundClampF(sprite->getCropHeight(), INT32_MIN, INT32_MAX) == 0)
    return;
  CkvMatrix toCamera;
  if (!sprite->getTransformTo(pd.camera, toCamera)) kvLeave(KV_ERR_ILLEGAL_STATE);
  CkvVector3D c;
  toCamera.transformPoint({0.0f, 0.0f, 0.0f}, c);
  // kvPickCamera pushes the ray in normalised device coordinates first and in camera coordinates
  // second, so entry 1 holds the depths of the near and far ends.
  const float n = pd.rayStack[1].p0.z;
  const float f = pd.rayStack[1].p1.z;
  // The depth of the sprite's centre as a fraction of the ray. With n = -1, f = -101 and a centre
  // at -51, t is 0.5, on the same scale as the mesh hits.
  const float t = (c.z - n) / (f - n);
  if (!(t >= 0.0f) || !(t < pd.best->distance)) return;

  const CkvMatrix& projection = pd.camera->getProjectionMatrix();
  CkvVector3D ex, ey;
  toCamera.transformPoint({1.0f, 0.0f, 0.0f}, ex);
  toCamera.transformPoint({0.0f, 1.0f, 0.0f}, ey);
  ex = sub(ex, c);
  ey = sub(ey, c);
  // Only the lengths of the transformed axes are used, so the sprite's rotation has no effect and
  // the rectangle stays parallel to the screen.
  const float hx = kvSqrtF(dot(ex, ex)) / 2.0f;
  const float hy = kvSqrtF(dot(ey, ey)) / 2.0f;
  CkvVector3D A, B;
  projection.transformProjected({c.x - hx, c.y + hy, c.z}, 1.0f, A);
  projection.transformProjected({c.x + hx, c.y - hy, c.z}, 1.0f, B);
  const float px = pd.rayStack[0].p0.x;
  const float py = pd.rayStack[0].p0.y;
  // The left and bottom edges belong to the sprite, the right and top ones do not. Passing also
  // proves that the divisors below are not zero.
  if (!(A.x <= px && px < B.x && B.y <= py && py < A.y)) return;

  int32_t crop[4];
  sprite->getCropTexCoords(crop);
  // The position within the rectangle in 16.16 form, measured from the upper left corner A: a
  // quarter of the way across gives 16384.
  const int64_t fx = kvFloatToInt((px - A.x) / (B.x - A.x) * 65536.0f + 0.5f);
  const int64_t fy = kvFloatToInt((py - A.y) / (B.y - A.y) * 65536.0f + 0.5f);
  // Interpolates between the crop edges, which may run backwards. With edges 16384 and 49152, the
  // middle gives 32768. The 64-bit product cannot overflow.
  const int64_t s = crop[0] + ((static_cast<int64_t>(crop[2] - crop[0]) * fx) >> 16);
  const int64_t tt = crop[1] + ((static_cast<int64_t>(crop[3] - crop[1]) * fy) >> 16);
  // A crop may reach beyond the image; there is no texel to hit there, and texelAlpha needs
  // coordinates in this range.
  if (s < 0 || s >= 65536 || tt < 0 || tt >= 65536) return;

  CkvImage2D* image = sprite->getImage();
  const CkvCompositingMode* mode = sprite->getAppearance()->compositingMode;
  const int32_t format = image->getFormat();
  if (mode && mode->alphaThreshold > 0.0f &&
      (format == KV_IMAGE_ALPHA || format == KV_IMAGE_LUMINANCE_ALPHA || format == KV_IMAGE_RGBA)) {
    bool known = false;
    const int32_t alpha = texelAlpha(image, static_cast<int32_t>(s), static_cast<int32_t>(tt), &known);
    // A threshold of 0.5 becomes 127, so alpha 127 is hit and alpha 126 lets the ray through.
    if (known && static_cast<int32_t>(mode->alphaThreshold * 255.0f) > alpha) return;
  }
  pd.bestNode = sprite;
  pd.best->submeshIndex = 0;
  pd.best->distance = t;
  pd.best->textureS[0] = static_cast<float>(s) / 65536.0f;
  pd.best->textureT[0] = static_cast<float>(tt) / 65536.0f;
  pd.best->textureS[1] = 0.0f;
  pd.best->textureT[1] = 0.0f;
  pd.best->normal = {0.0f, 0.0f, 1.0f};
}

void traverse(CkvPickData& pd, CkvNode* node);

void traverseChildren(CkvPickData& pd, CkvNode* group) {
  for (CkvNode* child = group->getFirstChild(); child; child = child->getNextSibling()) {
    pd.rayStack.push(pd.ray);
    CkvMatrix inverse = child->composite();
    // A child whose transform cannot be inverted has no ray in its own coordinates, and the whole
    // pick ends with an error.
    if (!inverse.invert()) kvLeave(KV_ERR_ARITHMETIC);
    CkvVector3D p0, p1;
    inverse.transformPoint(pd.ray.p0, p0);
    inverse.transformPoint(pd.ray.p1, p1);
    pd.ray = {p0, p1};
    traverse(pd, child);
    // Restores the parent's ray, so the next sibling does not start from this child's coordinates.
    pd.ray = pd.rayStack.pop();
  }
}

void traverse(CkvPickData& pd, CkvNode* node) {
  // Disabling picking on a node also hides everything below it. The null test covers a skinned
  // mesh without a first child.
  if (!node || !node->isPickingEnabled()) return;
  switch (node->getClassID()) {
    case KV_CLASS_GROUP:
    case KV_CLASS_WORLD: traverseChildren(pd, node); return;
    case KV_CLASS_MESH:
    case KV_CLASS_MORPHING_MESH: meshTest(pd, static_cast<CkvMesh*>(node)); return;
    case KV_CLASS_SKINNED_MESH:
      meshTest(pd, static_cast<CkvMesh*>(node));
      // The skeleton is the mesh's first child and lies in the mesh's coordinates.
      traverse(pd, node->getFirstChild());
      return;
    case KV_CLASS_SPRITE: spriteTest(pd, static_cast<CkvSprite*>(node)); return;
    default: return;
  }
}

bool kvIsMeshClass(int32_t id) {
  return id == KV_CLASS_MESH || id == KV_CLASS_MORPHING_MESH || id == KV_CLASS_SKINNED_MESH;
}

bool finishPick(CkvPickData& pd, CkvRayIntersection* result) {
  CkvNode* hit = pd.bestNode;
  // The pointer is uncounted, so it is cleared before it could outlive the node.
  pd.bestNode = nullptr;
  if (!hit) return false;
  if (!result) return true;
  result->copyFrom(*pd.best);
  // best never receives the node itself, so the copy holds null until this call takes the
  // reference for the caller.
  result->setIntersected(hit);
  if (kvIsMeshClass(hit->getClassID())) {
    CkvMesh* mesh = static_cast<CkvMesh*>(hit);
    // Texture coordinates and normal are interpolated only for the winning triangle, from its
    // saved corners and weights.
    const int32_t* h = pd.hitIndices;
    for (int32_t unit = 0; unit < 2; ++unit)
      mesh->pickTexCoord(result->submeshIndex, unit, h[0], h[1], h[2], pd.hitU, pd.hitV, &result->textureS[unit],
                         &result->textureT[unit]);
    result->normal = mesh->pickNormal(h[0], h[1], h[2], pd.hitU, pd.hitV);
  } else {
    hit->completePick(result, &pd);
  }
  return true;
}

}  // namespace

bool kvPickNode(CkvGroup* group, int32_t scope, const CkvVector3D& origin, const CkvVector3D& direction,
                CkvRayIntersection* result) {
  if (absf(direction.x) <= kEps && absf(direction.y) <= kEps && absf(direction.z) <= kEps)
    kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  CkvPickData& pd = pickState();
  startPick(pd, scope, nullptr);
  // p1 is one direction vector from the origin, so distances count in lengths of direction: with
  // (0, 0, 2), a hit 6 units away reports 3.
  pd.ray = {origin, {origin.x + direction.x, origin.y + direction.y, origin.z + direction.z}};
  pd.best->rayOrigin = origin;
  pd.best->rayDirection = direction;
  traverse(pd, group);
  return finishPick(pd, result);
}

bool kvPickCamera(CkvGroup* group, int32_t scope, float x, float y, CkvCamera* camera, CkvRayIntersection* result) {
  if (camera->getRoot() != group->getRoot()) kvLeave(KV_ERR_ILLEGAL_STATE);
  CkvPickData& pd = pickState();
  startPick(pd, scope, camera);
  CkvMatrix unproject = camera->getProjectionMatrixChecked();
  if (!unproject.invert()) kvLeave(KV_ERR_ILLEGAL_STATE);
  // Viewport fractions become -1 to 1, with y turned over: 0.5, 0 gives 0, 1, the middle of the
  // upper edge.
  const float ndcX = 2.0f * x - 1.0f;
  const float ndcY = 1.0f - 2.0f * y;
  pd.ray = {{ndcX, ndcY, -1.0f}, {ndcX, ndcY, 1.0f}};
  // This push and the next one must stay in this order at the bottom of the stack, where
  // spriteTest reads them by index.
  pd.rayStack.push(pd.ray);
  CkvVector3D p0, p1;
  unproject.transformProjected(pd.ray.p0, 1.0f, p0);
  unproject.transformProjected(pd.ray.p1, 1.0f, p1);
  pd.ray = {p0, p1};
  pd.rayStack.push(pd.ray);
  CkvMatrix toGroup;
  camera->getTransformTo(group, toGroup);
  toGroup.classify();
  toGroup.transformPoint(p0, pd.ray.p0);
  toGroup.transformPoint(p1, pd.ray.p1);
  // The reported ray starts on the near plane and its direction reaches to the far plane, so
  // distance 0 is near and 1 is far.
  pd.best->rayOrigin = pd.ray.p0;
  pd.best->rayDirection = sub(pd.ray.p1, pd.ray.p0);
  traverse(pd, group);
  pd.rayStack.pop();
  pd.rayStack.pop();
  return finishPick(pd, result);
}
