/*
 * Keeps the child lists of scene groups and, for a world, the references to its camera and
 * background and a cached list of lights. Additions run through one checked insertion routine,
 * whether they come from a caller or from a scene file, so the tree stays free of cycles and
 * second parents. Animation and reference listing visit the children and then hand over to the
 * base class. The light list is filled on demand and must be cleared when the tree changes. The C
 * functions at the end unwrap handles, check arguments and forward to these methods, mostly inside
 * kvTrap.
 */
#include "engine3d/scene/CkvGroup.h"

#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvBackground.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvFamilySupport.h"
#include "engine3d/scene/CkvLight.h"
#include "engine3d/scene/CkvPicking.h"
#include "engine3d/scene/CkvRayIntersection.h"

// ---- Group ----

CkvNode* CkvGroup::lastChild() const {
  CkvNode* last = getFirstChild();
  if (last)
    while (last->getNextSibling()) last = last->getNextSibling();
  return last;
}

void CkvGroup::addChild(CkvNode* child) {
  // Finding the last child walks the whole sibling list, so a single add costs time in proportion
  // to the number of children.
  CkvNode* last = lastChild();
  addChildAfter(child, last);
}

void CkvGroup::addChildAfter(CkvNode* child, CkvNode*& last) {
  if (!child) kvLeave(KV_ERR_NULL_POINTER);
  // Adding a child that is already here changes nothing: it keeps its place in the order and last
  // is not moved.
  if (child->getParent() == this) return;
  // A child must be free of any other parent and can't be a world, this group itself or one of
  // this group's ancestors. Accepting an ancestor would close a loop that the tree walks could not
  // leave.
  if (child == this || child->getClassID() == KV_CLASS_WORLD || child->getParent() || isDescendantOf(child))
    kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  if (last)
    child->insertAfter(last);
  else
    child->insertAsFirstChild(this);
  last = child;
}

void CkvGroup::removeChild(CkvNode* child) {
  if (!child) return;
  // The pin is tested before the parent, so a pinned node raises the error even when it belongs to
  // another group. An unpinned node of another group is silently ignored.
  if (child->isPinned()) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  if (child->getParent() == this) child->detachFromParent();
}

int32_t CkvGroup::getChildCount() const {
  int32_t n = 0;
  for (CkvNode* c = getFirstChild(); c; c = c->getNextSibling()) ++n;
  return n;
}

CkvNode* CkvGroup::getChild(int32_t index) const {
  if (index < 0) kvLeave(KV_ERR_RANGE);
  CkvNode* c = getFirstChild();
  // Stops early at the end of the list. With three children, index 3 takes three steps and ends on
  // null, which the next line reports as out of range.
  for (int32_t i = 0; c && i < index; ++i) c = c->getNextSibling();
  if (!c) kvLeave(KV_ERR_RANGE);
  return c;
}

void CkvGroup::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvNode::readFrom(in);
  const uint32_t count = in->readElementCount(4);
  // The last child is kept from one to the next: a group of many children would
  // otherwise walk its whole list for each.
  CkvNode* last = lastChild();
  for (uint32_t i = 0; i < count; ++i) {
    IkvSerializable* child = in->readNodeReference(false);
    // A null reference in the file is passed on as null, which addChildAfter refuses, so a record
    // with an empty child entry fails to load instead of losing that entry.
    addChildAfter(child ? static_cast<CkvNode*>(static_cast<CkvObject3D*>(child)) : nullptr, last);
  }
}

CkvObject3D* CkvGroup::duplicate() {
  return kvDuplicateAs<CkvGroup>([this](CkvGroup* copy) {
    duplicateNodeInto(copy, this);
    // The alignment pass follows the node copy and gets both roots, the original and the copy, to
    // relate one tree to the other.
    remapAlignment(copy, this, copy);
  });
}

int32_t CkvGroup::animateReferences(int32_t worldTime, int32_t validity, int32_t stamp) {
  for (CkvNode* c = getFirstChild(); c; c = c->getNextSibling()) {
    // Each child can only shorten the validity. With 100 coming in and children that return 40 and
    // 70, the group returns 40.
    const int32_t v = c->animate(worldTime, stamp);
    if (v < validity) validity = v;
  }
  return validity;
}

SkvReference CkvGroup::getReference(int32_t index) {
  int32_t i = 0;
  for (CkvNode* c = getFirstChild(); c; c = c->getNextSibling(), ++i)
    if (i == index) return SkvReference::of(c);
  // Past the children, i equals their number, so the base class is asked with its own numbering:
  // with three children, index 4 becomes index 1 there.
  return CkvNode::getReference(index - i);
}

// ---- World ----

CkvWorld::~CkvWorld() {
  // The camera and background are counted references and are given up here; the lights are plain
  // pointers and need no release.
  kvReleaseRef(m_activeCamera);
  kvReleaseRef(m_background);
}

