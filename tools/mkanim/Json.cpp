/*
 * Parses a JSON text into a tree of Json values with a recursive-descent parser. ParseJson clears
 * the result and hands the text to a Parser, whose methods all move one shared position forward as
 * they consume characters. A method that fails records a reason and returns false, and each caller
 * passes that straight up without moving on. The position therefore still marks the trouble when
 * Document turns it into a line number for the message.
 */
#include "tools/mkanim/Json.h"

#include <cstdlib>
#include <cstring>

namespace mkanim {

// Searches the members in document order, so the first of two equal keys wins. A value without
// members, such as a number, gives null for any key.
const Json* Json::get(const std::string& key) const {
    for (const auto& m : members)
        if (m.first == key) return &m.second;
    return nullptr;
}

namespace {

// Bounds the recursion, and with it the stack a hostile or broken text can use. The root is at
// depth 0, so 65 nested arrays still parse if the innermost is empty, and a value inside it, at
// depth 65, is refused.
const int kMaxDepth = 64;

class Parser {
public:
    explicit Parser(const std::string& text) : m_text(text) {}

    // The position must reach the end of the text, so a second value after the first, as in "{}
    // {}", is an error.
    bool Document(Json& out, std::string& error) {
        Space();
        if (!Value(out, 0)) return Report(error);
        Space();
        if (m_at != m_text.size()) {
            m_why = "text after the document";
            return Report(error);
        }
        return true;
    }

private:
    bool Report(std::string& error) const {
        int line = 1;
        for (size_t i = 0; i < m_at && i < m_text.size(); ++i)
            if (m_text[i] == '\n') ++line;
        error = "line " + std::to_string(line) + ": " + m_why;
        return false;
    }

    bool Fail(const char* why) {
        m_why = why;
        return false;
    }

    void Space() {
        while (m_at < m_text.size() && std::strchr(" \t\r\n", m_text[m_at])) ++m_at;
    }

    bool Word(const char* word) {
        const size_t n = std::strlen(word);
        // Near the end of the text compare() sees fewer than n characters and reports a
        // difference, so a cut-off "tru" fails without reading past the end.
        if (m_text.compare(m_at, n, word) != 0) return Fail("an unknown word");
        m_at += n;
        return true;
    }

    // The first character alone decides the type. Whatever starts no other kind of value goes to
    // NumberValue, which also reports characters that cannot begin a value.
    bool Value(Json& v, int depth) {
        if (depth > kMaxDepth) return Fail("nested too deep");
        if (m_at >= m_text.size()) return Fail("the text ends where a value should be");
        const char c = m_text[m_at];
        if (c == '{') return ObjectValue(v, depth);
        if (c == '[') return ArrayValue(v, depth);
        if (c == '"') {
            v.type = Json::String;
            return StringValue(v.text);
        }
        if (c == 't' || c == 'f') {
            v.type = Json::Bool;
            v.boolean = c == 't';
            return Word(c == 't' ? "true" : "false");
        }
        if (c == 'n') {
            v.type = Json::Null;
            return Word("null");
        }
        return NumberValue(v);
    }

    bool ObjectValue(Json& v, int depth) {
        v.type = Json::Object;
        ++m_at;
        Space();
        // The empty object is handled before the loop, because inside it a member name is
        // required. That is also why a trailing comma, as in {"a":1,}, is refused.
        if (m_at < m_text.size() && m_text[m_at] == '}') {
            ++m_at;
            return true;
        }
        for (;;) {
            Space();
            if (m_at >= m_text.size() || m_text[m_at] != '"') return Fail("a member name should be here");
            std::string key;
            if (!StringValue(key)) return false;
            Space();
            if (m_at >= m_text.size() || m_text[m_at] != ':') return Fail("a ':' should follow the member name");
            ++m_at;
            Space();
            // The member is added first and its value parsed in place, which avoids copying
            // subtrees. The reference stays valid because the nested call adds only to the new
            // value's own lists.
            v.members.emplace_back(std::move(key), Json());
            if (!Value(v.members.back().second, depth + 1)) return false;
            Space();
            if (m_at < m_text.size() && m_text[m_at] == ',') {
                ++m_at;
                continue;
            }
            if (m_at < m_text.size() && m_text[m_at] == '}') {
                ++m_at;
                return true;
            }
            return Fail("a ',' or '}' should be here");
        }
    }

