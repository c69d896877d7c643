// The parts of display programs that need no GL: the byte pools, the command
// pools' growth policies, the level ranks, the matching of acquired buffers and
// the replay of command components through a recording renderer.
#include "graphics/display/CDisplayListRecorder.h"
#include "graphics/display/CDisplayProgram.h"
#include "graphics/display/CVertexBuffer.h"

#include "support/Recording2dFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives display program classes directly and checks their state after each call, with no drawing.
// The pool tests resize byte pools and write words until further command pools are chained. The
// replay test hands a hand-built component to ExecuteText and compares the state calls collected
// by the fixture's renderer. The buffer and factory tests compare returned pointers and class ids,
// and they mind ownership: what a program acquires goes with its Destroy, while a program from the
// factory is deleted by the test.
typedef CGraphicsAbstract::DisplayProgram Core;

// Byte sizes follow from the counts given here: 16 vertices of 8 bytes make 128 vertex bytes, and
// 24 indices make 48 bytes, so two bytes an index. CommandPoolsGrowShrinkOrStayFixed relies on
// both products.
ICGraphics2d::IDisplayProgram::CreationInfo Info(uint16_t poolWords, uint16_t furtherWords, uint32_t policy,
                                                  uint32_t arena = 1024) {
    ICGraphics2d::IDisplayProgram::CreationInfo info = {};
    info.commandPoolWords = poolWords;
    info.furtherPoolWords = furtherWords;
    info.poolPolicy = policy;
    info.arenaBytes = arena;
    info.explicitSizes = 1;
    info.vertexCount = 16;
    info.vertexBytes = 8;
    info.indexCount = 24;
    return info;
}

class DisplayProgram : public Recording2dFixture {};

}  // namespace

TEST(VertexPool, ResizeKeepsTheFirstBytesAndEndsOneElementShort) {
    CIndexVertexPool pool;
    pool.m_elementSize = 4;
    ASSERT_EQ(pool.ResizeInternal(16), 1);
    const uint8_t data[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_EQ(pool.Append(data, 12), 1);
    // 12 of 16 bytes are used, so 8 more do not fit. A refused append must leave the used count at
    // 12 and not take a part of the data.
    EXPECT_EQ(pool.Append(data, 8), 0);
    EXPECT_EQ(pool.Used(), 12u);
    // Smaller than the used bytes: the copy fills the block, the last element goes.
    ASSERT_EQ(pool.ResizeInternal(8), 1);
    EXPECT_EQ(pool.m_capacity, 8u);
    EXPECT_EQ(pool.Used(), 4u);
    EXPECT_EQ(pool.m_pStart[3], 4);
    EXPECT_EQ(pool.m_owned, 1);
    // Larger: everything stays.
    ASSERT_EQ(pool.ResizeInternal(64), 1);
    EXPECT_EQ(pool.Used(), 4u);

    CIndexVertexBuffer buffer;
    buffer.m_indexType = DataType_UInt16;
    ASSERT_EQ(buffer.Initialize(24, 64, 2), 1);
    EXPECT_EQ(buffer.m_indexPool.m_capacity, 24u);
    EXPECT_EQ(buffer.m_vertexPool.m_capacity, 64u);
    EXPECT_EQ(buffer.m_declCount, 2u);
    // Two declarations were asked for, yet entry 2 is readable and has type 0: the array has one
    // slot more than its count, for the terminator.
    EXPECT_EQ(buffer.m_pDecl[2].typeId, 0u);
    EXPECT_EQ(CIndexVertexBuffer::IndexSize(DataType_UInt8), 1u);
    EXPECT_EQ(CIndexVertexBuffer::IndexSize(DataType_Int32), 4u);
    // 255 is the answer for a type that cannot be an index, so a caller must not use it as a byte
    // size.
    EXPECT_EQ(CIndexVertexBuffer::IndexSize(DataType_Fixed), 255u);
    buffer.Destroy();
    EXPECT_EQ(buffer.m_pDecl, nullptr);
}

TEST_F(DisplayProgram, CommandPoolsGrowShrinkOrStayFixed) {
    struct Case {
        uint32_t policy;
        std::vector<uint32_t> sizes;  // of the chained pools
    };
    // The first chained pool takes the further size, 8 words, under each policy. After it, policy
    // 1 doubles the size, policy 2 halves it and policy 0 keeps it.
    const Case kCases[] = {{1, {8, 16, 32}}, {2, {8, 4, 2}}, {0, {8, 8, 8}}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.policy);
        CGraphics2d_Lite_OGLES::DisplayProgram program;
        ASSERT_EQ(program.Initialize(Info(4, 8, c.policy)), 1);
        const Core::Word words[4] = {1, 2, 3, 4};
        // This fills the first pool of 4 words exactly, so the next single word has to open a
        // chained pool.
        ASSERT_EQ(program.Write(words, 4), 1);
        for (uint32_t size : c.sizes) {
            ASSERT_EQ(program.Write(words, 1), 1);
            EXPECT_EQ(program.m_pCurrentPool->sizeWords, size);
            // Fill the pool.
            for (uint32_t i = 1; i < size; ++i) ASSERT_EQ(program.Write(words, 1), 1);
        }
    }
    // With no size for further pools the write position stays, and nothing is
    // written past the pool.
    CGraphics2d_Lite_OGLES::DisplayProgram fixed;
    ASSERT_EQ(fixed.Initialize(Info(4, 0, 0)), 1);
    const Core::Word words[5] = {1, 2, 3, 4, 5};
    // A write is all or nothing: five words into a pool of four store none, and the four-word
    // write that follows still finds the whole pool free.
    EXPECT_EQ(fixed.Write(words, 5), 0);
    EXPECT_EQ(fixed.WordsWritten(), 0u);
    EXPECT_EQ(fixed.Write(words, 4), 1);
    Core::Word* at = fixed.m_pWrite;
    EXPECT_EQ(fixed.AdjustCurrPos(1), 0);
    EXPECT_EQ(fixed.m_pWrite, at);
    EXPECT_EQ(fixed.m_vertexBytes, 128);
    EXPECT_EQ(fixed.m_indexBytes, 48);
}