void CkvWorld::setActiveCamera(CkvCamera* camera) { kvAssignRef(m_activeCamera, camera); }

void CkvWorld::setBackground(CkvBackground* background) { kvAssignRef(m_background, background); }

namespace {
void gatherLights(CkvNode* node, CkvArray<CkvLight*>& out) {
  // The test comes before the class check, so a disabled light is left out along with everything
  // below it.
  if (!node->isRenderingEnabled()) return;
  if (node->getClassID() == KV_CLASS_LIGHT) out.append(static_cast<CkvLight*>(node));
  for (CkvNode* c = node->getFirstChild(); c; c = c->getNextSibling()) gatherLights(c, out);
}
}  // namespace

CkvArray<CkvLight*>& CkvWorld::getLights() {
  // An empty list doubles as the mark for "not gathered", so a world without lights walks its tree
  // on every call.
  if (m_lights.count() == 0) gatherLights(this, m_lights);
  return m_lights;
}

void CkvWorld::invalidateLights(CkvNode* node) {
  // A gathered list is reused as it stands, so a change to the tree or to a rendering flag shows
  // up only after this has run. A tree whose root is not a world has no list to clear.
  CkvNode* root = node->getRoot();
  if (root->getClassID() == KV_CLASS_WORLD) static_cast<CkvWorld*>(root)->m_lights.clear();
}

void CkvWorld::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvGroup::readFrom(in);
  setActiveCamera(static_cast<CkvCamera*>(static_cast<CkvObject3D*>(in->readReferenceOfClass(KV_CLASS_CAMERA))));
  setBackground(
      static_cast<CkvBackground*>(static_cast<CkvObject3D*>(in->readReferenceOfClass(KV_CLASS_BACKGROUND))));
  updateDepth();
}

CkvObject3D* CkvWorld::duplicate() {
  return kvDuplicateAs<CkvWorld>([this](CkvWorld* copy) {
    duplicateNodeInto(copy, this);
    // A camera outside the duplicated tree has no copy: the copy has none.
    CkvCamera* camera = nullptr;
    // The active camera is translated to its counterpart in the new tree, since keeping the
    // original pointer would make the copy look through the old scene's camera.
    if (m_activeCamera && m_activeCamera->isDescendantOf(this))
      camera = static_cast<CkvCamera*>(correspondingNode(m_activeCamera, this, copy));
    copy->setActiveCamera(camera);
    // The background is shared rather than duplicated: both worlds refer to the same object, and a
    // change to it shows in both.
    copy->setBackground(m_background);
    remapAlignment(copy, this, copy);
  });
}

int32_t CkvWorld::animateReferences(int32_t worldTime, int32_t validity, int32_t stamp) {
  if (m_activeCamera) {
    // A camera that is also a child of this world has animate called on it twice, here and in the
    // child loop, with the same stamp.
    const int32_t v = m_activeCamera->animate(worldTime, stamp);
    if (v < validity) validity = v;
  }
  if (m_background) {
    const int32_t v = m_background->animate(worldTime, stamp);
    if (v < validity) validity = v;
  }
  return CkvGroup::animateReferences(worldTime, validity, stamp);
}

SkvReference CkvWorld::getReference(int32_t index) {
  // Indices 0 and 1 stay reserved even when the camera or background is null, so the first child
  // is at index 2 in every world.
  if (index == 0) return SkvReference::of(m_activeCamera);
  if (index == 1) return SkvReference::of(m_background);
  return CkvGroup::getReference(index - 2);
}

// ---- C interface ----

namespace {
CkvGroup* groupOf(SkvHandle* h) { return kvObjectOf<CkvGroup>(h); }
CkvWorld* worldOf(SkvHandle* h) { return kvObjectOf<CkvWorld>(h); }

CkvNode* nodeArgument(SkvHandle* h) {
  CkvRefCount* object = kvHandleObject(h);
  if (!object) return nullptr;
  // The class is checked before the conversion to a node. A handle without an object yields null
  // instead, which addChild then reports as a null pointer.
  if (!kvIsNodeClass(object->getClassID())) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  return CkvNode::fromHandle(h);
}
}  // namespace

void group_initialiseVtable(TkvOperation* table) {
  node_initialiseVtable(table);
  // The order of these lines is the table layout, and the world's entries start at
  // KV_GROUP_SLOT_END. An operation added here must move that constant too, or the world's first
  // entry would overwrite it.
  int32_t slot = KV_NODE_SLOT_END;
  table[slot++] = kvOp(&group_getChildCount);
  table[slot++] = kvOp(&group_getChild);
  table[slot++] = kvOp(&group_addChild);
  table[slot++] = kvOp(&group_removeChild);
  table[slot++] = kvOp(&group_pickNode);
  table[slot++] = kvOp(&group_pickCamera);
}

