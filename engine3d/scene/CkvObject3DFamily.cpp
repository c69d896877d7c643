// The object3d family of the C interface: slots 3-18 of every scene class's
// interface table.
#include <climits>

#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvAnimationTrack.h"
#include "engine3d/scene/CkvFamilySupport.h"
#include "engine3d/scene/CkvObject3D.h"

namespace {
CkvObject3D* self3d(SkvHandle* self) { return CkvObject3D::fromHandle(self); }

// The cast is unchecked, so callers first confirm with kvHandleIsClass that the handle is a
// KV_CLASS_ANIMATION_TRACK.
CkvAnimationTrack* trackOf(SkvHandle* handle) {
  return static_cast<CkvAnimationTrack*>(CkvObject3D::fromHandle(handle));
}
}  // namespace

// The order of these assignments is the binary interface: callers reach an operation by its slot
// number, so inserting or moving a line shifts the slots after it. The sixteen entries starting at
// slot 3 end at slot 18.
void object3d_initialiseVtable(TkvOperation* table) {
  int32_t slot = KV_OBJECT3D_FIRST_SLOT;
  table[slot++] = kvOp(&object3d_getUserID);
  table[slot++] = kvOp(&object3d_setUserID);
  table[slot++] = kvOp(&object3d_getAnimationTrackCount);
  table[slot++] = kvOp(&object3d_getAnimationTrack);
  table[slot++] = kvOp(&object3d_addAnimationTrack);
  table[slot++] = kvOp(&object3d_removeAnimationTrack);
  table[slot++] = kvOp(&object3d_animate);
  table[slot++] = kvOp(&object3d_find);
  table[slot++] = kvOp(&object3d_registerFinalizer);
  table[slot++] = kvOp(&object3d_getReferences);
  table[slot++] = kvOp(&object3d_getUserParameter);
  table[slot++] = kvOp(&object3d_setUserParameter);
  table[slot++] = kvOp(&object3d_removeUserParameters);
  table[slot++] = kvOp(&object3d_getUserParameterID);
  table[slot++] = kvOp(&object3d_getUserParameterValue);
  table[slot++] = kvOp(&object3d_duplicate);
}