    bool ArrayValue(Json& v, int depth) {
        v.type = Json::Array;
        ++m_at;
        Space();
        if (m_at < m_text.size() && m_text[m_at] == ']') {
            ++m_at;
            return true;
        }
        // After a comma the loop expects another value, so [1,] ends in NumberValue at the ']' and
        // fails there.
        for (;;) {
            Space();
            v.items.emplace_back();
            if (!Value(v.items.back(), depth + 1)) return false;
            Space();
            if (m_at < m_text.size() && m_text[m_at] == ',') {
                ++m_at;
                continue;
            }
            if (m_at < m_text.size() && m_text[m_at] == ']') {
                ++m_at;
                return true;
            }
            return Fail("a ',' or ']' should be here");
        }
    }

    // Appends a code point as one to four bytes. U+20AC takes the three-byte form: 0xE0 | 2, 0x80
    // | 2 and 0x80 | 0x2C give E2 82 AC. Surrogates must be combined or refused by the caller
    // first.
    static void Utf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool Hex4(unsigned& cp) {
        // Checking all four digits at once lets the loop read without testing for the end each
        // time.
        if (m_at + 4 > m_text.size()) return Fail("a \\u escape is cut short");
        cp = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = m_text[m_at++];
            cp <<= 4;
            if (h >= '0' && h <= '9')
                cp |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f')
                cp |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                cp |= static_cast<unsigned>(h - 'A' + 10);
            else
                return Fail("a \\u escape with a non-hex digit");
        }
        return true;
    }

    // Expects the position on the opening quote and leaves it just after the closing one. It
    // serves member names and values alike, and appends to `out`, which the callers pass in empty.
    bool StringValue(std::string& out) {
        ++m_at;  // the opening quote
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"') return true;
            // The cast matters where char is signed: bytes of 0x80 and up in UTF-8 text would be
            // negative and be taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20) return Fail("a control character inside a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            // This break leaves the while loop, so a text ending in a backslash gets the
            // missing-quote error. The breaks inside the switch leave just the switch.
            if (m_at >= m_text.size()) break;
            const char e = m_text[m_at++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned cp = 0;
                if (!Hex4(cp)) return false;
                if (cp >= 0xD800 && cp < 0xDC00 && m_text.compare(m_at, 2, "\\u") == 0) {
                    m_at += 2;
                    unsigned low = 0;
                    if (!Hex4(low)) return false;
                    if (low < 0xDC00 || low >= 0xE000) return Fail("a lone surrogate in a \\u escape");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xD800 && cp < 0xE000) {
                    return Fail("a lone surrogate in a \\u escape");
                }
                Utf8(out, cp);
                break;
            }
            default: return Fail("an unknown escape in a string");
            }
        }
        return Fail("a string has no closing quote");
    }

    bool NumberValue(Json& v) {
        const size_t start = m_at;
        if (m_at < m_text.size() && m_text[m_at] == '-') ++m_at;
        // Moves over a run of digits and tells whether there was at least one, which is how "-",
        // "1." and "1e" are refused.
        auto digits = [this] {
            const size_t from = m_at;
            while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') ++m_at;
            return m_at > from;
        };
        if (!digits()) return Fail("a value should be here");
        if (m_at < m_text.size() && m_text[m_at] == '.') {
            ++m_at;
            if (!digits()) return Fail("a number has no digits after its point");
        }
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
            ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-')) ++m_at;
            if (!digits()) return Fail("a number has no digits in its exponent");
        }
        v.type = Json::Number;
        // The characters were checked above, so strtod sees none of the other forms it takes, such
        // as hexadecimal or "inf". A number too large for a double, such as 1e999, becomes
        // infinity and is left to the users of the value to refuse.
        v.number = std::strtod(m_text.substr(start, m_at - start).c_str(), nullptr);
        return true;
    }

    // A reference, not a copy: the text has to outlive the parser.
    const std::string& m_text;
    size_t m_at = 0;
    const char* m_why = "";
};

}  // namespace

// On false, `out` may hold the part of the tree built before the error.
bool ParseJson(const std::string& text, Json& out, std::string& error) {
    out = Json();
    return Parser(text).Document(out, error);
}

}  // namespace mkanim
