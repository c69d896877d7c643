#pragma once
// Root of the framework's classes: a virtual destructor and the 32-bit class id,
// the CStringToKey of the class name. Every framework object is allocated through
// the module allocator; a failed allocation makes the new-expression give null.
#include "platform/core/CStringToKey.h"
#include "platform/core/np_memory.h"

#include <cstddef>
#include <cstdint>
#include <new>

class CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("CClass", 0);

    CClass() : m_classId(kClassId) {}
    explicit CClass(uint32_t classId) : m_classId(classId) {}
    virtual ~CClass() {}

    uint32_t GetClassId() const { return m_classId; }

    static void* operator new(size_t size) noexcept { return Allocate(size); }
    static void* operator new[](size_t size) noexcept { return Allocate(size); }
    static void operator delete(void* block) noexcept { np_free(block); }
    static void operator delete[](void* block) noexcept { np_free(block); }
    // Building an object in a block it was handed (a pool block).
    static void* operator new(size_t, void* block) noexcept { return block; }
    static void operator delete(void*, void*) noexcept {}

protected:
    uint32_t m_classId;

private:
    // The allocator counts in int; a larger request fails rather than wraps.
    static void* Allocate(size_t size) noexcept {
        return size > 0x7FFFFFFFu ? nullptr : np_malloc(static_cast<int>(size));
    }
};
