/*
 * Implements the system object that a host gets from vlmNew, and the counted handles through which
 * it holds engine objects. After velmor_initialize has set the hooks and started the engine, a
 * family's create operation makes an object, and kvWrapHandle pairs an object with its family's
 * operation table. Tables are built on first use and shared by all handles of the family. Each
 * count on a handle is matched by one reference on its object. Released handles go to a free list
 * for reuse, and the last velmor_release tears everything down.
 */
#include "engine3d/runtime/CkvSystem.h"

#include <cstring>

#include "engine3d/host/kvglruntime.h"
#include "engine3d/host/kvstdlib.h"
#include "engine3d/runtime/CkvHeapObject.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/runtime/CkvRuntime.h"

namespace {

// One pointer per family, null until the first handle of that family is wrapped.
struct SkvInterfaceTables {
  TkvOperation* tables[KV_FAMILY_COUNT];
};

// The engine's globals beside the context.
SkvSystem* s_system = nullptr;
bool s_initialised = false;
SkvInterfaceTables* s_tables = nullptr;
// Both lists are chained through SkvHandle::next, so a handle can be on only one of them at a
// time.
SkvHandle* s_freeHandles = nullptr;
SkvHandle* s_liveHandles = nullptr;
bool s_liveList = false;

// QueryInterface ids granted to every handle.
constexpr int32_t KV_IID_ANY_A = 0x1001030;
constexpr int32_t KV_IID_ANY_B = 0x1000001;

// Families that were never used have null entries, which kvFree ignores.
void freeTables() {
  if (!s_tables) return;
  for (int i = 0; i < KV_FAMILY_COUNT; ++i) kvFree(s_tables->tables[i]);
  kvFree(s_tables);
  s_tables = nullptr;
}

// Walks the addresses of the links rather than the handles, so removing the head needs no case of
// its own. A handle that is not on the list is left as it is.
void unlinkLive(SkvHandle* handle) {
  for (SkvHandle** link = &s_liveHandles; *link; link = &(*link)->next) {
    if (*link == handle) {
      *link = handle->next;
      handle->next = nullptr;
      return;
    }
  }
}

// Builds a family's table once. The pointer is stored only after the initialiser has returned, so
// a leave on the way keeps the entry null and the next call tries again.
TkvOperation* familyTable(int32_t family) {
  TkvOperation*& table = s_tables->tables[family];
  if (!table) {
    const SkvFamily& f = g_kvFamilies[family];
    if (!f.initialiseVtable) kvLeave(KV_ERR_ILLEGAL_STATE);
    TkvOperation* slots = static_cast<TkvOperation*>(kvAllocL(sizeof(TkvOperation) * f.slots));
    std::memset(slots, 0, sizeof(TkvOperation) * f.slots);
    // The first three slots are common to all families, and the family's initialiser runs after
    // them to add its own. ArchiveMember, with 4 slots, has room for just one more.
    slots[0] = reinterpret_cast<TkvOperation>(&velmorhandle_AddRef);
    slots[1] = reinterpret_cast<TkvOperation>(&velmorhandle_Release);
    slots[2] = reinterpret_cast<TkvOperation>(&velmorhandle_QueryInterface);
    f.initialiseVtable(slots);
    table = slots;
  }
  return table;
}

}  // namespace

// Replaces only the two functions; the slot count and public id stay. A table already built for
// the family is not rebuilt, so this must come before its first handle.
void kvRegisterFamily(EkvFamily family, TkvTableInitialiser initialise, TkvFamilyCreate create) {
  g_kvFamilies[family].initialiseVtable = initialise;
  g_kvFamilies[family].create = create;
}

