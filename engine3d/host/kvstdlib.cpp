/*
 * Carries the engine's memory, string, clock, log, checksum and file calls over to the platform
 * layer, the C library and zlib. Blocks and string copies come from vlmSystemAllocate and go back
 * through vlmSystemFree. A file handle is an ICFile behind an opaque pointer: opening creates it,
 * the read, seek and size calls cast it back, and vlmFileRelease deletes it. The file manager is a
 * shared instance, so releasing it does nothing.
 */
#include "engine3d/host/kvstdlib.h"

#include <zlib.h>

#include <cctype>
#include <cstdarg>
#include <cstring>

#include "platform/android/CStdUtil_Android.h"
#include "platform/core/bprintf.h"
#include "platform/core/np_memory.h"
#include "platform/io/CFileUtil.h"
#include "platform/io/ICFile.h"
#include "platform/io/ICFileMgr.h"

extern "C" {

// Memory and strings -----------------------------------------------------------

void* vlmSystemAllocate(size_t size) {
  // The platform allocator takes an int: larger requests fail rather than wrap.
  if (size == 0 || size > 0x7FFFFFFFu) return nullptr;
  return np_malloc(static_cast<int>(size));
}

void vlmSystemFree(void* block) { np_free(block); }

void* vlmMemCpy(void* destination, const void* source, size_t length) {
  return np_memcpy(destination, source, length);
}

void vlmMemSet(void* block, int value, size_t length) { np_memset(block, value & 0xFF, length); }

void* velmorMemcpyImpl(void* destination, const void* source, size_t length) {
  return vlmMemCpy(destination, source, length);
}

void velmorMemsetImpl(void* block, int value, size_t length) { vlmMemSet(block, value, length); }

size_t vlmStrLen(const char* string) { return std::strlen(string); }

int vlmStrNCmp(const char* a, const char* b, size_t n) { return std::strncmp(a, b, n); }

char* vlmStrChr(const char* string, int character) {
  return const_cast<char*>(std::strchr(string, static_cast<unsigned char>(character)));
}

char* vlmStrStr(const char* string, const char* pattern) {
  return const_cast<char*>(std::strstr(string, pattern));
}

char* vlmStrDup(const char* string) {
  if (!string || !*string) return nullptr;
  const size_t length = std::strlen(string);
  char* copy = static_cast<char*>(vlmSystemAllocate(length + 1));
  if (copy) std::memcpy(copy, string, length + 1);
  return copy;
}

// Works on a fresh copy and leaves the argument alone; an empty string gives null, as in
// vlmStrDup.
char* vlmStrLwr(const char* string) {
  char* copy = vlmStrDup(string);
  if (copy)
    for (char* c = copy; *c; ++c)
      if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
  return copy;
}

// The cast keeps the low 32 bits, so the value wraps after about 49.7 days; unsigned subtraction
// of two readings still gives the right interval across one wrap.
uint32_t vlmSystemTimeMS(void) { return static_cast<uint32_t>(CStdUtil_Android::GetUpTimeMS()); }

// The platform's debug log discards its messages; the text is still formatted so
// that a format fault shows under the sanitizers.
void vlmDbgPrintf(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  bvsprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
}

// Does nothing and returns, so the caller carries on after it.
void vlmExit(int) {}

// Continues from the running value, so a stream can be summed block by block; a length of 0
// returns that value unchanged without reading the pointer.
uint32_t vlmAdler32(uint32_t running, const void* bytes, size_t length) {
  const Bytef* p = static_cast<const Bytef*>(bytes);
  // zlib takes a uInt length: long blocks go in pieces.
  while (length > 0) {
    // Pieces are at most 1 GiB: a block of 2.5 GiB goes as 1, 1 and 0.5.
    const uInt piece = length > 0x40000000u ? 0x40000000u : static_cast<uInt>(length);
    running = static_cast<uint32_t>(adler32(running, p, piece));
    p += piece;
    length -= piece;
  }
  return running;
}

// Files ---------------------------------------------------------------------------

vlmFileManager vlmFileManagerGetInstance(void) { return ICFileMgr::GetInstance(); }

void vlmFileManagerRelease(vlmFileManager) {}

int vlmFileManagerOpenFileForReading(vlmFileManager manager, const char* name, vlmFile* out) {
  if (out) *out = nullptr;
  if (!manager || !name || !out) return 0;
  ICFileMgr* files = static_cast<ICFileMgr*>(manager);
  const char* appPath = files->GetApplicationPath();
  const char* dataPath = files->GetApplicationDataPath();
  // A name that already begins with the application or data path is opened as it stands, with no
  // second attempt elsewhere if that fails.
  const bool underApp = appPath && *appPath && std::strncmp(name, appPath, std::strlen(appPath)) == 0;
  const bool underData = dataPath && *dataPath && std::strncmp(name, dataPath, std::strlen(dataPath)) == 0;
  ICFile* file = nullptr;
  if (underApp || underData) {
    file = files->Open(name, ICFileMgr::FILE_ACCESS_READ);
  } else {
    CStrWChar path;
    // Other names are tried under the application path first and under the data path only if that
    // open fails, so a file present in both places is read from the application path.
    CFileUtil::GetApplicationPathForFile(path, name);
    file = files->Open(path.GetBuffer(), ICFileMgr::FILE_ACCESS_READ);
    if (!file) {
      CStrWChar dataFile;
      CFileUtil::GetApplicationDataPathForFile(dataFile, name);
      file = files->Open(dataFile.GetBuffer(), ICFileMgr::FILE_ACCESS_READ);
    }
  }
  *out = file;
  return file ? 1 : 0;
}

void vlmFileRelease(vlmFile file) { delete static_cast<ICFile*>(file); }

int vlmFileReadBytes(vlmFile file, void* buffer, int n) {
  if (!file) return 0;
  return static_cast<ICFile*>(file)->Read(buffer, n);
}

// The whence codes differ from the C library's usual ones: 0 is the current position and 1 the
// start. Other codes fail without moving the file.
int vlmFileSeek(vlmFile file, int whence, int offset) {
  if (!file) return 0;
  ICFile::eFileSeekMode mode;
  switch (whence) {
    case 0: mode = ICFile::FILE_SEEK_CUR; break;
    case 1: mode = ICFile::FILE_SEEK_SET; break;
    case 2: mode = ICFile::FILE_SEEK_END; break;
    default: return 0;
  }
  // Seek takes the offset before the mode, and its non-zero results become 1.
  return static_cast<ICFile*>(file)->Seek(offset, mode) != 0 ? 1 : 0;
}

int vlmFileSize(vlmFile file) {
  if (!file) return 0;
  ICFile* f = static_cast<ICFile*>(file);
  // The size is found by seeking to the end, so the position is saved here and put back afterwards
  // for the caller's next read. A result of 0 can mean an empty file, a null handle or a failed
  // seek.
  const int position = f->Tell();
  if (!f->Seek(0, ICFile::FILE_SEEK_END)) return 0;
  const int size = f->Tell();
  f->Seek(position, ICFile::FILE_SEEK_SET);
  return size;
}
}
