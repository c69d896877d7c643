// libFuzzer's mutator for the Ogg target: libFuzzer's own mutations, then the
// checksum of every complete page recomputed, so that mutated pages reach the
// Vorbis headers and packets instead of being dropped by the page check. Linked
// into a target by listing this file among its sources.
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
    // One mutation in eight keeps whatever checksums it leaves, so that the
    // check and the resynchronising behind it stay covered.
    if (choice == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    if (choice <= 3) {
        // One page's body alone, at its own length (the segment table still
        // describes it): the page boundaries stay where they are.
        std::vector<OggPage> pages;
        ForEachOggPage(data, size, [&pages](const OggPage& p) {
            if (p.bodyLength > 0)
                pages.push_back(p);
        });
        if (!pages.empty()) {
            const OggPage p = pages[rng() % pages.size()];
            std::vector<uint8_t> body(data + p.body, data + p.body + p.bodyLength);
            const size_t kept = LLVMFuzzerMutate(body.data(), body.size(), body.size());
            std::memcpy(data + p.body, body.data(), kept);
            RepairOggPage(data, p);
            return size;
        }
    }
    const size_t newSize = LLVMFuzzerMutate(data, size, maxSize);
    RepairOggPages(data, newSize);
    return newSize;
}
