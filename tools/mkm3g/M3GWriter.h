// mkm3g: the scene-file writer. Builds files with either identifier, sections
// stored or zlib-compressed with their Adler-32, the header record, external
// references and any object record from the bytes given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkm3g {

using Bytes = std::vector<uint8_t>;

enum class Identifier { Standard, Engine };
enum class Compression : uint8_t { None = 0, ZLib = 1 };

// The 12 identifier bytes.
Bytes IdentifierBytes(Identifier id);

// Little-endian body writer for object records.
class BodyWriter {
public:
    BodyWriter& Byte(uint8_t v);
    BodyWriter& Boolean(bool v) { return Byte(v ? 1 : 0); }
    BodyWriter& Int16(int16_t v) { return UInt16(static_cast<uint16_t>(v)); }
    BodyWriter& UInt16(uint16_t v);
    BodyWriter& Int32(int32_t v) { return UInt32(static_cast<uint32_t>(v)); }
    BodyWriter& UInt32(uint32_t v);
    BodyWriter& Float32(float v);
    BodyWriter& Float32Bits(uint32_t bits) { return UInt32(bits); }
    // The text's bytes and a terminating 0.
    BodyWriter& String(const std::string& s);
    BodyWriter& Raw(const Bytes& b);
    BodyWriter& Raw(const void* p, size_t n);
    // An object reference: a table index (0 null, 1 the header, 2 the first object).
    BodyWriter& Ref(uint32_t index) { return UInt32(index); }
    const Bytes& Data() const { return m_bytes; }
    Bytes Take() { return std::move(m_bytes); }

private:
    Bytes m_bytes;
};

// The header object's body, version 1.0.
Bytes HeaderBody(bool hasExternalReferences, uint32_t totalFileSize, uint32_t approximateContentSize,
                 const std::string& authoring);
// An external reference's body: the URI.
Bytes XrefBody(const std::string& uri);

// One object record: type, 32-bit length, body.
Bytes Record(uint8_t type, const Bytes& body);

// One section around a payload of records: compression byte, total length,
// uncompressed length, the payload (compressed when asked) and the Adler-32.
Bytes Section(Compression compression, const Bytes& uncompressedPayload);

// A whole file, section by section. The header record goes first into section 0;
// its total file size is that of the finished file unless given.
class SceneFile {
public:
    explicit SceneFile(Identifier id = Identifier::Standard) : m_id(id) {}

    // Section 0 with the header record; the total file size is filled in by Build
    // unless totalFileSize is given.
    void Header(bool hasExternalReferences = false, const std::string& authoring = "mkm3g",
                Compression compression = Compression::None, int64_t totalFileSize = -1,
                uint32_t approximateContentSize = 0);
    // Starts a new section; records go into the last section.
    void BeginSection(Compression compression);
    void Add(uint8_t type, const Bytes& body);
    void AddXref(const std::string& uri) { Add(255, XrefBody(uri)); }
    // Raw bytes appended to the last section's payload as they are.
    void AddRawPayload(const Bytes& bytes);

    Bytes Build() const;

private:
    struct SectionSpec {
        Compression compression;
        Bytes payload;
    };
    Identifier m_id;
    bool m_hasHeader = false;
    bool m_headerXrefs = false;
    std::string m_authoring;
    int64_t m_totalFileSize = -1;
    uint32_t m_approximate = 0;
    std::vector<SectionSpec> m_sections;
};

bool ReadWholeFile(const std::string& path, Bytes& out);
bool WriteWholeFile(const std::string& path, const Bytes& bytes);

}  // namespace mkm3g
