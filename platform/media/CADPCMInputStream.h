#pragma once
// IMA ADPCM as the pack stores it: no header and no blocks, the whole resource is
// one stream of 4-bit codes, two per byte, the high nibble first. With two
// channels the high nibble is the left channel and the low nibble the right one;
// every byte gives two 16-bit samples, so the decoded stream is four times as long.
// CADPCMInputStream decodes such a stream as it is read, 64 source bytes at a time.
#include "platform/io/CInputStream.h"

#include <cstdint>

// Codec state per channel: the previous sample and the step index. All zero at
// the start of a stream.
struct adpcm_state {
    int16_t valprev[2];
    int8_t index[2];
};

// Decodes byteCount bytes into 2 x byteCount samples. The state is read at the
// start and written back at the end, so consecutive calls continue one stream.
void adpcm_decoder(const unsigned char* input, int16_t* output, int byteCount, int channels, adpcm_state* state);
// Encodes sampleCount interleaved samples into (sampleCount + 1) / 2 bytes; an odd
// count leaves 0 in the low nibble of the last byte. A count of 0 or less writes
// nothing.
void adpcm_coder(const int16_t* input, unsigned char* output, int sampleCount, int channels, adpcm_state* state);

class CADPCMInputStream : public CInputStream {
public:
    enum { kInputChunk = 64, kDecodedChunk = 4 * kInputChunk };

    CADPCMInputStream();
    // The source is not owned.
    ~CADPCMInputStream() override;

    // Decodes length bytes of source with 1 or 2 channels; false for a missing
    // source, a channel count other than 1 or 2, or a decoded length beyond 32 bits.
    bool Open(CInputStream* source, uint32_t length, int channels);
    void Close() override;

protected:
    int IsOpenInternal() override { return m_bOpen; }
    unsigned AvailableInternal() override;
    void SkipInternal(unsigned n) override;
    // A read of more than is available sets the error flag and delivers zeros; a
    // source that fails part-way leaves zeros in the rest of the request.
    void ReadInternal(unsigned char* buf, unsigned n) override;

private:
    // Decodes the next chunk of source; sets the error flag when there is none.
    void ADPCMReadChunk();
    // Delivers n bytes into buf (or skips them when buf is null); the count delivered.
    unsigned Deliver(unsigned char* buf, unsigned n);

    unsigned char m_bOpen;
    adpcm_state m_codec;
    unsigned char m_inChunk[kInputChunk];
    unsigned char m_decoded[kDecodedChunk];
    uint32_t m_decodedCount;
    uint32_t m_decodedPos;
    CInputStream* m_pSourceStream;
    uint32_t m_sourceLength;
    uint32_t m_consumed;
    uint32_t m_decodedLength;
    uint32_t m_delivered;
    int m_channels;
};
