#pragma once
// The reader of the game's tuning files: small key/value texts of the resource
// pack (spawn counts, difficulty multipliers, weapon figures, unlock thresholds).
// The whole file is parsed once into name/value pairs, in file order; owners keep
// the reader and look values up by name whenever they need one.
#include "platform/io/Vector.h"

class ConfigReader {
public:
    struct DataUnit {
        char* name;
        char* value;
    };

    // The main configuration of the game: unlock thresholds, difficulty
    // multipliers, the trip clock and the aiming coefficients.
    static constexpr int kMainConfigResourceId = 0x03000308;

    // Reads the data resource of the pack; a resource that is missing or holds no
    // bytes gives an empty reader, whose every look-up fails.
    explicit ConfigReader(int resourceId);
    // Parses a buffer the caller keeps; every string is copied.
    ConfigReader(const char* data, int length);
    ~ConfigReader();
    ConfigReader(const ConfigReader&) = delete;
    ConfigReader& operator=(const ConfigReader&) = delete;

    // The value of the first pair with that name (case-sensitive), owned by the
    // reader; null when no name matches. The flag has no effect.
    const char* GetStringValueByToken(const char* name, bool unused = false) const;
    // The decimal number at the start of the first matching value, as atoi reads
    // it ("1.5" gives 1, "abc" 0); 0 when no name matches.
    int GetIntegerValueByToken(const char* name, bool unused = false) const;

    int GetCount() const { return m_units.size(); }
    const DataUnit* GetUnit(int index) const { return m_units.elementAt(index); }

private:
    void Parse(const char* data, int length);
    // Takes copies of both tokens; false when memory ran out (nothing is stored).
    bool Store(const char* name, int nameLength, const char* value, int valueLength);

    Vector<DataUnit*> m_units;
};
