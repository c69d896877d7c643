#pragma once
// An output stream into a caller's buffer of fixed length.
#include "platform/io/COutputStream.h"

class CArrayOutputStream : public COutputStream {
public:
    CArrayOutputStream();
    ~CArrayOutputStream() override;

    // Writes into buf[0, len); keeps the write position of an earlier Open.
    int Open(unsigned char* buf, unsigned len);
    void Close() override;

    // The text as UTF-8 and a NUL (the NUL is not counted in the position).
    void WriteUtf8(const char* str);
    // A big-endian 16-bit byte count followed by the UTF-8 bytes, no NUL.
    void WriteJMUtf(const char* str);

    uint32_t GetPosition() const { return m_written; }

protected:
    int IsOpenInternal() override;
    void WriteInternal(const unsigned char* src, unsigned n) override;

private:
    unsigned Room() const;

    unsigned char* m_pBuffer;
};
