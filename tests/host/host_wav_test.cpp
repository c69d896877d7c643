/*
 * Writes a WAV file into a temporary folder through CWavWriter, then reads it back as raw bytes
 * and checks the header fields at their fixed offsets. The file is read twice, once while the
 * writer is still open and once after Close, so both states of the header are covered. A second
 * test covers a path that cannot be opened.
 */
#include "host/CWavWriter.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace {

// The uint8_t cast comes first because char may be signed: 0xAC, the high byte of 44100, would
// otherwise widen to 0xFFFFFFAC and spoil the upper bits.
uint32_t Le32(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

uint32_t Le16(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8;
}

}  // namespace

TEST(HostWav, HeaderIsValidFromTheStartAndPatchedOnClose) {
    TempDir dir;
    const std::string path = dir.file("a.wav");
    CWavWriter wav;
    std::string error;
    ASSERT_TRUE(wav.Open(path, error)) << error;
    const std::string empty = TempDir::read(path);
    // Fatal, since the reads below index up to byte 43.
    ASSERT_EQ(empty.size(), 44u);
    EXPECT_EQ(empty.substr(0, 4), "RIFF");
    // 44 header bytes less the 8 of the tag and this size field.
    EXPECT_EQ(Le32(empty, 4), 36u);
    EXPECT_EQ(empty.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le32(empty, 40), 0u);

    // The format arrives before the data and replaces the header's.
    EXPECT_TRUE(wav.SetFormat(16, 1, 22050));
    const unsigned char samples[5] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(wav.Write(samples, sizeof(samples)));
    // Once data is written another format cannot apply to it.
    EXPECT_FALSE(wav.SetFormat(16, 2, 44100));
    EXPECT_TRUE(wav.SetFormat(16, 1, 22050));
    ASSERT_TRUE(wav.Close());

    const std::string bytes = TempDir::read(path);
    ASSERT_EQ(bytes.size(), 44u + 5u + 1u);  // odd data gets its pad byte
    // Unlike the data size, the RIFF size counts the pad: 42.
    EXPECT_EQ(Le32(bytes, 4), 36u + 5u + 1u);
    EXPECT_EQ(Le32(bytes, 16), 16u);
    EXPECT_EQ(Le16(bytes, 20), 1u);        // PCM
    EXPECT_EQ(Le16(bytes, 22), 1u);        // channels
    EXPECT_EQ(Le32(bytes, 24), 22050u);    // rate
    // 22050 frames of 1 channel at 2 bytes each.
    EXPECT_EQ(Le32(bytes, 28), 44100u);    // bytes per second
    EXPECT_EQ(Le16(bytes, 32), 2u);        // block align
    EXPECT_EQ(Le16(bytes, 34), 16u);       // bits
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(Le32(bytes, 40), 5u);        // the pad is not data
    EXPECT_EQ(bytes.substr(44, 5), std::string("\x01\x02\x03\x04\x05", 5));
    EXPECT_EQ(bytes[49], '\0');
}

TEST(HostWav, UnwritablePathFails) {
    TempDir dir;
    CWavWriter wav;
    std::string error;
    EXPECT_FALSE(wav.Open(dir.file("no/such/folder/a.wav"), error));
    EXPECT_NE(error.find("a.wav"), std::string::npos);
    EXPECT_FALSE(wav.Write("ab", 2));
}
