// Sound sources: WAV files stripped of their header, IMA ADPCM decoded through
// CADPCMInputStream, Ogg Vorbis decoded through Tremor, raw PCM kept as it is; the
// same sounds read from a pack written by mkpack. The Ogg files and sounds come
// from mksound and Debian's encoder at build time (MEDIA_SOUND_DIR).
#include "support/MediaFixture.h"
#include "support/PackFixture.h"

#include "platform/media/CADPCMInputStream.h"
#include "platform/io/CArrayOutputStream.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/media/CMedia.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"
#include "platform/io/CZipInputStream.h"
#include "support/TempDir.h"
#include "tools/mkpack/PackBuilder.h"
#include "tools/mksound/SoundSynth.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using media_test::Bytes;
using media_test::LoadMedia;
using media_test::Samples;

// With the linker's --wrap option, calls to np_malloc go to the __wrap_ function, and the __real_
// name reaches the actual allocator. Both need C linkage so that the names match what the linker
// looks for.
extern "C" void* __real_np_malloc(int size);
extern "C" void* __wrap_np_malloc(int size) {
    void* block = __real_np_malloc(size);
    // The pattern must stay equal to kFill below, which the Vorbis tests search for. A failed
    // allocation passes through as null, and the size check keeps a negative int from turning into
    // a huge size_t.
    if (block && size > 0) std::memset(block, 0xA5, static_cast<size_t>(size));
    return block;
}

