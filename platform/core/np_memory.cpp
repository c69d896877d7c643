/*
 * Passes allocation and block operations on to the C library and, separately, keeps a list of
 * tracked blocks. memtrack_allocMem puts a guard word after the block and a record, allocated on
 * its own, at the head of the list; the freeing calls find the record by the block's address and
 * take it out. The list, the chunk counter and the byte total are globals used without a lock, so
 * tracker calls must not overlap between threads.
 */
#include "platform/core/np_memory.h"

#include <cstdlib>
#include <cstring>

extern "C" {

// A zero size gives null here, whatever the library's own malloc(0) would return.
void* np_malloc(int size) { return size == 0 ? nullptr : std::malloc(static_cast<size_t>(size)); }

void* np_calloc(int count, int size) {
    if (count == 0 || size == 0) return nullptr;
    return std::calloc(static_cast<size_t>(count), static_cast<size_t>(size));
}

// When the library cannot grow the block it returns null and the old block stays allocated, so a
// caller must keep the old pointer until it has checked the result.
void* np_realloc(void* block, int size) { return std::realloc(block, static_cast<size_t>(size)); }

// The returned address has already been freed and must not be read through.
const void* np_free(const void* block) {
    if (block) std::free(const_cast<void*>(block));
    return block;
}

void* np_malloc_dbg(int size) { return np_malloc(size); }
void* np_calloc_dbg(int count, int size) { return np_calloc(count, size); }
void* np_realloc_dbg(void* block, int size) { return np_realloc(block, size); }
const void* np_free_dbg(const void* block) { return np_free(block); }

void* np_memset(void* dst, int value, size_t count) { return std::memset(dst, value, count); }
void* np_memmove(void* dst, const void* src, size_t count) { return std::memmove(dst, src, count); }
void* np_memcpy(void* dst, const void* src, size_t count) { return std::memcpy(dst, src, count); }
int np_memcmp(const void* a, const void* b, size_t count) { return std::memcmp(a, b, count); }
void* np_memchr(const void* block, int value, size_t count) {
    return const_cast<void*>(std::memchr(block, value, count));
}

void np_mem_stats(void) {}

}  // extern "C"

namespace {

struct TrackRecord {
    TrackRecord* next;
    int chunkId;
    int size;
    void* block;
};

// The guard word written right after the bytes of every tracked block.
const unsigned char canary[4] = {0xAA, 0xCC, 0xAA, 0xCC};

TrackRecord* s_trackList = nullptr;
int s_chunkCounter = 0;
int s_trackedBytes = 0;

TrackRecord* unlinkRecord(const void* block) {
    // link points at the pointer that leads to the record, so the head and any later record are
    // unlinked in the same way.
    for (TrackRecord** link = &s_trackList; *link; link = &(*link)->next) {
        if ((*link)->block == block) {
            TrackRecord* rec = *link;
            *link = rec->next;
            return rec;
        }
    }
    return nullptr;
}

void forgetBlock(const void* block, const char* file) {
    (void)_memtrack_killPath(file);
    TrackRecord* rec = unlinkRecord(block);
    if (!rec) return;
    unsigned char guard[4];
    std::memcpy(guard, static_cast<unsigned char*>(rec->block) + rec->size, sizeof guard);
    (void)guard;  // checked only by a reporting build; this one reports nothing
    s_trackedBytes -= rec->size;
    std::free(rec);
}

}  // namespace

extern "C" {

void* memtrack_allocMem(int size, const char* file) {
    if (size == 0) return nullptr;
    (void)_memtrack_killPath(file);
    ++s_chunkCounter;
    unsigned char* block = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size) + sizeof canary));
    if (!block) return nullptr;
    TrackRecord* rec = static_cast<TrackRecord*>(std::malloc(sizeof(TrackRecord)));
    // Without a record the block still goes out, with no guard and not counted in the total.
    // memtrack_freeMem can free it all the same, since forgetBlock passes over a block it does not
    // know.
    if (!rec) return block;
    std::memcpy(block + size, canary, sizeof canary);
    rec->chunkId = s_chunkCounter;
    rec->size = size;
    rec->block = block;
    rec->next = s_trackList;
    s_trackList = rec;
    // The guard is not counted: a request for 10 bytes allocates 14 and adds 10, the same amount
    // that forgetBlock takes off.
    s_trackedBytes += size;
    return block;
}

void memtrack_freeMem(const void* block, const char* file) {
    if (!block) return;
    // Must come before the free, because forgetBlock still reads the guard bytes behind the block.
    forgetBlock(block, file);
    std::free(const_cast<void*>(block));
}

// Ends the tracking only; the block stays allocated and its owner still has to free it.
void memtrack_freeTrackingEntry(const void* block, const char* file) {
    if (!block) return;
    forgetBlock(block, file);
}

// Frees the records, not the blocks. A later memtrack_freeMem of such a block finds no record and
// so does not lower the total that was reset here.
void memtrack_clearTrackingList(void) {
    while (s_trackList) {
        TrackRecord* next = s_trackList->next;
        std::free(s_trackList);
        s_trackList = next;
    }
    s_trackedBytes = 0;
}

void memtrack_reportMem(void) {
    for (TrackRecord* rec = s_trackList; rec; rec = rec->next) {
    }
}

// Returns a pointer into path, not a copy: src/a.cpp gives a.cpp, and a path that ends in a
// separator gives an empty string.
const char* _memtrack_killPath(const char* path) {
    if (!path) return path;
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    return name;
}

int memtrack_totalBytes(void) { return s_trackedBytes; }

}  // extern "C"
