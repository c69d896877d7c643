#pragma once
// A sound as the media player plays it: one block of raw PCM, 16-bit signed
// little-endian, two channels interleaved, 44100 frames per second. Load makes the
// block from a pack resource, choosing the conversion by its MIME key: WAV loses
// its header, Ogg Vorbis is decoded whole through Tremor, IMA ADPCM through
// CADPCMInputStream, anything else is taken as it is. A converted sound carries
// the MIME key of audio/basic.
#include "platform/resource/CBinary.h"

#include <cstdint>

class CInputStream;
class COutputStream;

// MIME keys of the sound types (CStringToKey of the type names).
#define MIME_AUDIO_WAV 0xFD8A7754u    // audio/x-wav
#define MIME_AUDIO_OGG 0x32FD99E1u    // audio/ogg
#define MIME_AUDIO_IMA 0x32FD9F47u    // audio/ima: IMA ADPCM, two channels
#define MIME_AUDIO_BASIC 0xFD94B3C1u  // audio/basic: raw PCM

// The fields of a WAV "fmt " chunk.
struct WavFormat {
    uint16_t formatTag;
    uint16_t channels;
    uint32_t sampleRate;
    uint32_t byteRate;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
};

class CMedia : public CBinary {
public:
    static constexpr uint32_t kClassId = 0x027B32F1u;  // CStringToKey("CMedia")

    CMedia();
    // Stops every sound event that plays this media before the data goes.
    ~CMedia() override;

    // Replaces the data with the converted content of the rest of the stream;
    // false (and no data) when the stream is empty, the data is refused or damaged,
    // or memory runs out.
    bool Load(CInputStream& stream, unsigned mimeKey);

    // Reads a WAV header up to the first byte of the "data" chunk. Only 16-bit
    // stereo 44100 Hz PCM with a 16-byte "fmt " chunk is accepted; chunks before
    // "fmt " and between it and "data" are skipped. The data chunk's declared size
    // goes to dataSize when given.
    static bool ReadWavHeader(CInputStream& stream, WavFormat& format, uint32_t* dataSize = nullptr);
};

// Writes the 44-byte header of a PCM WAV file.
void WriteWavHeader(COutputStream& out, uint16_t channels, uint16_t bitsPerSample, uint32_t sampleRate,
                    uint32_t dataSize);

// Decodes a whole Ogg Vorbis file held in memory into a new block from np_malloc,
// owned by the caller; with raw 0 the block starts with a 44-byte WAV header. Only
// stereo 44100 Hz streams are accepted, which is what the mixer plays. The block
// is sized from the stream's length in milliseconds, in whole frames; what the
// decoder does not fill is silence.
bool DecodeVorbisBitstream(const unsigned char* data, uint32_t length, unsigned char** outData, uint32_t* outSize,
                           int raw);

// The memory source through which Tremor reads a file held in memory. The caller
// keeps the data; closing frees nothing.
struct CMemoryBufferStream {
    const unsigned char* m_pData;
    int64_t m_length;
    int64_t m_position;

    static size_t _read(void* destination, size_t size, size_t count, void* source);
    // whence 0 from the start, 1 from the position, 2 from the end; -1 (and the
    // position kept) for a place before the start.
    static int _seek(void* source, int64_t offset, int whence);
    static int _close(void* source);
    static long _tell(void* source);
};
