// Groups hold an ordered list of child nodes; the world is the group at the root
// of a scene, with its active camera, an optional background and the list of
// lights gathered from its tree for the renderer.
#pragma once

#include "engine3d/scene/CkvNode.h"

class CkvBackground;
class CkvCamera;
class CkvLight;

// The base that carries the picking entry points; no data, no virtual operations.
class CkvPick {};

class CkvGroup : public CkvNode, public CkvPick {
public:
  CkvGroup() {}
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;
  int32_t animateReferences(int32_t worldTime, int32_t validity, int32_t stamp) override;
  SkvReference getReference(int32_t index) override;
  int32_t getClassID() const override { return 9; }

  void addChild(CkvNode* child);
  void removeChild(CkvNode* child);
  int32_t getChildCount() const;
  CkvNode* getChild(int32_t index) const;

private:
  CkvNode* lastChild() const;  // null when there are none
  // addChild with the list's last child known (null when the list is empty);
  // last becomes the child when it is appended.
  void addChildAfter(CkvNode* child, CkvNode*& last);
};

class CkvWorld : public CkvGroup {
public:
  CkvWorld() : m_activeCamera(nullptr), m_background(nullptr) {}
  ~CkvWorld() override;
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;
  int32_t animateReferences(int32_t worldTime, int32_t validity, int32_t stamp) override;
  SkvReference getReference(int32_t index) override;
  int32_t getClassID() const override { return 22; }

  CkvCamera* getActiveCamera() const { return m_activeCamera; }
  void setActiveCamera(CkvCamera* camera);
  CkvBackground* getBackground() const { return m_background; }
  void setBackground(CkvBackground* background);
  // Gathered again when empty: every light in pre-order, skipping subtrees whose
  // rendering is disabled.
  CkvArray<CkvLight*>& getLights();
  // Empties the light list of the world at the root of the node's tree, if any.
  static void invalidateLights(CkvNode* node);

private:
  CkvCamera* m_activeCamera;
  CkvBackground* m_background;
  CkvArray<CkvLight*> m_lights;  // not counted
};

enum : int32_t { KV_GROUP_SLOT_END = 52 };
void group_initialiseVtable(TkvOperation* table);
void world_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t group_create(SkvHandle** out);
uint32_t group_getChildCount(SkvHandle* self, int32_t* out);
uint32_t group_getChild(SkvHandle* self, int32_t index, SkvHandle** out);
uint32_t group_addChild(SkvHandle* self, SkvHandle* child);
uint32_t group_removeChild(SkvHandle* self, SkvHandle* child);
uint32_t group_pickNode(SkvHandle* self, int32_t scope, const float* origin, const float* direction,
                        SkvHandle* intersection, uint8_t* out);
uint32_t group_pickCamera(SkvHandle* self, int32_t scope, float x, float y, SkvHandle* camera,
                          SkvHandle* intersection, uint8_t* out);
uint32_t world_create(SkvHandle** out);
uint32_t world_getActiveCamera(SkvHandle* self, SkvHandle** out);
uint32_t world_setActiveCamera(SkvHandle* self, SkvHandle* camera);
uint32_t world_getBackground(SkvHandle* self, SkvHandle** out);
uint32_t world_setBackground(SkvHandle* self, SkvHandle* background);
}
