/*
 * Sends the statistics requests and parses their replies. A request method refuses while another
 * is pending, resets the state, writes a payload of a size computed beforehand, and names the
 * response code it expects. Parse chooses the layout by response type. Profile and buddy updates
 * have no reply layout of their own: they expect the submit response, whose single flag bit ends
 * up in m_flag.
 */
#include "net/packet/CNetStat.h"

#include "platform/text/CUtf.h"

#include <cstring>

int CNetStatData::Parse(CInputStream& in) {
    int result = HNET_OK;
    switch (m_responseType) {
        case VMP_STAT_DATA:
        case VMP_STAT_SUMMARY: result = CNetAPI::ParseOtherData(m_data, in); break;
        case VMP_STAT_SUBMIT: m_flag = in.ReadUInt8() & 1; break;
        case VMP_STAT_REGISTER: m_value = in.ReadUInt32(); break;
        case VMP_STAT_LEADERBOARD: break;
        case VMP_STAT_BUDDIES: {
            m_value = in.ReadUInt32();
            in.Skip(1);
            const uint8_t count = in.ReadUInt8();
            if (in.HasError()) return HNET_ERROR_MALFORMED;
            // The smallest buddy is 10 bytes: 4 for the id, 2 for the flag field and at least 2
            // for each block.
            m_pBuddies = NewRecords<BuddyInfo>(in, count, 4 + 2 + 2 + 2, result);
            if (result != HNET_OK) return result;
            m_buddyCount = count;
            for (int i = 0; i < count && result == HNET_OK; ++i) {
                m_pBuddies[i].id = in.ReadUInt32();
                // Only the top bit is kept: 0x8001 gives 1 and 0x7FFF gives 0.
                m_pBuddies[i].flag = (in.ReadUInt16() & 0x8000) ? 1 : 0;
                result = CHNetUtil::ParseSerializedBlock(m_pBuddies[i].block1, in);
                // The second block follows the first directly, so it can be read only if the first
                // one parsed.
                if (result == HNET_OK) result = CHNetUtil::ParseSerializedBlock(m_pBuddies[i].block2, in);
            }
            break;
        }
        default: return CNetAPI::ParseOtherData(m_otherData, in);
    }
    return result != HNET_OK ? result : (in.HasError() ? HNET_ERROR_MALFORMED : HNET_OK);
}

CNetData* CNetStat::CreateDataInstance() { return new (std::nothrow) CNetStatData(); }

int CNetStat::ParseResponseData(CInputStream& in) { return static_cast<CNetStatData*>(m_pData)->Parse(in); }

int CNetStat::GetSummary(uint32_t a) {
    if (!CanSendRequest()) return HNET_BUSY;
    ResetForNextRequest(1);
    CArrayOutputStream out;
    if (BeginPayload(out, 5)) return m_error;
    out.WriteUInt32(a);
    out.WriteUInt8(0);
    return EndPayload(out, VMP_STAT_SUMMARY, VMP_STAT_SUMMARY);
}

int CNetStat::SubmitScore(uint32_t a, uint32_t b, const unsigned char* data, uint32_t length, bool flag) {
    if (!CanSendRequest()) return HNET_BUSY;
    // Done before the size is computed, so null data sends a valid 10-byte payload whatever length
    // was passed.
    if (!data) length = 0;
    ResetForNextRequest(1);
    CArrayOutputStream out;
    if (BeginPayload(out, 8 + length + 2)) return m_error;
    // b goes out before a, the reverse of the parameter order.
    out.WriteUInt32(b);
    out.WriteUInt32(a);
    if (length) out.Write(data, length);
    out.WriteUInt8(0);
    out.WriteUInt8(flag ? 1 : 0);
    return EndPayload(out, VMP_STAT_SUBMIT, VMP_STAT_SUBMIT);
}

