/*
 * Plays sounds by number through the media player, loading a sound's resource on demand and
 * remembering the player's id for its last start. Play is the way in: it checks the matching
 * options switch, frees idle music, loads the resource and starts it. IsPlaying and Stop then use
 * the stored id to ask about that start or end it. The static calls work on sm_pInstance; without
 * one nothing is played or stopped, though the two switch methods still change the options.
 */
#include "game/CRK_SoundManager.h"

#include "game/COptionsMgr.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/media/CMedia.h"
#include "platform/media/ICMediaPlayer.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"

// Weapon shots, reloads, map and animal sounds, the interface, ambients and the
// menu music, in sound order.
const uint32_t CRK_SoundManager::SOUND_TO_RESOURCE_REFLECTION[SOUND_COUNT] = {
    0x0900011B, 0x09000506, 0x0900018F, 0x090004A6, 0x090003AC, 0x090001BF, 0x09000116, 0x09000152, 0x09000384,
    0x0900034E, 0x090003DD, 0x09000450, 0x09000298, 0x090001F8, 0x0900054C, 0x0900038C, 0x09000471, 0x090001C1,
    0x090003ED, 0x090004B3, 0x090001A6, 0x09000460, 0x09000112, 0x0900032C, 0x0900033C, 0x0900037A, 0x09000128,
    0x090003BA, 0x09000279, 0x09000227, 0x09000270, 0x090002ED, 0x090004F6, 0x0900050B, 0x090002AB, 0x090003EF,
    0x09000367, 0x0900022E, 0x09000290, 0x09000142, 0x0900020F, 0x090003A5, 0x0900025D, 0x090002D9, 0x09000487,
    0x09000488, 0x09000484, 0x09000485, 0x0900027C, 0x0900027B, 0x09000277,
};

CRK_SoundManager* CRK_SoundManager::sm_pInstance = nullptr;

namespace {

// Marks a sound with no start to ask the player about. It cannot be 0, which the player takes to
// mean all sounds.
const int32_t kNoInstance = -1;

CResourceManager* Resources() { return CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr; }

// Sound numbers index the resource and id arrays directly, so Play and IsPlaying test them here
// first; initResource relies on Play having done so.
bool ValidSound(int sound) { return sound >= 0 && sound < CRK_SoundManager::SOUND_COUNT; }

}  // namespace

// The arrays have no initialisers in the class, so they are set here before anything can read
// them. The newest instance takes over the global pointer.
CRK_SoundManager::CRK_SoundManager() : CClass(kClassId) {
    for (int i = 0; i < SOUND_COUNT; ++i) {
        m_resources[i] = nullptr;
        m_instanceIds[i] = kNoInstance;
    }
    sm_pInstance = this;
}

CRK_SoundManager::~CRK_SoundManager() {
    releaseResources();
    if (sm_pInstance == this) sm_pInstance = nullptr;
}

// A resource already held is not requested again, so each loaded sound owns exactly one reference
// and one release returns it. The index must be valid.
bool CRK_SoundManager::initResource(int sound) {
    if (m_resources[sound]) return true;
    CResourceManager* resources = Resources();
    CResource* resource = nullptr;
    const unsigned id = SOUND_TO_RESOURCE_REFLECTION[sound];
    if (!resources || !resources->CreateResource(id, &resource) || !resource) return false;
    // Only a sound resource carries media; anything else under the id is given back.
    if (resource->GetClassId() != CResourceMedia::kClassId || !resource->GetData()) {
        resources->ReleaseResource(id);
        return false;
    }
    m_resources[sound] = resource;
    return true;
}

void CRK_SoundManager::releaseResources() {
    CResourceManager* resources = Resources();
    for (int i = 0; i < SOUND_COUNT; ++i) {
        if (!m_resources[i]) continue;
        if (resources) resources->ReleaseResource(SOUND_TO_RESOURCE_REFLECTION[i]);
        m_resources[i] = nullptr;
    }
}

// Example: with keep 49, while 48 still plays and 50 is loaded but silent, only 50 is released.
void CRK_SoundManager::releaseIdleMusic(int keep) {
    CResourceManager* resources = Resources();
    for (int i = SOUND_FIRST_MUSIC; i <= SOUND_LAST_MUSIC; ++i) {
        if (i == keep || !m_resources[i] || IsPlaying(i)) continue;
        if (resources) resources->ReleaseResource(SOUND_TO_RESOURCE_REFLECTION[i]);
        m_resources[i] = nullptr;
        m_instanceIds[i] = kNoInstance;
    }
}

