#include "math/CMatrix4dh.h"

#include "platform/core/np_memory.h"

namespace {
const int32_t kOne = 0x10000;
}

CMatrix4dh::CMatrix4dh(int32_t x0, int32_t x1, int32_t x2, int32_t y0, int32_t y1, int32_t y2,
                       int32_t z0, int32_t z1, int32_t z2, int32_t t0, int32_t t1, int32_t t2,
                       short p)
    : enable(p != 0 ? 1 : 0), counter(0), period(static_cast<uint16_t>(p))
{
    e[0] = x0; e[1] = x1; e[2] = x2; e[3] = 0;
    e[4] = y0; e[5] = y1; e[6] = y2; e[7] = 0;
    e[8] = z0; e[9] = z1; e[10] = z2; e[11] = 0;
    e[12] = t0; e[13] = t1; e[14] = t2; e[15] = kOne;
}

CMatrix4dh::CMatrix4dh(const int* words)
{
    np_memcpy(this, words, sizeof(CMatrix4dh));
}

CMatrix4dh& CMatrix4dh::LoadIdentity()
{
    for (int i = 0; i < 16; ++i)
        e[i] = (i % 5 == 0) ? kOne : 0;
    counter = 0;
    return *this;
}
