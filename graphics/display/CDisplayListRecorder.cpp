/*
 * Records 2D drawing into a program and replays it later. In the tree modes the current state is
 * held as one component per level, and a draw call looks for a path of equal components from the
 * program's first level down to a vertex buffer with room, adding what is missing; draws with the
 * same state thus share a buffer. The other recording modes append each operation as words. Begin
 * ties recorder and program together until End; Run then captures the renderer's state and walks
 * the tree depth first, executing each component before its children. Recording and replay share
 * the level stacks and m_byRank, so they exclude each other.
 */
#include "graphics/display/CDisplayListRecorder.h"

#include <GLES/gl.h>
#include <new>

#include "platform/core/np_memory.h"

namespace {

typedef CGraphicsAbstract::DisplayProgram Core;

// Data words of each level's components: Enable/Disable of Blend, the layer
// marker, the texture name, SetClip, SetBlendArg, Enable/Disable of AlphaTest,
// SetColor, and the geometry (buffer and batch key).
const unsigned kMinWords[CDisplayListRecorder::kLevels] = {3, 1, 1, 6, 3, 3, 6, 2};

// Ranks of the levels: modes 2 and 5 sort by blending first, 3 and 4 by layer.
const int kRankDepth[CDisplayListRecorder::kLevels] = {0, 1, 2, 3, 4, 5, 6, 7};
// Layer and blending trade places against the table above; the levels below stay put. Both tables
// have to remain permutations of 0 to 7, because Begin and Run invert them into m_byRank.
const int kRankLayered[CDisplayListRecorder::kLevels] = {1, 0, 2, 3, 4, 5, 6, 7};

// 1.0 in 16.16 fixed point, as glColor4x takes it.
constexpr int32_t kOne = 0x10000;
// Two triangles that share the edge between corners 1 and 2, so the corners go in as a zigzag and
// not around the outline.
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 1, 2, 3};

// The modes whose vertices carry a depth value and whose replay turns the depth test on.
bool HasDepth(uint32_t mode) { return mode == 2 || mode == 5; }
// The modes in which BeginDraw raises the layer by itself when the state has changed.
bool AutoLayers(uint32_t mode) { return mode == 4 || mode == 5; }

// Offset and stride count bytes, components count 16-bit values.
CVertexAttribute::Decl MakeDecl(uint32_t usage, uint32_t offset, int8_t components, int8_t stride) {
    return CVertexAttribute::Decl{usage, offset, DataType_Int16, components, stride, 1};
}

}  // namespace

// Ends an open recording first, since the program would otherwise keep a pointer to the destroyed
// recorder.
CDisplayListRecorder::~CDisplayListRecorder() {
    if (m_pProgram) End();
    np_free(m_pSnapshot);
}

// The rank of a level in the tree, 0 being the root, or -1 for a level out of range or a mode
// without a tree. Callers use the result as an index unchecked, so they have to pass a tree mode.
int CDisplayListRecorder::GetLevelIdx(uint32_t mode, int level) {
    if (level < 0 || level >= kLevels) return -1;
    if (mode == 2 || mode == 5) return kRankDepth[level];
    if (mode == 3 || mode == 4) return kRankLayered[level];
    return -1;
}

// A level with an empty stack gets its first entry here, so the reference is to a real slot even
// before Begin has set the depths.
CDisplayListRecorder::Component& CDisplayListRecorder::TopOf(int level) {
    Level& l = m_levels[level];
    if (l.depth == 0) l.depth = 1;
    return l.stack[l.depth - 1].header;
}

const CDisplayListRecorder::Component& CDisplayListRecorder::Top(int level) const {
    const Level& l = m_levels[level];
    return l.stack[l.depth ? l.depth - 1 : 0].header;
}

// Makes the top of the level an inherit component, which stands for no recorded command. All
// kMaxWords words are cleared, not just the counted ones, so nothing of an earlier command remains
// behind a shorter one.
void CDisplayListRecorder::SetEmpty(int level) {
    Component& c = TopOf(level);
    c.next = nullptr;
    c.child = nullptr;
    c.kind = Core::Kind_Inherit;
    c.subKind = 0;
    c.count = static_cast<uint8_t>(kMinWords[level]);
    c.length = static_cast<uint8_t>(Component::Bytes(c.count));
    for (unsigned i = 0; i < kMaxWords; ++i) c.Data()[i] = 0;
}

