// PNG decoding into a pixel buffer, one row at a time through libpng's read
// interface with the module's allocator and input function. libpng reports
// errors by longjmp back to the setjmp in DecodeImage, so the functions that call
// into libpng hold no objects with destructors and keep all state in the
// PngDecode record; the row conversion, which needs a stream object, runs in a
// helper that returns before libpng is called again.
//
// Rows that need no conversion (RGBA into a8b8g8r8, RGB into b8g8r8, 8-bit
// indexes into a palettised buffer, unkeyed and not transposed or mirrored) are
// read by libpng straight into the buffer; palette images into true-colour
// buffers go through a table of the 256 converted entries that the blitter makes
// once. Everything else is converted row by row through the blitter.
#include "graphics/pixels/CRenderSurfaceBuffer.h"

#include <png.h>
#include <setjmp.h>

#include <cstring>

#include "graphics/pixels/CBlit.h"
#include "graphics/pixels/CBlitUtil.h"
#include "graphics/pixels/RSBPadding.h"
#include "platform/io/CArrayInputStream.h"
#include "platform/io/CInputStream.h"
#include "platform/core/np_memory.h"

namespace {

const unsigned kLookAhead = 512;
const unsigned kSignatureBytes = 8;
const int kPaletteEntries = 256;
const uint32_t kClearMagenta = 0x00FF00FFu;
const uint32_t kMagenta = 0x00FF00FFu;
// The most a decoded buffer (padding included) may take: 64 MB, a 4096 x 4096
// a8b8g8r8 texture, more than a phone's memory can hold beside the rest. A few
// dozen bytes of PNG can declare an image of 2 GB, which used to be allocated
// and filled before the first row was read.
const uint64_t kMaxDecodedBytes = 64u << 20;

// What the input function keeps between calls: the stream and the unread end of
// a look-ahead block.
struct PngInput {
    CInputStream* stream;
    unsigned buffered;
    unsigned char block[kLookAhead];
};

// Where a row goes once libpng has delivered it.
enum RowPath {
    // Converted through the blitter (ConvertRow).
    PathBlit,
    // Read by libpng into the buffer row itself.
    PathDirect,
    // Palette indexes looked up in the table of converted entries.
    PathTable,
};

enum RowConversion {
    // Rows arrive as R, G, B (A) and are turned into B, G, R (A).
    RowSwapRB,
    // Palette indexes as libpng delivers them.
    RowAsIs,
    // 1- and 2-bit indexes widened to the 4-bit pairs the palette blitter reads.
    RowIndexesTo4Bit,
    // Grey samples (with alpha) spread into B, G, R (A).
    RowGrey,
    RowGreyAlpha,
};

struct PngDecode {
    CRenderSurfaceBuffer* buffer;
    uint32_t* scratchPalette;
    void** paletteSlot;
    const CRenderSurfaceBuffer::SourceStreamDesc* source;
    CRenderSurfaceBuffer::PitchCondition condition;
    void* memory;

    PngInput input;
    png_structp png;
    png_infop info;
    uint8_t* row;        // as libpng delivers it
    uint8_t* converted;  // as the blitter reads it, when it differs

    png_uint_32 width;
    png_uint_32 height;
    int bitDepth;
    int colorType;
    RowConversion conversion;
    unsigned convertedBytes;
    RSBFormat sourceFormat;
    const uint32_t* palette;
    uint32_t colorKey;
    bool keyOn;
    CBlit::StreamOpFn op;
    RowPath path;
    // PathTable: the buffer pixel of each index, BytesPerPixel bytes an entry.
    uint8_t table[kPaletteEntries * 4];
};

png_voidp PngMalloc(png_structp, png_alloc_size_t size)
{
    if (size == 0 || size > 0x7FFFFFFF)
        return nullptr;
    return np_malloc(static_cast<int>(size));
}

void PngFree(png_structp, png_voidp block)
{
    if (block != nullptr)
        np_free(block);
}

void PngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp)
{
}

