#pragma once
// A fuzz input as a pack file: written to a file of this process (the reader
// opens packs by path) and the ids its directory names, read from the bytes as
// the reader will see them, so that the look-ups reach real records.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

class PackInput {
public:
    PackInput(const uint8_t* data, size_t size)
    {
        const char* tmp = getenv("TMPDIR");
        m_path = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz-pack-" + std::to_string(getpid()) + ".big";
        FILE* f = std::fopen(m_path.c_str(), "wb");
        if (f != nullptr) {
            m_ok = size == 0 || std::fwrite(data, 1, size, f) == size;
            m_ok = std::fclose(f) == 0 && m_ok;
        }
        // Header: directory flags at 6, directory offset at 8, its entries at 12.
        if (size >= 32) {
            const bool ranges = (data[6] & 0x80) != 0;
            const uint32_t at = Le32(data + 8);
            const uint32_t count = Le32(data + 12);
            const size_t step = ranges ? 8 : 4;
            for (uint32_t i = 0; i < count && i < kMaxIds && at + (i + 1) * step <= size; ++i) {
                const uint32_t first = Le32(data + at + i * step);
                m_ids.push_back(first & 0x7FFF);
                if (ranges) {
                    const unsigned n = data[at + i * step + 4] | (data[at + i * step + 5] << 8);
                    for (unsigned k = 1; k < n && k < 4; ++k)
                        m_ids.push_back((first + k) & 0x7FFF);
                }
            }
        }
    }
    ~PackInput() { std::remove(m_path.c_str()); }
    PackInput(const PackInput&) = delete;
    PackInput& operator=(const PackInput&) = delete;

    bool ok() const { return m_ok; }
    const char* path() const { return m_path.c_str(); }
    const std::vector<uint32_t>& ids() const { return m_ids; }

private:
    static const uint32_t kMaxIds = 48;
    static uint32_t Le32(const uint8_t* p)
    {
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }

    std::string m_path;
    bool m_ok = false;
    std::vector<uint32_t> m_ids;
};
