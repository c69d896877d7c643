#pragma once
// Registry handles: name handles (the key of a name with bit 31 set) and generated
// handles (a counter from 1 with bit 30 set), the counter kept by this singleton.
#include "platform/core/CSingleton.h"
#include "platform/core/CStringToKey.h"

#include <cstdint>

class CHandleFactory : public CSingleton {
public:
    static constexpr uint32_t kNameHandleBit = 0x80000000u;
    static constexpr uint32_t kCounterHandleBit = 0x40000000u;

    CHandleFactory();
    // Clears the application's cache of this object.
    ~CHandleFactory() override;

    // The application's cached factory, else the singleton table's, else a new
    // one; the result is cached. Null when there is no application or no memory.
    static CHandleFactory* GetInstance();

    // (++counter & 0x3FFFFFFF) | 0x40000000.
    uint32_t CreateHandle();

    // A generated handle from the application's factory; 0 when there is none.
    static uint32_t GetNewHandle();
    static constexpr uint32_t GetNameHandle(const char* name) {
        return CStringToKey(name, 0) | kNameHandleBit;
    }

    uint32_t m_counter = 0;
};
