// A fixed arena after the design of the public-domain allocator of the 2.8 line:
// boundary-tagged chunks, exact-size small bins, size-ordered bins for large
// chunks searched best fit, a designated victim for small requests and a top
// chunk carved last. Written from the algorithm, for one caller-owned block.
#include "platform/memory/mspace.h"

#include <stdint.h>

#include <new>

#include "platform/core/np_memory.h"

namespace {

// One word, 4 bytes on 32-bit targets and 8 on 64-bit ones; every size below follows from it.
constexpr size_t kSizeT = sizeof(size_t);
// Chunks and the memory they hand out are aligned to two words: 8 bytes on 32-bit
// targets, 16 on 64-bit ones, so that a free chunk's two links fit after its head.
constexpr size_t kAlign = 2 * kSizeT;
constexpr size_t kAlignMask = kAlign - 1;
// An allocated chunk costs its head word; the next chunk's previous-size word
// belongs to the allocation.
constexpr size_t kOverhead = kSizeT;
// Four words hold a free chunk's previous size, head and two links: 16 bytes on 32-bit targets, 32
// on 64-bit ones. A smaller piece could not be binned, so no split leaves one behind.
constexpr size_t kMinChunk = (4 * kSizeT + kAlignMask) & ~kAlignMask;
constexpr size_t kMinRequest = kMinChunk - kOverhead - 1;
// Requests from here on would wrap the padding arithmetic (0xFFFFFFC0 on 32-bit).
constexpr size_t kMaxRequest = (0 - kMinChunk) << 2;
// Room after the top chunk for the fencepost's head.
constexpr size_t kTopFoot = kAlign;
// The arena's record and a first chunk need about this much; smaller blocks are
// refused whatever the target.
constexpr unsigned kMinCapacity = 505;

constexpr unsigned kSmallBins = 32;
constexpr unsigned kTreeBins = 32;
// Small bins stand 8 bytes apart. With 16-byte alignment chunk sizes are multiples of 16, so on
// 64-bit targets the odd bins stay empty.
constexpr unsigned kSmallShift = 3;
constexpr unsigned kTreeShift = 8;
constexpr size_t kMinLargeSize = size_t(1) << kTreeShift;
constexpr size_t kMaxSmallSize = kMinLargeSize - 1;
// 244 bytes on 32-bit targets.
constexpr size_t kMaxSmallRequest = kMaxSmallSize - kAlignMask - kOverhead;

// Describes the chunk before this one. It must be tested before prevFoot is read, because that
// word holds caller data while the previous chunk is allocated.
constexpr size_t kPInUse = 1;
constexpr size_t kCInUse = 2;
constexpr size_t kInUse = kPInUse | kCInUse;
constexpr size_t kFlagBits = 7;
// A head no real chunk can have, since it is smaller than the minimum size: 7 on 32-bit targets,
// where the word size falls into the flag bits and ChunkSize gives 0, and 11 on 64-bit ones.
constexpr size_t kFencepostHead = kInUse | kSizeT;

struct Chunk {
    // Size of the previous chunk, valid only while that chunk is free.
    size_t prevFoot;
    // The chunk's size with the flags in its low three bits, which the alignment of sizes leaves
    // free.
    size_t head;
    // Links of a free chunk in its bin; null ends the list.
    Chunk* fd;
    Chunk* bk;
};

struct Segment {
    char* base;
    size_t size;
    Segment* next;
    unsigned flags;
};

// The arena's record, kept at the start of the caller's block. Between calls a free chunk is in
// exactly one place: a small bin, a tree bin, the victim dv, or top. Bit i of smallmap or treemap
// is set exactly when bin i of that kind is not empty.
struct State {
    unsigned smallmap;
    unsigned treemap;
    // Zero means that there is no victim; dv is then null.
    size_t dvsize;
    size_t topsize;
    char* leastAddr;
    Chunk* dv;
    Chunk* top;
    size_t trimCheck;
    size_t magic;
    Chunk* smallbins[kSmallBins];
    // Each holds its chunks in ascending size order, so its first fit is its best fit.
    Chunk* treebins[kTreeBins];
    size_t footprint;
    size_t maxFootprint;
    unsigned mflags;
    Segment seg;
    Chunk* first;
};

struct Params {
    size_t magic;
    size_t pageSize;
    size_t granularity;
    size_t trimThreshold;
    size_t mmapThreshold;
    unsigned defaultFlags;
};

Params g_params = {0, 0, 0, 0, 0, 0};

void InitParams() {
    // The magic doubles as the mark that the parameters are set, so later arenas leave them as
    // they are.
    if (g_params.magic) return;
    g_params.pageSize = 4096;
    g_params.granularity = 0x10000;
    // The arena never trims or maps: both thresholds are out of reach.
    g_params.trimThreshold = ~size_t(0);
    g_params.mmapThreshold = ~size_t(0);
    g_params.defaultFlags = 4;
    g_params.magic = 0x58585858;
}

// Chunk arithmetic.

inline void* ChunkToMem(Chunk* p) { return reinterpret_cast<char*>(p) + 2 * kSizeT; }
inline Chunk* MemToChunk(void* mem) { return reinterpret_cast<Chunk*>(static_cast<char*>(mem) - 2 * kSizeT); }
inline Chunk* ChunkPlus(Chunk* p, size_t s) { return reinterpret_cast<Chunk*>(reinterpret_cast<char*>(p) + s); }
inline Chunk* ChunkMinus(Chunk* p, size_t s) { return reinterpret_cast<Chunk*>(reinterpret_cast<char*>(p) - s); }
inline size_t ChunkSize(const Chunk* p) { return p->head & ~kFlagBits; }
inline Chunk* NextChunk(Chunk* p) { return ChunkPlus(p, ChunkSize(p)); }
inline bool PInUse(const Chunk* p) { return (p->head & kPInUse) != 0; }
inline bool CInUse(const Chunk* p) { return (p->head & kCInUse) != 0; }

// Turns a request into a chunk size. On 64-bit targets 24 bytes give (24 + 8 + 15) & ~15 = 32, and
// 25 give 48. The caller must have turned away requests of kMaxRequest or more, or the sum could
// wrap.
inline size_t PadRequest(size_t req) {
    return req < kMinRequest ? kMinChunk : (req + kOverhead + kAlignMask) & ~kAlignMask;
}

// An in-use chunk keeps its own previous-in-use bit.
inline void SetInUse(Chunk* p, size_t s) {
    p->head = (p->head & kPInUse) | s | kCInUse;
    ChunkPlus(p, s)->head |= kPInUse;
}
// For a chunk whose predecessor is known to be in use. That holds for any chunk taken from a bin,
// the victim or top, because freeing merges neighbours and no two free chunks touch.
inline void SetInUseAndPInUse(Chunk* p, size_t s) {
    p->head = s | kPInUse | kCInUse;
    ChunkPlus(p, s)->head |= kPInUse;
}
inline void SetSizeAndPInUseOfInUseChunk(Chunk* p, size_t s) { p->head = s | kPInUse | kCInUse; }
// Leaves the successor's previous-in-use bit alone, so it suits pieces of space that was free
// already, where that bit is clear.
inline void SetSizeAndPInUseOfFreeChunk(Chunk* p, size_t s) {
    p->head = s | kPInUse;
    ChunkPlus(p, s)->prevFoot = s;
}
// For space that was allocated until now: the successor still has its previous-in-use bit set and
// must lose it before prevFoot means anything.
inline void SetFreeWithPInUse(Chunk* p, size_t s, Chunk* next) {
    next->head &= ~kPInUse;
    SetSizeAndPInUseOfFreeChunk(p, s);
}

inline bool IsSmall(size_t s) { return (s >> kSmallShift) < kSmallBins; }
inline unsigned SmallIndex(size_t s) { return static_cast<unsigned>(s >> kSmallShift); }

// Two bins per power of two from 256 bytes up; everything from 16 MB lands in the last.
unsigned TreeIndex(size_t s) {
    const size_t x = s >> kTreeShift;
    if (x == 0) return 0;
    if (x > 0xFFFF) return kTreeBins - 1;
    const unsigned k = 31u - static_cast<unsigned>(__builtin_clz(static_cast<unsigned>(x)));
    // k is the power of two above 256 and the next lower bit picks the half: 256 goes to bin 0,
    // 384 to bin 1, 512 to bin 2 and 768 to bin 3.
    return (k << 1) + static_cast<unsigned>((s >> (k + (kTreeShift - 1))) & 1);
}

// The argument must not be zero, for which the builtin has no defined result; callers test the map
// first.
inline unsigned LowestBit(unsigned bits) { return static_cast<unsigned>(__builtin_ctz(bits)); }

// Bins.

Chunk** BinOf(State* m, size_t s, unsigned& index, bool& small) {
    small = IsSmall(s);
    index = small ? SmallIndex(s) : TreeIndex(s);
    return small ? &m->smallbins[index] : &m->treebins[index];
}

// A small bin holds one size, so the chunk goes to the front. A large chunk goes before the first
// one that is not smaller: 288 lands between 256 and 320. The chunk's head must already carry s,
// since later searches read the size from there.
void InsertChunk(State* m, Chunk* p, size_t s) {
    unsigned index;
    bool small;
    Chunk** bin = BinOf(m, s, index, small);
    Chunk* prev = nullptr;
    Chunk* cur = *bin;
    if (!small) {
        while (cur && ChunkSize(cur) < s) {
            prev = cur;
            cur = cur->fd;
        }
    }
    p->fd = cur;
    p->bk = prev;
    if (cur) cur->bk = p;
    if (prev)
        prev->fd = p;
    else
        *bin = p;
    if (small)
        m->smallmap |= 1u << index;
    else
        m->treemap |= 1u << index;
}

// s must be the size under which the chunk was binned, because it selects the list head and the
// map bit. Callers therefore unlink before they merge or resize.
void UnlinkChunk(State* m, Chunk* p, size_t s) {
    unsigned index;
    bool small;
    Chunk** bin = BinOf(m, s, index, small);
    if (p->bk)
        p->bk->fd = p->fd;
    else
        *bin = p->fd;
    if (p->fd) p->fd->bk = p->bk;
    if (!*bin) {
        if (small)
            m->smallmap &= ~(1u << index);
        else
            m->treemap &= ~(1u << index);
    }
}

// The old victim goes back to its bin; the new one is not binned.
void ReplaceDv(State* m, Chunk* p, size_t s) {
    // The victim is in no bin while it serves, so without this step its space would be lost to
    // later searches.
    if (m->dvsize) InsertChunk(m, m->dv, m->dvsize);
    m->dv = p;
    m->dvsize = s;
}

// Allocation.

void* SplitForSmall(State* m, Chunk* v, size_t nb) {
    // A remainder too small to be a chunk stays with the allocation; a larger one becomes the new
    // victim. On 64-bit targets a 96-byte chunk cut for 80 would leave 16, so all 96 go out; cut
    // for 48 it leaves a 48-byte victim.
    const size_t rsize = ChunkSize(v) - nb;
    if (rsize < kMinChunk) {
        SetInUseAndPInUse(v, rsize + nb);
    } else {
        SetSizeAndPInUseOfInUseChunk(v, nb);
        Chunk* r = ChunkPlus(v, nb);
        SetSizeAndPInUseOfFreeChunk(r, rsize);
        ReplaceDv(m, r, rsize);
    }
    return ChunkToMem(v);
}

// The smallest large chunk serves a small request that no small bin can.
void* TmallocSmall(State* m, size_t nb) {
    // Bins cover rising size ranges and each is sorted, so the first chunk of the lowest occupied
    // bin is the smallest large one. The treemap must not be empty.
    Chunk* v = m->treebins[LowestBit(m->treemap)];
    UnlinkChunk(m, v, ChunkSize(v));
    return SplitForSmall(m, v, nb);
}

// Best fit among the large chunks, used only when it leaves less over than the
// designated victim would.
void* TmallocLarge(State* m, size_t nb) {
    const unsigned idx = TreeIndex(nb);
    Chunk* v = nullptr;
    for (Chunk* c = m->treebins[idx]; c; c = c->fd) {
        if (ChunkSize(c) >= nb) {
            v = c;
            break;
        }
    }
    // Bin idx may hold only chunks smaller than nb, but any chunk in a higher bin is large enough,
    // so the first of the next occupied one fits best. The bound on idx also keeps the shift below
    // 32.
    if (!v && idx + 1 < kTreeBins) {
        const unsigned above = m->treemap & (~0u << (idx + 1));
        if (above) v = m->treebins[LowestBit(above)];
    }
    if (!v) return nullptr;
    const size_t vsize = ChunkSize(v);
    const size_t rsize = vsize - nb;
    // The subtraction wraps on purpose when the victim is smaller than nb: the huge result lets
    // any fitting chunk win. With nb 512 and a victim of 640 the limit is 128, so a 576-byte chunk
    // (64 left) is taken and a 768-byte one (256 left) is refused; the caller then cuts the
    // victim.
    if (rsize >= static_cast<size_t>(m->dvsize - nb)) return nullptr;
    UnlinkChunk(m, v, vsize);
    if (rsize < kMinChunk) {
        SetInUseAndPInUse(v, vsize);
    } else {
        SetSizeAndPInUseOfInUseChunk(v, nb);
        Chunk* r = ChunkPlus(v, nb);
        SetSizeAndPInUseOfFreeChunk(r, rsize);
        // The remainder is binned and the victim kept, unlike in SplitForSmall.
        InsertChunk(m, r, rsize);
    }
    return ChunkToMem(v);
}

// Sources are tried in a fixed order: for small requests a near-exact bin, then the victim if it
// is large enough, then larger small bins and the large chunks; for large requests the
// best-fitting large chunk or the victim. Top comes last. A request of zero bytes still gets a
// minimum chunk.
void* InternalMalloc(State* m, size_t bytes) {
    size_t nb;
    if (bytes <= kMaxSmallRequest) {
        nb = PadRequest(bytes);
        const unsigned idx = SmallIndex(nb);
        // Bit 0 now stands for the bin of size nb, bit 1 for the next one, and so on, so the
        // lowest set bit is the closest fit.
        const unsigned bits = m->smallmap >> idx;
        if (bits & 3u) {
            // An exact fit, or one 8 bytes larger, which cannot be split.
            const unsigned i = idx + ((bits & 1u) ? 0u : 1u);
            Chunk* p = m->smallbins[i];
            const size_t size = ChunkSize(p);
            UnlinkChunk(m, p, size);
            SetInUseAndPInUse(p, size);
            return ChunkToMem(p);
        }
        // A victim that is large enough is preferred to splitting a binned chunk, so this block is
        // entered only when it is too small.
        if (nb > m->dvsize) {
            if (bits) {
                Chunk* p = m->smallbins[idx + LowestBit(bits)];
                UnlinkChunk(m, p, ChunkSize(p));
                return SplitForSmall(m, p, nb);
            }
            if (m->treemap) return TmallocSmall(m, nb);
        }
    } else if (bytes >= kMaxRequest) {
        return nullptr;
    } else {
        nb = PadRequest(bytes);
        if (m->treemap) {
            if (void* mem = TmallocLarge(m, nb)) return mem;
        }
    }

    if (nb <= m->dvsize) {
        Chunk* p = m->dv;
        const size_t rsize = m->dvsize - nb;
        if (rsize >= kMinChunk) {
            // The allocation takes the low end and the rest stays the victim, so a run of small
            // requests is served from adjacent memory.
            Chunk* r = ChunkPlus(p, nb);
            m->dv = r;
            m->dvsize = rsize;
            SetSizeAndPInUseOfFreeChunk(r, rsize);
            SetSizeAndPInUseOfInUseChunk(p, nb);
        } else {
            const size_t dvs = m->dvsize;
            m->dvsize = 0;
            m->dv = nullptr;
            SetInUseAndPInUse(p, dvs);
        }
        return ChunkToMem(p);
    }
    // Strictly less, so that top never shrinks to nothing: Dispose, LiveChunk and the heap walks
    // rely on a top chunk being there.
    if (nb < m->topsize) {
        Chunk* p = m->top;
        m->topsize -= nb;
        Chunk* r = ChunkPlus(p, nb);
        m->top = r;
        r->head = m->topsize | kPInUse;
        SetSizeAndPInUseOfInUseChunk(p, nb);
        return ChunkToMem(p);
    }
    return nullptr;
}

// Freeing: coalesce with free neighbours, then bin (or grow the victim or top).
void Dispose(State* m, Chunk* p) {
    // p must be an in-use chunk before top. Its free neighbours are taken out of their bins first,
    // since the merged size belongs to another place.
    size_t psize = ChunkSize(p);
    Chunk* next = ChunkPlus(p, psize);
    if (!PInUse(p)) {
        const size_t prevsize = p->prevFoot;
        Chunk* prev = ChunkMinus(p, prevsize);
        psize += prevsize;
        p = prev;
        if (p != m->dv) {
            UnlinkChunk(m, p, prevsize);
        } else if ((next->head & kInUse) == kInUse) {
            m->dvsize = psize;
            SetFreeWithPInUse(p, psize, next);
            return;
        }
    }
    if (!CInUse(next)) {
        // Top is in no bin, so there is nothing to unlink; it just starts earlier. If the victim
        // was merged in as well, it must be dropped, or the same bytes could be handed out from
        // both.
        if (next == m->top) {
            m->topsize += psize;
            m->top = p;
            p->head = m->topsize | kPInUse;
            if (p == m->dv) {
                m->dv = nullptr;
                m->dvsize = 0;
            }
            return;
        }
        // The victim's start moves back to p, and the foot behind its end has to be rewritten with
        // the larger size.
        if (next == m->dv) {
            m->dvsize += psize;
            m->dv = p;
            SetSizeAndPInUseOfFreeChunk(p, m->dvsize);
            return;
        }
        const size_t nsize = ChunkSize(next);
        psize += nsize;
        UnlinkChunk(m, next, nsize);
        SetSizeAndPInUseOfFreeChunk(p, psize);
        if (p == m->dv) {
            m->dvsize = psize;
            return;
        }
    } else {
        SetFreeWithPInUse(p, psize, next);
    }
    InsertChunk(m, p, psize);
}

State* ToState(mspace msp) {
    State* m = static_cast<State*>(msp);
    // Before the first create_mspace the global magic is zero, so the last test keeps a zeroed
    // block from passing as an arena.
    return m && m->magic == g_params.magic && g_params.magic ? m : nullptr;
}

// A live allocation of this arena: inside the chunks before top, marked in use,
// and its successor agrees. Anything else is left alone rather than corrupt the
// arena (a double free, a foreign pointer).
Chunk* LiveChunk(State* m, void* mem) {
    if (!mem) return nullptr;
    const uintptr_t a = reinterpret_cast<uintptr_t>(mem);
    if (a & kAlignMask) return nullptr;
    // The lowest possible allocation lies two words into the first chunk; the test also keeps the
    // head read below inside the chunk area.
    if (a < reinterpret_cast<uintptr_t>(m->first) + 2 * kSizeT || a >= reinterpret_cast<uintptr_t>(m->top))
        return nullptr;
    Chunk* p = MemToChunk(mem);
    if (!CInUse(p)) return nullptr;
    const size_t size = ChunkSize(p);
    if (size < kMinChunk || (size & kAlignMask)) return nullptr;
    // Bounding the size by the distance to top comes before the successor's head is read, so that
    // read lands at top at the latest.
    if (size > static_cast<size_t>(reinterpret_cast<char*>(m->top) - reinterpret_cast<char*>(p))) return nullptr;
    if (!PInUse(ChunkPlus(p, size))) return nullptr;
    return p;
}

// The request already padded: the chunk size wanted.
void* MallocChunkBytes(State* m, size_t chunkBytes) { return InternalMalloc(m, chunkBytes - kOverhead); }

// Makes one allocation and cuts it into n in-use chunks with heads of their own. On 32-bit targets
// sizes 10 and 30 without a caller's array pad to 16 and 40, and the array of two pointers to 16:
// 72 bytes in all, with chunks at 0 and 16 and the array's chunk at 56.
void** IAlloc(State* m, size_t n, const size_t* sizes, bool sameSize, bool clear, void** chunks) {
    void** marray = chunks;
    size_t arraySize = 0;
    if (chunks) {
        if (n == 0) return chunks;
    } else {
        // Even with nothing to allocate, the caller gets a real minimum chunk that can be freed
        // like the array otherwise returned.
        if (n == 0) return static_cast<void**>(InternalMalloc(m, 0));
        if (n > (~size_t(0) - kMinChunk) / sizeof(void*)) return nullptr;
        arraySize = PadRequest(n * sizeof(void*));
    }
    size_t elementSize = 0;
    size_t contentsSize = 0;
    if (sameSize) {
        if (sizes[0] >= kMaxRequest) return nullptr;
        elementSize = PadRequest(sizes[0]);
        if (elementSize && n > (kMaxRequest) / elementSize) return nullptr;
        contentsSize = n * elementSize;
    } else {
        for (size_t i = 0; i < n; ++i) {
            if (sizes[i] >= kMaxRequest) return nullptr;
            const size_t padded = PadRequest(sizes[i]);
            // Compared by subtraction, so that the running sum cannot wrap.
            if (contentsSize > kMaxRequest - padded) return nullptr;
            contentsSize += padded;
        }
    }
    if (contentsSize > kMaxRequest - arraySize) return nullptr;
    const size_t total = contentsSize + arraySize;
    // total is a multiple of the alignment, so taking off the overhead here and padding again
    // gives back exactly total.
    void* mem = MallocChunkBytes(m, total);
    if (!mem) return nullptr;
    Chunk* p = MemToChunk(mem);
    size_t remainder = ChunkSize(p);
    // Has to come before the cutting below, which writes chunk heads into this range. The pointer
    // array at the end is left out.
    if (clear) np_memset(mem, 0, remainder - kSizeT - arraySize);
    if (!marray) {
        Chunk* arrayChunk = ChunkPlus(p, contentsSize);
        // The chunk obtained may be larger than total; the excess goes to the array here, or to
        // the last element when the caller supplied the array.
        SetSizeAndPInUseOfInUseChunk(arrayChunk, remainder - contentsSize);
        marray = static_cast<void**>(ChunkToMem(arrayChunk));
        remainder = contentsSize;
    }
    for (size_t i = 0;; ++i) {
        marray[i] = ChunkToMem(p);
        if (i == n - 1) {
            // The chunk after the whole block had its previous-in-use bit set by the allocation,
            // so only the pieces' own heads need writing.
            SetSizeAndPInUseOfInUseChunk(p, remainder);
            break;
        }
        const size_t size = sameSize ? elementSize : PadRequest(sizes[i]);
        remainder -= size;
        SetSizeAndPInUseOfInUseChunk(p, size);
        p = ChunkPlus(p, size);
    }
    return marray;
}

}  // namespace