// Modes 0, 1 and 6 rank no level and give -1, and modes 2 and 5 rank a level as itself. Mode 3
// swaps levels 0 and 1 but leaves level 7 alone.
TEST(DisplayProgramLevels, RanksPerMode) {
    for (uint32_t mode : {0u, 1u, 6u})
        for (int level = 0; level < 8; ++level) EXPECT_EQ(CDisplayListRecorder::GetLevelIdx(mode, level), -1);
    EXPECT_EQ(CDisplayListRecorder::GetLevelIdx(3, 0), 1);
    EXPECT_EQ(CDisplayListRecorder::GetLevelIdx(3, 1), 0);
    EXPECT_EQ(CDisplayListRecorder::GetLevelIdx(4, 1), 0);
    for (uint32_t mode : {2u, 5u})
        for (int level = 0; level < 8; ++level) EXPECT_EQ(CDisplayListRecorder::GetLevelIdx(mode, level), level);
    EXPECT_EQ(CDisplayListRecorder::GetLevelIdx(3, 7), 7);
}

TEST_F(DisplayProgram, ExecuteTextSkipsWordsThatAreNoTags) {
    CGraphics2d_Lite_OGLES::DisplayProgram program;
    ASSERT_EQ(program.Initialize(Info(16, 16, 1)), 1);
    struct {
        Core::Component header;
        Core::Word words[9];
    } c = {};
    c.header.kind = Core::Kind_Commands;
    c.header.count = 9;
    c.header.length = static_cast<uint8_t>(Core::Component::Bytes(9));
    // Replay should take Enable with Blend, step over 0x12345678 as no tag, take PushState with
    // AlphaTest and stop at End. The Disable after End must therefore leave no trace in the
    // recorded calls.
    const Core::Word stream[9] = {DPTag_Enable, ICGraphics2d::Blend, 0x12345678, DPTag_PushState,
                                  ICGraphics2d::AlphaTest, DPTag_End, DPTag_Disable, ICGraphics2d::Blend, 0};
    for (int i = 0; i < 9; ++i) c.words[i] = stream[i];
    program.ExecuteText(c.header);
    const std::vector<std::string> expected = {"enable Blend", "push AlphaTest"};
    EXPECT_EQ(renderer.stateCalls, expected);
}

TEST_F(DisplayProgram, AcquiredBuffersMatchByClassDeclarationAndIndexType) {
    CGraphics2d_Lite_OGLES::DisplayProgram program;
    ASSERT_EQ(program.Initialize(Info(16, 16, 1)), 1);
    // Two entries that share a stride of 8, closed by an all-zero entry. The list carries no
    // count, so matching depends on that last entry.
    const CVertexAttribute::Decl decl[3] = {{0, 0, DataType_Int16, 2, 8, 1}, {1, 4, DataType_Int16, 2, 8, 1},
                                            {0, 0, 0, 0, 0, 0}};
    CVertexBuffer* indexed = program.AquireVtxBuffer(64, decl, 12, DataType_UInt16);
    ASSERT_NE(indexed, nullptr);
    EXPECT_EQ(indexed->GetClassId(), CIndexVertexBuffer::kClassId);
    EXPECT_EQ(indexed->m_stride, 8u);
    // The sizes differ from the first request (8 and 4 against 64 and 12), but declaration and
    // index type agree, so the same buffer comes back.
    EXPECT_EQ(program.AquireVtxBuffer(8, decl, 4, DataType_UInt16), indexed);
    CVertexBuffer* plain = program.AquireVtxBuffer(64, decl, 0, 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain, indexed);
    EXPECT_EQ(plain->GetClassId(), CVertexBuffer::kClassId);
    EXPECT_NE(program.AquireVtxBuffer(64, decl, 12, DataType_UInt8), indexed);
    const CVertexAttribute::Decl other[2] = {{0, 0, DataType_Int16, 3, 8, 1}, {0, 0, 0, 0, 0, 0}};
    EXPECT_FALSE(Core::Match(*plain, other, 0, 0));
    EXPECT_TRUE(Core::Match(*plain, decl, 0, 0));
    // Destroying the program frees every acquired buffer (the leak check sees it).
    program.Destroy();
    EXPECT_EQ(program.m_pBuffers, nullptr);
}

TEST_F(DisplayProgram, TheFactoryHasNoSoftwarePrograms) {
    EXPECT_EQ(ICGraphics2d::IDisplayProgram::CreateInstance(ICGraphics::Software), nullptr);
    ICGraphics2d::IDisplayProgram* program = ICGraphics2d::IDisplayProgram::CreateInstance(ICGraphics::Hardware);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->GetAbstraction(), ICGraphics::Hardware);
    program->SetLayer(3);
    EXPECT_EQ(program->GetLayer(), 3);
    delete program;
}
