// Damaged pack records whose sizes ask for more memory than they could fill: they
// fail before anything of that size is allocated.
#include "support/LargestAllocation.h"
#include "support/PackFixture.h"

#include "platform/io/CInputStream.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/resource/CBinary.h"

#include <random>
#include <string>

namespace {

class PackLimits : public PackFixture {};

std::string Noise(size_t n) {
    std::mt19937 rng(7);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
}

bool Loads(CBigFileReader& reader, uint32_t handle) {
    CInputStream in;
    if (!reader.GetStream(static_cast<int>(handle), in)) return false;
    CBinary bytes;
    return bytes.Load(in, 0) == 1;
}

TEST_F(PackLimits, InflatedSizeWithinTheRatioButBeyondTheLimitIsRefused) {
    // Noise does not compress: about 24 KB packed, so a claim of 1000 times that
    // (24 MB) passes the deflate ratio and must still not be allocated.
    m_dir.write("noise.bin", Noise(24 << 10));
    const std::string good = Build("metadata off\nresource 1 CBinary zlib file=noise.bin\n");
    const uint32_t record = RecordAt(good, 0);
    const uint32_t packed = U32(good, record + 8);
    ASSERT_GT(packed, 20u << 10);

    {
        CBigFileReader reader;
        ASSERT_EQ(reader.Open(Write(good).c_str()), 1);
        EXPECT_TRUE(Loads(reader, 1));
    }
    std::string damaged = good;
    PutU32(damaged, record + 4, packed * 1000);
    CBigFileReader reader;
    ASSERT_EQ(reader.Open(Write(damaged, "damaged.big").c_str()), 1);
    LargestAllocation largest;
    EXPECT_FALSE(Loads(reader, 1));
    EXPECT_LT(largest.Bytes(), 1 << 20);
}

}  // namespace
