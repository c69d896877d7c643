/*
 * Holds an uncompressed Windows bitmap, either by pointing into a caller's memory block or by
 * reading a stream into its own allocations, and reads pixels and palette entries back. Both ways
 * in run ParseBMPV3Info, then CheckBMPV3Info, then a test that the data is long enough, and fill
 * the image fields last. A null m_pPixels therefore marks an empty holder, which the iterator's
 * readers test for. Those readers reach row y as m_pPixels + y * m_pitch, with a negative pitch.
 */
#include "graphics/pixels/CDIB.h"

#include "platform/io/CArrayInputStream.h"
#include "platform/io/CInputStream.h"
#include "platform/core/np_memory.h"

namespace {

const uint32_t kMaxSize = 65535;

void Clear(CDIB::BMPV3Info& info) { np_memset(&info, 0, sizeof info); }

} // namespace

CDIB::CDIB()
    : CClass(kClassId), m_memoryManagement(MemoryBorrowed), m_pitch(0), m_pPalette(nullptr), m_paletteSize(0),
      m_pPixels(nullptr), m_pPaletteBlock(nullptr), m_pPixelBlock(nullptr)
{
    Clear(m_info);
}

CDIB::CDIB(unsigned char* data, unsigned int size, MemoryManagement management) : CDIB()
{
    m_memoryManagement = management;
    // Recorded before any check, so an owned block is freed by Destroy even when the bitmap in it
    // is refused. The palette points into this same block, so m_pPaletteBlock stays null and
    // nothing is freed twice.
    if (management == MemoryOwned)
        m_pPixelBlock = data;
    if (data == nullptr || size == 0)
        return;
    CArrayInputStream stream;
    stream.Open(data, size);
    BMPV3Info info;
    uint32_t rowBytes, padded;
    if (!ParseBMPV3Info(stream, info) || !CheckBMPV3Info(info, rowBytes, padded))
        return;
    // 64 bits are needed: a 24-bit image of 65535 by 65535 has rows of 196608 bytes, about 12.9
    // billion bytes in all.
    const uint64_t pixelBytes = uint64_t(padded) * uint32_t(info.height);
    if (uint64_t(info.paletteOffset) + info.paletteSize > size || info.pixelDataOffset + pixelBytes > size)
        return;
    m_info = info;
    m_pitch = -static_cast<int32_t>(padded);
    m_paletteSize = info.paletteSize;
    if (info.paletteSize != 0)
        m_pPalette = data + info.paletteOffset;
    // With 3 rows of 8 bytes, the top row starts 16 bytes into the pixel data; the pitch of -8
    // then leads row 2 back to offset 0.
    m_pPixels = data + info.pixelDataOffset + uint64_t(info.height - 1) * padded;
}

CDIB::~CDIB()
{
    Destroy();
}

void CDIB::Destroy()
{
    // Goes by the mode of the image being dropped, so a caller that changes the mode must do so
    // after this call. Borrowed memory is just forgotten.
    if (m_memoryManagement == MemoryOwned) {
        if (m_pPaletteBlock != nullptr)
            np_free(m_pPaletteBlock);
        if (m_pPixelBlock != nullptr)
            np_free(m_pPixelBlock);
    }
    m_pPaletteBlock = m_pPixelBlock = nullptr;
    m_pPalette = m_pPixels = nullptr;
    m_paletteSize = 0;
    m_pitch = 0;
    Clear(m_info);
}

