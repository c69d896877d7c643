// The tuning-file reader: its token rules as a table of files and the pairs they
// give, look-ups, the pack resource form and running out of memory.
#include "game/data/ConfigReader.h"

#include "platform/resource/CResourceManager.h"
#include "support/PackFixture.h"
#include "support/RefuseAllocations.h"
#include "platform/resource/CBigFileReader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The pairs are copied out as strings, so the result outlives the reader. A std::string cannot be
// built from a null pointer, so each unit must hold a name and a value, with "" standing for a
// value the file never gave.
Pairs PairsOf(const ConfigReader& reader) {
    Pairs pairs;
    for (int i = 0; i < reader.GetCount(); ++i) pairs.emplace_back(reader.GetUnit(i)->name, reader.GetUnit(i)->value);
    return pairs;
}

// Hands over a pointer and a length, so the bytes that count are set by the size and not by a
// terminator. The reader dies on return, after its pairs have been copied.
Pairs Parse(const std::string& text) {
    ConfigReader reader(text.data(), static_cast<int>(text.size()));
    return PairsOf(reader);
}

// Position alone decides a token's role. "A 1 B = 2" splits as A, 1, B and then =, 2, so the first
// pair is A with B, and the second is named "=" with nothing left for its value.
TEST(ConfigReader, TokensComeInThreesOfNameSeparatorAndValue) {
    const struct {
        const char* what;
        // A std::string rather than a char pointer, so that a row can fix its own length. The
        // control-byte row counts 7 bytes, and its literal is split before the 5 because the \x7F
        // escape would otherwise take that digit in.
        std::string text;
        Pairs pairs;
    } cases[] = {
        {"key lines", "DEERS_COUNT = 12\r\nBEARS_COUNT = 3\n", {{"DEERS_COUNT", "12"}, {"BEARS_COUNT", "3"}}},
        {"a key twice keeps both", "A = 5\nA = 7\n", {{"A", "5"}, {"A", "7"}}},
        {"the separator is not looked at", "A : 1\tB 7 2", {{"A", "1"}, {"B", "2"}}},
        {"no separator shifts the triples", "A 1 B = 2", {{"A", "B"}, {"=", ""}}},
        {"no blanks make one token", "A=1 B = 2\n", {{"A=1", "="}, {"2", ""}}},
        {"quotes keep blanks and breaks", "T = \"two words\nand a line\" U = x", {{"T", "two words\nand a line"}, {"U", "x"}}},
        {"a quote inside a token is a byte", "A = b\"c\n", {{"A", "b\"c"}}},
        {"an unclosed quote runs to the end", "A = \"open to the end", {{"A", "open to the end"}}},
        {"a quoted name", "\"my key\" = 4\n", {{"my key", "4"}}},
        {"an empty quoted value", "A = \"\" B = 1", {{"A", ""}, {"B", "1"}}},
        {"control bytes separate", std::string("A\x01=\x02\x7F" "5\x1F", 7), {{"A", "\x7F" "5"}}},
        {"bytes from 0x80 belong to tokens", "N\xC3\xA9 = \xFF\n", {{"N\xC3\xA9", "\xFF"}}},
        {"the last pair without a line break", "A = 1\nB = 2", {{"A", "1"}, {"B", "2"}}},
        {"a name and separator at the end", "A = 1\nB =", {{"A", "1"}, {"B", ""}}},
        {"a name and separator and blanks", "A = 1\nB = \n", {{"A", "1"}, {"B", ""}}},
        {"a name at the very end is dropped", "A = 1\nB", {{"A", "1"}}},
        {"a name and a blank store an empty pair", "B ", {{"B", ""}}},
        {"only blanks and breaks", " \r\n\t \n", {}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.pairs) << c.what;
}

// A name must match in whole and in case, and of two equal names the first in the file wins, so A
// gives 5 and not 7.
TEST(ConfigReader, LooksValuesUpByExactNameInFileOrder) {
    const std::string text = "DEERS_COUNT = 12\nA = 5\nA = 7\nHALF = 1.5\nWORD = abc\nNEG = \"  -42x\"\nBIG = 4294967297\n";
    const ConfigReader reader(text.data(), static_cast<int>(text.size()));
    EXPECT_STREQ(reader.GetStringValueByToken("DEERS_COUNT"), "12");
    EXPECT_EQ(reader.GetStringValueByToken("deers_count"), nullptr);
    EXPECT_EQ(reader.GetStringValueByToken("DEERS"), nullptr);
    EXPECT_EQ(reader.GetStringValueByToken(nullptr), nullptr);
    // Parsing stops at the first byte that does not fit: "1.5" gives 1, and "  -42x" gives -42
    // past its blanks. BIG is 2^32 + 1 and comes back as its low 32 bits, 1. A missing name gives
    // 0 just as a word does, so the number alone cannot tell them apart.
    const struct {
        const char* name;
        int value;
    } ints[] = {{"DEERS_COUNT", 12}, {"A", 5}, {"HALF", 1}, {"WORD", 0}, {"NEG", -42}, {"BIG", 1}, {"MISSING", 0}};
    for (const auto& c : ints) EXPECT_EQ(reader.GetIntegerValueByToken(c.name, true), c.value) << c.name;
}

TEST(ConfigReader, CopiesTheTextItWasGiven) {
    std::string text = "A = 1\n";
    const ConfigReader reader(text.data(), static_cast<int>(text.size()));
    // Overwrites the source at the same length. A reader that had kept the pointer would now find
    // only x bytes and no name A.
    text.assign(text.size(), 'x');
    EXPECT_STREQ(reader.GetStringValueByToken("A"), "1");
}

TEST(ConfigReader, KeepsThePairsMadeBeforeMemoryRanOut) {
    const std::string text = "A = 1\nB = 2\nC = 3\n";
    for (int grants = 0; grants < 12; ++grants) {
        SCOPED_TRACE(grants);
        // Declared outside the block so that the checks run once the reader and the refusal are
        // both gone.
        Pairs pairs;
        {
            RefuseAllocations refuse(grants);
            const ConfigReader reader(text.data(), static_cast<int>(text.size()));
            pairs = PairsOf(reader);
        }
        const Pairs all = {{"A", "1"}, {"B", "2"}, {"C", "3"}};
        // Must stop the test before the next line, where more than three pairs would move the
        // iterator past the end of the expected list.
        ASSERT_LE(pairs.size(), all.size());
        // The result has to be a prefix: two pairs must be exactly A and B. No pairs at all also
        // passes, but a gap or a half-filled pair does not.
        EXPECT_EQ(pairs, Pairs(all.begin(), all.begin() + static_cast<long>(pairs.size())));
    }
}

// The reader of a pack resource, through the resource manager.
class ConfigReaderResource : public PackFixture {
protected:
    void SetUp() override {
        PackFixture::SetUp();
        ASSERT_EQ(m_reader.Open(MakePack("resource 0x03000308 CBinary str=\"KEY = 30\\nOTHER = x\"\n"
                                         "resource 0x03000309 text/plain str=\"KEY = 1\"\n"
                                         "resource 0x0300030A CBinary str=\"\"\n")
                                    .c_str()),
                  1);
        ASSERT_EQ(m_manager.Init(m_reader, 500, 33, 1), 1);
        // The reader's constructor for resources takes only an id, so the manager has to be
        // reachable through the application object.
        m_pApp->m_pResourceManager = &m_manager;
    }
    // Undoes the set-up in reverse: the application lets go of the manager first, and the pack
    // reader closes only after the manager that was initialised with it.
    void TearDown() override {
        m_pApp->m_pResourceManager = nullptr;
        m_manager.Destroy();
        m_reader.Close();
        PackFixture::TearDown();
    }
    CBigFileReader m_reader;
    CResourceManager_v1 m_manager;
};

TEST_F(ConfigReaderResource, ReadsTheDataResourceAndGivesItBack) {
    {
        const ConfigReader reader(ConfigReader::kMainConfigResourceId);
        EXPECT_EQ(reader.GetIntegerValueByToken("KEY"), 30);
        EXPECT_STREQ(reader.GetStringValueByToken("OTHER"), "x");
    }
    // The resource was released: the manager holds nothing more.
    CResource* held = nullptr;
    EXPECT_EQ(m_manager.GetResource(ConfigReader::kMainConfigResourceId, &held), 0);
    // A text under the id, an empty record and a missing id give empty readers.
    for (int id : {0x03000309, 0x0300030A, 0x0300030B}) {
        // The text record holds a well-formed "KEY = 1", so a count of 0 shows that the resource's
        // type decides, not its contents.
        const ConfigReader reader(id);
        EXPECT_EQ(reader.GetCount(), 0) << std::hex << id;
        EXPECT_EQ(reader.GetStringValueByToken("KEY"), nullptr);
    }
}

}  // namespace
