/*
 * Implements the buffer blitters as instances of one loop, Walk. Each public function picks a
 * pixel operation (raw copy, keyed copy, conversion or blend) and a scale mode at compile time.
 * Conversions and blends read a pixel through a source layout as an a8r8g8b8 word, may skip it by
 * a test, and pack the result through a destination layout. Walk settles scale and flips first,
 * then calls the operation for each destination pixel. No state is kept between calls, and a
 * descriptor that Walk refuses leaves the destination untouched.
 */
#include "graphics/pixels/CBlit.h"

#include "graphics/pixels/CBlitPixel.h"

using namespace blitpixel;

namespace {

// Source layouts: ToColor gives the a8r8g8b8 word of a pixel (alpha widened, 255
// for opaque formats); IsKey and AlphaZero are the two source tests.
struct S_R5G6B5 {
    // Walk steps by this size and KeyCopyPx copies this many bytes, so it must match what the
    // loads below read.
    static const int kBytes = 2;
    // The unnamed palette parameter gives all layouts the same signature, so the operations can
    // call any of them alike.
    static uint32_t ToColor(const uint8_t* p, const uint32_t*) { return D_R5G6B5::Widen(Load16(p)); }
    // 0xF81F is red 31, green 0, blue 31: full magenta.
    static bool IsKey(const uint8_t* p, const uint32_t*) { return Load16(p) == 0xF81F; }
};

// Has AlphaZero but no IsKey, so pairing it with KeyTest fails to compile.
struct S_A1R5G5B5 {
    static const int kBytes = 2;
    static uint32_t ToColor(const uint8_t* p, const uint32_t*)
    {
        const uint32_t v = Load16(p);
        // The single alpha bit becomes 255 or 0. For example 0xFC00 has alpha 1 and red 31 and
        // gives 0xFFFF0000.
        return ARGB((v & 0x8000) ? 255 : 0, Widen5((v >> 10) & 0x1F), Widen5((v >> 5) & 0x1F), Widen5(v & 0x1F));
    }
    static bool AlphaZero(const uint8_t* p, const uint32_t*) { return (Load16(p) & 0x8000) == 0; }
};

struct S_A4R4G4B4 {
    static const int kBytes = 2;
    static uint32_t ToColor(const uint8_t* p, const uint32_t*)
    {
        const uint32_t v = Load16(p);
        // Multiplying by 17 repeats the four bits, so 15 reaches 255. 0x8F00 gives alpha 136 and
        // red 255, the word 0x88FF0000.
        return ARGB((v >> 12) * 17, ((v >> 8) & 0xF) * 17, ((v >> 4) & 0xF) * 17, (v & 0xF) * 17);
    }
    static bool AlphaZero(const uint8_t* p, const uint32_t*) { return (Load16(p) >> 12) == 0; }
};

struct S_R8G8B8 {
    static const int kBytes = 3;
    // Blue comes first in memory: the bytes 0x10, 0x20, 0x30 give 0xFF302010. Reading single bytes
    // also keeps the last pixel from touching a fourth byte past the row.
    static uint32_t ToColor(const uint8_t* p, const uint32_t*) { return ARGB(255, p[2], p[1], p[0]); }
};

struct S_X14R6G6B6 {
    static const int kBytes = 4;
    static uint32_t ToColor(const uint8_t* p, const uint32_t*) { return D_X14R6G6B6::Widen(Load32(p)); }
    // 0x3F03F is red 63, green 0, blue 63. The mask removes the 14 unused top bits, which may hold
    // anything.
    static bool IsKey(const uint8_t* p, const uint32_t*) { return (Load32(p) & 0x3FFFF) == 0x3F03F; }
};

struct S_X8R8G8B8 {
    static const int kBytes = 4;
    // The top byte has no meaning in this format, so it is replaced by full alpha and can't leak
    // into a conversion or blend.
    static uint32_t ToColor(const uint8_t* p, const uint32_t*) { return kOpaque | (Load32(p) & kRGBMask); }
    static bool IsKey(const uint8_t* p, const uint32_t*) { return (Load32(p) & kRGBMask) == kMagenta; }
};

struct S_A8R8G8B8 {
    static const int kBytes = 4;
    // The pixel already has the working layout, so its alpha is kept as it is.
    static uint32_t ToColor(const uint8_t* p, const uint32_t*) { return Load32(p); }
    static bool AlphaZero(const uint8_t* p, const uint32_t*) { return (Load32(p) >> 24) == 0; }
};

struct S_A8B8G8R8 {
    static const int kBytes = 4;
    // Memory order is red, green, blue, alpha: the bytes 0x11, 0x22, 0x33, 0x44 give 0x44112233.
    static uint32_t ToColor(const uint8_t* p, const uint32_t*) { return ARGB(p[3], p[0], p[1], p[2]); }
};

// Opaque palette: the entries' top byte is not read.
struct S_P256X8R8G8B8 {
    static const int kBytes = 1;
    static uint32_t ToColor(const uint8_t* p, const uint32_t* pal) { return kOpaque | (pal[*p] & kRGBMask); }
    // Looks at the entry rather than the index, so several indices can be transparent at once.
    static bool IsKey(const uint8_t* p, const uint32_t* pal) { return (pal[*p] & kRGBMask) == kMagenta; }
};

struct S_P256A8R8G8B8 {
    static const int kBytes = 1;
    // Here the top byte of the entry is kept, as it is the alpha that AlphaZero and the SrcAlpha
    // blend use.
    static uint32_t ToColor(const uint8_t* p, const uint32_t* pal) { return pal[*p]; }
    static bool AlphaZero(const uint8_t* p, const uint32_t* pal) { return (pal[*p] >> 24) == 0; }
};

// Asks nothing of the layout, so it works with those that have neither IsKey nor AlphaZero.
struct NoTest {
    template <class S>
    static bool Skip(const uint8_t*, const uint32_t*) { return false; }
};
// Needs a layout with IsKey. As Skip is a template, that is checked only for the combinations
// really used.
struct KeyTest {
    template <class S>
    static bool Skip(const uint8_t* p, const uint32_t* pal) { return S::IsKey(p, pal); }
};
// Needs a layout with AlphaZero; only an alpha of exactly zero is skipped.
struct AlphaTest {
    template <class S>
    static bool Skip(const uint8_t* p, const uint32_t* pal) { return S::AlphaZero(p, pal); }
};

// Per-pixel operations: Apply handles one source pixel at s for the destination
// pixel at p.
template <int N>
struct CopyPx {
    static const int kSrcBytes = N;
    static const int kDstBytes = N;
    static bool Active(const CBlit::BufferOpDesc&) { return true; }
    // Moves the bytes without decoding them, so alpha and unused bits arrive unchanged and the
    // pointers need no alignment. Source and destination must share one format.
    static void Apply(const uint8_t* s, uint8_t* p, const CBlit::BufferOpDesc&) { __builtin_memcpy(p, s, N); }
};

template <class S>
struct KeyCopyPx {
    static const int kSrcBytes = S::kBytes;
    static const int kDstBytes = S::kBytes;
    static bool Active(const CBlit::BufferOpDesc&) { return true; }
    static void Apply(const uint8_t* s, uint8_t* p, const CBlit::BufferOpDesc& d)
    {
        // The test decodes the pixel but the copy is raw, so unused top bits of a 4-byte pixel are
        // carried over as well.
        if (!S::IsKey(s, d.palette))
            __builtin_memcpy(p, s, S::kBytes);
    }
};

template <class S, class D, class Test>
struct ConvPx {
    static const int kSrcBytes = S::kBytes;
    static const int kDstBytes = D::kBytes;
    static bool Active(const CBlit::BufferOpDesc&) { return true; }
    static void Apply(const uint8_t* s, uint8_t* p, const CBlit::BufferOpDesc& d)
    {
        if (Test::template Skip<S>(s, d.palette))
            return;
        // Goes through 8-bit channels. The a4r4g4b4 pixel 0xF0F0 becomes 0xFF00FF00 and is packed
        // to r5g6b5 as 0x07E0.
        D::Store(p, D::Pack(S::ToColor(s, d.palette)));
    }
};

template <class S, class D, class Test, class Op>
struct BlendPx {
    static const int kSrcBytes = S::kBytes;
    static const int kDstBytes = D::kBytes;
    // For a gated operation a constAlpha of 0 ends the whole call, before any row is read.
    static bool Active(const CBlit::BufferOpDesc& d) { return !Op::kGated || d.constAlpha != 0; }
    static void Apply(const uint8_t* s, uint8_t* p, const CBlit::BufferOpDesc& d)
    {
        if (Test::template Skip<S>(s, d.palette))
            return;
        const uint32_t src = S::ToColor(s, d.palette);
        // The weight is either the pixel's own alpha or the one constant of the descriptor, never
        // a product of both.
        const uint32_t a = Op::kSrcAlpha ? A(src) : d.constAlpha;
        // Reads the destination, widens it, blends in 8-bit channels and narrows again. Drawing
        // the same rectangle twice therefore blends twice.
        D::Store(p, D::Pack(BlendColor<Op>(src, D::Widen(D::Load(p)), a)));
    }
};

// Decides what a scale other than 1:1 does. At exactly 1:1 all four modes behave alike.
enum ScaleMode {
    // Any scale but 1:1 writes nothing.
    kOneOnly,
    // The scale fields are never read.
    kIgnored,
    // Rows are spread out by the vertical factor; each row is copied 1:1.
    kRowStep,
    // Every source pixel becomes a block of (scaleX >> 16) by (scaleY >> 16).
    kReplicate,
};

const int32_t kUnitScale = 0x10000;
// Enlargements of 1 to 8 times are drawn.
const int32_t kReplicateLimit = 0x90000;

template <class Px, ScaleMode Mode>
void Walk(const CBlit::BufferOpDesc& d)
{
    // Leaving here on empty sizes also keeps the flip offsets below from going negative through
    // height - 1 or width - 1.
    if (d.width <= 0 || d.height <= 0 || !Px::Active(d))
        return;
    const int SB = Px::kSrcBytes;
    const int DB = Px::kDstBytes;
    // Both factors must be 1:1 to count as unit. kIgnored is settled first, so its functions never
    // look at the fields.
    const bool unit = Mode == kIgnored || (d.scaleX == kUnitScale && d.scaleY == kUnitScale);
    int n = 1;
    int m = 1;
    intptr_t dstRowStep = d.dstPitch;
    if (!unit) {
        if (Mode == kOneOnly)
            return;
        if (Mode == kRowStep) {
            // With a pitch of 640 and scaleY 0x20000 the step is 1280, so every second destination
            // row is written and those between keep their contents. scaleX plays no part, and n
            // and m stay 1.
            dstRowStep = static_cast<intptr_t>(d.dstPitch) * (d.scaleY >> 16);
        } else if (Mode == kReplicate) {
            // The upper limit is exclusive: 0x8FFFF still passes and gives 8, 0x90000 is refused.
            if (d.scaleX < kUnitScale || d.scaleX >= kReplicateLimit)
                return;
            // The shift drops the fraction, so 0x28000 gives blocks 2 pixels wide. The range check
            // above keeps n at 1 or more.
            n = d.scaleX >> 16;
            m = d.scaleY >> 16;
            // A vertical factor below 0x10000 has no whole part and draws nothing.
            if (m <= 0)
                return;
            // Each source row fills m destination rows, so the next one starts m pitches further
            // down.
            dstRowStep = static_cast<intptr_t>(d.dstPitch) * m;
        }
    }
    const uint8_t* srcRow = static_cast<const uint8_t*>(d.src);
    intptr_t srcRowStep = d.srcPitch;
    if (d.flipY) {
        // Only the source order is reversed. With height 3 and pitch 100 the rows are read at
        // offsets 200, 100 and 0 while the destination still runs from top to bottom.
        srcRow += static_cast<intptr_t>(d.height - 1) * d.srcPitch;
        srcRowStep = -srcRowStep;
    }
    // For 4 pixels of 3 bytes a flipped row starts at byte 9 and steps by -3, ending at byte 0.
    const intptr_t firstPixel = d.flipX ? static_cast<intptr_t>(d.width - 1) * SB : 0;
    const intptr_t srcStep = d.flipX ? -SB : SB;
    uint8_t* dstRow = static_cast<uint8_t*>(d.dst);
    for (int i = 0; i < d.height; ++i) {
        const uint8_t* s = srcRow + firstPixel;
        uint8_t* p = dstRow;
        // Also taken by kRowStep, where only the row step differs, and by kReplicate when both
        // whole parts are 1, as with 0x18000.
        if (n == 1 && m == 1) {
            for (int j = 0; j < d.width; ++j, s += srcStep, p += DB)
                Px::Apply(s, p, d);
        } else {
            // Draws each source pixel as a block of n by m and then moves p right by the block's
            // width. The operation runs for each pixel of the block, so a keyed pixel leaves its
            // whole block untouched.
            for (int j = 0; j < d.width; ++j, s += srcStep, p += n * DB)
                for (int k = 0; k < m; ++k) {
                    // Uses the plain pitch rather than dstRowStep, because the rows of a block are
                    // neighbours.
                    uint8_t* q = p + static_cast<intptr_t>(k) * d.dstPitch;
                    for (int l = 0; l < n; ++l)
                        Px::Apply(s, q + l * DB, d);
                }
        }
        // Both pointers advance from the start of a row, so any padding within the pitch is passed
        // over unread and unwritten.
        srcRow += srcRowStep;
        dstRow += dstRowStep;
    }
}

} // namespace

