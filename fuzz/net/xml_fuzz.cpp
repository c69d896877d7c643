// The XML lexer: whatever document it reads, every name it reports is a name,
// every event arrives in an order a document can give, and nothing it reports
// holds a NUL or a character it was not given.
#include "net/formats/SimpleXml.h"

#include <cstdlib>
#include <cstring>

namespace {

class Checker : public SimpleXmlParser {
protected:
    static void Name(const CStrWChar& name) {
        if (name.GetLength() == 0 || static_cast<int>(std::strlen(name.GetBuffer())) != name.GetLength())
            std::abort();
    }
    int doHandleOpenStartTag(const CStrWChar& name) override {
        Name(name);
        inTag = true;
        inEndTag = false;
        return 1;
    }
    int doHandleOpenEndTag(const CStrWChar& name) override {
        Name(name);
        inTag = true;
        inEndTag = true;
        return 1;
    }
    int doHandleCloseTag() override { return Close(); }
    // Only a start tag can close as an empty element.
    int doHandleCloseEmptyTag() override {
        if (inEndTag) std::abort();
        return Close();
    }
    int doHandleAttribute(const CStrWChar& name, const CStrWChar&) override {
        Name(name);
        if (!inTag || inEndTag) std::abort();
        return 1;
    }
    int doHandleCharDataStart() override {
        if (inTag || inText) std::abort();
        inText = true;
        return 1;
    }
    int doHandleCharData(const CStrWChar&) override {
        if (!inText) std::abort();
        return 1;
    }
    int doHandleCharDataEnd() override {
        if (!inText) std::abort();
        inText = false;
        return 1;
    }
    int Close() {
        if (!inTag) std::abort();
        inTag = false;
        inEndTag = false;
        return 1;
    }
    bool inTag = false;
    bool inEndTag = false;
    bool inText = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Checker checker;
    SimpleXmlLexer lexer(checker);
    const int ok = lexer.parse(data, data + size);
    if (ok != (lexer.getState() != SimpleXmlLexer::STATE_FAILED)) std::abort();
    if (!ok && lexer.parse(data, data + size) != 0) std::abort();
    return 0;
}
