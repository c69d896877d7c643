// The engine's growable array. Elements are plain data: they are moved by block
// copies and never constructed or destroyed one by one.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine3d/runtime/CkvHeapObject.h"

class CkvArrayBase : public CkvHeapObject {
public:
  ~CkvArrayBase() override;

  int32_t count() const { return m_count; }
  int32_t capacity() const { return m_capacity; }

  // Capacity exactly n; the count becomes the smaller of count and n.
  void setCapacity(int32_t n);
  // Count exactly n, growing the capacity to exactly n when needed. New elements are zero.
  void resizeExact(int32_t n);
  // As resizeExact, but new elements are left unwritten: the caller overwrites them all.
  void resizeExactForOverwrite(int32_t n);
  // Count n, growing the capacity by kvNewCapacity. New elements are zero.
  void resize(int32_t n);
  void shrinkToFit();
  void clear() { m_count = 0; }
  // Removes element i, moving the later ones down.
  void removeAt(int32_t i);

protected:
  explicit CkvArrayBase(int32_t elementSize) : m_elements(nullptr), m_count(0), m_capacity(0), m_elementSize(elementSize) {}

  virtual void reallocate(int32_t newCapacity, int32_t keep);
  virtual void copy(const void* source, void* destination, int32_t n);
  virtual void* allocate(int32_t n);
  virtual void freeBlock(void* block);

  // Room for one more element at the end; answers its address.
  void* appendSlot() {
    if (m_count < m_capacity) return static_cast<char*>(m_elements) + static_cast<size_t>(m_count++) * m_elementSize;
    return appendSlotGrowing();
  }
  // appendSlot when the block is full.
  void* appendSlotGrowing();

  void* m_elements;
  int32_t m_count;
  int32_t m_capacity;
  int32_t m_elementSize;
};

template <class T> class CkvArray : public CkvArrayBase {
  static_assert(std::is_trivially_copyable<T>::value, "CkvArray holds plain data only");

public:
  CkvArray() : CkvArrayBase(static_cast<int32_t>(sizeof(T))) {}

  T* data() { return static_cast<T*>(m_elements); }
  const T* data() const { return static_cast<const T*>(m_elements); }
  T& operator[](int32_t i) { return data()[i]; }
  const T& operator[](int32_t i) const { return data()[i]; }
  T& last() { return data()[m_count - 1]; }

  void append(const T& value) {
    T copyOfValue = value;  // value may live in this array's block
    std::memcpy(appendSlot(), &copyOfValue, sizeof(T));
  }
  void removeLast() { --m_count; }
};

// A heap object holding an array used as a stack.
template <class T> class CkvStack : public CkvHeapObject {
public:
  void push(const T& value) { m_array.append(value); }
  T pop() {
    T value = m_array.last();
    m_array.removeLast();
    return value;
  }
  T& top() { return m_array.last(); }
  int32_t count() const { return m_array.count(); }
  T& operator[](int32_t i) { return m_array[i]; }
  void clear() { m_array.clear(); }

private:
  CkvArray<T> m_array;
};
