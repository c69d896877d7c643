#pragma once
// An event-driven reader of small XML documents: start tags, attributes, the end
// of a start tag, empty-element closes, end tags and runs of character data are
// reported in document order to a SimpleXmlParser. The four predefined entities
// and numeric character references are resolved; declarations, processing
// instructions and comments are skipped. The first construct it cannot read, or
// the first handler that refuses, ends the parse with failure.
#include "platform/text/CStrWChar.h"

#include <cstdint>

// Every handler returns 1 to go on and 0 to stop the parse with failure.
class SimpleXmlParser {
public:
    virtual ~SimpleXmlParser() {}

    int handleOpenStartTag(const CStrWChar& name) { return doHandleOpenStartTag(name); }
    int handleOpenEndTag(const CStrWChar& name) { return doHandleOpenEndTag(name); }
    int handleCloseTag() { return doHandleCloseTag(); }
    int handleCloseEmptyTag() { return doHandleCloseEmptyTag(); }
    int handleAttribute(const CStrWChar& name, const CStrWChar& value) { return doHandleAttribute(name, value); }
    int handleCharDataStart() { return doHandleCharDataStart(); }
    int handleCharDataEnd() { return doHandleCharDataEnd(); }
    int handleCharData(const CStrWChar& text) { return doHandleCharData(text); }

protected:
    virtual int doHandleOpenStartTag(const CStrWChar&) { return 1; }
    virtual int doHandleOpenEndTag(const CStrWChar&) { return 1; }
    virtual int doHandleCloseTag() { return 1; }
    virtual int doHandleCloseEmptyTag() { return 1; }
    virtual int doHandleAttribute(const CStrWChar&, const CStrWChar&) { return 1; }
    virtual int doHandleCharDataStart() { return 1; }
    virtual int doHandleCharDataEnd() { return 1; }
    virtual int doHandleCharData(const CStrWChar&) { return 1; }
};

class SimpleXmlLexer {
public:
    enum eState {
        STATE_START = 0,      // before the first tag
        STATE_START_TAG = 1,  // inside a start tag, reading attributes
        STATE_END_TAG = 2,
        STATE_CONTENT = 3,    // between tags
        STATE_FAILED = 4
    };

    explicit SimpleXmlLexer(SimpleXmlParser& parser) : m_parser(parser), m_state(STATE_START) {}

    SimpleXmlLexer(const SimpleXmlLexer&) = delete;
    SimpleXmlLexer& operator=(const SimpleXmlLexer&) = delete;

    // The UTF-8 bytes [first, end): 1 on success; 0 on failure, and at once for
    // every call after a failure.
    int parse(const unsigned char* first, const unsigned char* end);
    int getState() const { return m_state; }

private:
    int run(const char* text, int length);
    int reportCharData(const char* text, int begin, int end);

    SimpleXmlParser& m_parser;
    int32_t m_state;
};

// The text with the entities and character references replaced. A reference to
// a character above 255 (characters are one byte here) or to NUL is left as it
// was written, like every other "&" that names nothing known.
CStrWChar resolveReferences(const char* text, int length);
