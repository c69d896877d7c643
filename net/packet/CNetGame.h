#pragma once
// Game sessions over the packet protocol: join, bail out, room status, and
// posting and getting the session's data.
#include "net/packet/CNetAPI.h"

#include <cstdint>

enum {
    VMP_GAME_JOIN = 128,
    VMP_GAME_BAIL_OUT = 131,
    VMP_GAME_ROOMS_STATUS = 135,
    VMP_GAME_POST = 136,
    VMP_GAME_GET = 137
};

struct RoomStatusInfo {
    uint32_t value1 = 0;
    // Bit 15 and bits 0-1 of the field.
    uint16_t flags = 0;
    uint32_t value2 = 0;
    CNetBlock block1;
    CNetBlock block2;
};

class CNetGameData : public CNetData {
public:
    ~CNetGameData() override { delete[] m_pRooms; }

    int Parse(CInputStream& in);

    // Join.
    uint8_t m_joinByte1 = 0;
    uint8_t m_joinByte2 = 0;
    uint32_t m_joinValue = 0;
    CNetBlock m_joinData;
    // Bail out.
    unsigned char m_bailedOut = 0;
    // Rooms status.
    int m_roomCount = 0;
    RoomStatusInfo* m_pRooms = nullptr;
    // Post and get: the room status (1 to 3, else 0) and the two blocks.
    int m_roomStatus = 0;
    CNetBlock m_data1;
    CNetBlock m_data2;
};

class CNetGame : public CNetAPI {
public:
    CNetData* CreateDataInstance() override;
    int ParseResponseData(CInputStream& in) override;

    int Join(uint32_t a, uint32_t b, bool flag, const unsigned char* data, uint32_t length);
    int BailOut(uint32_t a, uint32_t b);
    int GetRoomsStatus(uint32_t a, uint16_t b);
    int Post(uint32_t a, uint32_t b, uint32_t c, const unsigned char* data1, uint16_t length1,
             const unsigned char* data2, uint16_t length2);
    int Get(uint32_t a, uint32_t b, bool flag);
};
