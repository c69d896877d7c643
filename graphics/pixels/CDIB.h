#pragma once
// A Windows bitmap of the version-3 layout (40-byte info header): uncompressed
// 4- and 8-bit palette images and 24-bit images, stored bottom-up with rows
// padded to 4 bytes. Other bitmaps are refused.
#include <stdint.h>

#include "platform/core/CClass.h"

class CInputStream;

class CDIB : public CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("CDIB", 0);

    enum MemoryManagement {
        MemoryBorrowed = 0,
        // The holder frees its palette and pixel memory.
        MemoryOwned = 1,
    };

    static const unsigned kFileHeaderSize = 14;
    static const unsigned kInfoHeaderSize = 40;
    // The largest palette: 256 entries of B, G, R, reserved.
    static const unsigned kMaxPaletteSize = 1024;

    struct BMPV3Info {
        uint8_t magic[2];
        uint32_t fileSize;
        uint32_t pixelDataOffset;
        uint32_t infoHeaderSize;
        int32_t width;
        int32_t height;
        uint16_t planes;
        uint16_t bitsPerPixel;
        uint32_t compression;
        uint32_t imageSize;
        int32_t xPixelsPerMetre;
        int32_t yPixelsPerMetre;
        int32_t colorsUsed;
        int32_t colorsImportant;
        // Derived: info header size + 14.
        uint32_t paletteOffset;
        // Derived: the palette's bytes (three masks, 12, for bit-field images).
        uint32_t paletteSize;
    };

    class Iterator {
    public:
        Iterator(const CDIB* holder, const uint8_t* row, int x, int y) : m_pHolder(holder), m_pRow(row), m_x(x), m_y(y) {}

        // The palette index at the position; -1 without a palette or for bit
        // depths other than 4 and 8. Of a 4-bit pair, even x is the high nibble.
        int PaletteIndex() const;
        // The palette entry as a 32-bit word, for 24-bit images the pixel as
        // 0x00RRGGBB, else 0.
        uint32_t Color() const;
        // n indexes along the row from x (0xFF without a palette or past the row).
        void PaletteIndexesInto(unsigned char* out, int n) const;
        // n indexes down the column from y; the iterator stays where it is.
        void PaletteIndexesIntoTranspose(unsigned char* out, int n) const;

        bool operator==(const Iterator& o) const
        {
            return m_pHolder == o.m_pHolder && m_pRow == o.m_pRow && m_x == o.m_x && m_y == o.m_y;
        }
        bool operator!=(const Iterator& o) const { return !(*this == o); }

        const CDIB* m_pHolder;
        const uint8_t* m_pRow;
        int m_x;
        int m_y;
    };

    CDIB();
    // Parses a bitmap held in memory without copying it; an image the block
    // cannot hold leaves the holder empty. With MemoryOwned the holder frees the
    // block.
    CDIB(unsigned char* data, unsigned int size, MemoryManagement management);
    ~CDIB() override;

    CDIB(const CDIB&) = delete;
    CDIB& operator=(const CDIB&) = delete;

    // Reads a bitmap into memory of its own; 1/0.
    int Load(CInputStream& stream, unsigned int mimeKey);
    void Destroy();

    Iterator NewIterator(int x, int y) const;

    // 1 when the stream had bytes, the magic is "BM", no read failed and the file
    // size is not 0.
    static int ParseBMPV3Info(CInputStream& stream, BMPV3Info& info);
    // Whether the header describes a bitmap this holder and the decoder read:
    // 40-byte info header, positive sizes below 65536, no compression, 4, 8 or 24
    // bits, a palette of at most 2^bits entries ending before the pixel data. Gives
    // the bytes of one stored row without and with its padding.
    static bool CheckBMPV3Info(const BMPV3Info& info, uint32_t& rowBytes, uint32_t& paddedRowBytes);

    int32_t m_memoryManagement;
    BMPV3Info m_info;
    // Always negative: rows run upwards in memory from the top image row.
    int32_t m_pitch;
    uint8_t* m_pPalette;
    uint32_t m_paletteSize;
    // The top image row, the last row in memory.
    uint8_t* m_pPixels;

private:
    // The allocations the holder frees when it owns its memory.
    uint8_t* m_pPaletteBlock;
    uint8_t* m_pPixelBlock;
};
