#pragma once
// The registry of blit operations: maps a combination of source format,
// destination format, colour-key test, alpha test, blend and kind of operation to
// the blitter that handles it. The graphics device registers what the platform
// supports once at start; every software pixel operation asks here first and gives
// up its work when there is no blitter. Also holds the clipping of sub-rectangle
// blits and of line segments.
#include <stdint.h>

#include "graphics/pixels/CBlit.h"
#include "graphics/pixels/CRSBFrag.h"
#include "platform/core/CSingleton.h"

class CBlitUtil : public CSingleton {
public:
    static constexpr uint32_t kSingletonKey = CStringToKey("CBlitUtil", 0);

    enum BlitOpId {
        Buffer = 0,
        Stream = 2,
        Rectangle = 3,
        // No record or request uses the line kind.
        Line = 4,
    };

    enum ColorKeyTest {
        NoColorKey = 0,
        // Skips source pixels equal to the descriptor's key while its switch is on.
        ColorKey = 1,
    };

    enum AlphaTest {
        NoAlphaTest = 0,
        SrcAlphaTest = 1,
    };

    enum Blend {
        NoBlending = 0,
        ConstAlphaInvConstAlphaAdd = 1,
        ConstAlphaOneAdd = 2,
        SrcAlphaInvSrcAlphaAdd = 3,
        SrcAlphaOneAdd = 4,
        OneOneAdd = 5,
    };

    // A blitter of any kind; the caller casts it to the function type of its kind
    // (CBlit::BufferOpFn, StreamOpFn, RectangleOpFn, LineOpFn).
    typedef void (*BlitFunction)();

    struct BlitOpRecord {
        RSBFormat srcFormat;  // 0: any source format
        RSBFormat dstFormat;
        uint32_t colorKeyTest;
        uint32_t alphaTest;
        uint32_t blend;
        uint32_t opId;
        BlitFunction function;
        BlitOpRecord* next;
    };

    struct BlitOpDesc {
        RSBFormat srcFormat;
        RSBFormat dstFormat;
        uint32_t colorKeyTest;
        uint32_t alphaTest;
        uint32_t blend;
        uint32_t opId;
        // Written by GetBlitOp.
        BlitFunction function;
    };

    ~CBlitUtil() override;

    // Appends one record (no duplicate check). 1, or 0 when no registry or record
    // could be allocated; the registry is then left as it was.
    static int AddBlitOp(RSBFormat src, RSBFormat dst, ColorKeyTest key, AlphaTest alpha, Blend blend,
                         BlitOpId op, BlitFunction function);
    template <class Fn>
    static int AddBlitOp(RSBFormat src, RSBFormat dst, ColorKeyTest key, AlphaTest alpha, Blend blend,
                         BlitOpId op, Fn function)
    {
        return AddBlitOp(src, dst, key, alpha, blend, op, reinterpret_cast<BlitFunction>(function));
    }

    // The first record, in registration order, that serves the request: 1 with its
    // function in desc.function, else 0 and a null function. A keyed record also
    // serves a request without a key.
    static int GetBlitOp(BlitOpDesc& desc);
    // The stream operation from src to dst, with or without the colour key, that
    // GetBlitOp finds (no alpha test, no blending): 1 with it in fn, else 0.
    static int GetStreamOp(RSBFormat src, RSBFormat dst, bool keyed, CBlit::StreamOpFn& fn);

    // Clip flags of both clipping operations.
    enum ClipFlags : uint32_t {
        ClipLeft = 0x01,
        ClipRight = 0x02,
        ClipTop = 0x04,
        ClipBottom = 0x08,
        ClipVisible = 0x20,
        ClipNothingLeft = 0x40,
        ClipRejected = 0x50,
        // Line only: the start point lay outside that edge.
        ClipStartOutsideLeft = 0x01000000,
        ClipStartOutsideRight = 0x02000000,
        ClipStartOutsideTop = 0x04000000,
        ClipStartOutsideBottom = 0x08000000,
    };

    // Clips the destination rectangle (x, y, w, h) of a blit against the clip
    // rectangle, moving the source origin along. With a mirrored source what is
    // cut on the left comes off the far end of the source row, so srcX then moves
    // for a cut on the right instead (flipY likewise for the top).
    static uint32_t ClipSubRectangle(int32_t& x, int32_t& y, int16_t clipX, int16_t clipY, int16_t clipW,
                                     int16_t clipH, int16_t& srcX, int16_t& srcY, int16_t& w, int16_t& h,
                                     uint8_t flipX, uint8_t flipY);
    // Clips the segment from (x, y) spanning (dx, dy) against the clip rectangle.
    static uint32_t ClipLine(int32_t& x, int32_t& y, int16_t clipX, int16_t clipY, int16_t clipW,
                             int16_t clipH, int16_t& dx, int16_t& dy);

private:
    CBlitUtil();
    // The registry, created (empty) on first use; null without a singleton table
    // or memory.
    static CBlitUtil* Instance();

    BlitOpRecord* m_pHead;
    BlitOpRecord* m_pTail;
};

static_assert(CBlitUtil::kSingletonKey == 0x4AE1222B, "registry singleton key");

// Registers the operations of the OpenGL ES device, once, while it initialises.
void CBlitUtil_AddBlitOps_OGLES();
