/*
 * Keeps the state of a light node and turns it into the positions the renderer works with. Values
 * arrive from the scene file through readFrom, from callers through the C functions, or from
 * animation. The first two refuse bad values before a setter stores them, while animation clamps
 * the spot values instead. The setters themselves check nothing, but each one raises
 * m_lightChanged. Separately, CkvActiveLightGL::build places a light in eye and world space from
 * two matrices its caller supplies.
 */
#include "engine3d/scene/CkvLight.h"

#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvFamilySupport.h"

namespace {
// A negative value other than -0.0.
bool negative(float v) { return kvFloatSignedBits(v) < 0 && kvFloatBits(v) != 0x80000000u; }

// Limits v to 0..high without failing: with high 90, -5 gives 0 and 120 gives 90. A -0.0 is not
// counted as negative and comes back unchanged.
float clampTo(float v, float high) {
  if (negative(v)) return 0.0f;
  return v > high ? high : v;
}

// Leaves with the caller's code, so that the same rule reports bad data for a file and an illegal
// argument for an API call. Three zeros are refused because the attenuation divisor would be zero
// at every distance; (0, 0, 0.5) passes.
void checkAttenuation(float constant, float linear, float quadratic, int32_t code) {
  if (constant < 0.0f || linear < 0.0f || quadratic < 0.0f) kvLeave(code);
  if (constant == 0.0f && linear == 0.0f && quadratic == 0.0f) kvLeave(code);
}
}  // namespace

// The change flag starts raised, so a new light counts as changed before any setter has run.
CkvLight::CkvLight()
    : m_attenuationConstant(1.0f),
      m_attenuationLinear(0.0f),
      m_attenuationQuadratic(0.0f),
      m_color(0x00FFFFFFu),
      m_intensity(1.0f),
      m_spotAngle(45.0f),
      m_spotExponent(0.0f),
      m_mode(KV_LIGHT_DIRECTIONAL),
      m_lightChanged(1) {}

// Expects one of the KV_LIGHT_ values; readFrom and light_setMode test the range beforehand.
void CkvLight::setMode(int32_t mode) {
  m_mode = mode;
  m_lightChanged = 1;
}

void CkvLight::setColor(uint32_t rgb) {
  // Drops the top byte, so 0xFF123456 is stored as 0x00123456.
  m_color = rgb & 0x00FFFFFFu;
  m_lightChanged = 1;
}

void CkvLight::setIntensity(float intensity) {
  m_intensity = intensity;
  m_lightChanged = 1;
}

void CkvLight::setSpotAngle(float angle) {
  m_spotAngle = angle;
  m_lightChanged = 1;
}

void CkvLight::setSpotExponent(float exponent) {
  m_spotExponent = exponent;
  m_lightChanged = 1;
}

void CkvLight::setAttenuation(float constant, float linear, float quadratic) {
  m_attenuationConstant = constant;
  m_attenuationLinear = linear;
  m_attenuationQuadratic = quadratic;
  m_lightChanged = 1;
}

void CkvLight::transformChanged() {
  CkvNode::transformChanged();
  m_lightChanged = 1;
}

void CkvLight::setRenderingEnable(bool enable) {
  // The node returns early when the state is unchanged, yet the flag below is raised in either
  // case.
  CkvNode::setRenderingEnable(enable);
  m_lightChanged = 1;
}

void CkvLight::setScope(int32_t scope) {
  CkvNode::setScope(scope);
  m_lightChanged = 1;
}

// Must name the same properties that applyAnimatedValue handles below; the rest is left to the
// node.
bool CkvLight::supportsProperty(int32_t property) const {
  if (property == KV_PROPERTY_COLOR || property == KV_PROPERTY_INTENSITY || property == KV_PROPERTY_SPOT_ANGLE ||
      property == KV_PROPERTY_SPOT_EXPONENT)
    return true;
  return CkvNode::supportsProperty(property);
}

void CkvLight::applyAnimatedValue(int32_t property, int32_t count, float* values) {
  switch (property) {
    case KV_PROPERTY_COLOR: m_color = kvAnimatedRGB(m_color, values) & 0x00FFFFFFu; break;
    // Intensity is the one value taken without limits here, so it may be negative or above 1.
    case KV_PROPERTY_INTENSITY: m_intensity = values[0]; break;
    case KV_PROPERTY_SPOT_ANGLE: m_spotAngle = clampTo(values[0], 90.0f); break;
    case KV_PROPERTY_SPOT_EXPONENT: m_spotExponent = clampTo(values[0], 128.0f); break;
    // Returns without raising the flag itself. An animated visibility still raises it when the
    // state switches, because the node calls the virtual setRenderingEnable, while an animated
    // alpha does not.
    default: CkvNode::applyAnimatedValue(property, count, values); return;
  }
  m_lightChanged = 1;
}