int CNetStat::RegisterUser(const char* name, uint32_t number) {
    if (!CanSendRequest()) return HNET_BUSY;
    // The size comes from the encoded text, not from strlen, as the two can differ. The limit is
    // 251 bytes, and a longer name is refused before the previous request's state is reset.
    const unsigned nameBytes = name ? CUtf::GetUtfLen(name, static_cast<unsigned>(std::strlen(name))) : 0;
    // The name's entry counts its own length in one byte.
    if (nameBytes + 4 > 0xFF) return HNET_ERROR_ARGUMENT;
    ResetForNextRequest(1);
    // The total includes its own two bytes. A number and a 5-byte name give 2 + 6 + 9 = 17; with
    // neither, the payload is just the length, 2.
    const uint32_t length = 2 + (number ? 6 : 0) + (nameBytes ? nameBytes + 4 : 0);
    CArrayOutputStream out;
    if (BeginPayload(out, length)) return m_error;
    out.WriteUInt16(static_cast<uint16_t>(length));
    if (number) {
        // An entry is its own length, a tag and the value: 1 + 1 + 4 bytes here.
        out.WriteUInt8(6);
        out.WriteUInt8(0);
        out.WriteUInt32(number);
    }
    if (nameBytes) {
        // The 4 extra bytes are this length byte, the tag, and the two-byte length that WriteJMUtf
        // puts before the text.
        out.WriteUInt8(static_cast<uint8_t>(nameBytes + 4));
        out.WriteUInt8(1);
        out.WriteJMUtf(name);
    }
    return EndPayload(out, VMP_STAT_REGISTER, VMP_STAT_REGISTER);
}

int CNetStat::GetLeaderboard(bool flag) {
    if (!CanSendRequest()) return HNET_BUSY;
    ResetForNextRequest(1);
    CArrayOutputStream out;
    if (BeginPayload(out, 1)) return m_error;
    out.WriteUInt8(flag ? 128 : 0);
    return EndPayload(out, VMP_STAT_LEADERBOARD, VMP_STAT_LEADERBOARD);
}

int CNetStat::UpdateProfile(uint32_t a, const unsigned char* data, uint32_t length) {
    if (!CanSendRequest()) return HNET_BUSY;
    if (!data) length = 0;
    ResetForNextRequest(1);
    CArrayOutputStream out;
    if (BeginPayload(out, 4 + length + 1)) return m_error;
    out.WriteUInt32(a);
    if (length) out.Write(data, length);
    out.WriteUInt8(0);
    // The reply arrives as a submit response, so Parse stores its bit in m_flag.
    return EndPayload(out, VMP_STAT_PROFILE, VMP_STAT_SUBMIT);
}

int CNetStat::GetBuddies(uint32_t a, int type, uint16_t b, uint16_t c) {
    if (!CanSendRequest()) return HNET_BUSY;
    ResetForNextRequest(1);
    CArrayOutputStream out;
    if (BeginPayload(out, 10)) return m_error;
    // The type occupies the top two bits: 1 gives 0x4000 and 3 gives 0xC000. Higher bits of type
    // are dropped, so 5 is sent as 1.
    out.WriteUInt16(static_cast<uint16_t>((type & 3) << 14));
    out.WriteUInt32(a);
    out.WriteUInt16(b);
    out.WriteUInt16(c);
    return EndPayload(out, VMP_STAT_BUDDIES, VMP_STAT_BUDDIES);
}

int CNetStat::SetBuddy(uint32_t a, uint32_t b, uint32_t c, bool flag) {
    if (!CanSendRequest()) return HNET_BUSY;
    ResetForNextRequest(1);
    CArrayOutputStream out;
    if (BeginPayload(out, 14)) return m_error;
    out.WriteUInt16(flag ? 0x8000 : 0);
    out.WriteUInt32(a);
    out.WriteUInt32(b);
    out.WriteUInt32(c);
    return EndPayload(out, VMP_STAT_SET_BUDDY, VMP_STAT_SUBMIT);
}
