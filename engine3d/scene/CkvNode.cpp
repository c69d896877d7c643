/*
 * Maintains the scene tree: parent and sibling links, cached world transforms, alignment records
 * and the copying of whole subtrees. A change to a node marks its subtree stale, and
 * getWorldTransform later recomputes only what is asked for, starting from the ancestors. A parent
 * holds one reference to each child, taken in linkIntoParent and given back in detachFromParent.
 * Duplication runs in two passes, first copying nodes with their old alignment references, then
 * pointing those inside the subtree at the copies.
 */
#include "engine3d/scene/CkvNode.h"

#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvAlignTargetManager.h"
#include "engine3d/scene/CkvGroup.h"

namespace {
constexpr uint32_t KV_ONE_OVER_255_BITS = 0x3B808081u;
constexpr uint8_t KV_NODE_FLAGS_INITIAL = 0x0B;

// Picking and visibility switch at one half; any negative value counts as below.
bool atLeastHalf(float v) { return kvFloatSignedBits(v) >= static_cast<int32_t>(0x3F000000u); }
}  // namespace

// A new node class needs its id in this list, since any other id answers false.
bool kvIsNodeClass(int32_t id) {
  switch (id) {
    case KV_CLASS_CAMERA: case KV_CLASS_GROUP: case KV_CLASS_LIGHT: case KV_CLASS_MESH:
    case KV_CLASS_MORPHING_MESH: case KV_CLASS_SKINNED_MESH: case KV_CLASS_SPRITE: case KV_CLASS_WORLD:
      return true;
    default: return false;
  }
}

CkvNode::CkvNode()
    : m_alignment(nullptr),
      m_alphaFactor(1.0f),
      m_scope(-1),
      m_parent(nullptr),
      m_nextSibling(nullptr),
      m_firstChild(nullptr),
      m_depth(0),
      m_nodeFlags(KV_NODE_FLAGS_INITIAL),
      m_worldScale(1.0f),
      m_unused{0.0f, 0.0f, 0.0f} {}

// Children are detached one by one, which gives back the reference held on each; a child that is
// also held elsewhere lives on as a root.
CkvNode::~CkvNode() {
  // Unregisters while the alignment record still exists, then reports this node as gone to the
  // manager for those aligned to it.
  if (m_alignment) CkvAlignTargetManager::unregisterNode(this);
  CkvAlignTargetManager::targetDestroyed(this);
  kvFree(m_alignment);
  m_alignment = nullptr;
  while (m_firstChild) m_firstChild->detachFromParent();
}

// The cast is unchecked, so the handle must belong to a node or be null.
CkvNode* CkvNode::fromHandle(SkvHandle* handle) {
  CkvObject3D* object = CkvObject3D::fromHandle(handle);
  return object ? static_cast<CkvNode*>(object) : nullptr;
}

// ---- Enables, scope, animation ----

void CkvNode::setRenderingEnable(bool enable) {
  if (enable == isRenderingEnabled()) return;
  m_nodeFlags = static_cast<uint8_t>(enable ? (m_nodeFlags | RENDERING_ENABLED) : (m_nodeFlags & ~RENDERING_ENABLED));
  // A virtual call, through which a light also marks itself as changed.
  transformChanged();
  CkvWorld::invalidateLights(this);
}

void CkvNode::setPickingEnable(bool enable) {
  if (enable == isPickingEnabled()) return;
  m_nodeFlags = static_cast<uint8_t>(enable ? (m_nodeFlags | PICKING_ENABLED) : (m_nodeFlags & ~PICKING_ENABLED));
  transformChanged();
}

void CkvNode::setPinned(bool pinned) {
  m_nodeFlags = static_cast<uint8_t>(pinned ? (m_nodeFlags | PINNED) : (m_nodeFlags & ~PINNED));
}

void CkvNode::setScope(int32_t scope) { m_scope = scope; }

void CkvNode::completePick(void*, void*) {}

bool CkvNode::supportsProperty(int32_t property) const {
  if (property == KV_PROPERTY_ALPHA || property == KV_PROPERTY_PICKABILITY || property == KV_PROPERTY_VISIBILITY)
    return true;
  return CkvTransformable::supportsProperty(property);
}

void CkvNode::applyAnimatedValue(int32_t property, int32_t count, float* values) {
  switch (property) {
    case KV_PROPERTY_ALPHA: {
      float a = values[0];
      // Compares bits so that -0.0 passes unchanged: -0.25 becomes 0 and 1.5 becomes 1.
      if (kvFloatSignedBits(a) < 0 && kvFloatBits(a) != 0x80000000u) a = 0.0f;
      else if (a > 1.0f) a = 1.0f;
      m_alphaFactor = a;
      return;
    }
    // 0.5 switches on and 0.49 off. The setter ignores an unchanged state, so a steady track does
    // not keep marking the subtree stale.
    case KV_PROPERTY_PICKABILITY: setPickingEnable(atLeastHalf(values[0])); return;
    case KV_PROPERTY_VISIBILITY: setRenderingEnable(atLeastHalf(values[0])); return;
    default: CkvTransformable::applyAnimatedValue(property, count, values);
  }
}

