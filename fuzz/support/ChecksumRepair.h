#pragma once
// Checksums that the readers check before anything else: PNG chunk CRCs and Ogg
// page checksums. A mutation that touches a chunk or a page almost always breaks
// its checksum, and the input then stops at the check; the mutators recompute
// them after mutating so that the bytes reach the code behind the check.
#include <zlib.h>

#include <cstddef>
#include <cstdint>

namespace checksum_repair {

inline uint32_t GetBe32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

inline void PutBe32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

const size_t kPngSignature = 8;
// Length and type before a chunk's body, the CRC after it.
const size_t kPngChunkHead = 8;
const size_t kPngChunkCrc = 4;

// A complete chunk: where it starts and how long its body is.
struct PngChunk {
    size_t offset;
    size_t length;
};

// Walks the complete chunks after the signature up to IEND or to the first chunk
// that does not fit; calls visit(chunk) for each and returns how many there were.
template <class Visit>
size_t ForEachPngChunk(const uint8_t* data, size_t size, Visit visit)
{
    size_t count = 0;
    size_t at = kPngSignature;
    while (at + kPngChunkHead + kPngChunkCrc <= size) {
        const size_t length = GetBe32(data + at);
        if (length > size - at - kPngChunkHead - kPngChunkCrc)
            break;
        visit(PngChunk{at, length});
        ++count;
        const bool end = data[at + 4] == 'I' && data[at + 5] == 'E' && data[at + 6] == 'N' && data[at + 7] == 'D';
        at += kPngChunkHead + length + kPngChunkCrc;
        if (end)
            break;
    }
    return count;
}

// The CRC of a chunk's type and body, written after the body.
inline void RepairPngChunk(uint8_t* data, const PngChunk& c)
{
    const uint32_t crc = uint32_t(crc32(0, data + c.offset + 4, uInt(4 + c.length)));
    PutBe32(data + c.offset + kPngChunkHead + c.length, crc);
}

inline void RepairPngCrcs(uint8_t* data, size_t size)
{
    ForEachPngChunk(data, size, [data](const PngChunk& c) { RepairPngChunk(data, c); });
}

// Ogg pages: "OggS", version, flags, granule position (8), serial (4), sequence
// (4), checksum (4, little-endian), segment count, the segment table, the body.
const size_t kOggHeader = 27;
const size_t kOggChecksumAt = 22;

// The page checksum: CRC-32 with polynomial 0x04C11DB7, most significant bit
// first, starting from 0, over the page with its checksum field zeroed.
inline uint32_t OggCrc(const uint8_t* p, size_t n)
{
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            table[i] = r;
        }
        made = true;
    }
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ p[i]) & 0xFF];
    return crc;
}

// A complete page: where it starts, where its body starts and how long it is.
struct OggPage {
    size_t offset;
    size_t body;
    size_t bodyLength;
};

// Calls visit(page) for every complete page, found by its capture pattern.
template <class Visit>
size_t ForEachOggPage(const uint8_t* data, size_t size, Visit visit)
{
    size_t count = 0;
    size_t at = 0;
    while (at + kOggHeader <= size) {
        if (!(data[at] == 'O' && data[at + 1] == 'g' && data[at + 2] == 'g' && data[at + 3] == 'S')) {
            ++at;
            continue;
        }
        const size_t segments = data[at + 26];
        size_t body = at + kOggHeader + segments;
        if (body > size) {
            ++at;
            continue;
        }
        size_t length = 0;
        for (size_t i = 0; i < segments; ++i)
            length += data[at + kOggHeader + i];
        if (length > size - body) {
            ++at;
            continue;
        }
        visit(OggPage{at, body, length});
        ++count;
        at = body + length;
    }
    return count;
}

inline void RepairOggPage(uint8_t* data, const OggPage& p)
{
    uint8_t* field = data + p.offset + kOggChecksumAt;
    field[0] = field[1] = field[2] = field[3] = 0;
    const uint32_t crc = OggCrc(data + p.offset, p.body + p.bodyLength - p.offset);
    field[0] = uint8_t(crc);
    field[1] = uint8_t(crc >> 8);
    field[2] = uint8_t(crc >> 16);
    field[3] = uint8_t(crc >> 24);
}

inline void RepairOggPages(uint8_t* data, size_t size)
{
    ForEachOggPage(data, size, [data](const OggPage& p) { RepairOggPage(data, p); });
}

} // namespace checksum_repair
