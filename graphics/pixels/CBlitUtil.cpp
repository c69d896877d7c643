/*
 * Keeps one shared linked list of blit functions, keyed by format pair, tests, blend and kind, and
 * clips rectangles and line segments before drawing. Records are appended at the tail and searched
 * from the head, so registration order decides which of several matching records wins. A lookup
 * fails until a matching record has been added, which CBlitUtil_AddBlitOps_OGLES does for its
 * device. Adding and looking up both reach the list through Instance, which creates it on demand.
 * The clipping functions use no shared state: they rewrite the caller's coordinates through
 * references and report the outcome as flags.
 */
#include "graphics/pixels/CBlitUtil.h"

#include "graphics/pixels/CBlit.h"
#include "platform/math/CMathFixed.h"
#include "platform/core/np_memory.h"

CBlitUtil::CBlitUtil() : CSingleton(kSingletonKey), m_pHead(nullptr), m_pTail(nullptr)
{
}

CBlitUtil::~CBlitUtil()
{
    BlitOpRecord* r = m_pHead;
    while (r != nullptr) {
        // The link has to be read before np_free, since the record that holds it is gone
        // afterwards.
        BlitOpRecord* next = r->next;
        np_free(r);
        r = next;
    }
    m_pHead = m_pTail = nullptr;
}

CBlitUtil* CBlitUtil::Instance()
{
    CBlitUtil* util = static_cast<CBlitUtil*>(GetFromSingletonTable(kSingletonKey));
    if (util != nullptr)
        return util;
    // The constructor passes the key to CSingleton, and the second lookup then confirms that the
    // table returns this very object before it is handed out.
    util = new CBlitUtil();
    if (util == nullptr)
        return nullptr;
    // Without a singleton table nobody could find or free it again.
    if (GetFromSingletonTable(kSingletonKey) != util) {
        // The list is still empty at this point, so deleting the object loses no records.
        delete util;
        return nullptr;
    }
    return util;
}

int CBlitUtil::AddBlitOp(RSBFormat src, RSBFormat dst, ColorKeyTest key, AlphaTest alpha, Blend blend,
                         BlitOpId op, BlitFunction function)
{
    CBlitUtil* util = Instance();
    if (util == nullptr)
        return 0;
    // np_malloc runs no constructor, so each field is assigned below before the record is linked
    // in.
    BlitOpRecord* r = static_cast<BlitOpRecord*>(np_malloc(sizeof(BlitOpRecord)));
    if (r == nullptr)
        return 0;
    r->srcFormat = src;
    r->dstFormat = dst;
    r->colorKeyTest = key;
    r->alphaTest = alpha;
    r->blend = blend;
    r->opId = op;
    r->function = function;
    r->next = nullptr;
    // Appending keeps the list in registration order, which the first match in GetBlitOp depends
    // on. An empty list has a null tail, and then the head must be set too or the record could not
    // be reached.
    if (util->m_pTail != nullptr)
        util->m_pTail->next = r;
    else
        util->m_pHead = r;
    util->m_pTail = r;
    return 1;
}

// Fills a descriptor and lets GetBlitOp choose. fn is untouched on failure, so the caller must
// test the result first. An unkeyed request can be answered with a keyed function, whose key
// switch then has to be off.
int CBlitUtil::GetStreamOp(RSBFormat src, RSBFormat dst, bool keyed, CBlit::StreamOpFn& fn)
{
    BlitOpDesc op;
    op.srcFormat = src;
    op.dstFormat = dst;
    op.colorKeyTest = keyed ? ColorKey : NoColorKey;
    op.alphaTest = NoAlphaTest;
    op.blend = NoBlending;
    op.opId = Stream;
    if (!GetBlitOp(op))
        return 0;
    // The record holds a generic function pointer, which must be cast back to the type it was
    // registered with before it is called. Asking for Stream is what ties it to StreamOpFn.
    fn = reinterpret_cast<CBlit::StreamOpFn>(op.function);
    return 1;
}