// ---- Transforms ----

void CkvNode::transformChanged() {
  CkvTransformable::transformChanged();
  // A stale node is taken to have a stale subtree already, which saves walking it again on
  // repeated changes.
  if (!(m_nodeFlags & WORLD_STALE)) markSubtreeStale();
}

// Sets the flag directly and does not call transformChanged on the descendants.
void CkvNode::markSubtreeStale() {
  m_nodeFlags |= WORLD_STALE;
  for (CkvNode* c = m_firstChild; c; c = c->m_nextSibling)
    if (!(c->m_nodeFlags & WORLD_STALE)) c->markSubtreeStale();
}

CkvNode* CkvNode::getRoot() {
  CkvNode* n = this;
  while (n->m_parent) n = n->m_parent;
  return n;
}

int32_t CkvNode::getDepth() const {
  // The cached depth is used unless it is unknown; then the parents are counted.
  if (m_depth != kDepthUnknown) return m_depth;
  int32_t depth = 0;
  for (const CkvNode* p = m_parent; p; p = p->m_parent) ++depth;
  return depth;
}

// A node is not its own descendant, and null answers false.
bool CkvNode::isDescendantOf(const CkvNode* node) const {
  if (!node) return false;
  for (const CkvNode* p = m_parent; p; p = p->m_parent)
    if (p == node) return true;
  return false;
}

// Refreshes the ancestors first, by recursion, then applies this node's composite on the right: a
// parent at (1, 0, 0) and a child moved by (0, 2, 0) give (1, 2, 0). A root gets the identity, so
// its own composite has no effect. The scale is renewed with the matrix, and the two must stay in
// step.
const CkvMatrix& CkvNode::getWorldTransform() {
  if (m_nodeFlags & WORLD_STALE) {
    if (!m_parent) {
      m_worldTransform.setIdentity();
    } else {
      m_worldTransform = m_parent->getWorldTransform();
      m_worldTransform.postMultiply(composite());
    }
    m_worldScale = m_worldTransform.rowSumNorm();
    m_nodeFlags = static_cast<uint8_t>(m_nodeFlags & ~WORLD_STALE);
  }
  return m_worldTransform;
}

// Replaces the cached matrix without touching the node's own transform, so it lasts until the node
// is next marked stale. The descendants are marked first; then this node alone is cleared, and
// they recompute from m.
void CkvNode::setWorldTransform(const CkvMatrix& m) {
  markSubtreeStale();
  m_worldTransform = m;
  m_worldScale = m_worldTransform.rowSumNorm();
  m_nodeFlags = static_cast<uint8_t>(m_nodeFlags & ~WORLD_STALE);
}

// Answers the nearest common ancestor, or null when there is none. Matrix a gathers the composites
// from this node up to the ancestor and b those from the target; the result is inverse(b) * a. For
// siblings moved by 5 and 2 along x, that is a move by 3.
CkvNode* CkvNode::getTransformTo(CkvNode* target, CkvMatrix& out) {
  out.setIdentity();
  if (!target) return nullptr;
  if (target == this) return this;
  // A world needs no climb, as the cached world transform is already relative to the root. The
  // matrix is filled even when null is answered.
  if (target->getClassID() == KV_CLASS_WORLD) {
    out = getWorldTransform();
    return isDescendantOf(target) ? target : nullptr;
  }
  int32_t i = getDepth();
  int32_t j = target->getDepth();
  CkvMatrix a;
  CkvMatrix& b = out;
  CkvNode* s = this;
  CkvNode* t = target;
  // Brings the deeper side up to the level of the other: from depths 3 and 1, s climbs two steps.
  // After that both climb together until they meet or reach their roots.
  while (i > j && s != target) {
    a.preMultiply(s->composite());
    s = s->m_parent;
    --i;
  }
  while (j > i && t != this) {
    b.preMultiply(t->composite());
    t = t->m_parent;
    --j;
  }
  while (i > 0 && s != t) {
    a.preMultiply(s->composite());
    s = s->m_parent;
    b.preMultiply(t->composite());
    t = t->m_parent;
    --i;
  }
  CkvNode* ancestor = s == t ? s : nullptr;
  // Done even without a common ancestor, so a singular chain reports the
  // singular error also for unrelated nodes.
  if (!b.invert()) kvLeave(KV_ERR_ARITHMETIC);
  b.classify();
  b.postMultiply(a);
  return ancestor;
}

