// Fog, referenced by appearances: exponential with a density, or linear between
// a near and a far distance.
#pragma once

#include "engine3d/scene/CkvObject3D.h"

enum : int32_t {
  KV_FOG_EXPONENTIAL = 80,
  KV_FOG_LINEAR = 81,
};

class CkvFog : public CkvObject3D {
public:
  CkvFog();
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;
  // Takes a property code and a float array, so a fog can be changed by animation as well as
  // through the setters below.
  void applyAnimatedValue(int32_t property, int32_t count, float* values) override;
  bool supportsProperty(int32_t property) const override;
  int32_t getClassID() const override { return 7; }

  // Masks again on the way out, so a top byte stored in m_color by a path other than setColor
  // still doesn't reach the caller.
  uint32_t getColor() const { return m_color & 0x00FFFFFFu; }
  // Only the low 24 bits are kept: 0xFF336699 is stored as 0x00336699.
  void setColor(uint32_t rgb) { m_color = rgb & 0x00FFFFFFu; }
  float getDensity() const { return m_density; }
  void setDensity(float density) { m_density = density; }
  int32_t getMode() const { return m_mode; }
  void setMode(int32_t mode) { m_mode = mode; }
  float getNearDistance() const { return m_nearDistance; }
  float getFarDistance() const { return m_farDistance; }
  // Stores both distances as given, with no check of their order, and leaves m_mode alone;
  // choosing linear fog also takes setMode with KV_FOG_LINEAR.
  void setLinear(float nearDistance, float farDistance) {
    m_nearDistance = nearDistance;
    m_farDistance = farDistance;
  }

private:
  uint32_t m_color;
  float m_density;
  float m_nearDistance;
  float m_farDistance;
  int32_t m_mode;
};

void fog_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t fog_create(SkvHandle** out);
uint32_t fog_getColor(SkvHandle* self, uint32_t* out);
uint32_t fog_setColor(SkvHandle* self, uint32_t rgb);
uint32_t fog_getDensity(SkvHandle* self, float* out);
uint32_t fog_setDensity(SkvHandle* self, float density);
uint32_t fog_getMode(SkvHandle* self, int32_t* out);
uint32_t fog_setMode(SkvHandle* self, int32_t mode);
uint32_t fog_getNearDistance(SkvHandle* self, float* out);
uint32_t fog_getFarDistance(SkvHandle* self, float* out);
uint32_t fog_setLinear(SkvHandle* self, float nearDistance, float farDistance);
}
