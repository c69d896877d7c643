#include "engine3d/runtime/CkvArray.h"

CkvArrayBase::~CkvArrayBase() {
  if (m_elements) freeBlock(m_elements);
}

void* CkvArrayBase::allocate(int32_t n) {
  // The byte count is formed in 64 bits so that a huge count cannot wrap into a small block.
  const uint64_t bytes = static_cast<uint64_t>(n) * static_cast<uint64_t>(m_elementSize);
  if (n < 0 || bytes > 0x7FFFFFFFu) kvLeave(KV_ERR_NO_MEMORY);
  return kvAllocL(static_cast<size_t>(bytes));
}

void CkvArrayBase::freeBlock(void* block) { kvFree(block); }

void CkvArrayBase::copy(const void* source, void* destination, int32_t n) {
  // The ranges may overlap (removeAt moves elements down within the block).
  const size_t bytes = static_cast<size_t>(n) * static_cast<size_t>(m_elementSize);
  if (bytes) std::memmove(destination, source, bytes);
}

// The copy cannot fail (elements are plain data), so the new block is installed
// only once it holds the kept elements and nothing can leak on the way.
void CkvArrayBase::reallocate(int32_t newCapacity, int32_t keep) {
  void* block = newCapacity > 0 ? allocate(newCapacity) : nullptr;
  if (keep > 0) copy(m_elements, block, keep);
  if (m_elements) freeBlock(m_elements);
  m_elements = block;
  m_capacity = newCapacity;
}

void CkvArrayBase::setCapacity(int32_t n) {
  if (n < 0) kvLeave(KV_ERR_RANGE);
  if (n == m_capacity) return;
  const int32_t keep = m_count < n ? m_count : n;
  reallocate(n, keep);
  m_count = keep;
}

void CkvArrayBase::resizeExact(int32_t n) {
  if (n < 0) kvLeave(KV_ERR_RANGE);
  if (n > m_capacity) reallocate(n, m_count);
  if (n > m_count)
    std::memset(static_cast<char*>(m_elements) + static_cast<size_t>(m_count) * m_elementSize, 0,
                static_cast<size_t>(n - m_count) * m_elementSize);
  m_count = n;
}

void CkvArrayBase::resizeExactForOverwrite(int32_t n) {
  if (n < 0) kvLeave(KV_ERR_RANGE);
  if (n > m_capacity) reallocate(n, m_count);
  m_count = n;
}

void CkvArrayBase::resize(int32_t n) {
  if (n < 0) kvLeave(KV_ERR_RANGE);
  if (n > m_capacity) reallocate(kvNewCapacity(n, m_capacity), m_count);
  if (n > m_count)
    std::memset(static_cast<char*>(m_elements) + static_cast<size_t>(m_count) * m_elementSize, 0,
                static_cast<size_t>(n - m_count) * m_elementSize);
  m_count = n;
}

void CkvArrayBase::shrinkToFit() {
  if (m_capacity != m_count) reallocate(m_count, m_count);
}

void CkvArrayBase::removeAt(int32_t i) {
  if (i < 0 || i >= m_count) kvLeave(KV_ERR_RANGE);
  char* base = static_cast<char*>(m_elements);
  copy(base + static_cast<size_t>(i + 1) * m_elementSize, base + static_cast<size_t>(i) * m_elementSize,
       m_count - i - 1);
  --m_count;
}

void* CkvArrayBase::appendSlotGrowing() {
  if (m_count == m_capacity) {
    if (m_count == 0x7FFFFFFF) kvLeave(KV_ERR_NO_MEMORY);
    reallocate(kvNewCapacity(m_count + 1, m_capacity), m_count);
  }
  return static_cast<char*>(m_elements) + static_cast<size_t>(m_count++) * m_elementSize;
}
