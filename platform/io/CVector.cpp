/*
 * Stores word-sized values in one heap block and reports failures as result codes. Add, Remove,
 * EnsureCapacity, SetSize and TrimToSize go through AdjustVectorCapacity before they touch the
 * values or the size, so a failed allocation leaves both unchanged. Pointers taken from the array
 * go stale whenever that step replaces the block, which trimming does and removal can do.
 */
#include "platform/io/CVector.h"

#include "platform/core/np_memory.h"

#include <climits>

namespace {
const int kMinCapacity = 10;
const int kMaxSlots = INT_MAX / static_cast<int>(sizeof(CVector::Value));
}  // namespace

CVector::CVector() : CClass(kClassId), m_pValues(nullptr), m_size(0), m_capacity(0) {}

CVector::~CVector() {
    np_free(m_pValues);
    m_pValues = nullptr;
    m_size = 0;
    m_capacity = 0;
}

int CVector::AdjustVectorCapacity(int n, bool trim) {
    int target;
    if (trim) {
        if (n == 0) {
            np_free(m_pValues);
            m_pValues = nullptr;
            m_capacity = 0;
            return RESULT_OK;
        }
        target = n;
    } else {
        // Testing against half the limit first keeps the doubling below from overflowing an int.
        if (n > kMaxSlots / 2)
            return RESULT_OUT_OF_MEMORY;
        // Room is asked for twice over: five values need 10 slots, while a sixth asks for 12 and
        // so replaces a 10-slot block.
        target = n * 2 > kMinCapacity ? n * 2 : kMinCapacity;
        if (m_capacity >= target)
            return RESULT_OK;
    }
    if (target > kMaxSlots)
        return RESULT_OUT_OF_MEMORY;
    // The old block is freed only after the new one is filled, so a failure here loses nothing.
    Value* block = static_cast<Value*>(np_malloc(target * static_cast<int>(sizeof(Value))));
    if (!block)
        return RESULT_OUT_OF_MEMORY;
    const int keep = m_size < target ? m_size : target;
    if (keep > 0)
        np_memcpy(block, m_pValues, static_cast<size_t>(keep) * sizeof(Value));
    for (int i = keep; i < target; ++i)
        block[i] = 0;
    np_free(m_pValues);
    m_pValues = block;
    m_capacity = target;
    return RESULT_OK;
}

int CVector::Set(int index, Value value) {
    if (index < 0 || index >= m_size)
        return RESULT_INDEX_OUT_OF_RANGE;
    m_pValues[index] = value;
    return RESULT_OK;
}

int CVector::Get(int index, Value& out) const {
    if (index < 0 || index >= m_size)
        return RESULT_INDEX_OUT_OF_RANGE;
    out = m_pValues[index];
    return RESULT_OK;
}

int CVector::IndexOf(int start, Value value) const {
    for (int i = start > 0 ? start : 0; i < m_size; ++i) {
        if (m_pValues[i] == value)
            return i;
    }
    return -1;
}

int CVector::LastIndexOf(int start, Value value) const {
    // A start past the end is pulled back to the last value; a negative start or an empty vector
    // finds nothing.
    for (int i = start < m_size ? start : m_size - 1; i >= 0; --i) {
        if (m_pValues[i] == value)
            return i;
    }
    return -1;
}

int CVector::Add(int index, Value value) {
    if (index < 0 || index > m_size)
        return RESULT_INDEX_OUT_OF_RANGE;
    const int rc = AdjustVectorCapacity(m_size + 1, false);
    if (rc != RESULT_OK)
        return rc;
    // Moving from the end backwards reads each value before its slot is overwritten. An index
    // equal to the size moves nothing and appends.
    for (int i = m_size; i > index; --i)
        m_pValues[i] = m_pValues[i - 1];
    m_pValues[index] = value;
    ++m_size;
    return RESULT_OK;
}

// Even a removal can allocate: after a trim to 8 slots, dropping one value asks for 14.
int CVector::Remove(int index, Value& out) {
    if (index < 0 || index >= m_size)
        return RESULT_INDEX_OUT_OF_RANGE;
    // The capacity step comes before the values move, so that a failed
    // allocation leaves the vector exactly as it was instead of holding its last
    // value twice.
    const int rc = AdjustVectorCapacity(m_size - 1, false);
    if (rc != RESULT_OK)
        return rc;
    out = m_pValues[index];
    for (int i = index; i < m_size - 1; ++i)
        m_pValues[i] = m_pValues[i + 1];
    --m_size;
    return RESULT_OK;
}

int CVector::Remove(Value value) {
    const int index = IndexOf(0, value);
    if (index < 0)
        return RESULT_NOT_FOUND;
    Value removed = 0;
    return Remove(index, removed);
}

int CVector::EnsureCapacity(int n) {
    if (n < 0)
        return RESULT_NEGATIVE_CAPACITY;
    return AdjustVectorCapacity(n, false);
}

int CVector::SetSize(int n) {
    if (n < 0)
        return RESULT_NEGATIVE_CAPACITY;
    // Shrinking never gives memory back, and a size of 20 calls for at least 40 slots.
    const int rc = AdjustVectorCapacity(n, false);
    if (rc != RESULT_OK)
        return rc;
    // Slots uncovered by growing the size read as zero, not as values removed
    // or cleared earlier.
    for (int i = m_size; i < n; ++i)
        m_pValues[i] = 0;
    m_size = n;
    return RESULT_OK;
}
