/*
 * Fills rectangles and draws lines of a single colour, either overwriting the destination pixels
 * or blending with them. An entry point chooses a pixel layout and a put mode as template
 * arguments; Fill or DrawLine then converts the caller's colour to a8r8g8b8 once, returns early if
 * the mode tests alpha and finds 0, and packs the colour before visiting pixels. No state is kept
 * between calls. Nothing is clipped here, so the extents in the descriptor must already lie inside
 * the destination memory.
 */
#include "graphics/pixels/CBlit.h"

#include "graphics/pixels/CBlitPixel.h"

using namespace blitpixel;

namespace {

// How a fill or line puts its colour c onto a destination pixel.
struct Plain {
    static const bool kAlphaTest = false;
    // The unpacked colour goes unused here; it is in the signature because Fill and DrawLine call
    // Put the same way for each mode.
    template <class D>
    static void Put(uint8_t* p, uint32_t packed, uint32_t) { D::Store(p, packed); }
};

// Draws nothing for a colour of alpha 0, else writes it as if opaque.
struct AlphaOnly {
    // Fill and DrawLine read this flag and test the colour once, before the first pixel, so Put
    // needs no test of its own.
    static const bool kAlphaTest = true;
    template <class D>
    static void Put(uint8_t* p, uint32_t packed, uint32_t) { D::Store(p, packed); }
};

// Op supplies the channel formula. D must have Load and Widen, which only the R5G6B5, X14R6G6B6
// and X8R8G8B8 layouts do, so blending into another layout does not compile.
template <class Op>
struct Blended {
    // This holds for OneOneAdd too: its formula ignores alpha, yet a colour of alpha 0 still draws
    // nothing.
    static const bool kAlphaTest = true;
    template <class D>
    static void Put(uint8_t* p, uint32_t, uint32_t c)
    {
        // The destination is read back for each pixel, so the packed colour is of no use here.
        // With SrcAlphaInvSrcAlphaAdd, a source channel of 200 at alpha 128 over 100 gives (128 *
        // 200 + 127 * 100) >> 8 = 149.
        D::Store(p, D::Pack(BlendColor<Op>(c, D::Widen(D::Load(p)), A(c))));
    }
};

// The fill or line colour as a8r8g8b8; a format the conversion does not know
// gives 0, transparent black.
uint32_t ColorOf(RSBFormat format, const void* color)
{
    // The starting 0 is what remains when the conversion writes nothing. Plain still draws that
    // value, while the alpha-testing modes drop it.
    uint32_t c = 0;
    CRSBFrag::Convert(format, color, ColorFormat_A8R8G8B8, &c);
    return c;
}

template <class D, class Mode>
void Fill(const CBlit::RectangleOpDesc& d)
{
    const uint32_t c = ColorOf(d.colorFormat, d.color);
    if (Mode::kAlphaTest && A(c) == 0)
        return;
    // An empty or negative extent draws nothing.
    if (d.width <= 0 || d.height <= 0)
        return;
    const uint32_t packed = D::Pack(c);
    uint8_t* row = static_cast<uint8_t*>(d.dst);
    // Rows advance by the pitch in bytes, not by width * kBytes, so padding between rows is left
    // untouched.
    for (int i = 0; i < d.height; ++i, row += d.pitch) {
        uint8_t* p = row;
        for (int j = 0; j < d.width; ++j, p += D::kBytes)
            Mode::template Put<D>(p, packed, c);
    }
}

// Bresenham line from d.dst, which is the first pixel and not the surface's corner. The extents
// are signed pixel counts that include that first pixel, so a dx of 5 ends at offset 4.
template <class D, class Mode>
void DrawLine(const CBlit::LineOpDesc& d)
{
    const uint32_t c = ColorOf(d.colorFormat, d.color);
    if (Mode::kAlphaTest && A(c) == 0)
        return;
    const uint32_t packed = D::Pack(c);
    int endX, endY, twoDx, twoDy, stepX, stepY;
    // Local copies, because the setup replaces them with their magnitudes.
    int dx = d.dx;
    int dy = d.dy;
    CBlit_SetUpForBresenham(endX, endY, twoDx, twoDy, stepX, stepY, dx, dy);
    uint8_t* const origin = static_cast<uint8_t*>(d.dst);
    const intptr_t pitch = d.pitch;
    int x = 0;
    int y = 0;
    // Offsets can be negative, so they are applied in signed pointer-width arithmetic and may
    // reach memory before d.dst.
    auto plot = [&]() { Mode::template Put<D>(origin + static_cast<intptr_t>(x) * D::kBytes + y * pitch, packed, c); };
    plot();
    if (dy > dx) {
        // A line of one pixel is finished already. Going on would step y past endY, and the loop's
        // exit test would not be met.
        if (endY == 0)
            return;
        int err = twoDx - dy;
        for (;;) {
            if (err >= 0) {
                err -= twoDy;
                // The minor offset never passes its last value on the way.
                if (x < dx - 1)
                    x += stepX;
            }
            y += stepY;
            plot();
            if (y == endY)
                break;
            err += twoDx;
        }
    } else {
        // Ties between the axes come here, as does a line with both extents 0, which has plotted
        // its single pixel.
        if (endX == 0)
            return;
        // For dx 5 and dy 3, err starts at 6 - 5 = 1 and the pixels are (0,0), (1,1), (2,1),
        // (3,2), (4,2). x moves on every pass, so no pixel is blended twice.
        int err = twoDy - dx;
        for (;;) {
            if (err >= 0) {
                err -= twoDx;
                if (y < dy - 1)
                    y += stepY;
            }
            x += stepX;
            plot();
            if (x == endX)
                break;
            err += twoDy;
        }
    }
}

// Splits a signed extent into last offset, magnitude and direction: -3 gives end -2, d 3 and step
// -1. An extent of 0 gives end 0 and step 0.
void SetUpAxis(int& d, int& end, int& step)
{
    if (d > 0) {
        end = d - 1;
        step = 1;
    } else if (d < 0) {
        end = d + 1;
        d = -d;
        step = -1;
    } else {
        end = 0;
        step = 0;
    }
}

} // namespace

