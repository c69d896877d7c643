#include "game/COptionsMgr.h"

#include "platform/android/CStdUtil_Android.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/ICCore.h"
#include "platform/io/CFileUtil.h"
#include "platform/media/ICMediaPlayer.h"
#include "platform/resource/CResourceManager.h"
#include "platform/text/CStrChar.h"

#include <cstring>

const char COptionsMgr::kFileName[] = "prefs_6.dat";
const char COptionsMgr::kFileNameV3[] = "prefs_3.dat";
const char COptionsMgr::kFileNameV1[] = "prefs.dat";

namespace {

// The platform core's defaults where the module runs without one.
const unsigned char kFallbackSound = 1;
const unsigned char kFallbackVibration = 0;
const unsigned char kFallbackVolume = 3;

CResourceManager* Resources() { return CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr; }

// The position of the detected language in the pack's locale list, 0 when the
// platform cannot tell or no locale carries that code.
int DetectedLocaleIndex() {
    ICCore* core = CApplet::m_pCore;
    CResourceManager* resources = Resources();
    if (!core || !resources || !core->CanDetectLanguage()) return 0;
    CStrChar code;
    if (!core->DetectLanguage(code) || !code.GetBuffer() || code.GetLength() == 0) return 0;
    for (unsigned i = 0; i < resources->GetLocaleCount(); ++i) {
        const char* locale = resources->GetLocaleCode(i);
        if (locale && CStdUtil_Android::StrICmp(locale, code.GetBuffer()) == 0) return static_cast<int>(i);
    }
    return 0;
}

}  // namespace

COptionsMgr::COptionsMgr() : CGameRecord(SINGLETON_OPTIONS_MGR) {}

COptionsMgr* COptionsMgr::GetInstance() {
    if (CSingleton* found = CSingleton::GetFromSingletonTable(SINGLETON_OPTIONS_MGR))
        return static_cast<COptionsMgr*>(found);
    if (!CApplet::m_pApp || !CApplet::m_pApp->m_pSingletonTable) return nullptr;
    return new COptionsMgr();
}

bool COptionsMgr::ReadInto(const char* name, int size) {
    unsigned char bytes[kImageSize];
    if (!CFileUtil::ReadApplicationDataFile(name, bytes, size)) return false;
    std::memcpy(m_image, bytes, static_cast<size_t>(size));
    return true;
}

bool COptionsMgr::ValuesInRange() const {
    // Index 0 is what Reset chooses when no locale matches, so a pack without a
    // locale list still takes it.
    CResourceManager* resources = Resources();
    const unsigned locales = resources && resources->GetLocaleCount() > 0 ? resources->GetLocaleCount() : 1;
    const int locale = GetLocaleIndex();
    return locale >= 0 && static_cast<unsigned>(locale) < locales && GetVolume() <= kMaxVolume;
}

int COptionsMgr::Read() {
    m_damaged = 0;
    bool passed = false;
    // An older file is taken only when the newer one is missing: a damaged current
    // file must not bring back settings the player has since changed.
    if (FileExists(kFileName)) {
        if (ReadInto(kFileName, kImageSize)) {
            passed = ChecksumMatches(m_image, kImageSize) && ValuesInRange();
            m_damaged = passed ? 0 : 1;
        }
    } else if (FileExists(kFileNameV3)) {
        if (ReadInto(kFileNameV3, kImageSizeV3)) {
            passed = ChecksumMatches(m_image, kImageSizeV3);
            std::memset(m_image + 22, 0, kImageSize - 22);
            passed = passed && ValuesInRange();
            m_damaged = passed ? 0 : 1;
        }
    } else if (FileExists(kFileNameV1)) {
        if (ReadInto(kFileNameV1, kImageSizeV1)) {
            passed = ChecksumMatches(m_image, kImageSizeV1);
            m_image[OFFSET_FIRE_BUTTON] = 0;
            std::memset(m_image + 22, 0, kImageSize - 22);
            passed = passed && ValuesInRange();
            m_damaged = passed ? 0 : 1;
        }
    }
    // A migrated file is not rewritten here: the next Write stores it under the
    // current name.
    if (passed) return 1;
    Reset();
    Write();
    return 0;
}

int COptionsMgr::Write() { return WriteImage(kFileName, m_image, kImageSize); }

void COptionsMgr::Reset() {
    std::memset(m_image, 0, sizeof m_image);
    const ICCore* core = CApplet::m_pCore;
    const unsigned char sound = core ? core->m_bDefaultSound : kFallbackSound;
    m_image[OFFSET_EFFECTS] = sound;
    m_image[OFFSET_VIBRATION] = core ? core->m_bDefaultSecondSwitch : kFallbackVibration;
    m_image[OFFSET_TILT_AIMING] = 0;
    m_image[OFFSET_VOLUME] = core ? core->m_defaultLevelOption : kFallbackVolume;
    m_image[OFFSET_ORIENTATION] = kDefaultOrientation;
    SetLocaleIndex(DetectedLocaleIndex());
    m_image[OFFSET_FIRE_BUTTON] = 0;
    m_image[OFFSET_MUSIC] = sound;
}

void COptionsMgr::SetVolume(unsigned char volume) {
    m_image[OFFSET_VOLUME] = volume;
    if (ICMediaPlayer* player = ICMediaPlayer::GetInstance()) player->SetVolume(volume);
}

void COptionsMgr::SetSoundEnabled(unsigned char on) {
    m_image[OFFSET_EFFECTS] = on;
    if (on)
        if (ICMediaPlayer* player = ICMediaPlayer::GetInstance()) player->SetSoundEnabled(1);
}
