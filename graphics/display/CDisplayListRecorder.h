#pragma once
// The 2D renderer's recording state: the program being recorded, the vertex
// declarations of recorded geometry, the priority stacks (the current component
// of each level) with the conditions that order new paths among their siblings,
// and the replay of a program's component tree.
#include <cstdint>

#include "graphics/display/CDisplayProgram.h"

class CDisplayListRecorder {
public:
    typedef CGraphicsAbstract::DisplayProgram::Component Component;
    typedef CGraphicsAbstract::DisplayProgram::Word Word;
    typedef CGraphics2d_Lite_OGLES::DisplayProgram Program;

    enum LevelId {
        Level_Blend = 0,
        Level_Layer = 1,
        Level_Geometry = 2,
        Level_Clip = 3,
        Level_BlendArg = 4,
        Level_AlphaTest = 5,
        Level_Color = 6,
        Level_Last = 7,
        kLevels = 8,
    };
    static constexpr unsigned kStackDepth = 32;
    static constexpr unsigned kPathDepth = 50;
    // Data words of the largest level component (SetColor and SetClip take six).
    static constexpr unsigned kMaxWords = 6;

    static constexpr uint32_t kBatchFills = 0xC33BD4E2;
    static constexpr uint32_t kBatchTexturedQuads = 0xBC33BD5F;

    explicit CDisplayListRecorder(CGraphics2d_Lite_OGLES& renderer) : m_renderer(renderer) {}
    ~CDisplayListRecorder();
    CDisplayListRecorder(const CDisplayListRecorder&) = delete;
    CDisplayListRecorder& operator=(const CDisplayListRecorder&) = delete;

    // Rank of a level in a mode's tree; -1 for the command modes and unknown modes.
    static int GetLevelIdx(uint32_t mode, int level);
    static bool IsTreeMode(uint32_t mode) { return mode >= 2 && mode <= 5; }

    void Begin(Program& program, uint32_t mode);
    void End();
    void Run(Program& program);

    bool IsRecording() const { return m_pProgram != nullptr; }
    // GL is touched only while nothing records in a mode other than 0.
    bool GLAllowed() const { return !m_pProgram || m_mode == 0; }
    bool IsTreeRecording() const { return m_pProgram && IsTreeMode(m_mode); }
    uint32_t Mode() const { return m_mode; }

    // The recording rule of every state, transform and clip operation.
    void RecordOp(uint32_t tag, unsigned argc, const int32_t* args);

    // Geometry of the tree modes. A draw starts with BeginDraw (automatic layers).
    void BeginDraw();
    // Four {x, y, u, v} vertices in strip order, before the software transform.
    void AddTexturedQuad(uint32_t textureName, const int16_t quad[4][4]);
    // Fills: rectangles (pairs of corners, each pair a quad of four strip
    // vertices), a polygon fan or lines; {x, y, z} vertices, hasZ telling whether
    // the source gave the third value.
    void AddFill(ICGraphics2d::Primitive primitive, const int16_t (*vertices)[3], unsigned count, bool hasZ);

    // The layer marker of the level-1 top component.
    void SetLayerMarker(int layer);
    // Before a recorded geometry draw at replay: texture environment, depth
    // writes and the white of modulated textures.
    void PrepareGeometry(uint8_t subKind);

    // For tests: the top component of a level.
    const Component& Top(int level) const;

private:
    struct ComponentBuffer {
        Component header;
        Word words[kMaxWords];
    };
    struct Level {
        ComponentBuffer stack[kStackDepth];
        unsigned depth = 0;
    };
    struct Condition {
        uint32_t type;
        uint32_t word;
        Word reference;
        uint8_t results[2];
    };

    Component& TopOf(int level);
    void SetEmpty(int level);
    void SetCommand(int level, uint32_t tag, unsigned argc, const int32_t* args);
    void SetSpecial(int level, uint8_t subKind, Word value);
    int GetResult(int level, const Component& component, const Component* other) const;
    CVertexBuffer* AquireVtxBuffer(uint8_t subKind, uint32_t vertexBytes, uint32_t batchKey,
                                   const CVertexAttribute::Decl* decl, uint32_t indexBytes, uint32_t indexType);
    CVertexBuffer* CarveBuffer(const CVertexAttribute::Decl* decl, bool indexed, uint32_t indexType);
    void TakeSnapshot();
    void Transform(int16_t& x, int16_t& y) const;
    int16_t Depth() const;
    void RunLevel(Component* c, int rank);
    void Execute(Component& c);

    CGraphics2d_Lite_OGLES& m_renderer;
    Program* m_pProgram = nullptr;
    Program* m_pRunning = nullptr;
    uint32_t m_mode = 0;
    uint32_t m_lastMode = 0;
    Level m_levels[kLevels];
    // Level ids by rank for the mode being recorded.
    int m_byRank[kLevels] = {};
    Condition m_conditions[kLevels] = {};
    uint8_t m_levelFlags[kLevels] = {};
    ComponentBuffer* m_pSnapshot = nullptr;
    bool m_snapshotValid = false;
    bool m_depthWrites = false;
    bool m_depthTest = false;
    CVertexAttribute::Decl m_texturedDecl[3] = {};
    CVertexAttribute::Decl m_fillDecl[2] = {};
    uint32_t m_texturedStride = 0;
    uint32_t m_fillStride = 0;
};
