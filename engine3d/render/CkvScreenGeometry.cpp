/*
 * Computes as plain numbers where backgrounds, image tiles and sprites land on the screen, and how
 * much fog a depth gets. For a background, kvLayoutBackground fits the crop to the image and then
 * cuts it to the scissor, while kvRepeatPieces splits a crop that repeats. For tiled images,
 * kvTileRange narrows the candidate tiles and kvTileQuad clips the source to one of them, in the
 * 16.16 form that kvNdcX and kvNdcY return. kvProjectSprite works from matrices instead. Nothing
 * is kept between calls: results leave through return values and the caller's pointers.
 */
#include "engine3d/render/CkvScreenGeometry.h"

#include <cmath>

#include "engine3d/render/CkvGraphics3D.h"

namespace {
constexpr int32_t kBorder = 32;
constexpr float kWEpsilon = 1.5e-5f;

// One axis of the background layout: the crop (c, w) and destination (d, ds).
void layoutAxis(int32_t mode, int32_t imageSize, float* c, float* w, int32_t* d, int32_t* ds) {
  // A crop without extent (animated crops are unchecked, so also a negative
  // one) maps nothing onto the destination in either mode.
  if (!(*w > 0.0f)) {
    *ds = 0;
    return;
  }
  if (mode == kBorder) {
    if (*c + *w < 0.0f || *c >= static_cast<float>(imageSize)) {
      *ds = 0;
      return;
    }
    // A crop from -25 of width 100 on 200 pixels gives a move of 50, leaving 150 pixels for a crop
    // of 75 from 0.
    if (*c < 0.0f) {
      // The part left of the image shows the border: the destination's start
      // edge moves right by the share of the crop that lies outside.
      const int32_t move = static_cast<int32_t>(static_cast<float>(*ds) * (-*c / *w));
      *d += move;
      *ds -= move;
      *w += *c;
      *c = 0.0f;
    }
    // Measured after the left cut, so c and w already describe the remaining crop. With c 0, w 80
    // and an image of 60, the overhang of 20 takes a quarter of the destination.
    const float overhang = *c + *w - static_cast<float>(imageSize);
    if (overhang > 0.0f) {
      const float size = static_cast<float>(*ds);
      *ds = static_cast<int32_t>(size - size * (overhang / *w));
      *w -= overhang;
    }
    if (*ds < 0) *ds = 0;
  }
  // Limits the start in both modes; the crop's width stays as it is.
  if (*c < -32767.0f) *c = -32767.0f;
  if (*c > 32767.0f) *c = 32767.0f;
}

// Cuts a destination span (d, ds) with its crop (c, w) to the scissor span.
void cutToScissor(int32_t scissorStart, int32_t scissorSize, float* c, float* w, int32_t* d, int32_t* ds) {
  if (*ds <= 0) return;
  const int32_t cut0 = scissorStart - *d;
  const int32_t end = *d + *ds;
  const int32_t cut1 = end - (scissorStart + scissorSize);
  // Tested before anything is written, so the cuts below leave at least one pixel.
  if ((cut0 > 0 ? cut0 : 0) + (cut1 > 0 ? cut1 : 0) >= *ds) {
    *ds = 0;
    return;
  }
  // Taken once, before either cut changes w or ds. A span of 100 pixels from -10 with a crop of
  // 50, cut to 0..60, loses 10 and 30 pixels, so the crop loses 5 and 15.
  const float perPixel = *w / static_cast<float>(*ds);
  if (cut0 > 0) {
    *c += perPixel * static_cast<float>(cut0);
    *w -= perPixel * static_cast<float>(cut0);
    *d += cut0;
    *ds -= cut0;
  }
  if (cut1 > 0) {
    *w -= perPixel * static_cast<float>(cut1);
    *ds -= cut1;
  }
}

// Types 49 and 50 read just the scale, depth and w entries, so any other non-zero entry of the
// matrix is ignored; other types get the full transform.
void projectPoint(const float c[4], const CkvMatrix& p, int32_t type, float out[4]) {
  if (type == 49 || type == 50) {
    out[0] = c[0] * p.m[0];
    out[1] = c[1] * p.m[5];
    out[2] = c[2] * p.m[10] + c[3] * p.m[14];
    out[3] = type == 49 ? c[3] * p.m[15] : c[2] * p.m[11];
  } else {
    p.transform4(c[0], c[1], c[2], c[3], out);
  }
}

// Multiplies before dividing to keep precision, and gives exactly a at v0 and b at v1. Tiles that
// share a source edge therefore get the same destination edge, without a seam.
int64_t lerp64(int64_t a, int64_t b, int64_t v, int64_t v0, int64_t v1) {
  if (v1 == v0) return a;
  return a + (b - a) * (v - v0) / (v1 - v0);
}
}  // namespace

