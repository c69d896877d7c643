/*
 * Checks the bitmap holder CDIB on small BMP files built in memory. Header writes the 54 header
 * bytes, the tests append palette and rows, and Load runs the result through a stream; the image
 * is then read back through iterators, whose row 0 is the top of the picture although the file
 * stores the bottom row first. The tests also cover parsing a block in place, borrowed or owned,
 * and refusing files that are cut short or ask for more than fits.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/pixels/CDIB.h"
#include "platform/io/CArrayInputStream.h"
#include "platform/core/np_memory.h"

namespace {

void Put32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = char(v >> (8 * i));
}

// Header of a version-3 bitmap; the caller appends palette and rows.
std::string Header(int w, int h, int bits, int colours, size_t dataBytes)
{
    // The string starts as 54 zero bytes, so fields not set here, such as compression, read as 0.
    // dataBytes only goes into the size field; the rows themselves are not added.
    std::string s(54, '\0');
    s[0] = 'B';
    s[1] = 'M';
    const size_t offset = 54 + size_t(colours) * 4;
    Put32(s, 2, uint32_t(offset + dataBytes));
    Put32(s, 10, uint32_t(offset));
    Put32(s, 14, 40);
    Put32(s, 18, uint32_t(w));
    Put32(s, 22, uint32_t(h));
    s[26] = 1;
    s[28] = char(bits);
    Put32(s, 46, uint32_t(colours));
    return s;
}

// The stream and often the file string end before the image is read, so the loaded CDIB has to
// hold its own copy.
int Load(CDIB& dib, const std::string& file)
{
    CArrayInputStream stream;
    stream.Open(reinterpret_cast<const unsigned char*>(file.data()), unsigned(file.size()));
    return dib.Load(stream, 0xB717945F);
}

// 3 x 2, 24 bits: rows of 9 bytes padded to 12, the bottom row first.
std::string TwentyFourBit()
{
    std::string s = Header(3, 2, 24, 0, 24);
    const uint8_t bottom[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0};
    const uint8_t top[12] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0};
    s.append(reinterpret_cast<const char*>(bottom), 12);
    s.append(reinterpret_cast<const char*>(top), 12);
    return s;
}

TEST(DIB, LoadsTwentyFourBits)
{
    CDIB dib;
    ASSERT_EQ(Load(dib, TwentyFourBit()), 1);
    // Negative because the top row lies last in memory: 12 bytes back from it is the next row
    // down.
    EXPECT_EQ(dib.m_pitch, -12);
    EXPECT_EQ(dib.m_memoryManagement, CDIB::MemoryOwned);
    EXPECT_EQ(dib.m_pPalette, nullptr);
    // The top image row is the file's last row, 12 bytes into the pixel memory.
    EXPECT_EQ(dib.m_pPixels[0], 10);
    EXPECT_EQ(dib.m_pPixels[dib.m_pitch], 1);
    EXPECT_EQ(dib.NewIterator(0, 0).Color(), 0x0C0B0Au);
    EXPECT_EQ(dib.NewIterator(2, 1).Color(), 0x090807u);
    EXPECT_EQ(dib.NewIterator(1, 0).PaletteIndex(), -1);
    unsigned char none[2];
    dib.NewIterator(0, 0).PaletteIndexesInto(none, 2);
    EXPECT_EQ(none[0], 0xFF);
    EXPECT_TRUE(dib.NewIterator(1, 1) == dib.NewIterator(1, 1));
    EXPECT_FALSE(dib.NewIterator(1, 1) == dib.NewIterator(1, 0));
    dib.Destroy();
    EXPECT_EQ(dib.m_pPixels, nullptr);
}

TEST(DIB, FourBitIndexes)
{
    // 3 x 2, 4 bits, 3 colours: rows of 2 bytes padded to 4.
    std::string s = Header(3, 2, 4, 3, 8);
    // On a little-endian machine each word lands as blue, green, red, reserved, the order a BMP
    // palette has.
    const uint32_t palette[3] = {0x00112233, 0x00445566, 0x00778899};
    s.append(reinterpret_cast<const char*>(palette), sizeof palette);
    const uint8_t rows[8] = {0x21, 0x00, 0, 0, 0x01, 0x20, 0, 0};  // bottom: 2 1 0, top: 0 1 2
    s.append(reinterpret_cast<const char*>(rows), sizeof rows);
    CDIB dib;
    ASSERT_EQ(Load(dib, s), 1);
    EXPECT_EQ(dib.m_paletteSize, 12u);
    EXPECT_EQ(dib.NewIterator(0, 0).PaletteIndex(), 0);
    EXPECT_EQ(dib.NewIterator(1, 0).PaletteIndex(), 1);
    EXPECT_EQ(dib.NewIterator(2, 0).PaletteIndex(), 2);
    EXPECT_EQ(dib.NewIterator(2, 0).Color(), 0x00778899u);
    unsigned char row[4];
    dib.NewIterator(0, 1).PaletteIndexesInto(row, 4);
    EXPECT_EQ(row[0], 2);
    EXPECT_EQ(row[1], 1);
    EXPECT_EQ(row[2], 0);
    EXPECT_EQ(row[3], 0xFF);  // past the row
    unsigned char column[2];
    // Walks down the column at x = 2, which holds 2 and then 0. It works on a const iterator,
    // whose own position must stay put.
    const CDIB::Iterator it = dib.NewIterator(2, 0);
    it.PaletteIndexesIntoTranspose(column, 2);
    EXPECT_EQ(column[0], 2);
    EXPECT_EQ(column[1], 0);
    EXPECT_EQ(it.m_y, 0);

    // The same bytes parsed in place give the same image.
    std::vector<unsigned char> block(s.begin(), s.end());
    // Nothing is copied here: the palette pointer lies inside the block, right after the 54 header
    // bytes, so block must outlive inPlace.
    CDIB inPlace(block.data(), unsigned(block.size()), CDIB::MemoryBorrowed);
    ASSERT_NE(inPlace.m_pPixels, nullptr);
    EXPECT_EQ(inPlace.m_pPalette, block.data() + 54);
    EXPECT_EQ(inPlace.NewIterator(0, 1).PaletteIndex(), 2);

    // Owned, the holder frees the block itself.
    unsigned char* owned = static_cast<unsigned char*>(np_malloc(int(s.size())));
    std::memcpy(owned, s.data(), s.size());
    CDIB holder(owned, unsigned(s.size()), CDIB::MemoryOwned);
    EXPECT_EQ(holder.NewIterator(1, 1).PaletteIndex(), 1);
}

TEST(DIB, RefusesWhatItCannotHold)
{
    const std::string good = TwentyFourBit();
    // Tries each length from 0 to 77 of the 78-byte file, through a stream and in place; a refusal
    // must leave no pixel pointer behind.
    for (size_t n = 0; n < good.size(); ++n) {
        CDIB dib;
        EXPECT_EQ(Load(dib, good.substr(0, n)), 0) << n;
        EXPECT_EQ(dib.m_pPixels, nullptr);
        std::vector<unsigned char> block(good.begin(), good.begin() + n);
        CDIB inPlace(block.data(), unsigned(n), CDIB::MemoryBorrowed);
        EXPECT_EQ(inPlace.m_pPixels, nullptr) << n;
    }
    std::string wide = good;
    Put32(wide, 18, 70000);
    CDIB dib;
    EXPECT_EQ(Load(dib, wide), 0);
    std::string bits = good;
    bits[28] = 32;
    EXPECT_EQ(Load(dib, bits), 0);
}

TEST(DIB, HeaderFields)
{
    const std::string file = Header(5, 7, 8, 0, 0);
    CArrayInputStream stream;
    stream.Open(reinterpret_cast<const unsigned char*>(file.data()), unsigned(file.size()));
    CDIB::BMPV3Info info;
    ASSERT_EQ(CDIB::ParseBMPV3Info(stream, info), 1);
    EXPECT_EQ(info.width, 5);
    EXPECT_EQ(info.height, 7);
    EXPECT_EQ(info.paletteOffset, 54u);
    EXPECT_EQ(info.paletteSize, 1024u);  // no count given: the full 8-bit palette
    std::string bitfields = Header(5, 7, 16, 0, 0);
    // Compression 3 means bit fields, and the three 4-byte colour masks count as a palette of 12
    // bytes. Parsing accepts them; CheckBMPV3Info is what turns the format down.
    Put32(bitfields, 30, 3);
    stream.Open(reinterpret_cast<const unsigned char*>(bitfields.data()), unsigned(bitfields.size()));
    ASSERT_EQ(CDIB::ParseBMPV3Info(stream, info), 1);
    EXPECT_EQ(info.paletteSize, 12u);
    uint32_t row, padded;
    EXPECT_FALSE(CDIB::CheckBMPV3Info(info, row, padded));
}

}  // namespace
