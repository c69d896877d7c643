/*
 * Converts world time to sequence time along a line through a reference point, with the speed as
 * its slope, and tells tracks whether they act at a given time. Setting the position or the speed
 * moves the reference point, so later conversions start from there. World times are subtracted
 * with wrapping 32-bit arithmetic, and the looping variant takes out whole periods before
 * precision is lost in the float. The C operations at the end check the float arguments and turn
 * handles into controllers, then call the class.
 */
#include "engine3d/scene/CkvAnimationController.h"

#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvFamilySupport.h"

namespace {
// Beyond this many units of world time past the reference point, whole periods
// are removed before the float conversion so that the sequence time keeps its
// precision.
constexpr int32_t KV_PRECISE_WORLD_SPAN = 10000000;
// Compared as an integer with the bits of an absolute value: for non-negative floats the bit
// patterns sort like the numbers.
constexpr uint32_t KV_PRECISE_SEQUENCE_SPAN_BITS = 0x4B189680u;  // 10,000,000.0

// World-time differences wrap like the 32-bit arithmetic stored times rely on.
int32_t wrapSub(int32_t a, int32_t b) {
  // Going through unsigned keeps overflow defined. A clock that has just wrapped from 2147483647
  // to -2147483648 still gives a difference of 1.
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t wrapMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
}  // namespace

// Equal interval ends make a new controller active at all times, and speed 1 from the point (0, 0)
// makes sequence time equal world time.
CkvAnimationController::CkvAnimationController()
    : m_activeIntervalStart(0),
      m_activeIntervalEnd(0),
      m_refSequenceTime(0.0f),
      m_refWorldTime(0),
      m_speed(1.0f),
      m_weight(1.0f) {}

// The end is excluded, so of two controllers with intervals 100 to 200 and 200 to 300 exactly one
// is active at 200.
bool CkvAnimationController::isActive(int32_t worldTime) const {
  if (m_activeIntervalStart == m_activeIntervalEnd) return true;
  return m_activeIntervalStart <= worldTime && worldTime < m_activeIntervalEnd;
}

// Removes no periods, so a difference above 16777216 may be rounded when it becomes a float.
// Looping sequences use sequenceTime instead.
float CkvAnimationController::getPosition(int32_t worldTime) const {
  const float elapsed = static_cast<float>(wrapSub(worldTime, m_refWorldTime));
  if (m_speed == 1.0f) return m_refSequenceTime + elapsed;
  return m_refSequenceTime + m_speed * elapsed;
}

// The result may differ from getPosition by whole periods, which makes no difference to a looping
// sequence. A period of 0 switches the reduction off.
float CkvAnimationController::sequenceTime(int32_t worldTime, int32_t period) const {
  int32_t d = wrapSub(worldTime, m_refWorldTime);
  if (m_speed == 1.0f) {
    // Both exclusions protect the division below: by zero, and INT32_MIN by -1, whose quotient
    // does not fit in 32 bits. With period 1000 and d = 10000500, q is 10000 and d shrinks to 500.
    if ((d < -KV_PRECISE_WORLD_SPAN || d > KV_PRECISE_WORLD_SPAN) && period != 0 &&
        !(d == INT32_MIN && period == -1)) {
      const int32_t q = d / period;
      const int32_t r = kvFloatToInt(static_cast<float>(wrapMul(q, period)));
      d = wrapSub(wrapSub(worldTime, r), m_refWorldTime);
    }
    return m_refSequenceTime + static_cast<float>(d);
  }
  float e = static_cast<float>(d) * m_speed;
  // The limit applies to the scaled time here, so a high speed reaches it at a smaller world time.
  // The period and the speed are both divisors below and must not be zero.
  if (kvFloatAbsBits(e) > KV_PRECISE_SEQUENCE_SPAN_BITS && period != 0 && kvFloatAbsBits(m_speed) != 0) {
    // k whole periods of sequence time take P x k / speed world milliseconds, at
    // any speed. (Removing P x trunc(k / speed) instead is a whole number of
    // periods only at whole speeds: at 1.5 an animation would jump by half a
    // period once the world time grew large.) The product is formed on 64 bits,
    // since above speed 1 it may pass the 32-bit range.
    const int32_t k = kvFloatToInt(e / static_cast<float>(period));
    // At speed 2 with period 1000, reference world time 0 and world time 6000050, e is 12000100
    // and k is 12000. That removes 6000000 of world time, leaving d = 50 and e = 100.
    const int32_t r = kvFloatToInt(static_cast<float>(static_cast<int64_t>(period) * k) / m_speed);
    d = wrapSub(wrapSub(worldTime, r), m_refWorldTime);
    e = static_cast<float>(d) * m_speed;
  }
  return m_refSequenceTime + e;
}

// Both halves of the reference point change together. After setPosition(0, 5000), world time 5250
// gives 250 at speed 1 and 500 at speed 2.
void CkvAnimationController::setPosition(float sequenceTime, int32_t worldTime) {
  m_refSequenceTime = sequenceTime;
  m_refWorldTime = worldTime;
}

void CkvAnimationController::setSpeed(float speed, int32_t worldTime) {
  // Must run before the two assignments below, since it needs the old speed and the old reference
  // time. Going from speed 1 at (0, 0) to speed 2 at world time 1000 stores 1000 here, so world
  // time 1500 gives 2000.
  m_refSequenceTime = m_refSequenceTime + static_cast<float>(wrapSub(worldTime, m_refWorldTime)) * m_speed;
  m_refWorldTime = worldTime;
  m_speed = speed;
}

void CkvAnimationController::setActiveInterval(int32_t start, int32_t end) {
  // Equal ends are accepted and mean always active. A refused pair leaves the old interval in
  // place.
  if (end < start) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  m_activeIntervalStart = start;
  m_activeIntervalEnd = end;
}

// The reads follow the order of the fields in the stream. This class's own fields are stored only
// after the last read and check, so bad data does not leave them half changed.
void CkvAnimationController::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvObject3D::readFrom(in);
  const float speed = in->readFloat32();
  const float weight = in->readFloat32();
  // The reader has refused negative zero already; any other negative weight is bad data.
  if (kvFloatBits(weight) > 0x80000000u) kvLeave(KV_ERR_INVALID_DATA);
  const int32_t start = in->readInt32();
  const int32_t end = in->readInt32();
  if (end < start) kvLeave(KV_ERR_INVALID_DATA);
  const float refSequenceTime = in->readFloat32();
  const int32_t refWorldTime = in->readInt32();
  m_speed = speed;
  m_weight = weight;
  m_activeIntervalStart = start;
  m_activeIntervalEnd = end;
  m_refSequenceTime = refSequenceTime;
  m_refWorldTime = refWorldTime;
}