// Hands out buffered bytes first; a large remainder is read straight from the
// stream, a small one refills the look-ahead block (kept at the block's end).
// Data the stream cannot deliver is a damaged image.
void PngRead(png_structp png, png_bytep out, png_size_t n)
{
    PngInput* in = static_cast<PngInput*>(png_get_io_ptr(png));
    const unsigned take = n < in->buffered ? static_cast<unsigned>(n) : in->buffered;
    if (take > 0) {
        np_memcpy(out, in->block + kLookAhead - in->buffered, take);
        in->buffered -= take;
        out += take;
        n -= take;
    }
    if (n == 0)
        return;
    if (n > in->stream->Available())
        png_error(png, "short image data");
    if (n >= kLookAhead) {
        in->stream->Read(out, static_cast<unsigned>(n));
    } else {
        const unsigned available = in->stream->Available();
        const unsigned fill = available < kLookAhead ? available : kLookAhead;
        in->stream->Read(in->block + kLookAhead - fill, fill);
        in->buffered = fill;
        np_memcpy(out, in->block + kLookAhead - in->buffered, n);
        in->buffered -= static_cast<unsigned>(n);
    }
    if (in->stream->HasError())
        png_error(png, "stream error");
}

// A grey sample of bitDepth bits as 8 bits.
unsigned GreyTo8(unsigned v, int bitDepth)
{
    switch (bitDepth) {
    case 1: return v ? 255 : 0;
    case 2: return v * 85;
    case 4: return v * 17;
    default: return v;
    }
}

uint32_t* PaletteStorage(PngDecode& s)
{
    if (s.paletteSlot != nullptr && *s.paletteSlot != nullptr)
        return nullptr;
    if ((s.buffer->m_format & ColorFormat_PaletteFlag) != 0) {
        if (s.paletteSlot == nullptr)
            return nullptr;
        *s.paletteSlot = np_malloc(kPaletteEntries * 4);
        return static_cast<uint32_t*>(*s.paletteSlot);
    }
    return s.scratchPalette;
}

// The buffer pixel of each of the 256 indexes, made by the row's own blit
// operation over one row of every index into a buffer filled as a keyed decode
// fills it, so that each pixel comes out as the blitter would have made it. It
// holds stream and buffer objects, so it runs outside any libpng call.
int MakePaletteTable(PngDecode& s)
{
    const RSBFormat format = s.buffer->m_format;
    // 1-, 2- and 4-bit images are looked up by their unpacked index: the table
    // is made with the 8-bit form of the same palette format.
    RSBFormat indexFormat = s.sourceFormat;
    if (indexFormat == ColorFormat_P16X8R8G8B8)
        indexFormat = ColorFormat_P256X8R8G8B8;
    else if (indexFormat == ColorFormat_P16A8R8G8B8)
        indexFormat = ColorFormat_P256A8R8G8B8;
    CBlit::StreamOpFn op;
    if (!CBlitUtil::GetStreamOp(indexFormat, format, s.keyOn, op))
        return 0;

    const int bpp = CRenderSurfaceBuffer::BytesPerPixel(format);
    CRenderSurfaceBuffer row;
    if (!row.Initialize(format, kPaletteEntries, 1, 0, nullptr, nullptr, CRenderSurfaceBuffer::PitchGiven,
                        static_cast<short>(kPaletteEntries * bpp), s.table))
        return 0;
    np_memset(s.table, 0, sizeof s.table);
    if (s.keyOn)
        row.Fill(ColorFormat_A8R8G8B8, &kClearMagenta);

    uint8_t indexes[kPaletteEntries];
    for (int i = 0; i < kPaletteEntries; ++i)
        indexes[i] = static_cast<uint8_t>(i);
    CArrayInputStream in;
    in.Open(indexes, kPaletteEntries);
    CBlit::StreamOpDesc blit;
    blit.stream = &in;
    blit.skip = 0;
    blit.palette = s.palette;
    blit.dstPitch = row.m_pitch;
    blit.dst = row.m_pPixels;
    blit.width = kPaletteEntries;
    blit.height = 1;
    blit.colorKey = s.colorKey;
    blit.colorKeyOn = s.keyOn ? 1 : 0;
    blit.transpose = 0;
    blit.mirrorX = 0;
    blit.mirrorY = 0;
    op(blit);
    in.Close();
    return 1;
}

