/*
 * Asks for resources by type and id and turns the reply into an array of records that own their
 * blocks. GetResources keeps the number it asked for in m_count, and ParseResponseData hands that
 * number to Parse, which reads exactly that many records because no count is read from the
 * response. The data object frees the blocks when it is destroyed, except those a caller has
 * taken.
 */
#include "net/packet/CNetResource.h"

#include "platform/core/np_memory.h"

#include <cstring>
#include <new>

namespace {
// A resource on the wire without data: type, id, length and the skipped byte.
const uint32_t kMinResourceBytes = 5;
// Each id asks with four bytes; the payload length is a 16-bit field.
const int kMaxIds = 0xFFFF / 4;
}  // namespace

CNetResourceData::~CNetResourceData() {
    // A taken resource holds an empty block by now, so the memory handed to the caller is not
    // freed a second time.
    for (int i = 0; i < m_count; ++i) CHNetUtil::FreeDataBlockData(m_pResources[i].block);
    np_free(m_pResources);
}

const tResource* CNetResourceData::GetResource(int position) const {
    return position >= 0 && position < m_count ? &m_pResources[position] : nullptr;
}

int CNetResourceData::GetSingleResourceInfo(int type, int id, sDataBlock* out, bool take) {
    if (m_responseType != VMP_RESPONSE_RESOURCES) return -1;
    int found = -1;
    for (int i = 0; i < m_count && found < 0; ++i)
        if (m_pResources[i].type == type && m_pResources[i].id == id) found = i;
    if (out) {
        out->length = 0;
        out->data = nullptr;
        if (found >= 0) {
            tResource& resource = m_pResources[found];
            if (take) {
                *out = resource.block;
                // The caller owns the memory from here. Emptying the resource's own block keeps
                // the destructor from freeing it, and a later lookup still finds the position but
                // yields no data.
                resource.block = sDataBlock();
                resource.taken = 1;
            } else if (resource.block.length > 0) {
                out->data = static_cast<unsigned char*>(np_malloc(static_cast<int>(resource.block.length)));
                if (out->data) {
                    std::memcpy(out->data, resource.block.data, resource.block.length);
                    out->length = resource.block.length;
                }
            }
        }
    }
    return found;
}

int CNetResourceData::Parse(CInputStream& in, int count) {
    if (count <= 0) return HNET_OK;
    // Tested before allocating: three resources, for example, need at least 15 bytes left in the
    // stream.
    if (static_cast<uint32_t>(count) * kMinResourceBytes > in.Available()) return HNET_ERROR_MALFORMED;
    m_pResources = static_cast<tResource*>(np_malloc(static_cast<int>(count * sizeof(tResource))));
    if (!m_pResources) return HNET_ERROR_MEMORY;
    // The allocation is raw memory, so each record is constructed in place to start with an empty
    // block.
    for (int i = 0; i < count; ++i) new (&m_pResources[i]) tResource();
    // Set before the blocks are read, so that a failure partway still lets the destructor release
    // the records read so far.
    m_count = count;
    for (int i = 0; i < count; ++i) {
        tResource& resource = m_pResources[i];
        resource.type = in.ReadUInt8();
        resource.id = in.ReadUInt8();
        resource.length = in.ReadUInt16();
        in.Skip(1);
        if (in.HasError()) return HNET_ERROR_MALFORMED;
        const int result = CHNetUtil::ReadSerializedBlock(resource.block, in, resource.length);
        if (result != HNET_OK) return result;
    }
    return HNET_OK;
}

CNetData* CNetResource::CreateDataInstance() { return new (std::nothrow) CNetResourceData(); }

int CNetResource::ParseResponseData(CInputStream& in) {
    CNetResourceData* data = static_cast<CNetResourceData*>(m_pData);
    if (m_responseType != VMP_RESPONSE_RESOURCES) return ParseOtherData(data->m_otherData, in);
    const int result = data->Parse(in, m_count);
    return result != HNET_OK ? result : Finish(in, true);
}

int CNetResource::GetResources(int type, const uint8_t* ids, int count) {
    if (!CanSendRequest()) return 0;
    // The limit is 16383 ids, whose 65532 bytes still fit the 16-bit length.
    if (!ids || count <= 0 || count > kMaxIds) return HNET_ERROR_ARGUMENT;
    ResetForNextRequest(1);
    m_count = count;
    CArrayOutputStream out;
    if (BeginPayload(out, static_cast<uint32_t>(count) * 4)) return m_error;
    // Ids are one byte, as the response carries them; each is sent twice, in the
    // two bytes the request gives it.
    for (int i = 0; i < count; ++i) {
        out.WriteUInt8(0);
        out.WriteUInt8(static_cast<uint8_t>(type));
        out.WriteUInt8(ids[i]);
        out.WriteUInt8(ids[i]);
    }
    return EndPayload(out, VMP_REQUEST_RESOURCES, VMP_RESPONSE_RESOURCES);
}
