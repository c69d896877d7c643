/*
 * Builds a scene file in memory from the inside out: BodyWriter makes a body, Record puts type and
 * length in front, Section wraps a run of records with lengths and a checksum, and SceneFile joins
 * the sections behind the identifier. SceneFile keeps raw payloads only; compression, checksums
 * and the header record are made in Build, because the header holds the size of the finished file.
 * Two helpers read and write whole files.
 */
#include "tools/mkm3g/M3GWriter.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace mkm3g {

namespace {
void PutU32(Bytes& out, uint32_t v) {
    // Lowest byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}
}  // namespace

Bytes IdentifierBytes(Identifier id) {
    static const uint8_t kStandard[12] = {0xAB, 0x4A, 0x53, 0x52, 0x31, 0x38, 0x34, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
    static const uint8_t kEngine[12] = {0xBB, 0x56, 0x45, 0x4C, 0x4D, 0x4F, 0x52, 0xAB, 0x0D, 0x0A, 0x1A, 0x0A};
    const uint8_t* p = id == Identifier::Standard ? kStandard : kEngine;
    return Bytes(p, p + 12);
}

BodyWriter& BodyWriter::Byte(uint8_t v) {
    m_bytes.push_back(v);
    return *this;
}
BodyWriter& BodyWriter::UInt16(uint16_t v) {
    m_bytes.push_back(static_cast<uint8_t>(v));
    m_bytes.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
}
BodyWriter& BodyWriter::UInt32(uint32_t v) {
    PutU32(m_bytes, v);
    return *this;
}
BodyWriter& BodyWriter::Float32(float v) {
    uint32_t bits;
    // Copies the bit pattern without converting the value, so negative zero and NaN bits are kept.
    std::memcpy(&bits, &v, 4);
    return UInt32(bits);
}
BodyWriter& BodyWriter::String(const std::string& s) {
    m_bytes.insert(m_bytes.end(), s.begin(), s.end());
    m_bytes.push_back(0);
    return *this;
}
BodyWriter& BodyWriter::Raw(const Bytes& b) {
    m_bytes.insert(m_bytes.end(), b.begin(), b.end());
    return *this;
}
BodyWriter& BodyWriter::Raw(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    m_bytes.insert(m_bytes.end(), b, b + n);
    return *this;
}

Bytes HeaderBody(bool hasExternalReferences, uint32_t totalFileSize, uint32_t approximateContentSize,
                 const std::string& authoring) {
    BodyWriter w;
    // The order and widths are fixed, and ListSceneFile reads the total size back at offset 3.
    // With the text "mkm3g" the body is 3 + 4 + 4 + 6 = 17 bytes.
    w.Byte(1).Byte(0).Boolean(hasExternalReferences).UInt32(totalFileSize).UInt32(approximateContentSize).String(
        authoring);
    return w.Take();
}

Bytes XrefBody(const std::string& uri) {
    BodyWriter w;
    w.String(uri);
    return w.Take();
}

Bytes Record(uint8_t type, const Bytes& body) {
    Bytes out;
    out.push_back(type);
    // The length counts the body alone, without the 5 bytes of type and length.
    PutU32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes Section(Compression compression, const Bytes& payload) {
    Bytes stored;
    if (compression == Compression::ZLib) {
        // compressBound gives the worst case, which may exceed the payload. compress2 then sets
        // `size` to the bytes really written, and the second resize trims the rest.
        uLongf size = compressBound(static_cast<uLong>(payload.size()));
        stored.resize(size);
        compress2(stored.data(), &size, payload.data(), static_cast<uLong>(payload.size()), Z_BEST_COMPRESSION);
        stored.resize(size);
    } else {
        stored = payload;
    }
    Bytes out;
    out.push_back(static_cast<uint8_t>(compression));
    // 13 is the section's own overhead: 1 + 4 + 4 for the fields in front and 4 for the checksum.
    // A stored payload of 22 bytes gives a total of 35 and an uncompressed length of 22.
    PutU32(out, static_cast<uint32_t>(13 + stored.size()));
    PutU32(out, static_cast<uint32_t>(payload.size()));
    out.insert(out.end(), stored.begin(), stored.end());
    // Has to come last, since it sums everything already in `out`, the length fields included.
    PutU32(out, static_cast<uint32_t>(adler32(1, out.data(), static_cast<uInt>(out.size()))));
    return out;
}

void SceneFile::Header(bool hasExternalReferences, const std::string& authoring, Compression compression,
                       int64_t totalFileSize, uint32_t approximateContentSize) {
    m_hasHeader = true;
    m_headerXrefs = hasExternalReferences;
    m_authoring = authoring;
    m_totalFileSize = totalFileSize;
    m_approximate = approximateContentSize;
    // Goes in at the front, so sections begun earlier move back by one and the header still lands
    // in section 0. The header record isn't stored here; Build creates it.
    m_sections.insert(m_sections.begin(), SectionSpec{compression, {}});
}

void SceneFile::BeginSection(Compression compression) { m_sections.push_back(SectionSpec{compression, {}}); }

void SceneFile::Add(uint8_t type, const Bytes& body) {
    // Records added before any section was begun go into an uncompressed one.
    if (m_sections.empty()) BeginSection(Compression::None);
    const Bytes r = Record(type, body);
    m_sections.back().payload.insert(m_sections.back().payload.end(), r.begin(), r.end());
}

void SceneFile::AddRawPayload(const Bytes& bytes) {
    if (m_sections.empty()) BeginSection(Compression::None);
    m_sections.back().payload.insert(m_sections.back().payload.end(), bytes.begin(), bytes.end());
}

Bytes SceneFile::Build() const {
    // The header's size field has a fixed width, so the file's size does not
    // depend on the value written: build once, then patch the size in.
    auto assemble = [&](uint32_t total) {
        Bytes out = IdentifierBytes(m_id);
        for (size_t s = 0; s < m_sections.size(); ++s) {
            // Works on a copy, so the header can be put in front anew on every pass while the
            // stored payload stays as it is.
            Bytes payload = m_sections[s].payload;
            if (s == 0 && m_hasHeader) {
                const Bytes header = Record(0, HeaderBody(m_headerXrefs, total, m_approximate, m_authoring));
                payload.insert(payload.begin(), header.begin(), header.end());
            }
            const Bytes section = Section(m_sections[s].compression, payload);
            out.insert(out.end(), section.begin(), section.end());
        }
        return out;
    };
    // A size given by the caller is written as it stands, even if it differs from the real one.
    // Without a header the value isn't used.
    if (!m_hasHeader || m_totalFileSize >= 0)
        return assemble(static_cast<uint32_t>(m_totalFileSize < 0 ? 0 : m_totalFileSize));
    Bytes first = assemble(0);
    // A compressed header section may change length with the value; settle it.
    uint32_t total = static_cast<uint32_t>(first.size());
    // Each pass writes the last measured size and stops when the result has that size.
    // Uncompressed, the first pass already matches. With zlib, 300 might yield 302 bytes, and
    // writing 302 then yields 302 again.
    for (int tries = 0; tries < 4; ++tries) {
        Bytes next = assemble(total);
        if (next.size() == total) return next;
        total = static_cast<uint32_t>(next.size());
    }
    return assemble(total);
}

bool ReadWholeFile(const std::string& path, Bytes& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    // After an error `out` holds the part that was read.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool WriteWholeFile(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose writes out what is still buffered, so a full disk may show only here. It comes first
    // in the condition so that the file is closed even after a short write.
    return std::fclose(f) == 0 && ok;
}

}  // namespace mkm3g