// Everything between reading the header and the first row: formats, key,
// palette, buffer memory and the conversion operation.
int PrepareDecode(PngDecode& s)
{
    const CRenderSurfaceBuffer::SourceStreamDesc& desc = *s.source;
    // Sample depths and layouts that the conversion does not cover are refused
    // rather than decoded wrongly.
    if (s.bitDepth < 8 && 8 % s.bitDepth != 0)
        return 0;
    if (s.bitDepth > 8 || png_get_interlace_type(s.png, s.info) != PNG_INTERLACE_NONE)
        return 0;
    if (s.width >= 65536 || s.height >= 65536)
        return 0;

    s.keyOn = desc.colorKeyEnabled != 0;
    s.colorKey = desc.colorKey;
    png_bytep transAlpha = nullptr;
    int transCount = 0;
    png_color_16p transColor = nullptr;
    const bool hasTrans = png_get_tRNS(s.png, s.info, &transAlpha, &transCount, &transColor) != 0;
    uint32_t transKey = 0;
    if (hasTrans && s.colorType != PNG_COLOR_TYPE_PALETTE && transColor != nullptr) {
        if (s.colorType == PNG_COLOR_TYPE_GRAY) {
            const uint32_t g = GreyTo8(transColor->gray & 0xFF, s.bitDepth) & 0xFF;
            transKey = (g << 16) | (g << 8) | g;
        } else {
            transKey = (uint32_t(transColor->red & 0xFF) << 16) | (uint32_t(transColor->green & 0xFF) << 8) |
                       (transColor->blue & 0xFF);
        }
    }

    const unsigned width = s.width;
    switch (s.colorType) {
    case PNG_COLOR_TYPE_PALETTE: {
        int alphaKind = 0;
        if (hasTrans) {
            alphaKind = 1;
            for (int i = 0; i < transCount; ++i)
                if (transAlpha[i] != 0 && transAlpha[i] != 255)
                    alphaKind = 2;
            if (!s.keyOn) {
                s.colorKey = kMagenta;
                s.keyOn = true;
            }
        }
        const bool small = s.bitDepth < 8;
        if (alphaKind == 2)
            s.sourceFormat = small ? ColorFormat_P16A8R8G8B8 : ColorFormat_P256A8R8G8B8;
        else
            s.sourceFormat = small ? ColorFormat_P16X8R8G8B8 : ColorFormat_P256X8R8G8B8;
        s.conversion = s.bitDepth < 4 ? RowIndexesTo4Bit : RowAsIs;
        s.convertedBytes = (width + 1) / 2;
        break;
    }
    case PNG_COLOR_TYPE_RGB:
    case PNG_COLOR_TYPE_GRAY:
        s.sourceFormat = ColorFormat_R8G8B8;
        if (hasTrans && !s.keyOn) {
            s.colorKey = transKey;
            s.keyOn = true;
        }
        s.conversion = s.colorType == PNG_COLOR_TYPE_RGB ? RowSwapRB : RowGrey;
        s.convertedBytes = width * 3;
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        s.sourceFormat = ColorFormat_A8R8G8B8;
        s.conversion = s.colorType == PNG_COLOR_TYPE_RGB_ALPHA ? RowSwapRB : RowGreyAlpha;
        s.convertedBytes = width * 4;
        break;
    default:
        return 0;
    }

    s.buffer->m_format = s.buffer->ChooseFormat(desc, s.sourceFormat, s.keyOn);

    s.palette = nullptr;
    if (s.colorType == PNG_COLOR_TYPE_PALETTE) {
        if (s.paletteSlot != nullptr && *s.paletteSlot != nullptr) {
            s.palette = static_cast<const uint32_t*>(*s.paletteSlot);
        } else {
            uint32_t* entries = PaletteStorage(s);
            if (entries == nullptr)
                return 0;
            png_colorp plte = nullptr;
            int count = 0;
            if (!png_get_PLTE(s.png, s.info, &plte, &count))
                count = 0;
            const uint32_t key = s.colorKey & 0xFFFFFF;
            for (int i = 0; i < kPaletteEntries; ++i) {
                // Indexes past the image's palette find transparent black.
                if (i >= count) {
                    entries[i] = 0;
                    continue;
                }
                const uint32_t alpha = (hasTrans && i < transCount) ? transAlpha[i] : 255;
                const uint32_t rgb = (uint32_t(plte[i].red) << 16) | (uint32_t(plte[i].green) << 8) | plte[i].blue;
                entries[i] = (alpha == 0 || (s.keyOn && rgb == key)) ? kClearMagenta : (alpha << 24) | rgb;
            }
            s.palette = entries;
        }
        if (s.keyOn)
            s.colorKey = kMagenta;
    }
    // A palettised buffer carries the transparency in its palette.
    if ((s.buffer->m_format & ColorFormat_PaletteFlag) != 0)
        s.keyOn = false;

    const png_size_t rowBytes = png_get_rowbytes(s.png, s.info);
    if (rowBytes == 0 || rowBytes > 0x7FFFFFFF)
        return 0;

    // The buffer's size is known before anything is allocated: refuse what the
    // module could never hold.
    CRenderSurfaceBuffer& b = *s.buffer;
    const bool pad = (b.m_flags & CRenderSurfaceBuffer::FlagPadded) != 0;
    const uint64_t allocW = pad ? CRenderSurfaceBuffer::PadSize(s.width) : s.width;
    const uint64_t allocH = pad ? CRenderSurfaceBuffer::PadSize(s.height) : s.height;
    const int bpp = CRenderSurfaceBuffer::BytesPerPixel(b.m_format);
    if (allocW * allocH * uint64_t(bpp != 0 ? bpp : 1) > kMaxDecodedBytes)
        return 0;

    const bool placedAsRead = !desc.transpose && !desc.mirror;
    s.path = PathBlit;
    if (placedAsRead && !s.keyOn &&
        ((s.colorType == PNG_COLOR_TYPE_RGB_ALPHA && b.m_format == ColorFormat_A8B8G8R8) ||
         (s.colorType == PNG_COLOR_TYPE_RGB && b.m_format == ColorFormat_B8G8R8) ||
         (s.colorType == PNG_COLOR_TYPE_PALETTE && s.bitDepth == 8 && bpp == 1 &&
          (b.m_format & ColorFormat_PaletteFlag) != 0)))
        s.path = PathDirect;
    else if (placedAsRead && s.colorType == PNG_COLOR_TYPE_PALETTE && bpp >= 2 && bpp <= 4 &&
             (b.m_format & ColorFormat_PaletteFlag) == 0)
        s.path = PathTable;

    if (s.path == PathBlit && !CBlitUtil::GetStreamOp(s.sourceFormat, b.m_format, s.keyOn, s.op))
        return 0;

    if (s.path != PathDirect) {
        s.row = static_cast<uint8_t*>(np_malloc(static_cast<int>(rowBytes)));
        if (s.row == nullptr)
            return 0;
    }
    if (s.path == PathBlit && s.conversion != RowSwapRB && s.conversion != RowAsIs) {
        s.converted = static_cast<uint8_t*>(np_malloc(static_cast<int>(s.convertedBytes)));
        if (s.converted == nullptr)
            return 0;
    }

    if (!b.PrepareForImage(s.width, s.height, desc.transpose != 0, s.condition, s.memory, false))
        return 0;
    ClearBufferPadding(b);
    // Keyed pixels are skipped by the blitter and keep this fill; unkeyed rows
    // write every pixel themselves.
    if (s.path == PathBlit && s.keyOn)
        b.Fill(ColorFormat_A8R8G8B8, &kClearMagenta);
    if (s.path == PathTable && !MakePaletteTable(s))
        return 0;
    return 1;
}

