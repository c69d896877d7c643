/*
 * Sets up, fills, re-addresses and frees pixel memory, and prepares it for the image decoders.
 * Initialize first empties the buffer, then takes one of three routes: decode a source stream,
 * adopt the caller's memory, or allocate. The decoders come back here through ChooseFormat and
 * PrepareForImage, which rely on the format, sizes, pitch and flags that Initialize has already
 * stored. The sign of the pitch and the pixel pointer must change together, because freeing works
 * out the start of the memory from both. The mip-mappable variant wraps the same set-up and
 * publishes the pixels as level 0.
 */
#include "graphics/pixels/CRenderSurfaceBuffer.h"

#include "graphics/pixels/CBlit.h"
#include "graphics/pixels/CBlitUtil.h"
#include "platform/core/np_memory.h"

namespace {

// The pitch is a signed 16-bit value: a row longer than this cannot be held.
const int kMaxRowBytes = 32767;
const int kScratchPaletteEntries = 256;

// Works in int, so even a pitch of -32768 has a magnitude, 32768, that 16 bits could not hold.
int Magnitude(int v) { return v < 0 ? -v : v; }

} // namespace

CRenderSurfaceBuffer::CRenderSurfaceBuffer()
    : CClass(kClassId), m_format(0), m_flags(0), m_pitch(0), m_allocWidth(0), m_allocHeight(0), m_width(0),
      m_height(0), m_pPixels(nullptr)
{
}

CRenderSurfaceBuffer::~CRenderSurfaceBuffer()
{
    Destroy();
}

// Doubles from 2 until the size is covered: 5 gives 8, 256 stays 256, and 32769 reaches 65536,
// which is reported as 0.
uint16_t CRenderSurfaceBuffer::PadSize(unsigned size)
{
    if (size <= 1)
        return static_cast<uint16_t>(size);
    unsigned p = 2;
    while (p < size)
        p <<= 1;
    return p > 0xFFFF ? 0 : static_cast<uint16_t>(p);
}

int CRenderSurfaceBuffer::Initialize(RSBFormat format, unsigned short width, unsigned short height,
                                     unsigned char padToPowerOfTwo, void** paletteSlot,
                                     const SourceStreamDesc* source, PitchCondition condition, short pitch,
                                     void* memory)
{
    // Frees what an earlier Initialize left and zeroes the flags, which are only added to with |=
    // below.
    Destroy();
    m_format = format;
    if (padToPowerOfTwo) {
        m_allocWidth = PadSize(width);
        m_allocHeight = PadSize(height);
        m_flags |= FlagPadded;
    } else {
        m_allocWidth = width;
        m_allocHeight = height;
    }
    m_width = width;
    m_height = height;

    // With no format or a zero size the pitch stays 0, which tells PrepareForImage to derive it
    // from the image. A computed row must fit the signed pitch: 8191 pixels of 4 bytes take 32764
    // bytes and pass, while 8192 take 32768 and are refused.
    if (format != 0 && m_allocWidth != 0 && m_allocHeight != 0) {
        if (condition == PitchGiven) {
            m_pitch = pitch;
        } else {
            const int row = m_allocWidth * BytesPerPixel(format);
            if (row > kMaxRowBytes) {
                Destroy();
                return 0;
            }
            m_pitch = static_cast<int16_t>(row);
        }
    }

    if (source != nullptr) {
        // Serves a decode whose palette is needed only while converting to a format without one;
        // it ends with this block, so nothing may keep a pointer to it.
        uint32_t scratch[kScratchPaletteEntries];
        int ok = 0;
        if (source->mimeKey == MimePNG)
            ok = InitializeFromPNG(scratch, paletteSlot, source, condition, pitch, memory);
        else if (source->mimeKey == MimeBMP)
            ok = InitializeFromDIB(scratch, paletteSlot, source, condition, pitch, memory);
        // An unknown mime key also ends here, with ok still 0. Destroy does not touch the palette
        // slot, so a palette already placed there remains the caller's to free.
        if (!ok)
            Destroy();
        return ok;
    }

    if (memory != nullptr) {
        // The size of the caller's memory cannot be checked here: it must hold m_allocHeight rows
        // of the pitch's magnitude.
        if (m_allocWidth == 0 || m_allocHeight == 0 || m_pitch == 0) {
            Destroy();
            return 0;
        }
        m_pPixels = static_cast<uint8_t*>(memory);
        m_flags |= FlagBorrowedMemory;
        if (condition == PitchNegative)
            m_pitch = static_cast<int16_t>(-Magnitude(m_pitch));
        // The caller's memory starts with the last row when rows run upwards.
        if (m_pitch < 0)
            m_pPixels += static_cast<intptr_t>(m_allocHeight - 1) * -m_pitch;
        return 1;
    }

    const int magnitude = Magnitude(m_pitch);
    // A given pitch may exceed the packed row but not fall short of it. MallocBuffer stands last,
    // so memory is requested only once the other tests have passed.
    if (m_format == 0 || m_allocWidth == 0 || m_allocHeight == 0 || m_pitch == 0 ||
        magnitude < m_allocWidth * BytesPerPixel(m_format) || !MallocBuffer(magnitude, m_allocHeight, 1)) {
        Destroy();
        return 0;
    }
    m_flags |= FlagOwnsMemory;
    // Row 0 moves to the last row in memory: with 4 rows of 400 bytes the pointer advances by 1200
    // and the pitch becomes -400.
    if (condition == PitchNegative || m_pitch < 0) {
        m_pitch = static_cast<int16_t>(-magnitude);
        m_pPixels += static_cast<intptr_t>(m_allocHeight - 1) * magnitude;
    }
    return 1;
}

