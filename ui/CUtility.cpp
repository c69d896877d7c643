/*
 * Registers and removes the key mappings of the UI and of the game, and fetches the pack's strings
 * and the version and build texts. The mappings go to CKeyInputMapping under two sets, KEYSET_UI
 * and KEYSET_GAME; the UI softkeys are handled apart from the other UI keys, as softkey screens
 * add and remove them when activated and deactivated. One application property swaps the softkeys'
 * roles and is read at each registration that involves them. Strings are copied out of their
 * resources, so callers have nothing to release.
 */
#include "ui/CUtility.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/CRegistry.h"
#include "platform/input/CInputMap.h"
#include "platform/resource/CAppProperties.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"
#include "ui/UIEvents.h"

#include <cstdio>

const char* const CUtility::kSoftkeyReverseProperty = "Kav-Softkey-Reverse";

namespace {

// Every mapping of both sets uses the repeat switch on.
const unsigned char kRepeatSwitch = 1;
const unsigned char kPress = CKeyInputMapping::FLAG_PRESS;
const unsigned char kPressRepeat = CKeyInputMapping::FLAG_PRESS | CKeyInputMapping::FLAG_REPEAT;

// One entry for each action RegisterUIKeys maps; an action missing here would stay registered
// after UnregisterUIKeys.
const uint32_t kUIDirectionAndSelectActions[] = {EVENT_UI_UP, EVENT_UI_DOWN, EVENT_UI_LEFT,
                                                 EVENT_UI_RIGHT, EVENT_UI_SELECT, EVENT_UI_BACK};

void Map(uint32_t set, uint32_t action, int key, unsigned char flags, int delay, int interval) {
    CKeyInputMapping::Register(set, action, static_cast<eKeyCode>(key), flags, delay, interval, kRepeatSwitch);
}

// The build this module's stamp names.
const char* const kTimestampFormat = "\n\n$Name: TV7K_20110320-2129_B $\n%s %s";
const char* const kBuildDate = "Mar 20 2011";
const char* const kBuildTime = "21:35:16";
const int kTimestampBufferSize = 100;

}  // namespace

bool CUtility::IsSoftkeyReverse() {
    CAppProperties* properties = CAppProperties::GetInstance();
    return properties && properties->GetProperties().GetBool(kSoftkeyReverseProperty) != 0;
}

void CUtility::RegisterUIKeys() {
    const int d = kUIRepeatDelayMs;
    const int i = kUIRepeatIntervalMs;
    // Each direction has an arrow key and a digit, both with the repeat flag; select and back go
    // without it, so holding them does not repeat the action.
    Map(KEYSET_UI, EVENT_UI_UP, KEYCODE_UP, kPressRepeat, d, i);
    Map(KEYSET_UI, EVENT_UI_UP, '2', kPressRepeat, d, i);
    Map(KEYSET_UI, EVENT_UI_DOWN, KEYCODE_DOWN, kPressRepeat, d, i);
    Map(KEYSET_UI, EVENT_UI_DOWN, '8', kPressRepeat, d, i);
    Map(KEYSET_UI, EVENT_UI_LEFT, KEYCODE_LEFT, kPressRepeat, d, i);
    Map(KEYSET_UI, EVENT_UI_LEFT, '4', kPressRepeat, d, i);
    Map(KEYSET_UI, EVENT_UI_RIGHT, KEYCODE_RIGHT, kPressRepeat, d, i);
    Map(KEYSET_UI, EVENT_UI_RIGHT, '6', kPressRepeat, d, i);
    Map(KEYSET_UI, EVENT_UI_SELECT, KEYCODE_SELECT, kPress, 0, 0);
    Map(KEYSET_UI, EVENT_UI_SELECT, '5', kPress, 0, 0);
    Map(KEYSET_UI, EVENT_UI_BACK, KEYCODE_BACK, kPress, 0, 0);
}

void CUtility::UnregisterUIKeys() {
    for (uint32_t action : kUIDirectionAndSelectActions) CKeyInputMapping::Unregister(KEYSET_UI, action, KEYCODE_NONE);
}

void CUtility::RegisterUISoftkeys() {
    const bool reverse = IsSoftkeyReverse();
    // Normally softkey 1 sends LEFT and softkey 2 sends RIGHT; reversed, softkey 1 sends RIGHT and
    // softkey 2 sends LEFT.
    Map(KEYSET_UI, reverse ? EVENT_UI_SOFTKEY_RIGHT : EVENT_UI_SOFTKEY_LEFT, KEYCODE_SOFTKEY1, kPress, 0, 0);
    Map(KEYSET_UI, reverse ? EVENT_UI_SOFTKEY_LEFT : EVENT_UI_SOFTKEY_RIGHT, KEYCODE_SOFTKEY2, kPress, 0, 0);
}

