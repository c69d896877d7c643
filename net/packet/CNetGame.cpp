/*
 * Builds the game requests and reads their responses. The request methods share one path: refuse
 * while busy, clear the previous request and response, announce the exact payload size, write the
 * fields and send, expecting a response of the same type number. When the answer comes,
 * CNetAPI::ParseResponse creates a CNetGameData, and Parse picks the layout by response type.
 */
#include "net/packet/CNetGame.h"

int CNetGameData::Parse(CInputStream& in) {
    int result = HNET_OK;
    switch (m_responseType) {
        case VMP_GAME_JOIN: {
            m_joinByte1 = in.ReadUInt8();
            m_joinByte2 = in.ReadUInt8();
            m_joinValue = in.ReadUInt32();
            // The data runs to the last byte, which is skipped.
            if (in.HasError() || in.Available() < 1) return HNET_ERROR_MALFORMED;
            // The check above keeps this subtraction from wrapping at 0. Of an 11-byte payload, 6
            // bytes are the fixed fields, 4 become the data and 1 is skipped; 7 bytes give an
            // empty block.
            result = CHNetUtil::ReadSerializedBlock(m_joinData, in, in.Available() - 1);
            in.Skip(1);
            break;
        }
        case VMP_GAME_BAIL_OUT:
            m_bailedOut = in.ReadUInt8() & 1;
            in.Skip(1);
            break;
        case VMP_GAME_ROOMS_STATUS: {
            const uint16_t count = in.ReadUInt16();
            if (in.HasError()) return HNET_ERROR_MALFORMED;
            // The smallest room is 14 bytes, with both blocks empty, so a count of 10 needs at
            // least 140 bytes left in the stream.
            m_pRooms = NewRecords<RoomStatusInfo>(in, count, 4 + 2 + 4 + 2 + 2, result);
            if (result != HNET_OK) return result;
            m_roomCount = count;
            // The first bad block ends the loop. Rooms after it keep their default values although
            // m_roomCount includes them, and the destructor releases the whole array.
            for (int i = 0; i < count && result == HNET_OK; ++i) {
                RoomStatusInfo& room = m_pRooms[i];
                room.value1 = in.ReadUInt32();
                room.flags = in.ReadUInt16() & 0x8003;
                room.value2 = in.ReadUInt32();
                result = CHNetUtil::ParseSerializedBlock(room.block1, in);
                if (result == HNET_OK) result = CHNetUtil::ParseSerializedBlock(room.block2, in);
            }
            in.Skip(1);
            break;
        }
        case VMP_GAME_POST:
        case VMP_GAME_GET: {
            // Bits 12 to 14 hold the status and the top bit is ignored: 0x2000 and 0xA000 both
            // give 2, while 0x7000 gives 7 and is stored as 0.
            const int status = (in.ReadUInt16() >> 12) & 7;
            m_roomStatus = status >= 1 && status <= 3 ? status : 0;
            result = CHNetUtil::ParseSerializedBlock(m_data1, in);
            if (result == HNET_OK) result = CHNetUtil::ParseSerializedBlock(m_data2, in);
            break;
        }
        default: return CNetAPI::ParseOtherData(m_otherData, in);
    }
    // The fixed fields are read without a check of their own, so a stream that ran short is caught
    // here. Leftover bytes are not an error.
    return result != HNET_OK ? result : (in.HasError() ? HNET_ERROR_MALFORMED : HNET_OK);
}

CNetData* CNetGame::CreateDataInstance() { return new (std::nothrow) CNetGameData(); }

// The cast holds because ParseResponse has just filled m_pData from CreateDataInstance above.
int CNetGame::ParseResponseData(CInputStream& in) { return static_cast<CNetGameData*>(m_pData)->Parse(in); }

int CNetGame::Join(uint32_t a, uint32_t b, bool flag, const unsigned char* data, uint32_t length) {
    if (!CanSendRequest()) return HNET_BUSY;
    // The length is cleared before the payload size is worked out, so that size and written bytes
    // agree when there is no data.
    if (!data) length = 0;
    ResetForNextRequest(1);
    CArrayOutputStream out;
    if (BeginPayload(out, 4 + 4 + 1 + 1 + length)) return m_error;
    // The second argument goes on the wire before the first, here and in BailOut, Post and Get.
    out.WriteUInt32(b);
    out.WriteUInt32(a);
    out.WriteUInt8(flag ? 1 : 0);
    out.WriteUInt8(0);
    if (length) out.Write(data, length);
    return EndPayload(out, VMP_GAME_JOIN, VMP_GAME_JOIN);
}

int CNetGame::BailOut(uint32_t a, uint32_t b) {
    if (!CanSendRequest()) return HNET_BUSY;
    ResetForNextRequest(1);
    CArrayOutputStream out;
    if (BeginPayload(out, 8)) return m_error;
    out.WriteUInt32(b);
    out.WriteUInt32(a);
    return EndPayload(out, VMP_GAME_BAIL_OUT, VMP_GAME_BAIL_OUT);
}

int CNetGame::GetRoomsStatus(uint32_t a, uint16_t b) {
    if (!CanSendRequest()) return HNET_BUSY;
    ResetForNextRequest(1);
    CArrayOutputStream out;
    if (BeginPayload(out, 4 + 2 + 1)) return m_error;
    out.WriteUInt32(a);
    out.WriteUInt16(b);
    out.WriteUInt8(0);
    return EndPayload(out, VMP_GAME_ROOMS_STATUS, VMP_GAME_ROOMS_STATUS);
}

int CNetGame::Post(uint32_t a, uint32_t b, uint32_t c, const unsigned char* data1, uint16_t length1,
                   const unsigned char* data2, uint16_t length2) {
    if (!CanSendRequest()) return HNET_BUSY;
    if (!data1) length1 = 0;
    if (!data2) length2 = 0;
    ResetForNextRequest(1);
    CArrayOutputStream out;
    // With length1 = 3 and length2 = 5 this is 12 + 2 + 5 + 2 + 3 + 1 = 25 bytes. The data2 block
    // is written ahead of data1, and EndPayload refuses the packet if the sum and the writes drift
    // apart.
    if (BeginPayload(out, 12 + 2 + length2 + 2 + length1 + 1u)) return m_error;
    out.WriteUInt32(b);
    out.WriteUInt32(a);
    out.WriteUInt32(c);
    out.WriteUInt16(length2);
    if (length2) out.Write(data2, length2);
    out.WriteUInt16(length1);
    if (length1) out.Write(data1, length1);
    out.WriteUInt8(0);
    return EndPayload(out, VMP_GAME_POST, VMP_GAME_POST);
}

int CNetGame::Get(uint32_t a, uint32_t b, bool) {
    if (!CanSendRequest()) return HNET_BUSY;
    ResetForNextRequest(1);
    CArrayOutputStream out;
    if (BeginPayload(out, 9)) return m_error;
    out.WriteUInt32(b);
    out.WriteUInt32(a);
    out.WriteUInt8(0);
    return EndPayload(out, VMP_GAME_GET, VMP_GAME_GET);
}
