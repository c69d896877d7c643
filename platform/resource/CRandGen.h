#pragma once
// Random numbers: the application's MT19937 generator singleton, and a
// deterministic source of small values read bit by bit from a seed buffer.
#include "platform/core/CSingleton.h"

#include <cstdint>

class CRandGen : public CSingleton {
public:
    enum { kStateSize = 624 };

    // Enters the singleton table and seeds from the wall clock (whole seconds), so
    // two generators made in the same second give the same sequence.
    CRandGen();
    ~CRandGen() override;

    // The table's generator, created when absent.
    static CRandGen* GetInstance();

    void Seed(uint32_t seed);
    uint32_t Generate();
    // 0 to n - 1; the caller passes n >= 1.
    uint32_t GetRand(uint32_t n);
    // lo to hi inclusive; the caller passes lo <= hi.
    uint32_t GetRandRange(uint32_t lo, uint32_t hi);

private:
    int32_t m_index;
    uint32_t m_mag01[2];
    uint32_t m_state[kStateSize];
};

// The same seed always yields the same sequence of samples.
class CSyncRand {
public:
    CSyncRand();
    virtual ~CSyncRand();

    // Copies size bytes of seed; samples are bits wide. 0 (and no seed) when the
    // copy cannot be allocated.
    int SetSeed(const unsigned char* bytes, unsigned char size, unsigned char bits);
    void SetBitPos(uint32_t position);
    // The next sample, 0 to range - 1; the first bits taken are its high bits.
    uint16_t GetNextSample();
    // 0 to n - 1 without modulo bias; the caller passes 1 <= n <= range.
    int16_t GetValue(int16_t n);
    void FreeSeed();

private:
    CSyncRand(const CSyncRand&) = delete;
    CSyncRand& operator=(const CSyncRand&) = delete;

    uint32_t m_bitPos;
    uint32_t m_totalBits;
    uint32_t m_bitsPerSample;
    uint32_t m_range;
    uint32_t m_samplesLeft;
    unsigned char* m_pSeed;
};
