#pragma once
// The framework's growable array of word-sized values (integers or pointers) with
// numeric result codes. Each slot holds a pointer on every target.
#include "platform/core/CClass.h"

#include <cstdint>

class CVector : public CClass {
public:
    static constexpr uint32_t kClassId = 0x36034282u;  // CStringToKey("CVector")

    typedef intptr_t Value;

    enum eResult {
        RESULT_OK = 0,
        RESULT_OUT_OF_MEMORY = 2,
        RESULT_NEGATIVE_CAPACITY = 3,
        RESULT_INDEX_OUT_OF_RANGE = 5,
        RESULT_NOT_FOUND = 6
    };

    CVector();
    ~CVector() override;

    int Size() const { return m_size; }
    int Capacity() const { return m_capacity; }
    int IsEmpty() const { return m_size == 0 ? 1 : 0; }
    Value* GetArrayPtr() const { return m_pValues; }

    // Size 0; the block and the capacity stay.
    void Clear() { m_size = 0; }
    int Set(int index, Value value);
    int Get(int index, Value& out) const;
    int IndexOf(int start, Value value) const;
    int IndexOf(Value value) const { return IndexOf(0, value); }
    int LastIndexOf(int start, Value value) const;
    int LastIndexOf(Value value) const { return LastIndexOf(m_size - 1, value); }
    int Add(int index, Value value);
    int Add(Value value) { return Add(m_size, value); }
    int Remove(int index, Value& out);
    int Remove(Value value);
    int EnsureCapacity(int n);
    int SetSize(int n);
    int TrimToSize() { return AdjustVectorCapacity(m_size, true); }

private:
    CVector(const CVector&) = delete;
    CVector& operator=(const CVector&) = delete;

    // With trim: exactly n slots (none for 0). Without: at least max(2n, 10).
    int AdjustVectorCapacity(int n, bool trim);

    Value* m_pValues;
    int32_t m_size;
    int32_t m_capacity;
};