// Several internal classes can share a family, as the three image classes do. Ids with no family,
// such as KV_CLASS_NONE and KV_CLASS_XREF, give -1, and their objects cannot be wrapped in a
// handle.
int32_t kvFamilyOfClass(int32_t id) {
  switch (id) {
    case KV_CLASS_ANIMATION_CONTROLLER: return KV_FAMILY_ANIMATION_CONTROLLER;
    case KV_CLASS_ANIMATION_TRACK: return KV_FAMILY_ANIMATION_TRACK;
    case KV_CLASS_APPEARANCE: return KV_FAMILY_APPEARANCE;
    case KV_CLASS_BACKGROUND: return KV_FAMILY_BACKGROUND;
    case KV_CLASS_CAMERA: return KV_FAMILY_CAMERA;
    case KV_CLASS_COMPOSITING_MODE: return KV_FAMILY_COMPOSITING_MODE;
    case KV_CLASS_FOG: return KV_FAMILY_FOG;
    case KV_CLASS_POLYGON_MODE: return KV_FAMILY_POLYGON_MODE;
    case KV_CLASS_GROUP: return KV_FAMILY_GROUP;
    case KV_CLASS_IMAGE2D:
    case KV_CLASS_PLASMA_IMAGE:
    case KV_CLASS_COMPRESSED_IMAGE2D: return KV_FAMILY_IMAGE2D;
    case KV_CLASS_TRIANGLE_STRIP_ARRAY: return KV_FAMILY_TRIANGLE_STRIP_ARRAY;
    case KV_CLASS_LIGHT: return KV_FAMILY_LIGHT;
    case KV_CLASS_MATERIAL: return KV_FAMILY_MATERIAL;
    case KV_CLASS_MESH: return KV_FAMILY_MESH;
    case KV_CLASS_MORPHING_MESH: return KV_FAMILY_MORPHING_MESH;
    case KV_CLASS_SKINNED_MESH: return KV_FAMILY_SKINNED_MESH;
    case KV_CLASS_TEXTURE2D: return KV_FAMILY_TEXTURE2D;
    case KV_CLASS_SPRITE: return KV_FAMILY_SPRITE3D;
    case KV_CLASS_KEYFRAME_SEQUENCE: return KV_FAMILY_KEYFRAME_SEQUENCE;
    case KV_CLASS_VERTEX_ARRAY: return KV_FAMILY_VERTEX_ARRAY;
    case KV_CLASS_VERTEX_BUFFER: return KV_FAMILY_VERTEX_BUFFER;
    case KV_CLASS_WORLD: return KV_FAMILY_WORLD;
    case KV_CLASS_STAGESET: return KV_FAMILY_STAGESET;
    case KV_CLASS_GRAPHICS3D: return KV_FAMILY_GRAPHICS3D;
    case KV_CLASS_RAY_INTERSECTION: return KV_FAMILY_RAY_INTERSECTION;
    case KV_CLASS_TRANSFORM: return KV_FAMILY_TRANSFORM;
    case KV_CLASS_ARCHIVE: return KV_FAMILY_ARCHIVE;
    case KV_CLASS_ARCHIVE_MEMBER: return KV_FAMILY_ARCHIVE_MEMBER;
    case KV_CLASS_LOADER: return KV_FAMILY_LOADER;
    default: return -1;
  }
}

// A compressed image, internal id 25, belongs to the Image2D family and so reports public id 10. 0
// stands for a class without a family.
int32_t kvPublicClassId(int32_t id) {
  const int32_t family = kvFamilyOfClass(id);
  return family < 0 ? 0 : g_kvFamilies[family].publicId;
}

bool kvClassAccepts(int32_t id, int32_t publicId) {
  // The public bases of each class, after its own public id.
  static const struct {
    int32_t internalId;
    // Shorter rows are filled up with zeros. A morphing mesh uses all five places, so a class with
    // more bases needs a larger array.
    int32_t accepted[5];
  } kRules[] = {
      {KV_CLASS_ANIMATION_CONTROLLER, {19, 1}},
      {KV_CLASS_ANIMATION_TRACK, {19, 2}},
      {KV_CLASS_APPEARANCE, {19, 3}},
      {KV_CLASS_BACKGROUND, {19, 4}},
      {KV_CLASS_COMPOSITING_MODE, {19, 6}},
      {KV_CLASS_FOG, {19, 7}},
      {KV_CLASS_POLYGON_MODE, {19, 20}},
      {KV_CLASS_CAMERA, {19, 27, 18, 5}},
      {KV_CLASS_GROUP, {19, 27, 18, 9}},
      {KV_CLASS_IMAGE2D, {19, 10}},
      {KV_CLASS_PLASMA_IMAGE, {19, 10}},
      {KV_CLASS_COMPRESSED_IMAGE2D, {19, 10}},
      {KV_CLASS_STAGESET, {19, 10, 24}},
      {KV_CLASS_TRIANGLE_STRIP_ARRAY, {19, 11, 28}},
      {KV_CLASS_LIGHT, {19, 27, 18, 13}},
      {KV_CLASS_MATERIAL, {19, 15}},
      {KV_CLASS_MESH, {19, 27, 18, 16}},
      {KV_CLASS_MORPHING_MESH, {19, 27, 18, 16, 17}},
      {KV_CLASS_SKINNED_MESH, {19, 27, 18, 16, 22}},
      {KV_CLASS_TEXTURE2D, {19, 27, 25}},
      {KV_CLASS_SPRITE, {19, 27, 18, 23}},
      {KV_CLASS_KEYFRAME_SEQUENCE, {19, 12}},
      {KV_CLASS_VERTEX_ARRAY, {19, 29}},
      {KV_CLASS_VERTEX_BUFFER, {19, 30}},
      {KV_CLASS_WORLD, {19, 27, 18, 9, 31}},
      {KV_CLASS_GRAPHICS3D, {8}},
      {KV_CLASS_RAY_INTERSECTION, {21}},
      {KV_CLASS_TRANSFORM, {26}},
      {KV_CLASS_ARCHIVE, {100}},
      {KV_CLASS_ARCHIVE_MEMBER, {101}},
      {KV_CLASS_LOADER, {14}},
  };
  // Without this test, 0 would match the zero padding of the shorter rows.
  if (publicId == 0) return false;
  for (const auto& rule : kRules) {
    if (rule.internalId != id) continue;
    for (int32_t accepted : rule.accepted)
      if (accepted == publicId) return true;
    // Each class has a single row, so the search can end at the first one that fits.
    return false;
  }
  return false;
}

