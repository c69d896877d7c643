// Small helpers shared by the scene and appearance families of the C interface.
#pragma once

#include "engine3d/runtime/CkvHeapObject.h"
#include "engine3d/runtime/CkvSystem.h"

template <class F> inline TkvOperation kvOp(F* function) { return reinterpret_cast<TkvOperation>(function); }

// The serialisable object behind a handle of any family, as class T; null for a
// null handle.
template <class T> inline T* kvObjectOf(SkvHandle* handle) {
  CkvRefCount* object = kvHandleObject(handle);
  return object ? static_cast<T*>(static_cast<IkvSerializable*>(object)) : nullptr;
}

// Whether a handle given as an argument holds an object of one of the classes.
inline bool kvHandleIsClass(SkvHandle* handle, int32_t classId) {
  CkvRefCount* object = kvHandleObject(handle);
  return object && object->getClassID() == classId;
}

// The object of an argument handle that must be of the class: null for a null
// handle (or one without object), an argument error for another class.
template <class T> inline T* kvArgumentOf(SkvHandle* handle, int32_t classId) {
  CkvRefCount* object = kvHandleObject(handle);
  if (!object) return nullptr;
  if (object->getClassID() != classId) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  return static_cast<T*>(static_cast<IkvSerializable*>(object));
}

// A create operation: a new object of the class through the factory, in a new handle.
uint32_t kvCreateThroughFactory(int32_t classId, SkvHandle** out);

// An animated colour channel as a byte: the value clamped to 0..1 (a negative
// value other than -0.0 gives 0), times 255, plus 0.5, truncated.
inline uint32_t kvAnimatedChannel(float v) {
  float c = v;
  if (c > 1.0f) c = 1.0f;
  if (!(c >= 0.0f)) c = 0.0f;
  return static_cast<uint32_t>(static_cast<int32_t>(c * 255.0f + 0.5f)) & 0xFFu;
}
// The colour with the red, green and blue bytes from the first three values.
inline uint32_t kvAnimatedRGB(uint32_t color, const float* v) {
  return (color & 0xFF000000u) | (kvAnimatedChannel(v[0]) << 16) | (kvAnimatedChannel(v[1]) << 8) |
         kvAnimatedChannel(v[2]);
}
