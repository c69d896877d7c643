// The engine's C interface: the system object from vlmNew, counted handles and the
// interface tables of the class families.
#pragma once

#include <cstddef>
#include <cstdint>

class CkvRefCount;

// One entry of an operation list. Every entry is called through a cast to its own
// signature; the lists only fix the order.
typedef void (*TkvOperation)();

struct SkvHandle {
  TkvOperation* table;   // the interface table of the object's family
  CkvRefCount* object;
  int32_t count;
  SkvHandle* next;       // free list, or live list while that is on
};

constexpr int KV_SYSTEM_OPERATIONS = 9;

struct SkvSystem {
  TkvOperation* operations;  // points at operationList
  int32_t refCount;
  TkvOperation operationList[KV_SYSTEM_OPERATIONS];
};

// The class families, in the order of the interface-table record.
enum EkvFamily : int32_t {
  KV_FAMILY_ANIMATION_CONTROLLER,
  KV_FAMILY_ANIMATION_TRACK,
  KV_FAMILY_APPEARANCE,
  KV_FAMILY_BACKGROUND,
  KV_FAMILY_CAMERA,
  KV_FAMILY_COMPOSITING_MODE,
  KV_FAMILY_FOG,
  KV_FAMILY_GRAPHICS3D,
  KV_FAMILY_GROUP,
  KV_FAMILY_IMAGE2D,
  KV_FAMILY_KEYFRAME_SEQUENCE,
  KV_FAMILY_LIGHT,
  KV_FAMILY_LOADER,
  KV_FAMILY_MATERIAL,
  KV_FAMILY_MESH,
  KV_FAMILY_MORPHING_MESH,
  KV_FAMILY_POLYGON_MODE,
  KV_FAMILY_RAY_INTERSECTION,
  KV_FAMILY_SKINNED_MESH,
  KV_FAMILY_SPRITE3D,
  KV_FAMILY_STAGESET,
  KV_FAMILY_TEXTURE2D,
  KV_FAMILY_TRANSFORM,
  KV_FAMILY_TRIANGLE_STRIP_ARRAY,
  KV_FAMILY_VERTEX_ARRAY,
  KV_FAMILY_VERTEX_BUFFER,
  KV_FAMILY_WORLD,
  KV_FAMILY_ARCHIVE,
  KV_FAMILY_ARCHIVE_MEMBER,
  KV_FAMILY_COUNT
};

// Stores slots 3 onward of a family's table, in slot order.
typedef void (*TkvTableInitialiser)(TkvOperation* table);
// A family's create operation: a new empty object in a new handle.
typedef uint32_t (*TkvFamilyCreate)(SkvHandle** out);

struct SkvFamily {
  int32_t slots;          // the three common slots included
  int32_t publicId;
  TkvTableInitialiser initialiseVtable;  // null while the family is not built
  TkvFamilyCreate create;                // null while the family is not built
};

// The family entries. Each class family fills in its table initialiser and create
// operation in CkvFamilies.cpp as it joins the engine.
extern SkvFamily g_kvFamilies[KV_FAMILY_COUNT];
// Replaces a family's initialiser and create operation (an interface table already
// built keeps its slots until shutdown).
void kvRegisterFamily(EkvFamily family, TkvTableInitialiser initialise, TkvFamilyCreate create);

// The family of an internal class id; -1 when it has none.
int32_t kvFamilyOfClass(int32_t internalId);
// The public class id of an internal one (23 and 25 answer 10); 0 when it has none.
int32_t kvPublicClassId(int32_t internalId);
// Whether an object of the internal class answers QueryInterface for the public id.
bool kvClassAccepts(int32_t internalId, int32_t publicId);

// Answers 0 with the handle (null for a null object), 2 when no handle could be
// made (the object is then deleted unless someone else holds it). Leaves with
// KV_ERR_NULL_POINTER for a null out-pointer.
int kvWrapHandle(CkvRefCount* object, SkvHandle** out);
// The object of a handle, or null.
CkvRefCount* kvHandleObject(SkvHandle* handle);

extern "C" {
int vlmNew(SkvSystem** out);
int32_t velmor_addRef(SkvSystem* system);
int32_t velmor_release(SkvSystem* system);
uint32_t velmor_version(int32_t* out5);
uint32_t velmor_sysInfo(int32_t* out10);
uint32_t velmor_createObject(int32_t publicId, SkvHandle** out);
int32_t velmor_getVLMCLSID(SkvHandle* handle);
uint32_t velmor_initialize(SkvSystem* system, void* (*alloc)(size_t), void (*free)(void*));
uintptr_t velmor_getHashCode(SkvHandle* handle);
uint32_t velmor_setMode(int32_t mode);

int32_t velmorhandle_AddRef(SkvHandle* handle);
int32_t velmorhandle_Release(SkvHandle* handle);
uint32_t velmorhandle_QueryInterface(SkvHandle* handle, int32_t publicId, SkvHandle** out);
}