int CBlitUtil::GetBlitOp(BlitOpDesc& desc)
{
    desc.function = nullptr;
    CBlitUtil* util = Instance();
    if (util == nullptr)
        return 0;
    for (const BlitOpRecord* r = util->m_pHead; r != nullptr; r = r->next) {
        // The wildcard is a zero in the record, not in the request: a request with source 0
        // matches just those records whose source is 0 as well.
        if (r->srcFormat != desc.srcFormat && r->srcFormat != 0)
            continue;
        if (r->dstFormat != desc.dstFormat)
            continue;
        // The substitution works one way. A request with ColorKey passes over a NoColorKey record,
        // which makes no promise to test the key.
        if (r->colorKeyTest != desc.colorKeyTest && !(r->colorKeyTest == ColorKey && desc.colorKeyTest == NoColorKey))
            continue;
        if (r->alphaTest != desc.alphaTest || r->blend != desc.blend || r->opId != desc.opId)
            continue;
        desc.function = r->function;
        return 1;
    }
    return 0;
}

uint32_t CBlitUtil::ClipSubRectangle(int32_t& x, int32_t& y, int16_t clipX, int16_t clipY, int16_t clipW,
                                     int16_t clipH, int16_t& srcX, int16_t& srcY, int16_t& w, int16_t& h,
                                     uint8_t flipX, uint8_t flipY)
{
    uint32_t flags = 0;
    if (x < clipX) {
        // With clipX 0, x -3 and w 10, d is 3: w becomes 7, x becomes 0 and an unmirrored srcX
        // advances by 3, so each remaining source pixel still lands where it would have.
        const int32_t d = clipX - x;
        w = static_cast<int16_t>(w - d);
        // w is already reduced here while x and srcX are not, so the rectangle must not be drawn
        // after ClipNothingLeft.
        if (w <= 0)
            return ClipLeft | ClipNothingLeft;
        if (!flipX)
            srcX = static_cast<int16_t>(srcX + d);
        x = clipX;
        flags |= ClipLeft;
    }
    if (x + w > clipX + clipW) {
        // Works on the x and w left by the cut above, so a rectangle wider than the clip is
        // trimmed on both sides: x -3 and w 20 against 0 to 10 give w 17, then e 7 and w 10.
        const int32_t e = x + w - clipX - clipW;
        w = static_cast<int16_t>(w - e);
        flags |= ClipRight;
        if (w <= 0)
            return flags | ClipNothingLeft;
        if (flipX)
            srcX = static_cast<int16_t>(srcX + e);
    }
    if (y < clipY) {
        const int32_t d = clipY - y;
        h = static_cast<int16_t>(h - d);
        flags |= ClipTop;
        if (h <= 0)
            return flags | ClipNothingLeft;
        if (!flipY)
            srcY = static_cast<int16_t>(srcY + d);
        y = clipY;
    }
    if (y + h > clipY + clipH) {
        const int32_t e = y + h - clipY - clipH;
        h = static_cast<int16_t>(h - e);
        flags |= ClipBottom;
        if (h <= 0)
            return flags | ClipNothingLeft;
        if (flipY)
            srcY = static_cast<int16_t>(srcY + e);
    }
    return flags | ClipVisible;
}

