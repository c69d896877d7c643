// The hash that turns an object's name into its user id. A plain header so that
// the build-machine tools (the content converter) give names the very ids the
// engine's GenerateUserID looks up, without linking the engine.
#pragma once

#include <cstdint>
#include <cstring>

inline int32_t velmorUserIdHash(const char* name) {
  if (!name) return 0;
  uint32_t h = 0;
  for (size_t i = std::strlen(name); i-- > 0;) h = h * 1664525u + static_cast<uint8_t>(name[i]) + 1013904223u;
  // The absolute value of the signed word, taken in unsigned arithmetic so that
  // the smallest int has one too.
  const uint32_t magnitude = (h & 0x80000000u) ? 0u - h : h;
  return static_cast<int32_t>(magnitude & 0x3FFFFFFFu);
}
