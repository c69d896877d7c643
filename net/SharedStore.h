#pragma once
// What every service request carries besides its own data: the user id that the
// server assigns and the language id, kept in a small key/value file; the device,
// platform and carrier ids; the default application id.
#include "platform/core/CSingleton.h"
#include "platform/core/CStringToKey.h"
#include "platform/text/CStrWChar.h"

#include <cstdint>

#define SHAREDSTORE_FILENAME "ss_store_2_2_0.dat"
#define SHAREDSTORE_USERID "USERID"
#define SHAREDSTORE_LANGID "LANGID"
#define SHAREDSTORE_DEFAULT_LANGID "en"

#define JADKEY__VELMORNET_DEVICE_ID "Kav-Velmornet-Device-ID"
#define JADKEY__VELMORNET_PLATFORM_ID "Kav-Velmornet-Platform-ID"
#define JADKEY__VELMORNET_CARRIER_ID "Kav-Velmornet-Carrier-ID"

// The store file is a run of records, little-endian: key length (4), key bytes
// (UTF-8; a NUL ends the key text), value length (4), value bytes.
class SharedStore : public CSingleton {
public:
    SharedStore();
    ~SharedStore() override;

    static SharedStore* getInstance();

    int getUserID();
    int setUserID(int id);
    CStrWChar getLangID();
    int setLangID(const CStrWChar& id);

    // Empty when the file or the key is missing. asInteger: the signed decimal
    // text of the value's first four bytes.
    CStrWChar getValue(const CStrWChar& key, bool asInteger);
    int setValue(const CStrWChar& key, const unsigned char* value, int length);

    const CStrWChar& getPath() const { return m_path; }

private:
    int32_t m_userId;
    CStrWChar m_langId;
    CStrWChar m_path;
};

// Bytes before the first NUL or the end.
int StringLength(const unsigned char* begin, const unsigned char* end);

class SystemUtility {
public:
    static CStrWChar getMobileID();
    static CStrWChar getPID();
    // 41 and 200 are passed on; anything else is 0.
    static int getCarrierID();
    static int getTimeSeconds();
};

class CVelmornet : public CSingleton {
public:
    static constexpr uint32_t kClassId = CStringToKey("CVelmornet", 0);

    CVelmornet();
    ~CVelmornet() override;

    // name[_free]_platform in lower case, built on first use.
    static const CStrWChar& GetApplicationID();

    // name[_free]_platform from the three texts: a "free" or "lite" variant
    // drops such a word from the end of the name and adds "_free".
    static CStrWChar BuildApplicationID(const CStrWChar& name, const CStrWChar& variant, const CStrWChar& platform);

private:
    void Build();

    CStrWChar m_applicationId;
    unsigned char m_cached;
};

// ASCII lower case of every character.
void ToLower(const CStrWChar& in, CStrWChar& out);
