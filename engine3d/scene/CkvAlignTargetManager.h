// The registry that keeps alignment references from dangling: for every node used
// as a z or y reference, the nodes whose alignment names it. When a reference
// node is destroyed, each of those nodes gets the destroyed marker in its place.
#pragma once

#include "engine3d/runtime/CkvArray.h"

class CkvNode;

class CkvAlignTargetManager : public CkvHeapObject {
public:
  class CkvAlignTarget : public CkvHeapObject {
  public:
    explicit CkvAlignTarget(CkvNode* target) : m_target(target) {}
    // Marks the reference destroyed in every node of the list.
    ~CkvAlignTarget() override;
    CkvNode* m_target;  // not counted
    CkvArray<CkvNode*> m_aligned;
  };

  ~CkvAlignTargetManager() override;

  static void registerNode(CkvNode* node);
  static void unregisterNode(CkvNode* node);
  static void targetDestroyed(CkvNode* node);
  static void clearReference(CkvNode* node, CkvNode* target);

private:
  static CkvAlignTargetManager* instance(bool create);
  void add(CkvNode* target, CkvNode* node);
  void removeEntry(int32_t index);

  CkvArray<CkvAlignTarget*> m_targets;
};
