/*
 * Holds the state of appearances and materials, reads it from a scene stream, animates and
 * duplicates it, and exposes it through C functions on handles. An appearance refers to shared
 * objects, which its setters store through kvAssignRef and its destructor gives up; a material
 * holds plain values. The C functions do most of the argument checks, then call class methods that
 * trust their arguments, while the stream readers check for themselves. Errors are raised with
 * kvLeave, and the C functions that can raise one run their body inside kvTrap. The vtable
 * functions list those C functions after the inherited ones, in an order that fixes their slot
 * numbers.
 */
#include "engine3d/appearance/CkvAppearance.h"

#include "engine3d/appearance/CkvCompositingMode.h"
#include "engine3d/appearance/CkvTexture2D.h"
#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/runtime/CkvEngineContext.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvFamilySupport.h"
#include "engine3d/scene/CkvFog.h"

// ---- Appearance ----

CkvAppearance::CkvAppearance()
    : layer(0),
      compositingMode(nullptr),
      fog(nullptr),
      polygonMode(nullptr),
      material(nullptr),
      textures{nullptr, nullptr},
      creationNumber(kvContext()->m_appearanceSerial++) {}

CkvAppearance::~CkvAppearance() {
  // Undoes what the setters took through kvAssignRef. A pointer written straight into one of these
  // members would break that pairing.
  kvReleaseRef(compositingMode);
  kvReleaseRef(fog);
  kvReleaseRef(polygonMode);
  kvReleaseRef(material);
  for (CkvTexture2D*& t : textures) kvReleaseRef(t);
}

void CkvAppearance::setCompositingMode(CkvCompositingMode* mode) { kvAssignRef(compositingMode, mode); }
void CkvAppearance::setFog(CkvFog* f) { kvAssignRef(fog, f); }
void CkvAppearance::setPolygonMode(CkvPolygonMode* mode) { kvAssignRef(polygonMode, mode); }
void CkvAppearance::setMaterial(CkvMaterial* m) { kvAssignRef(material, m); }
// The unit indexes the array unchecked. Callers must keep it from 0 to kTextureUnits - 1, as
// readFrom, duplicate and appearance_setTexture do.
void CkvAppearance::setTexture(int32_t unit, CkvTexture2D* texture) { kvAssignRef(textures[unit], texture); }

// Passes the time on to the referenced objects and returns the smallest validity met, starting
// from the caller's. With 100 coming in, 40 from the fog and 70 from a texture, the result is 40.
// The compositing mode and polygon mode take no part.
int32_t CkvAppearance::animateReferences(int32_t worldTime, int32_t validity, int32_t stamp) {
  CkvObject3D* animated[] = {fog, material, textures[0], textures[1]};
  for (CkvObject3D* o : animated) {
    if (!o) continue;
    const int32_t v = o->animate(worldTime, stamp);
    if (v < validity) validity = v;
  }
  return validity;
}

// Indexes 0 to 5 belong to the appearance and stay fixed even when a member is null. Higher ones
// are shifted down for the base class, so 8 asks it for its 2.
SkvReference CkvAppearance::getReference(int32_t index) {
  switch (index) {
    case 0: return SkvReference::of(compositingMode);
    case 1: return SkvReference::of(fog);
    case 2: return SkvReference::of(polygonMode);
    case 3: return SkvReference::of(material);
    case 4: return SkvReference::of(textures[0]);
    case 5: return SkvReference::of(textures[1]);
    default: return CkvObject3D::getReference(index - 6);
  }
}

namespace {
// The casts go down through CkvObject3D and check nothing at run time. The class id given to
// readReferenceOfClass therefore has to name the same class as T.
template <class T> T* asClass(IkvSerializable* o) { return o ? static_cast<T*>(static_cast<CkvObject3D*>(o)) : nullptr; }
}  // namespace

