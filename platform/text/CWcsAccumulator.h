#pragma once
// A growable text builder fed through operator<< with small converter objects,
// whose result is assigned or appended to a CStrWChar. Converters write straight
// into the builder's block; output that does not fit is cut at the room given.
#include "platform/io/CByteBuffer.h"

class CStrChar;
class CStrWChar;

namespace CToWcs {

// A text source. operator() writes into [begin, end) and returns the position
// after the last character written, where the builder puts the terminator; it
// never writes at or beyond end.
class Writer {
public:
    virtual ~Writer() {}
    virtual char* operator()(char* begin, char* end) const = 0;
};

// A text source that knows how many characters it needs.
class Converter : public Writer {
public:
    virtual int Length() const = 0;
};

// "%d".
class Int : public Converter {
public:
    explicit Int(int value) : m_value(value) {}
    char* operator()(char* begin, char* end) const override;
    int Length() const override { return kLength; }

    static constexpr int kLength = 15;

private:
    int m_value;
};

// "%u".
class UInt : public Converter {
public:
    explicit UInt(unsigned value) : m_value(value) {}
    char* operator()(char* begin, char* end) const override;
    int Length() const override { return Int::kLength; }

private:
    unsigned m_value;
};

class Char : public Converter {
public:
    explicit Char(char c) : m_c(c) {}
    char* operator()(char* begin, char* end) const override;
    int Length() const override { return 1; }

private:
    char m_c;
};

// The characters [begin, end); a null end means the text up to its NUL.
class Str : public Converter {
public:
    explicit Str(const char* begin, const char* end = nullptr);
    char* operator()(char* begin, char* end) const override;
    int Length() const override { return static_cast<int>(m_pEnd - m_pBegin); }

private:
    const char* m_pBegin;
    const char* m_pEnd;
};

// Like Str, but the copy stops at a NUL inside the range and zero-fills.
class Wcs : public Converter {
public:
    explicit Wcs(const char* begin, const char* end = nullptr);
    char* operator()(char* begin, char* end) const override;
    int Length() const override { return static_cast<int>(m_pEnd - m_pBegin); }

private:
    const char* m_pBegin;
    const char* m_pEnd;
};

// The characters [from, to) of a string; to defaults to its length.
class StrWChar : public Converter {
public:
    StrWChar(const CStrWChar& s, int from);
    StrWChar(const CStrWChar& s, int from, int to);
    char* operator()(char* begin, char* end) const override;
    int Length() const override { return m_to - m_from; }

private:
    const CStrWChar& m_s;
    int m_from;
    int m_to;
};

// UTF-8 bytes [begin, end), decoded; an invalid range has length 0.
class Utf8 : public Converter {
public:
    Utf8(const unsigned char* begin, const unsigned char* end) : m_pBegin(begin), m_pEnd(end) {}
    char* operator()(char* begin, char* end) const override;
    int Length() const override;

private:
    const unsigned char* m_pBegin;
    const unsigned char* m_pEnd;
};

}  // namespace CToWcs

class CWcsAccumulator {
public:
    // A block of capacity + 1 bytes (none when that is 0 or less); length 0.
    explicit CWcsAccumulator(int capacity = 0);

    CWcsAccumulator(const CWcsAccumulator&) = delete;
    CWcsAccumulator& operator=(const CWcsAccumulator&) = delete;

    // The block's start, or an empty text without a block. NUL-terminated after
    // every append; read it only while Length is above 0.
    const char* Begin() const;
    int Length() const { return m_length; }
    // Length 0; the block stays.
    void Clear() { m_length = 0; }

    // Makes room for n more characters and the terminator; growth at least
    // doubles the block and gives at least 257 bytes. A block that cannot grow
    // stays as it was.
    void Reserve(int n);
    // Lets the writer fill the free part of the block after Reserve (n).
    void Append(int n, const CToWcs::Writer& writer);

    const CByteBuffer& GetBuffer() const { return m_buffer; }

private:
    CByteBuffer m_buffer;
    int32_t m_length;
};

CWcsAccumulator& operator<<(CWcsAccumulator& a, const CToWcs::Converter& x);
CWcsAccumulator& operator<<(CWcsAccumulator& a, const CStrWChar& s);
CWcsAccumulator& operator<<(CWcsAccumulator& a, const CStrChar& s);
CWcsAccumulator& operator<<(CWcsAccumulator& a, const char* text);
CWcsAccumulator& operator<<(CWcsAccumulator& a, char c);
CWcsAccumulator& operator<<(CWcsAccumulator& a, int value);
CWcsAccumulator& operator<<(CWcsAccumulator& a, unsigned value);
CWcsAccumulator& operator<<(CWcsAccumulator& a, const CWcsAccumulator& other);

// s becomes a copy of a's text; an empty a leaves s released (no buffer).
void Assign(CStrWChar& s, const CWcsAccumulator& a);
// Appends a's text to s when a is not empty.
void Append(CStrWChar& s, const CWcsAccumulator& a);