void kvLayoutBackground(int32_t iw, int32_t ih, float cropX, float cropY, float cropW, float cropH, int32_t modeX,
                        int32_t modeY, const SkvRect& viewport, const SkvRect& scissor, bool viewportLeavesClip,
                        SkvBackgroundLayout* out) {
  out->dx = viewport.x;
  out->dy = viewport.y;
  out->dw = viewport.width;
  out->dh = viewport.height;
  out->cx = cropX;
  out->cy = cropY;
  out->cw = cropW;
  out->ch = cropH;
  // The image fit must precede the scissor cut, which relies on the final ratio of crop to
  // destination.
  layoutAxis(modeX, iw, &out->cx, &out->cw, &out->dx, &out->dw);
  layoutAxis(modeY, ih, &out->cy, &out->ch, &out->dy, &out->dh);
  if (viewportLeavesClip) {
    cutToScissor(scissor.x, scissor.width, &out->cx, &out->cw, &out->dx, &out->dw);
    cutToScissor(scissor.y, scissor.height, &out->cy, &out->ch, &out->dy, &out->dh);
  }
  out->drawImage = out->dw > 0 && out->dh > 0;
  if (!out->drawImage) out->dw = out->dh = 0;
  // Exact equality is required, so any difference between the two rectangles asks for a clear.
  const bool coversScissor = out->dx == scissor.x && out->dy == scissor.y && out->dw == scissor.width &&
                             out->dh == scissor.height;
  out->clearColour = !coversScissor;
}

int32_t kvRepeatPieces(float cropStart, float cropSize, int32_t imageSize, float dstStart, float dstSize,
                       SkvPiece* out, int32_t capacity) {
  // The negated comparisons also turn away NaN.
  if (!(cropSize > 0.0f) || imageSize <= 0 || !(dstSize > 0.0f) || capacity <= 0) return 0;
  const double start = cropStart, size = cropSize, end = start + size, is = imageSize;
  const double d0 = dstStart, ds = dstSize;
  const double first = std::floor(start / is);
  // Ceil minus one keeps a crop ending on a multiple from adding an empty piece. For an image of
  // 50, a crop from -10 to 110 gives repetitions -1 to 2, and one ending at 100 stops at 1.
  const double last = std::ceil(end / is) - 1.0;
  int32_t n = 0;
  auto emit = [&](double k) {
    const double a = std::fmax(start, k * is), b = std::fmin(end, (k + 1.0) * is);
    if (!(b > a) || n >= capacity) return;
    out[n].s0 = static_cast<float>(a - k * is);
    out[n].s1 = static_cast<float>(b - k * is);
    out[n].d0 = static_cast<float>(d0 + (a - start) * ds / size);
    out[n].d1 = static_cast<float>(d0 + (b - start) * ds / size);
    ++n;
  };
  // More pieces than this means the whole repetitions between the two end pieces are narrower than
  // a pixel.
  if (last - first + 1.0 <= ds + 2.0) {
    for (double k = first; k <= last; k += 1.0) emit(k);
    return n;
  }
  // Pieces narrower than a pixel: a piece without a pixel centre produces no
  // fragment, so only the piece under each centre is drawn.
  double previous = first - 1.0;
  for (double p = std::floor(d0) + 0.5; p < d0 + ds; p += 1.0) {
    // The first centre can lie before the span: with d0 at 2.7 it is 2.5.
    if (p < d0) continue;
    const double k = std::floor((start + (p - d0) * size / ds) / is);
    // k does not decrease along the span, so comparing with the previous one is enough to avoid
    // duplicates.
    if (k != previous) emit(k);
    previous = k;
  }
  return n;
}

