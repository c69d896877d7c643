/*
 * Records which nodes align to which reference nodes, and turns nodes so that their z or y axis
 * points along a target taken from a reference's frame. The registry hangs on the engine context
 * and holds one entry per reference node; deleting an entry writes the destroyed marker into the
 * nodes it lists, and targetDestroyed and the registry's destructor both work that way. Aligning
 * reads the references from the nodes themselves, walks a subtree from the top and stores a new
 * orientation in each node that has a target.
 */
#include "engine3d/scene/CkvAlignTargetManager.h"

#include "engine3d/math/CkvMath.h"
#include "engine3d/runtime/CkvEngineContext.h"
#include "engine3d/scene/CkvNode.h"

namespace {
// Moves the last element into the gap, so the list order changes. One removal is enough because
// add lists a node once per target.
void removeNode(CkvArray<CkvNode*>& list, CkvNode* node) {
  for (int32_t i = 0; i < list.count(); ++i) {
    if (list[i] != node) continue;
    list[i] = list.last();
    list.removeLast();
    return;
  }
}
}  // namespace

CkvAlignTargetManager::CkvAlignTarget::~CkvAlignTarget() {
  for (int32_t i = 0; i < m_aligned.count(); ++i) CkvAlignTargetManager::clearReference(m_aligned[i], m_target);
  m_aligned.clear();
}

CkvAlignTargetManager::~CkvAlignTargetManager() {
  for (int32_t i = 0; i < m_targets.count(); ++i) delete m_targets[i];
  m_targets.clear();
}

CkvAlignTargetManager* CkvAlignTargetManager::instance(bool create) {
  CkvEngineContext* context = kvContextOrNull();
  if (!context) return nullptr;
  if (!context->m_alignTargetManager && create) context->m_alignTargetManager = new CkvAlignTargetManager();
  return static_cast<CkvAlignTargetManager*>(context->m_alignTargetManager);
}

void CkvAlignTargetManager::add(CkvNode* target, CkvNode* node) {
  if (!CkvNode::isLiveReference(target)) return;
  for (int32_t i = 0; i < m_targets.count(); ++i) {
    CkvAlignTarget* entry = m_targets[i];
    if (entry->m_target != target) continue;
    // A node whose z and y references are the same target is registered twice but listed once.
    for (int32_t k = 0; k < entry->m_aligned.count(); ++k)
      if (entry->m_aligned[k] == node) return;
    entry->m_aligned.append(node);
    return;
  }
  CkvAlignTarget* entry = new CkvAlignTarget(target);
  // The cleanup stack holds the entry until m_targets does, so a leave in either append does not
  // lose it.
  kvCleanupPush(entry);
  entry->m_aligned.append(node);
  m_targets.append(entry);
  kvCleanupPop(entry);
}

// The last entry takes over the freed index, so a caller still walking the list must look at the
// same index again. Deleting the entry also marks the reference in the nodes it still lists.
void CkvAlignTargetManager::removeEntry(int32_t index) {
  CkvAlignTarget* entry = m_targets[index];
  m_targets[index] = m_targets.last();
  m_targets.removeLast();
  delete entry;
}

void CkvAlignTargetManager::registerNode(CkvNode* node) {
  CkvNode::SkvAlignment* a = node->alignment();
  if (!a) return;
  CkvAlignTargetManager* manager = instance(true);
  manager->add(a->zReference, node);
  manager->add(a->yReference, node);
}

// Each reference found in the registry ends as the destroyed marker although its target still
// lives, so new references have to be stored after this call.
void CkvAlignTargetManager::unregisterNode(CkvNode* node) {
  CkvAlignTargetManager* manager = instance(false);
  CkvNode::SkvAlignment* a = node->alignment();
  if (!manager || !a) return;
  for (int32_t i = 0; i < manager->m_targets.count();) {
    CkvAlignTarget* entry = manager->m_targets[i];
    if (entry->m_target != a->zReference && entry->m_target != a->yReference) {
      ++i;
      continue;
    }
    removeNode(entry->m_aligned, node);
    clearReference(node, entry->m_target);
    if (entry->m_aligned.count() == 0) manager->removeEntry(i);
    else ++i;
  }
}

void CkvAlignTargetManager::targetDestroyed(CkvNode* node) {
  CkvAlignTargetManager* manager = instance(false);
  if (!manager) return;
  for (int32_t i = 0; i < manager->m_targets.count(); ++i) {
    if (manager->m_targets[i]->m_target != node) continue;
    manager->removeEntry(i);
    return;
  }
}

void CkvAlignTargetManager::clearReference(CkvNode* node, CkvNode* target) {
  CkvNode::SkvAlignment* a = node->alignment();
  if (!a) return;
  if (a->zReference == target) a->zReference = CkvNode::destroyedMarker();
  if (a->yReference == target) a->yReference = CkvNode::destroyedMarker();
}

