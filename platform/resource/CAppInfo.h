#pragma once
// What the running application is: its name, variant, build tag and version
// numbers, fixed when the program is made.
#include "platform/core/CSingleton.h"
#include "platform/text/CStrWChar.h"

extern const char kwcsGameName[];
extern const char kwcsGameVariant[];
#define VERSION_MAJOR "1"
#define VERSION_MINOR "0"
#define VERSION_MICRO "0"

class CAppInfo : public CSingleton {
public:
    CAppInfo();
    ~CAppInfo() override;

    // The table's object, created when absent.
    static CAppInfo* GetInstance();

    const CStrWChar& GetApplicationName() const { return m_name; }
    const CStrWChar& GetApplicationVariant() const { return m_variant; }
    const CStrWChar& GetBuildTag() const { return m_buildTag; }
    int GetVersionMajor() const { return m_versionMajor; }
    int GetVersionMinor() const { return m_versionMinor; }
    int GetVersionMicro() const { return m_versionMicro; }

    // The text between the keyword's first ':' and the last '$' after it, trimmed;
    // empty when either is missing.
    static void ParseBuildTag(CStrWChar& out, const char* keyword);

private:
    CStrWChar m_name;
    CStrWChar m_variant;
    CStrWChar m_buildTag;
    int m_versionMajor;
    int m_versionMinor;
    int m_versionMicro;
};
