/*
 * Converts single pixels between packed and fixed-point formats and loads palettes from PNG chunks
 * or raw words. A source pixel is first widened to four 8-bit channels and then packed into the
 * destination layout, so a new source needs one widening case rather than one per destination. A
 * pixel already in the destination format skips that step and keeps its exact bits. Convert checks
 * the source against a list of readable formats before it calls a converter, because the
 * converters report an unreadable source as 0, which is also a valid colour. Palette loading
 * stands apart from this: it builds its words directly and ends either complete or empty.
 */
#include "graphics/pixels/CColor.h"

#include "graphics/pixels/CPNG.h"
#include "platform/io/CInputStream.h"
#include "platform/core/np_memory.h"

namespace {

// Full intensity in 16.16. The constant colours use it, while a colour made from 8-bit channels
// peaks at 0xFFFF; FixedTo8 turns both into 255.
const int32_t kFixedOne = 0x10000;

Color_ARGB_fixed MakeFixed(int32_t r, int32_t g, int32_t b)
{
    return Color_ARGB_fixed{kFixedOne, r, g, b};
}

// The same colour as MakeFixed with alpha last, to suit the member order of Color_RGBA_fixed.
Color_RGBA_fixed MakeFixed2(int32_t r, int32_t g, int32_t b)
{
    return Color_RGBA_fixed{r, g, b, kFixedOne};
}

// The common form between formats: each member holds 0 to 255, whatever the depth of the source.
struct Channels {
    uint32_t a, r, g, b;
};

// Copying the bytes lets the pixel sit at an odd address, where reading through a cast pointer
// would not be valid.
inline uint32_t Load16(const void* p)
{
    uint16_t v;
    np_memcpy(&v, p, sizeof v);
    return v;
}

inline uint32_t Load32(const void* p)
{
    uint32_t v;
    np_memcpy(&v, p, sizeof v);
    return v;
}

// Clamps first, so values outside the range cannot spill into a neighbouring channel when packed.
// Inside it the shift undoes the times 257 of Make: 0x80 becomes 0x8080 and comes back as 0x80.
inline uint32_t FixedTo8(int32_t v)
{
    if (v < 0)
        return 0;
    if (v >= kFixedOne)
        return 255;
    return static_cast<uint32_t>(v) >> 8;
}

// The sources every conversion reads.
bool WidenCommon(ColorFormat format, const void* pixel, Channels& c)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(pixel);
    switch (format) {
    case ColorFormat_R5G6B5: {
        const uint32_t v = Load16(pixel);
        const uint32_t r = v >> 11, g = (v >> 5) & 0x3F, b = v & 0x1F;
        // The top bits of each channel are repeated in the gap, so the full range is reached: 31
        // becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132. A source without alpha counts as
        // opaque.
        c = {255, (r << 3) | (r >> 2), (g << 2) | (g >> 3), (b << 3) | (b >> 2)};
        return true;
    }
    case ColorFormat_X14R6G6B6: {
        const uint32_t v = Load32(pixel);
        const uint32_t r = (v >> 12) & 0x3F, g = (v >> 6) & 0x3F, b = v & 0x3F;
        // Here the gap takes the channel's low bits, not its top ones: 63 still gives 255, but 33
        // gives 132 | 1 = 133. Sharing one expansion with R5G6B5 would change the results.
        c = {255, (r << 2) | (r & 3), (g << 2) | (g & 3), (b << 2) | (b & 3)};
        return true;
    }
    case ColorFormat_R8G8B8:
    case ColorFormat_X8R8G8B8:
        // The bytes are stored blue first. For X8R8G8B8 the fourth byte is ignored and alpha is
        // 255.
        c = {255, bytes[2], bytes[1], bytes[0]};
        return true;
    case ColorFormat_A8R8G8B8:
        c = {bytes[3], bytes[2], bytes[1], bytes[0]};
        return true;
    case ColorFormat_A8B8G8R8:
        c = {bytes[3], bytes[0], bytes[1], bytes[2]};
        return true;
    case ColorFormat_ARGB_Fixed: {
        // Reads through the struct, so the pixel must be aligned for int32_t and hold all 16
        // bytes.
        const Color_ARGB_fixed* f = static_cast<const Color_ARGB_fixed*>(pixel);
        c = {FixedTo8(f->a), FixedTo8(f->r), FixedTo8(f->g), FixedTo8(f->b)};
        return true;
    }
    case ColorFormat_RGBA_Fixed: {
        const Color_RGBA_fixed* f = static_cast<const Color_RGBA_fixed*>(pixel);
        c = {FixedTo8(f->a), FixedTo8(f->r), FixedTo8(f->g), FixedTo8(f->b)};
        return true;
    }
    default:
        // c is not filled in here, so callers must test the result before they use it.
        return false;
    }
}