void CDisplayListRecorder::SetCommand(int level, uint32_t tag, unsigned argc, const int32_t* args) {
    SetEmpty(level);
    Component& c = TopOf(level);
    // The tag and the end mark take two words beside the arguments: SetClip with 4 arguments fills
    // exactly the 6 words of its level. A longer command is refused, and the level stays at
    // inherit because SetEmpty has already run.
    if (argc + 2 > c.count) return;
    c.kind = Core::Kind_Commands;
    Word* w = c.Data();
    w[0] = tag;
    // Arguments keep their 32 bits, unsigned, so that equal states compare equal.
    for (unsigned i = 0; i < argc; ++i) w[1 + i] = static_cast<uint32_t>(args[i]);
    w[1 + argc] = DPTag_End;
}

void CDisplayListRecorder::SetSpecial(int level, uint8_t subKind, Word value) {
    SetEmpty(level);
    Component& c = TopOf(level);
    c.kind = Core::Kind_Special;
    c.subKind = subKind;
    c.Data()[0] = value;
}

void CDisplayListRecorder::SetLayerMarker(int layer) {
    // Widened with its sign, so that layer -1 is still -1 when GetResult reads the word back as a
    // signed number.
    SetSpecial(Level_Layer, Core::SubKind_Layer, static_cast<Word>(static_cast<intptr_t>(layer)));
}

// Decides for AquireVtxBuffer whether a new component goes behind an existing sibling (1) or the
// walk stops before it (0). For layers, condition type 3 with results {0, 1}: new layer 2 against
// sibling 1 asks 1 > 2, fails and gives 1; against sibling 3 it holds and gives 0. Layers
// therefore end up ascending.
int CDisplayListRecorder::GetResult(int level, const Component& component, const Component* other) const {
    const Condition& c = m_conditions[level];
    // An inherit component takes the first result without a comparison: 0 for blending and layer,
    // which puts it at the front, and 1 for the other levels, which puts it at the end.
    if (component.kind == Core::Kind_Inherit) return c.results[0];
    const intptr_t a = c.word < component.count ? static_cast<intptr_t>(component.Data()[c.word]) : 0;
    // A sibling without a word of its own counts as the reference value, so inherited blending
    // compares like Disable and an inherited layer like -1.
    const intptr_t b = other && other->kind != Core::Kind_Inherit && c.word < other->count
                           ? static_cast<intptr_t>(other->Data()[c.word])
                           : static_cast<intptr_t>(c.reference);
    bool holds;
    switch (c.type) {
    case 0: holds = true; break;
    case 1: holds = b == a; break;
    case 2: holds = b < a; break;
    case 3: holds = b > a; break;
    default: holds = false; break;
    }
    return holds ? c.results[0] : c.results[1];
}

// Recording.

void CDisplayListRecorder::Begin(Program& program, uint32_t mode) {
    // The previous program is released even when the new mode turns out to be unknown.
    if (m_pProgram) End();
    // Unknown modes record nothing.
    if (mode > 5) return;
    program.ClearCore();
    program.m_mode = mode;
    program.m_modeCopy = mode;
    m_mode = mode;
    if (IsTreeMode(mode)) {
        const bool depth = HasDepth(mode);
        // Strides in bytes. With depth a vertex is x, y, z and a filler (8 bytes) followed by the
        // texture coordinates (4), which makes 12; without depth it is x, y and the coordinates,
        // which makes 8. Fills drop the coordinates. AddTexturedQuad and AddFill lay out their
        // arrays to match.
        const int8_t texturedStride = depth ? 12 : 8;
        const int8_t fillStride = depth ? 8 : 4;
        m_texturedDecl[0] = MakeDecl(CVertexAttribute::Usage_Position, 0, depth ? 3 : 2, texturedStride);
        m_texturedDecl[1] = MakeDecl(CVertexAttribute::Usage_TexCoord, depth ? 8 : 4, 2, texturedStride);
        // The zero entry ends the list; CarveBuffer copies it along with the attributes.
        m_texturedDecl[2] = CVertexAttribute::Decl{0, 0, 0, 0, 0, 0};
        m_fillDecl[0] = MakeDecl(CVertexAttribute::Usage_Position, 0, depth ? 3 : 2, fillStride);
        m_fillDecl[1] = CVertexAttribute::Decl{0, 0, 0, 0, 0, 0};
        m_texturedStride = static_cast<uint32_t>(texturedStride);
        m_fillStride = static_cast<uint32_t>(fillStride);
        for (int level = 0; level < kLevels; ++level) {
            // The inverse of GetLevelIdx: which level sits at a given rank.
            m_byRank[GetLevelIdx(mode, level)] = level;
            m_levels[level].depth = 1;
            SetEmpty(level);
            // Both results are 1, so new siblings of this level are appended in the order of
            // recording. Blending and layer get their own conditions below.
            m_conditions[level] = Condition{0, 0, 0, {1, 1}};
        }
        m_conditions[Level_Blend] = Condition{1, 0, DPTag_Disable, {0, 1}};
        m_conditions[Level_Layer] = Condition{3, 0, static_cast<Word>(static_cast<intptr_t>(-1)), {0, 1}};
        if (AutoLayers(mode)) {
            if (!m_pSnapshot)
                m_pSnapshot = static_cast<ComponentBuffer*>(
                    np_calloc(kLevels - 1, static_cast<int>(sizeof(ComponentBuffer))));
        } else {
            // The snapshot serves the automatic layers alone; modes 4 and 5 keep it from one
            // recording to the next.
            np_free(m_pSnapshot);
            m_pSnapshot = nullptr;
        }
        // Makes the first BeginDraw take a snapshot without raising the layer.
        m_snapshotValid = false;
        SetLayerMarker(program.m_layer);
    }
    m_pProgram = &program;
    program.m_pRecorder = this;
    program.m_pGL = &m_renderer;
    program.m_recording = 1;
    m_lastMode = mode;
    m_renderer.Disable(ICGraphics2d::Blend);
}

