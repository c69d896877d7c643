/*
 * Manages the memory of a recorded drawing program and replays its components. Initialize sets up
 * a chain of word pools and an optional fixed arena; Write appends to the current pool, CarveArena
 * cuts blocks from the arena, and AquireVtxBuffer keeps a list of vertex buffers shared by layout.
 * ExecuteText replays command components through the renderer interface, while ExecuteSpecial
 * turns texture and geometry components into GL calls. ClearCore rewinds for a new recording and
 * keeps the first pool and the arena; DestroyCore releases everything, so nothing can be written
 * until Initialize runs again.
 */
#include "graphics/display/CDisplayProgram.h"

#include <GLES/gl.h>
#include <new>

#include "graphics/display/CDisplayListRecorder.h"
#include "platform/core/np_memory.h"

namespace {

typedef CGraphicsAbstract::DisplayProgram Core;

// Vertex bytes of one acquired buffer per vertex the device can draw at once.
constexpr uint32_t kBytesPerDeviceVertex = 20;
// Must agree with the GL_UNSIGNED_SHORT indices and the division by 2 in ExecuteSpecial.
constexpr uint32_t kIndexBytes = 2;
// Used when the device gives no vertex limit: 96 vertices make 1920 vertex bytes and 192 index
// bytes.
constexpr uint32_t kDefaultVertexCount = 96;

// Rounds up to a multiple of the strictest alignment, at least 8, which the mask needs to be a
// power of two. With 16, 20 becomes (20 + 15) & ~15 = 32. Near the top of the range the sum wraps
// to a small number, which CarveArena detects.
uint32_t RoundUp(uint32_t n) {
    const uint32_t a = static_cast<uint32_t>(alignof(std::max_align_t) < 8 ? 8 : alignof(std::max_align_t));
    return (n + a - 1) & ~(a - 1);
}

}  // namespace

// The next and child links take no part, so nodes from different places in a tree can be equal.
// The lengths and counts are compared before the words, which keeps the loop inside both
// components.
bool Core::Component::operator==(const Component& o) const {
    if (kind == Kind_Inherit || o.kind == Kind_Inherit) return kind == o.kind;
    if (kind != o.kind || length != o.length || count != o.count) return false;
    if (kind == Kind_Special && subKind != o.subKind) return false;
    for (unsigned i = 0; i < count; ++i)
        if (Data()[i] != o.Data()[i]) return false;
    return true;
}

Core::DisplayProgram() {}

Core::~DisplayProgram() {
    DestroyCore();
    np_free(m_firstPool.data);
    m_firstPool.data = nullptr;
}

// Zero sizes are valid. Without arenaBytes CarveArena returns null; without poolWords the first
// pool is empty and the first write chains a further pool, provided furtherWords is not zero.
int Core::InitializeCore(uint32_t poolWords, uint32_t furtherWords, bool grow, bool shrink, uint32_t arenaBytes) {
    DestroyCore();
    if (arenaBytes) {
        m_pArena = static_cast<uint8_t*>(np_malloc(static_cast<int>(arenaBytes)));
        if (!m_pArena) return 0;
        m_arenaBytes = arenaBytes;
        m_pArenaPos = m_pArena;
    }
    if (poolWords) {
        m_firstPool.data = static_cast<Word*>(np_malloc(static_cast<int>(poolWords * sizeof(Word))));
        if (!m_firstPool.data) {
            // The arena may already be allocated here, so the whole core is torn down.
            DestroyCore();
            return 0;
        }
    }
    m_firstPool.sizeWords = poolWords;
    m_firstPool.next = nullptr;
    // The initial sizes are kept apart from the working ones so that ClearCore can restart the
    // growth or shrink sequence.
    m_firstPoolWords = poolWords;
    m_furtherPoolWords = furtherWords;
    m_nextPoolWords = furtherWords;
    m_grow = grow ? 1 : 0;
    m_shrink = shrink ? 1 : 0;
    m_pCurrentPool = &m_firstPool;
    m_pWrite = m_firstPool.data;
    m_mode = 0;
    m_layer = 0;
    return 1;
}

