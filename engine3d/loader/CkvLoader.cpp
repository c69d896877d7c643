/*
 * Loads a scene file or PNG image from memory, from a named file or from an archive member, in one
 * go or in budgeted steps. CkvLoader holds the state, the budget and the file source; a chain of
 * CkvResourceLoader objects does the parsing, one for each file being read. When a section needs
 * an external reference, its loader pauses and starts a child, and runL steps the deepest loader
 * until that child hands its object to the parent and deletes itself. Leaves become result codes
 * in the extern "C" functions, which also mark the loader as failed. The last part puts results
 * and refused records into words.
 */
#include "engine3d/loader/CkvLoader.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine3d/host/kvpng.h"
#include "engine3d/host/kvstdlib.h"
#include "engine3d/loader/CkvArchive.h"
#include "engine3d/loader/CkvFile.h"
#include "engine3d/loader/CkvHeaderObject.h"

namespace {
const char kArchivePrefix[] = "vlmarc:";
// Counts the characters without the terminator, so that strncmp compares only the prefix.
constexpr int32_t kArchivePrefixLength = 7;
// An archive name without the '!' before its member.
constexpr int32_t kErrNoMemberName = 259;
// No memory for an external reference's loader or path.
constexpr int32_t kErrReferenceMemory = 2;
constexpr int32_t kErrReferenceEmpty = KV_READ_SECTION_REFUSED + KV_ERR_LOADER_OFFSET;
// Files nest through external references at most this deep: a file that refers
// to itself, directly or round a ring, would otherwise nest until memory ran out
// and then unwind one destructor per level.
constexpr int32_t kMaxReferenceDepth = 16;

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Takes a length, so the source need not end there; this is how the archive name is cut out in
// front of its '!'. The copy belongs to the caller and goes back with kvFree.
char* copyText(const char* text, size_t length) {
  char* copy = static_cast<char*>(kvAlloc(length + 1));
  if (!copy) return nullptr;
  if (length) std::memcpy(copy, text, length);
  copy[length] = 0;
  return copy;
}

// An external reference stays inside the folders the file manager serves: a name
// that starts at a root, names a drive or scheme, or climbs with ".." is refused.
bool referenceConfined(const char* uri) {
  // The colon test covers both a drive such as "c:x" and a scheme such as "file:x". An empty
  // reference is refused as well.
  if (!*uri || isSeparator(uri[0]) || std::strchr(uri, ':')) return false;
  const char* part = uri;
  while (true) {
    const char* end = part;
    while (*end && !isSeparator(*end)) ++end;
    // Only a part that is exactly two dots climbs: "tex/../a.png" is refused, while "tex/a..b.png"
    // passes.
    if (end - part == 2 && part[0] == '.' && part[1] == '.') return false;
    if (!*end) return true;
    part = end + 1;
  }
}

// A handle without an object gives null, which each caller has to test.
CkvLoader* loaderOf(SkvHandle* handle) {
  CkvRefCount* object = kvHandleObject(handle);
  return object ? static_cast<CkvLoader*>(object) : nullptr;
}
template <class F> TkvOperation op(F* function) { return reinterpret_cast<TkvOperation>(function); }
}  // namespace

// Resource loader ---------------------------------------------------------------------

CkvResourceLoader::CkvResourceLoader(CkvLoader* owner, CkvResourceLoader* parent)
    : m_owner(owner), m_parent(parent), m_child(nullptr), m_data(nullptr), m_length(0), m_bufferMode(false),
      m_position(0), m_opened(false), m_member(nullptr), m_file(nullptr), m_image(nullptr), m_chunk(nullptr),
      m_resumeOffset(0), m_chunkLength(0), m_name(nullptr) {}

CkvResourceLoader::~CkvResourceLoader() {
  // Deleting the child takes the whole chain below it along. This is how the loaders left standing
  // by a failed load are freed.
  delete m_child;
  closeSource();
  kvReleaseRef(m_image);
  kvFree(m_name);
}

void CkvResourceLoader::closeSource() {
  kvReleaseRef(m_member);
  kvReleaseRef(m_file);
}

// The bytes are not copied: the caller must keep them in place until the load has ended, across
// all budgeted calls. Null data counts as empty whatever the length says.
void CkvResourceLoader::initBuffer(const uint8_t* data, int32_t length) {
  m_bufferMode = true;
  m_data = data;
  m_length = data ? length : 0;
  // A buffer has no file name, but m_name must still be a string because referencePathL scans it.
  m_name = kvLeaveIfNull(copyText("", 0));
}

