/*
 * Reads the header object from the section data in stored order and keeps its authoring text as
 * counted characters.
 */
#include "engine3d/loader/CkvHeaderObject.h"

#include <cstring>

#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"

void CkvHeaderObject::readFrom(CkvSerializeBufferObjectsIn* in) {
  const uint8_t major = in->readByte();
  const uint8_t minor = in->readByte();
  // Only version 1.0 is accepted; anything else leaves before a field is changed.
  if (major != 1 || minor != 0) kvLeave(KV_ERR_INVALID_DATA);
  m_hasExternalReferences = in->readBoolean();
  m_totalFileSize = in->readUInt32();
  m_approximateContentSize = in->readUInt32();
  in->readString(m_authoringField);
}

void CkvHeaderObject::setAuthoringField(int32_t length, const char* bytes) {
  m_authoringField.resizeExact(length);
  if (length > 0) std::memcpy(m_authoringField.data(), bytes, static_cast<size_t>(length));
}

// Adds no terminator: a caller asks for the length with a null buffer first, then passes one at
// least that large.
int32_t CkvHeaderObject::getAuthoringField(char* buffer) const {
  const int32_t length = m_authoringField.count();
  if (buffer && length > 0) std::memcpy(buffer, m_authoringField.data(), static_cast<size_t>(length));
  return length;
}