// Can be called without an open recording. What was recorded stays in the program; only the tie to
// the recorder is cut.
void CDisplayListRecorder::End() {
    if (!m_pProgram) return;
    m_pProgram->m_recording = 0;
    m_pProgram->m_pRecorder = nullptr;
    m_pProgram = nullptr;
}

// In a tree mode an operation changes the top of its level and writes nothing to the program; the
// state gets there with the next draw that needs it. In the other modes the operation is appended
// as its tag followed by the arguments.
void CDisplayListRecorder::RecordOp(uint32_t tag, unsigned argc, const int32_t* args) {
    if (!m_pProgram) return;
    Program& p = *m_pProgram;
    if (IsTreeMode(m_mode)) {
        // Transforms are not recorded: recorded vertices are transformed already.
        p.m_recording = 0;
        // For push, pop, enable and disable the first argument names the state concerned.
        const uint32_t state = argc ? static_cast<uint32_t>(args[0]) : 0;
        int level = -1;
        switch (tag) {
        case DPTag_PushState:
        case DPTag_PopState: {
            if (state == ICGraphics2d::Blend) level = Level_Blend;
            else if (state == ICGraphics2d::AlphaTest) level = Level_AlphaTest;
            else if (state == ICGraphics2d::Color) level = Level_Color;
            if (level < 0) return;
            Level& l = m_levels[level];
            if (tag == DPTag_PushState) {
                // The level stacks are bounded like the renderer's own.
                if (l.depth < kStackDepth) {
                    // The pushed entry starts as a copy, so the current value stays in force until
                    // it is changed.
                    l.stack[l.depth] = l.stack[l.depth - 1];
                    ++l.depth;
                }
            } else if (l.depth > 1) {
                // The lowest entry is not popped, which leaves each level with a current
                // component.
                --l.depth;
            }
            return;
        }
        case DPTag_SetColor: SetCommand(Level_Color, tag, argc, args); return;
        case DPTag_SetBlendArg: SetCommand(Level_BlendArg, tag, argc, args); return;
        case DPTag_SetClip: SetCommand(Level_Clip, tag, argc, args); return;
        case DPTag_Enable:
        case DPTag_Disable:
            if (state == ICGraphics2d::Blend)
                SetCommand(Level_Blend, tag, argc, args);
            else if (state == ICGraphics2d::AlphaTest)
                SetCommand(Level_AlphaTest, tag, argc, args);
            return;
        default: return;
        }
    }
    if (!p.m_recording) return;
    Word words[1 + 6];
    // The local array holds the tag and six arguments; an operation with more is dropped whole.
    if (argc > 6) return;
    words[0] = tag;
    for (unsigned i = 0; i < argc; ++i) words[1 + i] = static_cast<uint32_t>(args[i]);
    // A full pool that may not grow drops the operation rather than write past
    // its end (the immediate mode too, which once wrote without making room).
    p.Write(words, 1 + argc);
}

// The last level is left out: it stands for the buffers and not for a state.
void CDisplayListRecorder::TakeSnapshot() {
    if (!m_pSnapshot) return;
    for (int level = 0; level < kLevels - 1; ++level)
        m_pSnapshot[level] = m_levels[level].stack[m_levels[level].depth - 1];
    m_snapshotValid = true;
}