void CBlit_SetUpForBresenham(int& endX, int& endY, int& twoDx, int& twoDy, int& stepX,
                             int& stepY, int& dx, int& dy)
{
    SetUpAxis(dx, endX, stepX);
    SetUpAxis(dy, endY, stepY);
    // The doubled values must come after SetUpAxis, since the error terms need magnitudes and not
    // signed extents.
    twoDx = 2 * dx;
    twoDy = 2 * dy;
}

// Z32 stores the low 24 bits of the converted colour and clears the top byte: 0x80123456 becomes
// 0x00123456.
void CBlit::Rectangle_To_Z32(const RectangleOpDesc& d) { Fill<D_Z32, Plain>(d); }
void CBlit::Rectangle_To_A8B8G8R8(const RectangleOpDesc& d) { Fill<D_A8B8G8R8, Plain>(d); }
void CBlit::Rectangle_To_X8R8G8B8(const RectangleOpDesc& d) { Fill<D_X8R8G8B8, Plain>(d); }
void CBlit::Rectangle_To_X8R8G8B8_SrcAlphaTest(const RectangleOpDesc& d) { Fill<D_X8R8G8B8, AlphaOnly>(d); }
void CBlit::Rectangle_To_X8R8G8B8_SrcAlphaTest_OneOneAdd(const RectangleOpDesc& d) { Fill<D_X8R8G8B8, Blended<OneOneAdd>>(d); }
void CBlit::Rectangle_To_X8R8G8B8_SrcAlphaTest_SrcAlphaOneAdd(const RectangleOpDesc& d) { Fill<D_X8R8G8B8, Blended<SrcAlphaOneAdd>>(d); }
void CBlit::Rectangle_To_X8R8G8B8_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd(const RectangleOpDesc& d) { Fill<D_X8R8G8B8, Blended<SrcAlphaInvSrcAlphaAdd>>(d); }
// Three separate byte stores per pixel, so the byte after the last pixel of a row is not touched.
void CBlit::Rectangle_To_B8G8R8(const RectangleOpDesc& d) { Fill<D_B8G8R8, Plain>(d); }
void CBlit::Rectangle_To_X14R6G6B6(const RectangleOpDesc& d) { Fill<D_X14R6G6B6, Plain>(d); }
void CBlit::Rectangle_To_X14R6G6B6_SrcAlphaTest(const RectangleOpDesc& d) { Fill<D_X14R6G6B6, AlphaOnly>(d); }
void CBlit::Rectangle_To_X14R6G6B6_SrcAlphaTest_OneOneAdd(const RectangleOpDesc& d) { Fill<D_X14R6G6B6, Blended<OneOneAdd>>(d); }
void CBlit::Rectangle_To_X14R6G6B6_SrcAlphaTest_SrcAlphaOneAdd(const RectangleOpDesc& d) { Fill<D_X14R6G6B6, Blended<SrcAlphaOneAdd>>(d); }
void CBlit::Rectangle_To_X14R6G6B6_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd(const RectangleOpDesc& d) { Fill<D_X14R6G6B6, Blended<SrcAlphaInvSrcAlphaAdd>>(d); }
void CBlit::Rectangle_To_R4G4B4A4(const RectangleOpDesc& d) { Fill<D_R4G4B4A4, Plain>(d); }
// Plain makes no alpha test, so alpha 0 is still written, with the alpha bit clear; any other
// alpha sets the bit.
void CBlit::Rectangle_To_R5G5B5A1(const RectangleOpDesc& d) { Fill<D_R5G5B5A1, Plain>(d); }
void CBlit::Rectangle_To_R5G6B5(const RectangleOpDesc& d) { Fill<D_R5G6B5, Plain>(d); }
void CBlit::Rectangle_To_R5G6B5_SrcAlphaTest(const RectangleOpDesc& d) { Fill<D_R5G6B5, AlphaOnly>(d); }
void CBlit::Rectangle_To_R5G6B5_SrcAlphaTest_OneOneAdd(const RectangleOpDesc& d) { Fill<D_R5G6B5, Blended<OneOneAdd>>(d); }
void CBlit::Rectangle_To_R5G6B5_SrcAlphaTest_SrcAlphaOneAdd(const RectangleOpDesc& d) { Fill<D_R5G6B5, Blended<SrcAlphaOneAdd>>(d); }
void CBlit::Rectangle_To_R5G6B5_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd(const RectangleOpDesc& d) { Fill<D_R5G6B5, Blended<SrcAlphaInvSrcAlphaAdd>>(d); }

