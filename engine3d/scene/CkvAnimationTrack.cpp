/*
 * Ties a keyframe sequence to one animatable property and to the controller that times it. A table
 * of component masks decides which sequences suit which property, and both initialize and readFrom
 * apply it. Sampling asks the controller whether it is active, lets the sequence fill the buffer,
 * and converts the time the sequence answers back to world time. The track holds counted
 * references to both objects, so several tracks can share them. The C operations at the end check
 * handle classes before they cast.
 */
#include "engine3d/scene/CkvAnimationTrack.h"

#include <climits>

#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvAnimationController.h"
#include "engine3d/scene/CkvFamilySupport.h"
#include "engine3d/scene/CkvKeyframeSequence.h"

namespace {
// When the sequence answers this value, sample reports INT32_MAX in its place.
constexpr uint32_t KV_LARGEST_FLOAT_BITS = 0x7F7FFFFFu;
// Tested for equality before any bit is looked at, so such a property accepts every count, even 0
// or 32 and above.
constexpr int32_t KV_ANY_COUNT = -1;

// Bit n set: a sequence of n components is accepted. Indexed by property - 255.
constexpr int32_t kComponentMasks[22] = {
    0,             // 255: no property
    1 << 1,        // ALPHA
    1 << 3,        // AMBIENT_COLOR
    1 << 3,        // COLOR
    (1 << 2) | (1 << 4),  // CROP
    1 << 1,        // DENSITY
    1 << 3,        // DIFFUSE_COLOR
    1 << 3,        // EMISSIVE_COLOR
    1 << 1,        // FAR_DISTANCE
    1 << 1,        // FIELD_OF_VIEW
    1 << 1,        // INTENSITY
    KV_ANY_COUNT,  // MORPH_WEIGHTS
    1 << 1,        // NEAR_DISTANCE
    1 << 4,        // ORIENTATION
    1 << 1,        // PICKABILITY
    (1 << 1) | (1 << 3),  // SCALE
    1 << 1,        // SHININESS
    1 << 3,        // SPECULAR_COLOR
    1 << 1,        // SPOT_ANGLE
    1 << 1,        // SPOT_EXPONENT
    1 << 3,        // TRANSLATION
    1 << 1,        // VISIBILITY
};

// An unknown property gets an empty mask, which accepts no component count. The range test also
// guards the table index.
int32_t maskOf(int32_t property) {
  if (property < KV_PROPERTY_NONE || property > KV_PROPERTY_VISIBILITY) return 0;
  return kComponentMasks[property - KV_PROPERTY_NONE];
}

// Unlike maskOf, this leaves out KV_PROPERTY_NONE, which has a table entry but cannot be animated.
bool isAnimatable(int32_t property) {
  return property >= KV_PROPERTY_ALPHA && property <= KV_PROPERTY_VISIBILITY;
}
}  // namespace

bool kvPropertyAcceptsComponents(int32_t property, int32_t components) {
  const int32_t mask = maskOf(property);
  if (mask == KV_ANY_COUNT) return true;
  // SCALE has bits 1 and 3 set, a mask of 10: three components test bit value 8 and pass, two test
  // 4 and fail. The range limits keep the shift count valid.
  return components > 0 && components < 32 && (mask & (1 << components)) != 0;
}

// A new track has nothing to play: sample answers INT32_MAX until it has both a sequence and a
// controller.
CkvAnimationTrack::CkvAnimationTrack()
    : m_keyframeSequence(nullptr), m_controller(nullptr), m_targetProperty(KV_PROPERTY_NONE) {}

CkvAnimationTrack::~CkvAnimationTrack() {
  kvReleaseRef(m_keyframeSequence);
  kvReleaseRef(m_controller);
}

// Answers 0 without a sequence, a count that every property except MORPH_WEIGHTS refuses.
int32_t CkvAnimationTrack::componentCount() const {
  return m_keyframeSequence ? m_keyframeSequence->getComponentCount() : 0;
}

void CkvAnimationTrack::initialize(CkvKeyframeSequence* sequence, int32_t property) {
  kvAssignRef(m_keyframeSequence, sequence);
  m_targetProperty = property;
  // A sequence of three components suits TRANSLATION, for example, but with ORIENTATION, which
  // needs four, this leaves.
  if (!kvPropertyAcceptsComponents(property, componentCount())) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
}

// Takes a counted reference. A null controller detaches the track, and sample then answers
// INT32_MAX.
void CkvAnimationTrack::setController(CkvAnimationController* controller) { kvAssignRef(m_controller, controller); }

// Answers a world-time span, or INT32_MAX when there is none to report. If a part is missing or
// the controller is inactive, the buffer is not touched.
int32_t CkvAnimationTrack::sample(int32_t worldTime, int32_t count, float* buffer, float weight) {
  if (!m_controller || !m_keyframeSequence || !m_controller->isActive(worldTime)) return INT32_MAX;
  float v = m_keyframeSequence->sample(worldTime, this, count, buffer, weight);
  // Must come before the division by the speed, which would change the bits that mark this case.
  if (kvFloatBits(v) == KV_LARGEST_FLOAT_BITS) return INT32_MAX;
  const float speed = m_controller->getSpeed();
  // The sequence counts in sequence time, which passes speed times as fast as world time: 500 at
  // speed 2 is 250 of world time.
  if (speed != 1.0f) v = v / speed;
  return kvFloatToInt(v);
}

