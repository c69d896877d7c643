/*
 * Turns the name, variant and version text fixed at compile time into string and integer members
 * when the object is constructed. The build tag is cut out of a version-control keyword by a
 * static parser that touches no member.
 */
#include "platform/resource/CAppInfo.h"

#include <cstdlib>
#include <cstring>

const char kwcsGameName[] = "tv7k";
const char kwcsGameVariant[] = "full";

namespace {
// Filled in by the version-control system when a build is tagged.
const char kBuildKeyword[] = "$Name: TV7K_20110320-2129_B $";
}  // namespace

CAppInfo::CAppInfo()
    : CSingleton(SINGLETON_APP_INFO),
      m_name(kwcsGameName),
      m_variant(kwcsGameVariant),
      m_versionMajor(std::atoi(VERSION_MAJOR)),
      m_versionMinor(std::atoi(VERSION_MINOR)),
      m_versionMicro(std::atoi(VERSION_MICRO)) {
    ParseBuildTag(m_buildTag, kBuildKeyword);
}

CAppInfo::~CAppInfo() {}

CAppInfo* CAppInfo::GetInstance() {
    CAppInfo* info = static_cast<CAppInfo*>(CSingleton::GetFromSingletonTable(SINGLETON_APP_INFO));
    if (!info) info = new CAppInfo();
    return info;
}

void CAppInfo::ParseBuildTag(CStrWChar& out, const char* keyword) {
    out.ReleaseMemory();
    if (!keyword) return;
    const char* colon = std::strchr(keyword, ':');
    if (!colon) return;
    // Searching after the colon keeps the opening '$' from passing as the closing one. "$Name: X
    // $" is cut from index 6 up to the '$' at 9, then trimmed to "X".
    const char* dollar = std::strrchr(colon + 1, '$');
    if (!dollar) return;
    CStrWChar all(keyword);
    CStrWChar between;
    CStrWChar::DoGetSubstring(between, all, static_cast<int>(colon + 1 - keyword), static_cast<int>(dollar - keyword));
    out = between.Trim();
}
