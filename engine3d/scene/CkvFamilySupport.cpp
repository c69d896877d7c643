/*
 * Refuses a null out pointer before any object is made, and reports a null factory result as an
 * illegal state.
 */
#include "engine3d/scene/CkvFamilySupport.h"

#include "engine3d/runtime/CkvObjectFactory.h"

uint32_t kvCreateThroughFactory(int32_t classId, SkvHandle** out) {
  return kvTrap([&] {
    if (!out) kvLeave(KV_ERR_NULL_POINTER);
    IkvSerializable* object = kvFactoryCreate(classId);
    if (!object) kvLeave(KV_ERR_ILLEGAL_STATE);
    return kvWrapHandle(object, out);
  });
}
