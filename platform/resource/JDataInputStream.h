#pragma once
// Reads the game's big-endian records (saved data, replays, animation data) from a
// memory block. The stream carries the format version of the data so that record
// readers can accept older layouts.
#include <cstdint>

class CBinary;

class JDataInputStream {
public:
    JDataInputStream(char* data, int length, int version);
    // Reads the bytes of a loaded binary. Such data (animation clips and channel
    // bindings) is read without a version test; the version is kCurrentVersion.
    explicit JDataInputStream(CBinary* binary);

    // The version the game gives the streams of its own records.
    enum { kCurrentVersion = 14 };

    // Reads past the end deliver zero bytes and leave the position at the end, so
    // a damaged record can never make its reader leave the block.
    int8_t readByte();
    int16_t readShort();
    uint16_t readUnsignedShort();
    int32_t readInt();
    float readFloat();
    // A new block (np_free it) holding the bytes up to and including the next 0
    // byte; when the data ends first, the rest of the data and a 0.
    char* readUTF();
    void read(unsigned char* out, unsigned n);

    int available() const { return m_length - m_position; }
    int getVersion() const { return m_version; }

    static float pow(float base, int n);

private:
    uint8_t NextByte();

    const unsigned char* m_pData;
    int32_t m_position;
    int32_t m_length;
    int32_t m_version;
};
