// The archive container: one file holding named members (scene files and images)
// behind a checksummed table, read by the loader for names of the form
// "vlmarc:" archive "!" member and offered through the archive families.
#pragma once

#include <cstdint>

#include "engine3d/loader/CkvFile.h"
#include "engine3d/runtime/CkvArray.h"
#include "engine3d/runtime/CkvSystem.h"

class CkvArchiveMember;

class CkvArchive : public CkvRefCount {
public:
  // Fixed offsets of the archive header.
  static constexpr int32_t kIdentifierLength = 12;
  static constexpr int32_t kHeaderLengthAt = 13;
  static constexpr int32_t kFileSizeAt = 17;
  static constexpr int32_t kChecksumAt = 29;
  static constexpr int32_t kCountAt = 33;
  static constexpr int32_t kEntriesAt = 37;
  static constexpr int32_t kEntryFixed = 16;  // length, reserved, size, hash

  CkvArchive();
  ~CkvArchive() override;
  int32_t getClassID() const override { return 31; }
  static void* operator new(size_t, void* place) { return place; }
  static void operator delete(void* block) { kvFree(block); }
  static void operator delete(void*, void*) {}
  using CkvRefCount::operator new;

  // Leaves: -1300 already open, -2 the file cannot be opened, -1202 a damaged table.
  void openL(const char* name);
  // A new member (count 0). Leaves: -1300 not open, -4 no memory, -1301 no such member.
  CkvArchiveMember* openMemberL(const char* name);
  bool isOpen() const { return m_file != nullptr; }

  void enumInit() { m_enumIndex = 0; }
  // The next member's size and a copy of its name (free with vlmSystemFree);
  // false after the last one.
  bool enumNext(int32_t* size, char** name);

  CkvFile* file() const { return m_file; }

  // The hash of an already lower-cased name.
  static uint32_t hashName(const char* name);

private:
  struct SEntry {
    uint32_t dataOffset;
    uint32_t size;
    uint32_t hash;
    const char* name;  // inside the header block, zero-terminated
  };
  // Entry k of the table; false past the last one.
  bool entry(int32_t k, SEntry& out) const;

  CkvFile* m_file;
  int32_t m_enumIndex;
  CkvArray<uint8_t> m_block;  // bytes 33 .. H - 1
  // Where each entry lies in the block and where its member's data starts in the
  // file, both checked and worked out once at open.
  struct SEntryPlace {
    int32_t at;
    uint32_t dataOffset;
  };
  CkvArray<SEntryPlace> m_entries;
};

class CkvArchiveMember : public CkvRefCount {
public:
  CkvArchiveMember() : m_archive(nullptr), m_offset(0), m_size(0), m_position(0) {}
  ~CkvArchiveMember() override { kvReleaseRef(m_archive); }
  int32_t getClassID() const override { return 32; }
  static void* operator new(size_t, void* place) { return place; }
  static void operator delete(void* block) { kvFree(block); }
  static void operator delete(void*, void*) {}
  using CkvRefCount::operator new;

  void set(CkvArchive* archive, uint32_t offset, uint32_t size);
  // At most n bytes from the read position; 0 at the end or without an archive.
  int32_t read(void* buffer, int32_t n);
  uint32_t size() const { return m_size; }
  void rewind() { m_position = 0; }

private:
  CkvArchive* m_archive;
  uint32_t m_offset;
  uint32_t m_size;
  uint32_t m_position;
};

void archive_initialiseVtable(TkvOperation* table);
void archivemember_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t archive_create(SkvHandle** out);
uint32_t archivemember_create(SkvHandle** out);
uint32_t archive_enumInit(SkvHandle* self);
uint32_t archive_enumNext(SkvHandle* self, int32_t* outSize, char** outName);
uint32_t archive_openArchive(SkvHandle* self, const char* name);
uint32_t archive_openArchiveMember(SkvHandle* self, const char* name, int32_t* outSize, SkvHandle** outMember);
uint32_t archivemember_read(SkvHandle* self, void* buffer, int32_t n);
}
