/*
 * Loads a list of resources in small batches, one batch per update, and gives them back together.
 * Either Create sets up m_pKeySet and m_count and puts the bank in the loading state; HandleUpdate
 * then moves m_idx through the keys until the bank is done or a load fails. m_idx is both the
 * cursor and the number of resources held, so Release can undo a bank stopped at any point.
 * m_pBuffer tells the two kinds of bank apart: null for a key set that belongs to the resource
 * manager, set for one the bank built itself.
 */
#include "game/CResBank.h"

#include "game/CGameApp.h"
#include "game/COptionsMgr.h"

#include "graphics/device/CRenderSurface_OGLES_Texture.h"
#include "net/NetStatistic.h"
#include "platform/android/KavLog.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/CSingleton.h"
#include "platform/core/np_memory.h"
#include "platform/io/CArrayInputStream.h"
#include "platform/io/CArrayOutputStream.h"
#include "platform/resource/CKeysetResource.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"

#include <GLES/gl.h>

const uint32_t CResBank::kNearestFilterBankIds[kNearestFilterCount] = {
    365, 412, 461, 531, 712, 769, 777, 779, 785, 792, 1029, 1063, 1150, 1317, 1340, 1344, 1359};

namespace {

// A key set holds a 16-bit count.
const int kMaxKeys = 0xFFFF;

CResourceManager* Manager() { return CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr; }

}  // namespace

CResBank::~CResBank() { Release(); }

bool CResBank::IsNearestFilterId(uint32_t key) {
    for (uint32_t id : kNearestFilterBankIds)
        if (id == key) return true;
    return false;
}

// Called by the destructor and at the start of both Create methods, so it has to work on an empty
// bank and with no application present.
void CResBank::Release() {
    CResourceManager* manager = Manager();
    // The resources go first, since their keys are read from the key set that is given up below. A
    // bank that failed at its third key has m_idx 2 and gives back two.
    if (manager && m_pKeySet)
        for (uint32_t i = 0; i < m_idx; ++i) manager->ReleaseResource(m_pKeySet->GetKey(i));
    if (m_pBuffer) {
        // The key set was loaded from the buffer, so it goes before the bytes do.
        delete m_pKeySet;
        np_free(m_pBuffer);
    } else if (m_pKeySet && manager) {
        manager->ReleaseResource(m_bankId);
    }
    m_pBuffer = nullptr;
    m_pKeySet = nullptr;
    m_bankId = 0;
    m_idx = m_count = 0;
    m_state = RESBANK_STATE_EMPTY;
}

void CResBank::Create(uint32_t bankId) {
    Release();
    // Set up front, so that each early return below leaves the bank failed; only the last line
    // turns it to loading.
    m_state = RESBANK_STATE_FAILED;
    CResourceManager* manager = Manager();
    CResource* resource = nullptr;
    if (!manager || !manager->CreateResource(bankId, &resource) || !resource) {
        KavLog_Print(KAVLOG_ERROR, "bank 0x%08X: the pack has no key set under the id", bankId);
        return;
    }
    if (resource->GetClassId() != CResourceKeyset::kClassId || !resource->GetData()) {
        KavLog_Print(KAVLOG_ERROR, "bank 0x%08X: the resource is no key set", bankId);
        // The load itself succeeded, so the resource must be given back before leaving; m_bankId
        // is not set yet and Release would not do it.
        manager->ReleaseResource(bankId);
        return;
    }
    m_bankId = bankId;
    m_pKeySet = static_cast<CKeysetResource*>(resource->GetData());
    m_count = m_pKeySet->GetCount();
    m_state = RESBANK_STATE_LOADING;
}

void CResBank::Create(const uint32_t* keys, int n) {
    Release();
    m_state = RESBANK_STATE_FAILED;
    if (n < 0 || n > kMaxKeys || (n > 0 && !keys)) return;
    // Two bytes of count and four for each key: three keys take 14 bytes. The largest n, 65535,
    // gives 262142, which still fits an int.
    const unsigned size = 2u + 4u * static_cast<unsigned>(n);
    unsigned char* buffer = static_cast<unsigned char*>(np_malloc(static_cast<int>(size)));
    if (!buffer) return;
    // The array is written out in the key-set format and loaded again, so HandleUpdate and Release
    // read both kinds of bank in the same way.
    CArrayOutputStream out;
    out.Open(buffer, size);
    out.WriteUInt16(static_cast<uint16_t>(n));
    for (int i = 0; i < n; ++i) out.WriteUInt32(keys[i]);
    CKeysetResource* set = new CKeysetResource();
    CArrayInputStream in;
    if (!set || !in.Open(buffer, size) || !set->Load(in, 0)) {
        delete set;
        np_free(buffer);
        return;
    }
    m_pBuffer = buffer;
    m_pKeySet = set;
    m_bankId = 0;
    m_count = static_cast<uint32_t>(n);
    m_state = RESBANK_STATE_LOADING;
}

void CResBank::HandleUpdate(int) {
    if (m_state != RESBANK_STATE_LOADING) return;
    CResourceManager* manager = Manager();
    // With 12 keys the updates load 5, 5 and 2, and the third also finishes the bank.
    for (int n = 0; n < kLoadsPerUpdate && m_idx < m_count; ++n) {
        const uint32_t key = m_pKeySet ? m_pKeySet->GetKey(m_idx) : 0;
        // The filter is taken by the texture made while the resource loads.
        CRenderSurface_OGLES_Texture::magFilter = IsNearestFilterId(key) ? GL_NEAREST : GL_LINEAR;
        CResource* resource = nullptr;
        const bool loaded = manager && manager->CreateResource(key, &resource) && resource;
        // Put back before the result is looked at, so that the failing path leaves the same filter
        // behind.
        CRenderSurface_OGLES_Texture::magFilter = GL_NEAREST;
        if (!loaded) {
            // The key that failed is not counted: Release gives back only what
            // was loaded.
            KavLog_Print(KAVLOG_ERROR, "bank 0x%08X: resource 0x%08X (%u of %u) did not load", m_bankId, key,
                         m_idx + 1, m_count);
            m_state = RESBANK_STATE_FAILED;
            return;
        }
        ++m_idx;
    }
    if (m_idx < m_count) return;
    // The last key is in, or the bank has none: done at once.
    COptionsMgr* options = COptionsMgr::GetInstance();
    if (NetStatistic* reporter =
            static_cast<NetStatistic*>(CSingleton::GetFromSingletonTable(SINGLETON_NET_STATISTIC)))
        reporter->submit(CGameApp::kStatisticsAppId, options && options->GetMusic(), options && options->GetEffects());
    m_state = RESBANK_STATE_DONE;
    CRenderSurface_OGLES_Texture::magFilter = GL_NEAREST;
}

int CResBank::GetProgressPercent() const {
    // A failed bank reports 100 as well, so a caller must read the state to tell success from
    // failure.
    if (m_state != RESBANK_STATE_LOADING || m_count == 0) return 100;
    // Rounded down: 7 of 12 keys give 58.
    return static_cast<int>(m_idx * 100u / m_count);
}
