// Application properties ("properties.dat") and application info.
#include "support/PackFixture.h"

#include "platform/resource/CAppInfo.h"
#include "platform/resource/CAppProperties.h"
#include "platform/io/CArrayInputStream.h"
#include "platform/resource/CBigFileReader.h"

#include <string>

namespace {

// Load's result is dropped here, so a test judges a load only by what the table then holds. The
// length goes in separately, and the parser gets no terminating zero to stop at.
void LoadText(CProperties& props, const std::string& text) {
    CArrayInputStream in;
    in.Open(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()));
    props.Load(in);
}

// Turns a null result into a visible marker, since a std::string must not be built from null and a
// failed comparison should print something readable.
std::string Str(const CProperties& props, const char* name) {
    const char* v = props.GetStr(name);
    return v ? v : "<absent>";
}

// An '=' wins over an earlier ':', so "a:b=c" splits into "a:b" and "c"; a colon separates only
// when the line has no '='. Blanks, tabs, form feeds and carriage returns are trimmed at both ends
// of key and value but kept inside the value. An empty key or an empty value defines nothing.
TEST(PropertiesTest, LineSyntax) {
    const struct {
        const char* text;
        const char* key;
        const char* value;  // null: nothing defined
    } cases[] = {
        {"a = b", "a", "b"},
        {"a:b", "a", "b"},
        {"a:b=c", "a:b", "c"},
        {"\t key \f=\r value with  spaces \t", "key", "value with  spaces"},
        {"x=1\r", "x", "1"},
        {"# c=1", "# c", nullptr},
        {"! c=1", "! c", nullptr},
        {"x=", "x", nullptr},
        {"=1", "", nullptr},
        {"no separator", "no separator", nullptr},
    };
    for (const auto& c : cases) {
        CProperties props;
        LoadText(props, c.text);
        EXPECT_EQ(Str(props, c.key), c.value ? c.value : "<absent>") << c.text;
        // The count also catches an entry stored under some other key than the one looked up.
        EXPECT_EQ(props.GetCount(), c.value ? 1 : 0) << c.text;
    }
}

// Blank and comment lines take no index, and the second x is dropped, so x, y and last sit at 0, 1
// and 2.
TEST(PropertiesTest, FileOrderFirstDefinitionWinsAndLastLineWithoutFeed) {
    CProperties props;
    LoadText(props, "x=1\n\n#comment\ny : two\nx=2\nlast=end");
    EXPECT_EQ(Str(props, "x"), "1");
    EXPECT_EQ(Str(props, "y"), "two");
    EXPECT_EQ(Str(props, "last"), "end");
    EXPECT_EQ(props.GetCount(), 3);
    EXPECT_EQ(props.KeyToIndex(CStringToKey("y", 0)), 1);
    EXPECT_EQ(props.KeyToIndex(CStringToKey("X", 0)), -1);  // keys keep their case
    // Add refuses a key that is already present, an empty key and a null key, each with 0.
    EXPECT_EQ(props.Add("x", "3"), 0);
    EXPECT_EQ(props.Add("", "3"), 0);
    EXPECT_EQ(props.Add(nullptr, "3"), 0);
    EXPECT_EQ(props.GetStr(nullptr), nullptr);

    // A new load starts from an empty table.
    LoadText(props, "z=9");
    EXPECT_EQ(props.GetCount(), 1);
    EXPECT_FALSE(props.Exists("x"));
    EXPECT_TRUE(props.Exists("z"));
}

// Only the word "true", in any case, reads as true; "yes" and "1" do not. GetInt stops at the
// first character that is no digit, so "7abc" gives 7. A missing key reads as 0, which only Exists
// can tell from a stored 0.
TEST(PropertiesTest, TypedReads) {
    CProperties props;
    LoadText(props, "a=TRUE\nb=True\nc=yes\nd=1\ne=-42\nf=7abc\n");
    EXPECT_EQ(props.GetBool("a"), 1);
    EXPECT_EQ(props.GetBool("b"), 1);
    EXPECT_EQ(props.GetBool("c"), 0);
    EXPECT_EQ(props.GetBool("d"), 0);
    EXPECT_EQ(props.GetBool("missing"), 0);
    EXPECT_EQ(props.GetInt("e"), -42);
    EXPECT_EQ(props.GetInt("f"), 7);
    EXPECT_EQ(props.GetInt("missing"), 0);
}

TEST(PropertiesTest, LongLinesAreKeptWhole) {
    std::string value(1000, 'v');
    CProperties props;
    LoadText(props, "k=" + value + "\n");
    EXPECT_EQ(Str(props, "k"), value);
}

// The tag is the trimmed text between the colon and the closing '$'. A '$' inside the tag does not
// end it, and without a colon or a closing '$' the tag is empty.
TEST(AppInfoTest, BuildTagAndVersion) {
    const struct {
        const char* keyword;
        const char* tag;
    } cases[] = {
        {"$Name: TV7K_20110320-2129_B $", "TV7K_20110320-2129_B"},
        {"$Name:  $", ""},
        {"$Name: a$b $", "a$b"},
        {"no colon $", ""},
        {"$Name: no closing", ""},
    };
    for (const auto& c : cases) {
        CStrWChar tag;
        CAppInfo::ParseBuildTag(tag, c.keyword);
        // An empty tag may have a null buffer, which counts as "" here.
        EXPECT_EQ(std::string(tag.GetBuffer() ? tag.GetBuffer() : ""), c.tag) << c.keyword;
    }
    CAppInfo info;
    EXPECT_STREQ(info.GetApplicationName().GetBuffer(), "tv7k");
    EXPECT_STREQ(info.GetApplicationVariant().GetBuffer(), "full");
    EXPECT_STREQ(info.GetBuildTag().GetBuffer(), "TV7K_20110320-2129_B");
    EXPECT_EQ(info.GetVersionMajor(), 1);
    EXPECT_EQ(info.GetVersionMinor(), 0);
    EXPECT_EQ(info.GetVersionMicro(), 0);
}

class AppPropertiesTest : public PackFixture {};

TEST_F(AppPropertiesTest, ReadFromTheDataFolderElseFromThePack) {
    // The key must match JADKEY__TEST_LOCALISATION letter for letter, because look-ups are
    // case-sensitive.
    m_dir.write("props.txt", "Kav-Test-Localisation = true\nsource=pack\n");
    CBigFileReader reader;
    ASSERT_EQ(reader.Open(MakePack("resource 0x03000347 text/plain zlib file=props.txt\n").c_str()), 1);

    CAppProperties* props = CAppProperties::GetInstance();
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(CAppProperties::GetInstance(), props);
    ASSERT_EQ(props->LoadApplicationProperties(&reader), 1);
    EXPECT_EQ(props->GetProperties().GetBool(JADKEY__TEST_LOCALISATION), 1);
    EXPECT_STREQ(props->GetProperties().GetStr("source"), "pack");

    // The file now takes precedence over the pack, which is still open. It replaces the table
    // instead of merging with it, so the key that only the pack defines is gone.
    m_dir.write(PROPERTIES_FILE, "source=file\n");
    ASSERT_EQ(props->LoadApplicationProperties(&reader), 1);
    EXPECT_STREQ(props->GetProperties().GetStr("source"), "file");
    EXPECT_FALSE(props->GetProperties().Exists(JADKEY__TEST_LOCALISATION));

    // Neither source.
    std::remove(m_dir.file(PROPERTIES_FILE).c_str());
    // Both sources have to go: with either one left, the load would still succeed.
    reader.Close();
    EXPECT_EQ(props->LoadApplicationProperties(&reader), 0);
}

}  // namespace
