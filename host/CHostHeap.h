#pragma once
// The heap the module holds, as the host can see it without the module's
// help (the module exports nothing but its entry points). The host rewrites
// the module's own import slots of malloc, calloc, realloc, free and the
// operator new and delete forms so that they pass through a count of the
// blocks the module's code holds. What the libraries it calls allocate for
// it (the GL driver, zlib, Tremor) is not counted; their figures are in the
// process heap.
#include <cstddef>
#include <cstdint>
#include <string>

struct CModuleLink;

// Bytes the process's allocator has handed out and not had back: the
// sanitizer allocator's count in a sanitizer build, else glibc's mallinfo2
// (heap chunks in use plus mapped chunks).
size_t HostHeapInUse();

// Starts counting the module's blocks: those allocated from now on; the
// module must not have been called yet. One module at a time. On failure
// (its dynamic tables cannot be read, or a slot cannot be written) error
// says why.
bool CountModuleHeap(const CModuleLink& link, std::string& error);

// Bytes in the blocks the module's code allocated since CountModuleHeap and
// has not freed, and the number of those blocks.
int64_t ModuleHeapBytes();
int64_t ModuleHeapBlocks();