// The further packed sources that only the fixed-point colour reads.
bool WidenPacked16(ColorFormat format, const void* pixel, Channels& c)
{
    // Two bytes are read before the format is known, so the pixel must have at least that many
    // even when the result is false.
    const uint32_t v = Load16(pixel);
    switch (format) {
    case ColorFormat_B5G6R5: {
        const uint32_t b = v >> 11, g = (v >> 5) & 0x3F, r = v & 0x1F;
        c = {255, (r << 3) | (r & 7), (g << 2) | (g & 3), (b << 3) | (b & 7)};
        return true;
    }
    case ColorFormat_A1R5G5B5: {
        const uint32_t r = (v >> 10) & 0x1F, g = (v >> 5) & 0x1F, b = v & 0x1F;
        // The single alpha bit becomes 0 or 255, with nothing in between.
        c = {(v & 0x8000) ? 255u : 0u, (r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2)};
        return true;
    }
    case ColorFormat_R5G5B5A1: {
        const uint32_t r = v >> 11, g = (v >> 6) & 0x1F, b = (v >> 1) & 0x1F;
        c = {(v & 1) ? 255u : 0u, (r << 3) | (r & 7), (g << 3) | (g & 7), (b << 3) | (b & 7)};
        return true;
    }
    case ColorFormat_A4R4G4B4:
        // Times 17 repeats a 4-bit value in both halves of the byte: 8 gives 136 (0x88) and 15
        // gives 255.
        c = {(v >> 12) * 17, ((v >> 8) & 0xF) * 17, ((v >> 4) & 0xF) * 17, (v & 0xF) * 17};
        return true;
    case ColorFormat_R4G4B4A4:
        c = {(v & 0xF) * 17, (v >> 12) * 17, ((v >> 8) & 0xF) * 17, ((v >> 4) & 0xF) * 17};
        return true;
    default:
        return false;
    }
}

// Declared early because MakeHandles calls it before its definition.
bool ConvertHandles(ColorFormat format);

// The fixed-point colour also reads the other packed 16-bit formats.
bool MakeHandles(ColorFormat format)
{
    // Must list exactly what Make can read. A format listed here but unknown to the widening
    // functions would make Convert return 1 with the destination unchanged.
    return ConvertHandles(format) || format == ColorFormat_B5G6R5 ||
           format == ColorFormat_A1R5G5B5 || format == ColorFormat_R5G5B5A1 ||
           format == ColorFormat_A4R4G4B4 || format == ColorFormat_R4G4B4A4;
}

bool ConvertHandles(ColorFormat format)
{
    // Must match the cases of WidenCommon. An extra format here would make Convert write 0 and
    // still report success.
    return format == ColorFormat_R5G6B5 || format == ColorFormat_X14R6G6B6 ||
           format == ColorFormat_R8G8B8 || format == ColorFormat_X8R8G8B8 ||
           format == ColorFormat_A8R8G8B8 || format == ColorFormat_A8B8G8R8 ||
           format == ColorFormat_ARGB_Fixed || format == ColorFormat_RGBA_Fixed;
}

} // namespace

const Color_ARGB_fixed Color_ARGB_fixed_t::m_blackf = MakeFixed(0, 0, 0);
const Color_ARGB_fixed Color_ARGB_fixed_t::m_bluef = MakeFixed(0, 0, kFixedOne);
const Color_ARGB_fixed Color_ARGB_fixed_t::m_cyanf = MakeFixed(0, kFixedOne, kFixedOne);
const Color_ARGB_fixed Color_ARGB_fixed_t::m_greenf = MakeFixed(0, kFixedOne, 0);
const Color_ARGB_fixed Color_ARGB_fixed_t::m_magentaf = MakeFixed(kFixedOne, 0, kFixedOne);
const Color_ARGB_fixed Color_ARGB_fixed_t::m_redf = MakeFixed(kFixedOne, 0, 0);
const Color_ARGB_fixed Color_ARGB_fixed_t::m_yellowf = MakeFixed(kFixedOne, kFixedOne, 0);
const Color_ARGB_fixed Color_ARGB_fixed_t::m_whitef = MakeFixed(kFixedOne, kFixedOne, kFixedOne);

