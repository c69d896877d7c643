/*
 * Keeps a tree of profiles that can be found by id and are run from the profiler's own pass. Each
 * profile has one registry element, linked into its parent's registry for running and stored in
 * m_hash for finding; Destroy walks the hash to free them all. FindOrCreateProfile hangs a new
 * profile under m_pCurrentParent, or at the top level when there is none. Update passes turn the
 * collected sample sums into figures and measure the frame rate. Init has to come first, since it
 * sets up the hash.
 */
#include "platform/debug/CProfiler.h"

#include "platform/android/CStdUtil_Android.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/CHandleFactory.h"

namespace {

// The executor's mode and this pass's time (16.16 seconds); update mode with no
// time without an executor.
int PassMode(int& passTime) {
    const CAppExecutor* executor = CApplet::m_pApp ? CApplet::m_pApp->m_pExecutor : nullptr;
    passTime = executor ? executor->m_frameDeltaSeconds : 0;
    return executor ? executor->m_mode : CAppExecutor::MODE_UPDATE;
}

// Runs every element's executable once, as the executable registry does.
void RunChildren(CRegistry& registry) {
    // The link to the previous element is read after Run returns, so an executable must not delete
    // its own element while it runs.
    for (CRegistryElement* e = registry.GetLast(); !registry.IsSentinel(e); e = e->m_pPrev)
        if (e->m_pData) static_cast<CExecutable*>(e->m_pData)->Run();
}

CProfile* DefaultCreator() { return new CProfile(); }

}  // namespace

// Profile.

void CProfile::OnExecute() {
    int passTime = 0;
    const int mode = PassMode(passTime);
    // The countdown runs in every mode, and before OnUpdate, so that a restart made there keeps
    // its full length in this pass.
    m_countdown -= passTime;
    if (m_countdown < 0) m_countdown = 0;
    if (mode == CAppExecutor::MODE_UPDATE) OnUpdate();
    RunChildren(*this);
}

void CProfile::OnUpdate() {
    // A hundredth of the sum in 16.16: a sum of 250 gives 163840, which is 2.5. The shift is done
    // in 64 bits so that large sums do not overflow.
    m_lastFigure = static_cast<int>((static_cast<int64_t>(m_sampleSum) << 16) / 100);
    m_lastSum = m_sampleSum;
    // Reaching the threshold is enough to restart the countdown, and a threshold of 0 restarts it
    // on every update. The factor turns whole seconds into the 16.16 seconds that OnExecute
    // subtracts.
    if (static_cast<uint32_t>(m_sampleSum) >= m_threshold) m_countdown = m_resetPeriod * 0x10000;
    m_sampleSum = 0;
}

// Profiler.

int CProfiler::Init(unsigned bucketCount, CEventListener::Callback callback, const uint32_t* eventIds,
                    unsigned chunkSize, unsigned char growable, unsigned recentLength) {
    m_startTime = CStdUtil_Android::GetUpTimeMS();
    // The listener and the recent list are made once; a repeated Init keeps them and only resets
    // the counters around them.
    if (callback && !m_pListener) {
        m_pListener = new CEventListener(CHandleFactory::GetNewHandle(), this, callback, kListenerPriority);
        if (m_pListener && eventIds && eventIds[0]) m_pListener->Register(eventIds, kListenerPriority);
    }
    m_pCurrentParent = nullptr;
    m_frameRate = 0;
    m_accumulated = 0;
    m_frameCount = 0;
    m_period = kDefaultPeriod;
    if (recentLength && !m_pRecent) {
        m_pRecent = static_cast<Recent*>(np_calloc(static_cast<int>(recentLength), sizeof(Recent)));
        // A failed allocation leaves the length 0, which switches the recent list off. Init does
        // not report this, as its result is that of the hash alone.
        m_recentLength = m_pRecent ? recentLength : 0;
    }
    return m_hash.Init(bucketCount, chunkSize, growable);
}

