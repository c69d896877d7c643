// BMP decoding into a pixel buffer: the header is checked against what the
// stream holds before anything is allocated, then one Stream operation converts
// every row straight from the stream.
#include "graphics/pixels/CRenderSurfaceBuffer.h"

#include "graphics/pixels/CBlit.h"
#include "graphics/pixels/CBlitUtil.h"
#include "graphics/pixels/CDIB.h"
#include "graphics/pixels/RSBPadding.h"
#include "platform/io/CInputStream.h"
#include "platform/core/np_memory.h"

namespace {

const int kPaletteEntries = 256;
const uint32_t kClearMagenta = 0x00FF00FFu;
const uint32_t kOpaque = 0xFF000000u;
const uint32_t kMagenta = 0x00FF00FFu;

} // namespace

int CRenderSurfaceBuffer::InitializeFromDIB(void* scratchPalette, void** paletteSlot,
                                            const SourceStreamDesc* source, PitchCondition condition, short,
                                            void* memory)
{
    if (source == nullptr || source->stream == nullptr)
        return 0;
    CInputStream& stream = *source->stream;
    CDIB::BMPV3Info info;
    uint32_t rowBytes, paddedRowBytes;
    if (!CDIB::ParseBMPV3Info(stream, info) || !CDIB::CheckBMPV3Info(info, rowBytes, paddedRowBytes))
        return 0;
    const uint32_t headerBytes = CDIB::kFileHeaderSize + CDIB::kInfoHeaderSize;
    const uint32_t gap = info.pixelDataOffset - headerBytes - info.paletteSize;
    const uint64_t pixelBytes = uint64_t(paddedRowBytes) * uint32_t(info.height);
    if (uint64_t(info.paletteSize) + gap + pixelBytes > stream.Available())
        return 0;

    const bool hasPalette = info.paletteSize != 0;
    const RSBFormat sourceFormat =
        hasPalette ? (info.bitsPerPixel < 8 ? ColorFormat_P16X8R8G8B8 : ColorFormat_P256X8R8G8B8)
                   : ColorFormat_R8G8B8;
    const bool keyOn = source->colorKeyEnabled != 0;
    m_format = ChooseFormat(*source, sourceFormat, keyOn);
    if (m_format == 0)
        return 0;

    const uint32_t* palette = nullptr;
    if (hasPalette) {
        if (paletteSlot != nullptr && *paletteSlot != nullptr) {
            stream.Skip(info.paletteSize);
            palette = static_cast<const uint32_t*>(*paletteSlot);
        } else {
            uint32_t* entries = static_cast<uint32_t*>(scratchPalette);
            if ((m_format & ColorFormat_PaletteFlag) != 0) {
                if (paletteSlot == nullptr)
                    return 0;
                // Room for every index a pixel can hold, not only the entries stored.
                *paletteSlot = np_malloc(kPaletteEntries * 4);
                if (*paletteSlot == nullptr)
                    return 0;
                entries = static_cast<uint32_t*>(*paletteSlot);
            }
            const uint32_t count = info.paletteSize / 4;
            const uint32_t key = source->colorKey & 0xFFFFFF;
            const bool opaqueIndexes =
                m_format == ColorFormat_P256X8R8G8B8 || m_format == ColorFormat_P16X8R8G8B8;
            for (int i = 0; i < kPaletteEntries; ++i) {
                if (uint32_t(i) >= count) {
                    entries[i] = 0;
                    continue;
                }
                unsigned char e[4];
                stream.Read(e, 4);
                uint32_t v = uint32_t(e[0]) | (uint32_t(e[1]) << 8) | (uint32_t(e[2]) << 16) | (uint32_t(e[3]) << 24);
                if (keyOn)
                    v = (v & 0xFFFFFF) == key ? kClearMagenta : (v | kOpaque);
                else if (opaqueIndexes)
                    v |= kOpaque;
                entries[i] = v;
            }
            if (stream.HasError())
                return 0;
            palette = entries;
        }
    }

    // Keyed pixels are skipped by the blitter and keep the zero fill; unkeyed rows
    // write every pixel themselves, and only the padding needs clearing.
    if (!PrepareForImage(uint32_t(info.width), uint32_t(info.height), source->transpose != 0, condition, memory,
                         keyOn))
        return 0;
    ClearBufferPadding(*this);
    stream.Skip(gap);

    CBlit::StreamOpFn blit = nullptr;
    if (!CBlitUtil::GetStreamOp(sourceFormat, m_format, keyOn, blit))
        return 0;

    CBlit::StreamOpDesc rows;
    rows.stream = &stream;
    rows.skip = paddedRowBytes - rowBytes;
    rows.palette = palette;
    rows.width = info.width;
    rows.height = info.height;
    // Keyed palette entries have become magenta, which is then the key to skip.
    rows.colorKey = (keyOn && hasPalette) ? kMagenta : source->colorKey;
    rows.colorKeyOn = keyOn ? 1 : 0;
    rows.transpose = source->transpose;
    rows.mirrorX = source->mirror;
    rows.mirrorY = source->reverseRows;
    // The file holds the bottom row first, so the rows are written from the
    // buffer's last row upwards, whichever way the buffer itself is addressed.
    rows.dst = m_pPixels + static_cast<intptr_t>(m_height - 1) * m_pitch;
    rows.dstPitch = static_cast<int16_t>(-m_pitch);
    if (source->transpose) {
        rows.mirrorX = !source->mirror;
        rows.mirrorY = !source->reverseRows;
    }
    blit(rows);
    return stream.HasError() ? 0 : 1;
}
