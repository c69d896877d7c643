// The node family of the C interface: slots 32-45 after the transformable slots.
#include "engine3d/math/CkvMath.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvFamilySupport.h"
#include "engine3d/scene/CkvNode.h"
#include "engine3d/scene/CkvTransform.h"

namespace {
CkvNode* selfOf(SkvHandle* h) { return CkvNode::fromHandle(h); }

// A node argument: null for a null handle, an argument error for a handle of another class.
CkvNode* nodeArgument(SkvHandle* h) {
  // The class id is read from the object itself before the handle is taken for a node's, so a
  // handle of, say, a transform ends in an argument error and not in a wrong cast.
  CkvRefCount* object = kvHandleObject(h);
  if (!object) return nullptr;
  if (!kvIsNodeClass(object->getClassID())) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  return CkvNode::fromHandle(h);
}

// An alignment stores a target for z and one for y only, so just 147 and 148 pass; the x axis,
// though a valid target, is refused here as an axis to ask about.
void checkAxis(int32_t axis) {
  if (axis != KV_ALIGN_Y_AXIS && axis != KV_ALIGN_Z_AXIS) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
}
}  // namespace

// The base family fills its slots first and this one goes on where it ends. The order of the lines
// is the interface: the 14 entries take slots 32 to 45 and so end just before KV_NODE_SLOT_END,
// 46. Moving or inserting a line shifts every slot after it.
void node_initialiseVtable(TkvOperation* table) {
  transformable_initialiseVtable(table);
  int32_t slot = KV_TRANSFORMABLE_SLOT_END;
  table[slot++] = kvOp(&node_getParent);
  table[slot++] = kvOp(&node_getAlphaFactor);
  table[slot++] = kvOp(&node_setAlphaFactor);
  table[slot++] = kvOp(&node_isRenderingEnabled);
  table[slot++] = kvOp(&node_setRenderingEnable);
  table[slot++] = kvOp(&node_isPickingEnabled);
  table[slot++] = kvOp(&node_setPickingEnable);
  table[slot++] = kvOp(&node_getScope);
  table[slot++] = kvOp(&node_setScope);
  table[slot++] = kvOp(&node_getTransformTo);
  table[slot++] = kvOp(&node_setAlignment);
  table[slot++] = kvOp(&node_getAlignmentTarget);
  table[slot++] = kvOp(&node_getAlignmentReference);
  table[slot++] = kvOp(&node_align);
}

extern "C" {

uint32_t node_getParent(SkvHandle* self, SkvHandle** out) {
  return kvTrap([&] { return kvWrapHandle(selfOf(self)->getParent(), out); });
}

uint32_t node_getAlphaFactor(SkvHandle* self, float* out) {
  // A null out is tolerated and still answers 0, unlike in the alignment getters, where it is not
  // simply skipped.
  if (out) *out = selfOf(self)->getAlphaFactor();
  return 0;
}

uint32_t node_setAlphaFactor(SkvHandle* self, float alpha) {
  return kvTrap([&] {
    // This check goes before the range test because a NaN makes both comparisons there false.
    // setAlphaFactor stores its argument as it is, so the range is kept here; 0 and 1 themselves
    // are allowed.
    kvCheckFloat(alpha);
    if (alpha < 0.0f || alpha > 1.0f) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    selfOf(self)->setAlphaFactor(alpha);
  });
}

uint32_t node_isRenderingEnabled(SkvHandle* self, uint8_t* out) {
  if (out) *out = selfOf(self)->isRenderingEnabled() ? 1 : 0;
  return 0;
}

uint32_t node_setRenderingEnable(SkvHandle* self, int32_t enable) {
  selfOf(self)->setRenderingEnable(enable != 0);
  return 0;
}

uint32_t node_isPickingEnabled(SkvHandle* self, uint8_t* out) {
  if (out) *out = selfOf(self)->isPickingEnabled() ? 1 : 0;
  return 0;
}

uint32_t node_setPickingEnable(SkvHandle* self, int32_t enable) {
  selfOf(self)->setPickingEnable(enable != 0);
  return 0;
}

uint32_t node_getScope(SkvHandle* self, int32_t* out) {
  if (out) *out = selfOf(self)->getScope();
  return 0;
}

uint32_t node_setScope(SkvHandle* self, int32_t scope) {
  selfOf(self)->setScope(scope);
  return 0;
}

uint32_t node_getTransformTo(SkvHandle* self, SkvHandle* target, SkvHandle* transform, uint8_t* out) {
  return kvTrap([&] {
    CkvNode* to = nodeArgument(target);
    CkvTransform* t = CkvTransform::fromHandle(transform);
    // The class test below reads through t, so the null test has to precede it. No path to the
    // target is not an error: the call succeeds and writes 0 to out.
    if (!to || !t || !out) kvLeave(KV_ERR_NULL_POINTER);
    if (t->getClassID() != KV_CLASS_TRANSFORM) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    // Worked out aside, so that the caller's transform stays as it was without a path.
    CkvMatrix m;
    if (selfOf(self)->getTransformTo(to, m)) {
      t->matrix() = m;
      *out = 1;
    } else {
      *out = 0;
    }
  });
}

uint32_t node_setAlignment(SkvHandle* self, SkvHandle* zReference, int32_t zTarget, SkvHandle* yReference,
                           int32_t yTarget) {
  return kvTrap([&] {
    // The targets are consecutive numbers, 144 to 148, so two bounds per target are enough.
    if (zTarget < KV_ALIGN_NONE || zTarget > KV_ALIGN_Z_AXIS || yTarget < KV_ALIGN_NONE || yTarget > KV_ALIGN_Z_AXIS)
      kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    // Both handles are resolved before setAlignment runs, so one of a wrong class leaves the old
    // alignment untouched. A null handle is passed on as null and means the node later given to
    // align.
    selfOf(self)->setAlignment(nodeArgument(zReference), zTarget, nodeArgument(yReference), yTarget);
  });
}

uint32_t node_getAlignmentTarget(SkvHandle* self, int32_t axis, int32_t* out) {
  return kvTrap([&] {
    checkAxis(axis);
    if (!out) kvLeave(KV_ERR_NULL_POINTER);
    *out = selfOf(self)->getAlignmentTarget(axis);
  });
}

uint32_t node_getAlignmentReference(SkvHandle* self, int32_t axis, SkvHandle** out) {
  return kvTrap([&] {
    checkAxis(axis);
    return kvWrapHandle(selfOf(self)->getAlignmentReference(axis), out);
  });
}

uint32_t node_align(SkvHandle* self, SkvHandle* reference) {
  // A null reference reaches align as null; an object that is not a node is refused before align
  // starts.
  return kvTrap([&] { selfOf(self)->align(nodeArgument(reference)); });
}
}
