/*
 * Holds the per-pixel and per-polygon draw state, loads it from a serialized stream, duplicates it
 * and exposes it through a C interface. Compositing state is kept in separate fields, while
 * polygon state is packed into one flag word that the accessors decode and rebuild. Values enter
 * by two paths, the stream readers and the C setters, and each path checks enumerated modes before
 * storing them, because the polygon setters do no checking themselves. A bad mode leaves with
 * KV_ERR_RANGE on the stream path and KV_ERR_ILLEGAL_ARGUMENT on the C path. The two table
 * builders append this file's operations after those of the base object.
 */
#include "engine3d/appearance/CkvCompositingMode.h"

#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvFamilySupport.h"

namespace {
// The bit pattern of the float nearest to 1/255, about 0.0039216. Spelling out the bits fixes the
// exact factor that readFrom multiplies by.
constexpr uint32_t KV_ONE_OVER_255_BITS = 0x3B808081u;
}  // namespace

// ---- Compositing mode ----

CkvCompositingMode::CkvCompositingMode()
    : colorWriteEnabled(1),
      alphaWriteEnabled(1),
      depthTestEnabled(1),
      depthWriteEnabled(1),
      blending(KV_BLEND_REPLACE),
      alphaThreshold(0.0f),
      depthOffsetFactor(0.0f),
      depthOffsetUnits(0.0f) {}

// The reads must follow the stream's order, which is not the order of the fields: depth test and
// depth write come before colour write and alpha write. Swapping two of these lines would still
// load, but with the flags exchanged.
void CkvCompositingMode::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvObject3D::readFrom(in);
  depthTestEnabled = in->readBoolean() ? 1 : 0;
  depthWriteEnabled = in->readBoolean() ? 1 : 0;
  colorWriteEnabled = in->readBoolean() ? 1 : 0;
  alphaWriteEnabled = in->readBoolean() ? 1 : 0;
  const int32_t mode = in->readByte();
  // The accepted modes are the unbroken run 64 to 68, so two comparisons cover them. On failure
  // the base data and the four flags have already been overwritten, while the old blending mode is
  // kept.
  if (mode < KV_BLEND_ALPHA || mode > KV_BLEND_REPLACE) kvLeave(KV_ERR_RANGE);
  blending = mode;
  // Maps a byte from 0 to 255 onto 0.0 to 1.0: 51 becomes about 0.2, and 255 rounds to exactly
  // 1.0. The result therefore stays within the range that the C setter enforces.
  alphaThreshold = static_cast<float>(in->readByte()) * kvBitsFloat(KV_ONE_OVER_255_BITS);
  depthOffsetFactor = in->readFloat32();
  depthOffsetUnits = in->readFloat32();
}

CkvObject3D* CkvCompositingMode::duplicate() {
  return kvDuplicateAs<CkvCompositingMode>([this](CkvCompositingMode* copy) {
    // The qualified call copies the base part only; the fields of this class follow one by one, so
    // a field added to the class must be added here too.
    copy->CkvObject3D::copyFrom(this);
    copy->colorWriteEnabled = colorWriteEnabled;
    copy->alphaWriteEnabled = alphaWriteEnabled;
    copy->depthTestEnabled = depthTestEnabled;
    copy->depthWriteEnabled = depthWriteEnabled;
    copy->blending = blending;
    copy->alphaThreshold = alphaThreshold;
    copy->depthOffsetFactor = depthOffsetFactor;
    copy->depthOffsetUnits = depthOffsetUnits;
  });
}

// ---- Polygon mode ----

int32_t CkvPolygonMode::getCulling() const {
  // The lowest set bit decides. The third culling bit is never tested: no culling is simply what
  // remains when neither bit 1 nor bit 2 is set.
  if (flags & 1) return KV_CULL_BACK;
  if (flags & 2) return KV_CULL_FRONT;
  return KV_CULL_NONE;
}

// Clears the group and sets one bit chosen by the distance from KV_CULL_BACK: 160 gives 1, 161
// gives 2 and 162 gives 4. The default word 0xC9 with KV_CULL_NONE becomes 0xC8 | 4 = 0xCC. The
// mode must be checked beforehand, since a value below KV_CULL_BACK would make the shift count
// negative, which is undefined.
void CkvPolygonMode::setCulling(int32_t mode) {
  flags = (flags & ~CULLING_BITS) | (1u << (mode - KV_CULL_BACK));
}

