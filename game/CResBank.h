#pragma once
// A bank of resources loaded a few per frame, so that a loading screen can show
// progress. A bank is listed by a key-set resource of the pack (a bank id of kind
// 5, 0x0500xxxx) or by an array of resource keys. The root node, the game scene
// and the hunt scene each embed one; a loading screen steps it.
#include <cstdint>

class CKeysetResource;

class CResBank {
public:
    enum eState { RESBANK_STATE_EMPTY = 0, RESBANK_STATE_LOADING = 1, RESBANK_STATE_FAILED = 2, RESBANK_STATE_DONE = 3 };
    // Loads of one update.
    static constexpr int kLoadsPerUpdate = 5;
    // Images of these ids are magnified with the nearest filter when a bank loads
    // them (the menu frame's pieces, drawn edge to edge); all others linearly.
    static constexpr int kNearestFilterCount = 17;
    static const uint32_t kNearestFilterBankIds[kNearestFilterCount];

    CResBank() {}
    ~CResBank();
    CResBank(const CResBank&) = delete;
    CResBank& operator=(const CResBank&) = delete;

    // The bank's key set from the pack; failed when the pack has none.
    void Create(uint32_t bankId);
    // The keys of the array (copied); failed for more keys than a key set holds.
    void Create(const uint32_t* keys, int n);
    // Up to five loads while loading; after the last key the statistics are
    // submitted and the bank is done. A load that fails leaves the bank failed,
    // with what it loaded so far still held.
    void HandleUpdate(int ms);

    int GetState() const { return m_state; }
    // The keys loaded.
    uint32_t GetIdx() const { return m_idx; }
    uint32_t GetCount() const { return m_count; }
    uint32_t GetBankId() const { return m_bankId; }
    // 100 unless loading; then the share loaded.
    int GetProgressPercent() const;
    // Gives back every resource the bank loaded and its key set; empty again.
    void Release();

    static bool IsNearestFilterId(uint32_t key);

private:
    uint32_t m_bankId = 0;
    CKeysetResource* m_pKeySet = nullptr;
    uint32_t m_idx = 0;
    uint32_t m_count = 0;
    int m_state = RESBANK_STATE_EMPTY;
    // Only for a bank made from an array: the key set's bytes, and the key set,
    // which the bank then owns.
    unsigned char* m_pBuffer = nullptr;
};