// Sorting by state could move a later draw in front of an earlier one that it should cover. When a
// level differs from the snapshot, the draw therefore moves to the next layer; draws with
// unchanged state stay together and can share buffers.
void CDisplayListRecorder::BeginDraw() {
    if (!IsTreeRecording() || !AutoLayers(m_mode) || !m_pSnapshot) return;
    if (!m_snapshotValid) {
        TakeSnapshot();
        return;
    }
    const Component& blend = TopOf(Level_Blend);
    // In mode 5 draws with blending disabled stay in their layer, as their depth values already
    // order them. The snapshot is left as it was.
    if (m_mode == 5 && blend.kind == Core::Kind_Commands && blend.Data()[0] == DPTag_Disable) return;
    for (int level = 0; level < kLevels - 1; ++level) {
        if (!(TopOf(level) == m_pSnapshot[level].header)) {
            m_pProgram->SetLayer(m_pProgram->GetLayer() + 1);
            // Taken after SetLayer, so that a marker changed by that call belongs to the new
            // snapshot and does not count as a difference at the next draw.
            TakeSnapshot();
            return;
        }
    }
}

void CDisplayListRecorder::Transform(int16_t& x, int16_t& y) const {
    const uint32_t flags = m_renderer.GetTransformFlags();
    if (!m_renderer.m_matrixCount) return;
    const CGraphics2dAbstract::Matrix& m = m_renderer.GetSoftwareMatrix();
    // Full matrix in 16.16, summed in 64 bits because the products exceed 32. With a11 = 0x20000,
    // a12 = 0, tx = 0x50000 and x = 10 the sum is 0x190000, and the shift gives 25.
    if (flags & (2 | 4)) {
        const int64_t tx = static_cast<int64_t>(m.a11) * x + static_cast<int64_t>(m.a12) * y + m.tx;
        const int64_t ty = static_cast<int64_t>(m.a21) * x + static_cast<int64_t>(m.a22) * y + m.ty;
        x = static_cast<int16_t>(tx >> 16);
        y = static_cast<int16_t>(ty >> 16);
    } else if (flags & 1) {
        // Translation alone moves by whole pixels: the fraction of tx and ty is cut off, so
        // 0x58000 (5.5) moves by 5.
        x = static_cast<int16_t>(x + (m.tx >> 16));
        y = static_cast<int16_t>(y + (m.ty >> 16));
    }
}

// Layer in the top four bits, quad count below, shifted down into the signed 16-bit range. Layer 1
// with 5 quads gives 4096 + 5 - 32767 = -28666, above the -32767 of the very first quad. The count
// has to stay below 4096 for the layers to remain apart, and layer 16 gives the same bits as layer
// 0.
int16_t CDisplayListRecorder::Depth() const {
    const uint32_t layer = static_cast<uint32_t>(m_pProgram->m_layer) & 15u;
    return static_cast<int16_t>(static_cast<int32_t>(m_renderer.m_quadCount | (layer << 12)) - 0x7FFF);
}

CVertexBuffer* CDisplayListRecorder::CarveBuffer(const CVertexAttribute::Decl* decl, bool indexed,
                                                 uint32_t indexType) {
    Program& p = *m_pProgram;
    // The pieces are carved one by one and the results checked together; if one is missing, the
    // rewind to this mark gives back the others.
    uint8_t* const mark = p.ArenaPosition();
    const unsigned n = CVertexAttribute::Count(decl);
    void* object = p.CarveArena(indexed ? sizeof(CIndexVertexBuffer) : sizeof(CVertexBuffer));
    CVertexAttribute::Decl* copy =
        static_cast<CVertexAttribute::Decl*>(p.CarveArena(static_cast<uint32_t>((n + 1) * sizeof(*copy))));
    // The pool gets the program's full buffer size and not the size of the first draw, which
    // leaves room for later draws to join.
    uint8_t* vertices = static_cast<uint8_t*>(p.CarveArena(p.m_vertexBytes));
    uint8_t* indices = indexed ? static_cast<uint8_t*>(p.CarveArena(p.m_indexBytes)) : nullptr;
    if (!object || !copy || !vertices || (indexed && !indices)) {
        p.RewindArena(mark);
        return nullptr;
    }
    CVertexBuffer* buffer;
    if (indexed) {
        CIndexVertexBuffer* ib = new (object) CIndexVertexBuffer();
        ib->m_indexType = indexType;
        ib->m_indexPool.Attach(indices, p.m_indexBytes);
        const unsigned size = CIndexVertexBuffer::IndexSize(indexType);
        ib->m_indexPool.m_elementSize = size == 255 ? 2 : size;
        buffer = ib;
    } else {
        buffer = new (object) CVertexBuffer();
    }
    // Copied into the arena because the recorder's own declarations are rewritten by the next
    // Begin, while the buffer lives on with the program.
    for (unsigned i = 0; i <= n; ++i) copy[i] = decl[i];
    buffer->m_pDecl = copy;
    buffer->m_declCount = n;
    buffer->m_declBorrowed = 1;
    // Taken from the first attribute, so all entries of a declaration have to carry the same
    // stride.
    buffer->m_stride = n ? static_cast<uint32_t>(decl[0].stride) : 0;
    buffer->m_vertexPool.Attach(vertices, p.m_vertexBytes);
    buffer->m_vertexPool.m_elementSize = buffer->m_stride ? buffer->m_stride : 1;
    return buffer;
}