extern "C" {

mspace create_mspace(void* base, unsigned capacity) {
    InitParams();
    if (!base || capacity < kMinCapacity) return nullptr;
    const uintptr_t b = reinterpret_cast<uintptr_t>(base);
    if (b + capacity < b) return nullptr;
    const uintptr_t end = b + capacity;
    const uintptr_t start = (b + 7) & ~uintptr_t(7);
    // The first chunk starts on an alignment boundary, and since a chunk's memory begins exactly
    // kAlign further on, every allocation is aligned too.
    const uintptr_t firstAddr = (start + sizeof(State) + kAlignMask) & ~uintptr_t(kAlignMask);
    const uintptr_t segEnd = end & ~uintptr_t(kAlignMask);
    if (firstAddr >= segEnd || segEnd - firstAddr < kMinChunk + kTopFoot + kAlign) return nullptr;

    State* m = new (reinterpret_cast<void*>(start)) State();
    np_memset(m, 0, sizeof *m);
    m->magic = g_params.magic;
    m->mflags = g_params.defaultFlags;
    m->trimCheck = g_params.trimThreshold;
    m->seg.base = static_cast<char*>(base);
    m->seg.size = capacity;
    m->footprint = capacity;
    m->maxFootprint = capacity;
    m->first = reinterpret_cast<Chunk*>(firstAddr);
    m->leastAddr = reinterpret_cast<char*>(firstAddr);
    m->top = m->first;
    // The last two words of the range are kept out of top so that the fencepost's head still lies
    // inside the block.
    m->topsize = segEnd - firstAddr - kTopFoot;
    // Nothing precedes the first chunk; marking its predecessor as in use keeps Dispose from
    // looking for one.
    m->top->head = m->topsize | kPInUse;
    ChunkPlus(m->top, m->topsize)->head = kFencepostHead;
    return m;
}

size_t destroy_mspace(mspace) { return 0; }

void* mspace_malloc(mspace msp, unsigned bytes) {
    State* m = ToState(msp);
    return m ? InternalMalloc(m, bytes) : nullptr;
}

void mspace_free(mspace msp, void* mem) {
    State* m = ToState(msp);
    if (!m) return;
    if (Chunk* p = LiveChunk(m, mem)) Dispose(m, p);
}

void* mspace_calloc(mspace msp, unsigned count, unsigned size) {
    State* m = ToState(msp);
    if (!m) return nullptr;
    // Formed in 64 bits so that it cannot wrap: 65536 times 65536 is 2^32, which a 32-bit size_t
    // would turn into 0.
    const uint64_t req = static_cast<uint64_t>(count) * size;
    if (req >= kMaxRequest) return nullptr;
    void* mem = InternalMalloc(m, static_cast<size_t>(req));
    if (mem) np_memset(mem, 0, static_cast<size_t>(req));
    return mem;
}

// Tries to stay in place by cutting the tail or by taking in top, the victim or a free chunk that
// follows, and moves the data only when that fails. A size of zero shrinks to the minimum chunk
// and does not free. On failure the old allocation is left as it was.
void* mspace_realloc(mspace msp, void* mem, unsigned bytes) {
    State* m = ToState(msp);
    if (!m) return nullptr;
    if (!mem) return InternalMalloc(m, bytes);
    // Only a 32-bit size_t can reach the limit with a request of this width.
    if (static_cast<size_t>(bytes) >= kMaxRequest) return nullptr;
    Chunk* p = LiveChunk(m, mem);
    if (!p) return nullptr;
    const size_t nb = PadRequest(bytes);
    const size_t oldsize = ChunkSize(p);
    Chunk* next = ChunkPlus(p, oldsize);

    if (oldsize >= nb) {
        const size_t rsize = oldsize - nb;
        if (rsize >= kMinChunk) {
            SetInUse(p, nb);
            Chunk* r = ChunkPlus(p, nb);
            // Dressed up as an allocated chunk so that Dispose can merge it with whatever follows.
            // On 64-bit targets a 96-byte chunk reduced to 40 bytes keeps 48 and gives back 48.
            r->head = rsize | kPInUse | kCInUse;
            Dispose(m, r);
        }
        return mem;
    }
    if (next == m->top) {
        // Strictly greater, for the same reason as in InternalMalloc: some top must remain.
        if (oldsize + m->topsize > nb) {
            const size_t newtopsize = oldsize + m->topsize - nb;
            SetInUse(p, nb);
            Chunk* newtop = ChunkPlus(p, nb);
            // Written after SetInUse, which only sets a bit in this word; until now the word was
            // the inside of top and held no valid head.
            newtop->head = newtopsize | kPInUse;
            m->top = newtop;
            m->topsize = newtopsize;
            return mem;
        }
    } else if (next == m->dv) {
        const size_t dvs = m->dvsize;
        if (oldsize + dvs >= nb) {
            const size_t dsize = oldsize + dvs - nb;
            if (dsize >= kMinChunk) {
                Chunk* r = ChunkPlus(p, nb);
                Chunk* n = ChunkPlus(r, dsize);
                SetInUse(p, nb);
                SetSizeAndPInUseOfFreeChunk(r, dsize);
                n->head &= ~kPInUse;
                m->dv = r;
                m->dvsize = dsize;
            } else {
                // What would be left is below the minimum chunk, so the allocation takes the whole
                // victim.
                SetInUse(p, oldsize + dvs);
                m->dv = nullptr;
                m->dvsize = 0;
            }
            return mem;
        }
    } else if (!CInUse(next)) {
        const size_t nextsize = ChunkSize(next);
        if (oldsize + nextsize >= nb) {
            UnlinkChunk(m, next, nextsize);
            const size_t rsize = oldsize + nextsize - nb;
            if (rsize < kMinChunk) {
                SetInUse(p, oldsize + nextsize);
            } else {
                SetInUse(p, nb);
                Chunk* r = ChunkPlus(p, nb);
                SetInUse(r, rsize);
                // r starts in the middle of the absorbed chunk, where the old word is no head.
                // SetInUse keeps that word's previous-in-use bit, so it has to be forced on or
                // Dispose would trust a stray prevFoot.
                r->head |= kPInUse;
                Dispose(m, r);
            }
            return mem;
        }
    }
    void* moved = InternalMalloc(m, bytes);
    if (!moved) return nullptr;
    // Only growth gets here, so the old contents always fit. The copy must precede Dispose, which
    // may write links over them.
    np_memcpy(moved, mem, oldsize - kOverhead);
    Dispose(m, p);
    return moved;
}

void* mspace_memalign(mspace msp, unsigned alignment, unsigned bytes) {
    State* m = ToState(msp);
    if (!m) return nullptr;
    if (alignment <= kAlign) return InternalMalloc(m, bytes);
    size_t align = alignment < kMinChunk ? kMinChunk : alignment;
    if (align > (size_t(1) << 31)) return nullptr;
    if (align & (align - 1)) {
        // Rounds up to a power of two, which the masks below need: 48 becomes 64.
        size_t a = kAlign << 1;
        while (a < align) a <<= 1;
        align = a;
    }
    if (bytes >= kMaxRequest - align - kMinChunk) return nullptr;
    const size_t nb = PadRequest(bytes);
    // Room for the request, for moving up to the boundary, and for a lead of at least one minimum
    // chunk in front of it.
    void* mem = InternalMalloc(m, nb + align + kMinChunk - kOverhead);
    if (!mem) return nullptr;
    Chunk* p = MemToChunk(mem);
    if (reinterpret_cast<uintptr_t>(mem) & (align - 1)) {
        // The first aligned spot far enough in to give the lead back as a chunk.
        char* br = reinterpret_cast<char*>(
            MemToChunk(reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(mem) + align - 1) & ~(align - 1))));
        // On 64-bit targets with alignment 64 and memory at 0x1030, the boundary 0x1040 leaves a
        // lead of 16, below the minimum of 32; the next one, 0x1080, leaves 80.
        char* pos = static_cast<size_t>(br - reinterpret_cast<char*>(p)) >= kMinChunk ? br : br + align;
        Chunk* newp = reinterpret_cast<Chunk*>(pos);
        const size_t leadsize = static_cast<size_t>(pos - reinterpret_cast<char*>(p));
        const size_t newsize = ChunkSize(p) - leadsize;
        // The new chunk needs a valid head before the lead is disposed of, because Dispose reads
        // its in-use bit and then clears its previous-in-use bit.
        newp->head = newsize | kPInUse | kCInUse;
        ChunkPlus(newp, newsize)->head |= kPInUse;
        SetInUse(p, leadsize);
        Dispose(m, p);
        p = newp;
    }
    const size_t size = ChunkSize(p);
    if (size > nb + kMinChunk) {
        const size_t rsize = size - nb;
        // SetInUse keeps the previous-in-use bit, which is clear if a free lead now lies in front;
        // setting it would hide the lead from later merging.
        SetInUse(p, nb);
        Chunk* r = ChunkPlus(p, nb);
        r->head = rsize | kPInUse | kCInUse;
        Dispose(m, r);
    }
    return ChunkToMem(p);
}

