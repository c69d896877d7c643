#include "engine3d/loader/CkvSerializeObjectsIn.h"

#include <cstdio>

#include "engine3d/loader/CkvHeaderObject.h"
#include "engine3d/loader/CkvXREF.h"
#include "engine3d/runtime/CkvEngineContext.h"
#include "engine3d/runtime/CkvObjectFactory.h"

namespace {
constexpr int32_t KV_TABLE_FIRST_RESERVE = 32;
constexpr uint8_t KV_TYPE_HEADER = 0;
constexpr uint8_t KV_TYPE_FIRST_ENGINE = 23;  // 23-25 only with the extension flag
constexpr uint8_t KV_TYPE_PAST_ENGINE = 26;
constexpr uint8_t KV_TYPE_XREF = 255;
}  // namespace

CkvSerializeObjectsIn::CkvSerializeObjectsIn()
    : m_recordState(RECORD_TYPE), m_recordLength(0), m_recordType(0), m_body(nullptr),
      m_header(nullptr) {
  m_failure.code = KV_ERR_NONE;
  m_failure.recordType = 0;
  m_failure.objectIndex = 0;
  m_failure.note[0] = 0;
}

CkvSerializeObjectsIn::~CkvSerializeObjectsIn() {
  for (int32_t i = 0; i < m_objects.count(); ++i)
    if (m_objects[i]) m_objects[i]->release();
  delete m_header;
  delete m_body;
}

bool CkvSerializeObjectsIn::beginSection() {
  if (m_recordState != RECORD_TYPE) return false;
  if (m_objects.capacity() == 0) {
    m_objects.setCapacity(KV_TABLE_FIRST_RESERVE);
    m_referenced.setCapacity(KV_TABLE_FIRST_RESERVE);
    m_objects.append(nullptr);
    m_referenced.append(true);
  }
  return true;
}

bool CkvSerializeObjectsIn::endSection() { return m_pending.count() > 0; }

bool CkvSerializeObjectsIn::endOfFile() {
  if (m_recordState != RECORD_TYPE) return false;
  m_roots.clear();
  for (int32_t i = 1; i < m_referenced.count(); ++i)
    if (!m_referenced[i]) m_roots.append(i);
  return true;
}

bool CkvSerializeObjectsIn::acceptDecompressed(const uint8_t* bytes, int32_t n) {
  int32_t i = 0;
  while (i < n) {
    if (m_recordState == RECORD_TYPE && n - i >= RECORD_BODY) {
      // A whole record header in the block: the type and the length at once.
      m_recordType = bytes[i];
      m_recordLength = CkvSerializeBufferObjectsIn::le32(bytes + i + 1);
      i += RECORD_BODY;
      m_recordState = RECORD_BODY;
      if (!startBody()) return false;
    } else if (m_recordState == RECORD_TYPE) {
      m_recordType = bytes[i++];
      m_recordLength = 0;
      m_recordState = RECORD_LENGTH;
    } else if (m_recordState < RECORD_BODY) {
      m_recordLength |= static_cast<uint32_t>(bytes[i++]) << (8 * (m_recordState - RECORD_LENGTH));
      if (++m_recordState == RECORD_BODY && !startBody()) return false;
    } else {
      // The body is read before this call returns, so a whole one is read in place.
      i += static_cast<int32_t>(m_body->fillInPlace(bytes + i, static_cast<uint32_t>(n - i)));
    }
    if (m_recordState == RECORD_BODY && m_body->complete()) {
      m_recordState = RECORD_TYPE;
      if (!dispatch()) return false;
    }
  }
  addDelivered(static_cast<uint32_t>(n));
  return true;
}

bool CkvSerializeObjectsIn::startBody() {
  // A record that cannot fit its section is refused; one that only runs past
  // what is left of it ends the section inside a record. The body's room grows
  // with the bytes that arrive, never with what the length claims.
  if (m_recordLength >= uncompressedLength()) return false;
  if (!m_body) m_body = new CkvSerializeBufferObjectsIn();
  const bool ordinary = m_recordType != KV_TYPE_HEADER;
  m_body->reset(m_recordLength, &m_objects, &m_referenced, ordinary ? m_objects.count() : 0);
  return true;
}

bool CkvSerializeObjectsIn::dispatch() {
  const int32_t index = m_objects.count();
  const int32_t code = kvTrapInternal([this] { dispatchL(); });
  if (code == KV_ERR_NONE) return true;
  // The parser turns the refusal into a payload error; the record's own code
  // and note are kept for whoever has to find out what in the file was wrong.
  if (m_failure.code == KV_ERR_NONE) {
    m_failure.code = code;
    m_failure.recordType = m_recordType;
    m_failure.objectIndex = index;
    std::snprintf(m_failure.note, sizeof(m_failure.note), "%s", m_body->failureNote());
  }
  // Out of memory ends the load as such, not as a refused payload.
  if (code == KV_ERR_NO_MEMORY) kvContext()->m_lastError = code;
  return false;
}

void CkvSerializeObjectsIn::appendObject(IkvSerializable* object) {
  kvCleanupPush(object);
  m_objects.append(nullptr);
  m_referenced.append(false);
  object->addRef();
  m_objects.last() = object;
  kvCleanupPop(object);
}

void CkvSerializeObjectsIn::dispatchL() {
  const uint8_t type = m_recordType;
  if (sectionIndex() == 0) {
    if (type != KV_TYPE_HEADER || m_header) kvLeave(KV_ERR_INVALID_DATA);
    m_header = new CkvHeaderObject();
    m_objects.append(nullptr);
    m_referenced.append(true);
    m_header->readFrom(m_body);
    if (m_body->position() != m_body->length()) kvLeave(KV_ERR_INVALID_DATA);
    setByteLimit(m_header->totalFileSize());
    return;
  }

  // The object's own table index; it cannot reference itself or anything later.
  const int32_t index = m_objects.count();
  IkvSerializable* object = nullptr;
  if (sectionIndex() == 1 && m_header && m_header->hasExternalReferences()) {
    if (type != KV_TYPE_XREF) kvLeave(KV_ERR_INVALID_DATA);
    object = kvFactoryCreate(KV_CLASS_XREF);
    if (!object) kvLeave(KV_ERR_ILLEGAL_STATE);
    appendObject(object);
    m_pending.append(index);
  } else {
    const bool listed = type > 0 && (type < KV_TYPE_FIRST_ENGINE || (type < KV_TYPE_PAST_ENGINE && extensions()));
    if (!listed || m_pending.count() > 0) kvLeave(KV_ERR_INVALID_DATA);
    object = kvFactoryCreate(type);
    if (!object) kvLeave(KV_ERR_INVALID_DATA);
    appendObject(object);
  }
  object->readFrom(m_body);
  if (m_body->position() != m_body->length()) kvLeave(KV_ERR_INVALID_DATA);
}

int32_t CkvSerializeObjectsIn::pendingReference() const {
  return m_pending.count() > 0 ? m_pending[m_pending.count() - 1] : -1;
}

int32_t CkvSerializeObjectsIn::pendingURI(int32_t length, char* buffer) const {
  const int32_t index = pendingReference();
  if (index < 0) return 0;
  return static_cast<CkvXREF*>(m_objects[index])->getURI(length, buffer);
}

void CkvSerializeObjectsIn::resolvePending(IkvSerializable* loaded) {
  const int32_t index = pendingReference();
  if (index < 0) return;
  IkvSerializable* xref = m_objects[index];
  if (loaded) loaded->addRef();
  m_objects[index] = loaded;
  m_pending.removeLast();
  if (xref) xref->release();
}