// Returns a buffer with room for the draw under the current state, or null when it cannot be had.
// Walks the tree rank by rank along components equal to the level tops and remembers where the
// first one is missing; from there the rest of the path is built anew.
CVertexBuffer* CDisplayListRecorder::AquireVtxBuffer(uint8_t subKind, uint32_t vertexBytes, uint32_t batchKey,
                                                     const CVertexAttribute::Decl* decl, uint32_t indexBytes,
                                                     uint32_t indexType) {
    Program& p = *m_pProgram;
    // A draw larger than an empty buffer could never fit, so it is refused before the tree is
    // touched.
    if (vertexBytes > p.m_vertexBytes || indexBytes > p.m_indexBytes) return nullptr;
    const bool indexed = indexBytes != 0;
    // Points to the head pointer of the current sibling list, either the program's first component
    // or a parent's child, so inserting at the front works alike for both.
    Component** list = &p.m_pFirstComponent;
    Component* insertAfter = nullptr;
    int diverge = kLevels - 1;
    for (int rank = 0; rank < kLevels; ++rank) {
        const int level = m_byRank[rank];
        Component* after = nullptr;
        // The last rank holds buffers. One is shared if sub kind, batch key and class agree and
        // both pools have room; otherwise a new one goes behind the last sibling.
        if (rank == kLevels - 1) {
            for (Component* s = *list; s; s = s->next) {
                after = s;
                if (s->kind != Core::Kind_Special || s->subKind != subKind || s->count < 2 ||
                    s->Data()[1] != batchKey)
                    continue;
                CVertexBuffer* b = reinterpret_cast<CVertexBuffer*>(s->Data()[0]);
                // Has to come before the cast to CIndexVertexBuffer below, as the component does
                // not tell whether its buffer has indices.
                if (b->GetClassId() != (indexed ? CIndexVertexBuffer::kClassId : CVertexBuffer::kClassId)) continue;
                if (b->m_vertexPool.Room() < vertexBytes) continue;
                if (indexed && static_cast<CIndexVertexBuffer*>(b)->m_indexPool.Room() < indexBytes) continue;
                return b;
            }
            insertAfter = after;
            diverge = rank;
            break;
        }
        const Component& top = TopOf(level);
        Component* found = nullptr;
        bool stopped = false;
        for (Component* s = *list; s; s = s->next) {
            if (*s == top) {
                found = s;
                break;
            }
            // The insertion point is fixed by now, but the search goes on, because an equal
            // component may still follow and must be reused.
            if (stopped) continue;
            if (GetResult(level, top, s) == 1)
                after = s;
            else
                stopped = true;
        }
        if (found) {
            list = &found->child;
            continue;
        }
        insertAfter = after;
        diverge = rank;
        break;
    }

    // A new path from the level where the walk left the tree down to the
    // geometry, written one component after the other into the command pools.
    uint32_t words = 0;
    for (int rank = diverge; rank < kLevels - 1; ++rank)
        words += Component::Bytes(TopOf(m_byRank[rank]).count) / sizeof(Word);
    words += Component::Bytes(kMinWords[Level_Last]) / sizeof(Word);
    // Room for the whole path is made before the first word is written, and the buffer is carved
    // before anything is linked. A failure of either leaves the tree unchanged.
    if (!p.AdjustCurrPos(words)) return nullptr;
    CVertexBuffer* buffer = CarveBuffer(decl, indexed, indexType);
    if (!buffer) return nullptr;
    Component* first = nullptr;
    Component* previous = nullptr;
    for (int rank = diverge; rank < kLevels; ++rank) {
        Component* c = reinterpret_cast<Component*>(p.m_pWrite);
        if (rank < kLevels - 1) {
            const Component& top = TopOf(m_byRank[rank]);
            np_memcpy(c, &top, top.length);
        } else {
            c->kind = Core::Kind_Special;
            c->subKind = subKind;
            c->count = static_cast<uint8_t>(kMinWords[Level_Last]);
            c->length = static_cast<uint8_t>(Component::Bytes(c->count));
            c->Data()[0] = reinterpret_cast<Word>(buffer);
            c->Data()[1] = batchKey;
        }
        // The copied header is reset here; the links are set as the path grows, each component
        // becoming the child of the one before.
        c->next = nullptr;
        c->child = nullptr;
        p.m_pWrite += c->length / sizeof(Word);
        if (previous) previous->child = c;
        if (!first) first = c;
        previous = c;
    }
    // Linking comes last, when the path is complete. The new component takes over the rest of the
    // list before its predecessor, or the list head, points to it.
    if (insertAfter) {
        first->next = insertAfter->next;
        insertAfter->next = first;
    } else {
        first->next = *list;
        *list = first;
    }
    return buffer;
}