extern "C" {

// A null out is accepted: nothing is written and the call still reports 0.
uint32_t object3d_getUserID(SkvHandle* self, int32_t* out) {
  if (out) *out = self3d(self)->getUserID();
  return 0;
}

uint32_t object3d_setUserID(SkvHandle* self, int32_t id) {
  self3d(self)->setUserID(id);
  return 0;
}

uint32_t object3d_getAnimationTrackCount(SkvHandle* self, int32_t* out) {
  if (out) *out = self3d(self)->getAnimationTrackCount();
  return 0;
}

// The body runs inside kvTrap, so an error raised with kvLeave on the way ends there and comes
// back as the returned status.
uint32_t object3d_getAnimationTrack(SkvHandle* self, int32_t index, SkvHandle** out) {
  return kvTrap([&] {
    CkvAnimationTrack* track = self3d(self)->getAnimationTrack(index);
    return kvWrapHandle(track, out);
  });
}

uint32_t object3d_addAnimationTrack(SkvHandle* self, SkvHandle* track) {
  return kvTrap([&] {
    // The null test comes before the class test, so an empty handle reports KV_ERR_NULL_POINTER
    // rather than KV_ERR_ILLEGAL_ARGUMENT.
    if (!kvHandleObject(track)) kvLeave(KV_ERR_NULL_POINTER);
    // A handle of another family is no track.
    if (!kvHandleIsClass(track, KV_CLASS_ANIMATION_TRACK)) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    self3d(self)->addAnimationTrack(trackOf(track));
  });
}

// Unlike the add call, a handle that is not a track is ignored and the call returns 0.
uint32_t object3d_removeAnimationTrack(SkvHandle* self, SkvHandle* track) {
  if (kvHandleIsClass(track, KV_CLASS_ANIMATION_TRACK)) self3d(self)->removeAnimationTrack(trackOf(track));
  return 0;
}

uint32_t object3d_animate(SkvHandle* self, int32_t worldTime, int32_t* outValidity) {
  return kvTrap([&] {
    // The output is tested before animating, so a call without one fails and leaves the object as
    // it was.
    if (!outValidity) kvLeave(KV_ERR_NULL_POINTER);
    *outValidity = self3d(self)->animate(worldTime, -1);
  });
}

uint32_t object3d_find(SkvHandle* self, int32_t userID, SkvHandle** out) {
  return kvTrap([&] {
    if (!out) kvLeave(KV_ERR_NULL_POINTER);
    return kvWrapHandle(self3d(self)->find(userID), out);
  });
}

uint32_t object3d_registerFinalizer(SkvHandle* self, TkvFinalizer finalizer) {
  self3d(self)->registerFinalizer(finalizer);
  return 0;
}

// Works in two modes. With a null out or a capacity of zero or less it only reports the count;
// otherwise it also fills out with handles.
uint32_t object3d_getReferences(SkvHandle* self, int32_t capacity, SkvHandle** out, int32_t* outCount) {
  return kvTrap([&]() -> int {
    // This test comes first, so a call lacking both pointers with a positive capacity reports
    // KV_ERR_ILLEGAL_ARGUMENT.
    if (capacity > 0 && !out) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    if (!outCount) kvLeave(KV_ERR_NULL_POINTER);
    CkvObject3D* object = self3d(self);
    if (!out || capacity <= 0) {
      *outCount = object->getReferences(0, nullptr);
      return 0;
    }
    // Room for no more than there are, however large the caller's array.
    const int32_t total = object->getReferences(0, nullptr);
    // With 5 references and a capacity of 3, room is 3; with 2 references and a capacity of 100,
    // room is 2.
    const int32_t room = total < capacity ? total : capacity;
    CkvArray<CkvObject3D*>* found = new CkvArray<CkvObject3D*>();
    // The array is registered before it is resized, so a leave in a later step does not leak it.
    kvCleanupPush(found);
    found->resizeExact(room);
    const int32_t count = object->getReferences(room, found->data());
    // Bounding by both count and room keeps the loop within the scratch array and the caller's
    // array.
    const int32_t written = count < room ? count : room;
    int result = 0;
    // The first handle that cannot be wrapped stops the loop. Its error is returned, but the
    // entries already written stay in out and outCount is still set.
    for (int32_t i = 0; i < written && result == 0; ++i) result = kvWrapHandle(found->data()[i], &out[i]);
    *outCount = count;
    kvCleanupPop(found);
    delete found;
    return result;
  });
}

uint32_t object3d_getUserParameter(SkvHandle* self, int32_t id, int32_t capacity, uint8_t* buffer,
                                   int32_t* outLength) {
  // The object is asked even when outLength is null; only the report of the length is skipped.
  const int32_t length = self3d(self)->getUserParameter(id, capacity, buffer);
  if (outLength) *outLength = length;
  return 0;
}

uint32_t object3d_setUserParameter(SkvHandle* self, int32_t id, int32_t length, const uint8_t* data) {
  return kvTrap([&] { self3d(self)->setUserParameter(id, length, data); });
}

uint32_t object3d_removeUserParameters(SkvHandle* self) {
  self3d(self)->removeUserParameters();
  return 0;
}

uint32_t object3d_getUserParameterID(SkvHandle* self, int32_t index, int32_t* out) {
  if (out) *out = self3d(self)->getUserParameterID(index);
  return 0;
}

uint32_t object3d_getUserParameterValue(SkvHandle* self, int32_t index, int32_t capacity, uint8_t* buffer,
                                        int32_t* outLength) {
  const int32_t length = self3d(self)->getUserParameterValue(index, capacity, buffer);
  if (outLength) *outLength = length;
  return 0;
}

uint32_t object3d_duplicate(SkvHandle* self, SkvHandle** out) {
  return kvTrap([&] {
    // Testing out first avoids making a duplicate that nobody could receive.
    if (!out) kvLeave(KV_ERR_NULL_POINTER);
    return kvWrapHandle(self3d(self)->duplicate(), out);
  });
}
}
