/*
 * Extends CColor's pixel conversions with 32-bit depth values. Convert picks the target format and
 * goes through the ConvertTo functions, which handle RSBFormat_Z32 themselves and pass other
 * source formats to CColor.
 */
#include "graphics/pixels/CRSBFrag.h"

#include "platform/core/np_memory.h"

namespace {

inline uint32_t Load32(const void* p)
{
    uint32_t v;
    // Copying avoids an aligned 32-bit access, so the pixel may sit at any address.
    np_memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

const char* CRSBFrag::GetFormatStr(RSBFormat format)
{
    if (format == RSBFormat_Z16)
        return "z16";
    if (format == RSBFormat_Z32)
        return "z32";
    return CColor::GetFormatStr(format);
}

uint32_t CRSBFrag::ConvertTo_A8R8G8B8(RSBFormat format, const void* pixel)
{
    return format == RSBFormat_Z32 ? Load32(pixel) : CColor::ConvertTo_A8R8G8B8(format, pixel);
}

uint32_t CRSBFrag::ConvertTo_X8R8G8B8(RSBFormat format, const void* pixel)
{
    return format == RSBFormat_Z32 ? Load32(pixel) : CColor::ConvertTo_X8R8G8B8(format, pixel);
}

uint32_t CRSBFrag::ConvertTo_R5G6B5(RSBFormat format, const void* pixel)
{
    // Keeps the upper half of the depth: 0x12345678 becomes 0x1234.
    return format == RSBFormat_Z32 ? Load32(pixel) >> 16 : CColor::ConvertTo_R5G6B5(format, pixel);
}

// Writes 2 bytes for R5G6B5, 4 for the two 32-bit formats and a whole struct for the fixed one;
// for other targets dst is untouched.
int CRSBFrag::Convert(RSBFormat srcFormat, const void* src, RSBFormat dstFormat, void* dst)
{
    uint32_t word;
    switch (dstFormat) {
    case ColorFormat_R5G6B5: {
        const uint16_t v = static_cast<uint16_t>(ConvertTo_R5G6B5(srcFormat, src));
        np_memcpy(dst, &v, sizeof v);
        return 1;
    }
    case ColorFormat_X8R8G8B8:
        word = ConvertTo_X8R8G8B8(srcFormat, src);
        break;
    case ColorFormat_A8R8G8B8:
        word = ConvertTo_A8R8G8B8(srcFormat, src);
        break;
    case ColorFormat_ARGB_Fixed: {
        Color_ARGB_fixed* c = static_cast<Color_ARGB_fixed*>(dst);
        if (srcFormat == RSBFormat_Z32) {
            const int32_t v = static_cast<int32_t>(Load32(src));
            // The depth bits fill all four channels unscaled, so 0x80000000 and above turn
            // negative.
            c->a = c->r = c->g = c->b = v;
        } else {
            c->Make(srcFormat, src);
        }
        return 1;
    }
    default:
        return 0;
    }
    np_memcpy(dst, &word, sizeof word);
    return 1;
}

uint32_t RSBFrag_Z32_t::Make(RSBFormat format, const void* pixel)
{
    // Other formats, Z16 included, give 0 without reading the pixel.
    return format == RSBFormat_Z32 ? Load32(pixel) : 0;
}
