// game_fuzz_seeds TARGET OUTDIR: the seed corpus of the game's readers' fuzz
// targets: valid record images of each size with their checksums (and the
// option target's choice of file in the last byte), small tuning files, the
// tuning files of each reader, and game-play files of each version written from
// their layout (the last byte picks the reader or the file).
#include "game/data/GameplayBytes.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// CRC-32 with the high bit first, as in bzip2. The sum starts at byte 4 because the first four
// bytes of an image hold the checksum itself.
uint32_t Crc32Bzip2(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 4; i < bytes.size(); ++i) {
        crc ^= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

// Stores the checksum over the first four bytes, lowest byte first. The image needs at least four
// bytes, and any change made to the rest afterwards leaves the checksum out of date, so sealing
// comes last.
std::string Sealed(std::string image) {
    const uint32_t crc = Crc32Bzip2(image);
    for (int i = 0; i < 4; ++i) image[i] = static_cast<char>(crc >> (8 * i));
    return image;
}

bool Write(const std::string& dir, const std::string& name, const std::string& bytes) {
    FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
    if (!f) return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; its result counts
    // too, since buffered bytes may fail to reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

// Builds a record of zeros with a few fields set and seals it. The size must be at least 20,
// because the locale fills bytes 16 to 19, lowest byte first.
std::string Options(size_t size, uint8_t volume, int32_t locale) {
    std::string image(size, '\0');
    image[8] = 1;
    image[11] = static_cast<char>(volume);
    image[12] = 5;
    for (int i = 0; i < 4; ++i) image[16 + i] = static_cast<char>(static_cast<uint32_t>(locale) >> (8 * i));
    // The 20-byte record ends before this byte; the 24- and 32-byte ones have it.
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
    // The selector is added after sealing, so the checksum does not cover it. The "short" seed is
    // sealed at 32 bytes and then cut to 31, so its checksum still counts a byte that is gone.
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
        // In "hs-long" the three extra bytes follow the sealed image and are outside its checksum.
        // The "zeros" image still carries a nonzero checksum, because the sum starts from
        // 0xFFFFFFFF.
        seeds = {{"hs", Sealed(scores)}, {"hs-long", Sealed(scores) + "xyz"}, {"zeros", Sealed(std::string(20, '\0'))}};
    } else if (target == "fuzz_savegame_record") {
        // The length 8 is given because the literal begins with a zero byte, and without it the
        // string would be empty. Sealed then overwrites the first four bytes.
        seeds = {{"asked", Sealed(std::string("\0\0\0\0\1\0\0\0", 8))}, {"later", Sealed(std::string("\0\0\0\0\2\0\0\0", 8))}};
    } else if (target == "fuzz_config_reader") {
        // No selector byte here: the text is the whole input. The seeds mix both line endings, a
        // quoted value that spans lines, a name without an equals sign and a quote left open.
        seeds = {{"lines", "DIFF_MUL_MEXICO_M = 85\r\nPOINTS_TO_UNLOCK_MEXICO_M = 12000\nACTUAL_GPS_TIME_MS = 250\n"},
                 {"quoted", "NAME = \"two words\nand a line\" NEXT = -3"},
                 {"shifted", "A 1 B = 2"},
                 {"open-quote", "A = \"no end"}};
    } else if (target == "fuzz_gameplay_file") {
        using namespace gameplay_bytes;
        const Player full = FullPlayer();
        Player eleven = full;
        // Reads slot 6, so FullPlayer must supply at least seven slots.
        eleven.list = {full.slots[0].second, full.slots[2].second, full.slots[6].second};
        const std::string current = PlayerRecord(full, 14);
        // The "cut" seed is halved before its selector is added, so it still ends in 0 like
        // "current".
        seeds = {{"current", current + '\0'},
                 {"version13", PlayerRecord(full, 13) + '\1'},
                 {"version11", PlayerRecord(eleven, 11) + '\2'},
                 {"fresh", PlayerRecord(Player(), 14) + '\0'},
                 {"cut", current.substr(0, current.size() / 2) + '\0'}};
    } else if (target == "fuzz_tuning_files") {
        const std::string weapon =
            "EFFECTIVE_RANGE = 200\nSCOPE_ATTACHMENT = 1\nRATE_OF_FIRE_MS = 300\nNUM_OF_SHOTS = 2\n"
            "SPEED_TYPE = 2\nWANDER_AMOUNT = 15\nDIFFICULTY_BONUS = 75\nWANDER_TIME_X_MS = 1200\n"
            "WANDER_TIME_Y_MS = 900\nRELOAD_SOUND_DELAY_MS = 500\nRELOAD_TIME_MS = 2000\n";
        std::string config;
        // Four locations times four levels, two lines each, gives 32 entries in the text.
        for (const char* location : {"AMERICAN_MIDWEST", "NORTHERN_EUROPE", "WESTERN_RUSSIA", "MEXICO"})
            for (const char* level : {"R", "S", "V", "M"}) {
                config += std::string("POINTS_TO_UNLOCK_") + location + "_" + level + " = 2500\n";
                config += std::string("DIFF_MUL_") + location + "_" + level + " = 90\n";
            }
        // The same weapon text serves selectors 0, 3 and 9. The last two seeds append
        // std::string(1, 11) and std::string(1, 12) because their text is a bare literal: adding a
        // char to it would move the pointer instead of appending a byte.
        seeds = {{"rifle", weapon + '\0'},
                 {"bow", weapon + static_cast<char>(3)},
                 {"blow-gun", weapon + static_cast<char>(9)},
                 {"main", config + static_cast<char>(10)},
                 {"spawn", "DEERS_COUNT = 10\nMOOSES_COUNT = 2\nBEARS_COUNT = 1\nBIG_HORNS_COUNT = 3\n"
                           "ANIMALS_IN_GROUP_MIN = 2\nANIMALS_IN_GROUP_MAX = 6\nANIMALS_WEIGHT_RANGE = 2\n" + std::string(1, 11)},
                 {"script", "min_idle_time_ms = 1500\nmax_idle_time_ms = 4000\ndummy_normal_01 = a\n"
                            "dummy_normal_anim_01 = run\ndummy_hited_01 = hit\ndummy_hited_anim_01 = limp\n" + std::string(1, 12)}};
    } else {
        std::fprintf(stderr, "game_fuzz_seeds: no seeds for %s\n", target.c_str());
        return 1;
    }
    // Stops at the first file that fails; seeds written before it stay in the directory.
    for (const auto& seed : seeds)
        if (!Write(dir, seed.first, seed.second)) {
            std::fprintf(stderr, "game_fuzz_seeds: cannot write %s/%s\n", dir.c_str(), seed.first.c_str());
            return 1;
        }
    return 0;
}
