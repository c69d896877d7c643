#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>

#include "engine3d/loader/CkvHeaderObject.h"
#include "engine3d/loader/CkvXREF.h"
#include "engine3d/loader/SceneHarness.h"

namespace {

using mkm3g::Bytes;
using mkm3g::Compression;
using mkm3g::SceneFile;

class SceneReader : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(engine.initResult(), 0u);
        RegisterStandIns();
    }
    void TearDown() override { EXPECT_EQ(StandIn::live, 0); }
    EngineHarness engine;
};

// The public result of a refused file is the reader's negative code with its bits kept: -7 becomes
// 0xFFFFFFF9. Loads that leave directly give codes such as 0x10009 instead.
uint32_t ReaderResult(int32_t code) { return static_cast<uint32_t>(code); }

// Header in a zlib section 0; a vertex array, a mesh using it, a group holding the
// mesh, an image and a world holding group and image; one more unreferenced array.
Bytes LinkedScene(Compression objects = Compression::ZLib, mkm3g::Identifier id = mkm3g::Identifier::Standard) {
    // Objects are numbered in the order they are added, across sections. Index 0 is the null
    // reference and 1 the header, so the six Add calls get 2 to 7, and the lists {2}, {3} and {4,
    // 5} depend on that. Inserting an object in the middle shifts every later index.
    SceneFile f(id);
    f.Header(false, "linked scene", Compression::ZLib);
    f.BeginSection(objects);
    f.Add(20, StandInBody(101, {}, {1.5f, -2.0f, 0.0f}));
    f.Add(14, StandInBody(102, {2}));
    f.Add(9, StandInBody(103, {3}));
    f.BeginSection(Compression::None);
    f.Add(10, StandInBody(104));
    f.Add(22, StandInBody(105, {4, 5}));
    f.Add(20, StandInBody(106));
    return f.Build();
}

TEST_F(SceneReader, RootsOfAHeaderOnlyFile) {
    SceneFile f;
    f.Header();
    const LoadSummary s = Load(f.Build());
    EXPECT_EQ(s.result, 0u);
    // The two dashes are index 0 and the header at index 1. Neither counts as a root.
    EXPECT_EQ(s.objects, "-;-;");
    EXPECT_TRUE(s.roots.empty());
}

TEST_F(SceneReader, RootsAreTheObjectsNobodyReferenced) {
    const LoadSummary s = Load(LinkedScene());
    ASSERT_EQ(s.result, 0u);
    // An entry reads type:id[references]floats, so "22:105[4,5,]" is the object with id 105
    // referring to indices 4 and 5.
    EXPECT_EQ(s.objects,
              "-;-;20:101[]1.500000,-2.000000,0.000000,;14:102[2,];9:103[3,];10:104[];22:105[4,5,];20:106[];");
    // Index 2 is referenced by 3, 3 by 4, and 4 and 5 by 6. That leaves 6 and 7, in ascending
    // order.
    EXPECT_EQ(s.roots, (std::vector<int32_t>{6, 7}));

    SceneFile world;
    world.Header();
    world.BeginSection(Compression::None);
    world.Add(22, StandInBody(1));
    EXPECT_EQ(Load(world.Build()).roots, (std::vector<int32_t>{2}));
}

TEST_F(SceneReader, SplitAtEveryByteBoundaryReadsTheSame) {
    const Bytes file = LinkedScene();
    const LoadSummary whole = Load(file, {file.size()});
    ASSERT_EQ(whole.result, 0u);
    // The first chunk has k bytes and the second takes the rest, so every inner boundary is cut
    // once: in the identifier, the section headers, the compressed data and the checksums. The
    // whole summary is compared, not only the result.
    for (size_t k = 1; k < file.size(); ++k) EXPECT_EQ(Load(file, {k, file.size()}), whole) << "split at " << k;
    EXPECT_EQ(Load(file, {1}), whole);
    EXPECT_EQ(Load(file, {7}), whole);
}