// ---- Aligning ----

namespace {

// The frame of reference node f as seen from n's origin, in n's parent's coordinates.
CkvMatrix frameOf(CkvNode* n, CkvNode* f) {
  if (!CkvNode::isLiveReference(f)) kvLeave(KV_ERR_ILLEGAL_STATE);
  // A reference at or below n would turn along with n, so its frame cannot define n's orientation.
  if (f == n || f->isDescendantOf(n)) kvLeave(KV_ERR_ILLEGAL_STATE);
  CkvMatrix m;
  if (!n->getParent() || !f->getTransformTo(n->getParent(), m)) kvLeave(KV_ERR_ILLEGAL_STATE);
  const CkvVector3D t = n->getTranslation();
  // Puts the origin at n: a reference at (5,0,0) with n at (2,0,0) gives (3,0,0), the direction
  // from n to it. The axis columns do not change.
  m.preTranslate(-t.x, -t.y, -t.z);
  return m;
}

CkvVector3D targetVector(const CkvMatrix& m, int32_t target) {
  switch (target) {
    case KV_ALIGN_ORIGIN: return {m.m[12], m.m[13], m.m[14]};
    case KV_ALIGN_X_AXIS: return {m.m[0], m.m[1], m.m[2]};
    case KV_ALIGN_Y_AXIS: return {m.m[4], m.m[5], m.m[6]};
    case KV_ALIGN_Z_AXIS: return {m.m[8], m.m[9], m.m[10]};
    default: return {0.0f, 0.0f, 0.0f};
  }
}

void alignOne(CkvNode* n, CkvNode* reference) {
  const CkvNode::SkvAlignment* a = n->alignment();
  const int32_t zt = a ? a->zTarget : KV_ALIGN_NONE;
  const int32_t yt = a ? a->yTarget : KV_ALIGN_NONE;
  if (zt == KV_ALIGN_NONE && yt == KV_ALIGN_NONE) return;
  // Only a null reference falls back to the one given to align.
  CkvNode* zRef = a->zReference ? a->zReference : reference;
  CkvNode* yRef = a->yReference ? a->yReference : reference;
  CkvQuaternion q;
  if (zt == KV_ALIGN_NONE || yt == KV_ALIGN_NONE) {
    const bool useZ = zt != KV_ALIGN_NONE;
    const CkvVector3D v = targetVector(frameOf(n, useZ ? zRef : yRef), useZ ? zt : yt);
    const float len = kvSqrtF((v.x * v.x + v.y * v.y) + v.z * v.z);
    // The shortest turn from the z axis to v, left unnormalized: the vector part is their cross
    // product and w is length plus dot product. For v = (2,0,0) this is (0,2,0,2), a quarter turn
    // about y once normalized. The y case below works the same way.
    if (useZ) q = {-v.y, v.x, 0.0f, len + v.z};
    else q = {v.z, 0.0f, -v.x, len + v.y};
  } else {
    const CkvMatrix zFrame = frameOf(n, zRef);
    const CkvMatrix yFrame = yRef == zRef ? zFrame : frameOf(n, yRef);
    CkvVector3D z = targetVector(zFrame, zt);
    CkvVector3D y = targetVector(yFrame, yt);
    CkvVector3D::normalize(z);
    CkvVector3D::normalize(y);
    CkvVector3D x, y2;
    // The z target is met exactly and the y target as nearly as a right angle to z allows. With z
    // = (0,0,1) and y leaning towards it at (0,0.7,0.7), x becomes (1,0,0) and y2 (0,1,0).
    CkvVector3D::cross(x, y, z);
    CkvVector3D::normalize(x);
    CkvVector3D::cross(y2, z, x);
    CkvMatrix r;
    r.m[0] = x.x;
    r.m[1] = x.y;
    r.m[2] = x.z;
    r.m[4] = y2.x;
    r.m[5] = y2.y;
    r.m[6] = y2.z;
    r.m[8] = z.x;
    r.m[9] = z.y;
    r.m[10] = z.z;
    r.classify();
    CkvQuaternion::fromMatrix(q, r);
  }
  CkvQuaternion::normalize(q);
  n->setOrientation(q);
}

// The parent is turned before its children because a child's frame is measured in the parent's
// coordinates, which depend on the parent's new orientation.
void alignSubtree(CkvNode* n, CkvNode* reference) {
  alignOne(n, reference);
  for (CkvNode* c = n->getFirstChild(); c; c = c->getNextSibling()) alignSubtree(c, reference);
}

}  // namespace

// Without a reference the node itself stands in for its descendants' null references. If one of
// the node's own active targets also falls back to it, frameOf leaves with an illegal state.
void CkvNode::align(CkvNode* reference) {
  if (!reference) reference = this;
  else if (reference->getRoot() != getRoot()) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  alignSubtree(this, reference);
}
