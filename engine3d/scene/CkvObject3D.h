// The root of every scene object: the reference count that handles and other
// objects hold, a user id, grouped animation tracks, user parameters and a
// finalizer, and the shared machinery of animation, reference enumeration,
// search by user id and duplication. The object3d family of the C interface
// (slots 3-18 of every scene class's table) reaches it.
#pragma once

#include <cstdint>

#include "engine3d/runtime/CkvArray.h"
#include "engine3d/runtime/CkvHeapObject.h"
#include "engine3d/runtime/CkvSystem.h"

class CkvAnimationTrack;
class CkvObject3D;
class CkvSerializeBufferObjectsIn;

// Animatable properties.
enum : int32_t {
  KV_PROPERTY_NONE = 255,
  KV_PROPERTY_ALPHA = 256,
  KV_PROPERTY_AMBIENT_COLOR = 257,
  KV_PROPERTY_COLOR = 258,
  KV_PROPERTY_CROP = 259,
  KV_PROPERTY_DENSITY = 260,
  KV_PROPERTY_DIFFUSE_COLOR = 261,
  KV_PROPERTY_EMISSIVE_COLOR = 262,
  KV_PROPERTY_FAR_DISTANCE = 263,
  KV_PROPERTY_FIELD_OF_VIEW = 264,
  KV_PROPERTY_INTENSITY = 265,
  KV_PROPERTY_MORPH_WEIGHTS = 266,
  KV_PROPERTY_NEAR_DISTANCE = 267,
  KV_PROPERTY_ORIENTATION = 268,
  KV_PROPERTY_PICKABILITY = 269,
  KV_PROPERTY_SCALE = 270,
  KV_PROPERTY_SHININESS = 271,
  KV_PROPERTY_SPECULAR_COLOR = 272,
  KV_PROPERTY_SPOT_ANGLE = 273,
  KV_PROPERTY_SPOT_EXPONENT = 274,
  KV_PROPERTY_TRANSLATION = 275,
  KV_PROPERTY_VISIBILITY = 276,
};

// Called once, when the object is destroyed, with the pointer its handles hold.
typedef void (*TkvFinalizer)(CkvRefCount* object);

// One step of a reference enumeration (getReference). KV_REF_ARRAY_NEXT
// announces that the next index answers an array whose elements are all
// references.
enum : int32_t {
  KV_REF_END = -1,
  KV_REF_ARRAY_NEXT = -2,
  KV_REF_OBJECT = 0,  // object, possibly null for an empty slot
  KV_REF_ARRAY = 1,   // count elements read through elementAt
};

struct SkvReference {
  int32_t kind;
  CkvObject3D* object;
  const void* array;
  int32_t count;
  CkvObject3D* (*elementAt)(const void* array, int32_t i);

  static SkvReference end() { return {KV_REF_END, nullptr, nullptr, 0, nullptr}; }
  static SkvReference arrayNext() { return {KV_REF_ARRAY_NEXT, nullptr, nullptr, 0, nullptr}; }
  static SkvReference of(CkvObject3D* object) { return {KV_REF_OBJECT, object, nullptr, 0, nullptr}; }
  // An array of pointers to any scene class (T derives from CkvObject3D).
  template <class T> static SkvReference ofArray(const CkvArray<T*>& a) {
    return {KV_REF_ARRAY, nullptr, &a, a.count(), [](const void* p, int32_t i) -> CkvObject3D* {
              return (*static_cast<const CkvArray<T*>*>(p))[i];
            }};
  }
};

// The values CROP and MORPH_WEIGHTS blending starts from are held by the sprite,
// the background and the morphing mesh; their classes set these sources so that
// the animation here need not know them.
typedef void (*TkvCropSource)(CkvObject3D* object, float* width, float* height);
typedef float* (*TkvMorphWeightsSource)(CkvObject3D* object, int32_t* count);
void kvSetAnimationSources(TkvCropSource crop, TkvMorphWeightsSource morphWeights);

class CkvObject3D : public IkvSerializable {
public:
  struct SkvUserParameter {
    int32_t id;
    uint8_t* data;   // owned; null for an empty value
    int32_t length;  // 0 for an empty value
  };

  CkvObject3D();
  // Slots 0 and 1.
  ~CkvObject3D() override;
  // Slot 2: the class's scene-file body, base class first.
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  // Slot 3: a new object of the same class with the same content (count 0).
  virtual CkvObject3D* duplicate();
  // Slot 4: animates the objects this one refers to; answers the smallest validity.
  virtual int32_t animateReferences(int32_t worldTime, int32_t validity, int32_t stamp);
  // Slot 5: the enumeration of referenced objects, own ones first, then the base's.
  virtual SkvReference getReference(int32_t index);
  // Slot 6: writes an animated value; this level ignores every property.
  virtual void applyAnimatedValue(int32_t property, int32_t count, float* values);
  // Slot 7: whether tracks on the property may be added.
  virtual bool supportsProperty(int32_t property) const;