namespace {

typedef std::vector<uint8_t> Data;

// --- WAV files built chunk by chunk ---

void Put16(Data& b, uint32_t v) {
    // WAV fields are little-endian, so the low byte goes first: 44100, which is 0xAC44, is written
    // as 44 AC. Bits above the sixteenth are dropped.
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Data& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// A caller can pass a declared size that differs from the body to build a chunk that lies about
// its length. UINT32_MAX means the true size. No pad byte follows an odd body.
void Chunk(Data& b, const char* tag, const Data& body, uint32_t declared = UINT32_MAX) {
    b.insert(b.end(), tag, tag + 4);
    Put32(b, declared == UINT32_MAX ? static_cast<uint32_t>(body.size()) : declared);
    b.insert(b.end(), body.begin(), body.end());
}
// Builds the 16-byte body of a format chunk. The derived fields follow from the arguments: for 2
// channels, 44100 Hz and 16 bits, 176400 bytes per second and 4 bytes per frame. The extra bytes
// are zeros behind the regular fields.
Data Fmt(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits, size_t extra = 0) {
    Data f;
    Put16(f, tag);
    Put16(f, channels);
    Put32(f, rate);
    Put32(f, rate * channels * bits / 8);
    Put16(f, channels * bits / 8);
    Put16(f, bits);
    f.resize(f.size() + extra, 0);
    return f;
}
Data Riff(const Data& chunks, const char* form = "WAVE") {
    Data b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts the four letters of the form and the chunks, but not the 8 bytes of
    // "RIFF" and the size itself.
    Put32(b, static_cast<uint32_t>(chunks.size() + 4));
    b.insert(b.end(), form, form + 4);
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}

// Four stereo frames, 16 bytes in all. Left and right differ in sign, so swapped channels would
// show, and the last frame holds both extremes of the range.
const std::vector<int16_t> kPcm = {100, -100, 200, -200, 300, -300, 32767, -32768};

// Lays out the chunks in file order, with room for others before the format, between format and
// data, and behind the data. The pcm ends the file unless something is given for the last
// argument.
Data Wav(const Data& before, const Data& fmt, const Data& between, const Data& pcm, const Data& after = {}) {
    Data chunks = before;
    Chunk(chunks, "fmt ", fmt);
    chunks.insert(chunks.end(), between.begin(), between.end());
    Chunk(chunks, "data", pcm);
    chunks.insert(chunks.end(), after.begin(), after.end());
    return Riff(chunks);
}

Data ListChunk(size_t n) {
    Data c;
    // The filler is not zero, so if a list were taken for sound, the comparison with the pcm would
    // fail.
    Chunk(c, "LIST", Data(n, 'x'));
    return c;
}

TEST(MediaWavTest, OnlyTheDataChunkOfStereo16Bit44kHzIsKept) {
    const Data pcm = Bytes(kPcm);
    const Data good = Fmt(1, 2, 44100, 16);
    struct Case {
        const char* what;
        Data file;
        bool loads;
    };
    Data cutHeader = Wav({}, good, {}, pcm);
    // 30 bytes hold the 12 of the RIFF header, the 8 of the chunk header and only 10 of the 16
    // format bytes.
    cutHeader.resize(30);
    Data noData = Riff([&] {
        Data c;
        Chunk(c, "fmt ", good);
        return c;
    }());
    // The loader converts nothing: it takes a 16-byte format chunk describing stereo, 16 bits and
    // 44100 Hz and refuses the rest. Even the 18-byte chunk fails, though it describes the same
    // sound.
    const Case cases[] = {
        {"plain", Wav({}, good, {}, pcm), true},
        {"LIST chunks before fmt and before data", Wav(ListChunk(10), good, ListChunk(4), pcm), true},
        {"a chunk behind the data", Wav({}, good, {}, pcm, ListChunk(12)), true},
        {"an 18-byte fmt chunk", Wav({}, Fmt(1, 2, 44100, 16, 2), {}, pcm), false},
        {"22050 Hz", Wav({}, Fmt(1, 2, 22050, 16), {}, pcm), false},
        {"mono", Wav({}, Fmt(1, 1, 44100, 16), {}, pcm), false},
        {"8 bits", Wav({}, Fmt(1, 2, 44100, 8), {}, pcm), false},
        {"not PCM", Wav({}, Fmt(3, 2, 44100, 16), {}, pcm), false},
        {"not RIFF", [&] { Data d = Wav({}, good, {}, pcm); d[0] = 'X'; return d; }(), false},
        {"not WAVE", Riff({}, "AVI "), false},
        {"no data chunk", noData, false},
        {"cut inside the header", cutHeader, false},
        {"a chunk larger than the file before fmt", [&] {
             Data c;
             Chunk(c, "LIST", Data(4, 0), 1000);
             Chunk(c, "fmt ", good);
             return Riff(c);
         }(), false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CMedia> media = LoadMedia(c.file, MIME_AUDIO_WAV);
        ASSERT_EQ(media != nullptr, c.loads) << c.what;
        if (!media) continue;
        // Comparing the whole block shows that neither the header nor a neighbouring chunk got
        // into it.
        EXPECT_EQ(Data(media->GetData(), media->GetData() + media->GetSize()), pcm) << c.what;
        // With the header gone the data is plain PCM, so the media reports the basic type and not
        // the WAV type it was loaded with.
        EXPECT_EQ(media->GetMimeKey(), MIME_AUDIO_BASIC);
    }
}

TEST(MediaWavTest, AFileCutShortGivesTheWholeFramesItHolds) {
    Data file = Wav({}, Fmt(1, 2, 44100, 16), {}, Bytes(kPcm));
    // The size field of the data chunk still says 16, so the loader has to go by what is really
    // there. Of the 11 bytes left, two whole frames of 4 can be used, which are the first four
    // samples.
    file.resize(file.size() - 5);  // 11 of 16 data bytes
    std::unique_ptr<CMedia> media = LoadMedia(file, MIME_AUDIO_WAV);
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(Samples(Data(media->GetData(), media->GetData() + media->GetSize())),
              std::vector<int16_t>(kPcm.begin(), kPcm.begin() + 4));

    // A data chunk that ends before one frame leaves nothing to play.
    Data tiny = Wav({}, Fmt(1, 2, 44100, 16), {}, Data{1, 2, 3});
    EXPECT_EQ(LoadMedia(tiny, MIME_AUDIO_WAV), nullptr);
}

TEST(MediaWavTest, TheWrittenHeaderIsByteExact) {
    unsigned char header[44] = {};
    CArrayOutputStream out;
    out.Open(header, sizeof header);
    WriteWavHeader(out, 2, 16, 44100, 1000);
    EXPECT_FALSE(out.HasError());
    // The expected bytes have a data header without a body, so Riff() counts only 36 bytes here.
    // The size field is therefore corrected by hand to 1036, which is 0x040C, low byte first.
    Data expected = Riff([] {
        Data c;
        Chunk(c, "fmt ", Fmt(1, 2, 44100, 16));
        c.insert(c.end(), {'d', 'a', 't', 'a'});
        Put32(c, 1000);
        return c;
    }());
    expected[4] = 0x0C;  // data size + 36 = 1036
    expected[5] = 0x04;
    EXPECT_EQ(Data(header, header + 44), expected);

    // Too small a block: the stream reports it.
    unsigned char small[20];
    CArrayOutputStream cut;
    cut.Open(small, sizeof small);
    WriteWavHeader(cut, 2, 16, 44100, 0);
    EXPECT_TRUE(cut.HasError());
}

// --- IMA ADPCM ---

TEST(MediaImaTest, EveryByteBecomesFourBytesOfPcm) {
    Data ima(1000, 0);
    // The high nibble is decoded first and belongs to the left sample, so this byte is code 7 on
    // the left and code 0 on the right.
    ima[0] = 0x70;
    std::unique_ptr<CMedia> media = LoadMedia(ima, MIME_AUDIO_IMA);
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(media->GetSize(), 4000u);
    EXPECT_EQ(media->GetMimeKey(), MIME_AUDIO_BASIC);
    const std::vector<int16_t> s = Samples(Data(media->GetData(), media->GetData() + 4));
    EXPECT_EQ(s[0], 12);  // step 7: (7 >> 3) + ((7 x 7) >> 2)
    // Each channel has its own predictor. With a shared one, the 12 of the left sample would have
    // carried over into the right.
    EXPECT_EQ(s[1], 0);
}

TEST(MediaImaTest, TheDecoderFollowsTheEncoderOfTheSoundTool) {
    mksound::SynthOptions options;
    options.ms = 50;
    mksound::Pcm tone;
    std::string error;
    // A tone: ADPCM follows a smooth signal closely (it cannot follow noise).
    ASSERT_TRUE(mksound::Synthesize("tone", options, tone, error)) << error;
    const Data encoded = mksound::EncodeIma(tone);

    // The module's own encoder writes the same bytes.
    Data ours(encoded.size(), 0xEE);
    adpcm_state state = {};
    // The count is of samples over both channels, not of frames. Two samples go into one byte, one
    // nibble each.
    adpcm_coder(tone.samples.data(), ours.data(), static_cast<int>(tone.samples.size()), 2, &state);
    EXPECT_EQ(ours, encoded);

    std::unique_ptr<CMedia> media = LoadMedia(encoded, MIME_AUDIO_IMA);
    ASSERT_NE(media, nullptr);
    const std::vector<int16_t> decoded = Samples(Data(media->GetData(), media->GetData() + media->GetSize()));
    ASSERT_EQ(decoded.size(), tone.samples.size());
    // Lossy, but it tracks the signal closely.
    long long error2 = 0, signal2 = 0;
    for (size_t i = 0; i < decoded.size(); ++i) {
        // The difference fits an int, but its square may not: 65535 squared is over four thousand
        // million. Hence the 64-bit type before multiplying.
        const long long d = decoded[i] - tone.samples[i];
        error2 += d * d;
        signal2 += static_cast<long long>(tone.samples[i]) * tone.samples[i];
    }
    EXPECT_LT(error2 * 100, signal2) << "more than 1% of the signal's energy lost";

    // Decoding in two calls continues one stream.
    std::vector<int16_t> split(decoded.size());
    adpcm_state d = {};
    adpcm_decoder(encoded.data(), split.data(), 100, 2, &d);
    // The first call used 100 bytes and wrote 200 samples, so the second starts at those two
    // places. It must get the same state, because each sample is decoded as a change from the one
    // before; a fresh state would jump at the seam.
    adpcm_decoder(encoded.data() + 100, split.data() + 200, static_cast<int>(encoded.size()) - 100, 2, &d);
    EXPECT_EQ(split, decoded);
}

TEST(MediaImaTest, TheCoderPacksAnOddCountIntoTheHighNibble) {
    const int16_t samples[3] = {1000, 1000, 1000};
    unsigned char out[2] = {0xAA, 0xAA};
    adpcm_state state = {};
    adpcm_coder(samples, out, 3, 1, &state);
    // The first two samples share out[0] and the third goes into the high nibble of out[1]. The
    // buffer started as 0xAA, so a low nibble of 0 shows that it was written and not just left
    // alone.
    EXPECT_EQ(out[1] & 0x0F, 0);
    unsigned char untouched[1] = {0xAA};
    adpcm_coder(samples, untouched, 0, 1, &state);
    EXPECT_EQ(untouched[0], 0xAA);
}

// A stream that delivers only its first bytes and then fails, as a damaged
// compressed record does.
class FailingStream : public CInputStream {
public:
    FailingStream(const Data& data, unsigned good) : m_data(data), m_good(good) {}

protected:
    int IsOpenInternal() override { return 1; }
    // Reports everything that remains, including the part that is going to fail, so a loader gets
    // no early hint and must check the error after reading.
    unsigned AvailableInternal() override { return m_bError ? 0 : static_cast<unsigned>(m_data.size() - m_at); }
    void ReadInternal(unsigned char* buf, unsigned n) override {
        // A read that crosses the limit fails as a whole. With 20 good bytes, a read of 16
        // succeeds, and a second one fails without delivering the 4 that were left: it gives
        // zeros, sets the error and does not move the place.
        if (m_at + n > m_good || m_at + n > m_data.size()) {
            m_bError = 1;
            if (buf) std::memset(buf, 0, n);
            return;
        }
        std::memcpy(buf, m_data.data() + m_at, n);
        m_at += n;
    }
    void SkipInternal(unsigned n) override { m_at += n; }

private:
    Data m_data;
    unsigned m_good;
    unsigned m_at = 0;
};

TEST(MediaImaTest, ReadingPastWhatTheDecoderHoldsGivesZeros) {
    const Data ima(500, 0x35);
    // Reading past what the decoder holds delivers zeros and sets the flag.
    CArrayInputStream in;
    // Only 2 of the 500 bytes are opened. They decode to 8 bytes of PCM, while the read below asks
    // for 12.
    in.Open(ima.data(), 2);
    CADPCMInputStream decoder;
    ASSERT_TRUE(decoder.Open(&in, 2, 2));
    unsigned char buf[12];
    std::memset(buf, 0xEE, sizeof buf);
    decoder.Read(buf, sizeof buf);
    EXPECT_TRUE(decoder.HasError());
    // The zeros cover all 12 bytes, not only the 4 that are missing: a read that cannot be met in
    // full delivers no part of the sound.
    EXPECT_EQ(Data(buf, buf + 12), Data(12, 0));
    EXPECT_FALSE(decoder.Open(nullptr, 2, 2));
}

// --- raw and other types ---

TEST(MediaRawTest, OtherTypesAreKeptByteForByteAndEmptyOnesFail) {
    // Five bytes are not a whole number of samples or frames. They are kept even so; the cutting
    // to whole frames seen with WAV data does not apply here.
    const Data bytes = {1, 2, 3, 4, 5};
    for (uint32_t key : {MIME_AUDIO_BASIC, 0x2FD9AA54u /* audio/mpeg */}) {
        std::unique_ptr<CMedia> media = LoadMedia(bytes, key);
        ASSERT_NE(media, nullptr);
        EXPECT_EQ(Data(media->GetData(), media->GetData() + media->GetSize()), bytes);
        EXPECT_EQ(media->GetMimeKey(), key);
        EXPECT_EQ(media->GetClassId(), CMedia::kClassId);
    }
    for (uint32_t key : {MIME_AUDIO_BASIC, MIME_AUDIO_WAV, MIME_AUDIO_OGG, MIME_AUDIO_IMA})
        EXPECT_EQ(LoadMedia({}, key), nullptr) << std::hex << key;
}

// --- Ogg Vorbis ---

// Every block of the module in this program starts filled with kFill, so that a
// byte nobody wrote shows.
const unsigned char kFill = 0xA5;

// Counts aligned groups of four fill bytes, which is one stereo frame each. A single byte of that
// value can occur in real sound, so it does not count. Leftover bytes behind the last group are
// ignored.
size_t CountFillWords(const unsigned char* data, uint32_t size) {
    size_t n = 0;
    for (uint32_t i = 0; i + 4 <= size; i += 4)
        n += data[i] == kFill && data[i + 1] == kFill && data[i + 2] == kFill && data[i + 3] == kFill;
    return n;
}

// Measures the silence at the end of a block. It returns 0 for an empty one and the full size if
// the block is all zeros.
size_t TrailingZeroBytes(const unsigned char* data, uint32_t size) {
    size_t n = 0;
    while (n < size && data[size - 1 - n] == 0) ++n;
    return n;
}

// The CRC of an Ogg page (polynomial 0x04C11DB7, no reflection, start 0), computed
// with the page's own CRC field zeroed.
uint32_t OggCrc(const uint8_t* page, size_t size) {
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        // Without reflection the highest bit is handled first, so each byte enters at the top of
        // the register and is shifted out over eight steps.
        crc ^= static_cast<uint32_t>(page[i]) << 24;
        for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// The file with its last page's granule position raised by extra samples (and the
// page's CRC made right again): the stream then claims more than it holds.
std::vector<uint8_t> LongerClaim(std::vector<uint8_t> ogg, uint64_t extra) {
    // Searches backwards for the capture pattern, so the first match found is the last page. The
    // file must hold at least four bytes, or the start index would wrap.
    size_t at = ogg.size() - 4;
    while (at > 0 && std::memcmp(&ogg[at], "OggS", 4) != 0) --at;
    uint64_t granule = 0;
    // The granule position is the 64-bit little-endian field at byte 6 of the page. Reading starts
    // with the highest byte so that each shift makes room for the next lower one.
    for (int i = 7; i >= 0; --i) granule = (granule << 8) | ogg[at + 6 + static_cast<size_t>(i)];
    granule += extra;
    for (int i = 0; i < 8; ++i) ogg[at + 6 + static_cast<size_t>(i)] = static_cast<uint8_t>(granule >> (8 * i));
    // The CRC field at byte 22 counts as zero in its own sum, so it is cleared after the granule
    // is changed and before the sum is taken. Without a matching CRC a decoder would reject the
    // page, and the longer claim would never be tried.
    for (int i = 0; i < 4; ++i) ogg[at + 22 + static_cast<size_t>(i)] = 0;
    const uint32_t crc = OggCrc(&ogg[at], ogg.size() - at);
    for (int i = 0; i < 4; ++i) ogg[at + 22 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
    return ogg;
}

// Without Debian's Vorbis tools no Ogg file was made.
#define REQUIRE_OGG() \
    if (!MEDIA_HAVE_OGG) GTEST_SKIP() << "no Ogg Vorbis files (vorbis-tools missing)"

Data ReadFile(const std::string& name) {
    const std::string text = TempDir::read(std::string(MEDIA_SOUND_DIR) + "/" + name);
    return Data(text.begin(), text.end());
}

TEST(MediaVorbisTest, DecodesWithinAFewLsbOfTheReferenceDecoder) {
    REQUIRE_OGG();
    const Data ogg = ReadFile("music.ogg");
    const Data reference = ReadFile("music_ref.wav");
    ASSERT_FALSE(ogg.empty());
    // The reference goes through the WAV loader, so both sides are plain stereo PCM and can be
    // compared sample by sample.
    std::unique_ptr<CMedia> ref = LoadMedia(reference, MIME_AUDIO_WAV);
    ASSERT_NE(ref, nullptr);
    std::unique_ptr<CMedia> media = LoadMedia(ogg, MIME_AUDIO_OGG);
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(media->GetMimeKey(), MIME_AUDIO_BASIC);

    // Sized from the length in whole milliseconds, in whole frames: at most one
    // millisecond short of the full decode.
    EXPECT_EQ(media->GetSize() % 4, 0u);
    EXPECT_LE(media->GetSize(), ref->GetSize());
    // One millisecond at 44100 Hz is 44.1 frames. Rounded up to 45 frames of 4 bytes, the block
    // may be at most 180 bytes shorter than the reference.
    EXPECT_GE(media->GetSize() + 4 * 45, ref->GetSize());

    const std::vector<int16_t> ours = Samples(Data(media->GetData(), media->GetData() + media->GetSize()));
    const std::vector<int16_t> theirs = Samples(Data(ref->GetData(), ref->GetData() + ref->GetSize()));
    int worst = 0;
    for (size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, std::abs(ours[i] - theirs[i]));
    // Tremor decodes with integer arithmetic, so its rounding differs a little from the reference;
    // identical samples cannot be expected.
    EXPECT_LE(worst, 4);
}

TEST(MediaVorbisTest, WithAHeaderTheBlockStartsAsAWavFile) {
    REQUIRE_OGG();
    const Data ogg = ReadFile("music.ogg");
    unsigned char* raw = nullptr;
    uint32_t rawSize = 0;
    // The last argument decides about the header: 1 gives the samples alone, and 0 in the second
    // call puts 44 bytes of WAV header before them.
    ASSERT_TRUE(DecodeVorbisBitstream(ogg.data(), static_cast<uint32_t>(ogg.size()), &raw, &rawSize, 1));
    unsigned char* wav = nullptr;
    uint32_t wavSize = 0;
    ASSERT_TRUE(DecodeVorbisBitstream(ogg.data(), static_cast<uint32_t>(ogg.size()), &wav, &wavSize, 0));
    EXPECT_EQ(wavSize, rawSize + 44);
    EXPECT_EQ(std::memcmp(wav + 44, raw, rawSize), 0);
    std::unique_ptr<CMedia> again = LoadMedia(Data(wav, wav + wavSize), MIME_AUDIO_WAV);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetSize(), rawSize);
    // Both blocks now belong to the caller and go back through np_free, the counterpart of the
    // module's own allocator.
    np_free(raw);
    np_free(wav);
}

TEST(MediaVorbisTest, StreamsTheMixerCannotPlayAreRefused) {
    REQUIRE_OGG();
    for (const char* name : {"mono.ogg", "slow.ogg"}) {
        const Data ogg = ReadFile(name);
        // An empty file would be refused as well, so without this check a missing file would look
        // like a pass.
        ASSERT_FALSE(ogg.empty()) << name;
        EXPECT_EQ(LoadMedia(ogg, MIME_AUDIO_OGG), nullptr) << name;
    }
}

TEST(MediaVorbisTest, DamagedFilesFailOrPlayWhatTheyHoldAndNeverCrash) {
    REQUIRE_OGG();
    const Data ogg = ReadFile("music.ogg");
    // The cases below cut and flip at fixed offsets as well as at half the size, so the file has
    // to be long enough for them to hit different parts.
    ASSERT_GT(ogg.size(), 4000u);
    struct Case {
        const char* what;
        Data file;
        bool mustFail;
        // Whether the decoder stops before the length the file claims (the rest
        // is then silence); for other damage what Tremor makes of it may vary.
        enum { ANY, WHOLE, EARLY } end;
    };
    auto cut = [&](size_t n) { return Data(ogg.begin(), ogg.begin() + static_cast<long>(n)); };
    auto flip = [&](size_t at, size_t n) {
        Data d = ogg;
        // XOR with a value other than zero changes each byte it touches, so the damage is certain.
        // The second condition keeps the range inside the file.
        for (size_t i = at; i < at + n && i < d.size(); ++i) d[i] = static_cast<uint8_t>(d[i] ^ 0x5A);
        return d;
    };
    Data garbage(3000);
    uint32_t seed = 7;
    // A generator with a fixed seed gives the same garbage on each run. The top byte is used
    // because the low bits of such a generator repeat after a short period.
    for (uint8_t& b : garbage) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    const Case cases[] = {
        {"the capture pattern only", cut(4), true, Case::ANY},
        {"cut inside the headers", cut(100), true, Case::ANY},
        {"the identification page damaged", flip(30, 8), true, Case::ANY},
        {"no Ogg at all", garbage, true, Case::ANY},
        {"undamaged", ogg, false, Case::WHOLE},
        {"cut in the middle", cut(ogg.size() / 2), false, Case::ANY},
        {"audio pages damaged", flip(ogg.size() / 2, 64), false, Case::ANY},
        {"a last page that claims a second more", LongerClaim(ogg, 44100), false, Case::EARLY},
        {"the last page damaged", flip(ogg.size() - 20, 10), false, Case::ANY},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CMedia> media = LoadMedia(c.file, MIME_AUDIO_OGG);
        // Cases without mustFail are free to load or not; the checks further down look at whatever
        // did load.
        if (c.mustFail) {
            EXPECT_EQ(media, nullptr) << c.what;
        }
        if (!media) continue;
        // Whatever loads is whole frames, all of them written: every block the
        // module allocates here starts as kFill, and no decode gives four such bytes.
        EXPECT_EQ(media->GetSize() % 4, 0u) << c.what;
        EXPECT_EQ(CountFillWords(media->GetData(), media->GetSize()), 0u) << c.what;
        if (c.end != Case::ANY) {
            // The added claim of 44100 samples is one second, or 176400 bytes of silence at the
            // end, far above the limit of 1000 bytes. The undamaged file must stay below it, so
            // the test tells a padded end from a natural one.
            EXPECT_EQ(TrailingZeroBytes(media->GetData(), media->GetSize()) >= 1000, c.end == Case::EARLY) << c.what;
        }
    }
}

TEST(MediaVorbisTest, TheMemorySourceStaysInsideItsData) {
    const unsigned char data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The fields are the data, its size and the current place. The static functions take the
    // stream as their last or first argument, in the form that the Vorbis library expects of its
    // callbacks.
    CMemoryBufferStream s = {data, 10, 0};
    unsigned char out[16];
    EXPECT_EQ(CMemoryBufferStream::_seek(&s, 0, 2), 0);
    EXPECT_EQ(CMemoryBufferStream::_tell(&s), 10);
    EXPECT_EQ(CMemoryBufferStream::_read(out, 1, 4, &s), 0u);
    EXPECT_EQ(CMemoryBufferStream::_seek(&s, -3, 1), 0);
    // The place is 10 - 3 = 7, so three bytes are left. The result counts bytes, not items:
    // although items of 2 were asked for, it is 3 where fread would give 1.
    EXPECT_EQ(CMemoryBufferStream::_read(out, 2, 8, &s), 3u);
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(CMemoryBufferStream::_seek(&s, 100, 0), 0);  // past the end: reads give nothing
    EXPECT_EQ(CMemoryBufferStream::_read(out, 1, 1, &s), 0u);
    EXPECT_EQ(CMemoryBufferStream::_seek(&s, -11, 2), -1);  // before the start: refused
    // The refused seek left the place where the one before had put it, at 100.
    EXPECT_EQ(CMemoryBufferStream::_tell(&s), 100);
    EXPECT_EQ(CMemoryBufferStream::_close(&s), 0);
}

TEST(MediaSourcesTest, ASourceThatFailsPartWayFailsEveryKind) {
    struct Case {
        uint32_t mime;
        Data file;
    };
    const Case cases[] = {
        {MIME_AUDIO_WAV, Wav({}, Fmt(1, 2, 44100, 16), {}, Data(4000, 1))},
        {MIME_AUDIO_IMA, Data(500, 0x35)},
        {MIME_AUDIO_OGG, MEDIA_HAVE_OGG ? ReadFile("music.ogg") : Data(400, 0x4F)},
        {MIME_AUDIO_BASIC, Data(500, 1)},
    };
    for (const Case& c : cases) {
        // Each file must be longer than the largest limit below, or the stream would never fail
        // and the load could rightly succeed.
        ASSERT_GT(c.file.size(), 300u);
        // The limits let the source fail on the very first read, inside a WAV header, on both
        // sides of byte 64 and well into the data.
        for (unsigned good : {0u, 20u, 63u, 64u, 300u}) {
            FailingStream source(c.file, good);
            CMedia media;
            EXPECT_FALSE(media.Load(source, c.mime)) << std::hex << c.mime << std::dec << " after " << good;
            // A failed load leaves the object empty, so no half-filled block can reach the mixer.
            EXPECT_EQ(media.GetData(), nullptr);
            EXPECT_EQ(media.GetSize(), 0u);
        }
    }
}

// --- from a pack ---

class MediaPackTest : public PackFixture {};

TEST_F(MediaPackTest, EveryKindLoadsFromAPackAsItDoesFromItsBytes) {
    REQUIRE_OGG();
    const std::string dir = MEDIA_SOUND_DIR;
    // Two of the records are packed with zlib and two are not, so the loaders read both through
    // the decompressor and directly.
    const std::string pack = MakePack("resource 0x0901 audio/x-wav zlib file=" + dir + "/click.wav\n" +
                                      "resource 0x0902 audio/ima file=" + dir + "/shot.ima\n" +
                                      "resource 0x0903 audio/ogg file=" + dir + "/music.ogg\n" +
                                      "resource 0x0904 audio/basic zlib file=" + dir + "/shot.pcm\n");
    CBigFileReader reader;
    ASSERT_EQ(reader.Open(pack.c_str()), 1);
    CResourceManager_v1 manager;
    ASSERT_NE(manager.Init(reader, CResourceManager::DefaultTableSize,
                           CResourceManager::DefaultNumOfElementsInInitialAlloc, 1),
              0);
    struct Case {
        int handle;
        uint32_t mime;
        const char* file;
    };
    const Case cases[] = {
        {0x0901, MIME_AUDIO_WAV, "click.wav"},
        {0x0902, MIME_AUDIO_IMA, "shot.ima"},
        {0x0903, MIME_AUDIO_OGG, "music.ogg"},
        {0x0904, MIME_AUDIO_BASIC, "shot.pcm"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reader.GetMimeKey(c.handle), c.mime) << c.file;
        // A sound resource (kind 9) through the resource manager and its factory.
        CResource* resource = nullptr;
        // The resource manager wants the kind in the top byte, so 0x0901 becomes 0x09000901,
        // whereas the reader above is asked with the bare handle.
        ASSERT_EQ(manager.CreateResource(0x09000000u | unsigned(c.handle), &resource), CResource::RESULT_LOADED)
            << c.file;
        ASSERT_EQ(resource->GetClassId(), CResourceMedia::kClassId) << c.file;
        // GetData() has to be cast, which is right only because the class id was asserted just
        // before. The reference must not be used once the resource is released at the end of the
        // loop.
        const CMedia& fromPack = *static_cast<CMedia*>(resource->GetData());
        std::unique_ptr<CMedia> direct = LoadMedia(ReadFile(c.file), c.mime);
        ASSERT_NE(direct, nullptr) << c.file;
        // The sizes are asserted first because memcmp then reads that many bytes from both blocks.
        ASSERT_EQ(fromPack.GetSize(), direct->GetSize()) << c.file;
        EXPECT_EQ(std::memcmp(fromPack.GetData(), direct->GetData(), direct->GetSize()), 0) << c.file;
        EXPECT_EQ(fromPack.GetMimeKey(), MIME_AUDIO_BASIC) << c.file;
        manager.ReleaseResource(&resource);
    }
    // The shot survives its IMA encoding as the same number of samples.
    std::unique_ptr<CMedia> pcm = LoadMedia(ReadFile("shot.pcm"), MIME_AUDIO_BASIC);
    std::unique_ptr<CMedia> ima = LoadMedia(ReadFile("shot.ima"), MIME_AUDIO_IMA);
    ASSERT_NE(pcm, nullptr);
    ASSERT_NE(ima, nullptr);
    // Four bytes of PCM become one byte of IMA and four again on loading, so equal sizes mean that
    // no sample was lost or added at the end.
    EXPECT_EQ(ima->GetSize(), pcm->GetSize());
}

}  // namespace
