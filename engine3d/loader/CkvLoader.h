// The Loader: loads one scene from a memory buffer or from a named file or
// archive member, a few chunks per call when given a budget, resolves external
// references by loading the referenced files into the same object table, falls
// back to PNG decoding when the data is no scene file, and hands out the roots.
#pragma once

#include <cstdint>

#include "engine3d/loader/CkvSerializeObjectsIn.h"
#include "engine3d/runtime/CkvSystem.h"

class CkvArchive;
class CkvArchiveMember;
class CkvFile;
class CkvFileManager;
class CkvLoader;

// Reads one file: the top one, or one externally referenced file at a time.
class CkvResourceLoader : public CkvSerializeObjectsIn {
public:
  static constexpr int32_t kChunk = 1024;

  CkvResourceLoader(CkvLoader* owner, CkvResourceLoader* parent);
  ~CkvResourceLoader() override;

  // Buffer mode reads the caller's data in place; otherwise the name is opened
  // (copied; the name is owned from now on when adopt is set).
  void initBuffer(const uint8_t* data, int32_t length);
  void initNamedL(const char* name);
  // The parser's start with the extension flag; leaves with the answer - 2000
  // unless it is -1.
  void startL(bool extensions);
  // One step of the load (may create a child, or finish this loader).
  void stepL();

  CkvResourceLoader* child() const { return m_child; }
  IkvSerializable* image() const { return m_image; }
  const char* name() const { return m_name; }

private:
  // The next chunk; 0 at the end. Spends one unit of the budget in budget mode.
  // A file is read kChunk bytes at a time; a buffer is read in place, in chunks
  // of kChunk in budget mode and whole otherwise.
  int32_t readChunkL(const uint8_t** chunk);
  // The answer of acceptBytes; true when the step is over.
  bool handleAnswerL(int32_t answer, const uint8_t* chunk, int32_t offset, int32_t length);
  bool tryImageL();
  void finishL();
  void closeSource();
  // The path of the most recent pending external reference, from kvAlloc.
  char* referencePathL();

  CkvLoader* m_owner;
  CkvResourceLoader* m_parent;
  CkvResourceLoader* m_child;
  uint8_t m_buffer[kChunk];
  const uint8_t* m_data;  // buffer mode: the caller's data
  int32_t m_length;
  bool m_bufferMode;
  int32_t m_position;
  bool m_opened;
  CkvArchiveMember* m_member;
  CkvFile* m_file;
  IkvSerializable* m_image;
  const uint8_t* m_chunk;
  int32_t m_resumeOffset;
  int32_t m_chunkLength;
  char* m_name;
};

class CkvLoader : public CkvHeapObject, public CkvRefCount {
public:
  using CkvHeapObject::operator new;
  using CkvHeapObject::operator delete;

  enum EState : int32_t { STATE_IDLE = 0, STATE_LOADING = 1, STATE_FINISHED = 2, STATE_FAILED = 3 };

  CkvLoader();
  ~CkvLoader() override;
  int32_t getClassID() const override { return 33; }

  // The C interface bodies; leave on failure (the caller sets the failed state).
  void loadBufferL(int32_t length, const uint8_t* data, int32_t budget);
  void loadNamedL(const char* name, int32_t budget);
  int32_t rootCount() const;
  // The image, or the object of root index; null before a load.
  IkvSerializable* rootL(int32_t index) const;

  int32_t state() const { return m_state; }
  void setState(int32_t state) { m_state = state; }
  CkvFileManager* fileManager() const { return m_fileManager; }
  CkvArchive* archive() const { return m_archive; }
  // Whether a read may happen now; spends a unit in budget mode.
  bool spendBudget();
  bool budgetLeft() const { return !m_budgetMode || m_budget > 0; }
  // The resource loader whose record was refused (the deepest one: a failed
  // external reference leaves its loader in place), or null.
  const CkvResourceLoader* failedLoader() const;
  bool budgetMode() const { return m_budgetMode; }

private:
  void runL(int32_t budget);

  CkvResourceLoader* m_top;
  const uint8_t* m_data;
  int32_t m_length;
  bool m_bufferMode;
  int32_t m_state;
  CkvFileManager* m_fileManager;
  CkvArchive* m_archive;
  int32_t m_budget;
  bool m_budgetMode;
};

// Why a failed load failed, where an object record was refused: the internal
// code the record's reading left with (0 when no record was refused, and the
// load's result is then the whole story), the record's type byte, the table
// index it would have had, what its class noted ("" when nothing) and the file
// it was in ("" for the caller's buffer). The texts live as long as the loader.
struct SkvLoadFailure {
  int32_t code;
  int32_t recordType;
  int32_t objectIndex;
  const char* note;
  const char* file;
};

void loader_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t loader_create(SkvHandle** out);
uint32_t loader_loadBuffer(SkvHandle* self, int32_t length, const uint8_t* data, int32_t budget);
uint32_t loader_loadNamed(SkvHandle* self, const char* name, int32_t budget);
int32_t loader_getRootCount(SkvHandle* self, int32_t* outCount);
uint32_t loader_getRoot(SkvHandle* self, int32_t index, SkvHandle** out);
int32_t loader_getLoaderState(SkvHandle* self);
// Not in the interface table: the diagnostics of the game's wrapper call it by name.
uint32_t loader_getFailure(SkvHandle* self, SkvLoadFailure* out);
// The same in words, for logs and tools: what a public load result means, and
// the refused record (0 when the loader refused none).
void loader_describeResult(uint32_t result, char* out, size_t capacity);
int32_t loader_describeFailure(SkvHandle* self, char* out, size_t capacity);
}