namespace {

// Line clipping works in fixed point with this many fractional bits.
const int kLineBits = 13;
const int32_t kOneT = 0x10000;

inline int32_t Product(int32_t a, int32_t b) { return smult16(a, b); }

// Flags a crossing of the edge e by the coordinate range [p, p + d).
uint32_t CrossingFlags(int32_t p, int32_t d, int32_t low, int32_t high, uint32_t lowFlag, uint32_t lowOutside,
                       uint32_t highFlag, uint32_t highOutside)
{
    // The low edge counts as inside and the high edge as outside. With edges 0 and 100, p -5 and d
    // 10 give lowFlag and lowOutside, while p 95 and d 10 give highFlag alone, because that range
    // starts inside. A range that spans both edges collects flags for both.
    uint32_t flags = 0;
    if (p < low) {
        if (p + d >= low)
            flags |= lowFlag | lowOutside;
    } else if (p + d < low) {
        flags |= lowFlag;
    }
    if (p < high) {
        if (p + d >= high)
            flags |= highFlag;
    } else if (p + d < high) {
        flags |= highFlag | highOutside;
    }
    return flags;
}

// Cuts the segment at the edge: p is the coordinate tested against the edge, q the
// other one; span is the clip size across the other axis.
void CutAtEdge(int32_t edge, int32_t& p, int32_t& q, int32_t& dp, int32_t& dq, int32_t span, bool startOutside)
{
    // span scales both products alike, so apart from rounding t is (edge - p) / dp.
    const int64_t num = Product(edge - p, span);
    const int64_t den = Product(dp, span);
    if (den == 0)
        return;
    int32_t t = static_cast<int32_t>(static_cast<int64_t>(static_cast<uint64_t>(num) << 16) / den);
    // The unsigned comparison turns away a negative t as well as one beyond the whole segment.
    if (static_cast<uint32_t>(t) > static_cast<uint32_t>(kOneT))
        return;
    // In pixels, p -4, dp 16 and edge 0 give t 0x4000: the start moves 4 onto the edge and the
    // remaining 0xC000 leaves dp 12. A start inside stays put, and t itself is the part kept.
    if (startOutside) {
        p += Product(dp, t);
        q += Product(dq, t);
        t = kOneT - t;
    }
    dp = Product(dp, t);
    dq = Product(dq, t);
}

// A cut on the right or bottom ends on the exclusive edge, one past the last pixel, so the end is
// pulled back: low 0, size 100, p 50 and d 50 give d 49. p is settled first because d is measured
// from it.
void ClampAxis(int32_t& p, int16_t& d, int32_t low, int32_t size)
{
    const int32_t last = low + size - 1;
    if (p < low)
        p = low;
    if (p > last)
        p = last;
    if (p + d > last)
        d = static_cast<int16_t>(last - p);
    if (p + d < low)
        d = static_cast<int16_t>(low - p);
}

} // namespace

uint32_t CBlitUtil::ClipLine(int32_t& x, int32_t& y, int16_t clipX, int16_t clipY, int16_t clipW,
                             int16_t clipH, int16_t& dx, int16_t& dy)
{
    const int32_t right = clipX + clipW;
    const int32_t bottom = clipY + clipH;
    // Both ends beyond the same edge means nothing can be visible. The caller's segment is
    // unchanged on this return.
    if ((x < clipX && x + dx < clipX) || (x >= right && x + dx >= right) || (y < clipY && y + dy < clipY) ||
        (y >= bottom && y + dy >= bottom))
        return ClipRejected;

    // Thirteen fractional bits leave room for whole coordinates from -262144 to 262143, and start
    // plus extent must stay in that range too.
    int32_t X = x * (1 << kLineBits);
    int32_t Y = y * (1 << kLineBits);
    int32_t DX = dx * (1 << kLineBits);
    int32_t DY = dy * (1 << kLineBits);
    const int32_t L = clipX * (1 << kLineBits);
    const int32_t R = right * (1 << kLineBits);
    const int32_t T = clipY * (1 << kLineBits);
    const int32_t B = bottom * (1 << kLineBits);
    const int32_t W = clipW * (1 << kLineBits);
    const int32_t H = clipH * (1 << kLineBits);

    uint32_t flags = CrossingFlags(X, DX, L, R, ClipLeft, ClipStartOutsideLeft, ClipRight, ClipStartOutsideRight);
    if (flags & ClipLeft)
        CutAtEdge(L, X, Y, DX, DY, H, (flags & ClipStartOutsideLeft) != 0);
    if (flags & ClipRight)
        CutAtEdge(R, X, Y, DX, DY, H, (flags & ClipStartOutsideRight) != 0);

    // A segment can pass the first test and still miss the clip at a corner. With the clip at 0 to
    // 100 both ways, (-10, 5) spanning (20, -20) meets the left edge at y -5 and only rises from
    // there.
    if ((Y < T && Y + DY < T) || (Y >= B && Y + DY >= B))
        return ClipNothingLeft;

    // The horizontal cuts have changed Y and DY, so these flags must be computed after them. The
    // calls below swap the roles of the axes and pass W as the span.
    const uint32_t vertical =
        CrossingFlags(Y, DY, T, B, ClipTop, ClipStartOutsideTop, ClipBottom, ClipStartOutsideBottom);
    flags |= vertical;
    if (vertical & ClipTop)
        CutAtEdge(T, Y, X, DY, DX, W, (vertical & ClipStartOutsideTop) != 0);
    if (vertical & ClipBottom)
        CutAtEdge(B, Y, X, DY, DX, W, (vertical & ClipStartOutsideBottom) != 0);

    // Start and extent are rounded down separately, so the end may slip by a pixel; ClampAxis then
    // confines both ends to the clip.
    x = X >> kLineBits;
    y = Y >> kLineBits;
    dx = static_cast<int16_t>(DX >> kLineBits);
    dy = static_cast<int16_t>(DY >> kLineBits);
    ClampAxis(x, dx, clipX, clipW);
    ClampAxis(y, dy, clipY, clipH);
    return flags | ClipVisible;
}

