/*
 * Builds an archive in memory and lists one, checking it on the way. An archive is a 37-byte
 * header, one table entry per member, and then the members' data end to end in the same order. No
 * entry stores where its data starts: the position is the header length plus the sizes of the
 * members before it. Numbers are little-endian, and a checksum covers the header and table but not
 * the data.
 */
#include "tools/mkm3g/ArchiveWriter.h"

#include <zlib.h>

#include <cstring>

#include "engine3d/host/UserIdHash.h"
#include "tools/mkm3g/M3GLister.h"

namespace mkm3g {

namespace {

// Overwrites four bytes that must already exist; BuildArchive uses it to fill in fields it first
// appended as 0.
void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Append32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Does no bounds check: callers make sure that at + 4 bytes are there.
uint32_t Get32(const Bytes& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Returns false so that a failed check can add its line to the listing and leave in one statement.
bool Damaged(std::string& out, size_t at, const char* why) {
    Appendf(out, "damaged at byte %zu: %s\n", at, why);
    return false;
}

// The table's checksum: Adler-32 of bytes 0 .. H - 1 with the checksum field as 0.
uint32_t TableChecksum(const Bytes& b, size_t headerLength) {
    // Works on a copy, so the archive itself keeps its stored checksum. headerLength must reach
    // past the checksum field and stay within `b`, which ListArchive tests before calling.
    Bytes table(b.begin(), b.begin() + static_cast<long>(headerLength));
    std::memset(table.data() + kArchiveChecksumAt, 0, 4);
    return static_cast<uint32_t>(adler32(1, table.data(), static_cast<uInt>(table.size())));
}

}  // namespace

Bytes ArchiveIdentifier() { return {0xAB, 0x56, 0x4C, 0x4D, 0x41, 0x52, 0x43, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A}; }

uint32_t ArchiveNameHash(const std::string& name) {
    std::string lower = name;
    // Changes ASCII letters alone, whatever the locale, so "Tree.M3G" and "tree.m3g" hash alike.
    // The entry still stores the name as given.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return velmorNameHash(lower.data(), lower.size());
}

Bytes BuildArchive(const std::vector<ArchiveMember>& members) {
    Bytes b = ArchiveIdentifier();
    b.push_back(0);
    Append32(b, 0);  // header length
    Append32(b, 0);  // file size
    b.insert(b.end(), 8, 0);
    Append32(b, 0);  // checksum
    Append32(b, static_cast<uint32_t>(members.size()));
    for (const ArchiveMember& m : members) {
        // 16 fixed bytes, the name and its closing NUL: "a.m3g" makes an entry of 22.
        Append32(b, static_cast<uint32_t>(16 + m.name.size() + 1));
        Append32(b, 0);
        Append32(b, static_cast<uint32_t>(m.data.size()));
        Append32(b, ArchiveNameHash(m.name));
        b.insert(b.end(), m.name.begin(), m.name.end());
        b.push_back(0);
    }
    const size_t headerLength = b.size();
    for (const ArchiveMember& m : members) b.insert(b.end(), m.data.begin(), m.data.end());
    // The lengths are known once everything is appended. The checksum must come last because it
    // covers these two fields.
    Put32(b, kArchiveHeaderLengthAt, static_cast<uint32_t>(headerLength));
    Put32(b, kArchiveFileSizeAt, static_cast<uint32_t>(b.size()));
    Put32(b, kArchiveChecksumAt, TableChecksum(b, headerLength));
    return b;
}

bool IsArchive(const Bytes& data) {
    const Bytes id = ArchiveIdentifier();
    return data.size() >= id.size() && std::memcmp(data.data(), id.data(), id.size()) == 0;
}

// Does not compare the identifier itself, so it expects bytes that IsArchive accepted. It stops at
// the first damage, and `out` keeps what was listed up to there.
bool ListArchive(const Bytes& b, std::string& out) {
    out += "identifier: archive\n";
    if (b.size() < kArchiveEntriesAt + 1) return Damaged(out, b.size(), "shorter than the archive header");
    if (b[12] != 0) return Damaged(out, 12, "byte 12 is not 0");
    const uint32_t headerLength = Get32(b, kArchiveHeaderLengthAt);
    const uint32_t fileSize = Get32(b, kArchiveFileSizeAt);
    const uint32_t count = Get32(b, kArchiveCountAt);
    Appendf(out, "header length %u, file size %u, %u members\n", headerLength, fileSize, count);
    if (fileSize != b.size()) return Damaged(out, kArchiveFileSizeAt, "stored file size differs from the file's");
    // Must come before the checksum, which reads headerLength bytes.
    if (headerLength < kArchiveEntriesAt || headerLength > b.size())
        return Damaged(out, kArchiveHeaderLengthAt, "header length outside the file");
    if (TableChecksum(b, headerLength) != Get32(b, kArchiveChecksumAt))
        return Damaged(out, kArchiveChecksumAt, "table checksum");
    size_t at = kArchiveEntriesAt;
    // 64 bits wide, so adding 32-bit sizes cannot wrap round and slip past the end-of-file test.
    uint64_t offset = headerLength;
    for (uint32_t k = 0; k < count; ++k) {
        // 17 is the smallest entry: the fixed part and the NUL of an empty name. The subtraction
        // cannot go below 0, as `length` is held to what remains of the table.
        if (headerLength - at < 17) return Damaged(out, at, "entry runs past the table");
        const uint32_t length = Get32(b, at);
        if (length < 17 || length > headerLength - at) return Damaged(out, at, "entry length outside the table");
        // The NUL must lie inside this entry, or building the string below would read on into the
        // next one.
        const void* end = std::memchr(b.data() + at + 16, 0, length - 16);
        if (!end) return Damaged(out, at + 16, "member name not terminated in its entry");
        const std::string name(reinterpret_cast<const char*>(b.data() + at + 16));
        const uint32_t size = Get32(b, at + 8);
        const uint32_t hash = Get32(b, at + 12);
        // A hash that does not match is noted in the line but does not make the archive damaged.
        Appendf(out, "member %u: %s, size %u, offset %llu, hash 0x%08X%s\n", k, name.c_str(), size,
                static_cast<unsigned long long>(offset), hash,
                hash == ArchiveNameHash(name) ? "" : " (not the name's hash)");
        offset += size;
        if (offset > b.size()) return Damaged(out, at + 8, "member data runs past the end of the file");
        at += length;
    }
    Appendf(out, "end: %u members, %llu data bytes\n", count, static_cast<unsigned long long>(offset - headerLength));
    return true;
}

}  // namespace mkm3g