// No pixels move; row 0 becomes what was the last allocated row, padding rows included. The
// pointer must be moved before the sign changes, since the step uses the old pitch.
void CRenderSurfaceBuffer::MakePitchPositive()
{
    if (m_pPixels != nullptr && m_pitch < 0) {
        m_pPixels += static_cast<intptr_t>(m_allocHeight - 1) * m_pitch;
        m_pitch = static_cast<int16_t>(-m_pitch);
    }
}

void CRenderSurfaceBuffer::MakePitchNegative()
{
    if (m_pPixels != nullptr && m_pitch > 0) {
        m_pPixels += static_cast<intptr_t>(m_allocHeight - 1) * m_pitch;
        m_pitch = static_cast<int16_t>(-m_pitch);
    }
}

void* CRenderSurfaceBuffer::GetLevel(unsigned int level) const
{
    return level == 0 ? m_pPixels : nullptr;
}

int CRenderSurfaceBuffer::Fill(RSBFormat valueFormat, const void* value)
{
    // A palettised buffer holds indexes, so a colour value has no direct pixel there.
    if (m_pPixels == nullptr || m_format == 0 || (m_format & ColorFormat_PaletteFlag) != 0)
        return 0;
    CBlitUtil::BlitOpDesc op;
    op.srcFormat = valueFormat;
    op.dstFormat = m_format;
    op.colorKeyTest = CBlitUtil::NoColorKey;
    op.alphaTest = CBlitUtil::NoAlphaTest;
    op.blend = CBlitUtil::NoBlending;
    op.opId = CBlitUtil::Rectangle;
    if (!CBlitUtil::GetBlitOp(op))
        return 0;
    CBlit::RectangleOpDesc fill;
    fill.pitch = m_pitch;
    fill.dst = m_pPixels;
    fill.colorFormat = valueFormat;
    fill.color = value;
    // Covers only the image area; padding columns and rows keep their contents.
    fill.width = m_width;
    fill.height = m_height;
    reinterpret_cast<CBlit::RectangleOpFn>(op.function)(fill);
    return 1;
}

int CRenderSurfaceBuffer::MallocBuffer(int bytesPerRow, int rows, unsigned char zeroFill)
{
    // Multiplied in 64 bits, so 65536 rows of 65536 bytes give 2^32 and are refused instead of
    // wrapping to 0.
    const int64_t total = static_cast<int64_t>(bytesPerRow) * rows;
    if (bytesPerRow <= 0 || rows <= 0 || total > 0x7FFFFFFF)
        return 0;
    uint8_t* memory = static_cast<uint8_t*>(np_malloc(static_cast<int>(total)));
    if (memory == nullptr)
        return 0;
    if (zeroFill)
        np_memset(memory, 0, static_cast<size_t>(total));
    // Replaces the pointer without freeing the old block and leaves the flags alone; the callers
    // here start from an empty buffer and set FlagOwnsMemory themselves.
    m_pPixels = memory;
    return 1;
}

int CRenderSurfaceBuffer::DestroyBufferData()
{
    int freed = 0;
    if ((m_flags & FlagOwnsMemory) != 0 && m_pPixels != nullptr) {
        uint8_t* start = m_pPixels;
        // The allocator needs the address it handed out, and with a negative pitch the pixel
        // pointer is at the last row instead.
        if (m_pitch < 0)
            start += static_cast<intptr_t>(m_allocHeight - 1) * m_pitch;
        np_free(start);
        freed = 1;
    }
    m_pPixels = nullptr;
    m_flags &= static_cast<uint16_t>(~(FlagOwnsMemory | FlagBorrowedMemory));
    return freed;
}

void CRenderSurfaceBuffer::Destroy()
{
    // Must run before the fields are cleared, as it reads the flags, pitch and allocated height to
    // find the block.
    DestroyBufferData();
    m_format = 0;
    m_flags = 0;
    m_pitch = 0;
    m_allocWidth = m_allocHeight = 0;
    m_width = m_height = 0;
}

