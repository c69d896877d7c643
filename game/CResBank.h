#pragma once
// The resource bank, reduced to what the resource-loading screen asks of it: the
// resources of a key set, loaded a few at a time from the frame update, with the
// progress and a failed state.
#include <cstdint>

class CResBank {
public:
    enum eState { RESBANK_STATE_IDLE = 0, RESBANK_STATE_LOADING = 1, RESBANK_STATE_FAILED = 2, RESBANK_STATE_DONE = 3 };

    CResBank() {}
    ~CResBank();
    CResBank(const CResBank&) = delete;
    CResBank& operator=(const CResBank&) = delete;

    // Takes the list of the key set's resources; failed when the key set is missing.
    void Create(uint32_t keySetId);
    // Loads the next resources of the list.
    void HandleUpdate(int ms);
    int GetState() const { return m_state; }
    // 0-100.
    int GetProgressPercent() const;
    // Releases the key set and every resource the bank loaded.
    void Release();

private:
    uint32_t m_keySetId = 0;
    uint32_t m_count = 0;
    uint32_t m_loaded = 0;
    const uint32_t* m_pKeys = nullptr;
    int m_state = RESBANK_STATE_IDLE;
};