CkvRefCount* kvHandleObject(SkvHandle* handle) { return handle ? handle->object : nullptr; }

// Runs in a trap of its own, so a failure inside comes back as 2 instead of leaving to the caller;
// only a null out leaves. A null object is no error: it gives 0 and a null handle.
int kvWrapHandle(CkvRefCount* object, SkvHandle** out) {
  if (!out) kvLeave(KV_ERR_NULL_POINTER);
  *out = nullptr;
  if (!object) return 0;
  const int32_t code = kvTrapInternal([object, out] {
    const int32_t family = kvFamilyOfClass(object->getClassID());
    if (family < 0) kvLeave(KV_ERR_ILLEGAL_STATE);
    // Fetched before a handle is taken, so a leave here cannot lose one from the free list.
    TkvOperation* table = familyTable(family);
    SkvHandle* handle = s_freeHandles;
    if (handle) s_freeHandles = handle->next;
    else handle = static_cast<SkvHandle*>(kvAllocL(sizeof(SkvHandle)));
    handle->table = table;
    handle->object = object;
    // The count starts at 0 because velmorhandle_AddRef below raises it to 1 and takes the
    // matching reference on the object.
    handle->count = 0;
    handle->next = nullptr;
    if (s_liveList) {
      handle->next = s_liveHandles;
      s_liveHandles = handle;
    }
    velmorhandle_AddRef(handle);
    *out = handle;
  });
  if (code != KV_ERR_NONE) {
    // An object nobody holds yet goes with the failed handle.
    object->addRef();
    // An object with count 0 goes to 1 and back to 0, which deletes it. One with count 3 goes to 4
    // and back to 3, so its other holders are not affected.
    object->release();
    return 2;
  }
  return 0;
}

