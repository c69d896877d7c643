// Writes the seed corpus of one fuzz target: small, valid inputs of each form the
// reader takes, made with the pack builder, the sound synthesiser, libpng's write
// side and a few lines of byte layout. The fuzzer mutates from these.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/mkpack/PackBuilder.h"
#include "tools/mksound/SoundSynth.h"

namespace {

// Looks up the target's name in a table of writer functions and lets the one found fill the output
// directory. The writers build each input in memory as a byte vector, from byte layouts, libpng,
// zlib or the pack and sound tools, and hand it to a shared Corpus that stores it as a file.
// Failure travels back as false through every level, so the first seed that can't be made or
// written ends the run with a non-zero exit code.
typedef std::vector<uint8_t> Bytes;

// Writes files into dir, which must already exist because fopen creates no directories. A name
// used twice overwrites the earlier file.
struct Corpus {
    std::string dir;
    int count = 0;
    bool Add(const std::string& name, const Bytes& bytes)
    {
        const std::string path = dir + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr)
            return false;
        // An empty seed is valid and leaves an empty file; the test also keeps a possibly null
        // data() away from fwrite.
        bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        // Buffered bytes may reach the disk only on closing, so the result of fclose counts too.
        // The &= closes the file even after a short write, where && would skip the call.
        ok &= std::fclose(f) == 0;
        ++count;
        return ok;
    }
    bool Add(const std::string& name, const std::string& text) { return Add(name, Bytes(text.begin(), text.end())); }
};