void** mspace_independent_calloc(mspace msp, unsigned count, unsigned size, void** chunks) {
    State* m = ToState(msp);
    if (!m) return nullptr;
    const size_t sz = size;
    return IAlloc(m, count, &sz, true, true, chunks);
}

void** mspace_independent_comalloc(mspace msp, unsigned count, unsigned* sizes, void** chunks) {
    State* m = ToState(msp);
    if (!m || (count && !sizes)) return nullptr;
    // The sizes widen to the arena's word one by one; small counts stay on the stack.
    size_t local[16];
    size_t* wide = count <= 16 ? local : static_cast<size_t*>(np_malloc(static_cast<int>(count * sizeof(size_t))));
    if (count && !wide) return nullptr;
    // With a count of zero nothing is written here, and IAlloc returns before it reads any size.
    for (unsigned i = 0; i < count; ++i) wide[i] = sizes[i];
    void** result = IAlloc(m, count, wide, false, false, chunks);
    if (wide != local) np_free(wide);
    return result;
}

int mspace_trim(mspace, unsigned) { return 0; }

void mspace_malloc_stats(mspace) {}

void* mspace_malloc_heap_report(mspace msp) {
    State* m = ToState(msp);
    if (!m) return nullptr;
    // A size of zero must stop the walk, since NextChunk would return the same chunk for ever.
    Chunk* q = m->first;
    while (q != m->top && q->head != kFencepostHead && ChunkSize(q) != 0) q = NextChunk(q);
    return m->top;
}

