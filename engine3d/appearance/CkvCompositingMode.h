// The per-pixel state of a draw (blending, alpha test, colour, alpha and depth
// writes, depth test and offset) and the per-polygon state (culling, winding,
// shading, two-sided and local camera lighting, perspective correction).
#pragma once

#include "engine3d/scene/CkvObject3D.h"

// Values within each group must stay consecutive. The range checks compare only against the first
// and last of a group, and setCulling uses the distance from KV_CULL_BACK as a bit position. The
// numbers between groups, such as 163, belong to none and are refused.
enum : int32_t {
  KV_BLEND_ALPHA = 64,
  KV_BLEND_ALPHA_ADD = 65,
  KV_BLEND_MODULATE = 66,
  KV_BLEND_MODULATE_X2 = 67,
  KV_BLEND_REPLACE = 68,

  KV_CULL_BACK = 160,
  KV_CULL_FRONT = 161,
  KV_CULL_NONE = 162,
  KV_SHADE_FLAT = 164,
  KV_SHADE_SMOOTH = 165,
  KV_WINDING_CCW = 168,
  KV_WINDING_CW = 169,
};

class CkvCompositingMode : public CkvObject3D {
public:
  CkvCompositingMode();
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;
  int32_t getClassID() const override { return 6; }

  // These four switches hold 0 or 1: the constructor starts them at 1, and both the stream reader
  // and the C setters reduce their input to those two values.
  uint8_t colorWriteEnabled;
  uint8_t alphaWriteEnabled;
  uint8_t depthTestEnabled;
  uint8_t depthWriteEnabled;
  // One of the KV_BLEND constants, KV_BLEND_REPLACE at first.
  int32_t blending;
  // Kept within 0.0 to 1.0, by scaling a byte when loading and by a range check in the C setter.
  float alphaThreshold;
  float depthOffsetFactor;
  float depthOffsetUnits;
};

class CkvPolygonMode : public CkvObject3D {
public:
  // Flag groups of the state word.
  enum : uint32_t {
    // Three bits of which one is set: 1 for back, 2 for front, 4 for none.
    CULLING_BITS = 0x7,
    // 0x8 stands for counter-clockwise and 0x10 for clockwise.
    WINDING_BITS = 0x18,
    // 0x20 stands for flat and 0x40 for smooth.
    SHADING_BITS = 0x60,
    // The union of the two bits below, used to clear both before one is set.
    TWO_SIDED_BITS = 0x180,
    TWO_SIDED_OFF = 0x80,
    TWO_SIDED_ON = 0x100,
    // From here on a single bit is the whole option, and a clear bit means off.
    LOCAL_CAMERA_LIGHTING = 0x200,
    PERSPECTIVE_CORRECTION = 0x400,
    // The sum 1 + 8 + 64 + 128, or 0xC9. It sets one bit in each of the four groups, the last
    // being TWO_SIDED_OFF.
    DEFAULT_FLAGS = 201,  // cull back, counter-clockwise, smooth, everything else off
  };

  CkvPolygonMode() : flags(DEFAULT_FLAGS) {}
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;
  int32_t getClassID() const override { return 8; }

  int32_t getCulling() const;
  void setCulling(int32_t mode);
  int32_t getShading() const;
  void setShading(int32_t mode);
  int32_t getWinding() const;
  void setWinding(int32_t mode);
  // Tests only the on bit; the off bit is never consulted.
  bool isTwoSidedLightingEnabled() const { return (flags & TWO_SIDED_ON) != 0; }
  void setTwoSidedLightingEnable(bool enable);
  // Meant for the lone option bits. Used on a grouped bit it would leave its partner set: enabling
  // TWO_SIDED_ON on the default word gives both 0x80 and 0x100.
  void setSwitch(uint32_t bit, bool enable) { flags = enable ? (flags | bit) : (flags & ~bit); }

  // Written by the setters above, which keep one bit set per group; a direct write has to keep
  // that rule itself.
  uint32_t flags;
};

void compositingmode_initialiseVtable(TkvOperation* table);
void polygonmode_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t compositingmode_create(SkvHandle** out);
uint32_t compositingmode_getAlphaThreshold(SkvHandle* self, float* out);
uint32_t compositingmode_setAlphaThreshold(SkvHandle* self, float threshold);
uint32_t compositingmode_getBlending(SkvHandle* self, int32_t* out);
uint32_t compositingmode_setBlending(SkvHandle* self, int32_t mode);
uint32_t compositingmode_isColorWriteEnabled(SkvHandle* self, uint8_t* out);
uint32_t compositingmode_setColorWriteEnable(SkvHandle* self, int32_t enable);
uint32_t compositingmode_isAlphaWriteEnabled(SkvHandle* self, uint8_t* out);
uint32_t compositingmode_setAlphaWriteEnable(SkvHandle* self, int32_t enable);
uint32_t compositingmode_isDepthWriteEnabled(SkvHandle* self, uint8_t* out);
uint32_t compositingmode_setDepthWriteEnable(SkvHandle* self, int32_t enable);
uint32_t compositingmode_isDepthTestEnabled(SkvHandle* self, uint8_t* out);
uint32_t compositingmode_setDepthTestEnable(SkvHandle* self, int32_t enable);
uint32_t compositingmode_getDepthOffsetFactor(SkvHandle* self, float* out);
uint32_t compositingmode_getDepthOffsetUnits(SkvHandle* self, float* out);
uint32_t compositingmode_setDepthOffset(SkvHandle* self, float factor, float units);

uint32_t polygonmode_create(SkvHandle** out);
uint32_t polygonmode_getCulling(SkvHandle* self, int32_t* out);
uint32_t polygonmode_setCulling(SkvHandle* self, int32_t mode);
uint32_t polygonmode_getShading(SkvHandle* self, int32_t* out);
uint32_t polygonmode_setShading(SkvHandle* self, int32_t mode);
uint32_t polygonmode_getWinding(SkvHandle* self, int32_t* out);
uint32_t polygonmode_setWinding(SkvHandle* self, int32_t mode);
uint32_t polygonmode_isLocalCameraLightingEnabled(SkvHandle* self, uint8_t* out);
uint32_t polygonmode_setLocalCameraLightingEnable(SkvHandle* self, int32_t enable);
uint32_t polygonmode_isPerspectiveCorrectionEnabled(SkvHandle* self, uint8_t* out);
uint32_t polygonmode_setPerspectiveCorrectionEnable(SkvHandle* self, int32_t enable);
uint32_t polygonmode_isTwoSidedLightingEnabled(SkvHandle* self, uint8_t* out);
uint32_t polygonmode_setTwoSidedLightingEnable(SkvHandle* self, int32_t enable);
}
