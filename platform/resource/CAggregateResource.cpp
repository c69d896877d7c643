/*
 * Reads an aggregate's table of contents and looks up its members by id. LoadTOC fills parallel
 * arrays of ids, offsets and optional mime keys; Load calls it and then reads the remaining bytes
 * into one block. The lookups all go through GetIdx, whose index is valid in each of these arrays.
 * GetStream works only after Load, since it needs the data block. Failed loads end in Destroy,
 * which leaves the object empty and ready for another load.
 */
#include "platform/resource/CAggregateResource.h"

#include "platform/core/np_memory.h"

namespace {
const int32_t kIdMask = 0x7FFF;

template <class T>
T* AllocArray(uint32_t n) {
    // The byte count is later passed as an int, so larger arrays are refused before the
    // multiplication can overflow.
    if (n == 0 || n > 0x7FFFFFFFu / sizeof(T)) return nullptr;
    return static_cast<T*>(np_malloc(static_cast<int>(n * sizeof(T))));
}
}  // namespace

CAggregateResource::CAggregateResource()
    : CClass(kClassId),
      m_count(0),
      m_pMimeKeys(nullptr),
      m_pIds(nullptr),
      m_pOffsets(nullptr),
      m_pData(nullptr),
      m_tocSize(0),
      m_dataSize(0) {}

CAggregateResource::~CAggregateResource() { Destroy(); }

void CAggregateResource::Destroy() {
    np_free(m_pMimeKeys);
    np_free(m_pIds);
    np_free(m_pOffsets);
    np_free(m_pData);
    // The pointers are cleared because Destroy runs again in the destructor and at the start of
    // the next load.
    m_pMimeKeys = nullptr;
    m_pIds = nullptr;
    m_pOffsets = nullptr;
    m_pData = nullptr;
    m_stream.Close();
    m_count = 0;
    m_tocSize = 0;
    m_dataSize = 0;
}

int CAggregateResource::LoadTOC(CInputStream& in, unsigned /*mimeKey*/) {
    Destroy();
    const unsigned avail = in.Available();
    if (avail == 0) return 0;
    const unsigned flags = in.ReadUInt16();
    const uint32_t n = in.ReadUInt16();
    if (n > 0) {
        m_pIds = AllocArray<int32_t>(n);
        // One more than the members: the last entry is the end of the final member, so a size is
        // always the difference of two neighbours.
        m_pOffsets = AllocArray<int32_t>(n + 1);
        if (!m_pIds || !m_pOffsets) {
            Destroy();
            return 0;
        }
        const int32_t base = (flags & kConsecutiveIds) ? in.ReadUInt16() : 0;
        for (uint32_t i = 0; i < n; ++i) {
            m_pIds[i] = (flags & kConsecutiveIds) ? base + static_cast<int32_t>(i) : in.ReadUInt16();
            m_pOffsets[i] = (flags & kOffsets32) ? static_cast<int32_t>(in.ReadUInt32()) : in.ReadUInt16();
        }
        // The end offset is 32 bits wide whatever the flags say. Two members with consecutive ids
        // and 16-bit offsets make a table of 2 + 2 + 2 + 4 + 4 = 14 bytes.
        m_pOffsets[n] = static_cast<int32_t>(in.ReadUInt32());
        if (flags & kMimeKeys) {
            m_pMimeKeys = AllocArray<uint32_t>(n);
            if (!m_pMimeKeys) {
                Destroy();
                return 0;
            }
            for (uint32_t i = 0; i < n; ++i) m_pMimeKeys[i] = in.ReadUInt32();
        }
    }
    m_count = n;
    const unsigned left = in.Available();
    m_tocSize = avail - left;
    m_dataSize = left;
    if (in.HasError()) {
        Destroy();
        return 0;
    }
    // Members lie after the table of contents, in order, inside the aggregate: a
    // wrong count or a damaged table shows up here instead of as reads elsewhere.
    for (uint32_t i = 0; i < n; ++i) {
        // Compared as unsigned, so an offset that was stored as negative counts as very large.
        const uint32_t a = static_cast<uint32_t>(m_pOffsets[i]);
        const uint32_t b = static_cast<uint32_t>(m_pOffsets[i + 1]);
        if (a < m_tocSize || b < a || b > avail) {
            Destroy();
            return 0;
        }
    }
    return 1;
}

int CAggregateResource::Load(CInputStream& in, unsigned mimeKey) {
    if (!LoadTOC(in, mimeKey)) return 0;
    if (m_dataSize == 0) {
        Destroy();
        return 0;
    }
    m_pData = AllocArray<unsigned char>(m_dataSize);
    if (!m_pData) {
        Destroy();
        return 0;
    }
    in.Read(m_pData, m_dataSize);
    if (in.HasError()) {
        Destroy();
        return 0;
    }
    return 1;
}

int CAggregateResource::GetIdx(int handle) const {
    const int32_t id = handle & kIdMask;
    for (uint32_t i = 0; i < m_count; ++i)
        if (m_pIds[i] == id) return static_cast<int>(i);
    return -1;
}

int CAggregateResource::GetSize(int handle) const {
    const int i = GetIdx(handle);
    return i < 0 ? 0 : m_pOffsets[i + 1] - m_pOffsets[i];
}

int CAggregateResource::GetOffset(int handle) const {
    const int i = GetIdx(handle);
    if (i < 0) return 0;
    // Offsets count from the aggregate's first byte but the block starts after the table: with a
    // 14-byte table, offset 20 is position 6.
    return m_pData ? m_pOffsets[i] - static_cast<int32_t>(m_tocSize) : m_pOffsets[i];
}

uint32_t CAggregateResource::GetMimeKey(int handle) const {
    const int i = GetIdx(handle);
    return (i < 0 || !m_pMimeKeys) ? 0 : m_pMimeKeys[i];
}

int CAggregateResource::GetStream(int handle, CInputStream& out) {
    if (!m_pData || GetIdx(handle) < 0) return 0;
    const int size = GetSize(handle);
    if (size <= 0) return 0;
    const int at = GetOffset(handle);
    // One member stream serves every call, so a later call reopens the stream an earlier out was
    // chained to.
    if (!m_stream.Open(m_pData + at, static_cast<unsigned>(size))) return 0;
    return out.Open(&m_stream, static_cast<unsigned>(size));
}
