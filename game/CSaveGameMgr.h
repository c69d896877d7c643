#pragma once
// The learn-to-play answer, kept in "savetv7k.dat". Its damaged flag is what the
// intro's notice about a corrupt save looks at.
#include "game/CGameRecord.h"

class CSaveGameMgr : public CGameRecord {
public:
    enum { kImageSize = 8, OFFSET_STATE = 4 };
    // Learn-to-play states.
    enum { STATE_NEVER_ASKED = 0, STATE_ANSWERED = 1, STATE_ASK_LATER = 2 };
    static const char kFileName[];

    CSaveGameMgr();

    static CSaveGameMgr* GetInstance();

    int Read();
    int Write();
    void Reset();

    int GetState() const { return static_cast<int>(GetU32(m_image, OFFSET_STATE)); }
    void SetState(int state) { PutU32(m_image, OFFSET_STATE, static_cast<uint32_t>(state)); }

    const unsigned char* GetImage() const { return m_image; }

private:
    unsigned char m_image[kImageSize] = {};
};
