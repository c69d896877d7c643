// The host hooks the engine calls instead of the C library or the platform. Each
// reports failure by its result only (0 or null).
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Memory and strings.
void* vlmSystemAllocate(size_t size);
void vlmSystemFree(void* block);
void* vlmMemCpy(void* destination, const void* source, size_t length);
void vlmMemSet(void* block, int value, size_t length);
size_t vlmStrLen(const char* string);
int vlmStrNCmp(const char* a, const char* b, size_t n);
char* vlmStrChr(const char* string, int character);
char* vlmStrStr(const char* string, const char* pattern);
char* vlmStrDup(const char* string);  // null or empty -> null; free with vlmSystemFree
char* vlmStrLwr(const char* string);  // lower-cased copy (ASCII letters only)
uint32_t vlmSystemTimeMS(void);
void vlmDbgPrintf(const char* format, ...);
void vlmExit(int code);
uint32_t vlmAdler32(uint32_t running, const void* bytes, size_t length);

// The engine's copy and fill, exported under these names too.
void* velmorMemcpyImpl(void* destination, const void* source, size_t length);
void velmorMemsetImpl(void* block, int value, size_t length);

// Files: the manager and files are opaque to the engine.
typedef void* vlmFileManager;
typedef void* vlmFile;
vlmFileManager vlmFileManagerGetInstance(void);
void vlmFileManagerRelease(vlmFileManager manager);
int vlmFileManagerOpenFileForReading(vlmFileManager manager, const char* name, vlmFile* out);
void vlmFileRelease(vlmFile file);
int vlmFileReadBytes(vlmFile file, void* buffer, int n);
// whence: 0 current, 1 start, 2 end.
int vlmFileSeek(vlmFile file, int whence, int offset);
int vlmFileSize(vlmFile file);

// Decompression. The only scheme is "ZLIB".
enum { VLM_SCHEME_ZLIB = 0x5A4C4942 };
int vlmDecompressOnDataStart(uint32_t scheme, void* owner, void** outState);
int vlmDecompressOnData(const void* bytes, size_t length, void** state);
int vlmDecompressOnDataEnd(void** state);
int vlmDecompressError(void** state);

// The engine's side of the inflater: each filled output block goes here
// (note: the length before the bytes). 1 accepted, 0 refused.
int decompress_AcceptBytes(void* owner, size_t length, const void* bytes);

#ifdef __cplusplus
}
#endif