// The reads must keep this order, which is the layout of the stream. The light's own values are
// held in locals and set only after all checks have passed, so a leave keeps the previous ones,
// although the node part has been read by then.
void CkvLight::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvNode::readFrom(in);
  const float constant = in->readFloat32();
  const float linear = in->readFloat32();
  const float quadratic = in->readFloat32();
  uint32_t color = 0;
  in->readColorRGB(color);
  const int32_t mode = in->readByte();
  if (mode < KV_LIGHT_AMBIENT || mode > KV_LIGHT_SPOT) kvLeave(KV_ERR_RANGE);
  const float intensity = in->readFloat32();
  const float angle = in->readFloat32();
  const float exponent = in->readFloat32();
  checkAttenuation(constant, linear, quadratic, KV_ERR_INVALID_DATA);
  if (angle < 0.0f || angle > 90.0f || exponent < 0.0f || exponent > 128.0f) kvLeave(KV_ERR_INVALID_DATA);
  setAttenuation(constant, linear, quadratic);
  setColor(color);
  setMode(mode);
  setIntensity(intensity);
  setSpotAngle(angle);
  setSpotExponent(exponent);
}

// Node state and children are copied first, then the light's own fields. remapAlignment comes last
// because it walks the source and the copied subtree side by side and needs both complete.
// m_lightChanged is not copied.
CkvObject3D* CkvLight::duplicate() {
  return kvDuplicateAs<CkvLight>([this](CkvLight* copy) {
    duplicateNodeInto(copy, this);
    copy->m_attenuationConstant = m_attenuationConstant;
    copy->m_attenuationLinear = m_attenuationLinear;
    copy->m_attenuationQuadratic = m_attenuationQuadratic;
    copy->m_color = m_color;
    copy->m_intensity = m_intensity;
    copy->m_spotAngle = m_spotAngle;
    copy->m_spotExponent = m_spotExponent;
    copy->m_mode = m_mode;
    remapAlignment(copy, this, copy);
  });
}

// ---- The renderer's record ----

namespace {
// Directions are the difference of two transformed points, which cancels the translation: under a
// pure move by (5, 0, 0), the point (0, 0, 1) goes to (5, 0, 1) and less the origin gives (0, 0,
// 1) again. They are not normalised, so a scale of 2 gives length 2.
void positionOf(const CkvLight* l, const CkvMatrix& m, float position[4], float spot[3]) {
  CkvVector3D origin, p;
  m.transformPoint({0.0f, 0.0f, 0.0f}, origin);
  switch (l->getMode()) {
    case KV_LIGHT_DIRECTIONAL:
      m.transformPoint({0.0f, 0.0f, 1.0f}, p);
      position[0] = p.x - origin.x;
      position[1] = p.y - origin.y;
      position[2] = p.z - origin.z;
      // As in OpenGL, w = 0 marks a direction towards the light and w = 1 a point.
      position[3] = 0.0f;
      break;
    case KV_LIGHT_OMNI:
    case KV_LIGHT_SPOT:
      position[0] = origin.x;
      position[1] = origin.y;
      position[2] = origin.z;
      position[3] = 1.0f;
      if (l->getMode() == KV_LIGHT_SPOT) {
        // A spot shines along its negative z axis, hence the opposite sign to the directional
        // case.
        m.transformPoint({0.0f, 0.0f, -1.0f}, p);
        spot[0] = p.x - origin.x;
        spot[1] = p.y - origin.y;
        spot[2] = p.z - origin.z;
      }
      break;
    default:
      position[0] = position[1] = position[2] = 0.0f;
      position[3] = 1.0f;
  }
}
}  // namespace

void CkvActiveLightGL::build(const CkvLight* l, const CkvMatrix& lightToEye, const CkvMatrix& lightToWorld) {
  light = l;
  // positionOf writes the spot direction for spot lights only, so both are cleared for the other
  // modes.
  for (int i = 0; i < 3; ++i) eyeSpotDirection[i] = worldSpotDirection[i] = 0.0f;
  positionOf(l, lightToEye, eyePosition, eyeSpotDirection);
  positionOf(l, lightToWorld, worldPosition, worldSpotDirection);
}

// ---- C interface ----

namespace {
CkvLight* lightOf(SkvHandle* h) { return kvObjectOf<CkvLight>(h); }
}  // namespace

