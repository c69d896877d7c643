/*
 * Stores an external reference's URI: readFrom fills it from the record body, and
 * CkvSerializeObjectsIn::pendingURI later fetches it through getURI.
 */
#include "engine3d/loader/CkvXREF.h"

#include <cstring>

#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"

CkvXREF::~CkvXREF() { kvReleaseRef(m_object); }

void CkvXREF::readFrom(CkvSerializeBufferObjectsIn* in) { in->readString(m_uri); }

int32_t CkvXREF::getURI(int32_t length, char* buffer) const {
  const int32_t uriLength = m_uri.count();
  // Copies exactly uriLength bytes and adds no terminator, so the caller must use the returned
  // length.
  if (buffer && length >= uriLength && uriLength > 0)
    std::memcpy(buffer, m_uri.data(), static_cast<size_t>(uriLength));
  return uriLength;
}

void CkvXREF::set(CkvRefCount* object, int32_t value, int32_t uriLength, const char* uri) {
  kvAssignRef(m_object, object);
  m_value = value;
  m_uri.resizeExact(uriLength);
  if (uriLength > 0) std::memcpy(m_uri.data(), uri, static_cast<size_t>(uriLength));
}