void CProfiler::Destroy() {
    np_free(m_pRecent);
    m_pRecent = nullptr;
    m_recentLength = 0;
    // Every profile's element sits in its parent's registry: unlink all of them
    // first, so that no registry is touched after its profile went.
    RemoveAll();
    for (int b = 0; b < m_hash.GetBucketCount(); ++b)
        for (CHashEntry* entry = m_hash.GetTableEntry(static_cast<unsigned>(b)); entry; entry = entry->next)
            static_cast<CProfile*>(static_cast<CRegistryElement*>(entry->value)->m_pData)->RemoveAll();
    // Only the values are deleted here. The entries stay in place, so entry->next can still be
    // read, until m_hash.Destroy below.
    for (int b = 0; b < m_hash.GetBucketCount(); ++b) {
        for (CHashEntry* entry = m_hash.GetTableEntry(static_cast<unsigned>(b)); entry; entry = entry->next) {
            CRegistryElement* element = static_cast<CRegistryElement*>(entry->value);
            delete element->m_pData;
            delete element;
        }
    }
    m_hash.Destroy();
    m_pCurrentParent = nullptr;
    if (m_pListener) {
        m_pListener->UnregisterAll();
        delete m_pListener;
        m_pListener = nullptr;
    }
}

void CProfiler::OnExecute() {
    int passTime = 0;
    if (PassMode(passTime) != CAppExecutor::MODE_UPDATE) {
        // Other passes do not count as frames; they draw if asked to, and run the profiles only
        // when m_runOnRender is set.
        if (m_displayOnRender) OnRender();
        if (!m_runOnRender) return;
    } else {
        // Every update pass is a frame; without counting them the rate stayed 0.
        ++m_frameCount;
        m_accumulated += passTime;
        // The test against 0 protects the division when m_period is 0 or less and no time has
        // passed yet.
        if (m_accumulated >= m_period && m_accumulated > 0) {
            // Both the divisor and the result are 16.16, hence the shift by 32: 30 frames in half
            // a second (32768) give 3932160, which is 60.0.
            m_frameRate = static_cast<int>((static_cast<int64_t>(m_frameCount) << 32) / m_accumulated);
            m_frameCount = 0;
            m_accumulated = 0;
        }
    }
    CExecutableRegistry::OnExecute();
}

CProfile* CProfiler::FindOrCreateProfile(uint32_t id, const char* name, uint32_t threshold, uint32_t value,
                                         ProfileCreator creator) {
    void* found = nullptr;
    CProfile* profile = nullptr;
    // A known id returns its profile as it is: the name, threshold, value and creator passed now
    // are ignored, and it stays under the parent it was first created with.
    if (m_hash.Find(id, &found)) {
        profile = static_cast<CProfile*>(static_cast<CRegistryElement*>(found)->m_pData);
    } else {
        profile = creator ? creator() : DefaultCreator();
        if (!profile) return nullptr;
        profile->m_pProfiler = this;
        profile->m_pParent = m_pCurrentParent;
        profile->m_depth = m_pCurrentParent ? m_pCurrentParent->m_depth + 1 : 1;
        profile->m_pName = name;
        profile->m_threshold = threshold;
        profile->m_value = value;
        CRegistryElement* element = new CRegistryElement(id, profile, profile->GetClassId(), kProfilePriority);
        if (!element) {
            delete profile;
            return nullptr;
        }
        if (m_pCurrentParent)
            m_pCurrentParent->Add(element);
        else
            Add(element);
        m_hash.Insert(id, element);
        // Looks the id up again to learn whether the insert took effect. On failure the element is
        // unlinked from the registry before it is deleted, so the registry keeps no pointer to it.
        if (!m_hash.Find(id, nullptr)) {
            // The hash had no entry to give: the profile could never be found or freed.
            if (m_pCurrentParent)
                m_pCurrentParent->Remove(element);
            else
                Remove(element);
            delete element;
            delete profile;
            return nullptr;
        }
    }
    if (m_pRecent && m_recentLength) {
        // Moves the entries from the back so that each is copied before it is overwritten: A, B, C
        // becomes D, A, B and C drops out. Every call enters its id, so one profile can appear
        // several times.
        for (unsigned i = m_recentLength - 1; i > 0; --i) m_pRecent[i] = m_pRecent[i - 1];
        m_pRecent[0] = Recent{id, profile};
    }
    return profile;
}