// Consumes exactly 54 bytes (14 + 40) when the stream has them; Load counts on that position. Read
// errors are collected and tested once at the end, so info may hold partial values when 0 is
// returned.
int CDIB::ParseBMPV3Info(CInputStream& stream, BMPV3Info& info)
{
    Clear(info);
    if (stream.Available() == 0)
        return 0;
    info.magic[0] = stream.ReadUInt8();
    info.magic[1] = stream.ReadUInt8();
    info.fileSize = stream.ReadUInt32();
    stream.Skip(4);
    info.pixelDataOffset = stream.ReadUInt32();
    info.infoHeaderSize = stream.ReadUInt32();
    info.width = stream.ReadInt32();
    info.height = stream.ReadInt32();
    info.planes = stream.ReadUInt16();
    info.bitsPerPixel = stream.ReadUInt16();
    info.compression = stream.ReadUInt32();
    info.imageSize = stream.ReadUInt32();
    info.xPixelsPerMetre = stream.ReadInt32();
    info.yPixelsPerMetre = stream.ReadInt32();
    info.colorsUsed = stream.ReadInt32();
    info.colorsImportant = stream.ReadInt32();
    info.paletteOffset = info.infoHeaderSize + kFileHeaderSize;
    // Zero colours used means a full palette: 4 << 4 = 64 bytes at 4 bits, 4 << 8 = 1024 at 8
    // bits.
    if (info.bitsPerPixel <= 8)
        info.paletteSize = info.colorsUsed != 0 ? uint32_t(info.colorsUsed) * 4 : 4u << info.bitsPerPixel;
    else if ((info.bitsPerPixel == 16 || info.bitsPerPixel == 32) && info.compression == 3)
        info.paletteSize = 12;
    return !stream.HasError() && info.magic[0] == 'B' && info.magic[1] == 'M' && info.fileSize != 0;
}

bool CDIB::CheckBMPV3Info(const BMPV3Info& info, uint32_t& rowBytes, uint32_t& paddedRowBytes)
{
    // A 40-byte info header also fixes paletteOffset at 54, and refusing compression rules out the
    // 12 mask bytes.
    if (info.infoHeaderSize != kInfoHeaderSize || info.compression != 0)
        return false;
    if (info.width <= 0 || info.height <= 0 || uint32_t(info.width) > kMaxSize || uint32_t(info.height) > kMaxSize)
        return false;
    const uint32_t bits = info.bitsPerPixel;
    if (bits != 4 && bits != 8 && bits != 24)
        return false;
    if (bits <= 8) {
        // The count itself is tested because paletteSize may have wrapped: 0x40000001 colours
        // times 4 gives just 4 bytes.
        if (info.colorsUsed < 0 || uint32_t(info.colorsUsed) > (1u << bits) || info.paletteSize > kMaxPaletteSize)
            return false;
    }
    // This also guarantees pixelDataOffset >= 54 + paletteSize, without which the unsigned
    // subtractions in Load would wrap.
    if (uint64_t(info.paletteOffset) + info.paletteSize > info.pixelDataOffset)
        return false;
    // A 4-bit row of 5 pixels takes (20 + 7) / 8 = 3 bytes, padded to 4; a 24-bit one takes 15,
    // padded to 16.
    rowBytes = bits >= 8 ? (bits / 8) * uint32_t(info.width) : (uint32_t(info.width) * bits + 7) / 8;
    paddedRowBytes = (rowBytes + 3) & ~3u;
    return true;
}

// The previous image is dropped first, so a failed load leaves the holder empty rather than
// unchanged.
int CDIB::Load(CInputStream& stream, unsigned int)
{
    Destroy();
    if (stream.Available() == 0)
        return 0;
    // Set before the allocations so that Destroy frees them on the failure paths below.
    m_memoryManagement = MemoryOwned;
    BMPV3Info info;
    uint32_t rowBytes, padded;
    if (!ParseBMPV3Info(stream, info) || !CheckBMPV3Info(info, rowBytes, padded))
        return 0;
    const uint32_t headerBytes = kFileHeaderSize + kInfoHeaderSize;
    // The header bytes are already consumed, so they are taken off the offset below. A 5 by 3
    // image of 8 bits with a full palette has offset 1078 and needs 1078 - 54 + 24 = 1048 more
    // bytes. The upper limit keeps the size positive when cast to int for np_malloc.
    const uint64_t pixelBytes = uint64_t(padded) * uint32_t(info.height);
    // Everything the header promises must be there before anything is allocated.
    if (uint64_t(info.pixelDataOffset) - headerBytes + pixelBytes > stream.Available() || pixelBytes > 0x7FFFFFFF) {
        Destroy();
        return 0;
    }
    if (info.paletteSize != 0) {
        m_pPaletteBlock = static_cast<uint8_t*>(np_malloc(static_cast<int>(info.paletteSize)));
        if (m_pPaletteBlock == nullptr) {
            Destroy();
            return 0;
        }
        stream.Read(m_pPaletteBlock, info.paletteSize);
    }
    // Steps over any gap between palette and pixels; 0 when they adjoin.
    stream.Skip(info.pixelDataOffset - headerBytes - info.paletteSize);
    m_pPixelBlock = static_cast<uint8_t*>(np_malloc(static_cast<int>(pixelBytes)));
    if (m_pPixelBlock == nullptr) {
        Destroy();
        return 0;
    }
    stream.Read(m_pPixelBlock, static_cast<unsigned>(pixelBytes));
    // One test covers both reads and the skip, before any image field is set.
    if (stream.HasError()) {
        Destroy();
        return 0;
    }
    m_info = info;
    m_pitch = -static_cast<int32_t>(padded);
    m_pPalette = m_pPaletteBlock;
    m_paletteSize = info.paletteSize;
    m_pPixels = m_pPixelBlock + uint64_t(info.height - 1) * padded;
    return 1;
}