// Each corner is x, y and two texture coordinates. Positions are transformed now, with the matrix
// in force at recording. The texture name becomes the state of the geometry level, so quads of one
// texture can meet in one buffer.
void CDisplayListRecorder::AddTexturedQuad(uint32_t textureName, const int16_t quad[4][4]) {
    if (!IsTreeRecording()) return;
    SetSpecial(Level_Geometry, Core::SubKind_Texture, textureName);
    const bool depth = HasDepth(m_mode);
    int16_t vertices[4][6] = {};
    const int16_t z = depth ? Depth() : 0;
    for (int v = 0; v < 4; ++v) {
        int16_t x = quad[v][0];
        int16_t y = quad[v][1];
        Transform(x, y);
        int16_t* out = vertices[v];
        out[0] = x;
        out[1] = y;
        if (depth) {
            out[2] = z;
            out[3] = 0;
            out[4] = quad[v][2];
            out[5] = quad[v][3];
        } else {
            out[2] = quad[v][2];
            out[3] = quad[v][3];
        }
    }
    const uint32_t stride = m_texturedStride;
    CVertexBuffer* buffer = AquireVtxBuffer(Core::SubKind_TexturedQuads, 4 * stride, kBatchTexturedQuads,
                                            m_texturedDecl, sizeof kQuadIndices, DataType_UInt16);
    // Counted even if no buffer was found, and after Depth() has been read, so the next quad gets
    // a higher depth value.
    ++m_renderer.m_quadCount;
    if (!buffer) return;
    CIndexVertexBuffer* ib = static_cast<CIndexVertexBuffer*>(buffer);
    // The number of vertices already in the buffer, read before the new ones go in. With a stride
    // of 12 and 96 bytes used the base is 8 and the indices are 8, 9, 10, 9, 10, 11.
    const uint16_t base = static_cast<uint16_t>(buffer->m_vertexPool.Used() / stride);
    for (int v = 0; v < 4; ++v) buffer->m_vertexPool.Append(vertices[v], stride);
    uint16_t indices[6];
    for (int i = 0; i < 6; ++i) indices[i] = static_cast<uint16_t>(base + kQuadIndices[i]);
    ib->m_indexPool.Append(indices, sizeof indices);
}

