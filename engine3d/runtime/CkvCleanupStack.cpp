#include "engine3d/runtime/CkvCleanupStack.h"

CkvCleanupStackInstance::~CkvCleanupStackInstance() { unwind(); }

CkvCleanupStackManager::~CkvCleanupStackManager() {
  for (int32_t i = 0; i < m_instances.count(); ++i) delete m_instances[i];
}

void CkvCleanupStackManager::addInstance() {
  CkvCleanupStackInstance* instance = new CkvCleanupStackInstance();
  // Appending may leave: the instance must not be lost then.
  struct Guard {
    CkvCleanupStackInstance* p;
    ~Guard() { delete p; }
  } guard{instance};
  m_instances.append(instance);
  guard.p = nullptr;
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

void CkvCleanupStackManager::refuse(CkvHeapObject* object) {
  // Engine code records objects only inside a trap frame.
  delete object;
  kvLeave(KV_ERR_ILLEGAL_STATE);
}
