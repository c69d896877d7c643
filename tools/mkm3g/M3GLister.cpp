/*
 * Walks a scene file from its identifier through its sections to the records inside, appending a
 * line for each as it goes. Each section's lengths and checksum are checked before its payload is
 * unpacked, and each record's length before its body is read. The first fault ends the walk
 * through Damaged, so the listing shows what was read up to that point, followed by the position
 * and the reason. The total size given by the header record is remembered and compared with the
 * data.
 */
#include "tools/mkm3g/M3GLister.h"

#include <zlib.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace mkm3g {

void Appendf(std::string& out, const char* format, ...) {
    // vsnprintf cuts longer text to fit and still ends it with a zero, so the append below stays
    // inside the buffer.
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    out += buffer;
}

namespace {

uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Returns false so that a caller can report and leave in one statement. A negative `section` means
// the fault lies before the first section and is left out of the message.
bool Damaged(std::string& out, size_t at, int section, const std::string& why) {
    if (section >= 0) Appendf(out, "damaged at byte %zu (section %d): %s\n", at, section, why.c_str());
    else Appendf(out, "damaged at byte %zu: %s\n", at, why.c_str());
    return false;
}

// Inflates a whole section payload; false with a reason when zlib refuses it.
bool Inflate(const uint8_t* p, size_t n, uint32_t expected, Bytes& out, std::string& why) {
    out.assign(expected, 0);
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit(&z) != Z_OK) {
        why = "zlib cannot start";
        return false;
    }
    z.next_in = const_cast<Bytef*>(p);
    z.avail_in = static_cast<uInt>(n);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // With Z_FINISH one call is enough when the announced size is right, and it returns
    // Z_STREAM_END. Z_BUF_ERROR with no output room left suggests that more data follows.
    int rc = inflate(&z, Z_FINISH);
    size_t produced = out.size() - z.avail_out;
    if (rc == Z_BUF_ERROR && z.avail_out == 0) {
        // More data than announced: count it to say so.
        Bytes more(65536);
        size_t extra = 0;
        // The extra bytes go into the same scratch buffer each round and are only counted. With
        // 100 bytes announced and 150 in the stream, the first call produces 100, this loop adds
        // 50, and the message below can name 150. Counting stops at 2^30 extra bytes; the stream
        // then hasn't ended and is refused.
        do {
            z.next_out = more.data();
            z.avail_out = static_cast<uInt>(more.size());
            rc = inflate(&z, Z_FINISH);
            extra += more.size() - z.avail_out;
        } while (rc == Z_BUF_ERROR && z.avail_out == 0 && extra < (1u << 30));
        produced += extra;
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END) {
        why = z.msg ? std::string("zlib: ") + z.msg : "zlib stream incomplete";
        return false;
    }
    if (produced != expected) {
        char b[128];
        std::snprintf(b, sizeof b, "inflates to %zu bytes, uncompressed length says %u", produced, expected);
        why = b;
        return false;
    }
    return true;
}

}  // namespace

std::string TypeName(uint8_t type) {
    // The position in the table is the type number (World is 22), so a name can only be added at
    // the end. 26 comes out as "type 26".
    static const char* const kNames[] = {"Header", "AnimationController", "AnimationTrack", "Appearance",
                                         "Background", "Camera", "CompositingMode", "Fog", "PolygonMode",
                                         "Group", "Image2D", "TriangleStripArray", "Light", "Material", "Mesh",
                                         "MorphingMesh", "SkinnedMesh", "Texture2D", "Sprite3D",
                                         "KeyframeSequence", "VertexArray", "VertexBuffer", "World",
                                         "PlasmaImage", "Stageset", "CompressedImage2D"};
    if (type < sizeof kNames / sizeof kNames[0]) return kNames[type];
    if (type == 255) return "ExternalReference";
    return "type " + std::to_string(type);
}