void CBlit::Line_To_X8R8G8B8(const LineOpDesc& d) { DrawLine<D_X8R8G8B8, Plain>(d); }
void CBlit::Line_To_X8R8G8B8_SrcAlphaTest(const LineOpDesc& d) { DrawLine<D_X8R8G8B8, AlphaOnly>(d); }
void CBlit::Line_To_X8R8G8B8_SrcAlphaTest_OneOneAdd(const LineOpDesc& d) { DrawLine<D_X8R8G8B8, Blended<OneOneAdd>>(d); }
void CBlit::Line_To_X8R8G8B8_SrcAlphaTest_SrcAlphaOneAdd(const LineOpDesc& d) { DrawLine<D_X8R8G8B8, Blended<SrcAlphaOneAdd>>(d); }
void CBlit::Line_To_X8R8G8B8_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd(const LineOpDesc& d) { DrawLine<D_X8R8G8B8, Blended<SrcAlphaInvSrcAlphaAdd>>(d); }
void CBlit::Line_To_X14R6G6B6(const LineOpDesc& d) { DrawLine<D_X14R6G6B6, Plain>(d); }
void CBlit::Line_To_X14R6G6B6_SrcAlphaTest(const LineOpDesc& d) { DrawLine<D_X14R6G6B6, AlphaOnly>(d); }
void CBlit::Line_To_X14R6G6B6_SrcAlphaTest_OneOneAdd(const LineOpDesc& d) { DrawLine<D_X14R6G6B6, Blended<OneOneAdd>>(d); }
void CBlit::Line_To_X14R6G6B6_SrcAlphaTest_SrcAlphaOneAdd(const LineOpDesc& d) { DrawLine<D_X14R6G6B6, Blended<SrcAlphaOneAdd>>(d); }
void CBlit::Line_To_X14R6G6B6_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd(const LineOpDesc& d) { DrawLine<D_X14R6G6B6, Blended<SrcAlphaInvSrcAlphaAdd>>(d); }
void CBlit::Line_To_R5G6B5(const LineOpDesc& d) { DrawLine<D_R5G6B5, Plain>(d); }
void CBlit::Line_To_R5G6B5_SrcAlphaTest(const LineOpDesc& d) { DrawLine<D_R5G6B5, AlphaOnly>(d); }
void CBlit::Line_To_R5G6B5_SrcAlphaTest_OneOneAdd(const LineOpDesc& d) { DrawLine<D_R5G6B5, Blended<OneOneAdd>>(d); }
void CBlit::Line_To_R5G6B5_SrcAlphaTest_SrcAlphaOneAdd(const LineOpDesc& d) { DrawLine<D_R5G6B5, Blended<SrcAlphaOneAdd>>(d); }
void CBlit::Line_To_R5G6B5_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd(const LineOpDesc& d) { DrawLine<D_R5G6B5, Blended<SrcAlphaInvSrcAlphaAdd>>(d); }