TEST_F(SceneReader, EngineIdentifierAndEngineTypesNeedTheExtensionFlag) {
    const Bytes engineFile = LinkedScene(Compression::ZLib, mkm3g::Identifier::Engine);
    EXPECT_EQ(Load(engineFile).result, 0u);
    // The third argument turns the extensions off. The same bytes loaded without error on the line
    // before.
    const LoadSummary off = Load(engineFile, {1024}, false);
    EXPECT_EQ(off.readerCode, -7);  // at the first byte

    // Here the identifier is the standard one, so only record type 24 depends on the flag. It is
    // refused as invalid data (-8), not as a wrong identifier (-7).
    SceneFile stageset;
    stageset.Header();
    stageset.BeginSection(Compression::None);
    stageset.Add(24, StandInBody(1));
    EXPECT_EQ(Load(stageset.Build()).result, 0u);
    EXPECT_EQ(Load(stageset.Build(), {1024}, false).readerCode, -8);
}

// A one-object file with the byte at the given offset (from the end when negative) changed.
Bytes Patched(Bytes file, long at, uint8_t value) {
    // The file is taken by value, so the caller's copy stays as it was and can be patched again.
    // With 81 bytes, an offset of -1 changes byte 80.
    file[static_cast<size_t>(at < 0 ? static_cast<long>(file.size()) + at : at)] = value;
    return file;
}

// With the defaults, section 1 has 13 bytes of framing, 5 of record header and a 16-byte body (id,
// zero references, one float and its count), 34 in all.
Bytes OneObject(Compression c = Compression::None, const Bytes& body = StandInBody(7, {}, {1.0f})) {
    SceneFile f;
    f.Header();
    f.BeginSection(c);
    f.Add(20, body);
    return f.Build();
}

