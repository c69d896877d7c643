#pragma once
// Application properties: key/value text read at start from "properties.dat",
// tuning platform behaviour (softkey order, the resource manager's test
// localisation, service identifiers and addresses). CProperties is the parser,
// CAppProperties its singleton instance.
#include "platform/core/CSingleton.h"
#include "platform/text/CStrChar.h"
#include "platform/io/CVector.h"

#include <cstdint>

class CBigFileReader;
class CInputStream;

#define PROPERTIES_FILE "properties.dat"
// The pack resource read when the data folder holds no "properties.dat".
#define PROPERTIES_RESOURCE_ID 0x03000347u

#define JADKEY__TEST_LOCALISATION "Kav-Test-Localisation"
#define JADKEY__SOFTKEY_REVERSE "Kav-Softkey-Reverse"
#define JADKEY__VERSION "MIDlet-Version"
#define JADKEY__GAME "Kav-Game"
#define JADKEY__LOCALE "Kav-Locale"
#define JADKEY__SOFTKEY_OFFSET "Kav-Softkey-Offset"

class CProperties : public CClass {
public:
    static constexpr uint32_t kClassId = 0x8625D957u;  // CStringToKey("CProperties")

    CProperties();
    ~CProperties() override;

    CProperties(const CProperties&) = delete;
    CProperties& operator=(const CProperties&) = delete;

    // Empties the table, then adds every definition of the stream's lines.
    void Load(CInputStream& in);
    // The bytes up to a line feed (consumed, not kept) or the stream's end.
    static void ReadLine(CInputStream& in, CStrChar& line);

    // 0 for a null or empty name or value, or a name whose key is already present:
    // the first definition of a key wins.
    int Add(const char* name, const char* value);
    // Null when absent.
    const char* GetStr(const char* name) const;
    int Exists(const char* name) const;
    // 1 only for the value "true" in any case.
    int GetBool(const char* name) const;
    int GetInt(const char* name) const;
    // In file order; -1 when absent.
    int KeyToIndex(unsigned key) const;
    int GetCount() const { return m_entries.Size(); }
    void Destroy();

private:
    struct Entry;
    const Entry* EntryAt(int index) const;
    // One line of the file: a comment, a definition or nothing.
    void AddLine(const CStrChar& line);

    CVector m_entries;
};

class CAppProperties : public CSingleton {
public:
    CAppProperties();
    ~CAppProperties() override;

    // The table's object, created empty when absent.
    static CAppProperties* GetInstance();

    CProperties& GetProperties() { return m_properties; }
    const CProperties& GetProperties() const { return m_properties; }

    // Fills the properties from "properties.dat" in the data folder when the file
    // manager reports one, else from the pack resource 0x03000347 through reader.
    // 1 when either source could be read.
    int LoadApplicationProperties(CBigFileReader* reader);

private:
    CProperties m_properties;
};