const Color_RGBA_fixed Color_RGBA_fixed_t::m_blackf2 = MakeFixed2(0, 0, 0);
const Color_RGBA_fixed Color_RGBA_fixed_t::m_bluef2 = MakeFixed2(0, 0, kFixedOne);
const Color_RGBA_fixed Color_RGBA_fixed_t::m_cyanf2 = MakeFixed2(0, kFixedOne, kFixedOne);
const Color_RGBA_fixed Color_RGBA_fixed_t::m_greenf2 = MakeFixed2(0, kFixedOne, 0);
const Color_RGBA_fixed Color_RGBA_fixed_t::m_magentaf2 = MakeFixed2(kFixedOne, 0, kFixedOne);
const Color_RGBA_fixed Color_RGBA_fixed_t::m_redf2 = MakeFixed2(kFixedOne, 0, 0);
const Color_RGBA_fixed Color_RGBA_fixed_t::m_yellowf2 = MakeFixed2(kFixedOne, kFixedOne, 0);
const Color_RGBA_fixed Color_RGBA_fixed_t::m_whitef2 = MakeFixed2(kFixedOne, kFixedOne, kFixedOne);

void Color_ARGB_fixed::Make(ColorFormat format, const void* pixel)
{
    // Fixed-point sources are copied whole rather than passed through 8 bits, which would drop the
    // low bits and clamp values outside 0 to 1.
    if (format == ColorFormat_ARGB_Fixed) {
        np_memcpy(this, pixel, sizeof *this);
        return;
    }
    if (format == ColorFormat_RGBA_Fixed) {
        // The copy is complete before any member is written, so the pixel may occupy the same
        // storage as this colour.
        Color_RGBA_fixed f;
        np_memcpy(&f, pixel, sizeof f);
        a = f.a;
        r = f.r;
        g = f.g;
        b = f.b;
        return;
    }
    Channels c;
    if (!WidenCommon(format, pixel, c) && !WidenPacked16(format, pixel, c))
        return;
    // 8 bits times 257, so that 255 becomes 0xFFFF.
    a = static_cast<int32_t>(c.a * 257);
    r = static_cast<int32_t>(c.r * 257);
    g = static_cast<int32_t>(c.g * 257);
    b = static_cast<int32_t>(c.b * 257);
}

uint32_t CColor::ConvertTo_R5G6B5(ColorFormat format, const void* pixel)
{
    if (format == ColorFormat_R5G6B5)
        return Load16(pixel);
    Channels c;
    if (!WidenCommon(format, pixel, c))
        return 0;
    // The low bits are cut off, not rounded: r 200, g 100 and b 50 become 25, 25 and 6, packed as
    // 0xCB26.
    return ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3);
}

uint32_t CColor::ConvertTo_X8R8G8B8(ColorFormat format, const void* pixel)
{
    // The top byte passes through as it is for this source, whereas other sources get 0xFF there.
    if (format == ColorFormat_X8R8G8B8)
        return Load32(pixel);
    Channels c;
    if (!WidenCommon(format, pixel, c))
        return 0;
    return 0xFF000000u | (c.r << 16) | (c.g << 8) | c.b;
}

uint32_t CColor::ConvertTo_A8R8G8B8(ColorFormat format, const void* pixel)
{
    if (format == ColorFormat_A8R8G8B8)
        return Load32(pixel);
    Channels c;
    if (!WidenCommon(format, pixel, c))
        return 0;
    return (c.a << 24) | (c.r << 16) | (c.g << 8) | c.b;
}

uint32_t CColor::ConvertTo_A8B8G8R8(ColorFormat format, const void* pixel)
{
    if (format == ColorFormat_A8B8G8R8)
        return Load32(pixel);
    Channels c;
    if (!WidenCommon(format, pixel, c))
        return 0;
    // Red and blue change places against ConvertTo_A8R8G8B8: an a8r8g8b8 pixel 0x80112233 becomes
    // 0x80332211.
    return (c.a << 24) | (c.b << 16) | (c.g << 8) | c.r;
}