TEST_F(SceneReader, DamagedFilesGiveTheReaderCodes) {
    const Bytes good = OneObject();
    // Offsets: identifier 0-11; section 0 at 12; section 1 at sectionOne.
    const size_t sectionOne = 12 + 13 + 5 + 2 + 1 + 4 + 4 + 6;  // header body ends in "mkm3g\0"
    // The sum is 47: 12 identifier bytes, 13 of section framing, 5 of record header, then version
    // 2, flag 1, two sizes of 4 and 6 bytes of text. The patches below rely on it, so the test
    // stops if the byte there is not the scheme of an uncompressed section. A different default
    // header text would move it.
    ASSERT_EQ(good[sectionOne], 0);
    ASSERT_EQ(Load(good).result, 0u);

    SceneFile twoHeaders;
    twoHeaders.Header();
    twoHeaders.AddRawPayload(mkm3g::Record(0, mkm3g::HeaderBody(false, 0, 0, "")));

    Bytes bodyOneByteLong = StandInBody(7);
    bodyOneByteLong.push_back(0);

    // Section 1 (8 bytes) holds a record of 7 whose body stops at the section's
    // end; the next section then begins inside a record.
    SceneFile cutRecord;
    // The record claims 7 bytes, fewer than the 8 of its section, so the length itself is
    // accepted. Only 3 body bytes follow the 5-byte record header, and the reader is left waiting
    // for 4 more.
    cutRecord.Header();
    cutRecord.BeginSection(Compression::None);
    cutRecord.AddRawPayload(Bytes{20, 7, 0, 0, 0, 1, 2, 3});
    Bytes endsInsideRecord = cutRecord.Build();
    // The first build was taken before this section is added, so one builder gives both cases: the
    // data stopping inside the record, and a new section starting there.
    cutRecord.BeginSection(Compression::None);
    cutRecord.Add(20, StandInBody(1));

    // A record as long as its whole section cannot fit it.
    SceneFile tooLong;
    // The only difference from the cut record is the claimed length, 8 instead of 7. It is refused
    // at once with -8, where the 7 gives -10.
    tooLong.Header();
    tooLong.BeginSection(Compression::None);
    tooLong.AddRawPayload(Bytes{20, 8, 0, 0, 0, 1, 2, 3});

    // The header says the file ends in the middle of section 1.
    SceneFile shortLimit;
    // The text "x" makes this header 4 bytes shorter than the default one, so section 1 starts at
    // 43. The claimed size of 47 + 6 = 53 falls 10 bytes into it.
    shortLimit.Header(false, "x", Compression::None, sectionOne + 6);
    shortLimit.BeginSection(Compression::None);
    shortLimit.Add(20, StandInBody(1));

    // A section needs 13 bytes for its framing alone: scheme, two lengths and checksum. A total of
    // 12 cannot hold even an empty one.
    Bytes totalTwelve = good;
    totalTwelve[sectionOne + 1] = 12;

    // Past the identifier (12), the section's scheme and lengths (9) and the record header (5)
    // lies the first byte of the header body.
    Bytes badVersion = good;
    badVersion[12 + 9 + 5] = 2;  // the header's major version

    // Each row damages one thing, so that the code can be traced to one check. The payload row
    // turns the float 1.0 (00 00 80 3F) into 1.5 (00 00 C0 3F), still a valid value, so the
    // checksum alone can refuse it with -9.
    const struct {
        const char* what;
        Bytes file;
        bool extensions;
        int32_t code;       // the reader's code, or -1 when the load leaves directly
        uint32_t result;    // the public result
    } cases[] = {
        {"identifier byte", Patched(good, 4, 'X'), true, -7, ReaderResult(-7)},
        {"engine identifier, extensions off", LinkedScene(Compression::None, mkm3g::Identifier::Engine), false, -7,
         ReaderResult(-7)},
        {"compression scheme 2", Patched(good, static_cast<long>(sectionOne), 2), true, -8, ReaderResult(-8)},
        {"second header", twoHeaders.Build(), true, -8, ReaderResult(-8)},
        {"body not read to its end", OneObject(Compression::None, bodyOneByteLong), true, -8, ReaderResult(-8)},
        {"header version 2.0", badVersion, true, -8, ReaderResult(-8)},
        {"float 00 00 00 80", OneObject(Compression::None, mkm3g::BodyWriter().Int32(1).UInt32(0).UInt32(1).Float32Bits(0x80000000u).Take()), true, -8, ReaderResult(-8)},
        {"checksum", Patched(good, -1, static_cast<uint8_t>(good.back() ^ 1)), true, -9, ReaderResult(-9)},
        {"payload byte", Patched(good, -6, static_cast<uint8_t>(good[good.size() - 6] ^ 0x40)), true, -9,
         ReaderResult(-9)},
        {"record longer than its section", tooLong.Build(), true, -8, ReaderResult(-8)},
        {"data ends inside a record", endsInsideRecord, true, -10, ReaderResult(-10)},
        {"section begins inside a record", cutRecord.Build(), true, -10, ReaderResult(-10)},
        {"data beyond the total file size", shortLimit.Build(), true, -11, ReaderResult(-11)},
        {"section length 12", totalTwelve, true, -1, 0x10009u},
        {"data ends inside a section", Bytes(good.begin(), good.end() - 3), true, -1, 0x10008u},
    };
    for (const auto& c : cases) {
        const LoadSummary s = Load(c.file, {1024}, c.extensions);
        EXPECT_EQ(s.readerCode, c.code) << c.what;
        EXPECT_EQ(s.result, c.result) << c.what;
        // The same in chunks of one byte.
        EXPECT_EQ(Load(c.file, {1}, c.extensions).result, c.result) << c.what << ", bytewise";
    }
}

TEST_F(SceneReader, UncompressedLengthThatDoesNotMatch) {
    Bytes file = OneObject(Compression::ZLib);
    const size_t sectionOne = 12 + 13 + 5 + 2 + 1 + 4 + 4 + 6;
    // The record is 5 + 16 = 21 bytes, so the low byte of the claimed length goes from 21 to 22
    // without a carry.
    file[sectionOne + 5] = static_cast<uint8_t>(file[sectionOne + 5] + 1);
    // Fix the checksum so that only the length is wrong.
    const uint32_t total = file[sectionOne + 1] | (file[sectionOne + 2] << 8);
    // The checksum covers the section from its scheme byte up to the checksum itself, starts from
    // Adler-32's initial value 1 and is stored low byte first. Two bytes of the total are enough
    // for a section this small.
    const uint32_t sum = static_cast<uint32_t>(adler32(1, &file[sectionOne], total - 4));
    for (int k = 0; k < 4; ++k) file[sectionOne + total - 4 + k] = static_cast<uint8_t>(sum >> (8 * k));
    EXPECT_EQ(Load(file).result, 0x10009u);
}