// The first pool is a member, so only the chained ones are freed together with their headers.
// m_pCurrentPool may point at a freed pool afterwards; both callers reset it.
void Core::FreeFurtherPools() {
    Pool* p = m_firstPool.next;
    while (p) {
        Pool* next = p->next;
        np_free(p->data);
        np_free(p);
        p = next;
    }
    m_firstPool.next = nullptr;
}

void Core::DestroyBuffers() {
    BufferElement* e = m_pBuffers;
    while (e) {
        BufferElement* next = e->next;
        delete e->buffer;
        np_free(e);
        e = next;
    }
    m_pBuffers = nullptr;
}

void Core::DestroyCore() {
    DestroyBuffers();
    FreeFurtherPools();
    np_free(m_firstPool.data);
    m_firstPool = Pool{nullptr, 0, nullptr};
    np_free(m_pArena);
    m_pArena = nullptr;
    m_arenaBytes = 0;
    m_pArenaPos = nullptr;
    m_pCurrentPool = nullptr;
    m_pWrite = nullptr;
    m_nextPoolWords = 0;
    m_firstPoolWords = 0;
    m_furtherPoolWords = 0;
    m_grow = m_shrink = m_recording = 0;
    m_vertexBytes = m_indexBytes = 0;
    m_layer = 0;
    m_mode = 0;
    m_pFirstComponent = nullptr;
}

// Keeps the layer, the default buffer sizes and the pool policy, unlike DestroyCore.
void Core::ClearCore() {
    // The arena's buffers own nothing (their pools and declarations are carved
    // from it too), so rewinding it is enough.
    m_pArenaPos = m_pArena;
    FreeFurtherPools();
    m_firstPool.sizeWords = m_firstPoolWords;
    m_pCurrentPool = &m_firstPool;
    m_pWrite = m_firstPool.data;
    m_nextPoolWords = m_furtherPoolWords;
    m_mode = 0;
    DestroyBuffers();
    m_pFirstComponent = nullptr;
}

// The n words always end up contiguous in one pool: when the current pool is too short, its tail
// stays unused and writing moves on to the new one. m_pWrite can therefore change here, and
// callers must read it afterwards.
int Core::AdjustCurrPos(uint32_t n) {
    if (!m_pCurrentPool) return 0;
    const uint32_t used = static_cast<uint32_t>(m_pWrite - m_pCurrentPool->data);
    if (m_pCurrentPool->data && m_pCurrentPool->sizeWords - used >= n) return 1;
    // Zero means no further pool may be added, either from the start or because shrinking reached
    // it: 4, 2, 1, 0.
    if (m_nextPoolWords == 0) return 0;
    // A pool always holds what it was chained for, even when the policy's size
    // has shrunk below it.
    const uint32_t words = m_nextPoolWords > n ? m_nextPoolWords : n;
    Pool* pool = static_cast<Pool*>(np_malloc(sizeof(Pool)));
    Word* data = pool ? static_cast<Word*>(np_malloc(static_cast<int>(words * sizeof(Word)))) : nullptr;
    if (!data) {
        np_free(pool);
        return 0;
    }
    *pool = Pool{nullptr, words, data};
    m_pCurrentPool->next = pool;
    m_pCurrentPool = pool;
    m_pWrite = data;
    // From 64 words growing gives 64, 128, 256 and so on; the limit keeps the doubled size below
    // 2^31.
    if (m_grow && m_nextPoolWords < 0x40000000u)
        m_nextPoolWords *= 2;
    else if (m_shrink)
        m_nextPoolWords /= 2;
    return 1;
}

int Core::Write(const Word* words, uint32_t n) {
    if (!AdjustCurrPos(n)) return 0;
    for (uint32_t i = 0; i < n; ++i) m_pWrite[i] = words[i];
    m_pWrite += n;
    return 1;
}

// Pools before the current one count with their full size, unused tails included. If 8 of 10 words
// are used and 4 more go to a new pool, the result is 10 + 4 = 14.
uint32_t Core::WordsWritten() const {
    uint32_t n = 0;
    for (const Pool* p = &m_firstPool; p; p = p->next) {
        if (p == m_pCurrentPool) return n + static_cast<uint32_t>(m_pWrite - p->data);
        n += p->sizeWords;
    }
    return n;
}

