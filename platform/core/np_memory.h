#pragma once
// The module's only allocation and block-copy entry points, so that the
// allocator of the whole module can be exchanged in one place.
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

void* np_malloc(int size);
void* np_calloc(int count, int size);
void* np_realloc(void* block, int size);
const void* np_free(const void* block);

void* np_malloc_dbg(int size);
void* np_calloc_dbg(int count, int size);
void* np_realloc_dbg(void* block, int size);
const void* np_free_dbg(const void* block);

void* np_memset(void* dst, int value, size_t count);
void* np_memmove(void* dst, const void* src, size_t count);
void* np_memcpy(void* dst, const void* src, size_t count);
int np_memcmp(const void* a, const void* b, size_t count);
void* np_memchr(const void* block, int value, size_t count);

void np_mem_stats(void);

// Allocation tracker: a size record and a guard word around each tracked block.
void* memtrack_allocMem(int size, const char* file);
void memtrack_freeMem(const void* block, const char* file);
void memtrack_freeTrackingEntry(const void* block, const char* file);
void memtrack_clearTrackingList(void);
void memtrack_reportMem(void);
const char* _memtrack_killPath(const char* path);
// Running total of tracked bytes (for inspection).
int memtrack_totalBytes(void);

#ifdef __cplusplus
}
#endif