TEST_F(SceneReader, ReferencesPointBackOnly) {
    // The mesh at index 3 may name 0 (null) or the array at 2. The header at 1, the mesh itself,
    // the index after it and the largest value are refused.
    const struct {
        uint32_t ref;
        bool ok;
    } cases[] = {{0, true}, {2, true}, {1, false}, {3, false}, {4, false}, {0xFFFFFFFFu, false}};
    for (const auto& c : cases) {
        SceneFile f;
        f.Header();
        f.BeginSection(Compression::None);
        f.Add(20, StandInBody(1));
        f.Add(14, StandInBody(2, {c.ref}));  // index 3 is the mesh itself
        const LoadSummary s = Load(f.Build());
        EXPECT_EQ(s.result, c.ok ? 0u : ReaderResult(-8)) << c.ref;
    }
}

TEST_F(SceneReader, MisuseAfterAFailureIsAStateError) {
    const Bytes bad = Patched(OneObject(), 0, 0x00);
    const uint32_t result = kvTrap([&] {
        CkvSerializeObjectsIn* reader = new CkvSerializeObjectsIn();
        kvCleanupPush(reader);
        EXPECT_EQ(reader->start(true), -1);
        EXPECT_EQ(reader->acceptBytes(bad.data(), 0, static_cast<int32_t>(bad.size())), -7);
        EXPECT_EQ(reader->phase(), 4);
        EXPECT_EQ(reader->bytesConsumed(), 1u);  // refused at the first byte
        // This call leaves the lambda, which is why no pop and delete follow. The reader is still
        // on the cleanup stack at that point.
        reader->acceptBytes(bad.data(), 0, 1);
    });
    EXPECT_EQ(result, 0x10008u);
}

TEST_F(SceneReader, ExternalReferencesPauseTheParser) {
    SceneFile f;
    f.Header(true);
    f.BeginSection(Compression::None);
    f.AddXref("other.m3g");
    f.BeginSection(Compression::ZLib);
    f.Add(14, StandInBody(9, {2}));
    const Bytes file = f.Build();
    const uint32_t result = kvTrap([&] {
        CkvSerializeObjectsIn* reader = new CkvSerializeObjectsIn();
        kvCleanupPush(reader);
        reader->start(true);
        const int32_t taken = reader->acceptBytes(file.data(), 0, static_cast<int32_t>(file.size()));
        // A positive return is the number of bytes taken before the parser paused. The caller must
        // keep it, because the rest of the data is fed from that offset after the reference is
        // resolved.
        ASSERT_GT(taken, 0);
        ASSERT_LT(taken, static_cast<int32_t>(file.size()));
        ASSERT_EQ(reader->pendingReference(), 2);
        char uri[16] = {};
        // The length does not count the terminator: "other.m3g" has 9 characters.
        EXPECT_EQ(reader->pendingURI(sizeof uri, uri), 9);
        EXPECT_STREQ(uri, "other.m3g");
        // The loaded file's root takes the reference's place.
        StandIn* loaded = new StandIn(10);
        reader->resolvePending(loaded);
        EXPECT_EQ(reader->pendingReference(), -1);
        // Feeding resumes at the first byte not taken. The return of -1 says that everything was
        // accepted with neither a pause nor an error.
        EXPECT_EQ(reader->acceptBytes(file.data(), taken, static_cast<int32_t>(file.size()) - taken), -1);
        EXPECT_EQ(reader->endOfData(), -1);
        // The external object at 2 is referenced by the mesh at 3, so the mesh is the only root.
        ASSERT_EQ(reader->rootCount(), 1);
        EXPECT_EQ(reader->rootIndex(0), 3);
        StandIn* mesh = dynamic_cast<StandIn*>(reader->object(3));
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->refs[0], loaded);
        EXPECT_EQ(reader->header()->hasExternalReferences(), true);
        kvCleanupPop(reader);
        delete reader;
    });
    EXPECT_EQ(result, 0u);

    // Anything but external references in their section is refused.
    SceneFile g;
    g.Header(true);
    g.BeginSection(Compression::None);
    g.Add(20, StandInBody(1));
    EXPECT_EQ(Load(g.Build()).result, ReaderResult(-8));
}