void CkvResourceLoader::initNamedL(const char* name) {
  m_bufferMode = false;
  m_name = kvLeaveIfNull(copyText(name, std::strlen(name)));
}

void CkvResourceLoader::startL(bool extensions) {
  const int32_t answer = start(extensions);
  // Parser answers are moved by the offset before they leave, which keeps them apart from the
  // engine's own error codes.
  if (answer != KV_READ_MORE) kvLeave(answer + KV_ERR_LOADER_OFFSET);
}

// Gives the next piece of the source, or 0 at its end. Each call spends one unit of a budget,
// including the call that finds the end. A chunk from a file or member lies in m_buffer and lasts
// only until the next read; a paused loader can keep pointing at it because it reads nothing while
// its child runs.
int32_t CkvResourceLoader::readChunkL(const uint8_t** chunk) {
  const bool budgeted = m_owner->budgetMode();
  m_owner->spendBudget();
  if (m_bufferMode) {
    // The data is in memory already: without a budget the parser takes all of it
    // at once, so each section's payload reaches its decompressor in one piece. A
    // budget still counts chunks of the read size.
    const int32_t left = m_length - m_position;
    const int32_t n = (!budgeted || left < kChunk) ? left : kChunk;
    *chunk = m_data + m_position;
    m_position += n;
    return n;
  }
  *chunk = m_buffer;
  // The source is opened at the first read and not at the start, so a missing file shows up in the
  // first step.
  if (!m_opened) {
    // Children share the owner, so a reference met inside an archive is looked up as another
    // member of that archive.
    if (CkvArchive* archive = m_owner->archive()) {
      kvAssignRef(m_member, archive->openMemberL(m_name));
    } else if (CkvFileManager* files = m_owner->fileManager()) {
      CkvFile* file = files->openL(m_name);
      if (!file) kvLeave(KV_ERR_NOT_FOUND);
      kvAssignRef(m_file, file);
    } else {
      kvLeave(KV_ERR_ILLEGAL_STATE);
    }
    m_opened = true;
  }
  if (m_member) return m_member->read(m_buffer, kChunk);
  if (m_file) return m_file->read(m_buffer, kChunk);
  return 0;
}

// Tries the entire source as a PNG image after the scene parser has refused it. The parser has
// already used up part of a file or member, so that is read again from its start; buffer data is
// still whole and is passed on directly.
bool CkvResourceLoader::tryImageL() {
  const uint8_t* data = m_data;
  int32_t length = m_length;
  uint8_t* block = nullptr;
  if (!m_bufferMode) {
    if (m_member) length = static_cast<int32_t>(m_member->size());
    else if (m_file) length = m_file->size();
    else length = 0;
    if (length <= 0) return false;
    block = static_cast<uint8_t*>(kvAlloc(static_cast<size_t>(length)));
    if (!block) kvLeave(KV_ERR_NO_MEMORY);
    if (m_member) m_member->rewind();
    else m_file->seek(1, 0);
    int32_t have = 0;
    // A read may deliver less than asked for, so it repeats until the length is reached or nothing
    // more comes; the decoder then gets what has arrived.
    while (have < length) {
      const int32_t got = m_member ? m_member->read(block + have, length - have)
                                   : m_file->read(block + have, length - have);
      if (got <= 0) break;
      have += got;
    }
    length = have;
    data = block;
  }
  SkvHandle* handle = nullptr;
  const int answer = vlmPNGLoadBuffer(nullptr, length, data, &handle);
  kvFree(block);
  if (answer != 1 || !handle) {
    if (handle) velmorhandle_Release(handle);
    return false;
  }
  // The image gets its own reference before the handle is released, otherwise it could go away
  // together with the handle.
  kvAssignRef(m_image, static_cast<IkvSerializable*>(kvHandleObject(handle)));
  velmorhandle_Release(handle);
  return true;
}