// ---- Child list ----

void CkvNode::setDepthRecursive(uint8_t depth) {
  m_depth = depth;
  // Unknown passes down to the whole subtree, where getDepth counts instead of trusting the small
  // cached number.
  const uint8_t next = depth == kDepthUnknown ? kDepthUnknown : static_cast<uint8_t>(depth + 1);
  for (CkvNode* c = m_firstChild; c; c = c->m_nextSibling) c->setDepthRecursive(next);
}

void CkvNode::updateDepth() {
  uint8_t depth = 0;
  if (m_parent) depth = m_parent->m_depth == kDepthUnknown ? kDepthUnknown : static_cast<uint8_t>(m_parent->m_depth + 1);
  setDepthRecursive(depth);
}

// When given, after must be another child of parent, not this node.
void CkvNode::linkIntoParent(CkvNode* parent, CkvNode* after) {
  // Taken before detaching, because that releases the old parent's reference and could otherwise
  // destroy the node. For a node without a parent it simply becomes the new parent's reference.
  addRef();
  detachFromParent();
  m_parent = parent;
  if (after) {
    m_nextSibling = after->m_nextSibling;
    after->m_nextSibling = this;
  } else {
    m_nextSibling = parent->m_firstChild;
    parent->m_firstChild = this;
  }
  updateDepth();
  markSubtreeStale();
  CkvWorld::invalidateLights(this);
}

void CkvNode::insertAsFirstChild(CkvNode* parent) { linkIntoParent(parent, nullptr); }

// Keeps the order of insertion, while insertAsFirstChild reverses it.
void CkvNode::insertAfter(CkvNode* sibling) { linkIntoParent(sibling->m_parent, sibling); }

void CkvNode::detachFromParent() {
  CkvNode* parent = m_parent;
  if (!parent) return;
  // Called while the node still hangs in its old tree; linkIntoParent calls it again in the new
  // one.
  CkvWorld::invalidateLights(this);
  // Walks the links rather than the nodes, so the first child needs no special case.
  for (CkvNode** link = &parent->m_firstChild; *link; link = &(*link)->m_nextSibling) {
    if (*link == this) {
      *link = m_nextSibling;
      break;
    }
  }
  m_parent = nullptr;
  m_nextSibling = nullptr;
  markSubtreeStale();
  setDepthRecursive(0);
  // Must stay last, since it may destroy this node.
  release();
}

// ---- Alignment ----

void CkvNode::setAlignment(CkvNode* zReference, int32_t zTarget, CkvNode* yReference, int32_t yTarget) {
  if (zReference == this || yReference == this) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  // Both axes may share a reference but not also the same target, unless that is none. Two null
  // references count as the same one.
  if (zReference == yReference && zTarget != KV_ALIGN_NONE && yTarget != KV_ALIGN_NONE && zTarget == yTarget)
    kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  // The new record is made first, so that a failed allocation keeps the old one.
  SkvAlignment* record = nullptr;
  // With no reference and no target the record stays null, and the call just removes the
  // alignment.
  if (zReference || yReference || zTarget != KV_ALIGN_NONE || yTarget != KV_ALIGN_NONE)
    record = static_cast<SkvAlignment*>(kvAllocL(sizeof(SkvAlignment)));
  if (m_alignment) {
    CkvAlignTargetManager::unregisterNode(this);
    kvFree(m_alignment);
    m_alignment = nullptr;
  }
  if (!record) return;
  record->zTarget = zTarget;
  record->yTarget = yTarget;
  record->zReference = zReference;
  record->yReference = yReference;
  m_alignment = record;
  // Registered only once the record is complete and attached. The record holds plain pointers and
  // takes no references.
  CkvAlignTargetManager::registerNode(this);
}

int32_t CkvNode::getAlignmentTarget(int32_t axis) const {
  if (!m_alignment) return KV_ALIGN_NONE;
  // Any axis other than KV_ALIGN_Y_AXIS answers for z.
  return axis == KV_ALIGN_Y_AXIS ? m_alignment->yTarget : m_alignment->zTarget;
}

CkvNode* CkvNode::getAlignmentReference(int32_t axis) const {
  if (!m_alignment) return nullptr;
  CkvNode* r = axis == KV_ALIGN_Y_AXIS ? m_alignment->yReference : m_alignment->zReference;
  return isLiveReference(r) ? r : nullptr;
}

// ---- Duplication ----