// Low byte first, the order BMP and TGA headers use: 0x1234 is stored as 34 12. Bits above the
// 16th are dropped.
void Put16(Bytes& b, unsigned v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// Also low byte first: 54 is stored as 36 00 00 00.
void Put32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// ---------------------------------------------------------------------------
// PNG

struct PngShape {
    // The shape table fills these by position, so the order of the fields matters. depth is bits
    // per channel, or per index for a palette image.
    int width, height, depth, type;
    bool interlace = false;
    // Must be 1 to 255 for an 8-bit palette image, because MakePng takes indices modulo this count
    // cut to one byte.
    int paletteEntries = 0;
    int transEntries = 0;  // palette alpha entries
    // For images without a palette: marks one colour, rather than palette entries, as transparent.
    bool transColor = false;
};

// libpng calls this repeatedly with pieces of the file, so it appends. The io pointer is the Bytes
// passed to png_set_write_fn.
void PngWriteToVector(png_structp png, png_bytep data, png_size_t n)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// A vector has nothing to flush, but the function has to exist: given a null one, libpng falls
// back to a default that treats the io pointer as a FILE.
void PngFlush(png_structp) {}

// No C++ object lives in this frame: libpng may longjmp out of it.
bool WritePngRaw(const PngShape* s, const uint8_t* rows, size_t rowBytes, const png_color* palette,
                 const uint8_t* trans, Bytes* out)
{
    // With null handlers libpng reports errors to stderr and then jumps to the setjmp point below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    // Any libpng error after this line comes back here with a non-zero value and is cleaned up in
    // one place. Both pointers are set before setjmp and not changed after it, so they still hold
    // their values after the jump. A null info is accepted by the destroy call.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, PngWriteToVector, PngFlush);
    png_set_IHDR(png, info, s->width, s->height, s->depth, s->type,
                 s->interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // PLTE has to be set before the palette's tRNS, whose entries refer to it.
    if (s->paletteEntries > 0)
        png_set_PLTE(png, info, palette, s->paletteEntries);
    if (s->transEntries > 0)
        png_set_tRNS(png, info, trans, s->transEntries, nullptr);
    if (s->transColor) {
        // Sample value 1 in every channel is the transparent one; grey images use the gray member
        // and RGB images the other three.
        png_color_16 c{};
        c.red = c.green = c.blue = c.gray = 1;
        png_set_tRNS(png, info, nullptr, 0, &c);
    }
    png_write_info(png, info);
    // Adam7 gives seven passes. The full set of rows is handed over in each pass, and libpng picks
    // out the pixels that belong to it.
    const int passes = s->interlace ? png_set_interlace_handling(png) : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < s->height; ++y)
            png_write_row(png, rows + y * rowBytes);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Fills an image of the given shape with a fixed pattern and encodes it. An empty result means
// failure, as a real PNG is never empty.
Bytes MakePng(const PngShape& s)
{
    int channels = 1;
    if (s.type == PNG_COLOR_TYPE_RGB)
        channels = 3;
    else if (s.type == PNG_COLOR_TYPE_RGB_ALPHA)
        channels = 4;
    else if (s.type == PNG_COLOR_TYPE_GRAY_ALPHA)
        channels = 2;
    // Rounds up to whole bytes: 17 pixels of 1 bit need (17 + 7) / 8 = 3 bytes, 7 pixels of 4 bits
    // need 4.
    const size_t rowBytes = (size_t(s.width) * channels * s.depth + 7) / 8;
    Bytes rows(rowBytes * s.height);
    // The pattern runs 11, 48, 85 and so on, wrapping at 256, so each run gives the same rows.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = uint8_t(i * 37 + 11);
    // Keeps 8-bit indices inside the palette: with 16 entries, 48 becomes 0. The smaller depths
    // need no such step, since their shapes have a colour for each possible index: 16, 4 and 2.
    if (s.type == PNG_COLOR_TYPE_PALETTE && s.depth == 8)
        for (auto& b : rows)
            b %= uint8_t(s.paletteEntries);
    std::vector<png_color> palette(256);
    Bytes trans(256);
    // Both tables are filled to 256 entries, and the shape decides how many are written. Alpha
    // cycles through 0, 255 and 128, so four entries already hold clear, opaque and half-clear
    // ones.
    for (int i = 0; i < 256; ++i) {
        palette[i] = png_color{uint8_t(i * 3), uint8_t(255 - i), uint8_t(i * 7)};
        trans[i] = uint8_t(i % 3 == 0 ? 0 : i % 3 == 1 ? 255 : 128);
    }
    Bytes out;
    if (!WritePngRaw(&s, rows.data(), rowBytes, palette.data(), trans.data(), &out))
        return Bytes();
    return out;
}

bool PngSeeds(Corpus& c)
{
    const struct {
        const char* name;
        PngShape shape;
    } shapes[] = {
        {"rgb8", {5, 3, 8, PNG_COLOR_TYPE_RGB}},
        {"rgba8", {4, 4, 8, PNG_COLOR_TYPE_RGB_ALPHA}},
        {"rgb8-trns", {3, 3, 8, PNG_COLOR_TYPE_RGB, false, 0, 0, true}},
        {"pal8", {6, 2, 8, PNG_COLOR_TYPE_PALETTE, false, 16}},
        {"pal8-trns", {6, 2, 8, PNG_COLOR_TYPE_PALETTE, false, 16, 16}},
        {"pal4", {7, 3, 4, PNG_COLOR_TYPE_PALETTE, false, 16, 4}},
        {"pal2", {9, 2, 2, PNG_COLOR_TYPE_PALETTE, false, 4}},
        {"pal1", {17, 2, 1, PNG_COLOR_TYPE_PALETTE, false, 2, 2}},
        {"grey8", {5, 5, 8, PNG_COLOR_TYPE_GRAY}},
        {"grey4-trns", {5, 2, 4, PNG_COLOR_TYPE_GRAY, false, 0, 0, true}},
        {"grey1", {17, 2, 1, PNG_COLOR_TYPE_GRAY}},
        {"greyalpha8", {3, 3, 8, PNG_COLOR_TYPE_GRAY_ALPHA}},
        {"rgb16", {2, 2, 16, PNG_COLOR_TYPE_RGB}},
        {"rgb8-interlaced", {9, 9, 8, PNG_COLOR_TYPE_RGB, true}},
        {"rgba8-wide", {67, 2, 8, PNG_COLOR_TYPE_RGB_ALPHA}},
    };
    for (const auto& s : shapes) {
        const Bytes png = MakePng(s.shape);
        if (png.empty() || !c.Add(std::string(s.name) + ".png", png))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// BMP (version 3 info header, bottom-up rows padded to 4 bytes)

Bytes MakeBmp(int width, int height, int bits, int colours)
{
    // Below 8 bits several pixels share a byte, so the width is rounded up: 9 pixels of 4 bits
    // take 5 bytes. At 24 bits, 5 pixels take 15.
    const uint32_t rowBytes = bits >= 8 ? uint32_t(bits / 8 * width) : uint32_t((width * bits + 7) / 8);
    // Rounds up to a multiple of four: 15 becomes 16, and 16 stays 16.
    const uint32_t padded = (rowBytes + 3) & ~3u;
    // Four bytes per colour, and zero colours stands for the full table: 16 colours take 64 bytes,
    // a full 8-bit table 1024.
    const uint32_t palette = bits <= 8 ? uint32_t(colours ? colours : 1 << bits) * 4 : 0;
    // File header, info header, then palette: with 16 colours the pixels start at 14 + 40 + 64 =
    // 118.
    const uint32_t pixelsAt = 14 + 40 + palette;
    Bytes b{'B', 'M'};
    // The size of the whole file: 54 + 16 * 3 = 102 for the 5 by 3 image at 24 bits.
    Put32(b, pixelsAt + padded * height);
    Put32(b, 0);
    Put32(b, pixelsAt);
    Put32(b, 40);
    Put32(b, uint32_t(width));
    Put32(b, uint32_t(height));
    Put16(b, 1);
    Put16(b, unsigned(bits));
    Put32(b, 0);
    Put32(b, padded * height);
    Put32(b, 2835);
    Put32(b, 2835);
    // Zero is written for a full table, which the format reads as the maximum for the depth.
    Put32(b, uint32_t(bits <= 8 ? colours : 0));
    Put32(b, 0);
    for (uint32_t i = 0; i < palette / 4; ++i) {
        b.push_back(uint8_t(i * 16));
        b.push_back(uint8_t(255 - i * 8));
        b.push_back(uint8_t(i * 3));
        b.push_back(0);
    }
    // 8-bit indices are masked to 0 to 15, so they fit the 16-colour palette as well as the full
    // one. Padding bytes are zero.
    for (int y = 0; y < height; ++y)
        for (uint32_t x = 0; x < padded; ++x)
            b.push_back(x < rowBytes ? uint8_t((x * 7 + y * 13) & (bits == 4 ? 0xFF : bits == 8 ? 0x0F : 0xFF)) : 0);
    return b;
}

bool BmpSeeds(Corpus& c)
{
    return c.Add("rgb24.bmp", MakeBmp(5, 3, 24, 0)) && c.Add("pal8.bmp", MakeBmp(6, 4, 8, 16)) &&
           c.Add("pal8-full.bmp", MakeBmp(3, 2, 8, 0)) && c.Add("pal4.bmp", MakeBmp(7, 3, 4, 0)) &&
           c.Add("pal4-few.bmp", MakeBmp(9, 2, 4, 5)) && c.Add("rgb24-wide.bmp", MakeBmp(33, 2, 24, 0));
}

// ---------------------------------------------------------------------------
// TGA

Bytes MakeTga(int type, int width, int height, int depth, int idLength)
{
    // Starts the 18-byte header: length of the id text, no colour map, image type. The id text
    // itself follows the header and comes before the pixels.
    Bytes b{uint8_t(idLength), 0, uint8_t(type)};
    for (int i = 0; i < 5; ++i)
        b.push_back(0);  // colour map
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, unsigned(width));
    Put16(b, unsigned(height));
    b.push_back(uint8_t(depth));
    // The low bits of the descriptor give the number of alpha bits, 8 for 32-bit pixels. The
    // origin bits stay clear.
    b.push_back(depth == 32 ? 8 : 0);
    for (int i = 0; i < idLength; ++i)
        b.push_back(uint8_t('a' + i));
    const int bytes = depth / 8;
    const int pixels = width * height;
    // Types 10 and 11 are the run-length forms of the plain types 2 and 3.
    if (type == 10 || type == 11) {
        // A repeated run, then raw packets.
        int at = 0;
        while (at < pixels) {
            // The first packet covers up to three pixels and later ones up to two, so 4 by 2
            // pixels split into 3, 2, 2 and 1. The second of these packets runs across the end of
            // the first row.
            const int n = std::min(pixels - at, at == 0 ? 3 : 2);
            if (at == 0) {
                // The top bit marks a run and the low seven bits hold the count less one: three
                // pixels give 0x82, followed by a single pixel value.
                b.push_back(uint8_t(0x80 | (n - 1)));
                for (int k = 0; k < bytes; ++k)
                    b.push_back(uint8_t(0x40 + k));
            } else {
                // With the top bit clear, n whole pixels follow: two pixels give 0x01 and 2 *
                // bytes values.
                b.push_back(uint8_t(n - 1));
                for (int k = 0; k < n * bytes; ++k)
                    b.push_back(uint8_t(at * 5 + k));
            }
            at += n;
        }
    } else {
        for (int k = 0; k < pixels * bytes; ++k)
            b.push_back(uint8_t(k * 11));
    }
    return b;
}

bool TgaSeeds(Corpus& c)
{
    // The texture's raw form: its nine-word description, then the pixels.
    Bytes raw;
    // The last word, 12, matches the number of bytes the next loop appends, so a change to one
    // needs the other.
    for (uint32_t v : {0x1907u, 0x1401u, 24u, 0x1907u, 0u, 0u, 2u, 2u, 12u})
        Put32(raw, v);
    for (int i = 0; i < 12; ++i)
        raw.push_back(uint8_t(i));
    return c.Add("rgb24.tga", MakeTga(2, 4, 3, 24, 0)) && c.Add("rgba32-id.tga", MakeTga(2, 3, 3, 32, 5)) &&
           c.Add("rgb16.tga", MakeTga(2, 2, 2, 16, 0)) && c.Add("grey16.tga", MakeTga(3, 3, 2, 16, 0)) &&
           c.Add("rle24.tga", MakeTga(10, 4, 2, 24, 0)) && c.Add("rle32.tga", MakeTga(10, 3, 3, 32, 2)) &&
           c.Add("rle-grey16.tga", MakeTga(11, 5, 1, 16, 0)) && c.Add("raw.tex", raw);
}

// ---------------------------------------------------------------------------
// Packs, written by the pack builder from manifests

bool AddPack(Corpus& c, const std::string& name, const std::string& manifest)
{
    mkpack::BuildResult built;
    // The builder's error text is printed here, as the caller learns only that something failed.
    if (!mkpack::BuildPack(manifest, ".", built)) {
        std::fprintf(stderr, "fuzz_seeds: %s: %s\n", name.c_str(), built.error.c_str());
        return false;
    }
    return c.Add(name, built.pack);
}

bool PackSeeds(Corpus& c)
{
    // The chain stops at the first pack that fails. Adjacent literals join into one manifest, so
    // each manifest line needs its own \n.
    return AddPack(c, "plain.big",
                   "metadata off\n"
                   "resource 1 CBinary str=\"one\"\n"
                   "resource 2 CBinary zlib str=\"two two two two two two\"\n"
                   "resource 3 CBinary header=10 str=\"three\"\n"
                   "resource 4 CBinary str=\"\"\n") &&
           AddPack(c, "aggregates.big",
                   "aggregate 1 CAggregateResource zlib\n"
                   "member 0 text/plain str=\"zero\"\nmember 1 text/plain str=\"one\"\n"
                   "member 2 text/plain header=6 str=\"two\"\nend\n"
                   "aggregate 2 CAggregateResource consecutive off32\n"
                   "member 0 CBinary str=\"a\"\nmember 1 CBinary str=\"bb\"\nend\n"
                   "aggregate 3 CAggregateResource nokeys\nmember 5 text/plain str=\"keyless\"\nend\n"
                   "locale en English 1\nlocale fr Francais 2\nalias 1\n") &&
           AddPack(c, "ranges.big",
                   "directory ranges\nmetadata off\n"
                   "resource 1 CBinary str=\"a\"\nresource 2 CBinary str=\"b\"\n"
                   "resource 3 CBinary zlib str=\"ccccccccccccccccccccc\"\nresource 9 CBinary str=\"i\"\n") &&
           AddPack(c, "empty.big", "metadata off\n");
}

bool ResourceManagerSeeds(Corpus& c)
{
    // Writes all the plain packs first, then one with further resource kinds, a key set and
    // aliases.
    return PackSeeds(c) &&
           AddPack(c, "kinds.big",
                   "resource 0x03000010 CBinary str=\"data\"\n"
                   "keyset 0x05000012 0x21FF0001 0x21FF0002\n"
                   "resource 0x09000013 audio/x-wav hex=52494646_28000000_57415645_666d7420_10000000_0100_0200_"
                   "44ac0000_10b10200_0400_1000_64617461_04000000_01020304\n"
                   "resource 0x09000014 audio/ima hex=0123456789abcdef\n"
                   "aggregate 1 CAggregateResource zlib\n"
                   "member 1 text/plain str=\"Hello\"\nmember 2 text/plain str=\"Caf\\xC3\\xA9\"\nend\n"
                   "aggregate 2 CAggregateResource\nmember 1 text/plain str=\"Bonjour\"\nend\n"
                   "locale en English 1\nlocale fr \"Fran\\xC3\\xA7ais\" 2\n"
                   "alias 0x03000010\nalias 0x21FF0001\n");
}

// ---------------------------------------------------------------------------
// Sounds (the last byte picks the form: 0 WAV, 1 IMA ADPCM, 2 raw PCM)

bool SoundSeeds(Corpus& c)
{
    mksound::SynthOptions options;
    options.ms = 15;
    mksound::Pcm pcm;
    std::string error;
    if (!mksound::Synthesize("click", options, pcm, error)) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", error.c_str());
        return false;
    }
    Bytes wav = mksound::EncodeWav(pcm);
    Bytes ima = mksound::EncodeIma(pcm);
    Bytes raw = mksound::EncodeRaw(pcm);
    // The form byte is added after encoding, so no length inside the sound counts it.
    wav.push_back(0);
    ima.push_back(1);
    raw.push_back(2);
    // Only the channel count changes; the 15 ms length set above still applies to this second
    // sound.
    options.channels = 1;
    mksound::Pcm mono;
    if (!mksound::Synthesize("click", options, mono, error))
        return false;
    Bytes monoWav = mksound::EncodeWav(mono);
    monoWav.push_back(0);
    return c.Add("click.wav", wav) && c.Add("click.ima", ima) && c.Add("click.pcm", raw) &&
           c.Add("mono.wav", monoWav);
}

// ---------------------------------------------------------------------------
// Text and stream forms

bool PropertySeeds(Corpus& c)
{
    // Covers both comment marks, both separators, a repeated name, a line without separator and an
    // empty name. The last line has no line end, so the value has to be closed by the end of the
    // input.
    return c.Add("properties.dat", std::string("# comment\n! also a comment\nKav-Test-Localisation=true\n"
                                               "Kav-Softkey-Reverse: 1\nMIDlet-Version = 1.0.2\r\n"
                                               "a=first\na=second\nno separator\n=empty name\nlast=x")) &&
           c.Add("crlf.dat", std::string("k1=v1\r\nk2:v2\r\n\r\n  k3 = v3  \r\n"));
}

bool ZlibSeeds(Corpus& c)
{
    // The text is 74 characters long, so forty copies give 2960 bytes that pack well.
    const std::string text = "deer moose bear turkey rifle scope 12.5 0.75 range wind north alert trail ";
    std::string data;
    for (int i = 0; i < 40; ++i)
        data += text;
    // The stream target takes its step from the low six bits and skips instead of reading when the
    // top bit is set: 0x05 reads from a step of 1 + 5 * 40 = 201, 0x85 skips from the same step,
    // and 0x3F reads from 2521.
    for (uint8_t mode : {uint8_t(0x05), uint8_t(0x85), uint8_t(0x3F)}) {
        // compress2 takes the buffer's capacity in packedSize and replaces it with the length
        // used, so the bound comes first and the resize afterwards.
        uLongf packedSize = compressBound(uLong(data.size()));
        Bytes packed(packedSize);
        if (compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()), 9) !=
            Z_OK)
            return false;
        packed.resize(packedSize);
        Bytes b{mode};
        Put32(b, uint32_t(data.size()));
        Put32(b, uint32_t(packed.size()));
        b.insert(b.end(), packed.begin(), packed.end());
        // The mode is promoted to int, so the names are stream-5, stream-133 and stream-63.
        if (!c.Add("stream-" + std::to_string(mode), b))
            return false;
    }
    return true;
}