RSBFormat CRenderSurfaceBuffer::ChooseFormat(const SourceStreamDesc& source, RSBFormat sourceFormat,
                                             bool keyed) const
{
    // A format preset through Initialize overrides both tables.
    if (m_format != 0)
        return m_format;
    const FormatPair* table = keyed ? source.keyed : source.unkeyed;
    for (int i = 0; i < kFormatPairs; ++i) {
        if (table[i].src != sourceFormat)
            continue;
        // 4-bit indexes are stored a byte each.
        if (table[i].dst == ColorFormat_P16X8R8G8B8)
            return ColorFormat_P256X8R8G8B8;
        if (table[i].dst == ColorFormat_P16A8R8G8B8)
            return ColorFormat_P256A8R8G8B8;
        return table[i].dst;
    }
    return 0;
}

// Needs m_format set beforehand. On failure it returns without cleaning up; Initialize then calls
// Destroy.
int CRenderSurfaceBuffer::PrepareForImage(unsigned imageWidth, unsigned imageHeight, bool transpose,
                                          PitchCondition condition, void* memory, bool zeroFill)
{
    if (imageWidth == 0 || imageHeight == 0 || imageWidth > 0xFFFF || imageHeight > 0xFFFF)
        return 0;
    const bool pad = (m_flags & FlagPadded) != 0;
    const uint16_t paddedW = pad ? PadSize(imageWidth) : static_cast<uint16_t>(imageWidth);
    const uint16_t paddedH = pad ? PadSize(imageHeight) : static_cast<uint16_t>(imageHeight);
    if (paddedW == 0 || paddedH == 0)
        return 0;
    // Padding comes first, then the swap: a 100 x 60 image, padded and transposed, gets 64 x 128
    // allocated with an image area of 60 x 100.
    const uint16_t allocW = transpose ? paddedH : paddedW;
    const uint16_t allocH = transpose ? paddedW : paddedH;
    // Zero means the size was left open; a preset one must match exactly, after padding and
    // transposing.
    if ((m_allocWidth != 0 && m_allocWidth != allocW) || (m_allocHeight != 0 && m_allocHeight != allocH))
        return 0;
    const int bpp = BytesPerPixel(m_format);
    // Formats of 0 bytes per pixel are packed two pixels to a byte, rounded up: 5 pixels take 3
    // bytes.
    const int rowBytes = bpp != 0 ? allocW * bpp : (allocW * 4 + 7) / 8;
    if (rowBytes > kMaxRowBytes)
        return 0;
    if (m_pitch != 0 && Magnitude(m_pitch) != rowBytes)
        return 0;
    if (m_pitch == 0)
        m_pitch = static_cast<int16_t>(rowBytes);
    m_allocWidth = allocW;
    m_allocHeight = allocH;
    m_width = static_cast<uint16_t>(transpose ? imageHeight : imageWidth);
    m_height = static_cast<uint16_t>(transpose ? imageWidth : imageHeight);

    const int magnitude = Magnitude(m_pitch);
    if (memory != nullptr) {
        m_pPixels = static_cast<uint8_t*>(memory);
        m_flags |= FlagBorrowedMemory;
    } else {
        if (magnitude < allocW * bpp || !MallocBuffer(magnitude, allocH, zeroFill ? 1 : 0))
            return 0;
        m_flags |= FlagOwnsMemory;
    }
    if (condition == PitchNegative || m_pitch < 0) {
        m_pitch = static_cast<int16_t>(-magnitude);
        m_pPixels += static_cast<intptr_t>(allocH - 1) * magnitude;
    }
    return 1;
}

int CRenderSurfaceBuffer::InitializeFromJPEG(void*, void**, const SourceStreamDesc*, PitchCondition, short, void*)
{
    return 0;
}

int CRenderSurfaceBuffer::InitializeFromM3G(void*, void**, const SourceStreamDesc*, PitchCondition, short, void*)
{
    return 0;
}

CRenderSurfaceBufferMipMappable::CRenderSurfaceBufferMipMappable() : m_levelCount(0)
{
    for (int i = 0; i < kMaxLevels; ++i)
        m_levels[i] = nullptr;
}

int CRenderSurfaceBufferMipMappable::Initialize(RSBFormat format, unsigned short width, unsigned short height,
                                                unsigned char padToPowerOfTwo, void** paletteSlot,
                                                const SourceStreamDesc* source, PitchCondition condition,
                                                short pitch, void* memory)
{
    // Cleared before the base call, which frees the old pixels, so a failed set-up leaves no stale
    // level pointers.
    for (int i = 0; i < kMaxLevels; ++i)
        m_levels[i] = nullptr;
    m_levelCount = 0;
    if (!CRenderSurfaceBuffer::Initialize(format, width, height, padToPowerOfTwo, paletteSlot, source, condition,
                                          pitch, memory))
        return 0;
    m_levelCount = 1;
    m_levels[0] = m_pPixels;
    // Added only after the base call, because the Destroy inside it zeroes the flags.
    m_flags |= FlagMipMappable;
    return 1;
}

void* CRenderSurfaceBufferMipMappable::GetLevel(unsigned int level) const
{
    // Destroy does not clear the level table, so the null test on the pixels keeps a freed level 0
    // from being returned. Levels 1 to 9 hold null.
    if (m_pPixels == nullptr || level >= static_cast<unsigned>(kMaxLevels))
        return nullptr;
    return m_levels[level];
}