void CkvNode::duplicateNodeInto(CkvNode* copy, CkvNode* source) {
  copy->CkvTransformable::copyFrom(source);
  // Only the two enables are carried over, so a pinned source gives an unpinned copy. The stale
  // bit makes the copy compute its own world transform.
  copy->m_nodeFlags = static_cast<uint8_t>((source->m_nodeFlags & (RENDERING_ENABLED | PICKING_ENABLED)) | WORLD_STALE);
  copy->m_alphaFactor = source->m_alphaFactor;
  copy->m_scope = source->m_scope;
  if (source->m_alignment) {
    const SkvAlignment& a = *source->m_alignment;
    // Still refers to the source's nodes; remapAlignment corrects this once the subtree is
    // complete.
    copy->setAlignment(a.zReference, a.zTarget, a.yReference, a.yTarget);
  }
  CkvNode* last = nullptr;
  for (CkvNode* c = source->m_firstChild; c; c = c->m_nextSibling) {
    CkvNode* child = static_cast<CkvNode*>(c->duplicate());
    // Held on the cleanup stack until linked, so that a leave in between does not lose the child.
    kvCleanupPush(child);
    // Appending keeps the source's child order, on which correspondingNode and remapAlignment
    // depend.
    if (last) child->insertAfter(last);
    else child->insertAsFirstChild(copy);
    kvCleanupPop(child);
    last = child;
  }
}

// Follows the branch that contains node, taking the same turn in both trees: the first child of
// the third child maps to the same place in the copy. Null when node lies outside the source tree.
CkvNode* CkvNode::correspondingNode(CkvNode* node, CkvNode* sourceRoot, CkvNode* copyRoot) {
  if (!node || !sourceRoot || !copyRoot) return nullptr;
  if (node == sourceRoot) return copyRoot;
  for (CkvNode *s = sourceRoot->m_firstChild, *c = copyRoot->m_firstChild; s && c;
       s = s->m_nextSibling, c = c->m_nextSibling) {
    if (node == s || node->isDescendantOf(s)) return correspondingNode(node, s, c);
  }
  return nullptr;
}

void CkvNode::remapAlignment(CkvNode* copy, CkvNode* sourceRoot, CkvNode* copyRoot) {
  // Walks the source subtree and the copy in step.
  struct Walk {
    CkvNode* sourceRoot;
    CkvNode* copyRoot;
    void visit(CkvNode* s, CkvNode* c) {
      if (s->m_alignment) {
        // Reads the source's record, not the copy's, so running again for an enclosing subtree
        // gives the right result.
        const SkvAlignment a = *s->m_alignment;
        CkvNode* z = remap(a.zReference);
        CkvNode* y = remap(a.yReference);
        c->setAlignment(z, a.zTarget, y, a.yTarget);
      }
      for (CkvNode *sc = s->m_firstChild, *cc = c->m_firstChild; sc && cc;
           sc = sc->m_nextSibling, cc = cc->m_nextSibling)
        visit(sc, cc);
    }
    CkvNode* remap(CkvNode* r) const {
      // Only a live reference strictly below sourceRoot is exchanged; others are returned as they
      // are.
      if (!isLiveReference(r) || !r->isDescendantOf(sourceRoot)) return r;
      return correspondingNode(r, sourceRoot, copyRoot);
    }
  };
  Walk walk{sourceRoot, copyRoot};
  walk.visit(sourceRoot, copy);
}

// ---- Scene file ----

void CkvNode::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvTransformable::readFrom(in);
  if (!(getGenericMatrix().classification & CkvMatrix::AFFINE)) kvLeave(KV_ERR_INVALID_DATA);
  setRenderingEnable(in->readBoolean());
  setPickingEnable(in->readBoolean());
  // Maps a byte to 0..1, with 255 giving exactly 1.0.
  m_alphaFactor = static_cast<float>(in->readByte()) * kvBitsFloat(KV_ONE_OVER_255_BITS);
  // Keeps the bit pattern, so 0xFFFFFFFF becomes -1.
  m_scope = static_cast<int32_t>(in->readUInt32());
  if (in->readBoolean()) {
    // Both targets come before both references in the stream, z ahead of y each time.
    const int32_t zTarget = in->readByte();
    const int32_t yTarget = in->readByte();
    if (zTarget < KV_ALIGN_NONE || zTarget > KV_ALIGN_Z_AXIS || yTarget < KV_ALIGN_NONE || yTarget > KV_ALIGN_Z_AXIS)
      kvLeave(KV_ERR_RANGE);
    CkvNode* zReference = static_cast<CkvNode*>(static_cast<CkvObject3D*>(in->readNodeReference(true)));
    CkvNode* yReference = static_cast<CkvNode*>(static_cast<CkvObject3D*>(in->readNodeReference(true)));
    setAlignment(zReference, zTarget, yReference, yTarget);
  }
}
