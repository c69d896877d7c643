// An animation controller: maps world time to sequence time (speed and a
// reference point), limits when its tracks act (the active interval) and gives
// them a blending weight. Any number of tracks share one.
#pragma once

#include "engine3d/scene/CkvObject3D.h"

class CkvAnimationController : public CkvObject3D {
public:
  CkvAnimationController();
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;
  int32_t getClassID() const override { return 1; }

  // Always active when start equals end; otherwise start <= time < end.
  bool isActive(int32_t worldTime) const;
  float getPosition(int32_t worldTime) const;
  // The sequence time a looping sequence of the given period uses.
  float sequenceTime(int32_t worldTime, int32_t period) const;
  void setPosition(float sequenceTime, int32_t worldTime);
  // Keeps the sequence time at worldTime unchanged.
  void setSpeed(float speed, int32_t worldTime);
  void setActiveInterval(int32_t start, int32_t end);
  void setWeight(float weight) { m_weight = weight; }

  float getWeight() const { return m_weight; }
  float getSpeed() const { return m_speed; }
  int32_t getActiveIntervalStart() const { return m_activeIntervalStart; }
  int32_t getActiveIntervalEnd() const { return m_activeIntervalEnd; }
  int32_t getRefWorldTime() const { return m_refWorldTime; }
  float getRefSequenceTime() const { return m_refSequenceTime; }

  void copyFrom(CkvAnimationController* source);

private:
  int32_t m_activeIntervalStart;
  int32_t m_activeIntervalEnd;
  float m_refSequenceTime;
  int32_t m_refWorldTime;
  float m_speed;
  float m_weight;  // never negative; -0.0 possible
};

void animationcontroller_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t animationcontroller_create(SkvHandle** out);
uint32_t animationcontroller_getWeight(SkvHandle* self, float* out);
uint32_t animationcontroller_setWeight(SkvHandle* self, float weight);
uint32_t animationcontroller_getActiveIntervalStart(SkvHandle* self, int32_t* out);
uint32_t animationcontroller_getActiveIntervalEnd(SkvHandle* self, int32_t* out);
uint32_t animationcontroller_getSpeed(SkvHandle* self, float* out);
uint32_t animationcontroller_getRefWorldTime(SkvHandle* self, int32_t* out);
uint32_t animationcontroller_setActiveInterval(SkvHandle* self, int32_t start, int32_t end);
uint32_t animationcontroller_getPosition(SkvHandle* self, int32_t worldTime, float* out);
uint32_t animationcontroller_setPosition(SkvHandle* self, float sequenceTime, int32_t worldTime);
uint32_t animationcontroller_setSpeed(SkvHandle* self, float speed, int32_t worldTime);
}
