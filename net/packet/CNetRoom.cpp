/*
 * Sends room requests and parses their replies. Each request checks that the API is free, resets
 * it, opens a payload of the exact size it will write, and closes it with a request code and a
 * response code. Parse then picks the layout from the response type and fills the matching fields
 * of CNetRoomData. Types it does not know go to the shared parser for other data.
 */
#include "net/packet/CNetRoom.h"

#include "platform/core/np_memory.h"

RoomTypeInfo::~RoomTypeInfo() { np_free(name); }

CNetRoomData::~CNetRoomData() {
    // Deleting the type records also runs their destructors, which free the names; both arrays may
    // still be null here.
    delete[] m_pSummaries;
    delete[] m_pTypes;
}

int CNetRoomData::Parse(CInputStream& in) {
    int result = HNET_OK;
    switch (m_responseType) {
        case VMP_ROOM_SUMMARY: {
            m_value = in.ReadUInt32();
            const uint16_t count = in.ReadUInt16();
            if (in.HasError()) return HNET_ERROR_MALFORMED;
            // A summary takes 8 bytes on the wire, 4 for the id and 2 for each value. NewRecords
            // reports a failure through result.
            m_pSummaries = NewRecords<RoomSummaryInfo>(in, count, 8, result);
            if (result != HNET_OK) return result;
            m_summaryCount = count;
            for (int i = 0; i < count; ++i) {
                m_pSummaries[i].id = in.ReadUInt32();
                m_pSummaries[i].value1 = in.ReadUInt16();
                m_pSummaries[i].value2 = in.ReadUInt16();
            }
            in.Skip(1);
            break;
        }
        case VMP_ROOM_GET:
            m_value = in.ReadUInt32();
            m_roomByte = in.ReadUInt8();
            m_flag = in.ReadUInt8() & 1;
            in.Skip(1);
            break;
        case VMP_ROOM_TYPES: {
            const uint16_t count = in.ReadUInt16();
            if (in.HasError()) return HNET_ERROR_MALFORMED;
            // The smallest record is 6 bytes, 4 for the id and at least 2 for the name.
            m_pTypes = NewRecords<RoomTypeInfo>(in, count, 4 + 2, result);
            if (result != HNET_OK) return result;
            m_typeCount = count;
            // Stops at the first name that fails. The names already parsed stay in the array and
            // are freed with the data object.
            for (int i = 0; i < count && result == HNET_OK; ++i) {
                m_pTypes[i].id = in.ReadUInt32();
                result = CHNetUtil::ParseJMUTFBlock(m_pTypes[i].name, in);
            }
            in.Skip(1);
            break;
        }
        case VMP_ROOM_EXIT:
            m_flag = in.ReadUInt8() & 1;
            in.Skip(1);
            break;
        case VMP_ROOM_OPPONENT_INFO:
            m_value = in.ReadUInt32();
            m_value16 = in.ReadUInt16();
            in.Skip(1);
            break;
        default: return CNetAPI::ParseOtherData(m_otherData, in);
    }
    // Single reads are not checked, so a reply that ends too early is caught here through the
    // stream's error state.
    return result != HNET_OK ? result : (in.HasError() ? HNET_ERROR_MALFORMED : HNET_OK);
}

CNetData* CNetRoom::CreateDataInstance() { return new (std::nothrow) CNetRoomData(); }

int CNetRoom::ParseResponseData(CInputStream& in) { return static_cast<CNetRoomData*>(m_pData)->Parse(in); }

int CNetRoom::GetSummary(uint32_t a, uint32_t b, bool flag) {
    if (!CanSendRequest()) return HNET_BUSY;
    ResetForNextRequest(1);
    CArrayOutputStream out;
    // The size must equal what is written below: 4 + 4 + 1 + 1 bytes.
    if (BeginPayload(out, 10)) return m_error;
    out.WriteUInt32(a);
    out.WriteUInt32(b);
    out.WriteUInt8(flag ? 1 : 0);
    out.WriteUInt8(0);
    return EndPayload(out, VMP_ROOM_SUMMARY, VMP_ROOM_SUMMARY);
}

int CNetRoom::GetRoom(uint32_t a, uint32_t b, bool flag1, bool flag2, bool flag3) {
    if (!CanSendRequest()) return HNET_BUSY;
    ResetForNextRequest(1);
    CArrayOutputStream out;
    if (BeginPayload(out, 11)) return m_error;
    out.WriteUInt32(a);
    out.WriteUInt32(b);
    // The two flags share one byte: flag1 alone gives 2, flag2 alone gives 1, both give 3.
    out.WriteUInt8(static_cast<uint8_t>((flag1 ? 2 : 0) | (flag2 ? 1 : 0)));
    out.WriteUInt8(flag3 ? 1 : 0);
    out.WriteUInt8(0);
    return EndPayload(out, VMP_ROOM_GET, 0);
}

int CNetRoom::GetRoomTypes(uint32_t a) {
    if (!CanSendRequest()) return HNET_BUSY;
    ResetForNextRequest(1);
    CArrayOutputStream out;
    if (BeginPayload(out, 5)) return m_error;
    out.WriteUInt32(a);
    out.WriteUInt8(0);
    return EndPayload(out, VMP_ROOM_TYPES, VMP_ROOM_TYPES);
}

int CNetRoom::ExitRoom(uint32_t a, uint32_t b) {
    if (!CanSendRequest()) return HNET_BUSY;
    ResetForNextRequest(1);
    CArrayOutputStream out;
    if (BeginPayload(out, 9)) return m_error;
    out.WriteUInt32(a);
    out.WriteUInt32(b);
    out.WriteUInt8(0);
    return EndPayload(out, VMP_ROOM_EXIT, VMP_ROOM_EXIT);
}

int CNetRoom::GetRoomWithOpponent(uint32_t a, uint32_t b, uint32_t c, unsigned char, unsigned char, unsigned char) {
    if (!CanSendRequest()) return HNET_BUSY;
    ResetForNextRequest(1);
    CArrayOutputStream out;
    if (BeginPayload(out, 13)) return m_error;
    // The wire order is a, c, b, which differs from the parameter order.
    out.WriteUInt32(a);
    out.WriteUInt32(c);
    out.WriteUInt32(b);
    out.WriteUInt8(0);
    return EndPayload(out, VMP_ROOM_WITH_OPPONENT, 0);
}