// Turns the pending reference into a path the caller owns. In "models/car.m3g" a reference to
// "tex\a.png" becomes "models/tex/a.png". Everything allocated here is freed before each leave,
// since no object owns it.
char* CkvResourceLoader::referencePathL() {
  // The first call only asks for the length; the second one fills the buffer, and the terminator
  // is added here.
  const int32_t uriLength = pendingURI(0, nullptr);
  char* uri = static_cast<char*>(kvAlloc(static_cast<size_t>(uriLength) + 1));
  if (!uri) kvLeave(kErrReferenceMemory);
  pendingURI(uriLength, uri);
  uri[uriLength] = 0;
  if (!referenceConfined(uri)) {
    kvFree(uri);
    kvLeave(KV_ERR_NOT_FOUND);
  }
  // The referencing file's folder goes in front; either separator divides folders.
  size_t directory = 0;
  for (size_t i = 0; m_name[i]; ++i)
    if (isSeparator(m_name[i])) directory = i + 1;
  char* path = static_cast<char*>(kvAlloc(directory + static_cast<size_t>(uriLength) + 1));
  if (!path) {
    kvFree(uri);
    kvLeave(kErrReferenceMemory);
  }
  std::memcpy(path, m_name, directory);
  std::memcpy(path + directory, uri, static_cast<size_t>(uriLength) + 1);
  kvFree(uri);
  // The host's folders use '/'.
  for (char* c = path; *c; ++c)
    if (*c == '\\') *c = '/';
  return path;
}

// Ends one file. The top loader stays, so that its roots can be fetched later. A child passes its
// image, or else its first root, to the parent and then deletes itself, so a caller must return at
// once without touching a member.
void CkvResourceLoader::finishL() {
  if (!m_parent) {
    m_owner->setState(CkvLoader::STATE_FINISHED);
    return;
  }
  IkvSerializable* result = m_image;
  if (!result && rootCount() > 0) result = object(rootIndex(0));
  if (!result) kvLeave(kErrReferenceEmpty);
  CkvResourceLoader* parent = m_parent;
  // The object is handed over while this loader still exists, and m_child is cleared before the
  // delete; otherwise runL would step into a freed child and the parent's destructor would delete
  // it twice.
  parent->resolvePending(result);
  parent->m_child = nullptr;
  delete this;
}

// Sorts the parser's answer: KV_READ_MORE goes on reading, zero or more is the number of bytes
// taken before a pause, and any other negative value is a refusal. True tells stepL to return,
// because the loader is paused or finished and may already be deleted.
bool CkvResourceLoader::handleAnswerL(int32_t answer, const uint8_t* chunk, int32_t offset, int32_t length) {
  if (answer == KV_READ_MORE) return false;
  if (answer >= 0) {
    // Paused for external references at the end of a section.
    m_chunk = chunk;
    // The answer counts from offset, not from the start of the chunk: resumed at 300 with 200 more
    // bytes taken, the next start is 500.
    m_resumeOffset = offset + answer;
    m_chunkLength = length;
    if (m_resumeOffset == 0) m_resumeOffset = -1;  // nothing taken yet still counts as paused
    return true;
  }
  // Has to come before closeSource, as it reads the source again. If the data is no image either,
  // the parser's first answer is the one reported.
  if (!tryImageL()) {
    closeSource();
    kvLeave(answer + KV_ERR_LOADER_OFFSET);
  }
  closeSource();
  finishL();
  return true;
}

// Takes one paused loader a step further, or reads until the budget is gone, the loader pauses or
// the file ends. While references are pending, each call starts a child for one of them and
// returns; once none is left, the rest of the kept chunk is parsed before anything new is read.
void CkvResourceLoader::stepL() {
  if (m_resumeOffset != 0) {
    if (pendingReference() >= 0) {
      int32_t depth = 0;
      // The top file has depth 0. A loader at depth 15 may still start a child, one at depth 16
      // may not, so at most 17 files are open in a chain.
      for (CkvResourceLoader* up = m_parent; up; up = up->m_parent) ++depth;
      if (depth >= kMaxReferenceDepth) kvLeave(kErrReferenceEmpty);
      char* path = referencePathL();
      void* place = kvAlloc(sizeof(CkvResourceLoader));
      if (!place) {
        kvFree(path);
        kvLeave(kErrReferenceMemory);
      }
      CkvResourceLoader* child = new (place) CkvResourceLoader(m_owner, this);
      // Linked before startL, so that if it leaves, the destructor still finds the child and
      // failedLoader can look at it.
      m_child = child;
      // The child owns the path from here on, and its own references are resolved against the
      // folder in it.
      child->m_name = path;
      child->startL(identifierKind() == 1);
      return;
    }
    const int32_t offset = m_resumeOffset < 0 ? 0 : m_resumeOffset;
    // Cleared before parsing goes on, because handleAnswerL sets it anew if the same chunk pauses
    // again. With 1024 bytes and a stop at 300, the remaining 724 are parsed now.
    m_resumeOffset = 0;
    const int32_t answer = acceptBytes(m_chunk, offset, m_chunkLength - offset);
    if (handleAnswerL(answer, m_chunk, offset, m_chunkLength)) return;
  }
  while (m_owner->budgetLeft()) {
    const uint8_t* chunk = nullptr;
    const int32_t n = readChunkL(&chunk);
    if (n <= 0) {
      // Data that ends inside a record or a section, or before the size its
      // header gives, is a damaged file, not an empty scene.
      int32_t end = endOfData();
      // endOfData has given its verdict and no image is tried on this path, so the source can be
      // closed before a possible leave.
      closeSource();
      if (end == KV_READ_MORE && (!header() || bytesConsumed() < header()->totalFileSize()))
        end = KV_READ_SECTION_REFUSED;
      if (end != KV_READ_MORE) kvLeave(end + KV_ERR_LOADER_OFFSET);
      finishL();
      return;
    }
    const int32_t answer = acceptBytes(chunk, 0, n);
    if (handleAnswerL(answer, chunk, 0, n)) return;
  }
}

