// A light node: mode, colour, intensity, attenuation and spot cone. Worlds gather
// their lights for the renderer; the change flag tells the graphics context to
// load them again.
#pragma once

#include "engine3d/scene/CkvNode.h"

// The values must stay consecutive, from ambient to spot, because range checks compare only with
// the first and the last.
enum : int32_t {
  KV_LIGHT_AMBIENT = 128,
  KV_LIGHT_DIRECTIONAL = 129,
  KV_LIGHT_OMNI = 130,
  KV_LIGHT_SPOT = 131,
};

// The setters store what they are given, so code that calls them directly has to keep the ranges
// noted at the fields.
class CkvLight : public CkvNode {
public:
  CkvLight();
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;
  void applyAnimatedValue(int32_t property, int32_t count, float* values) override;
  bool supportsProperty(int32_t property) const override;
  void transformChanged() override;
  void setRenderingEnable(bool enable) override;
  void setScope(int32_t scope) override;
  int32_t getClassID() const override { return 12; }

  int32_t getMode() const { return m_mode; }
  void setMode(int32_t mode);
  uint32_t getColor() const { return m_color & 0x00FFFFFFu; }
  void setColor(uint32_t rgb);
  float getIntensity() const { return m_intensity; }
  void setIntensity(float intensity);
  float getSpotAngle() const { return m_spotAngle; }
  void setSpotAngle(float angle);
  float getSpotExponent() const { return m_spotExponent; }
  void setSpotExponent(float exponent);
  float getConstantAttenuation() const { return m_attenuationConstant; }
  float getLinearAttenuation() const { return m_attenuationLinear; }
  float getQuadraticAttenuation() const { return m_attenuationQuadratic; }
  void setAttenuation(float constant, float linear, float quadratic);
  // Raised by changes to the light's own values, transform, scope or rendering enable.
  bool lightChanged() const { return m_lightChanged != 0; }

private:
  // None of the three may be negative and at least one must be above zero.
  float m_attenuationConstant;
  float m_attenuationLinear;
  float m_attenuationQuadratic;
  // Colour in the low 24 bits; the top byte is kept zero.
  uint32_t m_color;
  float m_intensity;
  // From 0 to 90, and read by the renderer's record for no mode: build uses only the mode and the
  // matrices.
  float m_spotAngle;
  // From 0 to 128.
  float m_spotExponent;
  int32_t m_mode;
  uint8_t m_lightChanged;
};

// The light as the renderer uses it: positions (and spot directions) in eye and
// world coordinates, from the light-to-eye and light-to-world transforms.
struct CkvActiveLightGL {
  // A plain pointer that takes no reference, so the light must outlive this record.
  const CkvLight* light;
  // The fourth component is 0 for a directional light, whose first three are then a direction, and
  // 1 for the other modes.
  float eyePosition[4];
  float worldPosition[4];
  // Zero unless the light is a spot; not normalised.
  float eyeSpotDirection[3];
  float worldSpotDirection[3];

  // Takes a snapshot: call it again after the mode or either transform changes.
  void build(const CkvLight* l, const CkvMatrix& lightToEye, const CkvMatrix& lightToWorld);
};

void light_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t light_create(SkvHandle** out);
uint32_t light_getMode(SkvHandle* self, int32_t* out);
uint32_t light_setMode(SkvHandle* self, int32_t mode);
uint32_t light_getColor(SkvHandle* self, uint32_t* out);
uint32_t light_setColor(SkvHandle* self, uint32_t rgb);
uint32_t light_getIntensity(SkvHandle* self, float* out);
uint32_t light_setIntensity(SkvHandle* self, float intensity);
uint32_t light_getSpotAngle(SkvHandle* self, float* out);
uint32_t light_setSpotAngle(SkvHandle* self, float angle);
uint32_t light_getSpotExponent(SkvHandle* self, float* out);
uint32_t light_setSpotExponent(SkvHandle* self, float exponent);
uint32_t light_getConstantAttenuation(SkvHandle* self, float* out);
uint32_t light_getLinearAttenuation(SkvHandle* self, float* out);
uint32_t light_getQuadraticAttenuation(SkvHandle* self, float* out);
uint32_t light_setAttenuation(SkvHandle* self, float constant, float linear, float quadratic);
}