int CColor::Convert(ColorFormat srcFormat, const void* src, ColorFormat dstFormat, void* dst)
{
    uint32_t word;
    switch (dstFormat) {
    case ColorFormat_R5G6B5: {
        if (!ConvertHandles(srcFormat))
            return 0;
        // This destination is two bytes wide, so it is written here; leaving it to the shared copy
        // at the end would overwrite the two bytes after it.
        const uint16_t v = static_cast<uint16_t>(ConvertTo_R5G6B5(srcFormat, src));
        np_memcpy(dst, &v, sizeof v);
        return 1;
    }
    case ColorFormat_X8R8G8B8:
        if (!ConvertHandles(srcFormat))
            return 0;
        word = ConvertTo_X8R8G8B8(srcFormat, src);
        break;
    case ColorFormat_A8R8G8B8:
        if (!ConvertHandles(srcFormat))
            return 0;
        word = ConvertTo_A8R8G8B8(srcFormat, src);
        break;
    case ColorFormat_A8B8G8R8:
        if (!ConvertHandles(srcFormat))
            return 0;
        word = ConvertTo_A8B8G8R8(srcFormat, src);
        break;
    case ColorFormat_ARGB_Fixed:
        if (!MakeHandles(srcFormat))
            return 0;
        // The destination is used as a struct, so unlike the packed ones it must be aligned for
        // int32_t.
        static_cast<Color_ARGB_fixed*>(dst)->Make(srcFormat, src);
        return 1;
    default:
        return 0;
    }
    np_memcpy(dst, &word, sizeof word);
    return 1;
}