int32_t kvToFixed(float v) {
  const double f = std::floor(static_cast<double>(v) * 65536.0 + 0.5);
  // NaN fails this comparison too and becomes INT32_MIN. Both limits are tested before the cast,
  // which is undefined for values out of range.
  if (!(f > -2147483648.0)) return INT32_MIN;
  if (f >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(f);
}

// The viewport's left edge maps to -1 and its right edge to 1; a quarter of the way across gives
// -0.5, or -32768.
int32_t kvNdcX(float x, int32_t vx, int32_t vw) {
  return kvToFixed(2.0f * ((x - static_cast<float>(vx)) / static_cast<float>(vw) - 0.5f));
}

// The negative factor flips the axis: the top edge vy maps to 1.
int32_t kvNdcY(float y, int32_t vy, int32_t vh) {
  return kvToFixed(-2.0f * ((y - static_cast<float>(vy)) / static_cast<float>(vh) - 0.5f));
}

bool kvTileQuad(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t s0, int32_t t0, int32_t s1, int32_t t1,
                bool mirrorX, bool mirrorY, const SkvTileExtent& tile, SkvTileQuad* out) {
  if (tile.textureW <= 0 || tile.textureH <= 0) return false;
  // 64 bits are needed because a tile origin of 32768 pixels already overflows 32 bits in 16.16.
  const int64_t tx0 = static_cast<int64_t>(tile.x) * 65536, tx1 = tx0 + static_cast<int64_t>(tile.contentW) * 65536;
  const int64_t ty0 = static_cast<int64_t>(tile.y) * 65536, ty1 = ty0 + static_cast<int64_t>(tile.contentH) * 65536;
  const int64_t sa = s0 > tx0 ? s0 : tx0, sb = s1 < tx1 ? s1 : tx1;
  const int64_t ta = t0 > ty0 ? t0 : ty0, tb = t1 < ty1 ? t1 : ty1;
  // A source that merely touches the tile's edge counts as a miss.
  if (sa >= sb || ta >= tb) return false;
  int64_t xa = lerp64(x0, x1, sa, s0, s1), xb = lerp64(x0, x1, sb, s0, s1);
  int64_t ya = lerp64(y0, y1, ta, t0, t1), yb = lerp64(y0, y1, tb, t0, t1);
  // Reflects positions about the destination's centre while texture coordinates stay with their
  // vertices: in 0..100, a part at 0..25 moves to 100..75.
  if (mirrorX) {
    xa = static_cast<int64_t>(x0) + x1 - xa;
    xb = static_cast<int64_t>(x0) + x1 - xb;
  }
  if (mirrorY) {
    ya = static_cast<int64_t>(y0) + y1 - ya;
    yb = static_cast<int64_t>(y0) + y1 - yb;
  }
  // Dividing by the padded size keeps the 16.16 scale: 48 pixels into a texture of 64 gives 49152,
  // or 0.75.
  const int32_t ua = static_cast<int32_t>((sa - tx0) / tile.textureW);
  const int32_t ub = static_cast<int32_t>((sb - tx0) / tile.textureW);
  const int32_t va = static_cast<int32_t>((ta - ty0) / tile.textureH);
  const int32_t vb = static_cast<int32_t>((tb - ty0) / tile.textureH);
  const int32_t xs[4] = {static_cast<int32_t>(xa), static_cast<int32_t>(xb), static_cast<int32_t>(xa),
                         static_cast<int32_t>(xb)};
  const int32_t ys[4] = {static_cast<int32_t>(ya), static_cast<int32_t>(ya), static_cast<int32_t>(yb),
                         static_cast<int32_t>(yb)};
  const int32_t us[4] = {ua, ub, ua, ub};
  const int32_t vs[4] = {va, va, vb, vb};
  // Only xy and st are filled; col and row keep the caller's values.
  for (int i = 0; i < 4; ++i) {
    out->xy[2 * i] = xs[i];
    out->xy[2 * i + 1] = ys[i];
    out->st[2 * i] = us[i];
    out->st[2 * i + 1] = vs[i];
  }
  return true;
}

void kvTileRange(int32_t s0, int32_t s1, int32_t maxTextureSize, int32_t tiles, int32_t* first, int32_t* last) {
  const int32_t t = maxTextureSize > 0 ? maxTextureSize : 1;
  // An s1 exactly on a tile boundary also selects the next tile, for which kvTileQuad then returns
  // false.
  int32_t a = (s0 >> 16) / t, b = (s1 >> 16) / t;
  if (a < 0) a = 0;
  if (b < 0) b = 0;
  // Needs at least one tile: with zero, both ends become -1.
  if (a > tiles - 1) a = tiles - 1;
  if (b > tiles - 1) b = tiles - 1;
  *first = a;
  *last = b;
}

// Leaves p[3] unchanged, and leaves the point undivided when w is near zero, so callers must test
// for that themselves.
void kvHomogeneousDivide(float p[4]) {
  const float w = p[3];
  if (std::fabs(w - 1.0f) > kWEpsilon && std::fabs(w) > kWEpsilon) {
    p[0] /= w;
    p[1] /= w;
    p[2] /= w;
  }
}

bool kvProjectSprite(const CkvMatrix& modelView, const CkvMatrix& projection, int32_t projectionType, bool scaled,
                     float cropW, float cropH, float invViewportWidth, float invViewportHeight, SkvSpriteQuad* out) {
  const CkvMatrix& m = modelView;
  const bool affine = (m.classification & CkvMatrix::CLASSIFIED) != 0 ? (m.classification & CkvMatrix::AFFINE) != 0
                                                                       : (m.m[3] == 0.0f && m.m[7] == 0.0f &&
                                                                          m.m[11] == 0.0f && m.m[15] == 1.0f);
  // The translation column is the model origin in eye space, hence the sprite's centre.
  float c[4] = {m.m[12], m.m[13], m.m[14], affine ? 1.0f : m.m[15]};
  float pc[4];
  projectPoint(c, projection, projectionType, pc);
  // A w near zero would put the centre at infinity, for every camera type.
  if (std::fabs(pc[3]) < kWEpsilon) return false;
  kvHomogeneousDivide(pc);
  // Written as a negated range so that a NaN depth is rejected as well.
  if (!(pc[2] >= -1.0f && pc[2] <= 1.0f)) return false;
  float ce[4] = {c[0], c[1], c[2], c[3]};
  kvHomogeneousDivide(ce);
  ce[3] = 1.0f;
  float hx, hy;
  if (!scaled) {
    // Device coordinates span 2, so a half size is simply pixels over viewport size: 64 of 256
    // pixels gives 0.25.
    hx = std::fabs(cropW) * invViewportWidth;
    hy = std::fabs(cropH) * invViewportHeight;
  } else {
    float ax[4], ay[4];
    m.transform4(1.0f, 0.0f, 0.0f, 1.0f, ax);
    m.transform4(0.0f, 1.0f, 0.0f, 1.0f, ay);
    if (!affine) {
      kvHomogeneousDivide(ax);
      kvHomogeneousDivide(ay);
    }
    // The eye-space lengths of the model's unit axes give the size; the crop plays no part here.
    const float sx = std::sqrt((ax[0] - ce[0]) * (ax[0] - ce[0]) + (ax[1] - ce[1]) * (ax[1] - ce[1]) +
                               (ax[2] - ce[2]) * (ax[2] - ce[2]));
    const float sy = std::sqrt((ay[0] - ce[0]) * (ay[0] - ce[0]) + (ay[1] - ce[1]) * (ay[1] - ce[1]) +
                               (ay[2] - ce[2]) * (ay[2] - ce[2]));
    // Laying those lengths along the eye's own x and y axes drops the model's rotation, so the
    // quad faces the camera.
    const float px[4] = {ce[0] + sx, ce[1], ce[2], 1.0f};
    const float py[4] = {ce[0], ce[1] + sy, ce[2], 1.0f};
    float qx[4], qy[4];
    projectPoint(px, projection, projectionType, qx);
    projectPoint(py, projection, projectionType, qy);
    kvHomogeneousDivide(qx);
    kvHomogeneousDivide(qy);
    hx = 0.5f * std::sqrt((qx[0] - pc[0]) * (qx[0] - pc[0]) + (qx[1] - pc[1]) * (qx[1] - pc[1]));
    hy = 0.5f * std::sqrt((qy[0] - pc[0]) * (qy[0] - pc[0]) + (qy[1] - pc[1]) * (qy[1] - pc[1]));
  }
  // NaN differs from itself; without this test it would pass the off-screen comparisons below.
  if (!(hx == hx) || !(hy == hy)) return false;
  if (pc[0] - hx > 1.0f || pc[0] + hx < -1.0f || pc[1] - hy > 1.0f || pc[1] + hy < -1.0f) return false;
  out->x = pc[0];
  out->y = pc[1];
  out->z = pc[2];
  out->hx = hx;
  out->hy = hy;
  // The eye looks down negative z, so points in front get a positive depth.
  out->eyeDepth = -ce[2];
  return true;
}

float kvFogAmount(int32_t mode, float density, float nearDistance, float farDistance, float d) {
  if (mode == 80) return 1.0f - std::exp(-density * d);
  if (mode == 81) {
    if (farDistance == nearDistance) return 0.0f;
    const float a = (d - nearDistance) / (farDistance - nearDistance);
    // Only the upper end is capped: from 10 to 30, a depth of 15 gives 0.25, while one nearer than
    // 10 gives a negative amount, meaning no fog.
    return a > 1.0f ? 1.0f : a;
  }
  return 0.0f;
}