// Loader --------------------------------------------------------------------------------

CkvLoader::CkvLoader()
    : m_top(nullptr), m_data(nullptr), m_length(0), m_bufferMode(false), m_state(STATE_IDLE),
      m_fileManager(nullptr), m_archive(nullptr), m_budget(0), m_budgetMode(false) {}

CkvLoader::~CkvLoader() {
  delete m_top;
  kvReleaseRef(m_fileManager);
  kvReleaseRef(m_archive);
}

// Without a budget nothing is counted. With one, a unit is taken until none is left.
bool CkvLoader::spendBudget() {
  if (!m_budgetMode) return true;
  if (m_budget <= 0) return false;
  --m_budget;
  return true;
}

// The first call sets the load up; while it is still going, later calls only bring a new budget,
// and their length and data are ignored. A finished or failed loader refuses.
void CkvLoader::loadBufferL(int32_t length, const uint8_t* data, int32_t budget) {
  if (m_state == STATE_FINISHED || m_state == STATE_FAILED) kvLeave(KV_ERR_ILLEGAL_STATE);
  if (m_state == STATE_IDLE) {
    m_top = new CkvResourceLoader(this, nullptr);
    // The buffer itself needs no files, but its external references are opened through this
    // manager.
    kvAssignRef(m_fileManager, CkvFileManager::createL());
    m_bufferMode = true;
    m_data = data;
    m_length = length;
    m_top->initBuffer(data, length < 0 ? 0 : length);
    m_top->startL(true);
    // Set only once the start has worked, so runL never steps a loader whose start left.
    m_state = STATE_LOADING;
  }
  runL(budget);
}

// Works in budgeted calls like loadBufferL, and the name is needed on the first call only.
// "vlmarc:pack!a.m3g" opens the archive "pack" and loads its member "a.m3g"; the split is at the
// first '!'.
void CkvLoader::loadNamedL(const char* name, int32_t budget) {
  if (m_state == STATE_FINISHED || m_state == STATE_FAILED) kvLeave(KV_ERR_ILLEGAL_STATE);
  if (m_state == STATE_IDLE) {
    if (!name) kvLeave(KV_ERR_NULL_POINTER);
    m_top = new CkvResourceLoader(this, nullptr);
    const char* member = name;
    if (std::strncmp(name, kArchivePrefix, kArchivePrefixLength) == 0) {
      const char* archiveName = name + kArchivePrefixLength;
      const char* bang = std::strchr(archiveName, '!');
      if (!bang) kvLeave(kErrNoMemberName);
      char* file = kvLeaveIfNull(copyText(archiveName, static_cast<size_t>(bang - archiveName)));
      void* place = kvAlloc(sizeof(CkvArchive));
      if (!place) {
        kvFree(file);
        kvLeave(KV_ERR_NO_MEMORY);
      }
      kvAssignRef(m_archive, new (place) CkvArchive());
      // Trapped so that the copied archive name is freed before the error goes on.
      const int32_t code = kvTrapInternal([&] { m_archive->openL(file); });
      kvFree(file);
      if (code != KV_ERR_NONE) kvLeave(code);
      member = bang + 1;
    } else {
      kvAssignRef(m_fileManager, CkvFileManager::createL());
    }
    m_top->initNamedL(member);
    m_top->startL(true);
    m_state = STATE_LOADING;
  }
  runL(budget);
}