extern "C" {

// Allocates from the system directly, since the hooks arrive only with velmor_initialize;
// velmor_release frees the block the same way. The count starts at 1 for the caller.
int vlmNew(SkvSystem** out) {
  if (!out) return 1;
  SkvSystem* system = static_cast<SkvSystem*>(vlmSystemAllocate(sizeof(SkvSystem)));
  if (!system) return 2;
  system->operations = system->operationList;
  system->refCount = 1;
  // The order here is the slot order that callers index, so an entry must not be moved.
  const TkvOperation operations[KV_SYSTEM_OPERATIONS] = {
      reinterpret_cast<TkvOperation>(&velmor_addRef),       reinterpret_cast<TkvOperation>(&velmor_release),
      reinterpret_cast<TkvOperation>(&velmor_version),      reinterpret_cast<TkvOperation>(&velmor_sysInfo),
      reinterpret_cast<TkvOperation>(&velmor_createObject), reinterpret_cast<TkvOperation>(&velmor_getVLMCLSID),
      reinterpret_cast<TkvOperation>(&velmor_initialize),   reinterpret_cast<TkvOperation>(&velmor_getHashCode),
      reinterpret_cast<TkvOperation>(&velmor_setMode)};
  for (int i = 0; i < KV_SYSTEM_OPERATIONS; ++i) system->operationList[i] = operations[i];
  *out = system;
  s_system = system;
  // From here on the module's state is that of an engine not yet initialised, with no tables, no
  // handles and the default allocator.
  kvSetAllocHooks(nullptr, nullptr);
  s_initialised = false;
  s_tables = nullptr;
  s_freeHandles = nullptr;
  s_liveHandles = nullptr;
  s_liveList = false;
  return 0;
}

int32_t velmor_addRef(SkvSystem* system) { return ++system->refCount; }

// Returns the remaining count. At zero, the handles go first, while the engine context still
// exists for the destructors of objects released with them.
int32_t velmor_release(SkvSystem* system) {
  if (--system->refCount > 0) return system->refCount;
  if (s_initialised) {
    while (s_freeHandles) {
      SkvHandle* handle = s_freeHandles;
      s_freeHandles = handle->next;
      kvFree(handle);
    }
    if (s_liveList) {
      while (s_liveHandles) {
        SkvHandle* handle = s_liveHandles;
        s_liveHandles = handle->next;
        // Gives back one object reference for each count on the handle, as velmorhandle_AddRef
        // took them: a handle with count 3 releases its object three times.
        for (int32_t i = 0; i < handle->count; ++i) handle->object->release();
        kvFree(handle);
      }
    }
    kvEngineShutdown();
    freeTables();
    s_initialised = false;
  }
  // Runs even when velmor_initialize was never called or did not succeed.
  vlmGLRuntimeCleanup();
  if (s_system == system) s_system = nullptr;
  vlmSystemFree(system);
  return 0;
}

// The caller must provide room for five int32_t values.
uint32_t velmor_version(int32_t* out) {
  if (!out) return 14;
  const int32_t version[5] = {2, 2, 0, 446, 0};
  for (int i = 0; i < 5; ++i) out[i] = version[i];
  return 0;
}

// Fills ten int32_t values. Green, for example, has mask 0x07E0, shift 5 and width 6: six bits
// starting at bit 5.
uint32_t velmor_sysInfo(int32_t* out) {
  if (!out) return 14;
  // RGB565: bits per pixel, masks, shifts, widths.
  const int32_t info[10] = {16, 0xF800, 0x07E0, 0x001F, 11, 5, 0, 5, 6, 5};
  for (int i = 0; i < 10; ++i) out[i] = info[i];
  return 0;
}

// Finds the family by its public id and passes on the result of its create operation. Before
// initialisation it answers without touching *out; after that, *out is null unless a create
// operation sets it.
uint32_t velmor_createObject(int32_t publicId, SkvHandle** out) {
  if (!out) return 14;
  if (!s_initialised) return KV_RESULT_ILLEGAL_STATE;
  *out = nullptr;
  for (const SkvFamily& family : g_kvFamilies) {
    if (family.publicId != publicId) continue;
    // A family not yet in this build creates nothing, like an unlisted id.
    return family.create ? family.create(out) : 1;
  }
  return 1;
}

// Answers 0 for a null handle, for a handle already released to the free list and for a class
// without a family.
int32_t velmor_getVLMCLSID(SkvHandle* handle) {
  if (!handle || !handle->object) return 0;
  return kvPublicClassId(handle->object->getClassID());
}

uint32_t velmor_initialize(SkvSystem*, void* (*alloc)(size_t), void (*free)(void*)) {
  if (s_initialised) return KV_RESULT_ILLEGAL_STATE;
  // The hooks must be in place before the first allocation below, so that the tables and the
  // engine are freed by the same pair.
  kvSetAllocHooks(alloc, free);
  s_tables = static_cast<SkvInterfaceTables*>(kvAlloc(sizeof(SkvInterfaceTables)));
  if (!s_tables) return 2;
  std::memset(s_tables, 0, sizeof(*s_tables));
  if (!kvEngineStartup()) {
    freeTables();
    return 2;
  }
  vlmGLRuntimePrepare();
  // Set last, so that after a failed attempt velmor_initialize can be called again and
  // velmor_release skips the engine teardown.
  s_initialised = true;
  return 0;
}

// The value is the object's address, so two handles on the same object give the same hash.
uintptr_t velmor_getHashCode(SkvHandle* handle) {
  return handle ? reinterpret_cast<uintptr_t>(handle->object) : 0;
}

// Only handles wrapped after this call join the live list. Other modes are accepted and change
// nothing.
uint32_t velmor_setMode(int32_t mode) {
  // Mode 3 keeps a list of live handles so that shutdown can release their objects.
  if (mode == 3) s_liveList = true;
  return 0;
}

// Raises both counts together, which is the balance that velmorhandle_Release and the teardown
// rely on.
int32_t velmorhandle_AddRef(SkvHandle* handle) {
  ++handle->count;
  handle->object->addRef();
  return handle->count;
}

int32_t velmorhandle_Release(SkvHandle* handle) {
  // Kept in a local because the handle's own pointer is cleared before the object is released.
  CkvRefCount* object = handle->object;
  const int32_t count = --handle->count;
  if (count == 0) {
    // Must come before next is reused for the free list, since unlinking reads it to close the gap
    // in the live list.
    if (s_liveList) unlinkLive(handle);
    handle->object = nullptr;
    handle->next = s_freeHandles;
    s_freeHandles = handle;
  }
  // Comes last because it may delete the object; by then the handle is already detached and ready
  // for reuse.
  if (object) object->release();
  return count;
}

// Hands back the same handle with one more count, which the caller must release. A mesh asked for
// public id 18 is granted, while asked for 9 it answers 3 and leaves *out null.
uint32_t velmorhandle_QueryInterface(SkvHandle* handle, int32_t publicId, SkvHandle** out) {
  if (!out || !handle || !handle->object) return 14;
  *out = nullptr;
  if (publicId != KV_IID_ANY_A && publicId != KV_IID_ANY_B &&
      !kvClassAccepts(handle->object->getClassID(), publicId))
    return 3;
  velmorhandle_AddRef(handle);
  *out = handle;
  return 0;
}
}