// The destination row of image row r when rows are placed as read.
uint8_t* DestinationRow(const PngDecode& s, unsigned r)
{
    const CRenderSurfaceBuffer& b = *s.buffer;
    const unsigned y = s.source->reverseRows ? s.height - 1 - r : r;
    return b.m_pPixels + static_cast<intptr_t>(y) * b.m_pitch;
}

// Image row r of palette indexes (s.row) through the table into the buffer.
void ExpandPaletteRow(PngDecode& s, unsigned r)
{
    const unsigned width = s.width;
    const int bpp = CRenderSurfaceBuffer::BytesPerPixel(s.buffer->m_format);
    uint8_t* dst = DestinationRow(s, r);
    const uint8_t* in = s.row;
    const int bits = s.bitDepth;
    if (bits == 8) {
        // The per-pixel copies stay inline: this loop is the whole cost of the row.
        switch (bpp) {
        case 4:
            for (unsigned x = 0; x < width; ++x, dst += 4)
                std::memcpy(dst, s.table + in[x] * 4u, 4);
            return;
        case 3:
            for (unsigned x = 0; x < width; ++x, dst += 3) {
                const uint8_t* e = s.table + in[x] * 3u;
                dst[0] = e[0];
                dst[1] = e[1];
                dst[2] = e[2];
            }
            return;
        default:
            for (unsigned x = 0; x < width; ++x, dst += 2)
                std::memcpy(dst, s.table + in[x] * 2u, 2);
            return;
        }
    }
    const unsigned perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    for (unsigned x = 0; x < width; ++x, dst += bpp) {
        const unsigned shift = 8 - bits * (x % perByte + 1);
        const uint8_t* e = s.table + ((in[x / perByte] >> shift) & mask) * unsigned(bpp);
        for (int k = 0; k < bpp; ++k)
            dst[k] = e[k];
    }
}

