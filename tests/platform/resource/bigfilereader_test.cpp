// The pack reader, aggregates and key sets, through packs written by mkpack's
// builder (and damaged copies of them).
#include "support/PackFixture.h"

#include "platform/resource/CAggregateResource.h"
#include "platform/io/CArrayInputStream.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/resource/CBinary.h"
#include "platform/resource/CKeysetResource.h"
#include "platform/io/ICFile.h"
#include "platform/android/CFileMgr_Android.h"
#include "platform/android/CFile_Android.h"

#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

std::string ReadAll(CInputStream& in) {
    std::string out(in.Available(), '\0');
    in.Read(reinterpret_cast<unsigned char*>(&out[0]), static_cast<unsigned>(out.size()));
    return in.HasError() ? "<read error>" : out;
}

// What a client gets for a handle: the bytes, or "<no stream>".
std::string Fetch(CBigFileReader& reader, uint32_t handle) {
    CInputStream in;
    if (!reader.GetStream(static_cast<int>(handle), in)) return "<no stream>";
    return ReadAll(in);
}

// Loading as the resource types do: a stream that opens but delivers an error
// counts as a failed load too.
bool Loads(CBigFileReader& reader, uint32_t handle) {
    CInputStream in;
    if (!reader.GetStream(static_cast<int>(handle), in)) return false;
    CBinary bytes;
    return bytes.Load(in, 0) == 1;
}

std::string Pattern(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>('a' + (i * 7 + i / 13) % 26);
    return s;
}

uint32_t Member(uint32_t selector, uint32_t id) { return 0x20000000u | (selector << 16) | id; }

class BigFileReaderTest : public PackFixture {};

TEST_F(BigFileReaderTest, StoredCompressedAndLongHeaderRecordsReadBack) {
    m_dir.write("big.bin", Pattern(5000));
    const std::string pack = Build(R"(
        metadata off
        resource 0x10 application/octet-stream str="hello"
        resource 0x11 CBinary zlib file=big.bin
        resource 0x12 text/plain header=10 str="after six"
    )");
    CBigFileReader reader;
    ASSERT_EQ(reader.Open(Write(pack).c_str()), 1);

    EXPECT_EQ(Fetch(reader, 0x10), "hello");
    EXPECT_EQ(Fetch(reader, 0x11), Pattern(5000));
    EXPECT_EQ(Fetch(reader, 0x12), "after six");

    EXPECT_EQ(reader.GetSize(0x10), 4 + 5);
    // A compressed record reports its stored size.
    EXPECT_EQ(reader.GetSize(0x11), static_cast<int>(RecordAt(pack, 2) - RecordAt(pack, 1)));
    EXPECT_LT(reader.GetSize(0x11), 5000);
    EXPECT_EQ(reader.GetSize(0x12), 10 + 9);
    EXPECT_EQ(reader.GetMimeKey(0x10), 0xF4E02223u);
    EXPECT_EQ(reader.GetMimeKey(0x11), 0x374F8659u);
    EXPECT_EQ(reader.GetMimeKey(0x12), 0xF686AADCu);

    // Only the low 15 bits are looked up.
    for (uint32_t h : {0x8010u, 0x03000010u, 0x1F008010u}) EXPECT_EQ(Fetch(reader, h), "hello") << std::hex << h;

    EXPECT_EQ(Fetch(reader, 0x13), "<no stream>");
    EXPECT_EQ(reader.GetSize(0x13), 0);
    EXPECT_EQ(reader.GetMimeKey(0x13), 0u);
}