// The position is not checked here; the readers do that and work out the row again from m_y, while
// m_pRow serves comparison. The iterator keeps a plain pointer, so the holder must outlive it.
CDIB::Iterator CDIB::NewIterator(int x, int y) const
{
    return Iterator(this, m_pPixels != nullptr ? m_pPixels + static_cast<intptr_t>(y) * m_pitch : nullptr, x, y);
}

namespace {

bool Inside(const CDIB& dib, int x, int y)
{
    return dib.m_pPixels != nullptr && x >= 0 && y >= 0 && x < dib.m_info.width && y < dib.m_info.height;
}

int IndexAt(const CDIB& dib, int x, int y)
{
    const int bits = dib.m_info.bitsPerPixel;
    if (dib.m_pPalette == nullptr || (bits != 4 && bits != 8) || !Inside(dib, x, y))
        return -1;
    const uint8_t* row = dib.m_pPixels + static_cast<intptr_t>(y) * dib.m_pitch;
    if (bits == 8)
        return row[x];
    // Two pixels share a byte: with 0x3A in byte 2, x = 4 gives 3 and x = 5 gives 10.
    const uint8_t b = row[x / 2];
    return (x & 1) ? (b & 0xF) : (b >> 4);
}

} // namespace

int CDIB::Iterator::PaletteIndex() const
{
    return IndexAt(*m_pHolder, m_x, m_y);
}

uint32_t CDIB::Iterator::Color() const
{
    const CDIB& dib = *m_pHolder;
    const int index = PaletteIndex();
    if (index >= 0) {
        // An 8-bit pixel can exceed a short palette: with 16 entries (64 bytes), index 16 would
        // need 68 bytes, so it yields 0.
        if (uint32_t(index) * 4 + 4 > dib.m_paletteSize)
            return 0;
        const uint8_t* e = dib.m_pPalette + index * 4;
        return uint32_t(e[0]) | (uint32_t(e[1]) << 8) | (uint32_t(e[2]) << 16) | (uint32_t(e[3]) << 24);
    }
    if (dib.m_info.bitsPerPixel == 24 && Inside(dib, m_x, m_y)) {
        const uint8_t* p = dib.m_pPixels + static_cast<intptr_t>(m_y) * dib.m_pitch + m_x * 3;
        // Stored as B, G, R: bytes 10 20 30 in hex give 0x302010. The top byte stays 0, so black
        // equals the result for a position outside.
        return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
    return 0;
}

void CDIB::Iterator::PaletteIndexesInto(unsigned char* out, int n) const
{
    for (int i = 0; i < n; ++i) {
        const int index = IndexAt(*m_pHolder, m_x + i, m_y);
        // 0xFF is also a valid index in an 8-bit image; PaletteIndex with its -1 tells the two
        // apart.
        out[i] = index < 0 ? 0xFF : static_cast<unsigned char>(index);
    }
}

void CDIB::Iterator::PaletteIndexesIntoTranspose(unsigned char* out, int n) const
{
    for (int i = 0; i < n; ++i) {
        const int index = IndexAt(*m_pHolder, m_x, m_y + i);
        out[i] = index < 0 ? 0xFF : static_cast<unsigned char>(index);
    }
}
