#pragma once
// The pixel buffer of every render surface: rows of one format behind a signed
// pitch, so the same memory can be addressed top-down or bottom-up (row y is at
// pixels + y * pitch either way; with a negative pitch the pixel pointer is the
// start of the last row of memory). Buffers are allocated, borrowed from the
// caller, or decoded from a PNG or BMP stream, optionally padded to power-of-two
// sizes for textures.
#include <stdint.h>

#include "graphics/pixels/CRSBFrag.h"
#include "platform/core/CClass.h"

class CInputStream;

class CRenderSurfaceBuffer : public CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRenderSurfaceBuffer", 0);

    static constexpr uint32_t MimePNG = 0xB7178678;
    static constexpr uint32_t MimeBMP = 0xB717945F;

    enum Flags : uint16_t {
        FlagOwnsMemory = 0x1,
        FlagBorrowedMemory = 0x2,
        FlagPadded = 0x4,
        FlagMipMappable = 0x8,
    };

    enum PitchCondition {
        // Allocated width times bytes per pixel, top-down.
        PitchPositive = 0,
        // The same, bottom-up.
        PitchNegative = 1,
        // The caller's pitch unchanged.
        PitchGiven = 2,
    };

    // How a decoded image is to be placed and converted.
    struct FormatPair {
        RSBFormat src;
        RSBFormat dst;
    };
    static const int kFormatPairs = 10;

    struct SourceStreamDesc {
        uint8_t colorKeyEnabled;
        // Image rows become buffer columns.
        uint8_t transpose;
        // Reverses the pixels within a row (the columns when transposing).
        uint8_t mirror;
        // The first image row goes to the last buffer row.
        uint8_t reverseRows;
        CInputStream* stream;
        uint32_t mimeKey;
        // RGB in the low 24 bits.
        uint32_t colorKey;
        // Destination format by source format, first match wins; unused pairs zero.
        FormatPair unkeyed[kFormatPairs];
        FormatPair keyed[kFormatPairs];
    };

    CRenderSurfaceBuffer();
    ~CRenderSurfaceBuffer() override;

    CRenderSurfaceBuffer(const CRenderSurfaceBuffer&) = delete;
    CRenderSurfaceBuffer& operator=(const CRenderSurfaceBuffer&) = delete;

    // Sets the buffer up: by allocation, over the caller's memory, or by decoding
    // the source. The palette slot receives the palette a palettised decode builds
    // (the caller frees it). 1/0; on failure the buffer is empty.
    virtual int Initialize(RSBFormat format, unsigned short width, unsigned short height,
                           unsigned char padToPowerOfTwo, void** paletteSlot, const SourceStreamDesc* source,
                           PitchCondition condition, short pitch, void* memory);
    // Re-address the same memory with a pitch of the other sign.
    virtual void MakePitchPositive();
    virtual void MakePitchNegative();
    virtual void* GetLevel(unsigned int level) const;

    // Fills the image area with one value through the registered rectangle fill;
    // 0 without pixels, for a palettised format or without a fill operation.
    int Fill(RSBFormat valueFormat, const void* value);
    // rows * bytesPerRow bytes as the pixel memory (owned); 1/0.
    int MallocBuffer(int bytesPerRow, int rows, unsigned char zeroFill);
    // Frees owned memory (1) or forgets borrowed memory (0).
    int DestroyBufferData();
    void Destroy();

    int InitializeFromPNG(void* scratchPalette, void** paletteSlot, const SourceStreamDesc* source,
                          PitchCondition condition, short pitch, void* memory);
    int InitializeFromDIB(void* scratchPalette, void** paletteSlot, const SourceStreamDesc* source,
                          PitchCondition condition, short pitch, void* memory);
    int InitializeFromJPEG(void* scratchPalette, void** paletteSlot, const SourceStreamDesc* source,
                           PitchCondition condition, short pitch, void* memory);
    int InitializeFromM3G(void* scratchPalette, void** paletteSlot, const SourceStreamDesc* source,
                          PitchCondition condition, short pitch, void* memory);

    // Bytes per pixel of a buffer format; 0 for the 4-bit palette formats.
    static int BytesPerPixel(RSBFormat format) { return static_cast<int>(format & ColorFormat_BytesMask); }
    // Power-of-two padding of one size: 0 and 1 stay, others round up; 0 when the
    // result does not fit 16 bits.
    static uint16_t PadSize(unsigned size);

    RSBFormat m_format;
    uint16_t m_flags;
    int16_t m_pitch;
    uint16_t m_allocWidth;
    uint16_t m_allocHeight;
    uint16_t m_width;
    uint16_t m_height;
    uint8_t* m_pPixels;

    // Shared by both decoders (public for their C-style helpers).
    RSBFormat ChooseFormat(const SourceStreamDesc& source, RSBFormat sourceFormat, bool keyed) const;
    // Sizes the buffer for an image and gets its memory; 0 when preset sizes or
    // pitch disagree, or the image cannot be held.
    int PrepareForImage(unsigned imageWidth, unsigned imageHeight, bool transpose, PitchCondition condition,
                        void* memory, bool zeroFill);
};

// The same buffer with a table of mip levels; only level 0 is ever built.
class CRenderSurfaceBufferMipMappable : public CRenderSurfaceBuffer {
public:
    static const int kMaxLevels = 10;

    CRenderSurfaceBufferMipMappable();

    int Initialize(RSBFormat format, unsigned short width, unsigned short height, unsigned char padToPowerOfTwo,
                   void** paletteSlot, const SourceStreamDesc* source, PitchCondition condition, short pitch,
                   void* memory) override;
    void* GetLevel(unsigned int level) const override;

    uint32_t m_levelCount;
    uint8_t* m_levels[kMaxLevels];
};
