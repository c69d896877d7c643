#pragma once
// The game's growable array. It favours small size over speed: a full vector
// grows by its growth step (4), and every removal reallocates and copies. Elements
// are held by value; a vector of pointers does not own the pointees (see
// SAFE_DELETE_VECTOR). Nothing is reported: a failed allocation leaves the vector
// as it was.
#include "platform/core/np_memory.h"

#include <climits>
#include <new>

template <class T>
class Vector {
public:
    Vector() : m_count(0), m_capacity(0), m_growthStep(kDefaultGrowthStep), m_items(nullptr) {}

    Vector(const Vector& other) : m_count(0), m_capacity(0), m_growthStep(other.m_growthStep), m_items(nullptr) {
        copy_from(other);
    }

    Vector& operator=(const Vector& other) {
        if (this != &other) {
            free_all_items();
            m_count = 0;
            m_capacity = 0;
            m_growthStep = other.m_growthStep;
            copy_from(other);
        }
        return *this;
    }

    ~Vector() { free_all_items(); }

    int size() const { return m_count; }
    int capacity() const { return m_capacity; }
    int getGrowthStep() const { return m_growthStep; }
    void setGrowthStep(int step) { m_growthStep = step; }
    T* data() const { return m_items; }

    // No bound check: the caller keeps 0 <= index < size().
    T& elementAt(int index) { return m_items[index]; }
    const T& elementAt(int index) const { return m_items[index]; }
    T& operator[](int index) { return m_items[index]; }
    const T& operator[](int index) const { return m_items[index]; }
    T& lastElement() { return m_items[m_count - 1]; }
    const T& lastElement() const { return m_items[m_count - 1]; }

    void addElement(const T& value) {
        if (m_count != m_capacity) {
            new (&m_items[m_count]) T(value);
            ++m_count;
            return;
        }
        const int newCapacity = grown_capacity();
        T* block = allocate_items(newCapacity);
        if (!block)
            return;
        copy_items(block, m_items, m_count);
        // The value may be one of our own elements: copy it before the old block goes.
        new (&block[m_count]) T(value);
        free_all_items();
        m_items = block;
        m_capacity = newCapacity;
        ++m_count;
    }

    // An index outside 0..size() - 1 appends.
    void insertElementAt(const T& value, int index) {
        if (index < 0 || index >= m_count) {
            addElement(value);
            return;
        }
        if (m_count < m_capacity) {
            T copy(value);
            new (&m_items[m_count]) T(m_items[m_count - 1]);
            for (int i = m_count - 1; i > index; --i)
                m_items[i] = m_items[i - 1];
            m_items[index] = copy;
            ++m_count;
            return;
        }
        const int newCapacity = grown_capacity();
        T* block = allocate_items(newCapacity);
        if (!block)
            return;
        copy_items(block, m_items, index);
        new (&block[index]) T(value);
        copy_items(block + index + 1, m_items + index, m_count - index);
        free_all_items();
        m_items = block;
        m_capacity = newCapacity;
        ++m_count;
    }

    // An index outside 0..size() - 1 is ignored.
    void removeElementAt(int index) {
        if (index < 0 || index >= m_count)
            return;
        if (m_count == 1 && m_capacity == 1) {
            free_all_items();
            m_count = 0;
            m_capacity = 0;
            return;
        }
        T* block = allocate_items(m_capacity);
        if (!block)
            return;
        copy_items(block, m_items, index);
        copy_items(block + index, m_items + index + 1, m_count - index - 1);
        free_all_items();
        m_items = block;
        --m_count;
    }

    // Frees everything; the growth step stays.
    void removeAllElements() {
        free_all_items();
        m_count = 0;
        m_capacity = 0;
    }

    int indexOf(const T& value, int start = 0) const {
        if (start < 0 || start >= m_count)
            return -1;
        for (int i = start; i < m_count; ++i) {
            if (m_items[i] == value)
                return i;
        }
        return -1;
    }

    void setSize(int n) {
        if (n < 0 || n == m_count)
            return;
        if (n < m_count) {
            deallocate_items(n);
            m_count = n;
            return;
        }
        if (n <= m_capacity) {
            construct_items(m_items + m_count, n - m_count);
            m_count = n;
            return;
        }
        T* block = allocate_items(n);
        if (!block)
            return;
        copy_items(block, m_items, m_count);
        construct_items(block + m_count, n - m_count);
        free_all_items();
        m_items = block;
        m_count = n;
        m_capacity = n;
    }

    void ensureCapacity(int n) {
        if (m_capacity >= n)
            return;
        T* block = allocate_items(n);
        if (!block)
            return;
        copy_items(block, m_items, m_count);
        free_all_items();
        m_items = block;
        m_capacity = n;
    }

    static void copy_items(T* dst, const T* src, int n) {
        for (int i = 0; i < n; ++i)
            new (&dst[i]) T(src[i]);
    }

    static void construct_items(T* dst, int n) {
        for (int i = 0; i < n; ++i)
            new (&dst[i]) T();
    }

    void deallocate_items(int from) {
        if (!m_items || from < 0)
            return;
        for (int i = from; i < m_count; ++i)
            m_items[i].~T();
    }

    // Count and capacity are left as they are; the callers set them.
    void free_all_items() {
        if (!m_items)
            return;
        deallocate_items(0);
        np_free(m_items);
        m_items = nullptr;
    }

private:
    enum { kDefaultGrowthStep = 4 };

    // The capacity after one growth step; 0 (no growth) when the step would not add
    // room, so a zero or negative step can never let an element land past the block.
    int grown_capacity() const {
        if (m_growthStep <= 0 || m_capacity > INT_MAX - m_growthStep)
            return 0;
        return m_capacity + m_growthStep;
    }

    // Null for a block of no bytes, a size past the allocator's range, or no memory.
    static T* allocate_items(int n) {
        if (n <= 0 || static_cast<unsigned long>(n) > static_cast<unsigned long>(INT_MAX) / sizeof(T))
            return nullptr;
        return static_cast<T*>(np_malloc(static_cast<int>(n * sizeof(T))));
    }

    void copy_from(const Vector& other) {
        if (other.m_capacity == 0)
            return;
        T* block = allocate_items(other.m_capacity);
        if (!block)
            return;
        copy_items(block, other.m_items, other.m_count);
        m_items = block;
        m_count = other.m_count;
        m_capacity = other.m_capacity;
    }

    int m_count;
    int m_capacity;
    int m_growthStep;
    T* m_items;
};

// Deletes every non-null element of a vector of owned pointers, then empties it.
template <class T>
void SAFE_DELETE_VECTOR(Vector<T*>& v) {
    for (int i = 0; i < v.size(); ++i) {
        if (v.elementAt(i)) {
            delete v.elementAt(i);
            v.elementAt(i) = nullptr;
        }
    }
    v.removeAllElements();
}