  int32_t getUserID() const { return m_userID; }
  void setUserID(int32_t id) { m_userID = id; }

  // Tracks, grouped by target property.
  void addAnimationTrack(CkvAnimationTrack* track);
  void removeAnimationTrack(CkvAnimationTrack* track);
  int32_t getAnimationTrackCount() const;
  CkvAnimationTrack* getAnimationTrack(int32_t index) const;

  // stamp -1 starts a new top-level pass. Answers the world time, relative to
  // now, until which the animated values stay (INT32_MAX: no change expected).
  int32_t animate(int32_t worldTime, int32_t stamp);
  // The first object with the id, depth first through the references; or null.
  CkvObject3D* find(int32_t userID);
  // Without an array, the number of non-null references; with one, at most
  // capacity are written and the number written is answered.
  int32_t getReferences(int32_t capacity, CkvObject3D** out);

  // User parameters. get answers the length, -1 when absent; at most capacity
  // bytes are copied to the buffer.
  int32_t getUserParameter(int32_t id, int32_t capacity, uint8_t* buffer) const;
  void setUserParameter(int32_t id, int32_t length, const uint8_t* data);
  int32_t getUserParameterValue(int32_t index, int32_t capacity, uint8_t* buffer) const;
  int32_t getUserParameterID(int32_t index) const;  // 0 outside the list
  int32_t getUserParameterCount() const;
  void removeUserParameters();

  void registerFinalizer(TkvFinalizer finalizer) { m_finalizer = finalizer; }

  // This level's part of a duplicate: user id, shared tracks, copied parameters.
  void copyFrom(CkvObject3D* source);

  // The object behind a handle of any scene family.
  static CkvObject3D* fromHandle(SkvHandle* handle);

private:
  struct SkvTrackSet;
  static void releaseTracks(SkvTrackSet*& set);
  // Room for n more tracks, and for as many groups, so that adding the tracks a
  // scene file lists grows neither list one step at a time.
  void reserveTracks(int32_t n);
  // The list has room before the block is made, so a failure loses nothing.
  void appendUserParameter(int32_t id, int32_t length, const uint8_t* data);

  int32_t m_userID;
  SkvTrackSet* m_tracks;
  CkvArray<SkvUserParameter>* m_userParameters;
  int32_t m_animationStamp;
  TkvFinalizer m_finalizer;
};

// Builds a new object of class T for a duplicate: T's duplicate calls this, then
// copyFrom of each level. The object is on the cleanup stack while copying, so a
// failure part way frees it.
template <class T, class F> T* kvDuplicateAs(F&& copy) {
  T* object = new T();
  kvCleanupPush(object);
  copy(object);
  kvCleanupPop(object);
  return object;
}

// The object3d family: slots 3-18 of every scene class's interface table.
enum : int32_t {
  KV_OBJECT3D_FIRST_SLOT = 3,
  KV_OBJECT3D_SLOT_END = 19,  // the first slot of a derived family
};
void object3d_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t object3d_getUserID(SkvHandle* self, int32_t* out);
uint32_t object3d_setUserID(SkvHandle* self, int32_t id);
uint32_t object3d_getAnimationTrackCount(SkvHandle* self, int32_t* out);
uint32_t object3d_getAnimationTrack(SkvHandle* self, int32_t index, SkvHandle** out);
uint32_t object3d_addAnimationTrack(SkvHandle* self, SkvHandle* track);
uint32_t object3d_removeAnimationTrack(SkvHandle* self, SkvHandle* track);
uint32_t object3d_animate(SkvHandle* self, int32_t worldTime, int32_t* outValidity);
uint32_t object3d_find(SkvHandle* self, int32_t userID, SkvHandle** out);
uint32_t object3d_registerFinalizer(SkvHandle* self, TkvFinalizer finalizer);
uint32_t object3d_getReferences(SkvHandle* self, int32_t capacity, SkvHandle** out, int32_t* outCount);
uint32_t object3d_getUserParameter(SkvHandle* self, int32_t id, int32_t capacity, uint8_t* buffer,
                                   int32_t* outLength);
uint32_t object3d_setUserParameter(SkvHandle* self, int32_t id, int32_t length, const uint8_t* data);
uint32_t object3d_removeUserParameters(SkvHandle* self);
uint32_t object3d_getUserParameterID(SkvHandle* self, int32_t index, int32_t* out);
uint32_t object3d_getUserParameterValue(SkvHandle* self, int32_t index, int32_t capacity, uint8_t* buffer,
                                        int32_t* outLength);
uint32_t object3d_duplicate(SkvHandle* self, SkvHandle** out);
}