TEST_F(SceneReader, HeaderFieldsAndTheByteLimit) {
    SceneFile f;
    // With -1 as the size, the header carries the real length of the built file, as the
    // totalFileSize check below shows.
    f.Header(false, "made by hand", Compression::ZLib, -1, 777);
    const Bytes file = f.Build();
    const uint32_t result = kvTrap([&] {
        CkvSerializeObjectsIn* reader = new CkvSerializeObjectsIn();
        kvCleanupPush(reader);
        reader->start(true);
        // Until the header is read there is no limit. Afterwards the limit is the total size the
        // header states, and data beyond it is refused with -11.
        EXPECT_EQ(reader->byteLimit(), 0xFFFFFFFFu);
        reader->acceptBytes(file.data(), 0, static_cast<int32_t>(file.size()));
        EXPECT_EQ(reader->endOfData(), -1);
        CkvHeaderObject* h = reader->header();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->totalFileSize(), file.size());
        EXPECT_EQ(reader->byteLimit(), file.size());
        EXPECT_EQ(h->approximateContentSize(), 777u);
        char text[32] = {};
        EXPECT_EQ(h->getAuthoringField(text), 12);
        EXPECT_STREQ(text, "made by hand");
        EXPECT_EQ(reader->identifierKind(), 0);
        kvCleanupPop(reader);
        delete reader;
    });
    EXPECT_EQ(result, 0u);
}

// Every allocation of a load fails in turn: the load answers out of memory and
// leaves nothing behind, in zlib and in stored sections.
TEST_F(SceneReader, AllocationFailureAtEveryStepOfALoad) {
    for (Compression c : {Compression::ZLib, Compression::None}) {
        const Bytes file = LinkedScene(c);
        ASSERT_EQ(Load(file).result, 0u);  // warm: the cleanup levels exist
        // The live allocations are noted after the warm-up load, so what stays allocated between
        // loads is not taken for a leak.
        const int64_t baseline = engine_harness::g_live;
        engine_harness::ResetCounters();
        ASSERT_EQ(Load(file).result, 0u);
        const int64_t allocations = engine_harness::g_allocations;
        ASSERT_GT(allocations, 10);
        // The count comes from a load with the default chunks while the failing loads use chunks
        // of 100 bytes. Those must make at least as many allocations, or a late failAt would never
        // be reached and the load would succeed.
        for (int64_t failAt = 0; failAt < allocations; ++failAt) {
            engine_harness::ResetCounters();
            engine_harness::g_failAt = failAt;
            const LoadSummary s = Load(file, {100});
            // The failure is switched off before the checks, so that it applies to the load alone.
            engine_harness::g_failAt = -1;
            EXPECT_EQ(s.result, 0x10001u) << "failing allocation " << failAt;
            EXPECT_EQ(StandIn::live, 0) << "failing allocation " << failAt;
            EXPECT_EQ(engine_harness::g_live, baseline) << "failing allocation " << failAt;
        }
    }
}

// Lengths and counts a file only claims cost nothing before the data is there.
TEST_F(SceneReader, ClaimedSizesAreCheckedBeforeAllocating) {
    // A zlib section claiming 2 GB uncompressed, with a record claiming 1.9 GB.
    Bytes payload = mkm3g::Record(20, StandInBody(1));
    // Bytes 1 to 4 are the record length, low byte first: 0x71400000, or 1,900,019,712. It stays
    // below the 0x7FFFFFFF claimed for the section, so the two claims do not contradict each
    // other.
    payload[1] = 0x00;
    payload[2] = 0x00;
    payload[3] = 0x40;
    payload[4] = 0x71;
    SceneFile f;
    f.Header();
    f.BeginSection(Compression::None);
    Bytes file = f.Build();
    Bytes section = mkm3g::Section(Compression::ZLib, payload);
    section[5] = 0xFF;
    section[6] = 0xFF;
    section[7] = 0xFF;
    section[8] = 0x7F;
    // The changed length lies in the range the checksum covers, so the sum is computed again.
    const uint32_t sum = static_cast<uint32_t>(adler32(1, section.data(), static_cast<uInt>(section.size() - 4)));
    for (int k = 0; k < 4; ++k) section[section.size() - 4 + k] = static_cast<uint8_t>(sum >> (8 * k));
    // Replace the empty section 1 the builder wrote by this one.
    file.resize(file.size() - 13);
    file.insert(file.end(), section.begin(), section.end());
    engine_harness::ResetCounters();
    // The exact code is left open. What counts is that no single allocation reaches 1 MiB, however
    // large the claims are.
    EXPECT_NE(Load(file).result, 0u);
    EXPECT_LT(engine_harness::g_largest, 1u << 20);

    // An element count whose bytes cannot be there.
    const Bytes countTooLarge = OneObject(Compression::None, mkm3g::BodyWriter().Int32(1).UInt32(0x40000000).Take());
    engine_harness::ResetCounters();
    EXPECT_EQ(Load(countTooLarge).result, ReaderResult(-8));
    EXPECT_LT(engine_harness::g_largest, 1u << 20);
}

