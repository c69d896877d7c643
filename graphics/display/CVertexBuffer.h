#pragma once
// Vertex buffer types: a growable byte pool, and vertex buffers with their
// attribute declarations, plain or with an index pool. The 2D renderer's scratch
// quads and the geometry of recorded display programs live in them.
#include <cstdint>

#include "platform/core/CClass.h"

// A growable byte block; the end is the first byte after the data.
class CIndexVertexPool {
public:
    CIndexVertexPool() {}
    ~CIndexVertexPool() { Free(); }
    CIndexVertexPool(const CIndexVertexPool&) = delete;
    CIndexVertexPool& operator=(const CIndexVertexPool&) = delete;

    // A new owned block of bytes holding min(bytes, used) of the old data; when the
    // copy filled the new block, its last element is dropped. 1, or 0 (nothing
    // changed) without memory.
    int ResizeInternal(uint32_t bytes);
    // Uses a block the pool does not own (carved from a program's arena).
    void Attach(uint8_t* block, uint32_t bytes);
    void Free();

    uint32_t Used() const { return static_cast<uint32_t>(m_pEnd - m_pStart); }
    uint32_t Room() const { return m_capacity - Used(); }
    // Appends bytes when they fit: 1, else 0.
    int Append(const void* data, uint32_t bytes);

    uint8_t* m_pStart = nullptr;
    uint8_t* m_pEnd = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_elementSize = 1;
    uint8_t m_owned = 0;
};

class CVertexAttribute {
public:
    enum Usage : uint32_t { Usage_Position = 0, Usage_TexCoord = 1 };

    // Arrays of declarations end with an element whose type id is 0.
    struct Decl {
        uint32_t usage;
        uint32_t offset;
        uint32_t typeId;
        int8_t components;
        // Written by the buffer's owner.
        int8_t stride;
        uint16_t one;

        bool operator==(const Decl& o) const {
            return usage == o.usage && offset == o.offset && typeId == o.typeId && components == o.components &&
                   stride == o.stride && one == o.one;
        }
    };

    // Bytes of one element of a data type id; 0 for unknown ones.
    static unsigned ElementSize(uint32_t typeId);
    // Elements of a declaration array before its end.
    static unsigned Count(const Decl* decl);
};

class CVertexBuffer : public CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("CVertexBuffer", 0);  // 0x2CC50270

    CVertexBuffer() : CClass(kClassId) {}
    ~CVertexBuffer() override { Destroy(); }
    CVertexBuffer(const CVertexBuffer&) = delete;
    CVertexBuffer& operator=(const CVertexBuffer&) = delete;

    // Vertex pool of bytes and a declaration array of n + 1 elements, the last the
    // end. 1/0.
    virtual int Initialize(uint32_t bytes, uint32_t n);
    virtual void Destroy();

    CIndexVertexPool m_vertexPool;
    uint32_t m_stride = 0;
    CVertexAttribute::Decl* m_pDecl = nullptr;
    uint32_t m_declCount = 0;
    // The declaration is not owned (carved from a program's arena).
    uint8_t m_declBorrowed = 0;

protected:
    explicit CVertexBuffer(uint32_t classId) : CClass(classId) {}
};

class CIndexVertexBuffer : public CVertexBuffer {
public:
    static constexpr uint32_t kClassId = CStringToKey("CIndexVertexBuffer", 0);  // 0xAE7E140F

    CIndexVertexBuffer() : CVertexBuffer(kClassId) {}
    ~CIndexVertexBuffer() override { Destroy(); }

    int Initialize(uint32_t bytes, uint32_t n) override { return Initialize(0, bytes, n); }
    virtual int Initialize(uint32_t indexBytes, uint32_t vertexBytes, uint32_t n);
    void Destroy() override;

    CIndexVertexPool m_indexPool;
    uint32_t m_indexType = 0;

    // Index size in bytes of a data type id: 1, 2 or 4, else 255.
    static unsigned IndexSize(uint32_t typeId);
};
