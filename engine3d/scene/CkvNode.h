// The abstract base of everything in the scene graph: a parent link and an
// intrusive child list (each parent holds one reference on each child), an alpha
// factor, rendering and picking enables, a scope mask, node alignment, the
// node-to-node transform, and the caches the renderer and picking read: the
// node-to-root (world) transform with a bound of its axis scales, and the depth.
#pragma once

#include <cstdint>

#include "engine3d/scene/CkvTransformable.h"

// Alignment targets.
enum : int32_t {
  KV_ALIGN_NONE = 144,
  KV_ALIGN_ORIGIN = 145,
  KV_ALIGN_X_AXIS = 146,
  KV_ALIGN_Y_AXIS = 147,
  KV_ALIGN_Z_AXIS = 148,
};

class CkvNode : public CkvTransformable {
public:
  // nodeFlags.
  enum : uint8_t {
    RENDERING_ENABLED = 1,
    PICKING_ENABLED = 2,
    PINNED = 4,          // on a skinned mesh's bone path; cannot be removed from its group
    WORLD_STALE = 8,
  };
  static constexpr uint8_t kDepthUnknown = 255;

  // A reference holds null (use the node given to align), a node, or the marker
  // of a node that has been destroyed.
  struct SkvAlignment {
    int32_t zTarget;
    int32_t yTarget;
    CkvNode* zReference;
    CkvNode* yReference;
  };
  static CkvNode* destroyedMarker() { return reinterpret_cast<CkvNode*>(static_cast<intptr_t>(-1)); }
  static bool isLiveReference(const CkvNode* n) { return n && n != destroyedMarker(); }

  CkvNode();
  ~CkvNode() override;
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  void applyAnimatedValue(int32_t property, int32_t count, float* values) override;
  bool supportsProperty(int32_t property) const override;
  void transformChanged() override;
  // Slots 9-11.
  virtual void setRenderingEnable(bool enable);
  virtual void setScope(int32_t scope);
  virtual void completePick(void* intersection, void* pickState);

  void setPickingEnable(bool enable);
  bool isRenderingEnabled() const { return (m_nodeFlags & RENDERING_ENABLED) != 0; }
  bool isPickingEnabled() const { return (m_nodeFlags & PICKING_ENABLED) != 0; }
  bool isPinned() const { return (m_nodeFlags & PINNED) != 0; }
  void setPinned(bool pinned);
  float getAlphaFactor() const { return m_alphaFactor; }
  void setAlphaFactor(float alpha) { m_alphaFactor = alpha; }
  int32_t getScope() const { return m_scope; }
  uint8_t nodeFlags() const { return m_nodeFlags; }

  CkvNode* getParent() const { return m_parent; }
  CkvNode* getFirstChild() const { return m_firstChild; }
  CkvNode* getNextSibling() const { return m_nextSibling; }
  CkvNode* getRoot();
  int32_t getDepth() const;
  bool isDescendantOf(const CkvNode* node) const;

  const CkvMatrix& getWorldTransform();
  void setWorldTransform(const CkvMatrix& m);
  float getWorldScale() const { return m_worldScale; }
  // The common ancestor (non-null on success); out maps this node's coordinates
  // into target's.
  CkvNode* getTransformTo(CkvNode* target, CkvMatrix& out);

  void setAlignment(CkvNode* zReference, int32_t zTarget, CkvNode* yReference, int32_t yTarget);
  int32_t getAlignmentTarget(int32_t axis) const;
  // Null when none, and for a reference whose node has been destroyed.
  CkvNode* getAlignmentReference(int32_t axis) const;
  SkvAlignment* alignment() const { return m_alignment; }
  void align(CkvNode* reference);

  // Child-list primitives of the groups.
  void insertAsFirstChild(CkvNode* parent);
  void insertAfter(CkvNode* sibling);
  void detachFromParent();
  // Depth from the parent's, recursively through the subtree.
  void updateDepth();

  static void duplicateNodeInto(CkvNode* copy, CkvNode* source);
  static void remapAlignment(CkvNode* copy, CkvNode* sourceRoot, CkvNode* copyRoot);
  // The node of copyRoot's tree at the place node has in sourceRoot's (null when
  // node is not in it); the two trees must have the same shape.
  static CkvNode* correspondingNode(CkvNode* node, CkvNode* sourceRoot, CkvNode* copyRoot);

  static CkvNode* fromHandle(SkvHandle* handle);

protected:
  void markSubtreeStale();

private:
  void linkIntoParent(CkvNode* parent, CkvNode* after);
  void setDepthRecursive(uint8_t depth);

  SkvAlignment* m_alignment;
  float m_alphaFactor;
  int32_t m_scope;
  CkvNode* m_parent;
  CkvNode* m_nextSibling;
  CkvNode* m_firstChild;
  uint8_t m_depth;
  uint8_t m_nodeFlags;
  CkvMatrix m_worldTransform;
  float m_worldScale;
  float m_unused[3];
};

// Whether an internal class id is one of the node classes.
bool kvIsNodeClass(int32_t classId);

// The node family: slots 32-45 after the transformable slots.
enum : int32_t { KV_NODE_SLOT_END = 46 };
void node_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t node_getParent(SkvHandle* self, SkvHandle** out);
uint32_t node_getAlphaFactor(SkvHandle* self, float* out);
uint32_t node_setAlphaFactor(SkvHandle* self, float alpha);
uint32_t node_isRenderingEnabled(SkvHandle* self, uint8_t* out);
uint32_t node_setRenderingEnable(SkvHandle* self, int32_t enable);
uint32_t node_isPickingEnabled(SkvHandle* self, uint8_t* out);
uint32_t node_setPickingEnable(SkvHandle* self, int32_t enable);
uint32_t node_getScope(SkvHandle* self, int32_t* out);
uint32_t node_setScope(SkvHandle* self, int32_t scope);
uint32_t node_getTransformTo(SkvHandle* self, SkvHandle* target, SkvHandle* transform, uint8_t* out);
uint32_t node_setAlignment(SkvHandle* self, SkvHandle* zReference, int32_t zTarget, SkvHandle* yReference,
                           int32_t yTarget);
uint32_t node_getAlignmentTarget(SkvHandle* self, int32_t axis, int32_t* out);
uint32_t node_getAlignmentReference(SkvHandle* self, int32_t axis, SkvHandle** out);
uint32_t node_align(SkvHandle* self, SkvHandle* reference);
}