void* Core::CarveArena(uint32_t bytes) {
    const uint32_t rounded = RoundUp(bytes);
    if (!m_pArena || rounded < bytes) return nullptr;
    const uint32_t used = static_cast<uint32_t>(m_pArenaPos - m_pArena);
    // Comparing with the remaining bytes avoids an overflowing sum. With 96 of 100 bytes used even
    // a request for 4 fails, as it rounds up to at least 8. A failed request leaves the position
    // unchanged.
    if (m_arenaBytes - used < rounded) return nullptr;
    void* p = m_pArenaPos;
    m_pArenaPos += rounded;
    return p;
}

// indexBytes only tells whether an indexed buffer is wanted. Sizes are not compared, so a match
// says nothing about the room left in the buffer.
bool Core::Match(const CVertexBuffer& buffer, const CVertexAttribute::Decl* decl, uint32_t indexBytes,
                 uint32_t indexType) {
    const uint32_t wanted = indexBytes ? CIndexVertexBuffer::kClassId : CVertexBuffer::kClassId;
    if (buffer.GetClassId() != wanted) return false;
    const unsigned n = CVertexAttribute::Count(decl);
    if (buffer.m_declCount != n) return false;
    // The class id test above makes this cast valid.
    if (indexBytes && static_cast<const CIndexVertexBuffer&>(buffer).m_indexType != indexType) return false;
    for (unsigned i = 0; i < n; ++i)
        if (!(buffer.m_pDecl[i] == decl[i])) return false;
    return true;
}

CVertexBuffer* Core::CreateAndInitializeVtxBufferElement(uint32_t vertexBytes, const CVertexAttribute::Decl* decl,
                                                         uint32_t indexBytes, uint32_t indexType) {
    const unsigned n = CVertexAttribute::Count(decl);
    CVertexBuffer* buffer = nullptr;
    // The first declaration's stride stands for the whole buffer.
    const uint32_t stride = n ? static_cast<uint32_t>(decl[0].stride) : 0;
    if (indexBytes) {
        CIndexVertexBuffer* indexed = new CIndexVertexBuffer();
        if (!indexed) return nullptr;
        indexed->m_indexType = indexType;
        indexed->m_stride = stride;
        if (!indexed->Initialize(indexBytes, vertexBytes, n)) {
            delete indexed;
            return nullptr;
        }
        buffer = indexed;
    } else {
        buffer = new CVertexBuffer();
        if (!buffer) return nullptr;
        buffer->m_stride = stride;
        if (!buffer->Initialize(vertexBytes, n)) {
            delete buffer;
            return nullptr;
        }
    }
    for (unsigned i = 0; i < n; ++i) buffer->m_pDecl[i] = decl[i];
    // Until the list element exists nothing else owns the buffer, so a failure here must delete
    // it. Once linked, it belongs to the list and DestroyBuffers deletes it.
    BufferElement* e = static_cast<BufferElement*>(np_malloc(sizeof(BufferElement)));
    if (!e) {
        delete buffer;
        return nullptr;
    }
    e->buffer = buffer;
    e->next = m_pBuffers;
    m_pBuffers = e;
    return buffer;
}

// The byte sizes matter only when a new buffer is created; a reused one keeps its own.
CVertexBuffer* Core::AquireVtxBuffer(uint32_t vertexBytes, const CVertexAttribute::Decl* decl, uint32_t indexBytes,
                                     uint32_t indexType) {
    for (BufferElement* e = m_pBuffers; e; e = e->next)
        if (Match(*e->buffer, decl, indexBytes, indexType)) return e->buffer;
    return CreateAndInitializeVtxBufferElement(vertexBytes, decl, indexBytes, indexType);
}

// The 2D program.

CGraphics2dAbstract::DisplayProgram::~DisplayProgram() { m_pRenderer = nullptr; }