// The results of AddBlitOp are ignored, so a failed allocation shows up later as a lookup that
// returns 0. A second call would append duplicates that the search cannot reach.
void CBlitUtil_AddBlitOps_OGLES()
{
    typedef CBlitUtil U;
    const U::AlphaTest na = U::NoAlphaTest;
    const U::Blend nb = U::NoBlending;
    const U::ColorKeyTest nk = U::NoColorKey;
    const U::ColorKeyTest ck = U::ColorKey;

    U::AddBlitOp(ColorFormat_R5G6B5, ColorFormat_R5G6B5, nk, na, nb, U::Buffer, &CBlit::Buffer_R5G6B5_To_R5G6B5);
    U::AddBlitOp(ColorFormat_A8B8G8R8, ColorFormat_R5G6B5, nk, na, nb, U::Buffer, &CBlit::Buffer_A8B8G8R8_To_R5G6B5);
    U::AddBlitOp(ColorFormat_R5G5B5A1, ColorFormat_R5G5B5A1, nk, na, nb, U::Buffer, &CBlit::Buffer_R5G5B5A1_To_R5G5B5A1);
    U::AddBlitOp(ColorFormat_R4G4B4A4, ColorFormat_R4G4B4A4, nk, na, nb, U::Buffer, &CBlit::Buffer_R4G4B4A4_To_R4G4B4A4);
    U::AddBlitOp(ColorFormat_A8B8G8R8, ColorFormat_R4G4B4A4, nk, na, nb, U::Buffer, &CBlit::Buffer_A8B8G8R8_To_R4G4B4A4);
    U::AddBlitOp(ColorFormat_B8G8R8, ColorFormat_B8G8R8, nk, na, nb, U::Buffer, &CBlit::Buffer_B8G8R8_To_B8G8R8);
    U::AddBlitOp(ColorFormat_A8B8G8R8, ColorFormat_A8B8G8R8, nk, na, nb, U::Buffer, &CBlit::Buffer_A8B8G8R8_To_A8B8G8R8);

    // Source 0 lets these records answer a rectangle request whatever source format it names.
    U::AddBlitOp(0, ColorFormat_R5G6B5, nk, na, nb, U::Rectangle, &CBlit::Rectangle_To_R5G6B5);
    U::AddBlitOp(0, ColorFormat_R5G5B5A1, nk, na, nb, U::Rectangle, &CBlit::Rectangle_To_R5G5B5A1);
    U::AddBlitOp(0, ColorFormat_R4G4B4A4, nk, na, nb, U::Rectangle, &CBlit::Rectangle_To_R4G4B4A4);
    U::AddBlitOp(0, ColorFormat_B8G8R8, nk, na, nb, U::Rectangle, &CBlit::Rectangle_To_B8G8R8);
    U::AddBlitOp(0, ColorFormat_A8B8G8R8, nk, na, nb, U::Rectangle, &CBlit::Rectangle_To_A8B8G8R8);

    // Every stream record here carries ColorKey and so answers keyed and unkeyed requests alike. A
    // NoColorKey record for the same pair would have to be registered earlier to be picked for
    // unkeyed ones.
    U::AddBlitOp(ColorFormat_R8G8B8, ColorFormat_R5G6B5, ck, na, nb, U::Stream, &CBlit::Stream_R8G8B8_To_R5G6B5_ColorKeyE);
    U::AddBlitOp(ColorFormat_P16X8R8G8B8, ColorFormat_R5G6B5, ck, na, nb, U::Stream, &CBlit::Stream_P16X8R8G8B8_To_R5G6B5_ColorKeyE);
    U::AddBlitOp(ColorFormat_P256X8R8G8B8, ColorFormat_R5G6B5, ck, na, nb, U::Stream, &CBlit::Stream_P256X8R8G8B8_To_R5G6B5_ColorKeyE);
    U::AddBlitOp(ColorFormat_R8G8B8, ColorFormat_R5G5B5A1, ck, na, nb, U::Stream, &CBlit::Stream_R8G8B8_To_R5G5B5A1_ColorKeyE);
    U::AddBlitOp(ColorFormat_P16X8R8G8B8, ColorFormat_R5G5B5A1, ck, na, nb, U::Stream, &CBlit::Stream_P16X8R8G8B8_To_R5G5B5A1_ColorKeyE);
    U::AddBlitOp(ColorFormat_P256X8R8G8B8, ColorFormat_R5G5B5A1, ck, na, nb, U::Stream, &CBlit::Stream_P256X8R8G8B8_To_R5G5B5A1_ColorKeyE);
    U::AddBlitOp(ColorFormat_A8R8G8B8, ColorFormat_R4G4B4A4, ck, na, nb, U::Stream, &CBlit::Stream_A8R8G8B8_To_R4G4B4A4_ColorKeyE);
    U::AddBlitOp(ColorFormat_R8G8B8, ColorFormat_B8G8R8, ck, na, nb, U::Stream, &CBlit::Stream_R8G8B8_To_B8G8R8_ColorKeyE);
    U::AddBlitOp(ColorFormat_P16X8R8G8B8, ColorFormat_B8G8R8, ck, na, nb, U::Stream, &CBlit::Stream_P16X8R8G8B8_To_B8G8R8_ColorKeyE);
    U::AddBlitOp(ColorFormat_P256X8R8G8B8, ColorFormat_B8G8R8, ck, na, nb, U::Stream, &CBlit::Stream_P256X8R8G8B8_To_B8G8R8_ColorKeyE);
    U::AddBlitOp(ColorFormat_A8R8G8B8, ColorFormat_A8B8G8R8, ck, na, nb, U::Stream, &CBlit::Stream_A8R8G8B8_To_A8B8G8R8_ColorKeyE);
    U::AddBlitOp(ColorFormat_P16X8R8G8B8, ColorFormat_A8B8G8R8, ck, na, nb, U::Stream, &CBlit::Stream_P16X8R8G8B8_To_A8B8G8R8_ColorKeyE);
    U::AddBlitOp(ColorFormat_P256X8R8G8B8, ColorFormat_A8B8G8R8, ck, na, nb, U::Stream, &CBlit::Stream_P256X8R8G8B8_To_A8B8G8R8_ColorKeyE);
}