// Also serves duplicate, so a field added to the class has to be added here or a duplicate will
// not carry it.
void CkvAnimationController::copyFrom(CkvAnimationController* source) {
  CkvObject3D::copyFrom(source);
  m_activeIntervalStart = source->m_activeIntervalStart;
  m_activeIntervalEnd = source->m_activeIntervalEnd;
  m_refSequenceTime = source->m_refSequenceTime;
  m_refWorldTime = source->m_refWorldTime;
  m_speed = source->m_speed;
  m_weight = source->m_weight;
}

CkvObject3D* CkvAnimationController::duplicate() {
  return kvDuplicateAs<CkvAnimationController>([this](CkvAnimationController* copy) { copy->copyFrom(this); });
}

// ---- C interface ----

namespace {
// The cast is unchecked: the handle must belong to an animation controller.
CkvAnimationController* controllerOf(SkvHandle* handle) {
  return static_cast<CkvAnimationController*>(CkvObject3D::fromHandle(handle));
}
}  // namespace

// Callers find an operation by its slot number, so the order here is part of the interface. The
// object3d slots come first and a new operation belongs at the end.
void animationcontroller_initialiseVtable(TkvOperation* table) {
  object3d_initialiseVtable(table);
  int32_t slot = KV_OBJECT3D_SLOT_END;
  table[slot++] = kvOp(&animationcontroller_getWeight);
  table[slot++] = kvOp(&animationcontroller_setWeight);
  table[slot++] = kvOp(&animationcontroller_getActiveIntervalStart);
  table[slot++] = kvOp(&animationcontroller_getActiveIntervalEnd);
  table[slot++] = kvOp(&animationcontroller_getSpeed);
  table[slot++] = kvOp(&animationcontroller_getRefWorldTime);
  table[slot++] = kvOp(&animationcontroller_setActiveInterval);
  table[slot++] = kvOp(&animationcontroller_getPosition);
  table[slot++] = kvOp(&animationcontroller_setPosition);
  table[slot++] = kvOp(&animationcontroller_setSpeed);
}