void world_initialiseVtable(TkvOperation* table) {
  group_initialiseVtable(table);
  int32_t slot = KV_GROUP_SLOT_END;
  table[slot++] = kvOp(&world_getActiveCamera);
  table[slot++] = kvOp(&world_setActiveCamera);
  table[slot++] = kvOp(&world_getBackground);
  table[slot++] = kvOp(&world_setBackground);
}

extern "C" {

uint32_t group_create(SkvHandle** out) { return kvCreateThroughFactory(KV_CLASS_GROUP, out); }
uint32_t world_create(SkvHandle** out) { return kvCreateThroughFactory(KV_CLASS_WORLD, out); }

uint32_t group_getChildCount(SkvHandle* self, int32_t* out) {
  if (out) *out = groupOf(self)->getChildCount();
  return 0;
}

uint32_t group_getChild(SkvHandle* self, int32_t index, SkvHandle** out) {
  return kvTrap([&] { return kvWrapHandle(groupOf(self)->getChild(index), out); });
}

uint32_t group_addChild(SkvHandle* self, SkvHandle* child) {
  return kvTrap([&] { groupOf(self)->addChild(nodeArgument(child)); });
}

uint32_t group_removeChild(SkvHandle* self, SkvHandle* child) {
  return kvTrap([&] {
    CkvRefCount* object = kvHandleObject(child);
    // A handle of another family is no child of this group: nothing to remove.
    if (!object || !kvIsNodeClass(object->getClassID())) return;
    groupOf(self)->removeChild(CkvNode::fromHandle(child));
  });
}

uint32_t group_pickNode(SkvHandle* self, int32_t scope, const float* origin, const float* direction,
                        SkvHandle* intersection, uint8_t* out) {
  return kvTrap([&] {
    if (!out || !origin || !direction) kvLeave(KV_ERR_NULL_POINTER);
    *out = 0;
    // The result was set to 0 first, so a component refused here leaves the caller with "nothing
    // hit" and not an old value.
    const CkvVector3D o = {kvCheckFloat(origin[0]), kvCheckFloat(origin[1]), kvCheckFloat(origin[2])};
    const CkvVector3D d = {kvCheckFloat(direction[0]), kvCheckFloat(direction[1]), kvCheckFloat(direction[2])};
    CkvRayIntersection* result = kvArgumentOf<CkvRayIntersection>(intersection, KV_CLASS_RAY_INTERSECTION);
    *out = kvPickNode(groupOf(self), scope, o, d, result) ? 1 : 0;
  });
}

uint32_t group_pickCamera(SkvHandle* self, int32_t scope, float x, float y, SkvHandle* camera,
                          SkvHandle* intersection, uint8_t* out) {
  return kvTrap([&] {
    if (!out) kvLeave(KV_ERR_NULL_POINTER);
    *out = 0;
    kvCheckFloat(x);
    kvCheckFloat(y);
    CkvCamera* c = kvArgumentOf<CkvCamera>(camera, KV_CLASS_CAMERA);
    // The camera is required, while a null intersection is passed on to the pick.
    if (!c) kvLeave(KV_ERR_NULL_POINTER);
    CkvRayIntersection* result = kvArgumentOf<CkvRayIntersection>(intersection, KV_CLASS_RAY_INTERSECTION);
    *out = kvPickCamera(groupOf(self), scope, x, y, c, result) ? 1 : 0;
  });
}

uint32_t world_getActiveCamera(SkvHandle* self, SkvHandle** out) {
  return kvTrap([&] { return kvWrapHandle(worldOf(self)->getActiveCamera(), out); });
}

uint32_t world_setActiveCamera(SkvHandle* self, SkvHandle* camera) {
  return kvTrap([&] {
    CkvCamera* c = kvArgumentOf<CkvCamera>(camera, KV_CLASS_CAMERA);
    // Callers of the C interface can't clear the camera. The method itself accepts null, which
    // duplicate relies on.
    if (!c) kvLeave(KV_ERR_NULL_POINTER);
    worldOf(self)->setActiveCamera(c);
  });
}

uint32_t world_getBackground(SkvHandle* self, SkvHandle** out) {
  return kvTrap([&] { return kvWrapHandle(worldOf(self)->getBackground(), out); });
}

uint32_t world_setBackground(SkvHandle* self, SkvHandle* background) {
  // Unchecked: a handle of another family sets no background.
  CkvRefCount* object = kvHandleObject(background);
  // This return reports success and leaves the current background in place.
  if (object && object->getClassID() != KV_CLASS_BACKGROUND) return 0;
  worldOf(self)->setBackground(kvObjectOf<CkvBackground>(background));
  return 0;
}
}
