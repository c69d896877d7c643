#include "engine3d/runtime/CkvCleanupStack.h"

CkvCleanupStackInstance::~CkvCleanupStackInstance() { unwind(); }

void CkvCleanupStackInstance::init() {
  m_stack.push(nullptr);
  m_initialised = true;
}

void CkvCleanupStackInstance::push(CkvHeapObject* object) {
  // The object is recorded before the stack grows, so a failed growth still destroys it.
  m_stack.top() = object;
  m_stack.push(nullptr);
}

void CkvCleanupStackInstance::pop() {
  if (m_stack.count() < 2) return;
  m_stack.pop();
  m_stack.top() = nullptr;
}

void CkvCleanupStackInstance::unwind() {
  while (m_stack.count() > 0) {
    CkvHeapObject* object = m_stack.pop();
    delete object;
  }
  m_initialised = false;
}

CkvCleanupStackManager::~CkvCleanupStackManager() {
  for (int32_t i = 0; i < m_instances.count(); ++i) delete m_instances[i];
}

void CkvCleanupStackManager::enterLevel() {
  m_ready = false;
  if (m_levels == m_instances.count()) {
    CkvCleanupStackInstance* instance = new CkvCleanupStackInstance();
    // Appending may leave: the instance must not be lost then.
    struct Guard {
      CkvCleanupStackInstance* p;
      ~Guard() { delete p; }
    } guard{instance};
    m_instances.append(instance);
    guard.p = nullptr;
  }
  ++m_levels;
  m_ready = true;
  m_instances[m_levels - 1]->init();
}

void CkvCleanupStackManager::unwindTop() {
  if (!m_ready) {
    // The leave came before the level was counted: nothing of it exists.
    m_ready = true;
    return;
  }
  if (m_levels == 0) return;
  CkvCleanupStackInstance* instance = m_instances[m_levels - 1];
  const bool entered = instance->initialised();
  instance->unwind();
  // A level whose placeholder never went on did not finish entering: drop it. Its
  // instance stays in the list for the next level to reuse.
  if (!entered) --m_levels;
}

void CkvCleanupStackManager::leaveLevel() {
  if (m_levels == 0) return;
  m_instances[m_levels - 1]->unwind();
  --m_levels;
}

void CkvCleanupStackManager::push(CkvHeapObject* object) {
  if (!m_ready || m_levels == 0 || !m_instances[m_levels - 1]->initialised()) {
    // Engine code records objects only inside a trap frame.
    delete object;
    kvLeave(KV_ERR_ILLEGAL_STATE);
  }
  m_instances[m_levels - 1]->push(object);
}

void CkvCleanupStackManager::pop(CkvHeapObject*) {
  if (!m_ready || m_levels == 0) return;
  m_instances[m_levels - 1]->pop();
}