void CDisplayListRecorder::AddFill(ICGraphics2d::Primitive primitive, const int16_t (*source)[3], unsigned count,
                                   bool hasZ) {
    if (!IsTreeRecording() || !source) return;
    // Fills sort under texture name 0.
    SetSpecial(Level_Geometry, Core::SubKind_Texture, 0);
    const uint32_t stride = m_fillStride;
    auto vertex = [&](unsigned i, int16_t out[4]) {
        int16_t x = source[i][0];
        int16_t y = source[i][1];
        Transform(x, y);
        out[0] = x;
        out[1] = y;
        // Without depth the stride is 4, and Append copies x and y alone; this value is then
        // ignored.
        out[2] = hasZ ? source[i][2] : Depth();
        out[3] = 0;
    };
    if (primitive == ICGraphics2d::Primitive_Lines) {
        // Lines need pairs of points: of 5 points the first 4 are used. They are stored without
        // indices, as a single request.
        const unsigned n = count & ~1u;
        if (!n) return;
        CVertexBuffer* buffer = AquireVtxBuffer(Core::SubKind_Lines, n * stride, kBatchFills, m_fillDecl, 0, 0);
        if (!buffer) return;
        for (unsigned i = 0; i < n; ++i) {
            int16_t v[4];
            vertex(i, v);
            buffer->m_vertexPool.Append(v, stride);
        }
        return;
    }
    if (primitive == ICGraphics2d::Primitive_Rectangles) {
        // Two opposite corners make one rectangle; a single point left at the end is skipped.
        for (unsigned k = 0; k + 1 < count; k += 2) {
            int16_t c0[4], c1[4];
            vertex(k, c0);
            vertex(k + 1, c1);
            // With the source's third value the first corner's goes to all four.
            const int16_t z = hasZ ? source[k][2] : Depth();
            const int16_t corners[4][4] = {
                {c0[0], c0[1], z, 0}, {c0[0], c1[1], z, 0}, {c1[0], c0[1], z, 0}, {c1[0], c1[1], z, 0}};
            CVertexBuffer* buffer = AquireVtxBuffer(Core::SubKind_Triangles, 4 * stride, kBatchFills, m_fillDecl,
                                                    sizeof kQuadIndices, DataType_UInt16);
            ++m_renderer.m_quadCount;
            if (!buffer) continue;
            const uint16_t base = static_cast<uint16_t>(buffer->m_vertexPool.Used() / stride);
            for (int v = 0; v < 4; ++v) buffer->m_vertexPool.Append(corners[v], stride);
            uint16_t indices[6];
            for (int i = 0; i < 6; ++i) indices[i] = static_cast<uint16_t>(base + kQuadIndices[i]);
            static_cast<CIndexVertexBuffer*>(buffer)->m_indexPool.Append(indices, sizeof indices);
        }
        return;
    }
    if (primitive == ICGraphics2d::Primitive_Polygon && count >= 3) {
        // A fan of count - 2 triangles with three 16-bit indices each: 5 points give 3 triangles
        // and 18 bytes.
        const uint32_t indexBytes = (count - 2) * 3 * 2;
        CVertexBuffer* buffer = AquireVtxBuffer(Core::SubKind_Triangles, count * stride, kBatchFills, m_fillDecl,
                                                indexBytes, DataType_UInt16);
        if (!buffer) return;
        const uint32_t base = buffer->m_vertexPool.Used() / stride;
        // Indices have 16 bits, so the highest vertex number is checked before anything is
        // appended.
        if (base + count > 0xFFFF) return;
        for (unsigned i = 0; i < count; ++i) {
            int16_t v[4];
            vertex(i, v);
            buffer->m_vertexPool.Append(v, stride);
        }
        CIndexVertexBuffer* ib = static_cast<CIndexVertexBuffer*>(buffer);
        // All triangles start at the first point: 4 points give 0, 1, 2 and 0, 2, 3, relative to
        // the base. This fills a convex outline correctly.
        for (unsigned i = 1; i + 1 < count; ++i) {
            const uint16_t tri[3] = {static_cast<uint16_t>(base), static_cast<uint16_t>(base + i),
                                     static_cast<uint16_t>(base + i + 1)};
            ib->m_indexPool.Append(tri, sizeof tri);
        }
    }
}

// Replay.

void CDisplayListRecorder::Run(Program& program) {
    // Not while recording, and not into itself.
    if (m_pProgram || m_pRunning) return;
    // Set for the whole replay: Execute does nothing without it, and a nested Run returns at once.
    m_pRunning = &program;
    program.m_pRecorder = this;
    program.m_pGL = &m_renderer;
    // Kept because the program's mode changes twice during the replay, while the depth setup and
    // the level order depend on the recorded one.
    const uint32_t saved = program.m_mode;
    program.m_mode = 1;
    program.m_modeCopy = 1;

    CGraphics2dAbstract::AbstractState& st = m_renderer.m_state;
    for (int level = 0; level < kLevels; ++level) m_levels[level].depth = 1;
    // The renderer's current state becomes the single entry of each level, for RunLevel to fall
    // back on at inherit components. If the state is not ready the levels stay at inherit, and
    // executing them does nothing.
    if (st.IsReady()) {
        const int32_t blend = ICGraphics2d::Blend;
        const int32_t alpha = ICGraphics2d::AlphaTest;
        SetCommand(Level_Blend, st.m_blend.Top() ? DPTag_Enable : DPTag_Disable, 1, &blend);
        SetCommand(Level_AlphaTest, st.m_alphaTest.Top() ? DPTag_Enable : DPTag_Disable, 1, &alpha);
        const int32_t arg = static_cast<int32_t>(st.m_blendArg.Top());
        SetCommand(Level_BlendArg, DPTag_SetBlendArg, 1, &arg);
        const CGraphics2dAbstract::AbstractState::ColorEntry& c = st.m_color.Top();
        const int32_t color[4] = {c.a, c.r, c.g, c.b};
        SetCommand(Level_Color, DPTag_SetColor, 4, color);
    } else {
        SetEmpty(Level_Blend);
        SetEmpty(Level_AlphaTest);
        SetEmpty(Level_BlendArg);
        SetEmpty(Level_Color);
    }
    SetSpecial(Level_Layer, Core::SubKind_Layer, 0);
    SetEmpty(Level_Geometry);
    const CRectangle clip = m_renderer.m_clip;
    // Keeps the low 16 bits of each value, so a coordinate of -1 is stored as 65535.
    const int32_t rect[4] = {static_cast<uint16_t>(clip.x), static_cast<uint16_t>(clip.y),
                             static_cast<uint16_t>(clip.width), static_cast<uint16_t>(clip.height)};
    SetCommand(Level_Clip, DPTag_SetClip, 4, rect);
    SetEmpty(Level_Last);

    m_depthTest = HasDepth(saved);
    m_depthWrites = m_depthTest;
    if (m_depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    } else {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
    }
    // Cleared together with the GL switches below, so that the renderer's cached texture state
    // agrees with texturing being off when the walk begins.
    m_renderer.m_lastBoundTexture = 0;
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    m_renderer.m_textureOn = 0;

    program.m_mode = 0;
    for (int level = 0; level < kLevels; ++level) m_levelFlags[level] = 0;
    // A mode without a tree would give rank -1 and an index outside m_byRank, so it borrows the
    // order of mode 3.
    const uint32_t treeMode = IsTreeMode(saved) ? saved : 3;
    for (int level = 0; level < kLevels; ++level) m_byRank[GetLevelIdx(treeMode, level)] = level;
    RunLevel(program.m_pFirstComponent, 0);

    if (m_depthTest) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
    }
    m_depthTest = m_depthWrites = false;
    program.m_mode = saved;
    program.m_modeCopy = saved;
    program.m_pRecorder = nullptr;
    m_pRunning = nullptr;
}

