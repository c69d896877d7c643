// A keyframe sequence: keyframes of an integer time and a vector of floats, an
// interpolation, a repeat mode, a duration and a valid range that may wrap
// around the end of the list. Prepared lazily: the first sampling after a change
// checks the keyframe order, normalises quaternions and computes the tangents it
// keeps beside each keyframe.
#pragma once

#include "engine3d/scene/CkvObject3D.h"

class CkvAnimationTrack;

enum : int32_t {
  KV_INTERPOLATION_LINEAR = 176,
  KV_INTERPOLATION_SLERP = 177,
  KV_INTERPOLATION_SPLINE = 178,
  KV_INTERPOLATION_SQUAD = 179,
  KV_INTERPOLATION_STEP = 180,
  KV_REPEAT_CONSTANT = 192,
  KV_REPEAT_LOOP = 193,
};

class CkvKeyframeSequence : public CkvObject3D {
public:
  CkvKeyframeSequence();
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;
  int32_t getClassID() const override { return 19; }

  void initialize(int32_t keyframeCount, int32_t componentCount, int32_t interpolation);
  void setDuration(int32_t duration);
  void setRepeatMode(int32_t mode) { m_repeatMode = mode; }
  void setKeyframe(int32_t index, int32_t time, int32_t count, const float* values);
  // Answers the time; copies the values when out is not null.
  int32_t getKeyframe(int32_t index, int32_t count, float* out) const;
  void setValidRange(int32_t first, int32_t last);
  // The keyframes after and before virtual index j along the valid range.
  int32_t nextIndex(int32_t j) const;
  int32_t previousIndex(int32_t j) const;
  void prepare();
  // Adds the weighted value at the sequence time the track's controller gives;
  // answers the validity in sequence-time units (the largest float: no change).
  float sample(int32_t worldTime, CkvAnimationTrack* track, int32_t count, float* buffer, float weight);

  int32_t getInterpolation() const { return m_interpolation; }
  int32_t getRepeatMode() const { return m_repeatMode; }
  int32_t getDuration() const { return m_durationInt; }
  int32_t getValidRangeFirst() const { return m_validRangeFirst; }
  int32_t getValidRangeLast() const { return m_validRangeLast; }
  int32_t getComponentCount() const { return m_componentCount; }
  int32_t getKeyframeCount() const { return m_keyframeCount; }

  void copyFrom(CkvKeyframeSequence* source);

private:
  // A keyframe word: the time, or a component of a value or tangent block.
  union SkvWord {
    int32_t time;
    float value;
  };

  int32_t stride() const;
  int32_t timeOf(int32_t k) const { return m_keyframes[k * stride()].time; }
  float& valueOf(int32_t k, int32_t c) { return m_keyframes[k * stride() + 1 + c].value; }
  float& outgoingOf(int32_t k, int32_t c) { return m_keyframes[k * stride() + 1 + m_componentCount + c].value; }
  float& incomingOf(int32_t k, int32_t c) {
    return m_keyframes[k * stride() + 1 + 2 * m_componentCount + c].value;
  }
  int32_t rangeLength() const;
  bool wraps() const { return m_validRangeFirst > m_validRangeLast; }
  bool inValidRange(int32_t index) const;
  void computeTangents();

  int32_t m_interpolation;
  int32_t m_repeatMode;
  float m_duration;
  int32_t m_durationInt;
  int32_t m_validRangeFirst;
  int32_t m_validRangeLast;
  int32_t m_componentCount;
  int32_t m_keyframeCount;
  CkvArray<SkvWord> m_keyframes;
  uint8_t m_prepared;
};

void keyframesequence_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t keyframesequence_create(SkvHandle** out);
uint32_t keyframesequence_initialize(SkvHandle* self, int32_t keyframeCount, int32_t componentCount,
                                     int32_t interpolation);
uint32_t keyframesequence_getDuration(SkvHandle* self, int32_t* out);
uint32_t keyframesequence_setDuration(SkvHandle* self, int32_t duration);
uint32_t keyframesequence_getRepeatMode(SkvHandle* self, int32_t* out);
uint32_t keyframesequence_setRepeatMode(SkvHandle* self, int32_t mode);
uint32_t keyframesequence_getKeyframeCount(SkvHandle* self, int32_t* out);
uint32_t keyframesequence_getComponentCount(SkvHandle* self, int32_t* out);
uint32_t keyframesequence_getInterpolationType(SkvHandle* self, int32_t* out);
uint32_t keyframesequence_getValidRangeFirst(SkvHandle* self, int32_t* out);
uint32_t keyframesequence_getValidRangeLast(SkvHandle* self, int32_t* out);
uint32_t keyframesequence_getKeyframe(SkvHandle* self, int32_t index, int32_t count, float* out,
                                      int32_t* outTime);
uint32_t keyframesequence_setKeyframe(SkvHandle* self, int32_t index, int32_t time, int32_t count,
                                      const float* values);
uint32_t keyframesequence_setValidRange(SkvHandle* self, int32_t first, int32_t last);
}
