// mkm3g: the archive container. Writes archives (members behind a checksummed
// table, read by the loader for names "vlmarc:ARCHIVE!MEMBER") and lists them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkm3g/M3GWriter.h"

namespace mkm3g {

struct ArchiveMember {
    std::string name;
    Bytes data;
};

// The 12 identifier bytes of an archive.
Bytes ArchiveIdentifier();
// The table's hash of a name: the name is lower-cased first.
uint32_t ArchiveNameHash(const std::string& name);
// The archive of the members, in order: header, entries, then the data.
Bytes BuildArchive(const std::vector<ArchiveMember>& members);
// Whether the bytes start with the archive identifier.
bool IsArchive(const Bytes& data);
// Appends the listing (header, then each member's name, size, offset and hash);
// true when the archive is sound.
bool ListArchive(const Bytes& data, std::string& out);

// Byte offsets of the header fields.
enum : size_t {
    kArchiveHeaderLengthAt = 13,
    kArchiveFileSizeAt = 17,
    kArchiveChecksumAt = 29,
    kArchiveCountAt = 33,
    kArchiveEntriesAt = 37,
};

}  // namespace mkm3g