// The node's operations fill the slots below KV_NODE_SLOT_END and 14 light operations follow. The
// position in the table is what identifies an operation, so a changed order here would redirect
// calls.
void light_initialiseVtable(TkvOperation* table) {
  node_initialiseVtable(table);
  int32_t slot = KV_NODE_SLOT_END;
  table[slot++] = kvOp(&light_getMode);
  table[slot++] = kvOp(&light_setMode);
  table[slot++] = kvOp(&light_getColor);
  table[slot++] = kvOp(&light_setColor);
  table[slot++] = kvOp(&light_getIntensity);
  table[slot++] = kvOp(&light_setIntensity);
  table[slot++] = kvOp(&light_getSpotAngle);
  table[slot++] = kvOp(&light_setSpotAngle);
  table[slot++] = kvOp(&light_getSpotExponent);
  table[slot++] = kvOp(&light_setSpotExponent);
  table[slot++] = kvOp(&light_getConstantAttenuation);
  table[slot++] = kvOp(&light_getLinearAttenuation);
  table[slot++] = kvOp(&light_getQuadraticAttenuation);
  table[slot++] = kvOp(&light_setAttenuation);
}

extern "C" {

uint32_t light_create(SkvHandle** out) { return kvCreateThroughFactory(KV_CLASS_LIGHT, out); }

// As in the other getters, a null out is accepted: nothing is written and the result is still 0.
uint32_t light_getMode(SkvHandle* self, int32_t* out) {
  if (out) *out = lightOf(self)->getMode();
  return 0;
}

uint32_t light_setMode(SkvHandle* self, int32_t mode) {
  return kvTrap([&] {
    if (mode < KV_LIGHT_AMBIENT || mode > KV_LIGHT_SPOT) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    lightOf(self)->setMode(mode);
  });
}

uint32_t light_getColor(SkvHandle* self, uint32_t* out) {
  if (out) *out = lightOf(self)->getColor();
  return 0;
}

// Needs no kvTrap, as any value is accepted and the setter masks it.
uint32_t light_setColor(SkvHandle* self, uint32_t rgb) {
  lightOf(self)->setColor(rgb);
  return 0;
}

uint32_t light_getIntensity(SkvHandle* self, float* out) {
  if (out) *out = lightOf(self)->getIntensity();
  return 0;
}

uint32_t light_setIntensity(SkvHandle* self, float intensity) {
  return kvTrap([&] { lightOf(self)->setIntensity(kvCheckFloat(intensity)); });
}

uint32_t light_getSpotAngle(SkvHandle* self, float* out) {
  if (out) *out = lightOf(self)->getSpotAngle();
  return 0;
}

uint32_t light_setSpotAngle(SkvHandle* self, float angle) {
  return kvTrap([&] {
    kvCheckFloat(angle);
    // A NaN compares false with both bounds, so this test alone would not stop one; kvCheckFloat
    // runs before it.
    if (angle < 0.0f || angle > 90.0f) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    lightOf(self)->setSpotAngle(angle);
  });
}

uint32_t light_getSpotExponent(SkvHandle* self, float* out) {
  if (out) *out = lightOf(self)->getSpotExponent();
  return 0;
}

uint32_t light_setSpotExponent(SkvHandle* self, float exponent) {
  return kvTrap([&] {
    kvCheckFloat(exponent);
    if (exponent < 0.0f || exponent > 128.0f) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    lightOf(self)->setSpotExponent(exponent);
  });
}

uint32_t light_getConstantAttenuation(SkvHandle* self, float* out) {
  if (out) *out = lightOf(self)->getConstantAttenuation();
  return 0;
}

uint32_t light_getLinearAttenuation(SkvHandle* self, float* out) {
  if (out) *out = lightOf(self)->getLinearAttenuation();
  return 0;
}

uint32_t light_getQuadraticAttenuation(SkvHandle* self, float* out) {
  if (out) *out = lightOf(self)->getQuadraticAttenuation();
  return 0;
}

uint32_t light_setAttenuation(SkvHandle* self, float constant, float linear, float quadratic) {
  return kvTrap([&] {
    kvCheckFloat(constant);
    kvCheckFloat(linear);
    kvCheckFloat(quadratic);
    // Checks the three together before anything is stored, so a refused call leaves the old
    // attenuation in place.
    checkAttenuation(constant, linear, quadratic, KV_ERR_ILLEGAL_ARGUMENT);
    lightOf(self)->setAttenuation(constant, linear, quadratic);
  });
}
}
