// The MT19937 generator, the seeded bit source and CRC-32.
#include "platform/resource/CCrc32.h"
#include "platform/resource/CRandGen.h"
#include "support/BareApp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(RandGenTest, ReferenceSequence) {
    CRandGen gen;
    gen.Seed(5489);
    EXPECT_EQ(gen.Generate(), 3499211612u);
    EXPECT_EQ(gen.Generate(), 581869302u);
    // Across the first regeneration of the state.
    gen.Seed(5489);
    uint32_t v = 0;
    for (int i = 0; i < 10000; ++i) v = gen.Generate();
    EXPECT_EQ(v, 4123659995u);
}

TEST(RandGenTest, Ranges) {
    CRandGen gen;
    gen.Seed(1);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(gen.GetRandRange(3, 3), 3u);
        EXPECT_EQ(gen.GetRand(1), 0u);
        const uint32_t r = gen.GetRandRange(10, 12);
        EXPECT_GE(r, 10u);
        EXPECT_LE(r, 12u);
        EXPECT_LT(gen.GetRand(7), 7u);
    }
    // The full unsigned span: every value is possible.
    gen.GetRandRange(0, 0xFFFFFFFEu);
}

TEST(RandGenTest, SingletonsEnterTheApplicationsTable) {
    BareApp* app = new BareApp();
    ASSERT_EQ(InstallBareApp(app), 1);
    CRandGen* gen = CRandGen::GetInstance();
    EXPECT_EQ(CRandGen::GetInstance(), gen);
    EXPECT_EQ(CSingleton::GetFromSingletonTable(SINGLETON_RAND_GEN), gen);
    CCrc32* crc = CCrc32::GetInstance();
    EXPECT_EQ(CCrc32::GetInstance(), crc);
    delete gen;
    EXPECT_EQ(CSingleton::GetFromSingletonTable(SINGLETON_RAND_GEN), nullptr);
    RemoveBareApp(app);  // deletes the CRC singleton with the table
}

TEST(SyncRandTest, SamplesFromTheSeedBits) {
    CSyncRand r;
    const unsigned char ab = 0xAB;
    ASSERT_EQ(r.SetSeed(&ab, 1, 4), 1);
    const uint16_t expected[] = {0xB, 0xA, 0xB, 0xA};
    for (uint16_t e : expected) EXPECT_EQ(r.GetNextSample(), e);

    const unsigned char two[] = {0x12, 0x34};
    ASSERT_EQ(r.SetSeed(two, 2, 12), 1);
    EXPECT_EQ(r.GetNextSample(), 0x124);
    // 12 more bits: the rest of the seed, then its start again.
    EXPECT_EQ(r.GetNextSample(), 0x312);

    // A position past the seed wraps instead of reading beyond it.
    r.SetBitPos(500);
    EXPECT_EQ(r.GetNextSample(), 0x124);
}

TEST(SyncRandTest, ValuesWithoutModuloBias) {
    // 2-bit samples 0, 1, 2, 3 in turn from the bits of 0xE4 (low bits first).
    const unsigned char seed = 0xE4;
    CSyncRand r;
    ASSERT_EQ(r.SetSeed(&seed, 1, 2), 1);
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) seen.push_back(r.GetValue(3));
    // Sample 3 is rejected and the next one drawn; the others are returned as drawn.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST(Crc32Test, CheckValues) {
    CCrc32 crc;
    const struct {
        const char* text;
        uint32_t value;
    } cases[] = {{"123456789", 0xFC891918u}, {"abc", 0x648CBB73u}, {"", 0u}};
    for (const auto& c : cases)
        EXPECT_EQ(crc.Crc32(reinterpret_cast<const unsigned char*>(c.text), static_cast<uint32_t>(std::strlen(c.text))),
                  c.value)
            << c.text;
    EXPECT_EQ(crc.Crc32(nullptr, 0), 0u);
}

}  // namespace