// Looks at the flat bit alone, which is enough because setShading clears both shading bits before
// it sets one.
int32_t CkvPolygonMode::getShading() const { return (flags & 0x20) ? KV_SHADE_FLAT : KV_SHADE_SMOOTH; }

// Any value other than KV_SHADE_FLAT selects smooth, so callers must reject unknown modes first.
void CkvPolygonMode::setShading(int32_t mode) {
  flags = (flags & ~SHADING_BITS) | (mode == KV_SHADE_FLAT ? 0x20u : 0x40u);
}

int32_t CkvPolygonMode::getWinding() const { return (flags & 0x8) ? KV_WINDING_CCW : KV_WINDING_CW; }

// Replaces the pair of winding bits as a unit. Turning the default 0xC9 clockwise clears 0x18,
// leaving 0xC1, and adds 0x10 to give 0xD1. As with shading, an unknown value would silently take
// the second choice.
void CkvPolygonMode::setWinding(int32_t mode) {
  flags = (flags & ~WINDING_BITS) | (mode == KV_WINDING_CCW ? 0x8u : 0x10u);
}

// Off has a bit of its own, so exactly one of the two bits is set after this call.
void CkvPolygonMode::setTwoSidedLightingEnable(bool enable) {
  flags = (flags & ~TWO_SIDED_BITS) | (enable ? TWO_SIDED_ON : TWO_SIDED_OFF);
}

void CkvPolygonMode::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvObject3D::readFrom(in);
  // The mode constants lie between 160 and 169, so this relies on readByte yielding values above
  // 127 as positive numbers.
  const int32_t culling = in->readByte();
  const int32_t shading = in->readByte();
  const int32_t winding = in->readByte();
  // All three modes are checked before any is stored, so a bad one leaves the flag word untouched.
  // The setters below depend on this check.
  if (culling < KV_CULL_BACK || culling > KV_CULL_NONE || shading < KV_SHADE_FLAT || shading > KV_SHADE_SMOOTH ||
      winding < KV_WINDING_CCW || winding > KV_WINDING_CW)
    kvLeave(KV_ERR_RANGE);
  setCulling(culling);
  setShading(shading);
  setWinding(winding);
  setTwoSidedLightingEnable(in->readBoolean());
  // These two options are lone bits without an off bit, hence setSwitch instead of a group setter.
  setSwitch(LOCAL_CAMERA_LIGHTING, in->readBoolean());
  setSwitch(PERSPECTIVE_CORRECTION, in->readBoolean());
}

CkvObject3D* CkvPolygonMode::duplicate() {
  return kvDuplicateAs<CkvPolygonMode>([this](CkvPolygonMode* copy) {
    copy->CkvObject3D::copyFrom(this);
    // One assignment carries over the whole polygon state, including any bit added to the word
    // later.
    copy->flags = flags;
  });
}

// ---- C interface ----

namespace {
CkvCompositingMode* cmOf(SkvHandle* h) { return kvObjectOf<CkvCompositingMode>(h); }
CkvPolygonMode* pmOf(SkvHandle* h) { return kvObjectOf<CkvPolygonMode>(h); }
// Reduces any nonzero value to 1. A null out is allowed: nothing is written and the call still
// returns 0.
uint32_t getFlag(uint8_t value, uint8_t* out) {
  if (out) *out = value ? 1 : 0;
  return 0;
}
}  // namespace

void compositingmode_initialiseVtable(TkvOperation* table) {
  object3d_initialiseVtable(table);
  // Numbering continues where the base object's operations end, and the order of the lines fixes
  // each operation's slot. Code that calls through the table depends on these positions, so
  // inserting or moving a line shifts the ones after it. The table needs room for 15 entries
  // beyond KV_OBJECT3D_SLOT_END.
  int32_t slot = KV_OBJECT3D_SLOT_END;
  table[slot++] = kvOp(&compositingmode_getAlphaThreshold);
  table[slot++] = kvOp(&compositingmode_setAlphaThreshold);
  table[slot++] = kvOp(&compositingmode_getBlending);
  table[slot++] = kvOp(&compositingmode_setBlending);
  table[slot++] = kvOp(&compositingmode_isColorWriteEnabled);
  table[slot++] = kvOp(&compositingmode_setColorWriteEnable);
  table[slot++] = kvOp(&compositingmode_isAlphaWriteEnabled);
  table[slot++] = kvOp(&compositingmode_setAlphaWriteEnable);
  table[slot++] = kvOp(&compositingmode_isDepthWriteEnabled);
  table[slot++] = kvOp(&compositingmode_setDepthWriteEnable);
  table[slot++] = kvOp(&compositingmode_isDepthTestEnabled);
  table[slot++] = kvOp(&compositingmode_setDepthTestEnable);
  table[slot++] = kvOp(&compositingmode_getDepthOffsetFactor);
  table[slot++] = kvOp(&compositingmode_getDepthOffsetUnits);
  table[slot++] = kvOp(&compositingmode_setDepthOffset);
}

