#pragma once
// What the game's three small records share: a file image kept in memory and
// written and read whole, its first word the CRC-32 of every byte after it, and a
// flag telling that a file was found whole but failed its checksum. The images are
// byte arrays with little-endian words, so the files are the same on every device.
#include "platform/core/CSingleton.h"

#include <cstdint>

class CGameRecord : public CSingleton {
public:
    explicit CGameRecord(uint32_t key) : CSingleton(key) {}

    // Set by the last Read when a file was read in full but was damaged.
    bool IsDamaged() const { return m_damaged != 0; }

    // The CRC-32 of image bytes 4 .. size - 1.
    static uint32_t Checksum(const unsigned char* image, int size);
    // Whether the first word of the image holds its checksum.
    static bool ChecksumMatches(const unsigned char* image, int size);
    // Stores the checksum into the first word and writes the image safely to the
    // data folder; the safe write's result.
    static int WriteImage(const char* name, unsigned char* image, int size);
    // Reads the whole image from the data folder: true when the file held at least
    // size bytes (extra bytes are ignored) and its checksum matched. A short or
    // missing file leaves the image untouched; a whole file with a wrong checksum
    // is read into it and sets damaged.
    static bool ReadImage(const char* name, unsigned char* image, int size, unsigned char& damaged);
    // Whether the data folder holds the file at all (a short file exists too).
    static bool FileExists(const char* name);

    static uint32_t GetU32(const unsigned char* image, int offset);
    static void PutU32(unsigned char* image, int offset, uint32_t value);

protected:
    unsigned char m_unused = 0;
    unsigned char m_damaged = 0;
};
