#pragma once
// Heap arenas: an independent heap laid out inside one block of memory that the
// caller supplies, with malloc-style allocation inside it. The arena never asks
// the system for more memory, never maps or trims, and takes no locks: use each
// arena from one thread at a time.
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void* mspace;

// The arena at the first aligned address of the block, or null when the capacity
// is below 505 bytes (or too small for the arena's own record), or so large that
// the block would wrap around the address space.
mspace create_mspace(void* base, unsigned capacity);
// Releases nothing (the block belongs to the caller); 0.
size_t destroy_mspace(mspace msp);

void* mspace_malloc(mspace msp, unsigned bytes);
// Pointers that are not live allocations of the arena are ignored.
void mspace_free(mspace msp, void* mem);
void* mspace_calloc(mspace msp, unsigned count, unsigned size);
void* mspace_realloc(mspace msp, void* mem, unsigned bytes);
void* mspace_memalign(mspace msp, unsigned alignment, unsigned bytes);
// count blocks of size bytes each (cleared), or of sizes[i] bytes, carved from one
// allocation; each may be freed on its own. The pointers go to chunks when given,
// else to an array allocated with them. Null when there is no room.
void** mspace_independent_calloc(mspace msp, unsigned count, unsigned size, void** chunks);
void** mspace_independent_comalloc(mspace msp, unsigned count, unsigned* sizes, void** chunks);

int mspace_trim(mspace msp, unsigned pad);
void mspace_malloc_stats(mspace msp);
// Walks every chunk up to the top chunk or the fencepost; returns the top chunk.
void* mspace_malloc_heap_report(mspace msp);

// Consistency check of the arena for tests: every chunk's size and in-use bits,
// the boundary tags of free chunks, no two free chunks adjacent, every free chunk
// in the bin its size selects and every binned chunk free. 1 when all hold.
int mspace_check(mspace msp);

#ifdef __cplusplus
}
#endif
