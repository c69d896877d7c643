#pragma once
// An input stream over a memory block that the caller keeps alive.
#include "platform/io/CInputStream.h"

class CArrayInputStream : public CInputStream {
public:
    CArrayInputStream();
    ~CArrayInputStream() override;

    // Reads data[0, len). With no data or a zero length the stream stays closed
    // with its error flag set.
    int Open(const unsigned char* data, unsigned len);
    void Close() override;

    // Converts the next n bytes of UTF-8 into at most cap - 1 characters and a NUL;
    // consumes n bytes whatever fitted. Returns the characters stored.
    unsigned ReadUtf8(unsigned n, char* out, unsigned cap);
    // A big-endian 16-bit byte count followed by that many UTF-8 bytes.
    unsigned ReadJMUtf(char* out, unsigned cap);

protected:
    int IsOpenInternal() override;
    unsigned AvailableInternal() override;
    void SkipInternal(unsigned n) override;
    void ReadInternal(unsigned char* buf, unsigned n) override;

private:
    const unsigned char* m_pData;
};