// The typed readers on a body given directly.
class TypedReaders : public SceneReader {
protected:
    // The internal code of running read over a body of these bytes (0 when it completed).
    template <class F> int32_t Read(const Bytes& bytes, F&& read) {
        // A read that fails leaves before the pop and the delete, with the buffer still on the
        // cleanup stack, and its internal code becomes the return value. In these tests -1200 is a
        // body that ends too early, -1101 an invalid value and -1202 a refused float.
        return kvTrapInternal([&] {
            CkvSerializeBufferObjectsIn* in = new CkvSerializeBufferObjectsIn();
            kvCleanupPush(in);
            in->reset(static_cast<uint32_t>(bytes.size()), nullptr, nullptr, 0);
            in->fill(bytes.data(), static_cast<uint32_t>(bytes.size()));
            read(in);
            kvCleanupPop(in);
            delete in;
        });
    }
};

TEST_F(TypedReaders, Float32RefusesEverythingButNormalsAndPositiveZero) {
    // Accepted are the all-zero pattern and exponent fields from 1 to 254. Negative zero, both
    // infinities, NaN and denormals are refused; 0x00800000, the smallest normal, and 0x7F7FFFFF,
    // the largest finite value, mark the edges.
    const struct {
        uint32_t bits;
        int32_t code;
    } cases[] = {{0x00000000u, 0},    {0x80000000u, -1202}, {0x7F800000u, -1202}, {0xFF800000u, -1202},
                 {0x7FC00000u, -1202}, {0x00000001u, -1202}, {0x807FFFFFu, -1202}, {0x3F800000u, 0},
                 {0xBF800000u, 0},     {0x7F7FFFFFu, 0},     {0x00800000u, 0}};
    for (const auto& c : cases) {
        float value = -1.0f;
        const Bytes b = mkm3g::BodyWriter().Float32Bits(c.bits).Take();
        EXPECT_EQ(Read(b, [&](CkvSerializeBufferObjectsIn* in) { value = in->readFloat32(); }), c.code) << std::hex
                                                                                                        << c.bits;
        if (c.code == 0) {
            uint32_t bits;
            // The bits are compared instead of the floats, because 0.0f == -0.0f would hide a lost
            // sign.
            std::memcpy(&bits, &value, 4);
            EXPECT_EQ(bits, c.bits);
        }
    }
}

TEST_F(TypedReaders, StringsAreCheckedAsUtf8) {
    // The length counts bytes without the terminator, so the two-byte sequence C3 A9 gives 2. A
    // missing terminator is the end of the data (-1200), while a stray or cut sequence is invalid
    // (-1101). An empty string needs its zero byte.
    const struct {
        Bytes bytes;
        int32_t code;
        int32_t length;
    } cases[] = {
        {{'A', 0}, 0, 1},           {{0xC3, 0x41, 0}, -1101, 0},  {{0xC3, 0xA9, 0}, 0, 2},
        {{0xE2, 0x82, 0xAC, 0}, 0, 3}, {{0x80, 0}, -1101, 0},     {{0xE2, 0x82, 0}, -1101, 0},
        {{'A', 'B'}, -1200, 0},     {{0}, 0, 0},                  {{}, -1200, 0},
    };
    for (const auto& c : cases) {
        int32_t length = -1;
        EXPECT_EQ(Read(c.bytes,
                       [&](CkvSerializeBufferObjectsIn* in) {
                           CkvArray<char> s;
                           in->readString(s);
                           length = s.count();
                       }),
                  c.code);
        if (c.code == 0) {
            EXPECT_EQ(length, c.length);
        }
    }
}

