// An external reference: the URI of another file whose root stands in its place.
#pragma once

#include "engine3d/runtime/CkvArray.h"

class CkvXREF : public IkvSerializable {
public:
  ~CkvXREF() override;
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  int32_t getClassID() const override { return 255; }

  // The URI's length; the URI is copied when a buffer is given and length is enough.
  int32_t getURI(int32_t length, char* buffer) const;
  void set(CkvRefCount* object, int32_t value, int32_t uriLength, const char* uri);

private:
  CkvArray<char> m_uri;
  CkvRefCount* m_object = nullptr;
  int32_t m_value = 0;
};
