/*
 * Prints a readable listing of a pack held in memory, going from the header to the id directory,
 * the info table and then the records. ListPack checks that both tables lie inside the pack before
 * it reads them, and a fault there ends the listing. RecordData then yields the plain bytes of
 * each record, which go on to ListMembers for aggregates and to ListMetadata for the metadata id.
 * A damaged record gets a note in its row and makes the final result false, but later records are
 * still listed. Faults inside an aggregate's table or the metadata are only printed.
 */
#include "PackLister.h"

#include "PackFormat.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <map>

namespace mkpack {

namespace {

// The digit count is a minimum: Hex(0x12345, 4) still prints all five digits. The longest result,
// 10 characters and a null, fits the buffer.
std::string Hex(uint32_t v, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%0*X", digits, v);
    return buf;
}

// Subtracting only after at is known to be within the size keeps the test from wrapping. With 10
// bytes, at 8 and len 3 fail because 3 > 2.
bool Fits(const std::vector<uint8_t>& b, uint64_t at, uint64_t len) { return at <= b.size() && len <= b.size() - at; }

// The data of record [start, end): plain or inflated. Empty with a note on faults.
bool RecordData(const std::vector<uint8_t>& pack, uint32_t start, uint32_t end, std::vector<uint8_t>& data,
                bool& zlib, uint32_t& inflated, std::string& note) {
    data.clear();
    zlib = false;
    inflated = 0;
    // The order matters: end - start is unsigned and would wrap to a huge length if end came
    // first.
    if (end < start || !Fits(pack, start, end - start) || end - start < kMinRecordHeader) {
        note = "record outside the pack";
        return false;
    }
    const uint8_t* rec = pack.data() + start;
    const uint32_t size = end - start;
    const uint16_t h = GetU16(rec);
    zlib = (rec[2] & kRecordFlagZlib) != 0;
    // The header states its own size and the data starts right after it, so a header longer than
    // the minimum is skipped correctly.
    if (h < kMinRecordHeader || h > size) {
        note = "bad header size";
        return false;
    }
    if (!zlib) {
        data.assign(rec + h, rec + size);
        return true;
    }
    if (size - h < 8) {
        note = "compressed record too short";
        return false;
    }
    inflated = GetU32(rec + h);
    const uint32_t packed = GetU32(rec + h + 4);
    // Two 32-bit sizes precede the compressed stream. With a 4-byte header and 100 packed bytes
    // the record must be exactly 112 bytes long.
    if (packed != size - h - 8) {
        note = "packed size does not match the record";
        return false;
    }
    // The size comes from the pack, so it is capped at 256 MiB before the buffer is allocated.
    if (inflated > (256u << 20)) {
        note = "inflated size too large to list";
        return false;
    }
    data.resize(inflated);
    uLongf got = inflated;
    // got goes in as the buffer's capacity and comes back as the bytes written. A stream that ends
    // early can still return Z_OK, hence the second comparison.
    if (uncompress(data.data(), &got, rec + h + 8, packed) != Z_OK || got != inflated) {
        data.clear();
        note = "bad compressed stream";
        return false;
    }
    return true;
}

// Walks the table in stored order: flags, count, optional base id, the members' ids and offsets
// interleaved, the end offset, then optional keys. Two members with no flags take 4 + 2 * 4 + 4 =
// 16 bytes; MIME keys add 8.
void ListMembers(const std::vector<uint8_t>& d, std::ostream& out) {
    auto fail = [&](const char* what) { out << "    (" << what << ")\n"; };
    if (d.size() < 4) return fail("table of contents truncated");
    const uint16_t flags = GetU16(d.data());
    const uint32_t n = GetU16(d.data() + 2);
    out << "    aggregate: " << n << " members"
        << ((flags & kAggConsecutive) ? ", consecutive ids" : "")
        << ((flags & kAggOffsets32) ? ", 32-bit offsets" : ", 16-bit offsets")
        << ((flags & kAggMimeKeys) ? ", MIME keys" : ", no MIME keys") << "\n";
    if (n == 0) return;
    size_t at = 4;
    uint32_t base = 0;
    if (flags & kAggConsecutive) {
        if (!Fits(d, at, 2)) return fail("table of contents truncated");
        base = GetU16(d.data() + at);
        at += 2;
    }
    // The extra offset marks the end of the last member, so each size is the difference of two
    // neighbours.
    std::vector<uint32_t> ids(n), offs(n + 1);
    for (uint32_t i = 0; i < n; ++i) {
        if (flags & kAggConsecutive) {
            ids[i] = base + i;
        } else {
            if (!Fits(d, at, 2)) return fail("table of contents truncated");
            ids[i] = GetU16(d.data() + at);
            at += 2;
        }
        const int w = (flags & kAggOffsets32) ? 4 : 2;
        if (!Fits(d, at, w)) return fail("table of contents truncated");
        offs[i] = w == 4 ? GetU32(d.data() + at) : GetU16(d.data() + at);
        at += w;
    }
    // The end offset is 32 bits wide even when the member offsets are 16.
    if (!Fits(d, at, 4)) return fail("table of contents truncated");
    offs[n] = GetU32(d.data() + at);
    at += 4;
    // Without stored keys the zeros remain, and KindOfMime shows them as "?".
    std::vector<uint32_t> keys(n, 0);
    if (flags & kAggMimeKeys) {
        if (!Fits(d, at, 4ull * n)) return fail("table of contents truncated");
        for (uint32_t i = 0; i < n; ++i) keys[i] = GetU32(d.data() + at + 4 * i);
    }
    for (uint32_t i = 0; i < n; ++i) {
        // Offsets must not decrease or pass the end of the data. A bad pair spoils just its own
        // row: offsets 16 and 40 print 24.
        const bool ok = offs[i + 1] >= offs[i] && offs[i + 1] <= d.size();
        out << "    member " << Hex(ids[i], 4) << "  " << Hex(keys[i], 8) << "  " << KindOfMime(keys[i]) << "  "
            << (ok ? std::to_string(offs[i + 1] - offs[i]) : std::string("bad offsets")) << "\n";
    }
}

// Reads three blocks through one cursor, at: aliases, locales, aggregates. Each block's position
// depends on the sizes before it, so a truncated block ends the listing.
void ListMetadata(const std::vector<uint8_t>& d, std::ostream& out) {
    size_t at = 0;
    auto u32 = [&](uint32_t& v) {
        if (!Fits(d, at, 4)) return false;
        v = GetU32(d.data() + at);
        at += 4;
        return true;
    };
    uint32_t A, L, C, M, G;
    if (!u32(A) || !Fits(d, at, 4ull * A)) {
        out << "    metadata truncated\n";
        return;
    }
    out << "    aliases: " << A << "\n";
    for (uint32_t i = 0; i < A; ++i) out << "      " << i << ": " << Hex(GetU32(d.data() + at + 4 * i), 8) << "\n";
    at += 4ull * A;
    if (!u32(L) || !u32(C) || !u32(M)) {
        out << "    metadata truncated\n";
        return;
    }
    out << "    locales: " << L << " (code " << C << " bytes, name " << M << " bytes)\n";
    // With no locales or a zero code width, no locale bytes are skipped and the aggregate count is
    // read next.
    if (L && C) {
        const uint64_t need = 4ull * L + uint64_t(L) * C + uint64_t(L) * M;
        if (!Fits(d, at, need)) {
            out << "    metadata truncated\n";
            return;
        }
        for (uint32_t i = 0; i < L; ++i) {
            const uint32_t agg = GetU32(d.data() + at + 4 * i);
            // Three arrays lie end to end: keys, codes, names. For L = 2, C = 6 and M = 10, locale
            // 1 has its code at 8 + 6 = 14 and its name at 8 + 12 + 10 = 30.
            const char* code = reinterpret_cast<const char*>(d.data() + at + 4ull * L + uint64_t(i) * C);
            const char* name = reinterpret_cast<const char*>(d.data() + at + 4ull * L + uint64_t(L) * C + uint64_t(i) * M);
            // strnlen stops at the field width, since a code or name that fills its field has no
            // null.
            out << "      " << i << ": " << std::string(code, strnlen(code, C)) << " \""
                << std::string(name, strnlen(name, M)) << "\" -> " << Hex(agg, 8) << "\n";
        }
        at += need;
    }
    if (!u32(G) || !Fits(d, at, 4ull * G)) {
        out << "    metadata truncated\n";
        return;
    }
    out << "    aggregates: " << G << "\n";
    for (uint32_t i = 0; i < G; ++i) out << "      " << Hex(GetU32(d.data() + at + 4 * i), 8) << "\n";
}

}  // namespace

bool ListPack(const std::vector<uint8_t>& pack, std::ostream& out, std::string& err) {
    if (pack.size() < kHeaderSize) {
        err = "shorter than the 32-byte header";
        return false;
    }
    const uint8_t* p = pack.data();
    const bool ranges = (p[6] & kDirFlagRanges) != 0;
    const uint32_t dirOff = GetU32(p + 8), D = GetU32(p + 12), infoOff = GetU32(p + 16), N = GetU32(p + 20);
    out << "directory: " << (ranges ? "ranges" : "sorted") << ", " << D << " entries; " << N << " resources; "
        << pack.size() << " bytes\n";
    if (!Fits(pack, dirOff, uint64_t(D) * (ranges ? 8 : 4))) {
        err = "id directory beyond the end of the pack";
        return false;
    }
    // The table holds one entry more than there are resources, because a record ends where the
    // next starts. Three resources need 32 bytes; widening N first keeps the sum from wrapping.
    if (N && !Fits(pack, infoOff, (uint64_t(N) + 1) * 8)) {
        err = "info table beyond the end of the pack";
        return false;
    }
    std::map<uint32_t, uint32_t> idOfIndex;  // first id that reaches each index
    for (uint32_t i = 0; i < D; ++i) {
        if (ranges) {
            const uint8_t* r = p + dirOff + 8ull * i;
            const uint32_t first = GetU32(r), count = GetU16(r + 4), index = GetU16(r + 6);
            out << "range " << Hex(first, 4) << " +" << count << " -> " << index << "\n";
            // A range maps consecutive ids to consecutive indexes: first 257, count 3, index 5
            // gives 5 to 257, 6 to 258 and 7 to 259. emplace leaves an index alone if an earlier
            // entry already reached it.
            for (uint32_t k = 0; k < count; ++k) idOfIndex.emplace(index + k, first + k);
        } else {
            // In the sorted form an entry's position is itself the resource index.
            idOfIndex.emplace(i, GetU32(p + dirOff + 4ull * i));
        }
    }
    out << "index  id      mime        kind       size      form\n";
    bool ok = true;
    for (uint32_t i = 0; i < N; ++i) {
        const uint8_t* info = p + infoOff + 8ull * i;
        // An entry is a MIME key and a start offset, 8 bytes in all, so info + 12 is the start
        // field of the next entry.
        const uint32_t mime = GetU32(info), start = GetU32(info + 4), end = GetU32(info + 12);
        auto it = idOfIndex.find(i);
        char line[128];
        // The size is that of the whole stored record, header included and still compressed.
        // Signed 64-bit arithmetic shows reversed offsets as a negative number.
        std::snprintf(line, sizeof line, "%-6u %-7s %-11s %-10s %-9lld ", i,
                      it == idOfIndex.end() ? "-" : Hex(it->second, 4).c_str(), Hex(mime, 8).c_str(),
                      KindOfMime(mime), (long long)end - (long long)start);
        out << line;
        std::vector<uint8_t> data;
        bool zlib;
        uint32_t inflated;
        std::string note;
        const bool got = RecordData(pack, start, end, data, zlib, inflated, note);
        // RecordData sets zlib and inflated before its first check, so both can be printed even
        // when it fails.
        out << (zlib ? "zlib " + std::to_string(inflated) : std::string("stored"));
        if (!got) {
            out << "  (" << note << ")";
            ok = false;
        }
        out << "\n";
        if (!got) continue;
        if (mime == kMimeAggregate || mime == kMimeAggregate2) ListMembers(data, out);
        // Metadata is recognised by its id, not its MIME key, and only the first id recorded for
        // the index counts.
        if (it != idOfIndex.end() && it->second == kMetadataId) ListMetadata(data, out);
    }
    if (!ok) err = "damaged records";
    return ok;
}

}  // namespace mkpack
