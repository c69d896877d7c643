#pragma once
// The client's identity and connection settings, shared by the packet protocol
// and the HTTP transport (which reads only the two time-outs). Twelve slots; the
// key text is a pointer, so its slot is pointer-sized.
#include <cstdint>

struct VmpDeviceInfo {
    int32_t idWord = 0;
    int32_t idByte1 = 0;
    int32_t idByte2 = 0;
    int32_t idByte3 = 0;
    int32_t idWord2 = 0;
    int32_t idByte4 = 0;
    int32_t ioTimeout = 0;       // ms, each send and receive
    int32_t connectTimeout = 0;  // ms
    const char* keyText = nullptr;
    int32_t flagA = 0;
    int32_t flagBits = 0;
    int32_t flagB = 0;
};