// A budget of 0 runs to the end; any other value limits the number of chunks read in this call,
// counted over all nested files together.
void CkvLoader::runL(int32_t budget) {
  m_budgetMode = budget != 0;
  m_budget = budget;
  while (m_state == STATE_LOADING && budgetLeft()) {
    // Looked up afresh for every step, because a step may add a child or delete the very loader it
    // ran on.
    CkvResourceLoader* deepest = m_top;
    while (deepest->child()) deepest = deepest->child();
    deepest->stepL();
  }
}

// Walks from the top file downwards and keeps the last match, so the most deeply nested file with
// a refused record is reported.
const CkvResourceLoader* CkvLoader::failedLoader() const {
  const CkvResourceLoader* failed = nullptr;
  for (const CkvResourceLoader* l = m_top; l; l = l->child())
    if (l->recordFailure().code != KV_ERR_NONE) failed = l;
  return failed;
}

int32_t CkvLoader::rootCount() const {
  if (!m_top) return 0;
  // A source that turned out to be a PNG image counts as a single root.
  if (m_top->image()) return 1;
  return m_top->rootCount();
}

// Answers null before any load. An image is given for every index; only scene roots have their
// index checked.
IkvSerializable* CkvLoader::rootL(int32_t index) const {
  if (!m_top) return nullptr;
  if (m_top->image()) return m_top->image();
  if (index < 0 || index >= m_top->rootCount()) kvLeave(KV_ERR_RANGE);
  return m_top->object(m_top->rootIndex(index));
}

// The loader family ------------------------------------------------------------------

void loader_initialiseVtable(TkvOperation* table) {
  int32_t slot = 3;
  table[slot++] = op(&loader_loadBuffer);
  table[slot++] = op(&loader_loadNamed);
  table[slot++] = op(&loader_getRootCount);
  table[slot++] = op(&loader_getRoot);
  table[slot++] = op(&loader_getLoaderState);
}

extern "C" {

uint32_t loader_create(SkvHandle** out) {
  if (!out) return 14;
  return kvTrap([&] { return kvWrapHandle(new CkvLoader(), out); });
}

uint32_t loader_loadBuffer(SkvHandle* self, int32_t length, const uint8_t* data, int32_t budget) {
  CkvLoader* loader = loaderOf(self);
  if (!loader) return 0x1000E;
  // Taken before the call, since afterwards a load that fails now could not be told from one
  // refused because an earlier load had ended. Any other failure marks the loader as failed for
  // good.
  const int32_t before = loader->state();
  const uint32_t result = kvTrap([&] { loader->loadBufferL(length, data, budget); });
  // A second load is refused without spoiling the first.
  if (result != 0 && !(before >= CkvLoader::STATE_FINISHED && result == KV_RESULT_ILLEGAL_STATE))
    loader->setState(CkvLoader::STATE_FAILED);
  return result;
}

uint32_t loader_loadNamed(SkvHandle* self, const char* name, int32_t budget) {
  CkvLoader* loader = loaderOf(self);
  if (!loader) return 0x1000E;
  const int32_t before = loader->state();
  // A null name on an idle loader leaves too, so it also marks the loader as failed.
  const uint32_t result = kvTrap([&] { loader->loadNamedL(name, budget); });
  if (result != 0 && !(before >= CkvLoader::STATE_FINISHED && result == KV_RESULT_ILLEGAL_STATE))
    loader->setState(CkvLoader::STATE_FAILED);
  return result;
}

// Gives the count twice, as the answer and through outCount when that is not null. A handle
// without a loader counts as no roots.
int32_t loader_getRootCount(SkvHandle* self, int32_t* outCount) {
  CkvLoader* loader = loaderOf(self);
  const int32_t count = loader ? loader->rootCount() : 0;
  if (outCount) *outCount = count;
  return count;
}

uint32_t loader_getRoot(SkvHandle* self, int32_t index, SkvHandle** out) {
  if (!out) return 14;
  *out = nullptr;
  CkvLoader* loader = loaderOf(self);
  if (!loader) return 0x1000E;
  return kvTrap([&] {
    IkvSerializable* root = loader->rootL(index);
    return kvWrapHandle(root, out);
  });
}

int32_t loader_getLoaderState(SkvHandle* self) {
  CkvLoader* loader = loaderOf(self);
  return loader ? loader->state() : 0;
}

// Answers 0 even when no record was refused; the code in out then stays KV_ERR_NONE. The file name
// is not copied here, so it should be used while the loader still exists.
uint32_t loader_getFailure(SkvHandle* self, SkvLoadFailure* out) {
  if (!out) return 14;
  *out = SkvLoadFailure{KV_ERR_NONE, 0, 0, "", ""};
  CkvLoader* loader = loaderOf(self);
  if (!loader) return 0x1000E;
  if (const CkvResourceLoader* failed = loader->failedLoader()) {
    const SkvRecordFailure& record = failed->recordFailure();
    *out = SkvLoadFailure{record.code, record.recordType, record.objectIndex, record.note,
                          failed->name() ? failed->name() : ""};
  }
  return 0;
}
}