// The strings are literals and must not be freed. Check for null before printing the name of an
// arbitrary code.
const char* CColor::GetFormatStr(ColorFormat format)
{
    switch (format) {
    case ColorFormat_Unknown: return "unknown";
    case ColorFormat_R5G6B5: return "r5g6b5";
    case ColorFormat_B5G6R5: return "b5g6r5";
    case ColorFormat_A1R5G5B5: return "a1r5g5b5";
    case ColorFormat_R5G5B5A1: return "r5g5b5a1";
    case ColorFormat_A4R4G4B4: return "a4r4g4b4";
    case ColorFormat_R4G4B4A4: return "r4g4b4a4";
    case ColorFormat_X14R6G6B6: return "x14r6g6b6";
    case ColorFormat_R8G8B8: return "r8g8b8";
    case ColorFormat_B8G8R8: return "b8g8r8";
    case ColorFormat_X8R8G8B8: return "x8r8g8b8";
    case ColorFormat_A8R8G8B8: return "a8r8g8b8";
    case ColorFormat_B8G8R8A8: return "b8g8r8a8";
    case ColorFormat_R8G8B8A8: return "r8g8b8a8";
    case ColorFormat_A8B8G8R8: return "a8b8g8r8";
    case ColorFormat_ARGB_Fixed: return "argb_fixed";
    case ColorFormat_RGBA_Fixed: return "rgba_fixed";
    case ColorFormat_P16X8R8G8B8: return "p16x8r8g8b8";
    case ColorFormat_P16A8R8G8B8: return "p16a8r8g8b8";
    case ColorFormat_P256X8R8G8B8: return "p256x8r8g8b8";
    case ColorFormat_P256A8R8G8B8: return "p256a8r8g8b8";
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Palettes

namespace {

// Alpha 255 in the top byte of an a8r8g8b8 entry.
const uint32_t kOpaque = 0xFF000000u;

} // namespace

Color_Palette::Color_Palette() : CClass(kClassId), m_format(0), m_count(0), m_pEntries(nullptr)
{
}

Color_Palette::~Color_Palette()
{
    Destroy();
}

// Returns the palette to its freshly constructed state, so it may be called repeatedly, and a
// later Load or the destructor finds nothing left to free.
void Color_Palette::Destroy()
{
    if (m_pEntries != nullptr)
        np_free(m_pEntries);
    m_pEntries = nullptr;
    m_format = 0;
    m_count = 0;
}

namespace {

// Entry storage for count words; a count that the stream cannot hold, or that
// the allocator cannot count, is refused before anything is allocated.
uint32_t* AllocateEntries(uint32_t count)
{
    // The largest count allowed takes 0x7FFFFFFC bytes, which still fits the int passed to
    // np_malloc; one entry more would need 0x80000000.
    if (count > 0x1FFFFFFFu)
        return nullptr;
    return static_cast<uint32_t*>(np_malloc(static_cast<int>(count * 4)));
}

} // namespace

int Color_Palette::Load(CInputStream& stream, unsigned int mimeKey)
{
    // The old entries go before the new data is looked at, so a failed load does not bring the
    // previous palette back.
    Destroy();
    // Room for count entries; a palette that cannot get it is left empty.
    auto takeEntries = [this](uint32_t count) {
        // Zero entries is accepted: nothing is allocated, the pointer stays null and loading goes
        // on.
        if (count > 0) {
            m_pEntries = AllocateEntries(count);
            if (m_pEntries == nullptr) {
                Destroy();
                return false;
            }
        }
        // Set after the storage exists, so a count above 0 implies a valid entry pointer.
        m_count = count;
        return true;
    };
    if (mimeKey == MimePNGChunks) {
        m_format = ColorFormat_A8R8G8B8;
        // PNG stores its integers big-endian. The setting stays on the stream after this returns.
        stream.m_bSwap = 1;
        CPNG::PNGV12ChunkHeader header;
        // The header fields are examined once parsing has succeeded. The length must be whole RGB
        // triples and fit in what is left of the stream, which also bounds the allocation below.
        if (!CPNG::ParsePNGV12ChunkHeader(stream, header) || header.chunkType != CPNG::ChunkPLTE ||
            header.length % 3 != 0 || header.length > stream.Available()) {
            Destroy();
            return 0;
        }
        const uint32_t count = header.length / 3;
        if (!takeEntries(count))
            return 0;
        for (uint32_t i = 0; i < count; ++i) {
            unsigned char rgb[3];
            stream.Read(rgb, 3);
            // Alpha is left at 0 because the steps below combine it in with OR; any bit set here
            // would remain.
            m_pEntries[i] = (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[2];
        }
        CPNG::PNGV12ChunkFooter footer;
        if (stream.HasError() || !CPNG::ParsePNGV12ChunkFooter(stream, footer)) {
            Destroy();
            return 0;
        }
        // With no data left there is no tRNS chunk, and all entries become opaque.
        if (stream.Available() == 0) {
            for (uint32_t i = 0; i < count; ++i)
                m_pEntries[i] |= kOpaque;
            return 1;
        }
        // Whatever follows the palette has to be a tRNS chunk; another chunk type fails the load.
        if (!CPNG::ParsePNGV12ChunkHeader(stream, header) || header.chunkType != CPNG::ChunkTRNS) {
            Destroy();
            return 0;
        }
        for (uint32_t i = 0; i < count; ++i) {
            // A tRNS chunk may be shorter than the palette: with 2 alpha bytes for 4 entries, the
            // last two get 0xFF.
            const uint32_t alpha = i < header.length ? stream.ReadUInt8() : 0xFFu;
            m_pEntries[i] |= alpha << 24;
        }
        // Surplus alpha bytes are passed over so that the footer is read from its proper place.
        if (header.length > count)
            stream.Skip(header.length - count);
        if (stream.HasError() || !CPNG::ParsePNGV12ChunkFooter(stream, footer)) {
            Destroy();
            return 0;
        }
        return 1;
    }
    if (mimeKey == MimeRawWords) {
        m_format = ColorFormat_A8R8G8B8;
        const uint32_t available = stream.Available();
        // 1026 bytes give 256 entries with 2 bytes left over.
        const uint32_t count = available / 4;
        if (!takeEntries(count))
            return 0;
        for (uint32_t i = 0; i < count; ++i) {
            unsigned char w[4];
            stream.Read(w, 4);
            // Stored little-endian whatever the host.
            m_pEntries[i] = kOpaque | (uint32_t(w[2]) << 16) | (uint32_t(w[1]) << 8) | w[0];
        }
        // The 1-3 bytes after the last whole word belong to no entry.
        if (available % 4 != 0)
            stream.Skip(available % 4);
        // Read errors are checked once after the loop, and a failed read discards the entries
        // already filled.
        if (stream.HasError()) {
            Destroy();
            return 0;
        }
        return 1;
    }
    // An unknown key also ends with an empty palette, since Destroy has already run.
    return 0;
}
