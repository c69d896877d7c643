/*
 * Owns one heap buffer and its length and hands nearly all text work to CStrText, whose Members
 * template holds the logic for assignment, substring, trimming and joining. Buffer and length must
 * change together; an emptied string has a null buffer and length 0. Load is the part with logic
 * of its own: it builds a block aside and adopts it only once reading has succeeded.
 */
#include "platform/text/CStrWChar.h"

#include "platform/io/CInputStream.h"
#include "platform/text/CStrText.h"
#include "platform/text/CUtf.h"
#include "platform/core/np_memory.h"

CStrWChar::CStrWChar() : CClass(kClassId), m_pBuffer(nullptr), m_length(0) {}

// Buffer and length must be null and 0 before the append, which extends whatever they describe. If
// memory runs out, the string just stays empty.
CStrWChar::CStrWChar(const char* text) : CClass(kClassId), m_pBuffer(nullptr), m_length(0) {
    CStrText::Concatenate(m_pBuffer, m_length, text);
}

CStrWChar::CStrWChar(const CStrWChar& other) : CClass(kClassId), m_pBuffer(nullptr), m_length(0) {
    CStrText::Concatenate(m_pBuffer, m_length, other.m_pBuffer);
}

CStrWChar::~CStrWChar() { ReleaseMemory(); }

CStrWChar& CStrWChar::operator=(const CStrWChar& other) {
    CStrText::Members<CStrWChar>::Assign(*this, other);
    return *this;
}

// Passing this string's own GetBuffer() is recognised and changes nothing. A pointer further into
// that buffer must not be passed, because the buffer is released before the text is read.
CStrWChar& CStrWChar::operator=(const char* text) {
    CStrText::Members<CStrWChar>::Assign(*this, text);
    return *this;
}

void CStrWChar::Concatenate(const char* text) {
    // Characters are bytes here: the wide append is the byte append.
    CStrText::Concatenate(m_pBuffer, m_length, text);
}

void CStrWChar::ReleaseMemory() { CStrText::Release(m_pBuffer, m_length); }

int CStrWChar::Find(const char* needle, int start) const { return CStrText::Find(m_pBuffer, m_length, needle, start); }

// For "hello", (1, 3) gives "ell" and (3, 1) gives "lle". Negative bounds count as 0.
CStrWChar CStrWChar::GetSubString(int a, int b) const {
    return CStrText::Members<CStrWChar>::GetSubString(*this, a, b);
}

CStrWChar CStrWChar::Trim() const { return CStrText::Members<CStrWChar>::Trim(*this); }

int CStrWChar::GetCharIndex(int n, char c) const { return CStrText::CharIndex(m_pBuffer, m_length, n, c); }

int CStrWChar::GetCharIndexNotOfParamChar(int start, char c) const {
    return CStrText::CharIndexNotOf(m_pBuffer, m_length, start, c);
}

void CStrWChar::DoGetSubstring(CStrWChar& out, const CStrWChar& source, int begin, int end) {
    CStrText::Members<CStrWChar>::DoGetSubstring(out, source, begin, end);
}

namespace {
const uint32_t kMimeTextPlain = 0xF686AADCu;  // CStringToKey("text/plain")
}  // namespace

bool CStrWChar::Load(CInputStream& stream, unsigned mimeKey) {
    // Emptying the string first means that every failure below leaves it empty.
    ReleaseMemory();
    const unsigned n = stream.Available();
    // The upper limit keeps n + 1, the size with the NUL, within the int passed to np_malloc.
    if (n == 0 || n > 0x7FFFFFFEu)
        return false;
    // An odd last byte is ignored: 7 bytes give 3 characters. A single byte gives a count of 0 and
    // loads as an empty text that does have a buffer.
    if (mimeKey == kClassId) {
        // Stored as one 16-bit unit per character; the low byte is the character.
        const int count = static_cast<int>(n / 2);
        char* block = static_cast<char*>(np_malloc(count + 1));
        if (!block)
            return false;
        for (int i = 0; i < count; ++i)
            block[i] = static_cast<char>(stream.ReadUInt16() & 0xFF);
        block[count] = 0;
        // The error state is checked once after the loop; until then the block belongs to this
        // function alone and must be freed here.
        if (stream.HasError()) {
            np_free(block);
            return false;
        }
        m_pBuffer = block;
        m_length = count;
        return true;
    }
    if (mimeKey == kMimeTextPlain) {
        // A decoded character takes at least one input byte, so n characters and a NUL always fit.
        char* block = static_cast<char*>(np_malloc(static_cast<int>(n + 1)));
        unsigned char* raw = static_cast<unsigned char*>(np_malloc(static_cast<int>(n)));
        // One allocation may have succeeded without the other, so both pointers are released.
        if (!block || !raw) {
            np_free(block);
            np_free(raw);
            return false;
        }
        stream.Read(raw, n);
        if (stream.HasError()) {
            np_free(block);
            np_free(raw);
            return false;
        }
        // Invalid UTF-8 gives the empty text, which still loads.
        CUtf::Utf8ToWcs(raw, n, block, n + 1);
        np_free(raw);
        m_pBuffer = block;
        // The length is measured in the block, so a decoded NUL ends the text: the bytes 61 00 62
        // give length 1. The 16-bit form above keeps its full count instead.
        m_length = CStrText::TextLength(block);
        return true;
    }
    return false;
}

// When one side has no buffer, the result is a copy of the other side.
CStrWChar operator+(const CStrWChar& x, const CStrWChar& y) { return CStrText::Members<CStrWChar>::Join(x, y); }

CStrWChar operator+(const CStrWChar& x, const char* y) { return CStrText::Members<CStrWChar>::Join(x, y); }

CStrWChar operator+(const char* x, const CStrWChar& y) { return CStrText::Members<CStrWChar>::Join(x, y); }