bool ListSceneFile(const Bytes& data, std::string& out) {
    const Bytes standard = IdentifierBytes(Identifier::Standard);
    const Bytes engine = IdentifierBytes(Identifier::Engine);
    if (data.size() < 12) return Damaged(out, data.size(), -1, "the identifier is cut short");
    if (std::memcmp(data.data(), standard.data(), 12) == 0) Appendf(out, "identifier: standard\n");
    else if (std::memcmp(data.data(), engine.data(), 12) == 0) Appendf(out, "identifier: engine\n");
    else return Damaged(out, 0, -1, "not a scene-file identifier");

    size_t at = 12;
    int section = 0;
    uint32_t objectIndex = 2;  // 0 is null, 1 the header's place
    int records = 0;
    // Stays -1, meaning unknown, until a header record has been read.
    int64_t limit = -1;
    while (at < data.size()) {
        if (limit >= 0 && at >= static_cast<uint64_t>(limit))
            return Damaged(out, at, section, "data beyond the header's total file size " + std::to_string(limit));
        // 13 bytes is the smallest section: one for the scheme, four each for the total and
        // uncompressed lengths, and four for the checksum.
        if (data.size() - at < 13) return Damaged(out, at, section, "the section is cut short");
        const uint8_t scheme = data[at];
        const uint32_t total = U32(&data[at + 1]);
        const uint32_t uncompressed = U32(&data[at + 5]);
        if (scheme > 1) return Damaged(out, at, section, "unknown compression scheme " + std::to_string(scheme));
        // This test and the next make the arithmetic below valid: `total - 4` and `total - 13`
        // can't wrap around, and the checksum lies inside the data.
        if (total < 13) return Damaged(out, at + 1, section, "total length " + std::to_string(total) + " below 13");
        if (total > data.size() - at)
            return Damaged(out, at + 1, section,
                           "total length " + std::to_string(total) + " runs past the end of the data");
        const uint32_t stored = U32(&data[at + total - 4]);
        // The sum covers the section from its scheme byte up to the checksum, with the payload as
        // stored. For a total of 30 it runs over the first 26 bytes, the checksum takes the last
        // 4, and the payload is the 17 bytes from offset 9.
        const uint32_t computed = static_cast<uint32_t>(adler32(1, &data[at], total - 4));
        // Written before the checksum is compared, so a section that fails still appears in the
        // listing.
        Appendf(out, "section %d at %zu: %s, total %u, uncompressed %u, adler32 %08x\n", section, at,
                scheme ? "zlib" : "stored", total, uncompressed, stored);
        if (stored != computed) {
            char why[96];
            std::snprintf(why, sizeof why, "checksum %08x does not match the computed %08x", stored, computed);
            return Damaged(out, at + total - 4, section, why);
        }
        Bytes payload;
        std::string why;
        if (scheme == 1) {
            if (!Inflate(&data[at + 9], total - 13, uncompressed, payload, why)) return Damaged(out, at + 9, section, why);
        } else {
            payload.assign(data.begin() + static_cast<long>(at) + 9, data.begin() + static_cast<long>(at) + total - 4);
            if (payload.size() != uncompressed)
                return Damaged(out, at + 5, section,
                               "uncompressed length " + std::to_string(uncompressed) + " but " +
                                   std::to_string(payload.size()) + " bytes stored");
        }

        size_t r = 0;
        while (r < payload.size()) {
            if (payload.size() - r < 5)
                return Damaged(out, at + 9, section, "record at payload offset " + std::to_string(r) + " is cut short");
            const uint8_t type = payload[r];
            const uint32_t length = U32(&payload[r + 1]);
            // Compared by subtraction, as `r + 5 + length` could overflow where size_t has 32
            // bits. The test above ensures that at least 5 bytes remain.
            if (length > payload.size() - r - 5)
                return Damaged(out, at + 9, section,
                               "record at payload offset " + std::to_string(r) + " (length " + std::to_string(length) +
                                   ") runs past its section");
            const uint8_t* body = &payload[r + 5];
            Appendf(out, "  record at %zu: type %u %s, length %u", r, type, TypeName(type).c_str(), length);
            if (type == 0) {
                if (section != 0) return Damaged(out, at + 9, section, "a header record outside section 0");
                // The smallest header body is 12 bytes: two version bytes, the reference flag, two
                // 32-bit sizes and the zero that ends an empty authoring text.
                if (length < 12) return Damaged(out, at + 9, section, "the header record is cut short");
                // The total file size follows the three single bytes, hence offset 3.
                limit = U32(body + 3);
                Appendf(out, ", version %u.%u, external references %s, total file size %u\n", body[0], body[1],
                        body[2] ? "yes" : "no", U32(body + 3));
            } else {
                // External references take an index as well as objects; a header record doesn't.
                // The number is the one other records use to refer to this object.
                Appendf(out, ", object %u", objectIndex++);
                if (type == 255) {
                    // The URI is printed only if its terminating zero lies inside the record,
                    // since "%s" would otherwise read past the body.
                    const void* end = std::memchr(body, 0, length);
                    if (end) Appendf(out, ", uri \"%s\"", reinterpret_cast<const char*>(body));
                } else if (length >= 4) {
                    Appendf(out, ", user id %d", static_cast<int32_t>(U32(body)));
                }
                // Added apart from the formatted text, so the line still ends when a long URI was
                // cut.
                out += "\n";
            }
            ++records;
            r += 5 + length;
        }
        at += total;
        ++section;
    }
    // The Loader refuses a file that ends before the size its header gives.
    if (limit >= 0 && data.size() < static_cast<uint64_t>(limit))
        return Damaged(out, data.size(), section,
                       "the file ends before the header's total file size " + std::to_string(limit));
    // `records` includes the header record. Subtracting 2 takes off the indices kept for null and
    // the header, so a header and four objects give 5 records and 4 objects.
    Appendf(out, "end: %d sections, %d records, %u objects, %zu bytes\n", section, records, objectIndex - 2,
            data.size());
    return true;
}

}  // namespace mkm3g
