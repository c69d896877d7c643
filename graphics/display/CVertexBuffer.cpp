/*
 * Manages the byte blocks that hold vertex and index data, and the declaration arrays that
 * describe them. A pool tracks start, end and capacity and frees only a block it owns; a buffer
 * treats its declarations the same way through m_declBorrowed. Setting up a buffer first drops the
 * old contents, then sizes the pools, then allocates the declarations, and a failed step undoes
 * the ones before it.
 */
#include "graphics/display/CVertexBuffer.h"

#include "graphics/render2d/ICGraphics2d.h"
#include "platform/core/np_memory.h"

// Pool.

int CIndexVertexPool::ResizeInternal(uint32_t bytes) {
    uint8_t* block = bytes ? static_cast<uint8_t*>(np_malloc(static_cast<int>(bytes))) : nullptr;
    // Null means failure only for a non-zero size; zero bytes empties the pool and succeeds.
    if (bytes && !block) return 0;
    const uint32_t used = Used();
    uint32_t keep = used < bytes ? used : bytes;
    if (keep) np_memcpy(block, m_pStart, keep);
    // A copy that filled the new block drops its last element.
    if (keep && keep == bytes) keep = keep >= m_elementSize ? keep - m_elementSize : 0;
    if (m_owned) np_free(m_pStart);
    m_pStart = block;
    // Shrinking 64 used bytes of 8-byte elements to 32 puts the end at 24.
    m_pEnd = block ? block + keep : nullptr;
    m_capacity = bytes;
    m_owned = 1;
    return 1;
}

void CIndexVertexPool::Attach(uint8_t* block, uint32_t bytes) {
    Free();
    m_pStart = block;
    m_pEnd = block;
    m_capacity = bytes;
    m_owned = 0;
}

void CIndexVertexPool::Free() {
    if (m_owned) np_free(m_pStart);
    m_pStart = nullptr;
    m_pEnd = nullptr;
    m_capacity = 0;
    m_owned = 0;
}

int CIndexVertexPool::Append(const void* data, uint32_t bytes) {
    // All or nothing: data that does not fit leaves the pool as it was.
    if (bytes > Room()) return 0;
    np_memcpy(m_pEnd, data, bytes);
    m_pEnd += bytes;
    return 1;
}

// Declarations.

unsigned CVertexAttribute::ElementSize(uint32_t typeId) {
    switch (typeId) {
    case DataType_Int8:
    case DataType_UInt8: return 1;
    case DataType_Int16:
    case DataType_UInt16: return 2;
    case DataType_Int32:
    case DataType_UInt32:
    case DataType_Fixed: return 4;
    default: return 0;
    }
}

unsigned CVertexAttribute::Count(const Decl* decl) {
    unsigned n = 0;
    while (decl && decl[n].typeId != 0) ++n;
    return n;
}

// Buffers.

int CVertexBuffer::Initialize(uint32_t bytes, uint32_t n) {
    // Only this part: an indexed buffer has just sized its index pool.
    CVertexBuffer::Destroy();
    m_vertexPool.m_elementSize = m_stride ? m_stride : 1;
    if (!m_vertexPool.ResizeInternal(bytes)) return 0;
    // The zeroed array has type id 0 throughout, so Count gives 0 until declarations are filled
    // in.
    m_pDecl = static_cast<CVertexAttribute::Decl*>(np_calloc(static_cast<int>(n + 1), sizeof(CVertexAttribute::Decl)));
    if (!m_pDecl) {
        CVertexBuffer::Destroy();
        return 0;
    }
    m_declCount = n;
    return 1;
}

void CVertexBuffer::Destroy() {
    if (!m_declBorrowed) np_free(m_pDecl);
    m_pDecl = nullptr;
    m_declCount = 0;
    m_declBorrowed = 0;
    m_vertexPool.Free();
}

int CIndexVertexBuffer::Initialize(uint32_t indexBytes, uint32_t vertexBytes, uint32_t n) {
    Destroy();
    m_indexPool.m_elementSize = IndexSize(m_indexType) == 255 ? 2 : IndexSize(m_indexType);
    if (!m_indexPool.ResizeInternal(indexBytes)) return 0;
    // The qualified call matters: the two-argument override calls back into this method and would
    // recurse without end.
    if (!CVertexBuffer::Initialize(vertexBytes, n)) {
        m_indexPool.Free();
        return 0;
    }
    return 1;
}

void CIndexVertexBuffer::Destroy() {
    m_indexPool.Free();
    CVertexBuffer::Destroy();
}

unsigned CIndexVertexBuffer::IndexSize(uint32_t typeId) {
    switch (typeId) {
    case DataType_Int8:
    case DataType_UInt8: return 1;
    case DataType_Int16:
    case DataType_UInt16: return 2;
    case DataType_Int32:
    case DataType_UInt32: return 4;
    default: return 255;
    }
}
