// The hash that turns an object's name into its user id, and the name hash it is
// made from (also the archive table's hash of a member name). A plain header so
// that the build-machine tools (the content converter, the archive writer) give
// names the very values the engine looks up, without linking the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// h = h * 1664525 + c + 1013904223 over the bytes from the last to the first.
inline uint32_t velmorNameHash(const char* name, size_t length) {
  uint32_t h = 0;
  for (size_t i = length; i-- > 0;) h = h * 1664525u + static_cast<uint8_t>(name[i]) + 1013904223u;
  return h;
}

inline int32_t velmorUserIdHash(const char* name) {
  if (!name) return 0;
  const uint32_t h = velmorNameHash(name, std::strlen(name));
  // The absolute value of the signed word, taken in unsigned arithmetic so that
  // the smallest int has one too.
  const uint32_t magnitude = (h & 0x80000000u) ? 0u - h : h;
  return static_cast<int32_t>(magnitude & 0x3FFFFFFFu);
}
