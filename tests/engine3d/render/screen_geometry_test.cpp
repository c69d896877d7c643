// The screen-space arithmetic without GL: background destination and crop in
// the two modes and under a scissor, repetitions of the image, tile quads with
// mirroring, sprite projection.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine3d/render/CkvGraphics3D.h"
#include "engine3d/render/CkvScreenGeometry.h"

namespace {

// Each row is laid out for a 64 x 64 image, so crop widths convert to pixels through the viewport
// width. With both sides cut, 128 texels across 480 pixels is 3.75 pixels a texel: the image
// starts 32 texels in, at pixel 120, and its 64 texels cover 240 pixels.
TEST(ScreenGeometry, BackgroundLayoutTable) {
  const SkvRect full{0, 0, 480, 320};
  struct Case {
    const char* what;
    float x, y, w, h;
    // As the row labels tell, 32 is border mode and 33 repeat mode, chosen separately for each
    // axis.
    int32_t modeX, modeY;
    SkvRect viewport, scissor;
    // Set in just the two rows whose viewport reaches outside the scissor. There the crop shrinks
    // with the destination: losing 240 of 480 pixels on the left moves a 64-texel crop on by 32
    // texels and leaves 32.
    bool leaves;
    int32_t dx, dy, dw, dh;
    float cx, cw;
    // The clear is expected wherever the image leaves part of the viewport bare, and draw is false
    // when no texel is visible, as with a zero-width crop.
    bool clear, draw;
  } cases[] = {
      {"repeat, twice the width", 0, 0, 128, 64, 33, 32, full, full, false, 0, 0, 480, 320, 0, 128, false, true},
      {"border, twice the width: half the viewport", 0, 0, 128, 64, 32, 32, full, full, false, 0, 0, 240, 320, 0, 64,
       true, true},
      {"border, both sides cut", -32, 0, 128, 64, 32, 32, full, full, false, 120, 0, 240, 320, 0, 64, true, true},
      {"border, exactly the image", 0, 0, 64, 64, 32, 32, full, full, false, 0, 0, 480, 320, 0, 64, false, true},
      {"border, starts beyond the image", 64, 0, 16, 64, 32, 32, full, full, false, 0, 0, 0, 0, 64, 16, true, false},
      {"border, ends before the image", -20, 0, 19, 64, 32, 32, full, full, false, 0, 0, 0, 0, -20, 19, true, false},
      {"zero width, also in repeat mode", 0, 0, 0, 64, 33, 33, full, full, false, 0, 0, 0, 0, 0, 0, true, false},
      {"repeat cut to the scissor", 0, 0, 64, 64, 33, 33, full, {0, 0, 240, 320}, true, 0, 0, 240, 320, 0, 32, false,
       true},
      {"repeat, viewport beyond the scissor on the left", 0, 0, 64, 64, 33, 33, {-240, 0, 480, 320},
       {0, 0, 240, 320}, true, 0, 0, 240, 320, 32, 32, false, true},
      {"crop x limited", 40000, 0, 64, 64, 33, 33, full, full, false, 0, 0, 480, 320, 32767, 64, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SkvBackgroundLayout l;
    kvLayoutBackground(64, 64, c.x, c.y, c.w, c.h, c.modeX, c.modeY, c.viewport, c.scissor, c.leaves, &l);
    EXPECT_EQ(l.dx, c.dx);
    EXPECT_EQ(l.dy, c.dy);
    EXPECT_EQ(l.dw, c.dw);
    EXPECT_EQ(l.dh, c.dh);
    EXPECT_FLOAT_EQ(l.cx, c.cx);
    EXPECT_FLOAT_EQ(l.cw, c.cw);
    EXPECT_EQ(l.clearColour, c.clear);
    EXPECT_EQ(l.drawImage, c.draw);
  }
}

TEST(ScreenGeometry, RepeatPiecesCutAtImageMultiples) {
  SkvPiece p[8];
  // The crop runs from texel -96 to 32 at 480 / 128 = 3.75 pixels a texel. It is cut at the image
  // multiples -64 and 0, giving pieces of 32, 64 and 32 texels that end at pixels 120, 360 and
  // 480. The first starts at texel 32 because -96 lies 32 past -128.
  ASSERT_EQ(kvRepeatPieces(-96, 128, 64, 0, 480, p, 8), 3);
  EXPECT_FLOAT_EQ(p[0].s0, 32);
  EXPECT_FLOAT_EQ(p[0].s1, 64);
  EXPECT_FLOAT_EQ(p[0].d0, 0);
  EXPECT_FLOAT_EQ(p[0].d1, 120);
  EXPECT_FLOAT_EQ(p[1].s0, 0);
  EXPECT_FLOAT_EQ(p[1].s1, 64);
  EXPECT_FLOAT_EQ(p[1].d1, 360);
  EXPECT_FLOAT_EQ(p[2].s0, 0);
  EXPECT_FLOAT_EQ(p[2].s1, 32);
  EXPECT_FLOAT_EQ(p[2].d1, 480);
  // Exactly two copies side by side.
  ASSERT_EQ(kvRepeatPieces(0, 128, 64, 0, 480, p, 8), 2);
  EXPECT_FLOAT_EQ(p[0].d1, 240);
  EXPECT_FLOAT_EQ(p[1].s0, 0);
  EXPECT_FLOAT_EQ(p[1].s1, 64);
  // An empty crop gives no pieces, and the scale from texels to pixels is never needed.
  EXPECT_EQ(kvRepeatPieces(0, 0, 64, 0, 480, p, 8), 0);
}

TEST(ScreenGeometry, SubPixelRepetitionsAreBoundedByTheDestination) {
  std::vector<SkvPiece> p(13);
  // A thousand million copies of a one-texel image are asked of 10 pixels. The count has to follow
  // the destination, not the crop, or it would overrun the array.
  const int32_t n = kvRepeatPieces(0, 1.0e9f, 1, 0, 10, p.data(), 13);
  EXPECT_GE(n, 1);
  EXPECT_LE(n, 10);
  for (int32_t i = 0; i < n; ++i) {
    EXPECT_FLOAT_EQ(p[i].s0, 0);
    EXPECT_FLOAT_EQ(p[i].s1, 1);
    if (i) {
      // Strictly rising starts mean that no two pieces begin at the same place.
      EXPECT_GT(p[i].d0, p[i - 1].d0);
    }
  }
}

TEST(ScreenGeometry, NdcOfViewportEdges) {
  // Results are 16.16 fixed point, where 65536 is 1.0. X grows with the pixel, while Y is turned
  // over: the top edge of the viewport is +1 and the bottom edge -1.
  EXPECT_EQ(kvNdcX(10, 10, 100), -65536);
  EXPECT_EQ(kvNdcX(110, 10, 100), 65536);
  EXPECT_EQ(kvNdcX(60, 10, 100), 0);
  EXPECT_EQ(kvNdcY(20, 20, 50), 65536);
  EXPECT_EQ(kvNdcY(70, 20, 50), -65536);
}

TEST(ScreenGeometry, TileQuadsClipToContentAndMirror) {
  // A 100-pixel image in one padded 128 texture: the full width ends at 100/128.
  const SkvTileExtent one{0, 0, 100, 50, 128, 64};
  SkvTileQuad q;
  // The destination corners come first, then the source corners in 16.16 texels, then the mirror
  // flags for X and Y.
  ASSERT_TRUE(kvTileQuad(-65536, 65536, 65536, -65536, 0, 0, 100 << 16, 50 << 16, false, false, one, &q));
  EXPECT_EQ(q.xy[0], -65536);
  EXPECT_EQ(q.xy[2], 65536);
  EXPECT_EQ(q.xy[1], 65536);
  EXPECT_EQ(q.xy[5], -65536);
  EXPECT_EQ(q.st[0], 0);
  EXPECT_EQ(q.st[2], 100 * 65536 / 128);
  EXPECT_EQ(q.st[5], 50 * 65536 / 64);
  // Mirrored along X: the same texture coordinates on the exchanged sides.
  SkvTileQuad m;
  ASSERT_TRUE(kvTileQuad(-65536, 65536, 65536, -65536, 0, 0, 100 << 16, 50 << 16, true, false, one, &m));
  EXPECT_EQ(m.xy[0], 65536);
  EXPECT_EQ(m.xy[2], -65536);
  EXPECT_EQ(m.st[0], 0);
  EXPECT_EQ(m.st[2], q.st[2]);
  // A source half outside the image draws only over the part inside it.
  ASSERT_TRUE(kvTileQuad(0, 0, 200 << 16, 100 << 16, -(100 << 16), 0, 100 << 16, 50 << 16, false, false, one, &q));
  // The source spans texels -100 to 100 over 200 destination units, so the half left of the image
  // is dropped and the quad starts at 100 with texture coordinate 0.
  EXPECT_EQ(q.xy[0], 100 << 16);
  EXPECT_EQ(q.st[0], 0);
  // The source starts at texel 100, where the content ends. The texture is padded to 128, but the
  // padding must not be drawn, so there is no quad.
  EXPECT_FALSE(kvTileQuad(0, 0, 1, 1, 100 << 16, 0, 120 << 16, 10 << 16, false, false, one, &q));
}

TEST(ScreenGeometry, SourceAcrossTwoTiles) {
  int32_t a = -1, b = -1;
  kvTileRange(1000 << 16, 1100 << 16, 1024, 2, &a, &b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  // A range past both ends of the image is limited to the tiles that exist.
  kvTileRange(-(5 << 16), 5000 << 16, 1024, 2, &a, &b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  const SkvTileExtent left{0, 0, 1024, 16, 1024, 16}, right{1024, 0, 1024, 16, 1024, 16};
  SkvTileQuad q0, q1;
  const int32_t x0 = 0, x1 = 100 << 16;
  ASSERT_TRUE(kvTileQuad(x0, 0, x1, 65536, 1000 << 16, 0, 1100 << 16, 16 << 16, false, false, left, &q0));
  ASSERT_TRUE(kvTileQuad(x0, 0, x1, 65536, 1000 << 16, 0, 1100 << 16, 16 << 16, false, false, right, &q1));
  // The first tile holds texels 1000 to 1023, 24 of the 100 drawn. Both quads must meet at exactly
  // 24, or a gap or overlap would show at the seam.
  EXPECT_EQ(q0.xy[2], 24 << 16);
  EXPECT_EQ(q1.xy[0], 24 << 16);
  EXPECT_EQ(q1.xy[2], 100 << 16);
  EXPECT_EQ(q0.st[2], 65536);
  EXPECT_EQ(q1.st[0], 0);
  // The remaining 76 texels come from the start of the second tile.
  EXPECT_EQ(q1.st[2], 76 * 65536 / 1024);
}

CkvMatrix perspective() {
  // 90 degrees, aspect 1, near 1, far 100.
  CkvMatrix p;
  // The elements are stored by column: 11 is the one that makes w equal to -z, and 14 is the depth
  // offset. The diagonal element 15 has to be zero here, so everything is cleared first.
  for (float& v : p.m) v = 0;
  p.m[0] = 1;
  p.m[5] = 1;
  p.m[10] = -101.0f / 99.0f;
  p.m[11] = -1;
  p.m[14] = -200.0f / 99.0f;
  p.classify();
  return p;
}

CkvMatrix at(float x, float y, float z, float scale) {
  CkvMatrix m;
  m.makeScale(scale, scale, scale);
  CkvMatrix t;
  t.makeTranslation(CkvVector3D{x, y, z});
  // The translation is applied after the scale, so the position is not scaled: at(1, 0, -4, 2)
  // stands at x = 1, not 2.
  m.preMultiply(t);
  return m;
}

TEST(ScreenGeometry, SpriteProjection) {
  const CkvMatrix p = perspective();
  SkvSpriteQuad q;
  // Unscaled: the pixel size whatever the distance.
  for (float z : {-2.0f, -50.0f}) {
    ASSERT_TRUE(kvProjectSprite(at(0, 0, z, 1), p, 50, false, -32, 16, 1.0f / 320, 1.0f / 240, &q));
    // The half extent is 32 pixels times 1/320. The width passed in is -32, so its sign must not
    // reach the result.
    EXPECT_FLOAT_EQ(q.hx, 0.1f);
    EXPECT_FLOAT_EQ(q.hy, 16.0f / 240);
    EXPECT_NEAR(q.eyeDepth, -z, 1e-5f);
  }
  // Scaled: a unit quad scaled by 2 at distance 4 spans 2/4 of the half screen.
  ASSERT_TRUE(kvProjectSprite(at(1, 0, -4, 2), p, 50, true, 32, 16, 1.0f / 320, 1.0f / 240, &q));
  // The centre is x / w = 1 / 4. The half extent is half of the side 2 over the same 4, and hx
  // equals hy although the pixel size is 32 by 16, which scaled sprites do not use.
  EXPECT_NEAR(q.x, 0.25f, 1e-5f);
  EXPECT_NEAR(q.hx, 0.25f, 1e-5f);
  EXPECT_NEAR(q.hy, 0.25f, 1e-5f);
  // Behind the camera, beyond the far plane, beside the screen, in the eye plane.
  EXPECT_FALSE(kvProjectSprite(at(0, 0, 5, 1), p, 50, false, 32, 16, 1.0f / 320, 1.0f / 240, &q));
  EXPECT_FALSE(kvProjectSprite(at(0, 0, -200, 1), p, 50, false, 32, 16, 1.0f / 320, 1.0f / 240, &q));
  EXPECT_FALSE(kvProjectSprite(at(30, 0, -5, 1), p, 50, false, 32, 16, 1.0f / 320, 1.0f / 240, &q));
  // Here w is 0, so the sprite has to be rejected before the division by w.
  EXPECT_FALSE(kvProjectSprite(at(0, 0, 0, 1), p, 50, false, 32, 16, 1.0f / 320, 1.0f / 240, &q));
  // Parallel: w from element 15.
  CkvMatrix o;
  // The other elements keep their identity values, so w is 1 and x stays 0.5 at distance 10
  // instead of being divided by it.
  o.m[10] = -0.02f;
  o.classify();
  ASSERT_TRUE(kvProjectSprite(at(0.5f, 0, -10, 1), o, 49, true, 1, 1, 1.0f / 320, 1.0f / 240, &q));
  EXPECT_NEAR(q.x, 0.5f, 1e-6f);
  EXPECT_NEAR(q.hx, 0.5f, 1e-6f);
}

TEST(ScreenGeometry, FogAmount) {
  // Mode 81 is a linear ramp: (15 - 10) / (20 - 10) = 0.5.
  EXPECT_NEAR(kvFogAmount(81, 1, 10, 20, 15), 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(kvFogAmount(81, 1, 10, 20, 30), 1.0f);
  // In front of the ramp the amount may be zero or negative, so a caller must take anything up to
  // 0 as no fog.
  EXPECT_LE(kvFogAmount(81, 1, 10, 20, 5), 0.0f);
  // Equal near and far distances would divide by zero; the result is no fog.
  EXPECT_FLOAT_EQ(kvFogAmount(81, 1, 10, 10, 30), 0.0f);
  // Mode 80 is exponential: density 0.5 times distance 2 gives the exponent -1.
  EXPECT_NEAR(kvFogAmount(80, 0.5f, 0, 1, 2), 1.0f - std::exp(-1.0f), 1e-6f);
}

}  // namespace
