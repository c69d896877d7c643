#include "platform/core/CApp.h"

#include "platform/core/CApplet.h"
#include "platform/core/CHash.h"
#include "platform/core/CRegistry.h"
#include "platform/core/CResourceLink.h"
#include "platform/core/CSingleton.h"
#include "platform/android/kavjni_globals.h"

#include <cstdint>

// --- CApp ---

CApp::CApp() {}

CApp::~CApp() {
    delete m_pExecutor;
    m_pExecutor = nullptr;
    delete m_pRegistry;
    m_pRegistry = nullptr;
    if (m_pResourceManager) CResourceLink::DeleteManager(m_pResourceManager);
    m_pResourceManager = nullptr;
    DeleteAllSingletons();
    delete m_pSingletonTable;
    m_pSingletonTable = nullptr;
}

void CApp::DeleteAllSingletons() {
    CHash* table = m_pSingletonTable;
    if (!table) return;
    // Always the head of the bucket: a singleton's destructor takes out its own
    // entry, and may delete other singletons (whose entries could be the next
    // ones), so no link is kept across a deletion.
    for (unsigned i = 0; i < static_cast<unsigned>(table->GetBucketCount()); ++i) {
        while (CHashEntry* e = table->GetTableEntry(i)) {
            const uint32_t key = e->key;
            CSingleton* object = static_cast<CSingleton*>(e->value);
            delete object;
            // A value that was not a registered singleton leaves its entry behind.
            if (table->GetTableEntry(i) == e && e->key == key && e->value == object) table->Remove(key, object);
        }
    }
}

// --- CAppExecutor ---

namespace {

int SecondsOf(int deltaMs) {
    // 16.16 seconds, truncated toward zero: 1000 ms is 0x10000, 33 ms is 2162.
    return static_cast<int>(static_cast<int64_t>(deltaMs) * 65536 / 1000);
}

}  // namespace

CAppExecutor::CAppExecutor() : CClass(kClassId) {}

CAppExecutor::~CAppExecutor() { Destroy(); }

int CAppExecutor::Init() {
    if (!m_pRegistry) m_pRegistry = new CExecutableRegistry();
    if (!m_pRegistry) return 0;
    return InitRegistry() == 0 ? 1 : 0;
}

void CAppExecutor::Destroy() {
    if (!m_pRegistry) return;
    ReleaseRegistry();
    delete m_pRegistry;
    m_pRegistry = nullptr;
}

void CAppExecutor::Run() {
    if (m_mode != MODE_UPDATE) {
        OnExecute();
        return;
    }
    const int now = __kavjni_uptimeMS;
    // Wrapping subtraction: the clock is a 32-bit millisecond count.
    int delta = static_cast<int>(static_cast<uint32_t>(now) - static_cast<uint32_t>(m_lastTime));
    if (delta > m_maxFrameDelta) delta = m_maxFrameDelta;
    m_frameDelta = delta;
    m_frameDeltaSeconds = SecondsOf(delta);
    OnExecute();
    m_lastTime = now;
}

void CAppExecutor::OnStart() {
    SetMode(MODE_UPDATE);
    SetModeQualifier(QUALIFIER_START);
    m_lastTime = __kavjni_uptimeMS;
    Run();
    SetModeQualifier(QUALIFIER_NONE);
}

void CAppExecutor::OnStop() {
    SetMode(MODE_UPDATE);
    SetModeQualifier(QUALIFIER_STOP);
    Run();
}

void CAppExecutor::OnSuspend() {
    SetMode(MODE_UPDATE);
    SetModeQualifier(QUALIFIER_SUSPEND);
    Run();
}

void CAppExecutor::OnResume() {
    SetMode(MODE_RENDER);
    SetModeQualifier(QUALIFIER_RESUME);
    m_lastTime = __kavjni_uptimeMS;
    Run();
    SetModeQualifier(QUALIFIER_NONE);
}