bool DataStreamSeeds(Corpus& c)
{
    // A script of reads (byte, short, unsigned short, int, float, text, block),
    // then a record in the order the script reads it.
    Bytes b{8, 0, 1, 2, 3, 4, 5, 6, 13};
    // The leading 8 makes a script of nine bytes. Its reads take 7F, then 80 01, FF FE, 12 34 56
    // 78, 3F 80 00 00 (1.0 as a float), the text, and six bytes from 9 down to 4. The final 13
    // asks for 13 bytes when none are left.
    const uint8_t record[] = {0x7F, 0x80, 0x01, 0xFF, 0xFE, 0x12, 0x34, 0x56, 0x78, 0x3F, 0x80,
                              0x00, 0x00, 'h',  'i',  0,    9,    8,    7,    6,    5,    4};
    b.insert(b.end(), record, record + sizeof record);
    // In the short seed, 2 makes a script of three bytes, so a text read and an int read meet a
    // record of two characters with no terminator.
    return c.Add("record", b) && c.Add("short", Bytes{2, 5, 3, 'a', 'b'});
}

bool NumberSeeds(Corpus& c)
{
    // Includes the limits of signed and unsigned 32-bit values and 4294967296, one past the
    // latter. Files are named by the running count, n-0 to n-12, as the texts themselves would
    // make awkward names.
    for (const char* text : {"0", "123", "-42", "2147483647", "-2147483648", "4294967295", "4294967296", "0x1F",
                             "007", "zz", "  +12abc", "-", "99999999999999999999"})
        if (!c.Add(std::string("n-") + std::to_string(c.count), std::string(text)))
            return false;
    return true;
}

} // namespace

