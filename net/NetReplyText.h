#pragma once
// Reading the text replies of the service clients: a cursor over the payload
// that takes fields up to their separators and checks the section markers.
// Nothing is read past the end; a missing separator or marker is a failure.
#include "platform/text/CStrUtil.h"
#include "platform/text/CStrWChar.h"

#include <cstring>

class NetReplyCursor {
public:
    explicit NetReplyCursor(const CStrWChar& text) : m_text(text), m_pos(0) {}

    bool atEnd() const { return m_pos >= m_text.GetLength(); }
    int remaining() const { return m_text.GetLength() - m_pos; }

    // The marker at the position, stepped over; false (nothing taken) otherwise.
    bool expect(const char* marker) {
        if (!CStrUtil::StartsWith(m_text, marker, m_pos)) return false;
        m_pos += static_cast<int>(std::strlen(marker));
        return true;
    }
    // The text up to sep, sep stepped over; false when no sep follows.
    bool field(char sep, CStrWChar& out) {
        const int end = CStrUtil::Find(m_text, sep, m_pos);
        if (end < 0) return false;
        CStrUtil::Substring(out, m_text, m_pos, end);
        m_pos = end + 1;
        return true;
    }
    // A decimal field by its leading digits.
    bool number(char sep, int& out) {
        CStrWChar text;
        if (!field(sep, text)) return false;
        out = CStrUtil::ParseInt(text, 0);
        return true;
    }
    // Skips past the next sep.
    bool skipPast(char sep) {
        CStrWChar ignored;
        return field(sep, ignored);
    }

private:
    const CStrWChar& m_text;
    int m_pos;
};

// How many times c occurs in s.
inline int CountChar(const CStrWChar& s, char c) {
    int n = 0;
    for (int i = 0; i < s.GetLength(); ++i)
        if (s.GetBuffer()[i] == c) ++n;
    return n;
}
