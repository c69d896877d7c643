#pragma once
// The wide string: an owned text of one-byte characters (characters are one byte on
// this platform), used for texts, names and paths.
#include "platform/core/CClass.h"

class CInputStream;

namespace CStrText {
template <class S>
struct Members;
}  // namespace CStrText

class CStrWChar : public CClass {
public:
    static constexpr uint32_t kClassId = 0x43735EB4u;  // CStringToKey("CStrWChar")

    CStrWChar();
    CStrWChar(const char* text);
    CStrWChar(const CStrWChar& other);
    ~CStrWChar() override;

    // Deep copies; a source without buffer gives an empty string without buffer.
    CStrWChar& operator=(const CStrWChar& other);
    CStrWChar& operator=(const char* text);

    int GetLength() const { return m_length; }
    // May be null: a string that never held text has no buffer.
    const char* GetBuffer() const { return m_pBuffer; }

    // Appends a NUL-terminated text; a null text changes nothing.
    void Concatenate(const char* text);
    void ReleaseMemory();

    int Find(const char* needle, int start) const;
    // The characters from min(a, b) to max(a, b), both included; reversed when b < a.
    CStrWChar GetSubString(int a, int b) const;
    // Without the tab, line feed, form feed, carriage return and space at both ends.
    CStrWChar Trim() const;
    // n = 0: the last occurrence of c; n > 0: the n-th. -1 when there is none.
    int GetCharIndex(int n, char c) const;
    // From start, the first index whose character differs from c, or -1.
    int GetCharIndexNotOfParamChar(int start, char c) const;

    // out becomes the characters [begin, end) of source.
    static void DoGetSubstring(CStrWChar& out, const CStrWChar& source, int begin, int end);

    // Fills the string from a resource stream; false (and empty) on failure.
    bool Load(CInputStream& stream, unsigned mimeKey);

private:
    template <class S>
    friend struct CStrText::Members;

    char* m_pBuffer;
    int32_t m_length;
};

CStrWChar operator+(const CStrWChar& x, const CStrWChar& y);
CStrWChar operator+(const CStrWChar& x, const char* y);
CStrWChar operator+(const char* x, const CStrWChar& y);