// Converts image row r from what libpng delivered and hands it to the blitter.
void ConvertRow(PngDecode& s, unsigned r)
{
    const CRenderSurfaceBuffer::SourceStreamDesc& desc = *s.source;
    const unsigned width = s.width;
    const uint8_t* data = s.row;
    unsigned bytes = static_cast<unsigned>(png_get_rowbytes(s.png, s.info));
    switch (s.conversion) {
    case RowSwapRB: {
        const unsigned step = s.colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3;
        uint8_t* p = s.row;
        for (unsigned i = 0; i < width; ++i, p += step) {
            const uint8_t t = p[0];
            p[0] = p[2];
            p[2] = t;
        }
        break;
    }
    case RowAsIs:
        break;
    case RowIndexesTo4Bit: {
        const int bits = s.bitDepth;
        const unsigned perByte = 8 / bits;
        const unsigned mask = (1u << bits) - 1;
        for (unsigned i = 0; i < s.convertedBytes; ++i)
            s.converted[i] = 0;
        for (unsigned x = 0; x < width; ++x) {
            const unsigned shift = 8 - bits * (x % perByte + 1);
            const unsigned index = (s.row[x / perByte] >> shift) & mask;
            s.converted[x / 2] |= static_cast<uint8_t>((x & 1) ? index : index << 4);
        }
        data = s.converted;
        bytes = s.convertedBytes;
        break;
    }
    case RowGrey:
    case RowGreyAlpha: {
        const bool alpha = s.conversion == RowGreyAlpha;
        const int bits = s.bitDepth;
        const unsigned perByte = 8 / bits;
        const unsigned mask = (1u << bits) - 1;
        uint8_t* out = s.converted;
        for (unsigned x = 0; x < width; ++x) {
            unsigned g, a = 255;
            if (alpha) {
                g = s.row[x * 2];
                a = s.row[x * 2 + 1];
            } else {
                const unsigned shift = 8 - bits * (x % perByte + 1);
                g = GreyTo8((s.row[x / perByte] >> shift) & mask, bits);
            }
            *out++ = static_cast<uint8_t>(g);
            *out++ = static_cast<uint8_t>(g);
            *out++ = static_cast<uint8_t>(g);
            if (alpha)
                *out++ = static_cast<uint8_t>(a);
        }
        data = s.converted;
        bytes = s.convertedBytes;
        break;
    }
    }

    CRenderSurfaceBuffer& b = *s.buffer;
    uint8_t* dst;
    if (!desc.transpose) {
        const unsigned y = desc.reverseRows ? s.height - 1 - r : r;
        dst = b.m_pPixels + static_cast<intptr_t>(y) * b.m_pitch;
    } else {
        const unsigned x = desc.mirror ? b.m_width - 1 - r : r;
        dst = b.m_pPixels + static_cast<intptr_t>(x) * CRenderSurfaceBuffer::BytesPerPixel(b.m_format);
    }

    CArrayInputStream rowStream;
    rowStream.Open(data, bytes);
    CBlit::StreamOpDesc op;
    op.stream = &rowStream;
    op.skip = 0;
    op.palette = s.palette;
    op.dstPitch = b.m_pitch;
    op.dst = dst;
    op.width = static_cast<int32_t>(width);
    op.height = 1;
    op.colorKey = s.colorKey;
    op.colorKeyOn = s.keyOn ? 1 : 0;
    op.transpose = desc.transpose;
    op.mirrorX = desc.transpose ? 0 : desc.mirror;
    op.mirrorY = desc.transpose ? desc.reverseRows : 0;
    s.op(op);
    rowStream.Close();
}