// First walks the chunks by address and counts the free ones that belong in bins, then walks the
// bins and expects the same number. Everything is only read.
int mspace_check(mspace msp) {
    State* m = ToState(msp);
    if (!m || !m->top) return 0;
    size_t freeCount = 0;
    bool dvSeen = m->dvsize == 0;
    Chunk* q = m->first;
    if (!PInUse(q)) return 0;
    while (q != m->top) {
        const size_t size = ChunkSize(q);
        if (size < kMinChunk || (size & kAlignMask)) return 0;
        if (reinterpret_cast<uintptr_t>(ChunkToMem(q)) & kAlignMask) return 0;
        if (size > static_cast<size_t>(reinterpret_cast<char*>(m->top) - reinterpret_cast<char*>(q))) return 0;
        Chunk* next = ChunkPlus(q, size);
        if (CInUse(q)) {
            if (!PInUse(next)) return 0;
        } else {
            if (PInUse(next) || next->prevFoot != size) return 0;
            if (!PInUse(q)) return 0;
            // A free chunk beside top or another free chunk means that a merge was missed.
            if (next == m->top || !CInUse(next)) return 0;
            if (q == m->dv) {
                if (m->dvsize != size) return 0;
                dvSeen = true;
            } else {
                unsigned index;
                bool small;
                Chunk** bin = BinOf(m, size, index, small);
                bool found = false;
                for (Chunk* c = *bin; c; c = c->fd) {
                    if (c == q) {
                        found = true;
                        break;
                    }
                }
                if (!found) return 0;
                ++freeCount;
            }
        }
        q = next;
    }
    if (!dvSeen || !PInUse(m->top) || CInUse(m->top)) return 0;
    if (ChunkSize(m->top) != m->topsize) return 0;
    if (ChunkPlus(m->top, m->topsize)->head != kFencepostHead) return 0;

    size_t binned = 0;
    for (unsigned kind = 0; kind < 2; ++kind) {
        Chunk** bins = kind == 0 ? m->smallbins : m->treebins;
        const unsigned map = kind == 0 ? m->smallmap : m->treemap;
        // One bound serves both kinds because there are 32 small and 32 tree bins.
        for (unsigned i = 0; i < kSmallBins; ++i) {
            if (((map >> i) & 1u) != (bins[i] != nullptr)) return 0;
            Chunk* prev = nullptr;
            for (Chunk* c = bins[i]; c; c = c->fd) {
                if (CInUse(c) || c->bk != prev) return 0;
                const size_t size = ChunkSize(c);
                unsigned index;
                bool small;
                BinOf(m, size, index, small);
                if (index != i || small != (kind == 0)) return 0;
                if (prev && ChunkSize(prev) > size) return 0;
                prev = c;
                // Also ends the walk if a damaged list runs on past the number of free chunks.
                if (++binned > freeCount) return 0;
            }
        }
    }
    return binned == freeCount ? 1 : 0;
}

}  // extern "C"
