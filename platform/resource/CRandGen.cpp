/*
 * Implements two generators that share no state. CRandGen keeps 624 words, refills them all at
 * once when they are used up and hands them out one by one, scrambled, through Generate, on which
 * GetRand and GetRandRange rest. CSyncRand copies a seed buffer and cuts it into samples from a
 * running bit position, starting over at its end; SetSeed must succeed before samples carry any
 * data.
 */
#include "platform/resource/CRandGen.h"

#include "platform/android/CStdUtil_Android.h"
#include "platform/core/np_memory.h"

namespace {
const int kShift = 397;
const uint32_t kMatrixA = 0x9908B0DFu;
const uint32_t kUpperMask = 0x80000000u;
const uint32_t kLowerMask = 0x7FFFFFFFu;
}  // namespace

CRandGen::CRandGen() : CSingleton(SINGLETON_RAND_GEN), m_index(kStateSize) {
    m_mag01[0] = 0;
    m_mag01[1] = kMatrixA;
    Seed(static_cast<uint32_t>(CStdUtil_Android::GetTimeSeconds()));
}

CRandGen::~CRandGen() {}

CRandGen* CRandGen::GetInstance() {
    CRandGen* gen = static_cast<CRandGen*>(CSingleton::GetFromSingletonTable(SINGLETON_RAND_GEN));
    if (!gen) gen = new CRandGen();
    return gen;
}

void CRandGen::Seed(uint32_t seed) {
    m_state[0] = seed;
    for (uint32_t i = 1; i < kStateSize; ++i)
        m_state[i] = 1812433253u * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + i;
    // Marks all words as used, so the next Generate refills the state first.
    m_index = kStateSize;
}

uint32_t CRandGen::Generate() {
    if (m_index >= kStateSize) {
        // The refill works in place and in ascending order: from k = 227 on, (k + 397) % 624
        // reaches words already renewed in this pass, and the sequence depends on that.
        for (int k = 0; k < kStateSize; ++k) {
            const uint32_t y = (m_state[k] & kUpperMask) | (m_state[(k + 1) % kStateSize] & kLowerMask);
            m_state[k] = m_state[(k + kShift) % kStateSize] ^ (y >> 1) ^ m_mag01[y & 1u];
        }
        m_index = 0;
    }
    uint32_t y = m_state[m_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

uint32_t CRandGen::GetRand(uint32_t n) { return Generate() % n; }

uint32_t CRandGen::GetRandRange(uint32_t lo, uint32_t hi) { return lo + Generate() % (hi - lo + 1u); }

CSyncRand::CSyncRand()
    : m_bitPos(0), m_totalBits(0), m_bitsPerSample(0), m_range(0), m_samplesLeft(0), m_pSeed(nullptr) {}

CSyncRand::~CSyncRand() { FreeSeed(); }

void CSyncRand::FreeSeed() {
    np_free(m_pSeed);
    m_pSeed = nullptr;
}

int CSyncRand::SetSeed(const unsigned char* bytes, unsigned char size, unsigned char bits) {
    FreeSeed();
    m_pSeed = static_cast<unsigned char*>(np_malloc(size));
    if (!m_pSeed) return 0;
    np_memcpy(m_pSeed, bytes, size);
    m_totalBits = m_samplesLeft = uint32_t(size) * 8u;
    m_bitsPerSample = bits;
    m_range = 1u << bits;
    m_bitPos = 0;
    return 1;
}

void CSyncRand::SetBitPos(uint32_t position) { m_bitPos = position; }

uint16_t CSyncRand::GetNextSample() {
    if (!m_pSeed || m_totalBits == 0) return 0;
    uint32_t need = m_bitsPerSample;
    uint32_t value = 0;
    uint16_t p = static_cast<uint16_t>(m_bitPos);
    while (need > 0) {
        // A position set past the seed wraps like the end of it, never reading beyond.
        if (p >= m_totalBits) p = 0;
        // A sample may straddle bytes: 5 bits from position 6 take the top 2 bits of byte 0 as
        // value bits 4 and 3, then the low 3 bits of byte 1.
        const uint32_t room = 8u - (p & 7u);
        const uint32_t n = room < need ? room : need;
        const uint32_t chunk = (uint32_t(m_pSeed[p >> 3]) >> (p & 7u)) & ((1u << n) - 1u);
        need -= n;
        value |= chunk << need;
        p = static_cast<uint16_t>(p + n);
    }
    m_bitPos = p;
    --m_samplesLeft;
    return static_cast<uint16_t>(value);
}

int16_t CSyncRand::GetValue(int16_t n) {
    if (n < 1) return 0;
    const uint32_t un = static_cast<uint32_t>(n);
    // Samples from limit * n up are drawn again: with range 8 and n 3 the limit is 2, so 6 and 7
    // are rejected and 0 to 5 give each remainder twice.
    const uint32_t limit = m_range / un;
    uint32_t sample;
    do {
        sample = GetNextSample();
    } while (sample / un == limit);
    return static_cast<int16_t>(sample % un);
}
