/*
 * Stores a fog's colour, mode and distance settings and exposes them to C callers. The density of
 * exponential fog and the near and far distances of linear fog have separate fields, so both sets
 * exist whatever the mode. File reading and the C density and mode setters refuse bad values,
 * while animation corrects a negative density and stores distances as they come.
 */
#include "engine3d/scene/CkvFog.h"

#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvFamilySupport.h"

namespace {
constexpr uint32_t KV_TOLERANCE_FLOAT_BITS = 0x377BA882u;  // 1.5e-5
}  // namespace

CkvFog::CkvFog() : m_color(0), m_density(1.0f), m_nearDistance(0.0f), m_farDistance(1.0f), m_mode(KV_FOG_LINEAR) {}

// Must match the cases of applyAnimatedValue, which sends other properties to the base class.
bool CkvFog::supportsProperty(int32_t property) const {
  if (property == KV_PROPERTY_COLOR || property == KV_PROPERTY_DENSITY || property == KV_PROPERTY_FAR_DISTANCE ||
      property == KV_PROPERTY_NEAR_DISTANCE)
    return true;
  return CkvObject3D::supportsProperty(property);
}

void CkvFog::applyAnimatedValue(int32_t property, int32_t count, float* values) {
  switch (property) {
    // The top byte is cleared, as the animated fog colour carries no alpha.
    case KV_PROPERTY_COLOR: m_color = kvAnimatedRGB(m_color, values) & 0x00FFFFFFu; return;
    case KV_PROPERTY_DENSITY:
      // A negative density becomes 0, so -0.25 is stored as 0. The second test lets -0.0 through
      // unchanged; its bits are 0x80000000.
      m_density = (kvFloatSignedBits(values[0]) < 0 && kvFloatBits(values[0]) != 0x80000000u) ? 0.0f : values[0];
      return;
    case KV_PROPERTY_FAR_DISTANCE: m_farDistance = values[0]; return;
    case KV_PROPERTY_NEAR_DISTANCE: m_nearDistance = values[0]; return;
    default: CkvObject3D::applyAnimatedValue(property, count, values);
  }
}

// The mode byte decides what follows: one float for exponential fog, two for linear. Fields of the
// other mode are not touched.
void CkvFog::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvObject3D::readFrom(in);
  uint32_t color = 0;
  in->readColorRGB(color);
  const int32_t mode = in->readByte();
  if (mode != KV_FOG_EXPONENTIAL && mode != KV_FOG_LINEAR) kvLeave(KV_ERR_RANGE);
  if (mode == KV_FOG_EXPONENTIAL) {
    const float density = in->readFloat32();
    // The density setter refuses a negative density; a file may not hold one either.
    if (density < 0.0f) kvLeave(KV_ERR_INVALID_DATA);
    m_density = density;
  } else {
    // Read in separate statements because C++ does not fix the order in which call arguments are
    // evaluated, and near comes first in the stream.
    const float nearDistance = in->readFloat32();
    const float farDistance = in->readFloat32();
    // Only the gap counts, so near may exceed far: 10 and 5 pass, 10 and 10 do not.
    if (kvFloatAbsBits(nearDistance - farDistance) <= KV_TOLERANCE_FLOAT_BITS) kvLeave(KV_ERR_INVALID_DATA);
    setLinear(nearDistance, farDistance);
  }
  setColor(color);
  // Set after setLinear, so the mode from the file has the last word.
  m_mode = mode;
}

// Copies both parameter sets, including the one the current mode does not use.
CkvObject3D* CkvFog::duplicate() {
  return kvDuplicateAs<CkvFog>([this](CkvFog* copy) {
    copy->CkvObject3D::copyFrom(this);
    copy->m_color = m_color;
    copy->m_density = m_density;
    copy->m_nearDistance = m_nearDistance;
    copy->m_farDistance = m_farDistance;
    copy->m_mode = m_mode;
  });
}

// ---- C interface ----

namespace {
CkvFog* fogOf(SkvHandle* h) { return kvObjectOf<CkvFog>(h); }
}  // namespace

// Nine operations follow the base object's slots, and their order fixes their positions in the
// table.
void fog_initialiseVtable(TkvOperation* table) {
  object3d_initialiseVtable(table);
  int32_t slot = KV_OBJECT3D_SLOT_END;
  table[slot++] = kvOp(&fog_getColor);
  table[slot++] = kvOp(&fog_setColor);
  table[slot++] = kvOp(&fog_getDensity);
  table[slot++] = kvOp(&fog_setDensity);
  table[slot++] = kvOp(&fog_getMode);
  table[slot++] = kvOp(&fog_setMode);
  table[slot++] = kvOp(&fog_getNearDistance);
  table[slot++] = kvOp(&fog_getFarDistance);
  table[slot++] = kvOp(&fog_setLinear);
}

extern "C" {

uint32_t fog_create(SkvHandle** out) { return kvCreateThroughFactory(KV_CLASS_FOG, out); }

uint32_t fog_getColor(SkvHandle* self, uint32_t* out) {
  if (out) *out = fogOf(self)->getColor();
  return 0;
}

uint32_t fog_setColor(SkvHandle* self, uint32_t rgb) {
  fogOf(self)->setColor(rgb);
  return 0;
}

uint32_t fog_getDensity(SkvHandle* self, float* out) {
  if (out) *out = fogOf(self)->getDensity();
  return 0;
}

uint32_t fog_setDensity(SkvHandle* self, float density) {
  return kvTrap([&] {
    kvCheckFloat(density);
    if (density < 0.0f) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    fogOf(self)->setDensity(density);
  });
}

uint32_t fog_getMode(SkvHandle* self, int32_t* out) {
  if (out) *out = fogOf(self)->getMode();
  return 0;
}

uint32_t fog_setMode(SkvHandle* self, int32_t mode) {
  return kvTrap([&] {
    if (mode != KV_FOG_EXPONENTIAL && mode != KV_FOG_LINEAR) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    fogOf(self)->setMode(mode);
  });
}

uint32_t fog_getNearDistance(SkvHandle* self, float* out) {
  if (out) *out = fogOf(self)->getNearDistance();
  return 0;
}

uint32_t fog_getFarDistance(SkvHandle* self, float* out) {
  if (out) *out = fogOf(self)->getFarDistance();
  return 0;
}

uint32_t fog_setLinear(SkvHandle* self, float nearDistance, float farDistance) {
  // Both floats are checked before setLinear is entered, so a refused one leaves the two distances
  // unchanged.
  return kvTrap([&] { fogOf(self)->setLinear(kvCheckFloat(nearDistance), kvCheckFloat(farDistance)); });
}
}
