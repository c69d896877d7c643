// libFuzzer's mutator for the PNG targets: libFuzzer's own mutations, then every
// chunk CRC recomputed, so that mutated headers, palettes, transparency and image
// data reach the decoders instead of stopping at libpng's CRC check. Linked into
// a target by listing this file among its sources.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "support/ChecksumRepair.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    using namespace checksum_repair;
    std::minstd_rand rng(seed);
    const unsigned choice = rng() % 8;
    // One mutation in eight keeps whatever CRCs it leaves, so that the checks
    // and the failures behind them stay covered.
    if (choice == 0 || size <= kPngSignature)
        return LLVMFuzzerMutate(data, size, maxSize);
    if (choice <= 3) {
        // One chunk's body alone, its length field following the new size: the
        // rest of the file keeps its structure.
        std::vector<PngChunk> chunks;
        ForEachPngChunk(data, size, [&chunks](const PngChunk& c) {
            if (c.length > 0)
                chunks.push_back(c);
        });
        if (!chunks.empty()) {
            const PngChunk c = chunks[rng() % chunks.size()];
            const size_t body = c.offset + kPngChunkHead;
            const size_t after = body + c.length;
            const std::vector<uint8_t> tail(data + after, data + size);
            const size_t length = LLVMFuzzerMutate(data + body, c.length, maxSize - (size - c.length));
            std::memcpy(data + body + length, tail.data(), tail.size());
            PutBe32(data + c.offset, uint32_t(length));
            const size_t newSize = size - c.length + length;
            RepairPngCrcs(data, newSize);
            return newSize;
        }
    }
    const size_t newSize = LLVMFuzzerMutate(data, size, maxSize);
    RepairPngCrcs(data, newSize);
    return newSize;
}