void CkvAppearance::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvObject3D::readFrom(in);
  // The layer is a signed byte, so the cast must come before widening: 0xFF means -1, not 255.
  const int32_t l = static_cast<int8_t>(in->readByte());
  if (l < -kLayerLimit || l > kLayerLimit) kvLeave(KV_ERR_INVALID_DATA);
  layer = l;
  // The reads follow the stream's field order and cannot be rearranged. These four references may
  // be null; textures may not.
  setCompositingMode(asClass<CkvCompositingMode>(in->readReferenceOfClass(KV_CLASS_COMPOSITING_MODE)));
  setFog(asClass<CkvFog>(in->readReferenceOfClass(KV_CLASS_FOG)));
  setPolygonMode(asClass<CkvPolygonMode>(in->readReferenceOfClass(KV_CLASS_POLYGON_MODE)));
  setMaterial(asClass<CkvMaterial>(in->readReferenceOfClass(KV_CLASS_MATERIAL)));
  const uint32_t count = in->readElementCount(4);
  for (uint32_t i = 0; i < count; ++i) {
    CkvTexture2D* texture = asClass<CkvTexture2D>(in->readReferenceOfClass(KV_CLASS_TEXTURE2D));
    // Applies to every listed texture, including those beyond the last unit.
    if (!texture) kvLeave(KV_ERR_INVALID_DATA);
    // Only two units exist; further textures are read and dropped.
    if (i < static_cast<uint32_t>(kTextureUnits)) setTexture(static_cast<int32_t>(i), texture);
  }
}

// The copy is shallow: it refers to the same modes, fog, material and textures. Going through the
// setters gives it references of its own, which its destructor can release. creationNumber is not
// carried over.
CkvObject3D* CkvAppearance::duplicate() {
  return kvDuplicateAs<CkvAppearance>([this](CkvAppearance* copy) {
    copy->CkvObject3D::copyFrom(this);
    copy->layer = layer;
    copy->setCompositingMode(compositingMode);
    copy->setFog(fog);
    copy->setPolygonMode(polygonMode);
    copy->setMaterial(material);
    for (int32_t i = 0; i < kTextureUnits; ++i) copy->setTexture(i, textures[i]);
  });
}

// ---- Material ----

namespace {
// The bits a caller may name as colour targets; material_setColor refuses a mask with a bit
// outside them.
constexpr uint32_t KV_MATERIAL_TARGETS = 0x3C00u;

// Tests the sign bit but lets -0.0 (bits 0x80000000) count as not negative, so -1.5 is negative
// and -0.0 is accepted as a shininess.
bool negative(float v) { return kvFloatSignedBits(v) < 0 && kvFloatBits(v) != 0x80000000u; }
}  // namespace

CkvMaterial::CkvMaterial()
    : ambientColor(0x00333333u),
      diffuseColor(0xFFCCCCCCu),
      emissiveColor(0),
      specularColor(0),
      vertexColorTracking(0),
      shininess(0.0f) {}

// One call can set several colours. Only the diffuse colour keeps alpha: 0x80FF0000 sent to
// ambient and diffuse stores 0x00FF0000 and 0x80FF0000.
void CkvMaterial::setColor(uint32_t targets, uint32_t argb) {
  if (targets & KV_MATERIAL_AMBIENT) ambientColor = argb & 0x00FFFFFFu;
  if (targets & KV_MATERIAL_DIFFUSE) diffuseColor = argb;
  if (targets & KV_MATERIAL_EMISSIVE) emissiveColor = argb & 0x00FFFFFFu;
  if (targets & KV_MATERIAL_SPECULAR) specularColor = argb & 0x00FFFFFFu;
}

// Expects exactly one target. Anything unrecognised, a combination included, falls to the specular
// colour, so material_getColor filters the value first.
uint32_t CkvMaterial::getColor(uint32_t target) const {
  switch (target) {
    case KV_MATERIAL_AMBIENT: return ambientColor;
    case KV_MATERIAL_DIFFUSE: return diffuseColor;
    case KV_MATERIAL_EMISSIVE: return emissiveColor;
    default: return specularColor;
  }
}

