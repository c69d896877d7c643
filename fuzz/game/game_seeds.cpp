// game_fuzz_seeds TARGET OUTDIR: the seed corpus of the game's readers' fuzz
// targets: valid record images of each size with their checksums (and the
// option target's choice of file in the last byte), and small tuning files.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

uint32_t Crc32Bzip2(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 4; i < bytes.size(); ++i) {
        crc ^= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

std::string Sealed(std::string image) {
    const uint32_t crc = Crc32Bzip2(image);
    for (int i = 0; i < 4; ++i) image[i] = static_cast<char>(crc >> (8 * i));
    return image;
}

bool Write(const std::string& dir, const std::string& name, const std::string& bytes) {
    FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
    if (!f) return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

std::string Options(size_t size, uint8_t volume, int32_t locale) {
    std::string image(size, '\0');
    image[8] = 1;
    image[11] = static_cast<char>(volume);
    image[12] = 5;
    for (int i = 0; i < 4; ++i) image[16 + i] = static_cast<char>(static_cast<uint32_t>(locale) >> (8 * i));
    if (size > 21) image[21] = 1;
    return Sealed(image);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: game_fuzz_seeds TARGET OUTDIR\n");
        return 2;
    }
    const std::string target = argv[1];
    const std::string dir = argv[2];
    std::vector<std::pair<std::string, std::string>> seeds;
    if (target == "fuzz_options_record") {
        // The last byte picks the file: 0 the current one, 1 and 2 the older ones.
        seeds = {{"prefs6", Options(32, 3, 0) + '\0'},
                 {"prefs6-range", Options(32, 11, 7) + '\0'},
                 {"prefs3", Options(24, 10, 0) + '\1'},
                 {"prefs1", Options(20, 0, 0) + '\2'},
                 {"short", Options(32, 3, 0).substr(0, 31) + '\0'}};
    } else if (target == "fuzz_highscore_record") {
        std::string scores(20, '\0');
        scores[4] = 0x10;
        scores[16] = 0x7F;
        seeds = {{"hs", Sealed(scores)}, {"hs-long", Sealed(scores) + "xyz"}, {"zeros", Sealed(std::string(20, '\0'))}};
    } else if (target == "fuzz_savegame_record") {
        seeds = {{"asked", Sealed(std::string("\0\0\0\0\1\0\0\0", 8))}, {"later", Sealed(std::string("\0\0\0\0\2\0\0\0", 8))}};
    } else if (target == "fuzz_config_reader") {
        seeds = {{"lines", "DIFF_MUL_MEXICO_M = 85\r\nPOINTS_TO_UNLOCK_MEXICO_M = 12000\nACTUAL_GPS_TIME_MS = 250\n"},
                 {"quoted", "NAME = \"two words\nand a line\" NEXT = -3"},
                 {"shifted", "A 1 B = 2"},
                 {"open-quote", "A = \"no end"}};
    } else {
        std::fprintf(stderr, "game_fuzz_seeds: no seeds for %s\n", target.c_str());
        return 1;
    }
    for (const auto& seed : seeds)
        if (!Write(dir, seed.first, seed.second)) {
            std::fprintf(stderr, "game_fuzz_seeds: cannot write %s/%s\n", dir.c_str(), seed.first.c_str());
            return 1;
        }
    return 0;
}