// Exit code 2 means a wrong call or an unknown target, 1 a seed that could not be made or written.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds TARGET OUTDIR\n");
        return 2;
    }
    // The first argument must match a key exactly. A new target needs an entry here and a writer
    // of the same signature.
    const std::map<std::string, std::function<bool(Corpus&)>> writers = {
        {"fuzz_png", PngSeeds},
        {"fuzz_bmp", BmpSeeds},
        {"fuzz_tga", TgaSeeds},
        {"fuzz_pack", PackSeeds},
        {"fuzz_resource_manager", ResourceManagerSeeds},
        {"fuzz_sound", SoundSeeds},
        {"fuzz_properties", PropertySeeds},
        {"fuzz_zlib_stream", ZlibSeeds},
        {"fuzz_data_stream", DataStreamSeeds},
        {"fuzz_numbers", NumberSeeds},
    };
    const auto it = writers.find(argv[1]);
    if (it == writers.end()) {
        std::fprintf(stderr, "fuzz_seeds: no seeds for %s\n", argv[1]);
        return 2;
    }
    Corpus corpus;
    corpus.dir = argv[2];
    // Files written before a failure stay in the directory, so it may hold part of a corpus after
    // exit code 1.
    if (!it->second(corpus)) {
        std::fprintf(stderr, "fuzz_seeds: could not write the seeds of %s into %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