// These six properties are the ones applyAnimatedValue handles itself; the two lists have to
// change together.
bool CkvMaterial::supportsProperty(int32_t property) const {
  switch (property) {
    case KV_PROPERTY_ALPHA: case KV_PROPERTY_AMBIENT_COLOR: case KV_PROPERTY_DIFFUSE_COLOR:
    case KV_PROPERTY_EMISSIVE_COLOR: case KV_PROPERTY_SHININESS: case KV_PROPERTY_SPECULAR_COLOR:
      return true;
    default: return CkvObject3D::supportsProperty(property);
  }
}

void CkvMaterial::applyAnimatedValue(int32_t property, int32_t count, float* values) {
  switch (property) {
    // Material alpha lives in the top byte of the diffuse colour. A channel of 0x80 turns
    // 0xFFCCCCCC into 0x80CCCCCC.
    case KV_PROPERTY_ALPHA: diffuseColor = (diffuseColor & 0x00FFFFFFu) | (kvAnimatedChannel(values[0]) << 24); return;
    case KV_PROPERTY_AMBIENT_COLOR: ambientColor = kvAnimatedRGB(ambientColor, values); return;
    case KV_PROPERTY_DIFFUSE_COLOR: diffuseColor = kvAnimatedRGB(diffuseColor, values); return;
    case KV_PROPERTY_EMISSIVE_COLOR: emissiveColor = kvAnimatedRGB(emissiveColor, values); return;
    case KV_PROPERTY_SPECULAR_COLOR: specularColor = kvAnimatedRGB(specularColor, values); return;
    case KV_PROPERTY_SHININESS: {
      // Animated shininess is clamped to 0..128 where the stream reader and the C setter raise an
      // error: -3 becomes 0 and 200 becomes 128.
      float s = values[0];
      if (negative(s)) s = 0.0f;
      else if (s > 128.0f) s = 128.0f;
      shininess = s;
      return;
    }
    default: CkvObject3D::applyAnimatedValue(property, count, values);
  }
}

void CkvMaterial::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvObject3D::readFrom(in);
  // Everything is read into locals first, so a bad shininess leaves the material's own fields as
  // they were.
  uint32_t ambient = 0, diffuse = 0, emissive = 0, specular = 0;
  in->readColorRGB(ambient);
  in->readColorRGBA(diffuse);
  in->readColorRGB(emissive);
  in->readColorRGB(specular);
  const float s = in->readFloat32();
  if (negative(s) || s > 128.0f) kvLeave(KV_ERR_INVALID_DATA);
  const bool tracking = in->readBoolean();
  ambientColor = ambient & 0x00FFFFFFu;
  diffuseColor = diffuse;
  emissiveColor = emissive & 0x00FFFFFFu;
  specularColor = specular & 0x00FFFFFFu;
  shininess = s;
  vertexColorTracking = tracking ? 1 : 0;
}

// All the fields are plain values, so later changes to either material's colours or shininess do
// not show in the other.
CkvObject3D* CkvMaterial::duplicate() {
  return kvDuplicateAs<CkvMaterial>([this](CkvMaterial* copy) {
    copy->CkvObject3D::copyFrom(this);
    copy->ambientColor = ambientColor;
    copy->diffuseColor = diffuseColor;
    copy->emissiveColor = emissiveColor;
    copy->specularColor = specularColor;
    copy->vertexColorTracking = vertexColorTracking;
    copy->shininess = shininess;
  });
}

// ---- C interface ----

namespace {
CkvAppearance* appearanceOf(SkvHandle* h) { return kvObjectOf<CkvAppearance>(h); }
CkvMaterial* materialOf(SkvHandle* h) { return kvObjectOf<CkvMaterial>(h); }

// The reference setters open no error frame: a handle of another class sets nothing.
template <class T> bool referenceArgument(SkvHandle* h, int32_t classId, T*& out) {
  CkvRefCount* object = kvHandleObject(h);
  // The ids must be equal, so a derived class with its own id is refused as well. A handle with no
  // object behind it passes, and the caller then stores what kvObjectOf returns for it.
  if (object && object->getClassID() != classId) return false;
  out = kvObjectOf<T>(h);
  return true;
}
}  // namespace