TEST_F(TypedReaders, IntegersColoursMatricesAndCounts) {
    // Values are stored low byte first, so 34 12 reads as 0x1234 and FE FF as -2. The eleven bytes
    // are used up exactly, and the last readByte fails for want of a twelfth.
    EXPECT_EQ(Read({0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 1, 0, 9},
                   [](CkvSerializeBufferObjectsIn* in) {
                       EXPECT_EQ(in->readUInt16(), 0x1234);
                       EXPECT_EQ(in->readInt16(), -2);
                       EXPECT_EQ(in->readUInt32(), 0x12345678u);
                       EXPECT_TRUE(in->readBoolean());
                       EXPECT_FALSE(in->readBoolean());
                       EXPECT_EQ(in->readByteInRange(8, 10), 9);
                       in->readByte();  // past the end
                   }),
              -1200);
    EXPECT_EQ(Read({2}, [](CkvSerializeBufferObjectsIn* in) { in->readBoolean(); }), -1101);
    // The lower bound is exclusive: 8 is refused here, while 9 passed above with the same
    // arguments.
    EXPECT_EQ(Read({8}, [](CkvSerializeBufferObjectsIn* in) { in->readByteInRange(8, 10); }), -1101);
    EXPECT_EQ(Read({0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77},
                   [](CkvSerializeBufferObjectsIn* in) {
                       // The RGB read fills the low 24 bits and keeps the alpha already in the top
                       // byte, here 0xAA. The RGBA read replaces all four bytes and puts the
                       // fourth one, 0x77, on top.
                       uint32_t c = 0xAA000000u;
                       in->readColorRGB(c);
                       EXPECT_EQ(c, 0xAA112233u);
                       in->readColorRGBA(c);
                       EXPECT_EQ(c, 0x77445566u);
                   }),
              0);
    mkm3g::BodyWriter m;
    for (int i = 0; i < 16; ++i) m.Float32(static_cast<float>(i + 1));
    EXPECT_EQ(Read(m.Take(),
                   [](CkvSerializeBufferObjectsIn* in) {
                       // The body holds the matrix row by row and the array holds it column by
                       // column, so row r, column c lands in e[4 * c + r]. The fourth value, row 0
                       // and column 3, goes to e[12].
                       float e[16];
                       in->readMatrixElements(e);
                       EXPECT_EQ(e[0], 1.0f);
                       EXPECT_EQ(e[4], 2.0f);  // row 0, column 1
                       EXPECT_EQ(e[1], 5.0f);  // row 1, column 0
                       EXPECT_EQ(e[12], 4.0f);
                   }),
              0);
    // Counts in 64 bits: 0x40000000 elements of 4 bytes wrap to 0 in 32.
    EXPECT_EQ(Read({0, 0, 0, 0x40}, [](CkvSerializeBufferObjectsIn* in) { in->readElementCount(4); }), -1200);
    EXPECT_EQ(Read({2, 0, 0, 0, 1, 0, 2, 0},
                   [](CkvSerializeBufferObjectsIn* in) {
                       CkvArray<int16_t> a;
                       in->readInt16Array(a);
                       EXPECT_EQ(a.count(), 2);
                       EXPECT_EQ(a[1], 2);
                   }),
              0);
    EXPECT_EQ(Read({1, 2, 3}, [](CkvSerializeBufferObjectsIn* in) { in->rawBytes(4); }), -1200);
}

