/*
 * Looks up an animal's tuning values by key in its script. init turns the pack's binary resource
 * into a ConfigReader, and the getters are key lookups in it that fall back to 0 or null when
 * there is no reader. The routine's dummy getters build their key from a prefix and the digit that
 * SetEscapeRoutine stored, so the same call can give another name once the routine changes.
 */
#include "game/animals/AnimalBPProps.h"

#include "game/data/ConfigReader.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/resource/CBinary.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"

#include <cstdio>

// m_pConfig has to start as null because init deletes the old reader before it loads.
AnimalBPProps::AnimalBPProps(int resourceId) : m_escapeRoutine(-1), m_routineDigit{0, 0}, m_pConfig(nullptr) {
    init(resourceId);
    SetEscapeRoutine(0);
}

AnimalBPProps::~AnimalBPProps() { delete m_pConfig; }

void AnimalBPProps::init(int resourceId) {
    delete m_pConfig;
    m_pConfig = nullptr;
    CResourceManager* manager = CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr;
    const unsigned handle = static_cast<unsigned>(resourceId);
    CResource* resource = nullptr;
    if (!manager || !manager->CreateResource(handle, &resource) || !resource) return;
    if (resource->GetClassId() == CResourceBinary::kClassId) {
        const CBinary* bytes = static_cast<const CBinary*>(resource->GetData());
        // The reader takes its length as an int, so larger sizes are refused before the cast could
        // turn them negative.
        if (bytes && bytes->GetData() && bytes->GetSize() <= 0x7FFFFFFFu)
            m_pConfig = new ConfigReader(reinterpret_cast<const char*>(bytes->GetData()),
                                         static_cast<int>(bytes->GetSize()));
    }
    manager->ReleaseResource(handle);
}

// The chosen routine stays in force, but strings obtained from the old script go with its reader.
void AnimalBPProps::ChangeScript(int resourceId) { init(resourceId); }

void AnimalBPProps::SetEscapeRoutine(int routine) {
    m_escapeRoutine = routine;
    // There is room for one digit only: routine 0 gives '1' and routine 8 gives '9', the highest
    // this form can express.
    m_routineDigit[0] = static_cast<char>('1' + routine);
    m_routineDigit[1] = 0;
}

int AnimalBPProps::Integer(const char* key) const { return m_pConfig ? m_pConfig->GetIntegerValueByToken(key) : 0; }

int AnimalBPProps::GetMinIdleTimeMS() const { return Integer("min_idle_time_ms"); }
int AnimalBPProps::GetMaxIdleTimeMS() const { return Integer("max_idle_time_ms"); }
int AnimalBPProps::GetMinAlertTimeMS() const { return Integer("min_alert_time_ms"); }
int AnimalBPProps::GetMaxAlertTimeMS() const { return Integer("max_alert_time_ms"); }
int AnimalBPProps::GetEscapeRoutinesCount() const { return Integer("escape_routines_count"); }

const char* AnimalBPProps::RoutineString(const char* prefix) const {
    if (!m_pConfig) return nullptr;
    char key[48];
    // For routine 1 the prefix "dummy_normal_0" becomes the key "dummy_normal_02".
    std::snprintf(key, sizeof key, "%s%s", prefix, m_routineDigit);
    return m_pConfig->GetStringValueByToken(key);
}

const char* AnimalBPProps::GetDummyName() const { return RoutineString("dummy_normal_0"); }
const char* AnimalBPProps::GetDummyAnimName() const { return RoutineString("dummy_normal_anim_0"); }
// The key is fixed, so the escape routine has no effect on the hit dummy or its animation.
const char* AnimalBPProps::GetHitedDummyName() const {
    return m_pConfig ? m_pConfig->GetStringValueByToken("dummy_hited_01") : nullptr;
}
const char* AnimalBPProps::GetHitedDummyAnimName() const {
    return m_pConfig ? m_pConfig->GetStringValueByToken("dummy_hited_anim_01") : nullptr;
}
