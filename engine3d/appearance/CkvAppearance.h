// The surface attributes of a submesh or sprite: a rendering layer and counted
// references to a compositing mode, a fog, a polygon mode, a material and two
// textures; and the material with its lighting colours and shininess.
#pragma once

#include "engine3d/scene/CkvObject3D.h"

class CkvCompositingMode;
class CkvFog;
class CkvPolygonMode;
class CkvMaterial;
class CkvTexture2D;

class CkvAppearance : public CkvObject3D {
public:
  // Sizes the textures array, so the valid units are 0 and 1.
  static constexpr int32_t kTextureUnits = 2;
  static constexpr int32_t kLayerLimit = 63;

  CkvAppearance();
  // The references held here are counted, which is why this class declares a destructor while
  // CkvMaterial, made of plain values, does not.
  ~CkvAppearance() override;
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;
  int32_t animateReferences(int32_t worldTime, int32_t validity, int32_t stamp) override;
  SkvReference getReference(int32_t index) override;
  int32_t getClassID() const override { return 3; }

  // Change the referenced objects through these setters. The pointer fields are public, but
  // assigning one directly changes no reference count, neither for the old object nor for the new
  // one.
  void setCompositingMode(CkvCompositingMode* mode);
  void setFog(CkvFog* fog);
  void setPolygonMode(CkvPolygonMode* mode);
  void setMaterial(CkvMaterial* material);
  void setTexture(int32_t unit, CkvTexture2D* texture);

  int32_t layer;
  CkvCompositingMode* compositingMode;
  CkvFog* fog;
  CkvPolygonMode* polygonMode;
  CkvMaterial* material;
  CkvTexture2D* textures[kTextureUnits];
  int32_t creationNumber;  // the render queue's secondary sort key
};

// Each target is a separate bit, so several can be joined in one setColor call: ambient and
// diffuse together are 1024 + 2048 = 3072. With the colour 0x80FF0000, the diffuse colour then
// keeps the alpha 0x80 and the ambient one drops it.
enum : uint32_t {
  KV_MATERIAL_AMBIENT = 1024,
  KV_MATERIAL_DIFFUSE = 2048,
  KV_MATERIAL_EMISSIVE = 4096,
  KV_MATERIAL_SPECULAR = 8192,
};

class CkvMaterial : public CkvObject3D {
public:
  CkvMaterial();
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;
  void applyAnimatedValue(int32_t property, int32_t count, float* values) override;
  bool supportsProperty(int32_t property) const override;
  int32_t getClassID() const override { return 13; }

  // Each named target takes the colour; all but the diffuse one lose its alpha.
  void setColor(uint32_t targets, uint32_t argb);
  // Takes a single target, unlike setColor, because only one colour can be returned.
  uint32_t getColor(uint32_t target) const;

  uint32_t ambientColor;
  uint32_t diffuseColor;
  uint32_t emissiveColor;
  uint32_t specularColor;
  uint8_t vertexColorTracking;
  // A plain float next to the packed integer colours; the C interface reads and writes it by a
  // pair of its own.
  float shininess;
};

void appearance_initialiseVtable(TkvOperation* table);
void material_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t appearance_create(SkvHandle** out);
uint32_t appearance_getLayer(SkvHandle* self, int32_t* out);
uint32_t appearance_setLayer(SkvHandle* self, int32_t layer);
uint32_t appearance_getMaterial(SkvHandle* self, SkvHandle** out);
uint32_t appearance_setMaterial(SkvHandle* self, SkvHandle* material);
uint32_t appearance_getFog(SkvHandle* self, SkvHandle** out);
uint32_t appearance_setFog(SkvHandle* self, SkvHandle* fog);
uint32_t appearance_getCompositingMode(SkvHandle* self, SkvHandle** out);
uint32_t appearance_setCompositingMode(SkvHandle* self, SkvHandle* mode);
uint32_t appearance_getPolygonMode(SkvHandle* self, SkvHandle** out);
uint32_t appearance_setPolygonMode(SkvHandle* self, SkvHandle* mode);
// The index is unsigned here but signed in CkvAppearance::setTexture, so a caller's -1 arrives as
// 4294967295, far above the last unit.
uint32_t appearance_getTexture(SkvHandle* self, uint32_t index, SkvHandle** out);
uint32_t appearance_setTexture(SkvHandle* self, uint32_t index, SkvHandle* texture);

uint32_t material_create(SkvHandle** out);
uint32_t material_getShininess(SkvHandle* self, float* out);
uint32_t material_setShininess(SkvHandle* self, float shininess);
uint32_t material_isVertexColorTrackingEnabled(SkvHandle* self, uint8_t* out);
uint32_t material_setVertexColorTrackingEnable(SkvHandle* self, int32_t enable);
// The getter names one target while the setter below accepts a mask of them.
uint32_t material_getColor(SkvHandle* self, int32_t target, uint32_t* out);
uint32_t material_setColor(SkvHandle* self, int32_t targets, uint32_t argb);
}