extern "C" {

uint32_t animationcontroller_create(SkvHandle** out) {
  return kvTrap([&] {
    // Tested before the object is made, so a null out-pointer leaves no object behind without a
    // handle.
    if (!out) kvLeave(KV_ERR_NULL_POINTER);
    IkvSerializable* object = kvFactoryCreate(KV_CLASS_ANIMATION_CONTROLLER);
    if (!object) kvLeave(KV_ERR_ILLEGAL_STATE);
    return kvWrapHandle(object, out);
  });
}

uint32_t animationcontroller_getWeight(SkvHandle* self, float* out) {
  // A null out is skipped and still answers 0, as in the other getters here.
  if (out) *out = controllerOf(self)->getWeight();
  return 0;
}

uint32_t animationcontroller_setWeight(SkvHandle* self, float weight) {
  return kvTrap([&] {
    kvCheckFloat(weight);
    // A NaN would pass this test, since comparisons with NaN are false, so it does not replace
    // kvCheckFloat. Zero and -0.0 pass too.
    if (weight < 0.0f) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    controllerOf(self)->setWeight(weight);
  });
}

uint32_t animationcontroller_getActiveIntervalStart(SkvHandle* self, int32_t* out) {
  if (out) *out = controllerOf(self)->getActiveIntervalStart();
  return 0;
}

uint32_t animationcontroller_getActiveIntervalEnd(SkvHandle* self, int32_t* out) {
  if (out) *out = controllerOf(self)->getActiveIntervalEnd();
  return 0;
}

uint32_t animationcontroller_getSpeed(SkvHandle* self, float* out) {
  if (out) *out = controllerOf(self)->getSpeed();
  return 0;
}

uint32_t animationcontroller_getRefWorldTime(SkvHandle* self, int32_t* out) {
  if (out) *out = controllerOf(self)->getRefWorldTime();
  return 0;
}

uint32_t animationcontroller_setActiveInterval(SkvHandle* self, int32_t start, int32_t end) {
  return kvTrap([&] { controllerOf(self)->setActiveInterval(start, end); });
}

uint32_t animationcontroller_getPosition(SkvHandle* self, int32_t worldTime, float* out) {
  if (out) *out = controllerOf(self)->getPosition(worldTime);
  return 0;
}

uint32_t animationcontroller_setPosition(SkvHandle* self, float sequenceTime, int32_t worldTime) {
  // The class stores whatever it is given, so the float is checked here, before the reference
  // point changes.
  return kvTrap([&] { controllerOf(self)->setPosition(kvCheckFloat(sequenceTime), worldTime); });
}

uint32_t animationcontroller_setSpeed(SkvHandle* self, float speed, int32_t worldTime) {
  return kvTrap([&] { controllerOf(self)->setSpeed(kvCheckFloat(speed), worldTime); });
}
}