// The track's own two references come first, and a null one still takes up its index. Index 3
// therefore asks the base class for its index 1, and another reference here would mean a larger
// shift.
SkvReference CkvAnimationTrack::getReference(int32_t index) {
  if (index == 0) return SkvReference::of(m_keyframeSequence);
  if (index == 1) return SkvReference::of(m_controller);
  return CkvObject3D::getReference(index - 2);
}

// The sequence is required but the controller may be null. The members are assigned only after all
// the checks, so a leave does not change which objects the track holds.
void CkvAnimationTrack::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvObject3D::readFrom(in);
  CkvKeyframeSequence* sequence =
      static_cast<CkvKeyframeSequence*>(in->readReferenceOfClass(KV_CLASS_KEYFRAME_SEQUENCE));
  if (!sequence) kvLeave(KV_ERR_INVALID_DATA);
  CkvAnimationController* controller =
      static_cast<CkvAnimationController*>(in->readReferenceOfClass(KV_CLASS_ANIMATION_CONTROLLER));
  const uint32_t property = in->readUInt32();
  // The property is read unsigned, so a value that would be negative as an int32_t fails the upper
  // bound.
  if (property < KV_PROPERTY_ALPHA || property > KV_PROPERTY_VISIBILITY) kvLeave(KV_ERR_INVALID_DATA);
  // Takes the count from the local sequence because the member is not assigned yet.
  if (!kvPropertyAcceptsComponents(static_cast<int32_t>(property), sequence->getComponentCount()))
    kvLeave(KV_ERR_INVALID_DATA);
  kvAssignRef(m_keyframeSequence, sequence);
  kvAssignRef(m_controller, controller);
  m_targetProperty = static_cast<int32_t>(property);
}

// The copy shares the sequence and the controller with the source and adds its own count to each.
// Neither object is duplicated.
void CkvAnimationTrack::copyFrom(CkvAnimationTrack* source) {
  CkvObject3D::copyFrom(source);
  kvAssignRef(m_keyframeSequence, source->m_keyframeSequence);
  kvAssignRef(m_controller, source->m_controller);
  m_targetProperty = source->m_targetProperty;
}

CkvObject3D* CkvAnimationTrack::duplicate() {
  return kvDuplicateAs<CkvAnimationTrack>([this](CkvAnimationTrack* copy) { copy->copyFrom(this); });
}

// ---- C interface ----

namespace {
// An unchecked cast, so the handle must belong to an animation track.
CkvAnimationTrack* trackOf(SkvHandle* handle) {
  return static_cast<CkvAnimationTrack*>(CkvObject3D::fromHandle(handle));
}
}  // namespace

// The slot order is fixed for callers, who reach each operation by position. The inherited
// object3d slots must stay in front.
void animationtrack_initialiseVtable(TkvOperation* table) {
  object3d_initialiseVtable(table);
  int32_t slot = KV_OBJECT3D_SLOT_END;
  table[slot++] = kvOp(&animationtrack_initialize);
  table[slot++] = kvOp(&animationtrack_getController);
  table[slot++] = kvOp(&animationtrack_setController);
  table[slot++] = kvOp(&animationtrack_getKeyframeSequence);
  table[slot++] = kvOp(&animationtrack_getTargetProperty);
}

extern "C" {

uint32_t animationtrack_create(SkvHandle** out) {
  return kvTrap([&] {
    // Refusing a null out-pointer first means that no object is created that could not be handed
    // over.
    if (!out) kvLeave(KV_ERR_NULL_POINTER);
    IkvSerializable* object = kvFactoryCreate(KV_CLASS_ANIMATION_TRACK);
    if (!object) kvLeave(KV_ERR_ILLEGAL_STATE);
    return kvWrapHandle(object, out);
  });
}

uint32_t animationtrack_initialize(SkvHandle* self, SkvHandle* sequence, int32_t property) {
  return kvTrap([&] {
    // A missing sequence and a handle of the wrong class give different errors. The class test has
    // to pass before the cast below is valid.
    if (!kvHandleObject(sequence)) kvLeave(KV_ERR_NULL_POINTER);
    if (!kvHandleIsClass(sequence, KV_CLASS_KEYFRAME_SEQUENCE)) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    // Refuses KV_PROPERTY_NONE and unknown values before the track stores anything.
    if (!isAnimatable(property)) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    trackOf(self)->initialize(static_cast<CkvKeyframeSequence*>(CkvObject3D::fromHandle(sequence)), property);
  });
}

uint32_t animationtrack_getController(SkvHandle* self, SkvHandle** out) {
  // A track without a controller gives a null handle and still answers 0, while a null out-pointer
  // is an error here.
  return kvTrap([&] { return kvWrapHandle(trackOf(self)->getController(), out); });
}

uint32_t animationtrack_setController(SkvHandle* self, SkvHandle* controller) {
  // Only a controller (or null) can drive a track; a handle of another family
  // changes nothing.
  if (controller && !kvHandleIsClass(controller, KV_CLASS_ANIMATION_CONTROLLER)) return 0;
  trackOf(self)->setController(static_cast<CkvAnimationController*>(CkvObject3D::fromHandle(controller)));
  return 0;
}

uint32_t animationtrack_getKeyframeSequence(SkvHandle* self, SkvHandle** out) {
  return kvTrap([&] { return kvWrapHandle(trackOf(self)->getKeyframeSequence(), out); });
}

uint32_t animationtrack_getTargetProperty(SkvHandle* self, int32_t* out) {
  // Gives KV_PROPERTY_NONE while the track has not been initialized.
  if (out) *out = trackOf(self)->getTargetProperty();
  return 0;
}
}
