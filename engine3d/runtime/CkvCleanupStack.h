// The cleanup stack: heap objects under construction are recorded on the level of
// the innermost trap frame, and a leave through that frame destroys them.
#pragma once

#include "engine3d/runtime/CkvArray.h"

class CkvCleanupStackInstance : public CkvHeapObject {
public:
  CkvCleanupStackInstance() : m_initialised(false) {}
  ~CkvCleanupStackInstance() override;

  // Pushes the null placeholder that every active level keeps on top.
  void init() {
    m_stack.push(nullptr);
    m_initialised = true;
  }
  void push(CkvHeapObject* object) {
    // The object is recorded before the stack grows, so a failed growth still destroys it.
    m_stack.top() = object;
    m_stack.push(nullptr);
  }
  void pop() {
    if (m_stack.count() < 2) return;
    m_stack.pop();
    m_stack.top() = nullptr;
  }
  // Destroys every recorded object, top down, and empties the stack.
  void unwind() {
    while (m_stack.count() > 0) {
      CkvHeapObject* object = m_stack.pop();
      delete object;
    }
    m_initialised = false;
  }
  bool initialised() const { return m_initialised; }

private:
  CkvStack<CkvHeapObject*> m_stack;
  bool m_initialised;
};

class CkvCleanupStackManager : public CkvHeapObject {
public:
  CkvCleanupStackManager() : m_levels(0), m_ready(false) {}
  ~CkvCleanupStackManager() override;

  void enterLevel() {
    m_ready = false;
    if (m_levels == m_instances.count()) addInstance();
    ++m_levels;
    m_ready = true;
    m_instances[m_levels - 1]->init();
  }
  // Unwinds the top level, then drops it.
  void leaveLevel() {
    if (m_levels == 0) return;
    m_instances[m_levels - 1]->unwind();
    --m_levels;
  }
  // After a leave that interrupted enterLevel: undoes what was entered of the level.
  void unwindTop();
  void push(CkvHeapObject* object) {
    if (!m_ready || m_levels == 0 || !m_instances[m_levels - 1]->initialised()) refuse(object);
    m_instances[m_levels - 1]->push(object);
  }
  void pop(CkvHeapObject*) {
    if (!m_ready || m_levels == 0) return;
    m_instances[m_levels - 1]->pop();
  }
  int32_t levels() const { return m_levels; }

private:
  // A new instance for one more level than ever before.
  void addInstance();
  // A push outside a trap frame: the object is destroyed and the push leaves.
  [[noreturn]] static void refuse(CkvHeapObject* object);

  CkvArray<CkvCleanupStackInstance*> m_instances;
  int32_t m_levels;
  bool m_ready;
};