int CGraphics2dAbstract::DisplayProgram::Initialize(const CreationInfo& info) {
    Destroy();
    // Policy 1 doubles each further pool, 2 halves it, and any other value keeps the size
    // constant.
    if (!InitializeCore(info.commandPoolWords, info.furtherPoolWords, info.poolPolicy == 1, info.poolPolicy == 2,
                        info.arenaBytes))
        return 0;
    m_pRenderer = ICGraphics2d::GetInstance();
    uint32_t vertexBytes;
    uint32_t indexBytes;
    if (info.explicitSizes) {
        vertexBytes = static_cast<uint32_t>(info.vertexCount) * info.vertexBytes;
        indexBytes = static_cast<uint32_t>(info.indexCount) * kIndexBytes;
    } else {
        uint32_t vertices = kDefaultVertexCount;
        ICGraphics* device = ICGraphics::GetInstance();
        if (const ICGraphics::Description* d = device ? device->GetDescription(m_abstraction) : nullptr)
            if (d->maxVertexCount > 0) vertices = static_cast<uint32_t>(d->maxVertexCount);
        vertexBytes = vertices * kBytesPerDeviceVertex;
        indexBytes = vertices * kIndexBytes;
    }
    // The fields have 16 bits, so larger sizes are clamped: 4000 vertices need 80000 bytes and get
    // 65535, where a plain cast would leave 14464.
    m_vertexBytes = static_cast<uint16_t>(vertexBytes > 0xFFFF ? 0xFFFF : vertexBytes);
    m_indexBytes = static_cast<uint16_t>(indexBytes > 0xFFFF ? 0xFFFF : indexBytes);
    return 1;
}

void CGraphics2dAbstract::DisplayProgram::Destroy() {
    DestroyCore();
    m_pRenderer = nullptr;
}

void CGraphics2dAbstract::DisplayProgram::ExecuteText(Component& component) {
    ICGraphics2d* g = m_pRenderer ? m_pRenderer : ICGraphics2d::GetInstance();
    if (!g) return;
    const Word* w = component.Data();
    const unsigned n = component.count;
    // Each operation is a tag word followed by its arguments, so the steps are one more than the
    // argument count: 5 for a colour or clip, 2 for a state.
    for (unsigned i = 0; i < n;) {
        const uint32_t tag = static_cast<uint32_t>(w[i]);
        // Arguments beyond the component's end read as 0 instead of touching the memory behind it.
        auto arg = [&](unsigned k) { return i + k < n ? static_cast<int32_t>(w[i + k]) : 0; };
        switch (tag) {
        case DPTag_SetColor:
            g->SetColor(arg(1), arg(2), arg(3), arg(4));
            i += 5;
            break;
        case DPTag_SetBlendArg:
            g->SetBlendArg(static_cast<ICGraphics2d::BlendArg>(arg(1)));
            i += 2;
            break;
        case DPTag_PopState:
            g->PopState(static_cast<ICGraphics2d::State>(arg(1)));
            i += 2;
            break;
        case DPTag_PushState:
            g->PushState(static_cast<ICGraphics2d::State>(arg(1)));
            i += 2;
            break;
        case DPTag_Disable:
            g->Disable(static_cast<ICGraphics2d::State>(arg(1)));
            i += 2;
            break;
        case DPTag_Enable:
            g->Enable(static_cast<ICGraphics2d::State>(arg(1)));
            i += 2;
            break;
        case DPTag_SetClip:
            g->SetClip(static_cast<unsigned short>(arg(1)), static_cast<unsigned short>(arg(2)),
                       static_cast<unsigned short>(arg(3)), static_cast<unsigned short>(arg(4)));
            i += 5;
            break;
        case DPTag_End: return;
        // An unknown tag has no known argument count, so only one word is skipped and the next is
        // tried as a tag.
        default: ++i; break;
        }
    }
}

// The GL program.

CGraphics2d_Lite_OGLES::DisplayProgram::~DisplayProgram() {
    // Runs before the base destructors release the pools and the arena, while the recorder can
    // still reach an intact program.
    if (m_pRecorder) m_pRecorder->End();
}

// Outside a tree recording only the number is stored.
void CGraphics2d_Lite_OGLES::DisplayProgram::SetLayer(int layer) {
    m_layer = layer;
    if (m_pRecorder && m_pRecorder->IsTreeRecording()) m_pRecorder->SetLayerMarker(layer);
}