void polygonmode_initialiseVtable(TkvOperation* table) {
  object3d_initialiseVtable(table);
  // Same layout rule as for the compositing mode, with 12 entries after the base ones. The create
  // function is left out of both tables, as it takes no existing object.
  int32_t slot = KV_OBJECT3D_SLOT_END;
  table[slot++] = kvOp(&polygonmode_getCulling);
  table[slot++] = kvOp(&polygonmode_setCulling);
  table[slot++] = kvOp(&polygonmode_getShading);
  table[slot++] = kvOp(&polygonmode_setShading);
  table[slot++] = kvOp(&polygonmode_getWinding);
  table[slot++] = kvOp(&polygonmode_setWinding);
  table[slot++] = kvOp(&polygonmode_isLocalCameraLightingEnabled);
  table[slot++] = kvOp(&polygonmode_setLocalCameraLightingEnable);
  table[slot++] = kvOp(&polygonmode_isPerspectiveCorrectionEnabled);
  table[slot++] = kvOp(&polygonmode_setPerspectiveCorrectionEnable);
  table[slot++] = kvOp(&polygonmode_isTwoSidedLightingEnabled);
  table[slot++] = kvOp(&polygonmode_setTwoSidedLightingEnable);
}

extern "C" {

uint32_t compositingmode_create(SkvHandle** out) { return kvCreateThroughFactory(KV_CLASS_COMPOSITING_MODE, out); }

// Like the other plain getters here, this accepts a null out and reports 0 either way.
uint32_t compositingmode_getAlphaThreshold(SkvHandle* self, float* out) {
  if (out) *out = cmOf(self)->alphaThreshold;
  return 0;
}

uint32_t compositingmode_setAlphaThreshold(SkvHandle* self, float threshold) {
  return kvTrap([&] {
    // Runs before the range test because a NaN makes both comparisons below false and would pass
    // them.
    kvCheckFloat(threshold);
    if (threshold < 0.0f || threshold > 1.0f) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    cmOf(self)->alphaThreshold = threshold;
  });
}

uint32_t compositingmode_getBlending(SkvHandle* self, int32_t* out) {
  if (out) *out = cmOf(self)->blending;
  return 0;
}

uint32_t compositingmode_setBlending(SkvHandle* self, int32_t mode) {
  return kvTrap([&] {
    // The field is assigned only after this check, so a refused mode leaves the current blending
    // in place.
    if (mode < KV_BLEND_ALPHA || mode > KV_BLEND_REPLACE) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    cmOf(self)->blending = mode;
  });
}

uint32_t compositingmode_isColorWriteEnabled(SkvHandle* self, uint8_t* out) {
  return getFlag(cmOf(self)->colorWriteEnabled, out);
}
uint32_t compositingmode_setColorWriteEnable(SkvHandle* self, int32_t enable) {
  // Folds any nonzero argument to 1 before it is narrowed to a byte; a plain cast would turn 256
  // into 0.
  cmOf(self)->colorWriteEnabled = enable ? 1 : 0;
  return 0;
}
uint32_t compositingmode_isAlphaWriteEnabled(SkvHandle* self, uint8_t* out) {
  return getFlag(cmOf(self)->alphaWriteEnabled, out);
}
uint32_t compositingmode_setAlphaWriteEnable(SkvHandle* self, int32_t enable) {
  cmOf(self)->alphaWriteEnabled = enable ? 1 : 0;
  return 0;
}
uint32_t compositingmode_isDepthWriteEnabled(SkvHandle* self, uint8_t* out) {
  return getFlag(cmOf(self)->depthWriteEnabled, out);
}
uint32_t compositingmode_setDepthWriteEnable(SkvHandle* self, int32_t enable) {
  cmOf(self)->depthWriteEnabled = enable ? 1 : 0;
  return 0;
}
uint32_t compositingmode_isDepthTestEnabled(SkvHandle* self, uint8_t* out) {
  return getFlag(cmOf(self)->depthTestEnabled, out);
}
uint32_t compositingmode_setDepthTestEnable(SkvHandle* self, int32_t enable) {
  cmOf(self)->depthTestEnabled = enable ? 1 : 0;
  return 0;
}

uint32_t compositingmode_getDepthOffsetFactor(SkvHandle* self, float* out) {
  if (out) *out = cmOf(self)->depthOffsetFactor;
  return 0;
}

uint32_t compositingmode_getDepthOffsetUnits(SkvHandle* self, float* out) {
  if (out) *out = cmOf(self)->depthOffsetUnits;
  return 0;
}

uint32_t compositingmode_setDepthOffset(SkvHandle* self, float factor, float units) {
  return kvTrap([&] {
    // Both numbers are checked before either is stored, so the factor and units change together or
    // not at all.
    kvCheckFloat(factor);
    kvCheckFloat(units);
    cmOf(self)->depthOffsetFactor = factor;
    cmOf(self)->depthOffsetUnits = units;
  });
}

uint32_t polygonmode_create(SkvHandle** out) { return kvCreateThroughFactory(KV_CLASS_POLYGON_MODE, out); }

uint32_t polygonmode_getCulling(SkvHandle* self, int32_t* out) {
  if (out) *out = pmOf(self)->getCulling();
  return 0;
}

uint32_t polygonmode_setCulling(SkvHandle* self, int32_t mode) {
  return kvTrap([&] {
    // Needed before the call below, which uses the mode to compute a shift count.
    if (mode < KV_CULL_BACK || mode > KV_CULL_NONE) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    pmOf(self)->setCulling(mode);
  });
}

uint32_t polygonmode_getShading(SkvHandle* self, int32_t* out) {
  if (out) *out = pmOf(self)->getShading();
  return 0;
}

uint32_t polygonmode_setShading(SkvHandle* self, int32_t mode) {
  return kvTrap([&] {
    // Without this test, an unknown mode would be taken as smooth by the setter.
    if (mode < KV_SHADE_FLAT || mode > KV_SHADE_SMOOTH) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    pmOf(self)->setShading(mode);
  });
}

uint32_t polygonmode_getWinding(SkvHandle* self, int32_t* out) {
  if (out) *out = pmOf(self)->getWinding();
  return 0;
}

uint32_t polygonmode_setWinding(SkvHandle* self, int32_t mode) {
  return kvTrap([&] {
    // Likewise guards the setter, which would treat an unknown mode as clockwise.
    if (mode < KV_WINDING_CCW || mode > KV_WINDING_CW) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    pmOf(self)->setWinding(mode);
  });
}

uint32_t polygonmode_isLocalCameraLightingEnabled(SkvHandle* self, uint8_t* out) {
  // The comparison with 0 matters: the masked bit is 0x200, which would become 0 if narrowed
  // directly to the uint8_t parameter of getFlag.
  return getFlag((pmOf(self)->flags & CkvPolygonMode::LOCAL_CAMERA_LIGHTING) != 0, out);
}
uint32_t polygonmode_setLocalCameraLightingEnable(SkvHandle* self, int32_t enable) {
  pmOf(self)->setSwitch(CkvPolygonMode::LOCAL_CAMERA_LIGHTING, enable != 0);
  return 0;
}
uint32_t polygonmode_isPerspectiveCorrectionEnabled(SkvHandle* self, uint8_t* out) {
  return getFlag((pmOf(self)->flags & CkvPolygonMode::PERSPECTIVE_CORRECTION) != 0, out);
}
uint32_t polygonmode_setPerspectiveCorrectionEnable(SkvHandle* self, int32_t enable) {
  pmOf(self)->setSwitch(CkvPolygonMode::PERSPECTIVE_CORRECTION, enable != 0);
  return 0;
}
uint32_t polygonmode_isTwoSidedLightingEnabled(SkvHandle* self, uint8_t* out) {
  return getFlag(pmOf(self)->isTwoSidedLightingEnabled(), out);
}
uint32_t polygonmode_setTwoSidedLightingEnable(SkvHandle* self, int32_t enable) {
  // Goes through the group setter, not setSwitch, so that the on and off bits stay opposite.
  pmOf(self)->setTwoSidedLightingEnable(enable != 0);
  return 0;
}
}
