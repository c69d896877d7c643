#include "game/data/ConfigReader.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/np_memory.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"

#include <cctype>
#include <cstdint>
#include <cstring>

namespace {

// Every byte up to the blank (control bytes included) separates tokens.
const unsigned char kLastSeparator = 0x20;
const char kQuote = '"';

bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= kLastSeparator; }

struct Token {
    const char* start;
    int length;
};

// The token at position; position moves past it (and past a closing quote).
// Only separators left give an empty token at the end of the data.
Token NextToken(const char* data, int length, int& position) {
    while (position < length && IsSeparator(data[position])) ++position;
    if (position >= length) return Token{data + length, 0};
    if (data[position] == kQuote) {
        const int start = position + 1;
        int end = start;
        while (end < length && data[end] != kQuote) ++end;
        // An unclosed quote runs to the end of the data.
        position = end < length ? end + 1 : length;
        return Token{data + start, end - start};
    }
    const int start = position;
    while (position < length && !IsSeparator(data[position])) ++position;
    return Token{data + start, position - start};
}

char* CopyToken(const char* start, int length) {
    char* copy = static_cast<char*>(np_malloc(length + 1));
    if (!copy) return nullptr;
    if (length > 0) std::memcpy(copy, start, static_cast<size_t>(length));
    copy[length] = '\0';
    return copy;
}

// atoi's reading without its undefined overflow: digits past the range wrap.
int ParseInteger(const char* text) {
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10u + static_cast<uint32_t>(*text - '0');
    if (negative) value = 0u - value;
    return static_cast<int>(value);
}

}  // namespace

ConfigReader::ConfigReader(int resourceId) {
    CResourceManager* manager = CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr;
    if (!manager) return;
    const unsigned handle = static_cast<unsigned>(resourceId);
    CResource* resource = nullptr;
    if (!manager->CreateResource(handle, &resource) || !resource) return;
    // Only a data resource carries a byte buffer; any other kind under the id
    // (a text, a sound) is not a tuning file.
    if (resource->GetClassId() == CResourceBinary::kClassId) {
        const CBinary* bytes = static_cast<const CBinary*>(resource->GetData());
        if (bytes && bytes->GetData() && bytes->GetSize() <= 0x7FFFFFFFu)
            Parse(reinterpret_cast<const char*>(bytes->GetData()), static_cast<int>(bytes->GetSize()));
    }
    manager->ReleaseResource(handle);
}

ConfigReader::ConfigReader(const char* data, int length) {
    if (data && length > 0) Parse(data, length);
}

ConfigReader::~ConfigReader() {
    for (int i = 0; i < m_units.size(); ++i) {
        DataUnit* unit = m_units.elementAt(i);
        np_free(unit->name);
        np_free(unit->value);
        np_free(unit);
    }
    m_units.removeAllElements();
}

void ConfigReader::Parse(const char* data, int length) {
    // Tokens come in threes: name, a separator that is never looked at, value.
    int position = 0;
    for (;;) {
        const Token name = NextToken(data, length, position);
        // A name with nothing after it is not a pair.
        if (position >= length) return;
        NextToken(data, length, position);
        const Token value = NextToken(data, length, position);
        if (!Store(name.start, name.length, value.start, value.length)) return;
        if (position >= length) return;
    }
}

bool ConfigReader::Store(const char* name, int nameLength, const char* value, int valueLength) {
    DataUnit* unit = static_cast<DataUnit*>(np_malloc(static_cast<int>(sizeof(DataUnit))));
    if (!unit) return false;
    unit->name = CopyToken(name, nameLength);
    unit->value = CopyToken(value, valueLength);
    const int before = m_units.size();
    if (unit->name && unit->value) m_units.addElement(unit);
    if (m_units.size() == before) {
        np_free(unit->name);
        np_free(unit->value);
        np_free(unit);
        return false;
    }
    return true;
}

const char* ConfigReader::GetStringValueByToken(const char* name, bool) const {
    if (!name) return nullptr;
    for (int i = 0; i < m_units.size(); ++i) {
        const DataUnit* unit = m_units.elementAt(i);
        if (std::strcmp(unit->name, name) == 0) return unit->value;
    }
    return nullptr;
}

int ConfigReader::GetIntegerValueByToken(const char* name, bool) const {
    const char* value = GetStringValueByToken(name);
    return value ? ParseInteger(value) : 0;
}
