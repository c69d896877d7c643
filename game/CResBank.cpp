#include "game/CResBank.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/resource/CKeysetResource.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"

namespace {
// Resources loaded per update: enough to keep the bar moving without a long frame.
const uint32_t kPerUpdate = 4;

CResourceManager* Manager() { return CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr; }
}  // namespace

CResBank::~CResBank() { Release(); }

void CResBank::Release() {
    CResourceManager* manager = Manager();
    if (manager && m_pKeys) {
        for (uint32_t i = 0; i < m_loaded; ++i) manager->ReleaseResource(m_pKeys[i]);
        manager->ReleaseResource(m_keySetId);
    }
    m_pKeys = nullptr;
    m_count = m_loaded = 0;
}

void CResBank::Create(uint32_t keySetId) {
    Release();
    m_keySetId = keySetId;
    m_state = RESBANK_STATE_FAILED;
    CResourceManager* manager = Manager();
    CResource* resource = nullptr;
    if (!manager || !manager->CreateResource(keySetId, &resource) || !resource) return;
    const CKeysetResource* keys = static_cast<const CKeysetResource*>(resource->GetData());
    if (!keys) {
        manager->ReleaseResource(keySetId);
        return;
    }
    m_pKeys = keys->GetKeys();
    m_count = keys->GetCount();
    m_state = m_count ? RESBANK_STATE_LOADING : RESBANK_STATE_DONE;
}

void CResBank::HandleUpdate(int) {
    if (m_state != RESBANK_STATE_LOADING) return;
    CResourceManager* manager = Manager();
    for (uint32_t n = 0; n < kPerUpdate && m_loaded < m_count; ++n) {
        CResource* resource = nullptr;
        if (!manager || !manager->CreateResource(m_pKeys[m_loaded], &resource) || !resource) {
            m_state = RESBANK_STATE_FAILED;
            return;
        }
        ++m_loaded;
    }
    if (m_loaded == m_count) m_state = RESBANK_STATE_DONE;
}

int CResBank::GetProgressPercent() const {
    if (m_state == RESBANK_STATE_DONE) return 100;
    return m_count ? static_cast<int>(m_loaded * 100u / m_count) : 0;
}
