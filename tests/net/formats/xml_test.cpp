// The XML lexer: the order of its events, entities and character references,
// what it skips, and the documents it refuses.
#include "net/formats/SimpleXml.h"

#include "platform/text/CStrUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes every event as one line; refuses at the event named by refuseAt.
class Recorder : public SimpleXmlParser {
public:
    std::vector<std::string> events;
    std::string refuseAt;

protected:
    int Add(const std::string& e) {
        events.push_back(e);
        return e == refuseAt ? 0 : 1;
    }
    int doHandleOpenStartTag(const CStrWChar& n) override { return Add("start " + Text(n)); }
    int doHandleOpenEndTag(const CStrWChar& n) override { return Add("end " + Text(n)); }
    int doHandleCloseTag() override { return Add("close"); }
    int doHandleCloseEmptyTag() override { return Add("close-empty"); }
    int doHandleAttribute(const CStrWChar& n, const CStrWChar& v) override {
        return Add("attr " + Text(n) + "=" + Text(v));
    }
    int doHandleCharDataStart() override { return Add("text-start"); }
    int doHandleCharDataEnd() override { return Add("text-end"); }
    int doHandleCharData(const CStrWChar& t) override { return Add("text " + Text(t)); }

    static std::string Text(const CStrWChar& s) { return CStrUtil::GetWcs(s); }
};

int Parse(const std::string& doc, Recorder& recorder) {
    SimpleXmlLexer lexer(recorder);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(doc.data());
    return lexer.parse(bytes, bytes + doc.size());
}

std::vector<std::string> Events(const std::string& doc, int expected = 1) {
    Recorder recorder;
    EXPECT_EQ(Parse(doc, recorder), expected) << doc;
    return recorder.events;
}

std::string Resolved(const std::string& text) {
    return CStrUtil::GetWcs(resolveReferences(text.data(), static_cast<int>(text.size())));
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(SimpleXmlLexer, EventsInDocumentOrder) {
    EXPECT_EQ(Events("<a x='1' y=\"2\">hi</a>"),
              (Lines{"start a", "attr x=1", "attr y=2", "close", "text-start", "text hi", "text-end", "end a",
                     "close"}));
    EXPECT_EQ(Events("<a/>"), (Lines{"start a", "close-empty"}));
    // The declaration and the comments give no events; the white space between
    // tags is text like any other, and entities are resolved in text and values.
    EXPECT_EQ(Events("<?xml version=\"1.0\"?>\n<!-- c --><r k = 'a&amp;b'>\n <s:t-1.x/>x &lt;y&gt;</r >\n"),
              (Lines{"start r", "attr k=a&b", "close", "text-start", "text \n ", "text-end", "start s:t-1.x",
                     "close-empty", "text-start", "text x <y>", "text-end", "end r", "close"}));
    // Non-ASCII names and text arrive as one-byte characters.
    EXPECT_EQ(Events("<\xc3\xa9l>\xc3\xa0</\xc3\xa9l>"),
              (Lines{"start \xe9l", "close", "text-start", "text \xe0", "text-end", "end \xe9l", "close"}));
}

TEST(SimpleXmlLexer, References) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"&amp;&lt;", "&<"},
        {"&#65;&#x41;&#X41;&#x4a;", "AA&#X41;J"},
        {"&apos; & &amp", "&apos; & &amp"},
        {"&quot;&gt;", "\">"},
        {"&#;&#x;&#65", "&#;&#x;&#65"},
        // One-byte characters: a reference above 255 is not folded into another
        // character (&#321; would otherwise become "A"), nor is NUL let in.
        {"&#255;", "\xff"},
        {"&#321;&#x141;&#0;&#99999999999;", "&#321;&#x141;&#0;&#99999999999;"},
    };
    for (const auto& c : cases) EXPECT_EQ(Resolved(c.in), c.out) << c.in;
}

TEST(SimpleXmlLexer, RefusedDocuments) {
    const char* bad[] = {
        "<a>hi</a>tail",       // text after the last tag
        "<a x=1></a>",         // unquoted value
        "<a x></a>",           // attribute without value
        "<a x='1></a>",        // unclosed value
        "<a></ >",             // end tag without name
        "<a><!-- no end",      // construct without ">"
        "<a",                  // document ends inside a tag
        "<a></a x='1'>",       // attributes in an end tag
        "<a></a/>",            // an end tag closed as an empty element
        "<a>\xc3</a>",         // not UTF-8
    };
    for (const char* doc : bad) Events(doc, 0);
    Events(std::string("<a>\0</a>", 8), 0);  // NUL is no XML character
    // Leading text before the first tag is not reported; trailing white space is fine.
    EXPECT_EQ(Events("junk<a/> \r\n\t"), (Lines{"start a", "close-empty"}));
    EXPECT_EQ(Events(""), Lines{});
}

TEST(SimpleXmlLexer, RefusingHandlerStopsForGood) {
    Recorder recorder;
    recorder.refuseAt = "attr x=1";
    SimpleXmlLexer lexer(recorder);
    const std::string doc = "<a x='1' y='2'/>";
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(doc.data());
    EXPECT_EQ(lexer.parse(bytes, bytes + doc.size()), 0);
    EXPECT_EQ(lexer.getState(), SimpleXmlLexer::STATE_FAILED);
    EXPECT_EQ(recorder.events, (Lines{"start a", "attr x=1"}));
    EXPECT_EQ(lexer.parse(bytes, bytes + doc.size()), 0);
    EXPECT_EQ(recorder.events.size(), 2u);
}