void CRK_SoundManager::Play(int sound, bool onlyIfSilent) {
    CRK_SoundManager* self = sm_pInstance;
    COptionsMgr* options = COptionsMgr::GetInstance();
    if (!self || !ValidSound(sound) || !options) return;
    // The switch is tested before any loading, so a sound that is switched off costs no memory.
    // Sound 47 asks the effects switch, 48 the music switch.
    if (IsMusic(sound) ? !options->GetMusic() : !options->GetEffects()) return;
    // The music loops are by far the largest sounds (some 2.5 MB each decoded):
    // only the one starting and one still playing are kept, so that a long
    // session in the menus does not end up holding every loop.
    if (IsMusic(sound)) self->releaseIdleMusic(sound);
    if (!self->initResource(sound)) return;
    // Tested after loading, so the resource is held even when this returns. Without onlyIfSilent a
    // new start replaces the stored id, and IsPlaying and Stop then refer to that start alone.
    if (onlyIfSilent && IsPlaying(sound)) return;
    ICMediaPlayer* player = ICMediaPlayer::GetInstance();
    if (!player) return;
    const uint32_t id = player->Play(static_cast<CMedia*>(self->m_resources[sound]->GetData()), 0, 0);
    // The player answers 0 when it started nothing; kept, that id would stand for
    // every sound at once (IsPlaying and Stop of id 0 mean all).
    self->m_instanceIds[sound] = id != 0 ? static_cast<int32_t>(id) : kNoInstance;
}

bool CRK_SoundManager::IsPlaying(int sound) {
    const CRK_SoundManager* self = sm_pInstance;
    // A sound that has no id is answered here, without asking the player.
    if (!self || !ValidSound(sound) || self->m_instanceIds[sound] == kNoInstance) return false;
    const ICMediaPlayer* player = ICMediaPlayer::GetInstance();
    return player && player->IsPlaying(static_cast<uint32_t>(self->m_instanceIds[sound]));
}

// True at the first playing sound; a null list or a count of 0 gives false, and numbers outside
// the range count as silent.
bool CRK_SoundManager::IsPlaying(const int* sounds, int count) {
    for (int i = 0; sounds && i < count; ++i)
        if (IsPlaying(sounds[i])) return true;
    return false;
}

// Both ends are included. Asking IsPlaying first keeps the -1 marker from reaching the player as
// an id.
void CRK_SoundManager::Stop(int first, int last) {
    ICMediaPlayer* player = ICMediaPlayer::GetInstance();
    if (!player) return;
    for (int sound = first; sound <= last; ++sound)
        if (IsPlaying(sound)) player->Stop(static_cast<uint32_t>(m_instanceIds[sound]));
}

void CRK_SoundManager::StopSounds() {
    if (sm_pInstance) sm_pInstance->Stop(0, SOUND_FIRST_MUSIC - 1);
}

void CRK_SoundManager::StopMusic() {
    if (sm_pInstance) sm_pInstance->Stop(SOUND_FIRST_MUSIC, SOUND_LAST_MUSIC);
}

void CRK_SoundManager::StopAllSounds() {
    StopMusic();
    StopSounds();
}

// Switching off ends only the music and leaves the player's own sound enabled, so effects carry
// on. Switching on starts nothing by itself: the next Play of a music sound does.
void CRK_SoundManager::SetMusicEnabled(unsigned char on) {
    if (!on) StopMusic();
    if (COptionsMgr* options = COptionsMgr::GetInstance()) options->SetMusic(on);
    if (on)
        if (ICMediaPlayer* player = ICMediaPlayer::GetInstance()) player->SetSoundEnabled(1);
}

// The counterpart for sounds 0 to 47, ambients included. COptionsMgr::SetSoundEnabled stores the
// same switch but does not stop what is playing.
void CRK_SoundManager::SetSoundEnabled(unsigned char on) {
    if (!on) StopSounds();
    if (COptionsMgr* options = COptionsMgr::GetInstance()) options->SetEffects(on);
    if (on)
        if (ICMediaPlayer* player = ICMediaPlayer::GetInstance()) player->SetSoundEnabled(1);
}
