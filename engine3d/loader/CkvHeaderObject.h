// The header object of section 0.
#pragma once

#include "engine3d/runtime/CkvArray.h"

class CkvHeaderObject : public IkvSerializable {
public:
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  int32_t getClassID() const override { return 0; }

  bool hasExternalReferences() const { return m_hasExternalReferences; }
  uint32_t totalFileSize() const { return m_totalFileSize; }
  uint32_t approximateContentSize() const { return m_approximateContentSize; }
  void setAuthoringField(int32_t length, const char* bytes);
  // Copies the field when a buffer is given; answers its length.
  int32_t getAuthoringField(char* buffer) const;

private:
  bool m_hasExternalReferences = false;
  uint32_t m_totalFileSize = 0;
  uint32_t m_approximateContentSize = 0;
  CkvArray<char> m_authoringField;
};
