// An animation track: binds a keyframe sequence to one animatable property of
// the object it is added to, under a controller that may be shared.
#pragma once

#include "engine3d/scene/CkvObject3D.h"

class CkvAnimationController;
class CkvKeyframeSequence;

// Whether a property accepts a sequence of that many components.
bool kvPropertyAcceptsComponents(int32_t property, int32_t components);

class CkvAnimationTrack : public CkvObject3D {
public:
  CkvAnimationTrack();
  ~CkvAnimationTrack() override;
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;
  SkvReference getReference(int32_t index) override;
  int32_t getClassID() const override { return 2; }

  // The sequence and property stay assigned even when the component count is
  // refused (KV_ERR_ILLEGAL_ARGUMENT).
  void initialize(CkvKeyframeSequence* sequence, int32_t property);
  void setController(CkvAnimationController* controller);
  // Adds the weighted sample at the controller's sequence time into the buffer;
  // answers the validity in world-time units (INT32_MAX: no change expected).
  int32_t sample(int32_t worldTime, int32_t count, float* buffer, float weight);

  CkvKeyframeSequence* getKeyframeSequence() const { return m_keyframeSequence; }
  CkvAnimationController* getController() const { return m_controller; }
  int32_t getTargetProperty() const { return m_targetProperty; }
  // The sequence's component count; 0 without a sequence.
  int32_t componentCount() const;

  void copyFrom(CkvAnimationTrack* source);

private:
  CkvKeyframeSequence* m_keyframeSequence;
  CkvAnimationController* m_controller;
  int32_t m_targetProperty;
};

void animationtrack_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t animationtrack_create(SkvHandle** out);
uint32_t animationtrack_initialize(SkvHandle* self, SkvHandle* sequence, int32_t property);
uint32_t animationtrack_getController(SkvHandle* self, SkvHandle** out);
uint32_t animationtrack_setController(SkvHandle* self, SkvHandle* controller);
uint32_t animationtrack_getKeyframeSequence(SkvHandle* self, SkvHandle** out);
uint32_t animationtrack_getTargetProperty(SkvHandle* self, int32_t* out);
}
