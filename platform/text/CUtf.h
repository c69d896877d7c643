#pragma once
// Conversions between UTF-8 and the framework's one-byte characters. Text is
// Latin-1 in effect: decoding keeps the low 8 bits of each code point, encoding
// writes 0x80-0xFF as two-byte sequences.

class CUtf {
public:
    // Decodes into at most outSize - 1 characters and a NUL; output that does not
    // fit is cut. Invalid or truncated input gives the empty text and 0.
    static unsigned Utf8ToWcs(const unsigned char* utf8, unsigned utf8Length, char* out, unsigned outSize);
    // Encodes at most count characters (a NUL ends the text) into at most
    // outSize - 1 bytes and a NUL; a two-byte sequence that does not fit ends it.
    static unsigned WcsToUtf8(const char* text, unsigned count, unsigned char* out, unsigned outSize);
    // UTF-8 byte count of at most count characters before the first NUL.
    static unsigned GetUtfLen(const char* text, unsigned count);
    // Characters the decoder would produce from the whole input; 0 on an error.
    static unsigned GetWcsLen(const unsigned char* utf8, unsigned length);
};

// Narrow and wide text have the same one-byte characters here, so both copy
// exactly n bytes (no stop at a NUL) and return out.
char* _mbstowcs(char* out, const char* in, unsigned n);
char* _wcstombs(char* out, const char* in, unsigned n);
