// packet_seeds TARGET OUTDIR: one seed per response type the packet requests
// read, as the fuzz target takes them: payload, response type, family.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Builds big-endian byte strings through chained calls and writes each one to a file of its own,
// followed by the response type and the family as one byte each. The wider writers are made of u8
// calls, high byte first, so u32(1000) gives 00 00 03 E8, and text puts a 16-bit length ahead of
// the characters, so "ann" becomes 00 03 and three letters. main stops at the first file that
// fails.
struct B {
    std::string bytes;
    B& u8(unsigned v) { bytes.push_back(static_cast<char>(v & 0xFF)); return *this; }
    B& u16(unsigned v) { return u8(v >> 8).u8(v); }
    B& u32(uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
    B& text(const std::string& s) { u16(static_cast<unsigned>(s.size())); bytes += s; return *this; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 1;
    const std::string dir = argv[2];
    struct Seed {
        const char* name;
        int family;
        int type;
        std::string payload;
    };
    const std::vector<Seed> seeds = {
        {"scores", 0, 87, B().u8(1).u8(5).u8(2).u32(1000).text("ann").u32(0x80000000u).text("").bytes},
        {"submitted", 0, 80, ""},
        {"join", 1, 128, B().u8(1).u8(2).u32(3).u8('a').u8(0).bytes},
        {"rooms-status", 1, 135, B().u16(1).u32(7).u16(0xFFFF).u32(9).text("ab").text("").u8(0).bytes},
        {"post", 1, 136, B().u16(0x2000).text("x").text("yz").bytes},
        {"summary", 2, 117, B().u32(1).u16(1).u32(5).u16(6).u16(7).u8(0).bytes},
        {"room-types", 2, 119, B().u16(1).u32(1).text("duck").u8(0).bytes},
        {"buddies", 3, 133, B().u32(1).u8(0).u8(1).u32(5).u16(0x8000).text("n").text("").bytes},
        {"stat-data", 3, 112, "abcd"},
        {"resources", 4 + 6 * 2, 1, B().u8(2).u8(3).u16(2).u8(0).u16(0x6162).u8(2).u8(4).u16(0).u8(0).bytes},
        {"server-error", 5, 241, B().text("unknown request").bytes},
    };
    for (const Seed& seed : seeds) {
        std::ofstream out(dir + "/" + seed.name, std::ios::binary);
        // Type and family must stay the last two bytes, in this order. Each must fit one byte: 241
        // does, and so does 4 + 6 * 2 = 16.
        out << seed.payload << static_cast<char>(seed.type) << static_cast<char>(seed.family);
        // A failed open also ends here, because it sets the fail state that turns the insertions
        // into no-ops.
        if (!out) return 1;
    }
    return 0;
}
