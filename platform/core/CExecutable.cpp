#include "platform/core/CExecutable.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"

CExecutable::CExecutable(uint32_t classId, int runCount, int interval, unsigned char autoDelete)
    : CClass(classId), m_priority(DefaultPriority), m_runCount(runCount), m_interval(interval),
      m_autoDelete(autoDelete) {}

int CExecutable::Run() {
    if (m_runCount != 0) {
        m_executing = 1;
        // Without an executor there is no frame time: update mode with a zero step.
        const CAppExecutor* executor = CApplet::m_pApp ? CApplet::m_pApp->m_pExecutor : nullptr;
        const int mode = executor ? executor->m_mode : CAppExecutor::MODE_UPDATE;
        bool execute = false;
        if (mode != CAppExecutor::MODE_UPDATE) {
            execute = true;
        } else {
            m_accumulatedTime += executor ? executor->m_frameDeltaSeconds : 0;
            if (m_accumulatedTime >= m_interval) {
                execute = true;
                m_accumulatedTime = 0;
            }
        }
        if (execute) {
            OnExecute();
            if (m_runCount > 0) --m_runCount;
        }
        m_executing = 0;
    }
    if (m_autoDelete && m_runCount == 0) {
        delete this;
        return RunDeleted;
    }
    return m_runCount == 0 ? RunFinished : RunContinues;
}
