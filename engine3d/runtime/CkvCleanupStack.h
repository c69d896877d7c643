// The cleanup stack: heap objects under construction are recorded on the level of
// the innermost trap frame, and a leave through that frame destroys them.
#pragma once

#include "engine3d/runtime/CkvArray.h"

class CkvCleanupStackInstance : public CkvHeapObject {
public:
  CkvCleanupStackInstance() : m_initialised(false) {}
  ~CkvCleanupStackInstance() override;

  // Pushes the null placeholder that every active level keeps on top.
  void init();
  void push(CkvHeapObject* object);
  void pop();
  // Destroys every recorded object, top down, and empties the stack.
  void unwind();
  bool initialised() const { return m_initialised; }

private:
  CkvStack<CkvHeapObject*> m_stack;
  bool m_initialised;
};

class CkvCleanupStackManager : public CkvHeapObject {
public:
  CkvCleanupStackManager() : m_levels(0), m_ready(false) {}
  ~CkvCleanupStackManager() override;

  void enterLevel();
  // Unwinds the top level, then drops it.
  void leaveLevel();
  // After a leave that interrupted enterLevel: undoes what was entered of the level.
  void unwindTop();
  void push(CkvHeapObject* object);
  void pop(CkvHeapObject* object);
  int32_t levels() const { return m_levels; }

private:
  CkvArray<CkvCleanupStackInstance*> m_instances;
  int32_t m_levels;
  bool m_ready;
};