// The element readers that take a run of bytes at once fail as reading the
// elements one by one would: a refused float before the end of the body is
// invalid data, a run the body cannot hold is the end of the data.
TEST_F(TypedReaders, BulkReadsKeepTheOrderOfTheirChecks) {
    mkm3g::BodyWriter matrix;
    for (int i = 0; i < 16; ++i) matrix.Float32(static_cast<float>(i));
    const Bytes whole = matrix.Take();
    Bytes badFloat = whole;
    // 3.0f is stored as 00 00 40 40. With the new top byte its bits are 0x80400000, a zero
    // exponent with a non-zero fraction, which the float check refuses.
    badFloat[4 * 3 + 3] = 0x80;  // element 3: -0.0
    const auto readMatrix = [](CkvSerializeBufferObjectsIn* in) {
        float e[16];
        in->readMatrixElements(e);
    };
    EXPECT_EQ(Read(whole, readMatrix), 0);
    EXPECT_EQ(Read(badFloat, readMatrix), -1202);
    // Two things are wrong here, and the one met first decides: element 3 is refused before the
    // missing byte of element 15 matters.
    EXPECT_EQ(Read(Bytes(badFloat.begin(), badFloat.end() - 1), readMatrix), -1202);
    EXPECT_EQ(Read(Bytes(whole.begin(), whole.end() - 1), readMatrix), -1200);

    // Float32[] with a count in the body: the count is checked against the bytes
    // left first, then every element in order.
    const Bytes floats = mkm3g::BodyWriter().UInt32(3).Float32(1.0f).Float32Bits(0x7F800000u).Float32(2.0f).Take();
    EXPECT_EQ(Read(floats, [](CkvSerializeBufferObjectsIn* in) {
                  CkvArray<float> a;
                  in->readFloat32Array(a);
              }),
              -1202);
    // Unlike the matrix, an array with a count is checked for size first. Three floats need 12
    // bytes and 11 are left, so the answer is -1200 although element 1 is an infinity.
    EXPECT_EQ(Read(Bytes(floats.begin(), floats.end() - 1),
                   [](CkvSerializeBufferObjectsIn* in) {
                       CkvArray<float> a;
                       in->readFloat32Array(a);
                   }),
              -1200);
    EXPECT_EQ(Read(mkm3g::BodyWriter().Float32(1.5f).Float32(-2.0f).Take(),
                   [](CkvSerializeBufferObjectsIn* in) {
                       CkvArray<float> a;
                       // Given a count, the reader takes none from the body, so the 8 bytes are
                       // just the two floats and nothing is left over.
                       in->readFloat32Array(a, 2);
                       ASSERT_EQ(a.count(), 2);
                       EXPECT_EQ(a[0], 1.5f);
                       EXPECT_EQ(a[1], -2.0f);
                       EXPECT_EQ(in->bytesLeft(), 0u);
                   }),
              0);

    // UInt32[] into 16 bits keeps the low half; raw runs are bounds-checked whole.
    EXPECT_EQ(Read({2, 0, 0, 0, 0x34, 0x12, 0xCD, 0xAB, 0xFF, 0xFF, 0x01, 0x00},
                   [](CkvSerializeBufferObjectsIn* in) {
                       // The second value is 0x0001FFFF and comes out as 0xFFFF. The high half is
                       // dropped without an error.
                       CkvArray<uint16_t> a;
                       in->readUInt32ArrayAs16(a);
                       ASSERT_EQ(a.count(), 2);
                       EXPECT_EQ(a[0], 0x1234);
                       EXPECT_EQ(a[1], 0xFFFF);
                   }),
              0);
    EXPECT_EQ(Read({1, 2, 3, 4, 5},
                   [](CkvSerializeBufferObjectsIn* in) {
                       // Moves the position to 1, so the run of 2 elements of 2 bytes covers
                       // exactly the last four bytes.
                       in->readByte();
                       const uint8_t* p = in->rawElements(2, 2);
                       EXPECT_EQ(p[0], 2);
                       EXPECT_EQ(p[3], 5);
                   }),
              0);
    EXPECT_EQ(Read({1, 2, 3, 4, 5}, [](CkvSerializeBufferObjectsIn* in) { in->rawElements(3, 2); }), -1200);
    // In 32 bits 0x80000001 * 2 wraps to 2, which five bytes could supply. The refusal depends on
    // the size being computed without that wrap.
    EXPECT_EQ(Read({1, 2, 3, 4, 5}, [](CkvSerializeBufferObjectsIn* in) { in->rawElements(0x80000001u, 2); }), -1200);
}

}  // namespace
