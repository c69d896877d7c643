// A scene object with a translation T, an orientation R (a quaternion), a scale S
// and a generic matrix M, whose composite transform is T R S M. Objects never
// transformed share the engine's default components and identity matrix and get
// their own copies on the first change; the composite is rebuilt lazily.
#pragma once

#include "engine3d/math/CkvMatrix.h"
#include "engine3d/math/CkvQuaternion.h"
#include "engine3d/scene/CkvObject3D.h"

class CkvTransform;

class CkvTransformable : public CkvObject3D {
public:
  // transformFlags.
  enum : uint8_t {
    COMPOSITE_STALE = 1,
    CHANGED = 2,          // set with COMPOSITE_STALE, cleared by consumers
    SHARED_COMPONENTS = 4,
    SHARED_MATRIX = 8,
  };

  CkvTransformable();
  ~CkvTransformable() override;
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  bool supportsProperty(int32_t property) const override;
  void applyAnimatedValue(int32_t property, int32_t count, float* values) override;
  // Slot 8: marks the composite out of date.
  virtual void transformChanged();

  void setTranslation(const CkvVector3D& t);
  void setScale(const CkvVector3D& s);
  void setOrientation(const CkvQuaternion& q);
  void translate(const CkvVector3D& t);
  void scale(const CkvVector3D& s);
  void preRotate(const CkvQuaternion& q);
  void postRotate(const CkvQuaternion& q);
  void setMatrix(const CkvMatrix& m);
  // Null returns the matrix to the shared identity.
  void setTransform(CkvTransform* transform);
  void getMatrix(CkvTransform* transform) const;
  void getComposite(CkvTransform* transform) const;
  void getCompositeMatrix(CkvMatrix& out) const;

  CkvVector3D getTranslation() const;
  CkvVector3D getScale() const;
  CkvQuaternion getOrientation() const;
  const CkvMatrix& getGenericMatrix() const;
  // The cached composite, brought up to date first.
  const CkvMatrix& composite();
  void updateComposite();

  uint8_t transformFlags() const { return m_transformFlags; }
  void clearChanged() { m_transformFlags = static_cast<uint8_t>(m_transformFlags & ~CHANGED); }

  void copyFrom(CkvTransformable* source);

protected:
  // A private component record: allocated before anything changes, so a failed
  // allocation leaves the object as it was.
  struct SkvTransformData {
    float translation[3];
    float scale[3];
    CkvQuaternion orientation;
    CkvMatrix* matrix;
    CkvMatrix composite;
  };
  void makePrivate();

  uint8_t m_transformFlags;
  SkvTransformData* m_data;  // null while the components are shared
};

// The transformable family: slots 19-31 after the object3d slots.
enum : int32_t { KV_TRANSFORMABLE_SLOT_END = 32 };
void transformable_initialiseVtable(TkvOperation* table);
// Angle in degrees and axis to a rotation; a non-zero angle about a zero axis is an argument error.
CkvQuaternion kvRotationFromAngleAxis(float degrees, float ax, float ay, float az);

extern "C" {
uint32_t transformable_getTranslation(SkvHandle* self, float* out);
uint32_t transformable_setTranslation(SkvHandle* self, const float* t);
uint32_t transformable_getScale(SkvHandle* self, float* out);
uint32_t transformable_setScale(SkvHandle* self, const float* s);
uint32_t transformable_getOrientation(SkvHandle* self, float* out);
uint32_t transformable_setOrientation(SkvHandle* self, const float* angleAxis);
uint32_t transformable_translate(SkvHandle* self, const float* t);
uint32_t transformable_scale(SkvHandle* self, const float* s);
uint32_t transformable_preRotate(SkvHandle* self, const float* angleAxis);
uint32_t transformable_postRotate(SkvHandle* self, const float* angleAxis);
uint32_t transformable_getTransform(SkvHandle* self, SkvHandle* transform);
uint32_t transformable_getCompositeTransform(SkvHandle* self, SkvHandle* transform);
uint32_t transformable_setTransform(SkvHandle* self, SkvHandle* transform);
}