// A raw 2-byte copy, the same instance as the r5g5b5a1 and r4g4b4a4 copies below; it would serve
// any 16-bit format.
void CBlit::Buffer_R5G6B5_To_R5G6B5(const BufferOpDesc& d) { Walk<CopyPx<2>, kReplicate>(d); }
void CBlit::Buffer_R5G6B5_To_R5G6B5_ColorKeyGC(const BufferOpDesc& d) { Walk<KeyCopyPx<S_R5G6B5>, kReplicate>(d); }
void CBlit::Buffer_R5G6B5_To_R5G6B5_ColorKeyGC_ConstAlphaInvConstAlphaAdd(const BufferOpDesc& d) { Walk<BlendPx<S_R5G6B5, D_R5G6B5, KeyTest, ConstAlphaInvConstAlphaAdd>, kOneOnly>(d); }
void CBlit::Buffer_R5G6B5_To_R5G6B5_ColorKeyGC_ConstAlphaOneAdd(const BufferOpDesc& d) { Walk<BlendPx<S_R5G6B5, D_R5G6B5, KeyTest, ConstAlphaOneAdd>, kOneOnly>(d); }
void CBlit::Buffer_R5G6B5_To_R5G6B5_ColorKeyGC_OneOneAdd(const BufferOpDesc& d) { Walk<BlendPx<S_R5G6B5, D_R5G6B5, KeyTest, OneOneAdd>, kOneOnly>(d); }
// No key test here: magenta source pixels are converted like the others.
void CBlit::Buffer_R5G6B5_To_X8R8G8B8(const BufferOpDesc& d) { Walk<ConvPx<S_R5G6B5, D_X8R8G8B8, NoTest>, kReplicate>(d); }
void CBlit::Buffer_A1R5G5B5_To_R5G6B5_SrcAlphaTest(const BufferOpDesc& d) { Walk<ConvPx<S_A1R5G5B5, D_R5G6B5, AlphaTest>, kReplicate>(d); }
void CBlit::Buffer_R5G5B5A1_To_R5G5B5A1(const BufferOpDesc& d) { Walk<CopyPx<2>, kReplicate>(d); }
void CBlit::Buffer_A4R4G4B4_To_R5G6B5_SrcAlphaTest(const BufferOpDesc& d) { Walk<ConvPx<S_A4R4G4B4, D_R5G6B5, AlphaTest>, kReplicate>(d); }
// Pixels with zero alpha are skipped before the blend, so for them the destination is not even
// read.
void CBlit::Buffer_A4R4G4B4_To_R5G6B5_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd(const BufferOpDesc& d) { Walk<BlendPx<S_A4R4G4B4, D_R5G6B5, AlphaTest, SrcAlphaInvSrcAlphaAdd>, kOneOnly>(d); }
void CBlit::Buffer_A4R4G4B4_To_R5G6B5_SrcAlphaTest_SrcAlphaOneAdd(const BufferOpDesc& d) { Walk<BlendPx<S_A4R4G4B4, D_R5G6B5, AlphaTest, SrcAlphaOneAdd>, kOneOnly>(d); }
void CBlit::Buffer_A4R4G4B4_To_X14R6G6B6_SrcAlphaTest(const BufferOpDesc& d) { Walk<ConvPx<S_A4R4G4B4, D_X14R6G6B6, AlphaTest>, kReplicate>(d); }
void CBlit::Buffer_A4R4G4B4_To_X14R6G6B6_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd(const BufferOpDesc& d) { Walk<BlendPx<S_A4R4G4B4, D_X14R6G6B6, AlphaTest, SrcAlphaInvSrcAlphaAdd>, kOneOnly>(d); }
void CBlit::Buffer_A4R4G4B4_To_X14R6G6B6_SrcAlphaTest_SrcAlphaOneAdd(const BufferOpDesc& d) { Walk<BlendPx<S_A4R4G4B4, D_X14R6G6B6, AlphaTest, SrcAlphaOneAdd>, kOneOnly>(d); }
void CBlit::Buffer_R4G4B4A4_To_R4G4B4A4(const BufferOpDesc& d) { Walk<CopyPx<2>, kReplicate>(d); }
// Of the two conversions to X8R8G8B8 without a test from a direct-colour source, this one spreads
// rows while the r5g6b5 one enlarges whole blocks.
void CBlit::Buffer_R8G8B8_To_X8R8G8B8(const BufferOpDesc& d) { Walk<ConvPx<S_R8G8B8, D_X8R8G8B8, NoTest>, kRowStep>(d); }
void CBlit::Buffer_B8G8R8_To_B8G8R8(const BufferOpDesc& d) { Walk<CopyPx<3>, kRowStep>(d); }
void CBlit::Buffer_X14R6G6B6_To_X14R6G6B6(const BufferOpDesc& d) { Walk<CopyPx<4>, kReplicate>(d); }
void CBlit::Buffer_X14R6G6B6_To_X14R6G6B6_ColorKeyGC(const BufferOpDesc& d) { Walk<KeyCopyPx<S_X14R6G6B6>, kReplicate>(d); }
void CBlit::Buffer_X14R6G6B6_To_X14R6G6B6_ColorKeyGC_ConstAlphaInvConstAlphaAdd(const BufferOpDesc& d) { Walk<BlendPx<S_X14R6G6B6, D_X14R6G6B6, KeyTest, ConstAlphaInvConstAlphaAdd>, kOneOnly>(d); }
void CBlit::Buffer_X14R6G6B6_To_X14R6G6B6_ColorKeyGC_ConstAlphaOneAdd(const BufferOpDesc& d) { Walk<BlendPx<S_X14R6G6B6, D_X14R6G6B6, KeyTest, ConstAlphaOneAdd>, kOneOnly>(d); }
void CBlit::Buffer_X14R6G6B6_To_X14R6G6B6_ColorKeyGC_OneOneAdd(const BufferOpDesc& d) { Walk<BlendPx<S_X14R6G6B6, D_X14R6G6B6, KeyTest, OneOneAdd>, kOneOnly>(d); }
void CBlit::Buffer_X8R8G8B8_To_X8R8G8B8(const BufferOpDesc& d) { Walk<CopyPx<4>, kReplicate>(d); }
void CBlit::Buffer_X8R8G8B8_To_X8R8G8B8_ColorKeyGC(const BufferOpDesc& d) { Walk<KeyCopyPx<S_X8R8G8B8>, kReplicate>(d); }
void CBlit::Buffer_X8R8G8B8_To_X8R8G8B8_ColorKeyGC_ConstAlphaInvConstAlphaAdd(const BufferOpDesc& d) { Walk<BlendPx<S_X8R8G8B8, D_X8R8G8B8, KeyTest, ConstAlphaInvConstAlphaAdd>, kOneOnly>(d); }
void CBlit::Buffer_X8R8G8B8_To_X8R8G8B8_ColorKeyGC_ConstAlphaOneAdd(const BufferOpDesc& d) { Walk<BlendPx<S_X8R8G8B8, D_X8R8G8B8, KeyTest, ConstAlphaOneAdd>, kOneOnly>(d); }
void CBlit::Buffer_X8R8G8B8_To_X8R8G8B8_ColorKeyGC_OneOneAdd(const BufferOpDesc& d) { Walk<BlendPx<S_X8R8G8B8, D_X8R8G8B8, KeyTest, OneOneAdd>, kOneOnly>(d); }
void CBlit::Buffer_A8R8G8B8_To_R5G6B5_SrcAlphaTest(const BufferOpDesc& d) { Walk<ConvPx<S_A8R8G8B8, D_R5G6B5, AlphaTest>, kRowStep>(d); }
void CBlit::Buffer_A8R8G8B8_To_X8R8G8B8_SrcAlphaTest(const BufferOpDesc& d) { Walk<ConvPx<S_A8R8G8B8, D_X8R8G8B8, AlphaTest>, kRowStep>(d); }
void CBlit::Buffer_A8R8G8B8_To_X8R8G8B8_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd(const BufferOpDesc& d) { Walk<BlendPx<S_A8R8G8B8, D_X8R8G8B8, AlphaTest, SrcAlphaInvSrcAlphaAdd>, kOneOnly>(d); }
void CBlit::Buffer_A8R8G8B8_To_X8R8G8B8_SrcAlphaTest_SrcAlphaOneAdd(const BufferOpDesc& d) { Walk<BlendPx<S_A8R8G8B8, D_X8R8G8B8, AlphaTest, SrcAlphaOneAdd>, kOneOnly>(d); }
void CBlit::Buffer_A8B8G8R8_To_R5G6B5(const BufferOpDesc& d) { Walk<ConvPx<S_A8B8G8R8, D_R5G6B5, NoTest>, kRowStep>(d); }
void CBlit::Buffer_A8B8G8R8_To_R5G5B5A1(const BufferOpDesc& d) { Walk<ConvPx<S_A8B8G8R8, D_R5G5B5A1, NoTest>, kRowStep>(d); }
void CBlit::Buffer_A8B8G8R8_To_R4G4B4A4(const BufferOpDesc& d) { Walk<ConvPx<S_A8B8G8R8, D_R4G4B4A4, NoTest>, kRowStep>(d); }
void CBlit::Buffer_A8B8G8R8_To_A8B8G8R8(const BufferOpDesc& d) { Walk<CopyPx<4>, kReplicate>(d); }
// Palette sources are never enlarged: the X8R8G8B8 palette functions refuse other scales, and the
// A8R8G8B8 ones either refuse or ignore them.
void CBlit::Buffer_P256X8R8G8B8_To_R5G6B5(const BufferOpDesc& d) { Walk<ConvPx<S_P256X8R8G8B8, D_R5G6B5, NoTest>, kOneOnly>(d); }
void CBlit::Buffer_P256X8R8G8B8_To_R5G6B5_ColorKeyGC(const BufferOpDesc& d) { Walk<ConvPx<S_P256X8R8G8B8, D_R5G6B5, KeyTest>, kOneOnly>(d); }
void CBlit::Buffer_P256X8R8G8B8_To_R5G6B5_ColorKeyGC_ConstAlphaInvConstAlphaAdd(const BufferOpDesc& d) { Walk<BlendPx<S_P256X8R8G8B8, D_R5G6B5, KeyTest, ConstAlphaInvConstAlphaAdd>, kOneOnly>(d); }
void CBlit::Buffer_P256X8R8G8B8_To_R5G6B5_ColorKeyGC_ConstAlphaOneAdd(const BufferOpDesc& d) { Walk<BlendPx<S_P256X8R8G8B8, D_R5G6B5, KeyTest, ConstAlphaOneAdd>, kOneOnly>(d); }
void CBlit::Buffer_P256X8R8G8B8_To_R5G6B5_ColorKeyGC_OneOneAdd(const BufferOpDesc& d) { Walk<BlendPx<S_P256X8R8G8B8, D_R5G6B5, KeyTest, OneOneAdd>, kOneOnly>(d); }
void CBlit::Buffer_P256X8R8G8B8_To_X14R6G6B6(const BufferOpDesc& d) { Walk<ConvPx<S_P256X8R8G8B8, D_X14R6G6B6, NoTest>, kOneOnly>(d); }
void CBlit::Buffer_P256X8R8G8B8_To_X14R6G6B6_ColorKeyGC(const BufferOpDesc& d) { Walk<ConvPx<S_P256X8R8G8B8, D_X14R6G6B6, KeyTest>, kOneOnly>(d); }
void CBlit::Buffer_P256X8R8G8B8_To_X14R6G6B6_ColorKeyGC_ConstAlphaInvConstAlphaAdd(const BufferOpDesc& d) { Walk<BlendPx<S_P256X8R8G8B8, D_X14R6G6B6, KeyTest, ConstAlphaInvConstAlphaAdd>, kOneOnly>(d); }
void CBlit::Buffer_P256X8R8G8B8_To_X14R6G6B6_ColorKeyGC_ConstAlphaOneAdd(const BufferOpDesc& d) { Walk<BlendPx<S_P256X8R8G8B8, D_X14R6G6B6, KeyTest, ConstAlphaOneAdd>, kOneOnly>(d); }
void CBlit::Buffer_P256X8R8G8B8_To_X14R6G6B6_ColorKeyGC_OneOneAdd(const BufferOpDesc& d) { Walk<BlendPx<S_P256X8R8G8B8, D_X14R6G6B6, KeyTest, OneOneAdd>, kOneOnly>(d); }
void CBlit::Buffer_P256X8R8G8B8_To_X8R8G8B8(const BufferOpDesc& d) { Walk<ConvPx<S_P256X8R8G8B8, D_X8R8G8B8, NoTest>, kOneOnly>(d); }
void CBlit::Buffer_P256X8R8G8B8_To_X8R8G8B8_ColorKeyGC(const BufferOpDesc& d) { Walk<ConvPx<S_P256X8R8G8B8, D_X8R8G8B8, KeyTest>, kOneOnly>(d); }
void CBlit::Buffer_P256X8R8G8B8_To_X8R8G8B8_ColorKeyGC_ConstAlphaInvConstAlphaAdd(const BufferOpDesc& d) { Walk<BlendPx<S_P256X8R8G8B8, D_X8R8G8B8, KeyTest, ConstAlphaInvConstAlphaAdd>, kOneOnly>(d); }
void CBlit::Buffer_P256X8R8G8B8_To_X8R8G8B8_ColorKeyGC_ConstAlphaOneAdd(const BufferOpDesc& d) { Walk<BlendPx<S_P256X8R8G8B8, D_X8R8G8B8, KeyTest, ConstAlphaOneAdd>, kOneOnly>(d); }
void CBlit::Buffer_P256X8R8G8B8_To_X8R8G8B8_ColorKeyGC_OneOneAdd(const BufferOpDesc& d) { Walk<BlendPx<S_P256X8R8G8B8, D_X8R8G8B8, KeyTest, OneOneAdd>, kOneOnly>(d); }
// Because of kIgnored a descriptor asking for enlargement is still drawn, at 1:1, where a kOneOnly
// function would draw nothing.
void CBlit::BufferNoAlphaTest_A1R5G5B5_To_A1R5G5B5(const BufferOpDesc& d) { Walk<CopyPx<2>, kIgnored>(d); }
// Entries with zero alpha are written with their colour, as r5g6b5 has no place for the alpha.
void CBlit::BufferNoAlphaTestNoBlending_P256A8R8G8B8_To_R5G6B5(const BufferOpDesc& d) { Walk<ConvPx<S_P256A8R8G8B8, D_R5G6B5, NoTest>, kOneOnly>(d); }
void CBlit::BufferSrcAlphaTestNoBlending_P256A8R8G8B8_To_R5G6B5(const BufferOpDesc& d) { Walk<ConvPx<S_P256A8R8G8B8, D_R5G6B5, AlphaTest>, kIgnored>(d); }
void CBlit::BufferSrcAlphaInvSrcAlphaAdd_P256A8R8G8B8_To_R5G6B5(const BufferOpDesc& d) { Walk<BlendPx<S_P256A8R8G8B8, D_R5G6B5, AlphaTest, SrcAlphaInvSrcAlphaAdd>, kIgnored>(d); }
// With NoTest the alpha of the palette has no effect: entries with zero alpha are blended by
// constAlpha like the rest.
void CBlit::BufferConstAlphaInvConstAlphaAdd_P256A8R8G8B8_To_R5G6B5(const BufferOpDesc& d) { Walk<BlendPx<S_P256A8R8G8B8, D_R5G6B5, NoTest, ConstAlphaInvConstAlphaAdd>, kIgnored>(d); }
