/*
 * Checks pixel format names, constant colours, conversions between formats, and the loading of
 * palettes from a byte stream. Conversions are exercised at three levels: widening into four
 * fixed-point channels, packing into a 16-bit or 32-bit value, and a general call that stores the
 * result and returns whether it could. Sample pixels are built as raw bytes tagged with a format,
 * so one table can feed many formats through the same calls. Palette tests assemble chunk streams
 * in memory and load them repeatedly into one object, which shows that a new load replaces the old
 * contents.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/pixels/CColor.h"
#include "graphics/pixels/CRSBFrag.h"
#include "platform/io/CArrayInputStream.h"

namespace {

TEST(Color, FormatNames)
{
    const struct { ColorFormat f; const char* name; } cases[] = {
        {0, "unknown"}, {ColorFormat_R5G6B5, "r5g6b5"}, {ColorFormat_X14R6G6B6, "x14r6g6b6"},
        {ColorFormat_A8B8G8R8, "a8b8g8r8"}, {ColorFormat_RGBA_Fixed, "rgba_fixed"},
        {ColorFormat_P16A8R8G8B8, "p16a8r8g8b8"}, {ColorFormat_P256X8R8G8B8, "p256x8r8g8b8"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CColor::GetFormatStr(c.f), c.name);
    // A depth format has no name in the colour class and yields null, whereas format 0 yields the
    // text "unknown". Callers have to check for null before printing. The buffer class below
    // answers for colours and for the two depth formats.
    EXPECT_EQ(CColor::GetFormatStr(RSBFormat_Z16), nullptr);
    EXPECT_EQ(CColor::GetFormatStr(0x00021303), nullptr);
    EXPECT_STREQ(CRSBFrag::GetFormatStr(RSBFormat_Z16), "z16");
    EXPECT_STREQ(CRSBFrag::GetFormatStr(RSBFormat_Z32), "z32");
    EXPECT_STREQ(CRSBFrag::GetFormatStr(ColorFormat_A8R8G8B8), "a8r8g8b8");
    EXPECT_EQ(CRSBFrag::GetFormatStr(RSBFormat_S8), nullptr);
}

// The constant pixels: the given examples, and every mixed colour is the union
// of its primaries.
template <class H>
void ExpectMixes(const char* name)
{
    EXPECT_EQ(H::Cyan, H::Green | H::Blue) << name;
    EXPECT_EQ(H::Magenta, H::Red | H::Blue) << name;
    EXPECT_EQ(H::Yellow, H::Red | H::Green) << name;
    EXPECT_EQ(H::White, H::Red | H::Green | H::Blue) << name;
    // Black is the AND of the primaries because bits set in all three, such as alpha, must
    // survive. In R4G4B4A4 that leaves 0x000F, not zero.
    EXPECT_EQ(H::Black, H::Red & H::Green & H::Blue) << name;
}

TEST(Color, ConstantPixels)
{
    EXPECT_EQ(Color_R5G6B5_t::Red, 0xF800);
    EXPECT_EQ(Color_A1R5G5B5_t::Black, 0x8000);
    EXPECT_EQ(Color_R4G4B4A4_t::Black, 0x000F);
    // Blue sits in the low byte here, while in B8G8R8 below red does, so the channel order can't
    // be inferred from one format to the next.
    EXPECT_EQ(Color_B8G8R8A8_t::Blue, 0xFF0000FFu);
    EXPECT_EQ(Color_X8R8G8B8_t::Black, 0xFF000000u);
    EXPECT_EQ(Color_X14R6G6B6_t::White, 0x0003FFFFu);
    EXPECT_EQ(Color_B8G8R8_t::Red, 0x000000FFu);
    ExpectMixes<Color_R5G6B5_t>("r5g6b5");
    ExpectMixes<Color_B5G6R5_t>("b5g6r5");
    ExpectMixes<Color_A1R5G5B5_t>("a1r5g5b5");
    ExpectMixes<Color_R5G5B5A1_t>("r5g5b5a1");
    ExpectMixes<Color_A4R4G4B4_t>("a4r4g4b4");
    ExpectMixes<Color_R4G4B4A4_t>("r4g4b4a4");
    ExpectMixes<Color_X14R6G6B6_t>("x14r6g6b6");
    ExpectMixes<Color_R8G8B8_t>("r8g8b8");
    ExpectMixes<Color_B8G8R8_t>("b8g8r8");
    ExpectMixes<Color_X8R8G8B8_t>("x8r8g8b8");
    ExpectMixes<Color_A8R8G8B8_t>("a8r8g8b8");
    ExpectMixes<Color_B8G8R8A8_t>("b8g8r8a8");
    ExpectMixes<Color_R8G8B8A8_t>("r8g8b8a8");
    ExpectMixes<Color_A8B8G8R8_t>("a8b8g8r8");
    // Full intensity in the fixed constants is 0x10000, that is 1.0 with 16 fraction bits. Widened
    // pixels stop at 0xFFFF instead.
    EXPECT_EQ(Color_ARGB_fixed_t::m_magentaf.r, 0x10000);
    EXPECT_EQ(Color_ARGB_fixed_t::m_magentaf.g, 0);
    EXPECT_EQ(Color_ARGB_fixed_t::m_blackf.a, 0x10000);
    EXPECT_EQ(Color_RGBA_fixed_t::m_yellowf2.g, 0x10000);
    EXPECT_EQ(Color_RGBA_fixed_t::m_yellowf2.b, 0);
}

// Sixteen bytes hold the largest sample, four 32-bit fixed channels. Smaller pixels use the first
// bytes and leave the rest zero.
struct Pixel {
    ColorFormat format;
    uint8_t bytes[16];
};

Pixel P16(ColorFormat f, uint16_t v)
{
    Pixel p{f, {}};
    // Copying the value's bytes keeps the host's byte order, as a pixel in memory would have it.
    std::memcpy(p.bytes, &v, 2);
    return p;
}

Pixel P32(ColorFormat f, uint32_t v)
{
    Pixel p{f, {}};
    std::memcpy(p.bytes, &v, 4);
    return p;
}

// The words go in storage order, so the first is alpha for ARGB_Fixed but red for RGBA_Fixed. That
// is why 1, 2, 3, 4 reads back as alpha 1 in one and alpha 4 in the other.
Pixel PFixed(ColorFormat f, int32_t w0, int32_t w1, int32_t w2, int32_t w3)
{
    Pixel p{f, {}};
    const int32_t w[4] = {w0, w1, w2, w3};
    std::memcpy(p.bytes, w, sizeof w);
    return p;
}

TEST(Color, WideningIntoFixedColours)
{
    // A channel is first widened to 8 bits, then multiplied by 257 to repeat the byte: 0x12
    // becomes 0x1212 and 0xFF becomes 0xFFFF. In B5G6R5 the low five bits are red, so 0x11 gives
    // 0x89 and then 0x8989. Formats without alpha report 0xFFFF, and the stored top byte of
    // X8R8G8B8 is ignored. With A1R5G5B5 a clear top bit gives alpha 0.
    const struct {
        Pixel pixel;
        int32_t a, r, g, b;
    } cases[] = {
        {P16(ColorFormat_R5G6B5, 0xFFFF), 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
        {P16(ColorFormat_R5G6B5, 0x0000), 0xFFFF, 0, 0, 0},
        // The 6-bit green: 0x20 widens to 0x84.
        {P16(ColorFormat_R5G6B5, 0x20 << 5), 0xFFFF, 0, 0x84 * 257, 0},
        {P16(ColorFormat_B5G6R5, 0x0011), 0xFFFF, ((0x11 << 3) | 1) * 257, 0, 0},
        {P16(ColorFormat_A1R5G5B5, 0x7C00), 0, 0xFFFF, 0, 0},
        {P16(ColorFormat_R5G5B5A1, 0x0001 | (0x10 << 1)), 0xFFFF, 0, 0, 0x80 * 257},
        {P16(ColorFormat_A4R4G4B4, 0x8421), 0x8888, 0x4444, 0x2222, 0x1111},
        {P16(ColorFormat_R4G4B4A4, 0x8421), 0x1111, 0x8888, 0x4444, 0x2222},
        {P32(ColorFormat_X14R6G6B6, 0x21 << 12), 0xFFFF, ((0x21 << 2) | 1) * 257, 0, 0},
        {P32(ColorFormat_R8G8B8, 0x00123456), 0xFFFF, 0x1212, 0x3434, 0x5656},
        {P32(ColorFormat_X8R8G8B8, 0x00123456), 0xFFFF, 0x1212, 0x3434, 0x5656},
        {P32(ColorFormat_A8R8G8B8, 0x80123456), 0x8080, 0x1212, 0x3434, 0x5656},
        {P32(ColorFormat_A8B8G8R8, 0x80123456), 0x8080, 0x5656, 0x3434, 0x1212},
        {PFixed(ColorFormat_ARGB_Fixed, 1, 2, 3, 4), 1, 2, 3, 4},
        {PFixed(ColorFormat_RGBA_Fixed, 1, 2, 3, 4), 4, 1, 2, 3},
    };
    for (const auto& c : cases) {
        // No row expects -1, so a channel that Make fails to write shows up as a mismatch.
        Color_ARGB_fixed f{-1, -1, -1, -1};
        f.Make(c.pixel.format, c.pixel.bytes);
        EXPECT_EQ(f.a, c.a) << std::hex << c.pixel.format;
        EXPECT_EQ(f.r, c.r) << std::hex << c.pixel.format;
        EXPECT_EQ(f.g, c.g) << std::hex << c.pixel.format;
        EXPECT_EQ(f.b, c.b) << std::hex << c.pixel.format;
    }
    // Formats it does not read leave the colour alone.
    for (ColorFormat f : {ColorFormat(ColorFormat_B8G8R8), ColorFormat(ColorFormat_B8G8R8A8), ColorFormat(ColorFormat_P256X8R8G8B8), ColorFormat(0)}) {
        Color_ARGB_fixed c{7, 7, 7, 7};
        // All bits set, so a format that was read by mistake would give large channels and the sum
        // would no longer be 4 * 7 = 28.
        const uint32_t px = 0xFFFFFFFF;
        c.Make(f, &px);
        EXPECT_EQ(c.a + c.r + c.g + c.b, 28);
    }
}

TEST(Color, PackedConversions)
{
    const Pixel white = PFixed(ColorFormat_ARGB_Fixed, 0x10000, 0x10000, 0x10000, 0x10000);
    // Values outside 0 to 1.0 are clamped: -1 becomes 0 and 0x20000 becomes 0xFF. The blue 0x8000
    // becomes 0x80 in 8 bits and 0x10 in 5 bits, which gives 0x07F0 in r5g6b5.
    const Pixel negative = PFixed(ColorFormat_ARGB_Fixed, -5, -1, 0x20000, 0x8000);
    const Pixel rgba = PFixed(ColorFormat_RGBA_Fixed, 0xFFFF, 0, 0x100, 0x8000);
    // Narrowing drops low bits without rounding: AB, CD, EF become 0x15, 0x33, 0x1D, which pack to
    // 0xAE7D.
    const Pixel x8 = P32(ColorFormat_X8R8G8B8, 0x12ABCDEF);
    const Pixel a8 = P32(ColorFormat_A8R8G8B8, 0x12ABCDEF);
    const Pixel a8b8 = P32(ColorFormat_A8B8G8R8, 0x12ABCDEF);
    const Pixel rgb = P32(ColorFormat_R8G8B8, 0x00F0E0D0);
    const Pixel x14 = P32(ColorFormat_X14R6G6B6, 0x3F03F);
    // The packed functions return 0 for a source they don't handle, which looks the same as a
    // genuine zero pixel. A caller that must tell them apart needs Convert and its return value.
    const Pixel unhandled = P16(ColorFormat_R4G4B4A4, 0xFFFF);
    const struct {
        Pixel p;
        uint32_t r5g6b5, x8r8g8b8, a8r8g8b8, a8b8g8r8;
    } cases[] = {
        {white, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
        {negative, 0x07F0, 0xFF00FF80, 0x0000FF80, 0x0080FF00},
        {rgba, 0xF800, 0xFFFF0001, 0x80FF0001, 0x800100FF},
        // x8r8g8b8 keeps its stored top byte only when unchanged.
        {x8, 0xAE7D, 0x12ABCDEF, 0xFFABCDEF, 0xFFEFCDAB},
        {a8, 0xAE7D, 0xFFABCDEF, 0x12ABCDEF, 0x12EFCDAB},
        {a8b8, 0xEE75, 0xFFEFCDAB, 0x12EFCDAB, 0x12ABCDEF},
        {rgb, 0xF71A, 0xFFF0E0D0, 0xFFF0E0D0, 0xFFD0E0F0},
        {x14, 0xF81F, 0xFFFF00FF, 0xFFFF00FF, 0xFFFF00FF},
        {P16(ColorFormat_R5G6B5, 0x1234), 0x1234, 0xFF1046A5, 0xFF1046A5, 0xFFA54610},
        {unhandled, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CColor::ConvertTo_R5G6B5(c.p.format, c.p.bytes), c.r5g6b5) << std::hex << c.p.format;
        EXPECT_EQ(CColor::ConvertTo_X8R8G8B8(c.p.format, c.p.bytes), c.x8r8g8b8) << std::hex << c.p.format;
        EXPECT_EQ(CColor::ConvertTo_A8R8G8B8(c.p.format, c.p.bytes), c.a8r8g8b8) << std::hex << c.p.format;
        EXPECT_EQ(CColor::ConvertTo_A8B8G8R8(c.p.format, c.p.bytes), c.a8b8g8r8) << std::hex << c.p.format;
    }
}

TEST(Color, ConvertStoresOrRefuses)
{
    const uint32_t a8 = 0x80FF0000;
    uint8_t out[16];
    // The filler byte shows how far a store reaches, and later that a refused conversion stored
    // nothing.
    std::memset(out, 0xCC, sizeof out);
    ASSERT_EQ(CColor::Convert(ColorFormat_A8R8G8B8, &a8, ColorFormat_R5G6B5, out), 1);
    // The expected bytes 0x00, 0xF8 are the value 0xF800 with its low byte first, so this check
    // assumes a little-endian host.
    EXPECT_EQ(out[0], 0x00);
    EXPECT_EQ(out[1], 0xF8);
    EXPECT_EQ(out[2], 0xCC);  // a 16-bit store
    ASSERT_EQ(CColor::Convert(ColorFormat_A8R8G8B8, &a8, ColorFormat_A8B8G8R8, out), 1);
    uint32_t w;
    // The buffer is a byte array, so the word is copied out rather than read through a cast
    // pointer.
    std::memcpy(&w, out, 4);
    EXPECT_EQ(w, 0x800000FFu);
    Color_ARGB_fixed f;
    ASSERT_EQ(CColor::Convert(ColorFormat_A8R8G8B8, &a8, ColorFormat_ARGB_Fixed, &f), 1);
    EXPECT_EQ(f.a, 0x8080);
    // A 4-bit source is read by the fixed colour only.
    const uint16_t r4 = 0xF00F;
    // Red is the top four bits, 0xF, which widens to 0xFFFF. The same source is refused below when
    // the destination is a packed format.
    ASSERT_EQ(CColor::Convert(ColorFormat_R4G4B4A4, &r4, ColorFormat_ARGB_Fixed, &f), 1);
    EXPECT_EQ(f.r, 0xFFFF);

    // Unhandled destinations and sources write nothing and report it.
    std::memset(out, 0xCC, sizeof out);
    EXPECT_EQ(CColor::Convert(ColorFormat_A8R8G8B8, &a8, ColorFormat_R4G4B4A4, out), 0);
    EXPECT_EQ(CColor::Convert(ColorFormat_R4G4B4A4, &r4, ColorFormat_R5G6B5, out), 0);
    EXPECT_EQ(CColor::Convert(ColorFormat_P256X8R8G8B8, &r4, ColorFormat_A8R8G8B8, out), 0);
    EXPECT_EQ(CColor::Convert(ColorFormat_B8G8R8, &a8, ColorFormat_ARGB_Fixed, out), 0);
    for (uint8_t b : out)
        EXPECT_EQ(b, 0xCC);
}

TEST(Color, DepthValuesThroughTheBufferConversions)
{
    // The top bit is set and the four bytes differ, so sign changes, shifts and byte swaps would
    // all be visible.
    const uint32_t z = 0xA1B2C3D4;
    EXPECT_EQ(CRSBFrag::ConvertTo_A8R8G8B8(RSBFormat_Z32, &z), z);
    EXPECT_EQ(CRSBFrag::ConvertTo_X8R8G8B8(RSBFormat_Z32, &z), z);
    // The 16-bit result is the upper half of the depth value, not a colour conversion.
    EXPECT_EQ(CRSBFrag::ConvertTo_R5G6B5(RSBFormat_Z32, &z), 0xA1B2u);
    EXPECT_EQ(RSBFrag_Z32_t::Make(RSBFormat_Z32, &z), z);
    // A colour source is not turned into depth. It gives 0, which is also a legal depth value.
    EXPECT_EQ(RSBFrag_Z32_t::Make(ColorFormat_A8R8G8B8, &z), 0u);
    Color_ARGB_fixed f;
    ASSERT_EQ(CRSBFrag::Convert(RSBFormat_Z32, &z, ColorFormat_ARGB_Fixed, &f), 1);
    // The depth word is copied whole into the channel and is not scaled. Since its top bit is set,
    // the channel reads as negative.
    EXPECT_EQ(f.a, int32_t(z));
    EXPECT_EQ(f.b, int32_t(z));
    uint32_t out = 0;
    // Red and blue trade places: A1 B2 C3 D4 becomes A1 D4 C3 B2. The opposite direction is
    // refused below, although CColor::Convert accepts that pair.
    ASSERT_EQ(CRSBFrag::Convert(ColorFormat_A8B8G8R8, &z, ColorFormat_A8R8G8B8, &out), 1);
    EXPECT_EQ(out, 0xA1D4C3B2u);
    EXPECT_EQ(CRSBFrag::Convert(ColorFormat_A8R8G8B8, &z, ColorFormat_A8B8G8R8, &out), 0);
}

// ---------------------------------------------------------------------------
// Palettes

std::string Chunk(const char* type, const std::string& body)
{
    std::string s;
    // The length counts the body alone, without the four type letters or the four trailing bytes,
    // so a chunk takes 12 bytes more than its body. It is written high byte first, whatever the
    // host's order.
    const uint32_t n = uint32_t(body.size());
    s += char(n >> 24);
    s += char(n >> 16);
    s += char(n >> 8);
    s += char(n);
    s += type;
    s += body;
    s += std::string(4, '\x5A');  // CRC, not checked
    return s;
}

// The length comes from the string's size, so zero bytes inside the data are kept. The stream
// exists just for this call, and the result of Load is passed on.
int LoadPalette(Color_Palette& p, const std::string& bytes, uint32_t mime)
{
    CArrayInputStream stream;
    stream.Open(reinterpret_cast<const unsigned char*>(bytes.data()), unsigned(bytes.size()));
    return p.Load(stream, mime);
}

// Three entries of red, green and blue, one byte each.
const std::string kNine("\x10\x20\x30\x40\x50\x60\x70\x80\x90", 9);

TEST(Palette, PngChunks)
{
    Color_Palette p;
    EXPECT_EQ(p.GetClassId(), 0xA6EFB9A2u);
    ASSERT_EQ(LoadPalette(p, Chunk("PLTE", kNine), Color_Palette::MimePNGChunks), 1);
    ASSERT_EQ(p.m_count, 3u);
    EXPECT_EQ(p.m_format, ColorFormat_A8R8G8B8);
    EXPECT_EQ(p.m_pEntries[0], 0xFF102030u);
    EXPECT_EQ(p.m_pEntries[2], 0xFF708090u);

    // Alpha bytes apply to entries in order. With one byte given, entry 0 gets 0x40 and the others
    // keep 0xFF.
    ASSERT_EQ(LoadPalette(p, Chunk("PLTE", kNine) + Chunk("tRNS", std::string("\x40", 1)),
                          Color_Palette::MimePNGChunks), 1);
    EXPECT_EQ(p.m_pEntries[0], 0x40102030u);
    EXPECT_EQ(p.m_pEntries[1], 0xFF405060u);
    EXPECT_EQ(p.m_pEntries[2], 0xFF708090u);
    // Alpha bytes beyond the entries are passed over.
    ASSERT_EQ(LoadPalette(p, Chunk("PLTE", kNine) + Chunk("tRNS", std::string("\x01\x02\x03\x04\x05", 5)),
                          Color_Palette::MimePNGChunks), 1);
    EXPECT_EQ(p.m_pEntries[2], 0x03708090u);

    // A palette chunk built from kNine is 21 bytes long: 8 of header, 9 of body, 4 at the end.
    // Cutting at 10 stops inside the body and at 18 inside the trailing bytes, and both must fail.
    // A body of 8 bytes is no multiple of three. A transparency chunk can't come first, and an
    // IEND chunk after the palette is refused too, though a stream that simply ends there loads.
    const std::string failures[] = {
        Chunk("PLTE", kNine) + Chunk("IEND", ""),
        Chunk("PLTE", kNine.substr(0, 8)),
        Chunk("tRNS", kNine),
        Chunk("PLTE", kNine).substr(0, 10),
        Chunk("PLTE", kNine).substr(0, 18),
        Chunk("PLTE", kNine) + Chunk("tRNS", std::string("\x40", 1)).substr(0, 9),
        std::string("\x7F\xFF\xFF\xFFPLTE", 8),  // longer than the stream
        "",
    };
    // The palette still holds three entries from the last good load, so the first pass also proves
    // that a failed load clears old contents.
    for (const std::string& f : failures) {
        EXPECT_EQ(LoadPalette(p, f, Color_Palette::MimePNGChunks), 0) << f.size();
        EXPECT_EQ(p.m_count, 0u);
        EXPECT_EQ(p.m_pEntries, nullptr);
        EXPECT_EQ(p.m_format, 0u);
    }
}

TEST(Palette, RawWords)
{
    Color_Palette p;
    // Four bytes make one entry, lowest byte first, and the fourth is replaced by 0xFF: both 0x00
    // and 0x77 vanish. Ten bytes give two entries and the last two are ignored. The explicit
    // length is needed because the data contains a zero byte.
    ASSERT_EQ(LoadPalette(p, std::string("\x01\x02\x03\x00\x04\x05\x06\x77\x09\x09", 10), Color_Palette::MimeRawWords),
              1);
    ASSERT_EQ(p.m_count, 2u);
    EXPECT_EQ(p.m_pEntries[0], 0xFF030201u);
    EXPECT_EQ(p.m_pEntries[1], 0xFF060504u);
    // A stream with nothing left (and no error) gives an empty palette.
    const unsigned char word[4] = {1, 2, 3, 4};
    CArrayInputStream drained;
    drained.Open(word, 4);
    // Skipping exactly to the end uses the data up without a failed read. The format is still set
    // afterwards, which distinguishes an empty palette from a failed load, where it is 0.
    drained.Skip(4);
    ASSERT_EQ(p.Load(drained, Color_Palette::MimeRawWords), 1);
    EXPECT_EQ(p.m_count, 0u);
    EXPECT_EQ(p.m_format, ColorFormat_A8R8G8B8);
    // The bytes would form a valid entry, so the refusal is due to the unknown type value.
    EXPECT_EQ(LoadPalette(p, "\x01\x02\x03\x04", 0x12345678), 0);
    p.Destroy();
    // Destroying an already destroyed palette must be harmless, so Destroy can't rely on entries
    // being present.
    p.Destroy();
}

}  // namespace