void CUtility::UnregisterUISoftkeys() {
    // Goes by action with KEYCODE_NONE, so it need not know which softkey each action was put on.
    CKeyInputMapping::Unregister(KEYSET_UI, EVENT_UI_SOFTKEY_LEFT, KEYCODE_NONE);
    CKeyInputMapping::Unregister(KEYSET_UI, EVENT_UI_SOFTKEY_RIGHT, KEYCODE_NONE);
}

void CUtility::RegisterGameKeys() {
    // The key -1 stands for the pause softkey, which is known only at run time. Digits 1 to 4
    // appear twice, once as a KEY action and once as an EXTRA action, while 5 shares the select
    // action.
    const struct {
        uint32_t action;
        int key;
        unsigned char flags;
    } table[] = {
        {EVENT_GAME_UP, KEYCODE_UP, kPressRepeat},       {EVENT_GAME_DOWN, KEYCODE_DOWN, kPressRepeat},
        {EVENT_GAME_LEFT, KEYCODE_LEFT, kPressRepeat},   {EVENT_GAME_RIGHT, KEYCODE_RIGHT, kPressRepeat},
        {EVENT_GAME_SELECT, KEYCODE_SELECT, kPress},     {EVENT_GAME_SELECT, 13, kPress},
        {EVENT_GAME_SELECT, 14, kPress},                 {EVENT_GAME_SELECT, '5', kPress},
        {EVENT_GAME_KEY_0, '0', kPress},                 {EVENT_IN_GAME_PAUSE, KEYCODE_BACK, kPress},
        {EVENT_IN_GAME_PAUSE, -1, kPress},               {EVENT_GAME_STAR, '*', kPress},
        {EVENT_GAME_KEY_1, '1', kPressRepeat},           {EVENT_GAME_KEY_2, '2', kPressRepeat},
        {EVENT_GAME_KEY_3, '3', kPress},                 {EVENT_GAME_KEY_4, '4', kPressRepeat},
        {EVENT_GAME_KEY_6, '6', kPressRepeat},           {EVENT_GAME_KEY_7, '7', kPressRepeat},
        {EVENT_GAME_KEY_8, '8', kPressRepeat},           {EVENT_GAME_KEY_9, '9', kPressRepeat},
        {EVENT_GAME_EXTRA_1, '1', kPress},               {EVENT_GAME_EXTRA_2, '2', kPress},
        {EVENT_GAME_EXTRA_3, '3', kPress},               {EVENT_GAME_EXTRA_4, '4', kPress},
    };
    // The pause softkey is the right one, which the reversed layout puts on key 15.
    const int pauseSoftkey = IsSoftkeyReverse() ? KEYCODE_SOFTKEY1 : KEYCODE_SOFTKEY2;
    // The -1 entry becomes softkey 2, or softkey 1 when reversed. Repeating entries pass a delay
    // and interval of 0, where the UI keys pass their own constants.
    for (const auto& m : table) Map(KEYSET_GAME, m.action, m.key < 0 ? pauseSoftkey : m.key, m.flags, 0, 0);
}

void CUtility::UnregisterGameKeys() { CKeyInputMapping::UnregisterAll(KEYSET_GAME); }

void CUtility::AppendString(CStrWChar& out, int id) {
    CApp* app = CApplet::m_pApp;
    CResourceManager* manager = app ? app->m_pResourceManager : nullptr;
    if (!manager) return;
    CResource* resource = nullptr;
    const unsigned handle = static_cast<unsigned>(id);
    if (!manager->CreateResource(handle, &resource) || !resource) return;
    // Copied before the release, as the text belongs to the resource; null data appends nothing,
    // but the resource is still released.
    if (const CStrWChar* text = static_cast<const CStrWChar*>(resource->GetData())) out.Concatenate(text->GetBuffer());
    manager->ReleaseResource(handle);
}

void CUtility::GetString(CStrWChar& out, int id) {
    // Emptied first, so an id that fails to load leaves an empty string, not the old text.
    out.ReleaseMemory();
    AppendString(out, id);
}

CStrWChar CUtility::GetString(int id) {
    CStrWChar out;
    AppendString(out, id);
    return out;
}

void CUtility::GetTimestampString(CStrWChar& out) {
    char buffer[kTimestampBufferSize];
    // A longer text would be cut to 99 characters and a terminator.
    std::snprintf(buffer, sizeof buffer, kTimestampFormat, kBuildDate, kBuildTime);
    out = buffer;
}

void CUtility::GetVersionString(CStrWChar& out) {
    // The assignment drops the old content, so a string can be reused; parts 1, 0 and 7 give
    // "1.0.7".
    out = CApplet::sm_versionMajor;
    out.Concatenate(".");
    out.Concatenate(CApplet::sm_versionMinor);
    out.Concatenate(".");
    out.Concatenate(CApplet::sm_versionMicro);
}
