#include "engine3d/runtime/CkvHeapObject.h"

// Classes that never stand in a scene file do not read bodies.
void IkvSerializable::readFrom(CkvSerializeBufferObjectsIn*) { kvLeave(KV_ERR_INVALID_DATA); }