void appearance_initialiseVtable(TkvOperation* table) {
  object3d_initialiseVtable(table);
  // The inherited entries come first and these follow in order: appearance_getLayer takes
  // KV_OBJECT3D_SLOT_END, appearance_setTexture the slot 11 further on. Inserting or swapping a
  // line renumbers the operations after it.
  int32_t slot = KV_OBJECT3D_SLOT_END;
  table[slot++] = kvOp(&appearance_getLayer);
  table[slot++] = kvOp(&appearance_setLayer);
  table[slot++] = kvOp(&appearance_getMaterial);
  table[slot++] = kvOp(&appearance_setMaterial);
  table[slot++] = kvOp(&appearance_getFog);
  table[slot++] = kvOp(&appearance_setFog);
  table[slot++] = kvOp(&appearance_getCompositingMode);
  table[slot++] = kvOp(&appearance_setCompositingMode);
  table[slot++] = kvOp(&appearance_getPolygonMode);
  table[slot++] = kvOp(&appearance_setPolygonMode);
  table[slot++] = kvOp(&appearance_getTexture);
  table[slot++] = kvOp(&appearance_setTexture);
}

void material_initialiseVtable(TkvOperation* table) {
  object3d_initialiseVtable(table);
  // Uses the same slot numbers as the appearance table, from KV_OBJECT3D_SLOT_END up, for
  // different operations. A slot number thus has meaning only together with the class.
  int32_t slot = KV_OBJECT3D_SLOT_END;
  table[slot++] = kvOp(&material_getShininess);
  table[slot++] = kvOp(&material_setShininess);
  table[slot++] = kvOp(&material_isVertexColorTrackingEnabled);
  table[slot++] = kvOp(&material_setVertexColorTrackingEnable);
  table[slot++] = kvOp(&material_getColor);
  table[slot++] = kvOp(&material_setColor);
}

