// The two 12-byte identifiers a scene file may start with.
#pragma once

#include <cstdint>

class CkvFileHeader {
public:
  static constexpr int32_t LENGTH = 12;
  constexpr explicit CkvFileHeader(const uint8_t* bytes) : m_bytes(bytes) {}
  const uint8_t* bytes() const { return m_bytes; }
  int32_t length() const { return LENGTH; }

private:
  const uint8_t* m_bytes;
};

// The file format's standard identifier.
extern const CkvFileHeader CkvFileHeaderM3G;
// The engine's own: "VELMOR" between BB and AB, then CR LF ^Z LF.
extern const CkvFileHeader CkvFileHeaderVLM;