// Every libpng call of a decode; 0 when libpng reported an error or the image
// is refused.
int DecodeImage(PngDecode* s)
{
    if (setjmp(png_jmpbuf(s->png)))
        return 0;
    png_set_read_fn(s->png, &s->input, PngRead);
    png_byte signature[kSignatureBytes];
    PngRead(s->png, signature, kSignatureBytes);
    if (png_sig_cmp(signature, 0, kSignatureBytes) != 0)
        return 0;
    png_set_sig_bytes(s->png, kSignatureBytes);
    png_read_info(s->png, s->info);
    png_read_update_info(s->png, s->info);
    png_get_IHDR(s->png, s->info, &s->width, &s->height, &s->bitDepth, &s->colorType, nullptr, nullptr, nullptr);
    if (!PrepareDecode(*s))
        return 0;
    for (png_uint_32 r = 0; r < s->height; ++r) {
        if (s->path == PathDirect) {
            png_read_row(s->png, DestinationRow(*s, r), nullptr);
            continue;
        }
        png_read_row(s->png, s->row, nullptr);
        if (s->path == PathTable)
            ExpandPaletteRow(*s, r);
        else
            ConvertRow(*s, r);
    }
    return 1;
}

} // namespace

int CRenderSurfaceBuffer::InitializeFromPNG(void* scratchPalette, void** paletteSlot,
                                            const SourceStreamDesc* source, PitchCondition condition, short,
                                            void* memory)
{
    if (source == nullptr || source->stream == nullptr)
        return 0;
    source->stream->m_bSwap = 1;

    PngDecode s;
    np_memset(&s, 0, sizeof s);
    s.buffer = this;
    s.scratchPalette = static_cast<uint32_t*>(scratchPalette);
    s.paletteSlot = paletteSlot;
    s.source = source;
    s.condition = condition;
    s.memory = memory;
    s.input.stream = source->stream;

    // The installed library's own version string: the library refuses others.
    s.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning, nullptr, PngMalloc,
                                     PngFree);
    if (s.png == nullptr)
        return 0;
    s.info = png_create_info_struct(s.png);
    const int result = s.info != nullptr ? DecodeImage(&s) : 0;
    if (s.converted != nullptr)
        np_free(s.converted);
    if (s.row != nullptr)
        np_free(s.row);
    png_destroy_read_struct(&s.png, s.info != nullptr ? &s.info : nullptr, nullptr);
    return result;
}