// Handles sub-kinds 0x20 to 0x2F as textures and 0x30 to 0x4F as geometry; others, such as the
// layer marker 0x10, have no effect.
void CGraphics2d_Lite_OGLES::DisplayProgram::ExecuteSpecial(Component& component) {
    CGraphics2d_Lite_OGLES* gl = m_pGL;
    if (!gl) return;
    const uint8_t sub = component.subKind;
    if (sub >= SubKind_Texture && sub <= 0x2F) {
        // A component without data counts as texture name 0, which switches texturing off.
        const GLuint name = component.count ? static_cast<GLuint>(component.Data()[0]) : 0;
        if (name) {
            if (!gl->m_textureOn) {
                glEnable(GL_TEXTURE_2D);
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                gl->m_textureOn = 1;
            }
            // Switching texturing off does not unbind, so the remembered name stays valid and
            // returning to the same texture needs no new bind.
            if (name != gl->m_lastBoundTexture) {
                glBindTexture(GL_TEXTURE_2D, name);
                gl->m_lastBoundTexture = name;
            }
        } else if (gl->m_textureOn) {
            glDisable(GL_TEXTURE_2D);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            gl->m_textureOn = 0;
        }
        return;
    }
    if (sub < SubKind_Lines || sub > 0x4F || component.count < 1 || !m_pRecorder) return;
    // The data word holds the buffer's address, not its contents; the buffer must still exist at
    // replay.
    CVertexBuffer* buffer = reinterpret_cast<CVertexBuffer*>(component.Data()[0]);
    if (!buffer || !buffer->m_pDecl || buffer->m_declCount < 1) return;
    m_pRecorder->PrepareGeometry(sub);
    const CVertexAttribute::Decl& pos = buffer->m_pDecl[0];
    glVertexPointer(pos.components, CGraphics2d_Lite_OGLES::GetGLTypeFromClassId(pos.typeId), pos.stride,
                    buffer->m_vertexPool.m_pStart + pos.offset);
    // Declaration 0 is the position and 1 the texture coordinates. 0x4A contains the bit 0x02 and
    // sets the second pointer; 0x40 does not.
    if ((sub & SubKind_HasTexCoords) && buffer->m_declCount > 1) {
        const CVertexAttribute::Decl& tex = buffer->m_pDecl[1];
        glTexCoordPointer(tex.components, CGraphics2d_Lite_OGLES::GetGLTypeFromClassId(tex.typeId), tex.stride,
                          buffer->m_vertexPool.m_pStart + tex.offset);
    }
    const GLenum mode = sub < SubKind_Triangles ? GL_LINES : GL_TRIANGLES;
    if (buffer->GetClassId() == CIndexVertexBuffer::kClassId) {
        const CIndexVertexBuffer* indexed = static_cast<const CIndexVertexBuffer*>(buffer);
        // Used bytes become 16-bit indices: 12 bytes give 6 indices, or two triangles.
        const GLsizei count = static_cast<GLsizei>(indexed->m_indexPool.Used() / 2);
        if (count > 0) glDrawElements(mode, count, GL_UNSIGNED_SHORT, indexed->m_indexPool.m_pStart);
    } else {
        // The vertex count comes from the bytes filled so far: 96 bytes at stride 8 are 12
        // vertices. A stride of 0 draws nothing, which also avoids dividing by it.
        const GLsizei count = pos.stride > 0 ? static_cast<GLsizei>(buffer->m_vertexPool.Used() / pos.stride) : 0;
        if (count > 0) glDrawArrays(mode, 0, count);
    }
    gl->ApplyColor();
}

// The factory.

ICGraphics2d::IDisplayProgram* ICGraphics2d::IDisplayProgram::CreateInstance(ICGraphics::Abstraction abstraction) {
    // Every abstraction except Software gets the GL program. It comes without pools or arena until
    // Initialize is called.
    if (abstraction == ICGraphics::Software) return nullptr;
    return new CGraphics2d_Lite_OGLES::DisplayProgram();
}