TEST_F(BigFileReaderTest, RecordWithoutDataGivesNoStream) {
    CBigFileReader reader;
    ASSERT_EQ(reader.Open(MakePack(R"(
        metadata off
        resource 1 CBinary str=""
        resource 2 CBinary zlib str=""
    )").c_str()), 1);
    EXPECT_EQ(Fetch(reader, 1), "<no stream>");
    EXPECT_EQ(Fetch(reader, 2), "<no stream>");
}

TEST_F(BigFileReaderTest, RangeTables) {
    const std::string resources = R"(
        metadata off
        resource 5 CBinary str="five"
        resource 6 CBinary str="six"
        resource 7 CBinary str="seven"
        resource 20 CBinary str="twenty"
    )";
    {
        CBigFileReader reader;
        ASSERT_EQ(reader.Open(MakePack("directory ranges\n" + resources).c_str()), 1);
        EXPECT_EQ(Fetch(reader, 5), "five");
        EXPECT_EQ(Fetch(reader, 7), "seven");
        EXPECT_EQ(Fetch(reader, 20), "twenty");
        EXPECT_EQ(Fetch(reader, 8), "<no stream>");
        EXPECT_EQ(Fetch(reader, 4), "<no stream>");
        EXPECT_EQ(Fetch(reader, 21), "<no stream>");
        EXPECT_EQ(Fetch(reader, 0x7FFF), "<no stream>");
    }
    // Records are tried in file order: id 6 is covered by both the first and the
    // second record, and the first wins. The third reaches past the info table.
    CBigFileReader reader;
    ASSERT_EQ(reader.Open(MakePack("range 5 3 0\nrange 6 1 3\nrange 30 1 9\n" + resources, "r.big").c_str()), 1);
    EXPECT_EQ(Fetch(reader, 6), "six");
    EXPECT_EQ(Fetch(reader, 7), "seven");
    EXPECT_EQ(Fetch(reader, 20), "<no stream>");
    EXPECT_EQ(Fetch(reader, 30), "<no stream>");
}

TEST_F(BigFileReaderTest, EmptyPackOpensAndFindsNothing) {
    CBigFileReader reader;
    ASSERT_EQ(reader.Open(MakePack("metadata off\n").c_str()), 1);
    EXPECT_EQ(Fetch(reader, 1), "<no stream>");
    EXPECT_EQ(reader.GetSize(1), 0);
    EXPECT_EQ(reader.GetMimeKey(1), 0u);
    EXPECT_EQ(Fetch(reader, Member(1, 1)), "<no stream>");
}

TEST_F(BigFileReaderTest, PackInsideTheHostsPackage) {
    // The host hands over a descriptor of its package and the pack's stretch in it;
    // every offset of the pack then counts from the stretch's start.
    const std::string pack = Build("metadata off\nresource 1 CBinary str=\"inside\"\nresource 2 CBinary zlib str=\"z\"\n");
    const std::string package = Write(std::string(100, 'P') + pack + std::string(50, 'Q'), "package.apk");
    const int fd = open(package.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    CFileMgr_Android::sm_resourceFileDescriptor = fd;
    CFile_Android::sm_resourceFileOffset = 100;
    CFile_Android::sm_resourceFileLength = static_cast<int>(pack.size());
    {
        CBigFileReader reader;
        EXPECT_EQ(reader.Open(m_dir.file("tv7k.big").c_str()), 1);
        EXPECT_EQ(Fetch(reader, 1), "inside");
        EXPECT_EQ(Fetch(reader, 2), "z");
    }
    CFileMgr_Android::sm_resourceFileDescriptor = 0;
    CFile_Android::sm_resourceFileOffset = 0;
    CFile_Android::sm_resourceFileLength = 0;
    close(fd);
}

TEST_F(BigFileReaderTest, MissingFileAndClosedReaderFail) {
    CBigFileReader reader;
    EXPECT_EQ(reader.Open(m_dir.file("absent.big").c_str()), 0);
    EXPECT_EQ(Fetch(reader, 1), "<no stream>");
}

struct AggregateForm {
    const char* name;
    const char* options;
    bool keys;
    // A 300 KB member first: the aggregate is then streamed from the file
    // instead of read whole, and the members behind it are skipped to.
    bool large = false;
};

class AggregateFormTest : public BigFileReaderTest, public ::testing::WithParamInterface<AggregateForm> {};

TEST_P(AggregateFormTest, MembersAreFoundInEveryForm) {
    const AggregateForm form = GetParam();
    if (form.large) m_dir.write("large.bin", Pattern(300000));
    const std::string path = MakePack(std::string("aggregate 5 CAggregateResource ") + form.options +
                                      (form.large ? "\nmember 99 CBinary file=large.bin" : "") + R"(
        member 100 text/plain str="m100"
        member 101 CBinary header=6 str="m101!"
        member 102 text/plain str=""
        end
    )");
    CBigFileReader reader;
    ASSERT_EQ(reader.Open(path.c_str()), 1);
    const unsigned aggregates[] = {0x0005};
    reader.SetAggregateIdTable(aggregates, 1);

    EXPECT_EQ(reader.GetAggregateId(static_cast<int>(Member(5, 100))), 5u);
    EXPECT_EQ(Fetch(reader, Member(5, 100)), "m100");
    EXPECT_EQ(Fetch(reader, Member(5, 101)), "m101!");
    EXPECT_EQ(Fetch(reader, Member(5, 102)), "<no stream>");
    EXPECT_EQ(Fetch(reader, Member(5, 103)), "<no stream>");
    EXPECT_EQ(reader.GetSize(static_cast<int>(Member(5, 101))), 6 + 5);
    EXPECT_EQ(reader.GetMimeKey(static_cast<int>(Member(5, 100))), form.keys ? 0xF686AADCu : 0u);
    EXPECT_EQ(reader.GetMimeKey(static_cast<int>(Member(5, 101))), form.keys ? 0x374F8659u : 0u);
    // Back to the first member after the last one.
    EXPECT_EQ(Fetch(reader, Member(5, 100)), "m100");
    if (form.large) { EXPECT_EQ(Fetch(reader, Member(5, 99)), Pattern(300000)); }
}

INSTANTIATE_TEST_SUITE_P(Forms, AggregateFormTest,
                         ::testing::Values(AggregateForm{"Plain", "", true},
                                           AggregateForm{"Consecutive", "consecutive", true},
                                           AggregateForm{"Offsets32", "off32", true},
                                           AggregateForm{"NoKeys", "nokeys", false},
                                           AggregateForm{"Compressed", "zlib", true},
                                           AggregateForm{"LargeStored", "", true, true},
                                           AggregateForm{"LargeCompressed", "zlib", true, true},
                                           AggregateForm{"AllFlags", "consecutive off32 nokeys zlib", false}),
                         [](const ::testing::TestParamInfo<AggregateForm>& info) { return info.param.name; });

TEST_F(BigFileReaderTest, SelectorsAndLocales) {
    const std::string path = MakePack(R"(
        aggregate 1 CAggregateResource
        member 1 text/plain str="Hello"
        member 2 text/plain str="first"
        member 2 text/plain str="second"
        end
        aggregate 2 CAggregateResource zlib
        member 1 text/plain str="Bonjour"
        end
        locale en English 1
        locale fr Francais 2
    )");
    CBigFileReader reader;
    ASSERT_EQ(reader.Open(path.c_str()), 1);
    const unsigned locales[] = {1, 2};
    const unsigned aggregates[] = {1, 2};
    reader.SetLocaleIdTable(locales, 2);
    reader.SetAggregateIdTable(aggregates, 2);

    const uint32_t text = 0x21FF0001u;
    EXPECT_EQ(Fetch(reader, text), "Hello");
    // Two entries with one id: the first.
    EXPECT_EQ(Fetch(reader, Member(1, 2)), "first");
    reader.SetCurrentLocale(1);
    EXPECT_EQ(Fetch(reader, text), "Bonjour");
    reader.SetCurrentLocale(2);
    EXPECT_EQ(reader.GetAggregateId(static_cast<int>(text)), 0u);
    EXPECT_EQ(Fetch(reader, text), "<no stream>");

    EXPECT_EQ(Fetch(reader, Member(2, 1)), "Bonjour");
    EXPECT_EQ(Fetch(reader, Member(9, 1)), "<no stream>");
    EXPECT_EQ(reader.GetAggregateId(1), 0u);
}

// Records the offsets the reader seeks to from the start, to see when it goes
// back to an aggregate's record.
class CountingFile : public ICFile {
public:
    CountingFile(ICFile* inner, std::vector<int>& seeks) : m_pInner(inner), m_seeks(seeks) {}
    ~CountingFile() override { delete m_pInner; }
    int IsOpen() override { return m_pInner->IsOpen(); }
    int Seek(int offset, eFileSeekMode mode) override {
        // A seek back after measuring the file's end is no visit of its own.
        if (mode == FILE_SEEK_SET && !m_measuring) m_seeks.push_back(offset);
        m_measuring = mode == FILE_SEEK_END;
        return m_pInner->Seek(offset, mode);
    }
    int Tell() override { return m_pInner->Tell(); }
    int Read(void* buffer, int length) override { return m_pInner->Read(buffer, length); }
    int Write(const void* bytes, int length) override { return m_pInner->Write(bytes, length); }
    int SyncAndClose() override { return m_pInner->SyncAndClose(); }

private:
    ICFile* m_pInner;
    std::vector<int>& m_seeks;
    bool m_measuring = false;
};

class CountingFileMgr : public CFileMgr_Android {
public:
    ICFile* Open(const char* path, int mode) override {
        ICFile* f = CFileMgr_Android::Open(path, mode);
        return f ? new CountingFile(f, m_seeks) : nullptr;
    }
    std::vector<int> m_seeks;
};

TEST_F(BigFileReaderTest, TableOfContentsIsReadOncePerAggregate) {
    // The fillers keep the aggregates apart by more than the C library's file
    // buffer, so that each visit reads the file as it then is.
    m_dir.write("filler.bin", Pattern(20000));
    const std::string pack = Build(R"(
        metadata off
        aggregate 1 CAggregateResource
        member 1 text/plain str="a1"
        member 2 text/plain str="a2"
        end
        resource 2 CBinary file=filler.bin
        aggregate 3 CAggregateResource
        member 1 text/plain str="b1"
        end
        resource 4 CBinary file=filler.bin
        aggregate 5 CAggregateResource
        member 1 text/plain str="c1"
        member 2 text/plain str="c2"
        end
    )");
    CountingFileMgr* files = new CountingFileMgr();
    m_pApp->m_pFileMgr = files;
    CBigFileReader reader;
    const std::string path = Write(pack);
    ASSERT_EQ(reader.Open(path.c_str()), 1);
    const unsigned aggregates[] = {1, 3, 5};
    reader.SetAggregateIdTable(aggregates, 3);
    auto visits = [&](int index) {
        int n = 0;
        for (int s : files->m_seeks) n += s == static_cast<int>(RecordAt(pack, index));
        return n;
    };

    // A small aggregate is read once for its table of contents and its members.
    EXPECT_EQ(Fetch(reader, Member(1, 1)), "a1");
    EXPECT_EQ(Fetch(reader, Member(1, 2)), "a2");
    EXPECT_EQ(visits(0), 1);
    EXPECT_EQ(Fetch(reader, Member(3, 1)), "b1");
    EXPECT_EQ(reader.GetCurrentAggregate(), 3u);

    // Back to the first aggregate, its record is read again but its table of
    // contents is not parsed again: damaging it in the file changes nothing.
    std::string damaged = pack;
    PutU16(damaged, RecordAt(pack, 0) + 4 + 2, 0xFFFF);
    PutU16(damaged, RecordAt(pack, 4) + 4 + 2, 0xFFFF);
    Write(damaged);
    EXPECT_EQ(Fetch(reader, Member(1, 2)), "a2");
    EXPECT_EQ(reader.GetSize(Member(1, 1)), 4 + 2);
    EXPECT_EQ(visits(0), 2);

    // A damaged table of contents fails once and stays failed: no look-up parses
    // it again, even when the file would now read well.
    EXPECT_EQ(Fetch(reader, Member(5, 1)), "<no stream>");
    const int afterFailure = visits(4);
    Write(pack);
    EXPECT_EQ(Fetch(reader, Member(5, 2)), "<no stream>");
    EXPECT_EQ(reader.GetSize(Member(5, 1)), 0);
    EXPECT_EQ(reader.GetMimeKey(Member(5, 1)), 0u);
    EXPECT_EQ(visits(4), afterFailure);

    // A new open starts from the file as it now is.
    ASSERT_EQ(reader.Open(path.c_str()), 1);
    reader.SetAggregateIdTable(aggregates, 3);
    EXPECT_EQ(Fetch(reader, Member(5, 2)), "c2");
}

// ---------------------------------------------------------------------------
// Damaged packs.

struct Damage {
    const char* what;
    std::function<void(std::string&)> apply;
};

const char* const kTwoResources = R"(
    metadata off
    resource 1 CBinary str="first record"
    resource 2 CBinary str="second record"
)";

TEST_F(BigFileReaderTest, DamagedDirectoriesFailTheOpen) {
    const std::string good = Build(kTwoResources);
    const std::vector<Damage> cases = {
        {"cut inside the header", [](std::string& b) { b.resize(20); }},
        {"cut inside the id table", [](std::string& b) { b.resize(DirOffset(b) + 6); }},
        {"cut inside the info table", [](std::string& b) { b.resize(InfoOffset(b) + 12); }},
        {"cut inside the last record", [](std::string& b) { b.resize(b.size() - 3); }},
        {"id table beyond the end", [](std::string& b) { PutU32(b, 8, 0xFFFFFF00u); }},
        {"huge id count", [](std::string& b) { PutU32(b, 12, 0x40000000u); }},
        {"info table beyond the end", [](std::string& b) { PutU32(b, 16, static_cast<uint32_t>(b.size())); }},
        {"huge resource count", [](std::string& b) { PutU32(b, 20, 0x20000000u); }},
        {"record offset beyond the end",
         [](std::string& b) { PutU32(b, InfoOffset(b) + 12, static_cast<uint32_t>(b.size()) + 100); }},
        {"overlapping records",
         [](std::string& b) {
             const uint32_t second = RecordAt(b, 1);
             PutU32(b, InfoOffset(b) + 12, RecordAt(b, 0));
             PutU32(b, InfoOffset(b) + 4, second);
         }},
        {"duplicate ids", [](std::string& b) { PutU32(b, DirOffset(b) + 4, 1); }},
        {"ids out of order", [](std::string& b) { PutU32(b, DirOffset(b), 9); }},
    };
    for (const Damage& d : cases) {
        std::string bytes = good;
        d.apply(bytes);
        CBigFileReader reader;
        EXPECT_EQ(reader.Open(Write(bytes, "bad.big").c_str()), 0) << d.what;
        EXPECT_EQ(Fetch(reader, 1), "<no stream>") << d.what;
    }
}

TEST_F(BigFileReaderTest, DamagedRecordsFailToLoad) {
  // A small compressed record is read and inflated whole, a large one streamed:
  // both paths refuse the same damage.
  for (size_t size : {size_t(3000), size_t(400000)}) {
    SCOPED_TRACE(size);
    m_dir.write("big.bin", Pattern(size));
    // Index 0: stored; 1: compressed; 2: aggregate (stored, 16-bit offsets, keys).
    const std::string good = Build(R"(
        metadata off
        resource 1 CBinary str="plain"
        resource 2 CBinary zlib file=big.bin
        aggregate 3 CAggregateResource
        member 100 CBinary str="m100"
        member 101 CBinary str="m101"
        member 102 CBinary str="m102"
        end
    )");
    const unsigned aggregates[] = {3};
    const uint32_t m101 = Member(3, 101);
    // Aggregate data starts after the 4-byte record header: flags, count, then
    // entries of {u16 id, u16 offset}.
    auto agg = [](const std::string& b) { return RecordAt(b, 2) + 4; };
    const std::vector<std::pair<Damage, uint32_t>> cases = {
        {{"header size past the record", [](std::string& b) { PutU16(b, RecordAt(b, 0), 200); }}, 1},
        {{"header size below 4", [](std::string& b) { PutU16(b, RecordAt(b, 0), 2); }}, 1},
        {{"packed size does not match",
          [](std::string& b) { PutU32(b, RecordAt(b, 1) + 8, U32(b, RecordAt(b, 1) + 8) - 1); }},
         2},
        {{"inflated size beyond any zlib ratio", [](std::string& b) { PutU32(b, RecordAt(b, 1) + 4, 0x7FFFFFF0u); }},
         2},
        {{"inflated size larger than the stream gives",
          [](std::string& b) { PutU32(b, RecordAt(b, 1) + 4, U32(b, RecordAt(b, 1) + 4) + 10); }},
         2},
        {{"damaged zlib stream",
          [](std::string& b) {
              for (uint32_t i = RecordAt(b, 1) + 16; i < RecordAt(b, 1) + 40; ++i) b[i] = static_cast<char>(~b[i]);
          }},
         2},
        {{"aggregate count too large", [&](std::string& b) { PutU16(b, agg(b) + 2, 50); }}, m101},
        {{"aggregate count too small", [&](std::string& b) { PutU16(b, agg(b) + 2, 1); }}, Member(3, 100)},
        {{"member offset beyond the aggregate", [&](std::string& b) { PutU16(b, agg(b) + 8 + 2, 0xFFF0); }}, m101},
        {{"member offsets running backwards", [&](std::string& b) { PutU16(b, agg(b) + 8 + 2, 2); }}, m101},
    };
    for (const auto& c : cases) {
        std::string bytes = good;
        c.first.apply(bytes);
        CBigFileReader reader;
        ASSERT_EQ(reader.Open(Write(bytes, "bad.big").c_str()), 1) << c.first.what;
        reader.SetAggregateIdTable(aggregates, 1);
        EXPECT_FALSE(Loads(reader, c.second)) << c.first.what;
    }
    // The undamaged pack loads every one of them.
    CBigFileReader reader;
    ASSERT_EQ(reader.Open(Write(good, "good.big").c_str()), 1);
    reader.SetAggregateIdTable(aggregates, 1);
    for (uint32_t h : {1u, 2u, m101, Member(3, 100)}) EXPECT_TRUE(Loads(reader, h)) << std::hex << h;
  }
}

TEST_F(BigFileReaderTest, AggregateThatNamesAMemberIsRefused) {
    // An aggregate table entry with the member bit would send the lookup round in a
    // circle.
    CBigFileReader reader;
    ASSERT_EQ(reader.Open(MakePack("metadata off\nresource 5 CBinary str=\"x\"\n").c_str()), 1);
    const unsigned aggregates[] = {Member(5, 5)};
    reader.SetAggregateIdTable(aggregates, 1);
    EXPECT_EQ(Fetch(reader, Member(5, 5)), "<no stream>");
}

// ---------------------------------------------------------------------------
// The payload formats on their own.

TEST(AggregateResourceTest, TableOfContentsForms) {
    // Consecutive ids from base 100, 16-bit offsets, no keys: flags, count, base,
    // three offsets, the 32-bit end offset, then three empty-bodied members.
    const unsigned char consecutive[] = {0x00, 0x80, 3, 0, 100, 0,  16, 0, 20, 0, 24, 0, 28, 0, 0, 0,
                                         4,    0,    0, 0, 4,   0,  0,  0, 4,  0, 0,  0};
    CArrayInputStream in;
    in.Open(consecutive, sizeof consecutive);
    CAggregateResource toc;
    ASSERT_EQ(toc.LoadTOC(in, 0), 1);
    EXPECT_EQ(toc.GetCount(), 3u);
    EXPECT_EQ(toc.GetTOCSize(), 16u);
    EXPECT_EQ(toc.GetIdx(101), 1);
    EXPECT_EQ(toc.GetIdx(0x21FF0066), 2);  // id 102 in a member handle
    EXPECT_EQ(toc.GetIdx(103), -1);
    EXPECT_EQ(toc.GetOffset(101), 20);
    EXPECT_EQ(toc.GetSize(102), 4);
    EXPECT_EQ(toc.GetMimeKey(100), 0u);

    // No members: the table of contents is the flags and the count alone.
    const unsigned char empty[] = {0x00, 0x20, 0, 0, 9, 9};
    in.Open(empty, sizeof empty);
    ASSERT_EQ(toc.LoadTOC(in, 0), 1);
    EXPECT_EQ(toc.GetTOCSize(), 4u);
    EXPECT_EQ(toc.GetDataSize(), 2u);
    EXPECT_EQ(toc.GetIdx(0), -1);
}

TEST(AggregateResourceTest, WholeAggregateHandsOutMemberRecords) {
    // Stored ids, 32-bit offsets, keys; members 7 ("ab") and 9 ("xyz").
    const unsigned char data[] = {0x00, 0x60, 2, 0,                      // flags, count
                                  7,    0,    28, 0, 0, 0, 9, 0, 34, 0, 0, 0,  // {id, offset} x 2
                                  41,   0,    0,  0,                     // end offset
                                  1,    2,    3,  4, 5, 6, 7, 8,           // MIME keys
                                  4,    0,    0,  0, 'a', 'b',             // member 7
                                  4,    0,    0,  0, 'x', 'y', 'z'};       // member 9
    CArrayInputStream in;
    in.Open(data, sizeof data);
    CAggregateResource agg;
    ASSERT_EQ(agg.Load(in, 0), 1);
    EXPECT_EQ(agg.GetMimeKey(9), 0x08070605u);
    EXPECT_EQ(agg.GetOffset(7), 0);  // a position in the data block once loaded
    EXPECT_TRUE(agg.Exists(9));
    CInputStream member;
    ASSERT_EQ(agg.GetStream(9, member), 1);
    EXPECT_EQ(ReadAll(member), std::string("\x04\0\0\0xyz", 7));
    EXPECT_EQ(agg.GetStream(8, member), 0);

    // Nothing after the table of contents: the whole load fails.
    CArrayInputStream tocOnly;
    tocOnly.Open(data, 28);
    EXPECT_EQ(agg.Load(tocOnly, 0), 0);
}

TEST(KeysetResourceTest, CountedHandles) {
    const unsigned char two[] = {2, 0, 0x01, 0x00, 0xFF, 0x21, 0x02, 0x00, 0xFF, 0x21};
    CArrayInputStream in;
    in.Open(two, sizeof two);
    CKeysetResource keys;
    ASSERT_EQ(keys.Load(in, 0), 1);
    EXPECT_EQ(keys.GetCount(), 2u);
    EXPECT_EQ(keys.GetKey(1), 0x21FF0002u);
    EXPECT_EQ(keys.GetKey(2), 0u);

    const unsigned char none[] = {0, 0};
    in.Open(none, sizeof none);
    ASSERT_EQ(keys.Load(in, 0), 1);
    EXPECT_EQ(keys.GetCount(), 0u);
    EXPECT_EQ(keys.GetKey(0), 0u);

    // A count the data cannot hold.
    in.Open(two, 6);
    EXPECT_EQ(keys.Load(in, 0), 0);
    EXPECT_EQ(keys.GetCount(), 0u);
}

}  // namespace
