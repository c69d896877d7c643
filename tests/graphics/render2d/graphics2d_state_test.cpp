// The state stacks and the software matrix shared by the 2D renderers, and the
// names of states and blend arguments.
#include "graphics/render2d/CGraphics2dAbstract.h"

#include <gtest/gtest.h>

namespace {

using State = CGraphics2dAbstract::AbstractState;

// Each state has its own stack, so Blend can be popped before Color although Color was pushed
// later. A push duplicates the top, and the writes that follow touch only the copy.
TEST(StateStacks, PushCopiesTheTopAndPopRestoresIt) {
    State s;
    ASSERT_EQ(s.Initialize(3), 1);
    s.m_blend.Top() = 1;
    s.m_blendArg.Top() = 2;
    // The entry holds the packed word and then alpha, red, green and blue in 16 bits each. A byte
    // is widened by repeating it, so 0x80 becomes 0x8080.
    s.m_color.Top() = State::ColorEntry{0x80FF0000u, 0x8080, 0xFFFF, 0, 0};

    ASSERT_EQ(s.Push(ICGraphics2d::Blend), 1);
    EXPECT_EQ(s.m_blendArg.count, 2u) << "the blend argument moves with Blend";
    s.m_blend.Top() = 0;
    s.m_blendArg.Top() = 4;
    ASSERT_EQ(s.Push(ICGraphics2d::Color), 1);
    s.m_color.Top() = State::ColorEntry{0xFF00FF00u, 0xFFFF, 0, 0xFFFF, 0};

    ASSERT_EQ(s.Pop(ICGraphics2d::Blend), 1);
    EXPECT_EQ(s.m_blend.Top(), 1);
    EXPECT_EQ(s.m_blendArg.Top(), 2u);
    ASSERT_EQ(s.Pop(ICGraphics2d::Color), 1);
    EXPECT_EQ(s.m_color.Top().packed, 0x80FF0000u);
    EXPECT_EQ(s.m_color.Top().a, 0x8080);
}

// Initialize(3) makes room for the base entry and two pushes.
TEST(StateStacks, BoundedAtBothEnds) {
    const ICGraphics2d::State states[] = {ICGraphics2d::AlphaTest, ICGraphics2d::Blend, ICGraphics2d::Color,
                                          ICGraphics2d::ColorKeyTest, ICGraphics2d::ConfigStateBasedOnSrcFormat};
    State s;
    ASSERT_EQ(s.Initialize(3), 1);
    for (ICGraphics2d::State st : states) {
        SCOPED_TRACE(CGraphics2dAbstract::StateToString(st));
        // The base entry cannot be popped.
        EXPECT_EQ(s.Pop(st), 0);
        EXPECT_EQ(s.Push(st), 1);
        EXPECT_EQ(s.Push(st), 1);
        // A third push would write past the room of three.
        EXPECT_EQ(s.Push(st), 0);
        EXPECT_EQ(s.Pop(st), 1);
        EXPECT_EQ(s.Pop(st), 1);
        EXPECT_EQ(s.Pop(st), 0);
    }
    EXPECT_EQ(s.m_alphaTest.count, 1u);
    EXPECT_EQ(s.m_blendArg.count, 1u);
    // The states run from 0 to 4, so 5 names no stack and is refused.
    EXPECT_EQ(s.Push(static_cast<ICGraphics2d::State>(5)), 0);

    // A state object that was never initialised has no room at all: pushes and pops both report 0.
    State empty;
    EXPECT_EQ(empty.Push(ICGraphics2d::Blend), 0);
    EXPECT_EQ(empty.Pop(ICGraphics2d::Blend), 0);
    s.Destroy();
    EXPECT_EQ(s.m_color.capacity, 0u);
    EXPECT_EQ(s.Push(ICGraphics2d::Color), 0);
}

// The first call scales by 2. The second moves by (10, 3), which the scale already in place turns
// into (20, 6). The quarter turn then combines with the scale, so a12 becomes 2 x -1, or -0x20000,
// and its own translation of 99 is ignored.
TEST(SoftwareMatrix, MultiplyMovesByTheOldPartThenComposes) {
    CGraphics2dAbstract::Matrix m = CGraphics2dAbstract::Matrix::Identity();
    m.multiply(0x20000, 0, 0, 0x20000, 0, 0);
    m.multiply(0x10000, 0, 0, 0x10000, 10 << 16, 3 << 16);
    EXPECT_EQ(m.tx, 20 << 16);
    EXPECT_EQ(m.ty, 6 << 16);
    EXPECT_EQ(m.a11, 0x20000);
    // A quarter turn [[0, -1], [1, 0]] after the scale.
    const CGraphics2dAbstract::Matrix r{0, -0x10000, 0x10000, 0, 99, 99};
    m.precat_R(&r);
    EXPECT_EQ(m.a11, 0);
    EXPECT_EQ(m.a12, -0x20000);
    EXPECT_EQ(m.a21, 0x20000);
    EXPECT_EQ(m.a22, 0);
    EXPECT_EQ(m.tx, 20 << 16) << "precat_R keeps the translation";
}

// The strings stand in enum order, so renumbering either enum breaks the match. The first value
// past the end gives a null pointer, which a caller has to expect before printing it.
TEST(Names, StatesAndBlendArguments) {
    const char* states[] = {"AlphaTest", "Blend", "Color", "ColorKeyTest", "ConfigStateBasedOnSrcFormat"};
    const char* args[] = {"ConstAlphaInvConstAlphaAdd", "ConstAlphaOneAdd", "SrcAlphaInvSrcAlphaAdd",
                          "SrcAlphaOneAdd", "OneOneAdd"};
    for (unsigned i = 0; i < 5; ++i) {
        EXPECT_STREQ(CGraphics2dAbstract::StateToString(static_cast<ICGraphics2d::State>(i)), states[i]);
        EXPECT_STREQ(CGraphics2dAbstract::BlendArgToString(static_cast<ICGraphics2d::BlendArg>(i)), args[i]);
    }
    EXPECT_EQ(CGraphics2dAbstract::StateToString(static_cast<ICGraphics2d::State>(5)), nullptr);
    EXPECT_EQ(CGraphics2dAbstract::BlendArgToString(static_cast<ICGraphics2d::BlendArg>(5)), nullptr);
}

}  // namespace