// Runs the siblings in list order and descends after each one, so a state is set before the
// geometry below it. The depth of the recursion is bounded by the number of levels.
void CDisplayListRecorder::RunLevel(Component* c, int rank) {
    if (rank >= kLevels) return;
    const int level = m_byRank[rank];
    for (; c; c = c->next) {
        if (c->kind == Core::Kind_Inherit) {
            // The state at the start of the run, restored once until a recorded
            // component of this level changes it again.
            if (!m_levelFlags[level]) {
                Execute(TopOf(level));
                m_levelFlags[level] = 1;
            }
        } else {
            Execute(*c);
            m_levelFlags[level] = 0;
        }
        if (c->child) RunLevel(c->child, rank + 1);
    }
}

// Inherit components fall through both tests and have no effect.
void CDisplayListRecorder::Execute(Component& c) {
    if (!m_pRunning) return;
    if (c.kind == Core::Kind_Commands)
        m_pRunning->ExecuteText(c);
    else if (c.kind == Core::Kind_Special)
        m_pRunning->ExecuteSpecial(c);
}

// Brings texture environment, depth writes and color in line with the blending state before
// geometry is drawn. Without a ready state GL is left as it is.
void CDisplayListRecorder::PrepareGeometry(uint8_t subKind) {
    const CGraphics2dAbstract::AbstractState& st = m_renderer.m_state;
    if (!st.IsReady()) return;
    const bool blend = st.m_blend.Top() != 0;
    const uint32_t arg = st.m_blendArg.Top();
    // The constant alpha reaches the texels by multiplication, so the two constant-alpha blendings
    // need GL_MODULATE; the rest takes the texture unchanged.
    const uint32_t env = blend && (arg == ICGraphics2d::ConstAlphaInvConstAlphaAdd || arg == ICGraphics2d::ConstAlphaOneAdd)
                             ? GL_MODULATE
                             : GL_REPLACE;
    // Compared with the cached value to save a GL call for each buffer with the same environment.
    if (env != m_renderer.m_textureEnv) {
        m_renderer.m_textureEnv = env;
        glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfixed>(env));
    }
    // Blended geometry is still tested against the depth buffer but does not write to it, so it
    // cannot hide what is drawn after it. Writing resumes with the next opaque geometry, provided
    // the replay uses depth at all.
    if (blend && m_depthWrites) {
        glDepthMask(GL_FALSE);
        m_depthWrites = false;
    } else if (!blend && m_depthTest && !m_depthWrites) {
        glDepthMask(GL_TRUE);
        m_depthWrites = true;
    }
    // Textured quads take white with the current alpha, as drawing a surface
    // directly does: the constant alpha under modulation, the alpha of opaque
    // textures under replacement.
    if (subKind & (Core::SubKind_WhiteUnderModulate | Core::SubKind_HasTexCoords))
        glColor4x(kOne, kOne, kOne, st.m_color.Top().a);
}
