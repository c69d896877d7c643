/*
 * Opens one archive file, proves its table sound and then serves named members from it. openL
 * reads and checks the whole table once and keeps it in memory with a worked-out place for each
 * entry; entry, enumNext and openMemberL then rely on those checks. A member keeps its archive
 * alive and reads through the archive's single file, seeking to its own position first. The extern
 * "C" functions reach these classes through handles and turn leaves into result codes.
 */
#include "engine3d/loader/CkvArchive.h"

#include <cstring>
#include <new>

#include "engine3d/host/UserIdHash.h"

namespace {
const uint8_t kIdentifier[CkvArchive::kIdentifierLength] = {0xAB, 0x56, 0x4C, 0x4D, 0x41, 0x52,
                                                           0x43, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr int32_t kBlock = 1024;
// The fixed fields end at byte 36, so a first read of this size makes every le32 on the header
// fall inside bytes that were really read.
constexpr int32_t kMinimumRead = 38;

// Built byte by byte, so the odd header offsets such as 13 need no alignment and the host's byte
// order does not matter: 00 04 00 00 gives 1024.
uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The cast is unchecked: the handle must hold an object of this very class.
CkvArchive* archiveOf(SkvHandle* handle) { return static_cast<CkvArchive*>(kvHandleObject(handle)); }
CkvArchiveMember* memberOf(SkvHandle* handle) { return static_cast<CkvArchiveMember*>(kvHandleObject(handle)); }
// Drops the signature so that functions with different parameters fit one table; a caller has to
// cast the slot back to the exact type before calling it.
template <class F> TkvOperation op(F* function) { return reinterpret_cast<TkvOperation>(function); }
}  // namespace

CkvArchive::CkvArchive() : m_file(nullptr), m_enumIndex(0) {}

CkvArchive::~CkvArchive() { kvReleaseRef(m_file); }

uint32_t CkvArchive::hashName(const char* name) { return velmorNameHash(name, std::strlen(name)); }

void CkvArchive::openL(const char* name) {
  if (m_file) kvLeave(KV_ERR_ILLEGAL_STATE);
  CkvFileManager* manager = CkvFileManager::createL();
  manager->addRef();
  CkvFile* file = nullptr;
  // Trapped so that the manager's reference is given back even when opening leaves.
  const int32_t code = kvTrapInternal([&] { file = manager->openL(name); });
  manager->release();
  if (code != KV_ERR_NONE) kvLeave(code);
  if (!file) kvLeave(KV_ERR_NOT_FOUND);
  // Held in the archive only once the table is sound; until then a leave drops it.
  file->addRef();
  const int32_t checked = kvTrapInternal([&] {
    uint8_t buffer[kBlock];
    const int32_t got = file->read(buffer, kBlock);
    if (got < kMinimumRead) kvLeave(KV_ERR_INVALID_DATA);
    if (std::memcmp(buffer, kIdentifier, kIdentifierLength) != 0 || buffer[kIdentifierLength] != 0)
      kvLeave(KV_ERR_INVALID_DATA);
    const uint32_t fileSize = le32(buffer + kFileSizeAt);
    // A file that was cut short or has bytes appended is refused here, before its table is looked
    // at.
    if (fileSize != static_cast<uint32_t>(file->size())) kvLeave(KV_ERR_INVALID_DATA);
    // The table lies inside the file and holds at least the member count.
    const uint32_t headerLength = le32(buffer + kHeaderLengthAt);
    if (headerLength < static_cast<uint32_t>(kEntriesAt) || headerLength > fileSize) kvLeave(KV_ERR_INVALID_DATA);

    const uint32_t stored = le32(buffer + kChecksumAt);
    // The stored checksum covers the table with its own four bytes taken as zero, so they are
    // cleared after the value has been saved.
    std::memset(buffer + kChecksumAt, 0, 4);
    uint32_t have = static_cast<uint32_t>(got);
    // The first block may already run on into member data; only bytes before headerLength count.
    // With a table of 3000 bytes the blocks add 1024, 1024 and then 952 bytes.
    uint32_t adler = vlmAdler32(1, buffer, have < headerLength ? have : headerLength);
    while (have < headerLength) {
      const int32_t more = file->read(buffer, kBlock);
      if (more <= 0) kvLeave(KV_ERR_INVALID_DATA);
      const uint32_t use = headerLength - have < static_cast<uint32_t>(more) ? headerLength - have
                                                                              : static_cast<uint32_t>(more);
      adler = vlmAdler32(adler, buffer, use);
      have += static_cast<uint32_t>(more);
    }
    if (adler != stored) kvLeave(KV_ERR_INVALID_DATA);

    // The checksum pass kept none of its blocks and left the file position somewhere past the
    // table, so the table is read again from the count onwards.
    if (!file->seek(1, kCountAt)) kvLeave(KV_ERR_RANGE);
    const int32_t blockLength = static_cast<int32_t>(headerLength) - kCountAt;
    m_block.resizeExact(blockLength);
    if (file->read(m_block.data(), blockLength) != blockLength) kvLeave(KV_ERR_INVALID_DATA);

    // Every entry must lie inside the table with its name terminated there, and
    // every member's data inside the file: a damaged count or length is refused
    // here rather than read past later.
    const uint32_t count = le32(m_block.data());
    m_entries.clear();
    // Positions are relative to byte 33: the count takes 0 to 3 and the first entry starts at 4.
    uint32_t at = 4;
    // Members lie back to back behind the table in entry order. With a table of 100 bytes and
    // sizes 40 and 60 they start at 100 and 140, and dataEnd finishes at 200. The sum is 64 bits
    // wide so that a huge size cannot wrap round and pass the check against fileSize.
    uint64_t dataEnd = headerLength;
    for (uint32_t k = 0; k < count; ++k) {
      // The smallest entry is the fixed part and a lone terminator, 17 bytes. As at never passes
      // blockLength, the unsigned difference cannot wrap.
      if (blockLength - at < static_cast<uint32_t>(kEntryFixed) + 1) kvLeave(KV_ERR_INVALID_DATA);
      const uint8_t* e = m_block.data() + at;
      const uint32_t length = le32(e);
      if (length < static_cast<uint32_t>(kEntryFixed) + 1 || length > blockLength - at) kvLeave(KV_ERR_INVALID_DATA);
      if (!std::memchr(e + kEntryFixed, 0, length - kEntryFixed)) kvLeave(KV_ERR_INVALID_DATA);
      const SEntryPlace place = {static_cast<int32_t>(at), static_cast<uint32_t>(dataEnd)};
      dataEnd += le32(e + 8);
      if (dataEnd > fileSize) kvLeave(KV_ERR_INVALID_DATA);
      m_entries.append(place);
      at += length;
    }
  });
  // m_file is still null here, so after the half-built tables are emptied the archive counts as
  // not open and openL may be called again.
  if (checked != KV_ERR_NONE) {
    m_block.clear();
    m_entries.clear();
    file->release();
    kvLeave(checked);
  }
  // Takes over the reference added above; the destructor gives it back.
  m_file = file;
}

// The name handed out points into m_block, so it is good only while the archive lives.
bool CkvArchive::entry(int32_t k, SEntry& out) const {
  if (!m_file || k < 0 || k >= m_entries.count()) return false;
  const uint8_t* e = m_block.data() + m_entries[k].at;
  out.dataOffset = m_entries[k].dataOffset;
  out.size = le32(e + 8);
  out.hash = le32(e + 12);
  out.name = reinterpret_cast<const char*>(e + kEntryFixed);
  return true;
}

// The index moves only on success, so calls after the last member go on answering false until
// enumInit. The caller owns the copied name.
bool CkvArchive::enumNext(int32_t* size, char** name) {
  SEntry e;
  if (!entry(m_enumIndex, e)) return false;
  ++m_enumIndex;
  if (size) *size = static_cast<int32_t>(e.size);
  if (name) *name = vlmStrDup(e.name);
  return true;
}

// Names match without regard to case: "Scene.M3G" finds "scene.m3g". The hash stored in the table
// is a quick filter ahead of the text comparison, and where two entries carry the same name the
// first one wins.
CkvArchiveMember* CkvArchive::openMemberL(const char* name) {
  if (!m_file) kvLeave(KV_ERR_ILLEGAL_STATE);
  char* lower = vlmStrLwr(name);
  if (!lower) kvLeave(KV_ERR_NO_MEMORY);
  const uint32_t hash = hashName(lower);
  SEntry found;
  bool match = false;
  SEntry e;
  for (int32_t k = 0; !match && entry(k, e); ++k) {
    if (e.hash != hash) continue;
    // Names are compared as well, so that two names sharing a hash find their own
    // members.
    char* entryLower = vlmStrLwr(e.name);
    match = entryLower && std::strcmp(entryLower, lower) == 0;
    vlmSystemFree(entryLower);
    if (match) found = e;
  }
  // Freed before the leave below, as nothing else owns this copy.
  vlmSystemFree(lower);
  if (!match) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  CkvArchiveMember* member = new CkvArchiveMember();
  member->set(this, found.dataOffset, found.size);
  return member;
}

void CkvArchiveMember::set(CkvArchive* archive, uint32_t offset, uint32_t size) {
  // The counted reference keeps the archive and its file open for as long as a member lives, even
  // after the archive's own handle is gone.
  kvAssignRef(m_archive, archive);
  m_offset = offset;
  m_size = size;
  m_position = 0;
}

// With 1500 bytes in the member and n at 1024, successive calls give 1024, 476 and 0. A failed
// seek or read also answers 0, so the caller cannot tell it from the end.
int32_t CkvArchiveMember::read(void* buffer, int32_t n) {
  if (!m_archive || !m_archive->file() || n <= 0) return 0;
  uint32_t want = m_size - m_position;
  if (static_cast<uint32_t>(n) < want) want = static_cast<uint32_t>(n);
  if (want == 0) return 0;
  CkvFile* file = m_archive->file();
  // All members of an archive share one file position, so each read seeks first; without this,
  // interleaved reads of two members would get each other's bytes.
  if (!file->seek(1, static_cast<int32_t>(m_offset + m_position))) return 0;
  const int32_t got = file->read(buffer, static_cast<int32_t>(want));
  // Only bytes really delivered move the position, so the next call carries on correctly after a
  // short read.
  if (got > 0) m_position += static_cast<uint32_t>(got);
  return got > 0 ? got : 0;
}

// The archive families ---------------------------------------------------------------

void archive_initialiseVtable(TkvOperation* table) {
  int32_t slot = 3;
  table[slot++] = op(&archive_enumInit);
  table[slot++] = op(&archive_enumNext);
  table[slot++] = op(&archive_openArchive);
  table[slot++] = op(&archive_openArchiveMember);
}

void archivemember_initialiseVtable(TkvOperation* table) { table[3] = op(&archivemember_read); }

namespace {
template <class T> uint32_t createInto(SkvHandle** out) {
  if (!out) return 14;
  *out = nullptr;
  void* block = kvAlloc(sizeof(T));
  if (!block) return 2;
  // Built in place on a kvAlloc block, which matches the class's operator delete that hands the
  // block to kvFree.
  T* object = new (block) T();
  // kvWrapHandle deletes an object it could not wrap.
  return kvWrapHandle(object, out) == 0 ? 0 : 2;
}
}  // namespace

extern "C" {

uint32_t archive_create(SkvHandle** out) { return createInto<CkvArchive>(out); }
uint32_t archivemember_create(SkvHandle** out) { return createInto<CkvArchiveMember>(out); }

uint32_t archive_enumInit(SkvHandle* self) {
  archiveOf(self)->enumInit();
  return 0;
}

uint32_t archive_enumNext(SkvHandle* self, int32_t* outSize, char** outName) {
  // The answer is a flag, 1 for a member and 0 past the last one, not a result code.
  return archiveOf(self)->enumNext(outSize, outName) ? 1 : 0;
}

uint32_t archive_openArchive(SkvHandle* self, const char* name) {
  return kvTrap([&] {
    if (!name) kvLeave(KV_ERR_NULL_POINTER);
    archiveOf(self)->openL(name);
  });
}

uint32_t archive_openArchiveMember(SkvHandle* self, const char* name, int32_t* outSize, SkvHandle** outMember) {
  return kvTrap([&] {
    // Checked inside the trap, so a null argument comes back through the same mapping as every
    // other leave.
    if (!name || !outMember) kvLeave(KV_ERR_NULL_POINTER);
    *outMember = nullptr;
    CkvArchiveMember* member = archiveOf(self)->openMemberL(name);
    // The size is taken before wrapping, because a failed wrap deletes the member.
    if (outSize) *outSize = static_cast<int32_t>(member->size());
    if (kvWrapHandle(member, outMember) != 0) kvLeave(KV_ERR_NO_MEMORY);
  });
}

uint32_t archivemember_read(SkvHandle* self, void* buffer, int32_t n) {
  // A null buffer gets the null pointer result in place of a byte count.
  if (!buffer) return 0x1000E;
  return static_cast<uint32_t>(memberOf(self)->read(buffer, n));
}
}