// The words of the load diagnostics -----------------------------------------------

namespace {

// What the public results of a load mean, for the debug log.
struct SResultText {
  uint32_t result;
  const char* text;
};
// The small negative entries are parser answers seen as unsigned results: -7 is stored and
// compared as 0xFFFFFFF9.
const SResultText kLoadResults[] = {
    {0x10000u, "a file cannot be opened"},
    {0x10001u, "out of memory"},
    {0x10007u, "a value out of range"},
    {0x10008u, "the scene data ended early"},
    {0x10009u, "a section length is inconsistent"},
    {0x1000Au, "invalid scene data"},
    {0x1000Cu, "illegal state"},
    {0x1000Du, "illegal argument"},
    {0x1000Eu, "null pointer"},
    {static_cast<uint32_t>(-7), "neither a scene file nor a PNG image"},
    {static_cast<uint32_t>(-8), "a section's payload was refused"},
    {static_cast<uint32_t>(-9), "a section's checksum does not match"},
    {static_cast<uint32_t>(-10), "a section was refused, the file ended inside one or a reference gave no object"},
    {static_cast<uint32_t>(-11), "data beyond the header's total file size"},
    {2u, "no memory for an external reference"},
    {259u, "an archive name without '!'"},
};

// Never null, so the text can go straight into a format string's %s.
const char* resultText(uint32_t result) {
  for (const SResultText& entry : kLoadResults)
    if (entry.result == result) return entry.text;
  return "unknown result";
}

// The classes of the object records, by type byte.
const char* recordClass(int32_t type) {
  // The position in the list is the type byte, 14 for "Mesh" for example, so a new name may only
  // go at the end. 255 lies outside the list and is handled on its own.
  static const char* const kNames[] = {"header",         "AnimationController", "AnimationTrack",
                                       "Appearance",     "Background",          "Camera",
                                       "CompositingMode", "Fog",                "PolygonMode",
                                       "Group",          "Image2D",             "TriangleStripArray",
                                       "Light",          "Material",            "Mesh",
                                       "MorphingMesh",   "SkinnedMesh",         "Texture2D",
                                       "Sprite3D",       "KeyframeSequence",    "VertexArray",
                                       "VertexBuffer",   "World",               "PlasmaImage",
                                       "Stageset",       "CompressedImage2D"};
  if (type >= 0 && type < static_cast<int32_t>(sizeof(kNames) / sizeof(kNames[0]))) return kNames[type];
  return type == 255 ? "external reference" : "unknown";
}

}  // namespace

extern "C" {
// Shows the result both signed and in hex, so a parser answer can be read as -7 and a public one
// as 0x1000A. Text that is too long is cut to the capacity and still terminated.
void loader_describeResult(uint32_t result, char* out, size_t capacity) {
  if (!out || capacity == 0) return;
  std::snprintf(out, capacity, "the Loader answered %d (0x%X: %s)", static_cast<int32_t>(result), result,
                resultText(result));
}

// Answers 1 when it wrote a sentence and 0 when there is no refused record; in that case a usable
// buffer holds an empty string.
int32_t loader_describeFailure(SkvHandle* self, char* out, size_t capacity) {
  if (!out || capacity == 0) return 0;
  out[0] = 0;
  SkvLoadFailure failure;
  if (loader_getFailure(self, &failure) != 0 || failure.code == KV_ERR_NONE) return 0;
  // The words " of " and ": " appear only when a file name or note follows. The record's code is
  // an internal one and has to go through kvMapResult before resultText can find it.
  std::snprintf(out, capacity, "object %d%s%s, a %s record, was refused with %d (%s)%s%s",
                static_cast<int>(failure.objectIndex), *failure.file ? " of " : "", failure.file,
                recordClass(failure.recordType), static_cast<int>(failure.code),
                resultText(kvMapResult(failure.code)), *failure.note ? ": " : "", failure.note);
  return 1;
}
}