extern "C" {

uint32_t appearance_create(SkvHandle** out) { return kvCreateThroughFactory(KV_CLASS_APPEARANCE, out); }

uint32_t appearance_getLayer(SkvHandle* self, int32_t* out) {
  // A null out is tolerated: nothing is written and the call still reports 0.
  if (out) *out = appearanceOf(self)->layer;
  return 0;
}

uint32_t appearance_setLayer(SkvHandle* self, int32_t layer) {
  return kvTrap([&] {
    // Out of bounds here is KV_ERR_RANGE; the same bound broken in a stream is
    // KV_ERR_INVALID_DATA.
    if (layer < -CkvAppearance::kLayerLimit || layer > CkvAppearance::kLayerLimit) kvLeave(KV_ERR_RANGE);
    appearanceOf(self)->layer = layer;
  });
}

uint32_t appearance_getMaterial(SkvHandle* self, SkvHandle** out) {
  return kvTrap([&] { return kvWrapHandle(appearanceOf(self)->material, out); });
}

uint32_t appearance_setMaterial(SkvHandle* self, SkvHandle* material) {
  CkvMaterial* m = nullptr;
  // A refused handle leaves the current material in place, and the result is 0 either way, so the
  // caller cannot tell from it. The fog, compositing mode and polygon mode setters behave alike.
  if (referenceArgument(material, KV_CLASS_MATERIAL, m)) appearanceOf(self)->setMaterial(m);
  return 0;
}

uint32_t appearance_getFog(SkvHandle* self, SkvHandle** out) {
  return kvTrap([&] { return kvWrapHandle(appearanceOf(self)->fog, out); });
}

uint32_t appearance_setFog(SkvHandle* self, SkvHandle* fog) {
  CkvFog* f = nullptr;
  if (referenceArgument(fog, KV_CLASS_FOG, f)) appearanceOf(self)->setFog(f);
  return 0;
}

uint32_t appearance_getCompositingMode(SkvHandle* self, SkvHandle** out) {
  return kvTrap([&] { return kvWrapHandle(appearanceOf(self)->compositingMode, out); });
}

uint32_t appearance_setCompositingMode(SkvHandle* self, SkvHandle* mode) {
  CkvCompositingMode* m = nullptr;
  if (referenceArgument(mode, KV_CLASS_COMPOSITING_MODE, m)) appearanceOf(self)->setCompositingMode(m);
  return 0;
}

uint32_t appearance_getPolygonMode(SkvHandle* self, SkvHandle** out) {
  return kvTrap([&] { return kvWrapHandle(appearanceOf(self)->polygonMode, out); });
}

uint32_t appearance_setPolygonMode(SkvHandle* self, SkvHandle* mode) {
  CkvPolygonMode* m = nullptr;
  if (referenceArgument(mode, KV_CLASS_POLYGON_MODE, m)) appearanceOf(self)->setPolygonMode(m);
  return 0;
}

uint32_t appearance_getTexture(SkvHandle* self, uint32_t index, SkvHandle** out) {
  return kvTrap([&] {
    // The index is unsigned, so one comparison covers both ends: a caller's -1 arrives as
    // 4294967295 and is refused.
    if (index >= static_cast<uint32_t>(CkvAppearance::kTextureUnits)) kvLeave(KV_ERR_RANGE);
    return kvWrapHandle(appearanceOf(self)->textures[index], out);
  });
}

uint32_t appearance_setTexture(SkvHandle* self, uint32_t index, SkvHandle* texture) {
  return kvTrap([&] {
    if (index >= static_cast<uint32_t>(CkvAppearance::kTextureUnits)) kvLeave(KV_ERR_RANGE);
    // Unlike the other reference setters, this one converts its handle with kvArgumentOf inside
    // the trap.
    appearanceOf(self)->setTexture(static_cast<int32_t>(index), kvArgumentOf<CkvTexture2D>(texture, KV_CLASS_TEXTURE2D));
  });
}

uint32_t material_create(SkvHandle** out) { return kvCreateThroughFactory(KV_CLASS_MATERIAL, out); }

uint32_t material_getShininess(SkvHandle* self, float* out) {
  if (out) *out = materialOf(self)->shininess;
  return 0;
}

uint32_t material_setShininess(SkvHandle* self, float shininess) {
  return kvTrap([&] {
    // Has to precede the range test, because a NaN compares false both ways and would pass it.
    kvCheckFloat(shininess);
    if (shininess < 0.0f || shininess > 128.0f) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    materialOf(self)->shininess = shininess;
  });
}

uint32_t material_isVertexColorTrackingEnabled(SkvHandle* self, uint8_t* out) {
  if (out) *out = materialOf(self)->vertexColorTracking;
  return 0;
}

uint32_t material_setVertexColorTrackingEnable(SkvHandle* self, int32_t enable) {
  // Any nonzero value is stored as 1. Kept as given, 256 would read back as 0 through the getter's
  // uint8_t.
  materialOf(self)->vertexColorTracking = enable ? 1 : 0;
  return 0;
}

uint32_t material_getColor(SkvHandle* self, int32_t target, uint32_t* out) {
  return kvTrap([&] {
    const uint32_t t = static_cast<uint32_t>(target);
    // Equality rather than a bit test, so a mask of two targets is an error: the result has room
    // for one colour.
    if (t != KV_MATERIAL_AMBIENT && t != KV_MATERIAL_DIFFUSE && t != KV_MATERIAL_EMISSIVE && t != KV_MATERIAL_SPECULAR)
      kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    // A null out is an error here, while the shininess and tracking getters let it pass.
    if (!out) kvLeave(KV_ERR_NULL_POINTER);
    *out = materialOf(self)->getColor(t);
  });
}

uint32_t material_setColor(SkvHandle* self, int32_t targets, uint32_t argb) {
  return kvTrap([&] {
    const uint32_t t = static_cast<uint32_t>(targets);
    // An empty mask or a single unknown bit refuses the whole call before any colour changes.
    if (t == 0 || (t & ~KV_MATERIAL_TARGETS)) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    materialOf(self)->setColor(t, argb);
  });
}
}
