#pragma once
// Display programs: a recorded piece of 2D drawing that the renderer replays with
// fewer state changes and draw calls. In the command modes the program holds the
// stream of operations; in the tree modes a tree of state components sorted into
// priority levels, with the geometry batched into shared vertex buffers carved
// from the program's arena, so that all draws under the same states become one
// draw call.
#include <cstddef>
#include <cstdint>

#include "graphics/device/CGraphicsAbstract.h"
#include "graphics/display/CVertexBuffer.h"
#include "graphics/render2d/CGraphics2dAbstract.h"
#include "graphics/render2d/CGraphics2d_Lite_OGLES.h"

class CDisplayListRecorder;

#include "graphics/display/DisplayProgramTags.h"

class CGraphicsAbstract::DisplayProgram {
public:
    // Pools and components hold pointer-sized words, so that a vertex buffer's
    // address fits a data word on every target.
    typedef uintptr_t Word;

    struct Pool {
        Pool* next;
        uint32_t sizeWords;
        Word* data;
    };

    enum Kind : uint8_t { Kind_Inherit = 0, Kind_Special = 1, Kind_Commands = 2 };
    enum SubKind : uint8_t {
        SubKind_Layer = 0x10,
        SubKind_Texture = 0x20,
        SubKind_Lines = 0x30,
        SubKind_Triangles = 0x40,
        SubKind_TexturedQuads = 0x4A,
        // Geometry bits: texture coordinates, and white with the current alpha
        // under modulation.
        SubKind_HasTexCoords = 0x02,
        SubKind_WhiteUnderModulate = 0x08,
    };

    // A node of the component tree: its siblings are linked through next and its
    // first child through child; data words follow the header.
    struct Component {
        Component* next;
        Component* child;
        uint8_t kind;
        uint8_t subKind;
        // Bytes of the whole component.
        uint8_t length;
        uint8_t count;

        Word* Data() { return reinterpret_cast<Word*>(this + 1); }
        const Word* Data() const { return reinterpret_cast<const Word*>(this + 1); }
        static uint32_t Bytes(unsigned count) { return static_cast<uint32_t>(sizeof(Component) + count * sizeof(Word)); }
        // Kind 0 equals only kind 0; otherwise kind, sub-kind (for specials),
        // length and every data word.
        bool operator==(const Component& o) const;
    };

    // An acquired vertex buffer of the list.
    struct BufferElement {
        BufferElement* next;
        CVertexBuffer* buffer;
    };

    DisplayProgram();
    virtual ~DisplayProgram();
    DisplayProgram(const DisplayProgram&) = delete;
    DisplayProgram& operator=(const DisplayProgram&) = delete;

    virtual void SetLayer(int layer) { m_layer = layer; }
    virtual int GetLayer() { return m_layer; }
    virtual void ExecuteText(Component& component) = 0;
    virtual void ExecuteSpecial(Component& component) = 0;

    // 1, or 0 without memory (the program is then empty).
    int InitializeCore(uint32_t poolWords, uint32_t furtherWords, bool grow, bool shrink, uint32_t arenaBytes);
    void DestroyCore();
    void ClearCore();
    // Makes room for n words at the write position: 1 when they fit (after
    // chaining a further pool if one may be added), else 0.
    int AdjustCurrPos(uint32_t n);
    // Writes the words when they fit: 1, else 0 and nothing written.
    int Write(const Word* words, uint32_t n);
    // The first acquired buffer that matches, else a new one at the head of the list.
    CVertexBuffer* AquireVtxBuffer(uint32_t vertexBytes, const CVertexAttribute::Decl* decl, uint32_t indexBytes,
                                   uint32_t indexType);
    static bool Match(const CVertexBuffer& buffer, const CVertexAttribute::Decl* decl, uint32_t indexBytes,
                      uint32_t indexType);
    // Aligned bytes of the arena, or null when it is exhausted.
    void* CarveArena(uint32_t bytes);
    uint8_t* ArenaPosition() const { return m_pArenaPos; }
    void RewindArena(uint8_t* position) { m_pArenaPos = position; }

    uint32_t WordsWritten() const;

    uint32_t m_mode = 0;
    Pool m_firstPool = {nullptr, 0, nullptr};
    Pool* m_pCurrentPool = nullptr;
    Word* m_pWrite = nullptr;
    uint32_t m_nextPoolWords = 0;
    uint8_t m_grow = 0;
    uint8_t m_shrink = 0;
    uint8_t m_recording = 0;
    uint16_t m_vertexBytes = 0;
    uint16_t m_indexBytes = 0;
    int32_t m_layer = 0;
    BufferElement* m_pBuffers = nullptr;
    Component* m_pFirstComponent = nullptr;
    uint8_t* m_pArena = nullptr;
    uint32_t m_arenaBytes = 0;
    uint8_t* m_pArenaPos = nullptr;

private:
    uint32_t m_firstPoolWords = 0;
    uint32_t m_furtherPoolWords = 0;
    void FreeFurtherPools();
    void DestroyBuffers();
    CVertexBuffer* CreateAndInitializeVtxBufferElement(uint32_t vertexBytes, const CVertexAttribute::Decl* decl,
                                                       uint32_t indexBytes, uint32_t indexType);
};

class CGraphics2dAbstract::DisplayProgram : public ICGraphics2d::IDisplayProgram,
                                            public CGraphicsAbstract::DisplayProgram {
public:
    explicit DisplayProgram(ICGraphics::Abstraction abstraction) : m_abstraction(abstraction) {}
    ~DisplayProgram() override;

    int Initialize(const CreationInfo& info) override;
    void SetLayer(int layer) override { CGraphicsAbstract::DisplayProgram::SetLayer(layer); }
    int GetLayer() override { return CGraphicsAbstract::DisplayProgram::GetLayer(); }
    ICGraphics::Abstraction GetAbstraction() override { return m_abstraction; }
    virtual void Destroy();
    void ExecuteText(Component& component) override;
    void ExecuteSpecial(Component&) override {}

    ICGraphics::Abstraction m_abstraction;
    ICGraphics2d* m_pRenderer = nullptr;
};

class CGraphics2d_Lite_OGLES::DisplayProgram : public CGraphics2dAbstract::DisplayProgram {
public:
    DisplayProgram() : CGraphics2dAbstract::DisplayProgram(ICGraphics::Hardware) {}
    // A program deleted while it is recorded ends the recording first.
    ~DisplayProgram() override;

    // While the program is recorded in a tree mode, the layer marker follows.
    void SetLayer(int layer) override;
    int GetLayer() override { return m_layer; }
    void ExecuteSpecial(Component& component) override;

    uint32_t m_modeCopy = 0;
    // Set while the program is being recorded or run.
    CDisplayListRecorder* m_pRecorder = nullptr;
    CGraphics2d_Lite_OGLES* m_pGL = nullptr;
};
