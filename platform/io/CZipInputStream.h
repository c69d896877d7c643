#pragma once
// Inflates a zlib stream (header and Adler-32) read directly from another stream,
// through fixed buffers owned by the stream: no allocation per read.
#include "platform/io/CInputStream.h"

#include <zlib.h>

class CZipInputStream : public CInputStream {
public:
    enum { kInBufferSize = 16384, kOutBufferSize = 1024 };

    CZipInputStream();
    ~CZipInputStream() override;

    // Reads at most packedLength bytes of source and delivers inflatedSize bytes.
    // The source is not owned and must stay open while this stream is read.
    int Open(CInputStream& source, unsigned packedLength, unsigned inflatedSize);
    void Close() override;

protected:
    int IsOpenInternal() override;
    unsigned AvailableInternal() override;
    void SkipInternal(unsigned n) override;
    void ReadInternal(unsigned char* buf, unsigned n) override;

private:
    // One refill of the output buffer; returns the bytes it made available.
    unsigned ZipReadChunk();
    // One inflate step into target (at most capacity bytes), refilling the input
    // buffer first; returns the bytes produced.
    unsigned InflateInto(unsigned char* target, unsigned capacity);
    // Delivers n inflated bytes into buf, or discards them when buf is null.
    void Inflate(unsigned char* buf, unsigned n);
    void EndInflate();

    z_stream m_zstream;
    uint8_t m_bOpen;
    unsigned char m_in[kInBufferSize];
    uint32_t m_inFill;
    uint32_t m_inConsumed;
    unsigned char m_out[kOutBufferSize];
    uint32_t m_outFill;
    uint32_t m_outPos;
    CInputStream* m_pZipSource;
    uint32_t m_packedLength;
    uint32_t m_packedTaken;
    uint32_t m_inflatedSize;
};
