// The GL call layer on a real GL ES 1.1 context: what the wrappers leave in GL
// state, read back with glGet, and what a logical-screen drawing covers on the
// physical surface.
#include "graphics/device/kavjni_tools.h"

#include "support/GlReadback.h"
#include "platform/android/kavjni_globals.h"
#include "support/GlContext.h"
#include "support/ScreenGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

double FromFixed(GLfixed v) { return v / 65536.0; }

struct LayerCase {
    int width, height, offsetX, offsetY;
};

class CallLayer : public ::testing::TestWithParam<LayerCase> {};

TEST_P(CallLayer, MapsTheLogicalScreenOntoThePhysicalSurface) {
    const LayerCase c = GetParam();
    GlContext gl(c.width, c.height);
    ASSERT_TRUE(gl.ok());
    ScreenGlobals screen(c.width, c.height, c.offsetX, c.offsetY);
    const int ux = __kavjni_upscale_factor_x;
    const int uy = __kavjni_upscale_factor_y;
    const int lw = screen.logicalWidth;
    const int lh = screen.logicalHeight;

    // The viewport always covers the physical surface, whatever is asked.
    glViewport_Android(5, 6, 7, 8);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], c.width);
    EXPECT_EQ(viewport[3], c.height);

    // A projection built in logical units spans the physical size, moved by the offsets.
    glMatrixMode_Android(GL_PROJECTION);
    glLoadIdentity_Android();
    glOrthox_Android(0, lw << 16, lh << 16, 0, 0, 0x7FFF0000);
    const OrthoBounds o = ReadOrtho();
    const double tolerance = 0.05;
    EXPECT_NEAR(o.left, FromFixed(0) - c.offsetX, tolerance);
    EXPECT_NEAR(o.right, FromFixed(kavjni_fixedmul(lw << 16, ux)) - c.offsetX, tolerance);
    EXPECT_NEAR(o.bottom, FromFixed(kavjni_fixedmul(lh << 16, uy)) - c.offsetY, tolerance);
    EXPECT_NEAR(o.top, 0.0 - c.offsetY, tolerance);

    // The scissor box: positions scaled and moved, sizes only scaled (products truncate).
    glScissor_Android(10, 20, lw, lh);
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], kavjni_fixedmul(10, ux) - c.offsetX);
    EXPECT_EQ(box[1], kavjni_fixedmul(20, uy) - c.offsetY);
    EXPECT_EQ(box[2], kavjni_fixedmul(lw, ux));
    EXPECT_EQ(box[3], kavjni_fixedmul(lh, uy));

    // The model-view identity carries the upscale, so logical coordinates become physical.
    glMatrixMode_Android(GL_MODELVIEW);
    glLoadIdentity_Android();
    GLfixed mv[16];
    glGetFixedv(GL_MODELVIEW_MATRIX, mv);
    EXPECT_NEAR(FromFixed(mv[0]), FromFixed(ux), 1e-4);
    EXPECT_NEAR(FromFixed(mv[5]), FromFixed(uy), 1e-4);
    EXPECT_NEAR(FromFixed(mv[10]), 1.0, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(PhysicalSizes, CallLayer,
                         ::testing::Values(LayerCase{480, 320, 0, 0}, LayerCase{800, 480, 0, 0},
                                           LayerCase{800, 480, 0, 50}, LayerCase{480, 320, 12, 0}),
                         [](const ::testing::TestParamInfo<LayerCase>& info) {
                             const LayerCase& c = info.param;
                             return std::to_string(c.width) + "x" + std::to_string(c.height) + "_offset" +
                                    std::to_string(c.offsetX) + "_" + std::to_string(c.offsetY);
                         });

TEST(CallLayer, ScissorOfTheWholeLogicalScreenTruncatesOnAWideScreen) {
    GlContext gl(800, 480);
    ASSERT_TRUE(gl.ok());
    ScreenGlobals screen(800, 480);
    glScissor_Android(0, 0, 480, 320);
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    // 800/480 in 16.16 is truncated, so 480 logical pixels give 799 physical ones.
    EXPECT_EQ(box[2], 799);
    EXPECT_EQ(box[3], 480);
}

TEST(CallLayer, OnlyTheModelViewIdentityIsScaled) {
    GlContext gl(800, 480);
    ASSERT_TRUE(gl.ok());
    ScreenGlobals screen(800, 480);
    GLfloat m[16];

    glMatrixMode_Android(GL_TEXTURE);
    glLoadIdentity_Android();
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    EXPECT_FLOAT_EQ(m[0], 1.0f);
    EXPECT_FLOAT_EQ(m[5], 1.0f);

    // Twice in a row: each identity is scaled once, not compounded.
    glMatrixMode_Android(GL_MODELVIEW);
    glLoadIdentity_Android();
    glLoadIdentity_Android();
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_NEAR(m[0], 800.0 / 480.0, 1e-4);
    EXPECT_NEAR(m[5], 1.5, 1e-4);

    // A mode chosen directly leaves the layer's flag as it was.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity_Android();
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    EXPECT_NEAR(m[0], 800.0 / 480.0, 1e-4);
}

// A quad in logical pixels, drawn through the layer, lands on the physical pixels
// the scale factors give.
TEST(CallLayer, LogicalDrawingCoversTheScaledPhysicalArea) {
    GlContext gl(800, 480);
    ASSERT_TRUE(gl.ok());
    ScreenGlobals screen(800, 480);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport_Android(0, 0, 480, 320);
    glMatrixMode_Android(GL_PROJECTION);
    glLoadIdentity_Android();
    glOrthox_Android(0, 480 << 16, 320 << 16, 0, 0, 0x7FFF0000);
    glMatrixMode_Android(GL_MODELVIEW);
    glLoadIdentity_Android();

    // The lower right quarter of the logical screen (y downward).
    const GLshort quad[] = {240, 160, 480, 160, 240, 320, 480, 320};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_SHORT, 0, quad);
    glColor4x(0x10000, 0, 0, 0x10000);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);

    // GL rows count from the bottom: the quarter is x 400-799, y 0-239.
    EXPECT_EQ(gl.pixel(400, 0), 0xFF0000FFu);
    EXPECT_EQ(gl.pixel(799, 239), 0xFF0000FFu);
    EXPECT_EQ(gl.pixel(399, 0), 0x000000FFu);
    EXPECT_EQ(gl.pixel(400, 240), 0x000000FFu);
}

