/*
 * CNetRoom builds the requests and CNetRoomData holds one parsed reply. Which fields are filled
 * depends on the response type, given as numbers beside the fields; the others keep their
 * defaults. The variants by type and by id wrap a common method and differ only in the last flag
 * they pass.
 */
#pragma once
// Rooms over the packet protocol: summaries, a room by type or id, room types,
// leaving a room, and a room with a given opponent.
#include "net/packet/CNetAPI.h"

#include <cstdint>

// Codes 117 to 120 serve as both request and response type; 121 is only parsed and 132 only sent.
enum {
    VMP_ROOM_SUMMARY = 117,
    VMP_ROOM_GET = 118,
    VMP_ROOM_TYPES = 119,
    VMP_ROOM_EXIT = 120,
    VMP_ROOM_OPPONENT_INFO = 121,
    VMP_ROOM_WITH_OPPONENT = 132
};

struct RoomSummaryInfo {
    uint32_t id = 0;
    uint16_t value1 = 0;
    uint16_t value2 = 0;
};

// Owns name and frees it on destruction. A plain copy would free the same text twice, so records
// should stay in their array.
struct RoomTypeInfo {
    uint32_t id = 0;
    char* name = nullptr;
    ~RoomTypeInfo();
};

class CNetRoomData : public CNetData {
public:
    ~CNetRoomData() override;

    int Parse(CInputStream& in);

    uint32_t m_value = 0;  // 117, 118, 121
    int m_summaryCount = 0;
    RoomSummaryInfo* m_pSummaries = nullptr;
    uint8_t m_roomByte = 0;     // 118
    unsigned char m_flag = 0;   // 118, 120: bit 0
    int m_typeCount = 0;
    RoomTypeInfo* m_pTypes = nullptr;
    uint16_t m_value16 = 0;  // 121
};

class CNetRoom : public CNetAPI {
public:
    CNetData* CreateDataInstance() override;
    int ParseResponseData(CInputStream& in) override;

    int GetSummary(uint32_t a, uint32_t b, bool flag);
    int GetRoom(uint32_t a, uint32_t b, bool flag1, bool flag2, bool flag3);
    int GetRoomByType(uint32_t a, uint32_t b, bool flag1, bool flag2) { return GetRoom(a, b, flag1, flag2, true); }
    int GetRoomById(uint32_t a, uint32_t b, bool flag1, bool flag2) { return GetRoom(a, b, flag1, flag2, false); }
    int GetRoomTypes(uint32_t a);
    int ExitRoom(uint32_t a, uint32_t b);
    // The byte flags are not sent.
    int GetRoomWithOpponent(uint32_t a, uint32_t b, uint32_t c, unsigned char f1, unsigned char f2, unsigned char f3);
    int GetRoomWithOpponentByType(uint32_t a, uint32_t b, uint32_t c, unsigned char f1, unsigned char f2) {
        return GetRoomWithOpponent(a, b, c, f1, f2, 1);
    }
    int GetRoomWithOpponentById(uint32_t a, uint32_t b, uint32_t c, unsigned char f1, unsigned char f2) {
        return GetRoomWithOpponent(a, b, c, f1, f2, 0);
    }
};
