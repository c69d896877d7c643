#include "net/formats/SimpleXml.h"

#include "platform/core/np_memory.h"
#include "platform/text/CStrWCharRange.h"
#include "platform/text/CUtf.h"

#include <string>

namespace {

struct EscapedChar {
    const char* name;  // without "&" and ";"
    char value;
};
const EscapedChar ESCAPED_CHARS[] = {{"gt", '>'}, {"lt", '<'}, {"amp", '&'}, {"quot", '"'}};

// Numeric references stop growing here: any larger value is refused alike.
const int kMaxReferenceValue = 0x10FFFF;

CStrWChar makeText(const char* text, int begin, int end) {
    const std::string part(text + begin, static_cast<size_t>(end - begin));
    return CStrWChar(part.c_str());
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isNameStartChar(char ch) {
    const unsigned char c = static_cast<unsigned char>(ch);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
           (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool isNameChar(char ch) {
    return isNameStartChar(ch) || CCharTraits::IsDigit(ch) || ch == '-' || ch == '.' ||
           static_cast<unsigned char>(ch) == 0xB7;
}

int readName(CStrWChar& out, const char* text, int length, int start) {
    if (start >= length || !isNameStartChar(text[start])) return -1;
    int end = start + 1;
    while (end < length && isNameChar(text[end])) ++end;
    out = makeText(text, start, end);
    return end;
}

int skipWhiteSpaces(const char* text, int length, int index) {
    while (index < length && CCharTraits::IsWhitespace(text[index])) ++index;
    return index;
}

// index is just after the "&"; -1 when nothing known follows.
int readEntityReference(char& out, const char* text, int length, int index) {
    for (const EscapedChar& entity : ESCAPED_CHARS) {
        int i = 0;
        while (entity.name[i] && index + i < length && text[index + i] == entity.name[i]) ++i;
        if (!entity.name[i] && index + i < length && text[index + i] == ';') {
            out = entity.value;
            return index + i + 1;
        }
    }
    if (index >= length || text[index] != '#') return -1;
    int i = index + 1;
    const bool hex = i < length && text[i] == 'x';
    if (hex) ++i;
    const int digitsStart = i;
    int value = 0;
    while (i < length) {
        const int digit = hex ? hexValue(text[i]) : (CCharTraits::IsDigit(text[i]) ? text[i] - '0' : -1);
        if (digit < 0) break;
        value = value * (hex ? 16 : 10) + digit;
        if (value > kMaxReferenceValue) value = kMaxReferenceValue + 1;
        ++i;
    }
    if (i == digitsStart || i >= length || text[i] != ';') return -1;
    // Keeping the low byte would turn such a reference into another character.
    if (value == 0 || value > 0xFF) return -1;
    out = static_cast<char>(value);
    return i + 1;
}

}  // namespace

CStrWChar resolveReferences(const char* text, int length) {
    std::string out;
    out.reserve(static_cast<size_t>(length));
    int i = 0;
    while (i < length) {
        if (text[i] != '&') {
            out.push_back(text[i++]);
            continue;
        }
        char c = 0;
        const int next = readEntityReference(c, text, length, i + 1);
        if (next < 0) {
            out.push_back('&');
            ++i;
        } else {
            out.push_back(c);
            i = next;
        }
    }
    return CStrWChar(out.c_str());
}

int SimpleXmlLexer::parse(const unsigned char* first, const unsigned char* end) {
    if (m_state == STATE_FAILED) return 0;
    const int count = (first && end > first) ? static_cast<int>(end - first) : 0;
    int ok = 1;
    if (count > 0) {
        const unsigned length = CUtf::GetWcsLen(first, static_cast<unsigned>(count));
        char* text = length ? static_cast<char*>(np_malloc(length + 1)) : nullptr;
        if (!text) {
            // Not UTF-8 at all (or no memory): nothing can be read from it.
            ok = 0;
        } else {
            const unsigned got = CUtf::Utf8ToWcs(first, static_cast<unsigned>(count), text, length + 1);
            ok = run(text, static_cast<int>(got));
            np_free(text);
        }
    }
    if (!ok) m_state = STATE_FAILED;
    return ok;
}

int SimpleXmlLexer::reportCharData(const char* text, int begin, int end) {
    if (m_state == STATE_START || end <= begin) return 1;
    return m_parser.handleCharDataStart() && m_parser.handleCharData(resolveReferences(text + begin, end - begin)) &&
           m_parser.handleCharDataEnd();
}

int SimpleXmlLexer::run(const char* text, int length) {
    // A NUL is no XML character, and the reported texts could not carry it.
    for (int i = 0; i < length; ++i)
        if (text[i] == 0) return 0;
    int pos = 0;
    CStrWChar name;
    while (pos < length) {
        if (m_state == STATE_START_TAG || m_state == STATE_END_TAG) {
            pos = skipWhiteSpaces(text, length, pos);
            if (pos >= length) break;
            if (text[pos] == '>') {
                if (!m_parser.handleCloseTag()) return 0;
                m_state = STATE_CONTENT;
                ++pos;
                continue;
            }
            // Only a start tag can be an empty element: "</a/>" is no end tag, and
            // taking it as one would close a second element.
            if (m_state == STATE_START_TAG && text[pos] == '/' && pos + 1 < length && text[pos + 1] == '>') {
                if (!m_parser.handleCloseEmptyTag()) return 0;
                m_state = STATE_CONTENT;
                pos += 2;
                continue;
            }
            if (m_state != STATE_START_TAG) return 0;
            pos = readName(name, text, length, pos);
            if (pos < 0) return 0;
            pos = skipWhiteSpaces(text, length, pos);
            if (pos >= length || text[pos] != '=') return 0;
            pos = skipWhiteSpaces(text, length, pos + 1);
            if (pos >= length || (text[pos] != '"' && text[pos] != '\'')) return 0;
            const char quote = text[pos];
            const int valueStart = pos + 1;
            int valueEnd = valueStart;
            while (valueEnd < length && text[valueEnd] != quote) ++valueEnd;
            if (valueEnd >= length) return 0;
            if (!m_parser.handleAttribute(name, resolveReferences(text + valueStart, valueEnd - valueStart)))
                return 0;
            pos = valueEnd + 1;
            continue;
        }
        int lt = pos;
        while (lt < length && text[lt] != '<') ++lt;
        if (lt >= length) {
            // Text after the last tag is never reported; only white space may stand there.
            return skipWhiteSpaces(text, length, pos) >= length ? 1 : 0;
        }
        if (lt + 1 < length && isNameStartChar(text[lt + 1])) {
            if (!reportCharData(text, pos, lt)) return 0;
            pos = readName(name, text, length, lt + 1);
            if (!m_parser.handleOpenStartTag(name)) return 0;
            m_state = STATE_START_TAG;
            continue;
        }
        if (lt + 1 < length && text[lt + 1] == '/') {
            if (!reportCharData(text, pos, lt)) return 0;
            pos = readName(name, text, length, lt + 2);
            if (pos < 0) return 0;
            if (!m_parser.handleOpenEndTag(name)) return 0;
            m_state = STATE_END_TAG;
            continue;
        }
        // A declaration, a processing instruction or a comment: the text before it
        // is reported as it stands, and nothing of the construct itself.
        int gt = lt + 1;
        while (gt < length && text[gt] != '>') ++gt;
        if (gt >= length) return 0;
        if (!reportCharData(text, pos, lt)) return 0;
        pos = gt + 1;
    }
    // A document may not end inside a tag.
    return (m_state == STATE_START_TAG || m_state == STATE_END_TAG) ? 0 : 1;
}