TEST(CallLayer, ExtensionWrappersAnswerFromTheGlStack) {
    GlContext gl(64, 64);
    ASSERT_TRUE(gl.ok());
    EXPECT_EQ(kavjni_hasFramebufferObjectOES(), 1);
    GLuint fb = 0;
    glGenFramebuffersOES_Android(1, &fb);
    ASSERT_NE(fb, 0u);
    glBindFramebufferOES_Android(GL_FRAMEBUFFER_OES, fb);
    EXPECT_EQ(glIsFramebufferOES_Android(fb), GL_TRUE);
    glBindFramebufferOES_Android(GL_FRAMEBUFFER_OES, 0);
    glDeleteFramebuffersOES_Android(1, &fb);
    // The stack has no matrix palette: the wrappers do nothing rather than crash.
    glCurrentPaletteMatrixOES_Android(0);
    glLoadPaletteFromModelViewMatrixOES_Android();
}

TEST(GlErrorPrinter, WritesTheCallAndThenEachPendingError) {
    GlContext gl(16, 16);
    ASSERT_TRUE(gl.ok());
    while (glGetError() != GL_NO_ERROR) {
    }

    ::testing::internal::CaptureStderr();
    __kavjnidebug_print_gl_error("a.cpp", 12, "glFoo", "(1, 2)");
    std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "E/KavGame: glFoo(1, 2) made at a.cpp:12\n");

    glEnable(0x1234);  // not a capability: GL_INVALID_ENUM
    ::testing::internal::CaptureStderr();
    __kavjnidebug_print_gl_error("b.cpp", 3, "glEnable", "(0x1234)");
    out = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out,
              "E/KavGame: glEnable(0x1234) made at b.cpp:3\n"
              "E/KavGame: For call glEnable(0x1234), GL error GL_INVALID_ENUM at b.cpp:3\n");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
