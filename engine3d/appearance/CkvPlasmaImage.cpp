/*
 * Turns a small set of parameters into RGB pixels using integer arithmetic in 16.16 fixed point.
 * Loading, adding a knot and closing the outermost edit set m_needsRegeneration; the size and
 * pixel queries go through regenerateIfNeeded, which does the work once no edit is open. A
 * generation restarts the random state from the seed, fills a wrapping height field, and derives
 * up to sixteen channels for each pixel from it. Two weighted sums of those channels pass through
 * warp maps 2 and 3 and then blend the four colours.
 */
#include "engine3d/appearance/CkvPlasmaImage.h"

#include <cstring>

#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/math/CkvMath.h"

// Every value of the generation is a 32-bit integer (the height field included)
// and every product is taken on 64 bits: a seed gives the same pixels on 32- and
// 64-bit targets.

namespace {

constexpr int32_t ONE = 0x10000;
constexpr int32_t HALF = 0x8000;
// The smallest knot spacing slopes are divided by.
constexpr int32_t kMinSpacing = 0x42;

// The shift rounds towards minus infinity, not towards zero: mulX(-1, HALF) is -1.
inline int32_t mulX(int32_t a, int32_t b) { return static_cast<int32_t>((static_cast<int64_t>(a) * b) >> 16); }
inline int32_t abs32(int32_t v) { return v < 0 ? -v : v; }
inline int32_t clampUnit(int32_t v) { return v < 0 ? 0 : v > ONE ? ONE : v; }
inline int32_t clampInt(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}
// 1 / v in 16.16; zero gives the fallback.
inline int32_t recipOr(int64_t v, int32_t fallback) {
  // For v = 0x20000 (2.0) this gives 0x8000 (0.5). A v of 1 would give 2^32, which clampInt holds
  // at INT32_MAX.
  return v == 0 ? fallback : clampInt((static_cast<int64_t>(1) << 32) / v);
}
inline int32_t sqrtFixed(int64_t v) {
  if (v <= 0) return 0;
  return CkvMath::sqrtX(clampInt(v));
}

// Unsigned on purpose of the arithmetic: overflow wraps modulo 2^32, where signed overflow would
// be undefined.
uint32_t lcgStep(uint32_t s) { return s * 1664525u + 1013904223u; }

}  // namespace

// --- CkvRandomNumber ---

int32_t CkvRandomNumber::next() {
  // The whole state is kept, but the low 16 bits of a step depend only on the low 16 bits before
  // it, so the returned sequence repeats after at most 65536 calls.
  m_state = static_cast<int32_t>(lcgStep(static_cast<uint32_t>(m_state)));
  return m_state & 0xFFFF;
}

// Works on its argument alone and leaves m_state untouched, so hashing pixels does not disturb the
// sequence of next().
int32_t CkvRandomNumber::hash(int32_t value) {
  uint32_t s = static_cast<uint32_t>(value);
  for (int i = 0; i < 3; ++i) s = lcgStep(s);
  return static_cast<int32_t>(s & 0xFFFF);
}

// --- CkvWarpMap ---

void CkvWarpMap::insertKnot(int32_t index, int32_t x, int32_t y) {
  const int32_t n = m_knots.count();
  if (index < 0 || index > n) kvLeave(KV_ERR_RANGE);
  // The append only makes room, and data() is fetched after it because growing may move the
  // storage. The knots from index on then move up over the appended one; at index == n nothing
  // moves. The x order is not checked, so the caller has to pick the index that keeps it
  // ascending.
  m_knots.append(Knot{x, y});
  Knot* k = m_knots.data();
  std::memmove(k + index + 1, k + index, static_cast<size_t>(n - index) * sizeof(Knot));
  k[index] = Knot{x, y};
}

void CkvWarpMap::copyFrom(const CkvWarpMap& other) {
  m_smooth = other.m_smooth;
  // The list is emptied before the other is read, so other must not be this same map.
  m_knots.clear();
  for (int32_t i = 0; i < other.m_knots.count(); ++i) m_knots.append(other.m_knots[i]);
}

int32_t CkvWarpMap::evaluateClamped(int32_t x) const { return clampUnit(evaluate(x)); }

int32_t CkvWarpMap::evaluate(int32_t x) const {
  const int32_t n = m_knots.count();
  // HALF is the neutral answer: regenerate() subtracts the map's value and adds HALF, so an empty
  // map shifts nothing.
  if (n == 0) return HALF;
  const Knot* k = m_knots.data();
  if (n == 1) return k[0].y;
  if (!m_smooth) {
    if (x < k[0].x) return k[0].y;
    if (x > k[n - 1].x) return k[n - 1].y;
    for (int32_t i = 0; i + 1 < n; ++i) {
      // Segments of zero width are passed over, which keeps the division below from dividing by
      // zero. With knots (0, 0) and (ONE, ONE), x = 0x4000 gives 0x4000.
      if (k[i].x <= x && x <= k[i + 1].x && k[i].x != k[i + 1].x)
        return clampInt(k[i].y + static_cast<int64_t>(k[i + 1].y - k[i].y) * (x - k[i].x) / (k[i + 1].x - k[i].x));
    }
    return k[n - 1].y;
  }
  auto spacing = [](int64_t d) { return d < kMinSpacing ? static_cast<int64_t>(kMinSpacing) : d; };
  // Unlike the linear form, which stays flat outside its knots, the smooth form runs on along the
  // line of its end segment. Results can therefore leave 0..1, and evaluateClamped brings them
  // back.
  if (x < k[0].x)
    return clampInt(k[0].y - static_cast<int64_t>(k[0].x - x) * (k[1].y - k[0].y) / spacing(k[1].x - k[0].x));
  if (x > k[n - 1].x)
    return clampInt(k[n - 1].y + static_cast<int64_t>(x - k[n - 1].x) * (k[n - 1].y - k[n - 2].y) /
                                     spacing(k[n - 1].x - k[n - 2].x));
  // Stays 0 when no segment of non-zero width holds x. Then d and t are 0, h00 is ONE, the other
  // factors are 0, and the result is the first knot's y.
  int32_t i = 0;
  for (int32_t j = 0; j + 1 < n; ++j)
    if (k[j].x <= x && x <= k[j + 1].x && k[j].x != k[j + 1].x) {
      i = j;
      break;
    }
  const int64_t d = static_cast<int64_t>(k[i + 1].x) - k[i].x;
  // All knots at one x: the curve is flat there.
  const int32_t t = d > 0 ? clampInt((static_cast<int64_t>(x - k[i].x) << 16) / d) : 0;
  int64_t yPrev, spacingPrev, yNext, spacingNext;
  if (i < 2) {
    yPrev = static_cast<int64_t>(k[i].y) - (k[i + 1].y - k[i].y);
    spacingPrev = d;
  } else {
    yPrev = k[i - 1].y;
    spacingPrev = static_cast<int64_t>(k[i].x) - k[i - 1].x;
  }
  if (i < n - 2) {
    yNext = k[i + 2].y;
    spacingNext = static_cast<int64_t>(k[i + 2].x) - k[i + 1].x;
  } else {
    // The last segment has no knot beyond it, so one is mirrored past its end, at the same rise
    // and spacing.
    yNext = static_cast<int64_t>(k[i + 1].y) + (k[i + 1].y - k[i].y);
    spacingNext = d;
  }
  spacingPrev = spacing(spacingPrev);
  spacingNext = spacing(spacingNext);
  // m0, m and m1 are slopes expressed as the rise over this segment's width d. The tangent at each
  // end is the average of m and the neighbour's slope.
  const int32_t m0 = clampInt((k[i].y - yPrev) * d / spacingPrev);
  const int32_t m = clampInt(static_cast<int64_t>(k[i + 1].y) - k[i].y);
  const int32_t m1 = clampInt((yNext - k[i + 1].y) * d / spacingNext);
  const int32_t t2 = mulX(t, t);
  const int32_t t3 = mulX(t2, t);
  // The cubic Hermite factors. At t = 0.5 they are h00 = h01 = 0x8000, h10 = 0x2000 and h11 =
  // -0x2000; h00 and h01 add up to ONE throughout.
  const int32_t h00 = 2 * t3 - 3 * t2 + ONE;
  const int32_t h01 = 3 * t2 - 2 * t3;
  const int32_t h10 = t3 - 2 * t2 + t;
  const int32_t h11 = t3 - t2;
  const int64_t r = static_cast<int64_t>(mulX(h00, k[i].y)) + mulX(h01, k[i + 1].y) +
                    mulX(h10, clampInt((static_cast<int64_t>(m0) + m) / 2)) +
                    mulX(h11, clampInt((static_cast<int64_t>(m1) + m) / 2));
  return clampInt(r);
}

// --- CkvPlasmaImage ---

CkvPlasmaImage::CkvPlasmaImage()
    : m_log2Width(7), m_log2Height(7), m_roughnessShift(0), m_displacement(0), m_pattern(1), m_log2CellWidth(4),
      m_log2CellHeight(4), m_editDepth(0), m_needsRegeneration(1) {
  // With the log2 values above, the first query produces 128 by 128 pixels in cells of 16 by 16.
  m_seed = kDefaultSeed;
  m_state = 0;
  m_format = KV_IMAGE_RGB;
  for (int32_t i = 0; i < kChannelCount; ++i) m_weightsA[i] = m_weightsB[i] = 0;
  // By default the first blend follows the sampled height (channel 12) and the second the sampled
  // row (channel 5).
  m_weightsA[12] = ONE;
  m_weightsB[5] = ONE;
  // From the float triples (0,0,0), (1,1,1), (0.8,0.8,0.8) and (0.3,0.698,1.0):
  // 16.16, plus 127, shifted right by 8.
  m_colors[1].red = m_colors[1].green = m_colors[1].blue = 256;
  // 0.8 is 52428 in 16.16; plus 127 and shifted it is 205. 1.0 becomes 256, one more than a byte
  // holds, so regenerate() limits the final values to 255.
  m_colors[2].red = m_colors[2].green = m_colors[2].blue = 205;
  m_colors[3].red = 77;
  m_colors[3].green = 179;
  m_colors[3].blue = 256;
  setDefaultKnots();
}

CkvPlasmaImage::~CkvPlasmaImage() {}

void CkvPlasmaImage::setDefaultKnots() {
  for (CkvWarpMap& w : m_warps) {
    w.clear();
    w.m_smooth = 0;
  }
  // Maps 2 and 3 shape the blend values and start as the identity. Maps 0 and 1 shift coordinates
  // and stay empty, which means no shift.
  for (int32_t i = 2; i < 4; ++i) {
    m_warps[i].insertKnot(0, 0, 0);
    m_warps[i].insertKnot(1, ONE, ONE);
  }
}

int32_t CkvPlasmaImage::toFixed(float value) {
  const double v = static_cast<double>(value) * 65536.0 + 0.5;
  // The limits come before the cast because converting an out-of-range double to int is undefined.
  // The cast truncates towards zero, so -1.0 gives -65535.
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

void CkvPlasmaImage::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvObject3D::readFrom(in);
  m_seed = static_cast<int32_t>(in->readUInt32());
  auto log2 = [in]() {
    const uint8_t v = in->readByte();
    // Up to 15, a side is at most 32768, so the pixel count (at most 2^30) fits an int32_t and ONE
    // divided by the side is at least 2.
    if (v > 15) kvLeave(KV_ERR_INVALID_DATA);
    return static_cast<int32_t>(v);
  };
  m_log2Width = log2();
  m_log2Height = log2();
  const uint32_t roughness = in->readUInt32();
  if (roughness > 15) kvLeave(KV_ERR_INVALID_DATA);
  m_roughnessShift = static_cast<int32_t>(roughness);
  m_displacement = toFixed(in->readFloat32());
  const uint8_t pattern = in->readByte();
  if (pattern < 1 || pattern > 5) kvLeave(KV_ERR_RANGE);
  m_pattern = pattern;
  m_log2CellWidth = log2();
  m_log2CellHeight = log2();
  for (CkvColor& c : m_colors) c.fromARGB(in->readUInt32());
  // The low 16 bits select weights of A, the high 16 those of B, and only a set bit has a float in
  // the stream. Mask 0x00201000 is followed by two floats, for A[12] and then B[5].
  const uint32_t mask = in->readUInt32();
  for (int32_t i = 0; i < kChannelCount; ++i)
    m_weightsA[i] = (mask >> i) & 1 ? toFixed(in->readFloat32()) : 0;
  for (int32_t i = 0; i < kChannelCount; ++i)
    m_weightsB[i] = (mask >> (16 + i)) & 1 ? toFixed(in->readFloat32()) : 0;
  for (CkvWarpMap& w : m_warps) {
    w.clear();
    w.m_smooth = in->readBoolean() ? 1 : 0;
    // A knot takes 8 bytes in the stream, two 32-bit floats.
    const uint32_t knots = in->readElementCount(8);
    for (uint32_t k = 0; k < knots; ++k) {
      // Read in separate statements because the order in which call arguments are evaluated is not
      // fixed, and x comes first in the stream.
      const int32_t x = toFixed(in->readFloat32());
      const int32_t y = toFixed(in->readFloat32());
      w.insertKnot(w.knotCount(), x, y);
    }
  }
  m_format = KV_IMAGE_RGB;
  m_needsRegeneration = 1;
  markModified();
  if (m_editDepth <= 0) regenerateIfNeeded();
}

CkvObject3D* CkvPlasmaImage::duplicate() {
  return kvDuplicateAs<CkvPlasmaImage>([this](CkvPlasmaImage* copy) {
    copy->copyImageFrom(this);
    copy->m_seed = m_seed;
    copy->m_state = m_state;
    copy->m_log2Width = m_log2Width;
    copy->m_log2Height = m_log2Height;
    copy->m_roughnessShift = m_roughnessShift;
    copy->m_displacement = m_displacement;
    copy->m_pattern = m_pattern;
    copy->m_log2CellWidth = m_log2CellWidth;
    copy->m_log2CellHeight = m_log2CellHeight;
    // Knots are copied one by one, so the two images can change their maps independently.
    for (int32_t i = 0; i < kWarpCount; ++i) copy->m_warps[i].copyFrom(m_warps[i]);
    for (int32_t i = 0; i < kChannelCount; ++i) {
      copy->m_weightsA[i] = m_weightsA[i];
      copy->m_weightsB[i] = m_weightsB[i];
    }
    for (int32_t i = 0; i < 4; ++i) copy->m_colors[i] = m_colors[i];
    // An edit open on the source is not inherited; the copy would otherwise wait for a closing
    // call of its own. With the same seed and parameters it regenerates the same pixels.
    copy->m_editDepth = 0;
    copy->m_needsRegeneration = 1;
    copy->resetTiles();
  });
}

void CkvPlasmaImage::addWarpKnot(int32_t map, int32_t index, float x, float y) {
  if (map < 0 || map >= kWarpCount) kvLeave(KV_ERR_RANGE);
  // insertKnot leaves on a bad index before changing anything, so a refused knot does not mark the
  // image.
  m_warps[map].insertKnot(index, toFixed(x), toFixed(y));
  m_needsRegeneration = 1;
  markModified();
}

void CkvPlasmaImage::edit(int32_t begin) {
  if (begin) {
    ++m_editDepth;
    return;
  }
  // Edits nest, and the depth stops at zero. Closing the outermost one only marks the image; a
  // close without an open edit marks it too.
  if (m_editDepth > 0) --m_editDepth;
  if (m_editDepth == 0) {
    m_needsRegeneration = 1;
    markModified();
  }
}

int32_t CkvPlasmaImage::getWidth() const {
  // The size members are brought up to date by the generation itself, so they are read after it.
  // While an edit is open the previous size is returned.
  const_cast<CkvPlasmaImage*>(this)->regenerateIfNeeded();
  return m_width;
}

int32_t CkvPlasmaImage::getHeight() const {
  const_cast<CkvPlasmaImage*>(this)->regenerateIfNeeded();
  return m_height;
}

uint8_t* CkvPlasmaImage::getPixelPointer() {
  regenerateIfNeeded();
  return CkvImage2D::getPixelPointer();
}

void CkvPlasmaImage::regenerateIfNeeded() {
  if (!m_needsRegeneration || m_editDepth > 0 || m_log2Width <= 0 || m_log2Height <= 0) return;
  regenerate();
}

namespace {

// The feature channels of one pixel.
struct Channels {
  // Indexed like the weights: 0-1 position, 2-3 shifted position, 4-5 sampling point, 6-10 place
  // within the pattern cell, 11 height at the cell's reference point, 12-13 heights, 14 hash per
  // cell, 15 hash per pixel.
  int32_t f[16];
};

}  // namespace

void CkvPlasmaImage::regenerate() {
  // Starting again from the seed makes repeated generations identical.
  m_state = m_seed;
  const int32_t W = 1 << m_log2Width;
  const int32_t H = 1 << m_log2Height;
  checkSize(W, H);
  if (m_width != W || m_height != H || m_pixelOffset < 0) resize(W, H);
  const int32_t N = W * H;
  // The height field; freed by its destructor when a leave unwinds past it.
  CkvArray<int32_t> field;
  field.resizeExact(N);
  int32_t* F = field.data();
  std::memset(F, 0, static_cast<size_t>(N) * sizeof(int32_t));
  // The amplitude is halved only at steps below S, and points at half steps of S or more are
  // purely random. For 128 by 128 and a shift of 2, S is 32: averaging starts at step 32, halving
  // at step 16.
  const int32_t S = (W > H ? W : H) >> m_roughnessShift;
  int32_t amplitude = ONE;
  auto at = [F, W](int32_t x, int32_t y) -> int32_t& { return F[y * W + x]; };

  // Uneven sides: the longer side is cut down to the shorter first.
  int32_t step = W;
  // For 128 by 32 this zeroes x = 64, then 32 and 96, and leaves step at 32. The amplitude falls
  // here as in the main loop, so the later levels start at the right strength. At most one of the
  // two loops runs.
  while (step > H) {
    if (step < S) amplitude >>= 1;
    for (int32_t x = 0; x < W; x += step) F[x + step / 2] = 0;
    step >>= 1;
  }
  int32_t vstep = H;
  while (vstep > step) {
    if (vstep < S) amplitude >>= 1;
    for (int32_t y = 0; y < H; y += vstep) F[W * (y + vstep / 2)] = 0;
    vstep >>= 1;
  }

  int32_t maxAbs = 0;
  auto track = [&maxAbs](int32_t v) {
    const int32_t a = abs32(v);
    if (a > maxAbs) maxAbs = a;
  };
  for (int32_t s = step; s > 1; s >>= 1) {
    const int32_t h = s / 2;
    if (s < S) amplitude >>= 1;
    for (int32_t y = 0; y < H; y += s) {
      for (int32_t x = 0; x < W; x += s) {
        // The mask wraps the right and bottom neighbours to the opposite edge, which makes the
        // field tile; it needs power-of-two sides.
        const int32_t x2 = (x + s) & (W - 1);
        const int32_t y2 = (y + s) & (H - 1);
        // Three draws per square, in row order: changing the loops or the number of draws changes
        // the image for a given seed.
        const int32_t r1 = next();
        const int32_t r2 = next();
        const int32_t r3 = next();
        // Multiplying by 0x5555 and shifting divides by about three. Draws of 30000, 60000 and 0
        // have mean 29999 and leave offsets 1, 30001 and -29999, so each square adds almost no
        // bias.
        const int32_t mean = static_cast<int32_t>((static_cast<int64_t>(r1 + r2 + r3) * 0x5555) >> 16);
        int32_t d1 = r1 - mean, d2 = r2 - mean, d3 = r3 - mean;
        if (h < S) {
          // The two edge midpoints average their two end corners and the centre averages all four.
          const int64_t a = at(x, y), b = at(x2, y), c = at(x, y2), e = at(x2, y2);
          d1 = clampInt(static_cast<int64_t>(mulX(d1, amplitude)) + ((a + b) >> 1));
          d2 = clampInt(static_cast<int64_t>(mulX(d2, amplitude)) + ((a + c) >> 1));
          d3 = clampInt(static_cast<int64_t>(mulX(d3, amplitude)) + ((a + b + c + e) >> 2));
        }
        at(x + h, y) = d1;
        at(x, y + h) = d2;
        at(x + h, y + h) = d3;
        track(d1);
        track(d2);
        track(d3);
      }
    }
  }

  // A flat field cannot be normalised: it stays flat (every value 0.5).
  const int32_t k = maxAbs > 0 ? static_cast<int32_t>(static_cast<int64_t>(0x7D710000) / maxAbs) : 0;
  // Scales the largest height to about 0x7D71 (0.49), so adding HALF keeps the result inside 0..1.
  auto norm = [k](int32_t v) { return mulX(v, k); };

  bool used[16];
  // A channel with no weight in either sum contributes nothing, so its work can be skipped. A
  // channel moved into another group has to be moved in these conditions as well.
  for (int32_t c = 0; c < 16; ++c) used[c] = m_weightsA[c] != 0 || m_weightsB[c] != 0;
  const bool pattern = used[6] || used[7] || used[8] || used[9] || used[10] || used[11] || used[14];
  const bool sample = pattern || used[4] || used[5] || used[12] || used[13];

  int64_t sumA14 = 0, sumA16 = 0, sumB14 = 0, sumB16 = 0;
  for (int32_t c = 0; c < 16; ++c) {
    if (c < 14) {
      sumA14 += abs32(m_weightsA[c]);
      sumB14 += abs32(m_weightsB[c]);
    }
    sumA16 += abs32(m_weightsA[c]);
    sumB16 += abs32(m_weightsB[c]);
  }
  const int32_t WA = clampInt(sumA14), WB = clampInt(sumB14);
  // Reciprocals turn weighted sums into averages. When all weights are zero the sum is zero too,
  // and the second average, with reciprocal 0, ends at exactly HALF.
  const int32_t rWA = recipOr(sumA14, ONE), rWB = recipOr(sumB14, ONE);
  const int32_t rWA16 = recipOr(sumA16, 0), rWB16 = recipOr(sumB16, 0);

  const int32_t rW = ONE / W, rH = ONE / H;
  const int32_t CW = 1 << m_log2CellWidth, CH = 1 << m_log2CellHeight;
  const int32_t rCW = ONE / CW, rCH = ONE / CH;
  uint8_t* pixels = CkvImage2D::getPixelPointer();

  for (int32_t y = 0; y < H; ++y) {
    for (int32_t x = 0; x < W; ++x) {
      Channels ch{};
      int32_t* f = ch.f;
      const int32_t i = y * W + x;
      const int32_t u = x * rW, v = y * rH;
      f[0] = u;
      f[1] = v;
      // The shift is crossed: the horizontal one depends on the row, the vertical one on the
      // column.
      f[2] = u - m_warps[0].evaluate(v) + HALF;
      f[3] = v - m_warps[1].evaluate(u) + HALF;
      if (sample) {
        // The sampling point: displaced by the field, scaled to the side and
        // wrapped into the image (the side added first keeps it positive).
        auto place = [](int32_t at, int32_t side) {
          // At side 128, a position of -0.25 gives 96.5 after the side and the rounding half are
          // added, so pixel 96, the same as -32 wrapped.
          const int64_t p = static_cast<int64_t>(at) * side + (static_cast<int64_t>(side) << 16) + HALF;
          return static_cast<int32_t>((p >> 16) & (side - 1));
        };
        // The two displacements read the one field a quarter and a half of its length further on,
        // so x and y move differently.
        const int32_t X = place(
            clampInt(static_cast<int64_t>(f[2]) + mulX(norm(F[(i + N / 4) & (N - 1)]), m_displacement) / 2), W);
        const int32_t Y = place(
            clampInt(static_cast<int64_t>(f[3]) + mulX(norm(F[(i + N / 2) & (N - 1)]), m_displacement) / 2), H);
        const int32_t si = Y * W + X;
        f[4] = X * rW;
        f[5] = Y * rH;
        f[12] = norm(F[si]) + HALF;
        // A second height from the same field, read in reverse order and half the field away.
        f[13] = norm(F[((N + N / 2) - si) & (N - 1)]) + HALF;
        if (pattern) {
          int32_t refX = 0, refY = 0, cx = 0, cy = 0;
          switch (m_pattern) {
            case 2:
            case 3:
            case 4:
            default: {
              const int32_t j = Y >> m_log2CellHeight;
              int32_t ox;
              if (m_pattern == 2 || m_pattern == 4) {
                const int32_t sh = (j & 1) ? CW / 2 : 0;
                // Odd rows are shifted by half a cell. Adding CW first keeps the shifted value
                // from going negative: with CW = 16 and X = 3, ox is -8 and the pixel is 11 into
                // its cell.
                ox = sh + (((X + CW - sh) >> m_log2CellWidth) - 1) * CW;
              } else {
                ox = (X >> m_log2CellWidth) * CW;
              }
              int32_t oy = j * CH;
              if (m_pattern == 4) {
                // The lower 3/8 of a row is cut by slanted edges, and pixels beyond them belong to
                // a cell of the next row. With 16 by 16 cells, a pixel at (2, 14) has t = 4; 256 >
                // 96, so the origin moves 8 left and 16 down.
                const int32_t t = (Y - oy) - 5 * CH / 8;
                if (t >= 0) {
                  const int32_t dx = X - ox;
                  if (dx < CW / 2) {
                    if (4LL * CW * t > 3LL * CH * dx) {
                      ox -= CW / 2;
                      oy += CH;
                    }
                  } else if (4LL * CW * t > 3LL * CH * (CW - dx)) {
                    ox += CW / 2;
                    oy += CH;
                  }
                }
                f[6] = (X - ox) * rCW;
                f[7] = mulX(16 * (Y - oy) * rCH + 3 * ONE, 0xD79);
                refX = ox + CW / 2;
                refY = oy + 5 * CH / 16;
                const int32_t hx = (X - refX) * rCW, hy = (Y - refY) * rCH;
                cx = 2 * hx;
                cy = 2 * hy;
                // Distance from the cell's centre, 0 there and about 1 on the six-sided outline.
                // 0x1746 is about 1/11, and both forms agree where they meet.
                f[9] = 8LL * abs32(hy) < 5LL * abs32(hx) ? 2 * abs32(hx)
                                                         : mulX(16 * abs32(hy) + 12 * abs32(hx), 0x1746);
              } else {
                f[6] = (X - ox) * rCW;
                f[7] = (Y - oy) * rCH;
                // Every other cell, as on a chessboard, swaps its two axes.
                if (m_pattern == 3 && (((X >> m_log2CellWidth) + j) & 1)) {
                  f[6] = (Y - oy) * rCH;
                  f[7] = (X - ox) * rCW;
                }
                refX = ox + CW / 2;
                refY = oy + CH / 2;
                cx = 2 * (X - refX) * rCW;
                cy = 2 * (Y - refY) * rCH;
                f[9] = abs32(cx) > abs32(cy) ? abs32(cx) : abs32(cy);
              }
              break;
            }
            case 5: {
              // Rings around the image's centre, measured in cells. At 40 pixels to the right with
              // 16-pixel cells, r is 2.5, so f[9] is 0.5, n is 3 and the enclosing square starts
              // 48 pixels left of the centre.
              const int32_t dx = (X - W / 2) * rCW, dy = (Y - H / 2) * rCH;
              const int32_t r = sqrtFixed((static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy) >> 16);
              f[9] = r & 0xFFFF;
              const int32_t n = (r >> 16) + 1;
              refX = W / 2 - n * CW;
              refY = H / 2 - n * CH;
              f[6] = static_cast<int32_t>(static_cast<int64_t>(X - refX) * rCW / (2 * n));
              f[7] = static_cast<int32_t>(static_cast<int64_t>(Y - refY) * rCH / (2 * n));
              // 0x2D3F8 is about 2.828 and meets the factor 0xB505 (about 0.707) below, so f[8]
              // becomes r / n.
              cx = mulX(dx, 0x2D3F8) / (2 * n);
              cy = mulX(dy, 0x2D3F8) / (2 * n);
              break;
            }
          }
          f[8] = mulX(sqrtFixed((static_cast<int64_t>(cx) * cx + static_cast<int64_t>(cy) * cy) >> 16), 0xB505);
          // 0x28BE is about 1 / (2 pi), which maps an angle of -pi..pi to 0..1.
          f[10] = mulX(CkvMath::atan2X(cx, cy), 0x28BE) + HALF;
          // The reference point can lie outside the image, so it is wrapped. Pixels of one cell
          // share it, and with it f[11] and f[14].
          const int32_t ref = (refY & (H - 1)) * W + (refX & (W - 1));
          f[11] = norm(F[ref]) + HALF;
          f[14] = hash(F[ref]);
        }
      }
      f[15] = hash(F[i]);

      int64_t sA = 0, sB = 0;
      for (int32_t c = 0; c < 14; ++c) {
        if (!used[c]) continue;
        // Channels count as deviations from HALF, so a channel at 0.5 has no effect whatever its
        // weight.
        sA += mulX(f[c] - HALF, m_weightsA[c]);
        sB += mulX(f[c] - HALF, m_weightsB[c]);
      }
      int32_t a = m_warps[2].evaluateClamped(clampInt(static_cast<int64_t>(mulX(clampInt(sA), rWA)) + HALF));
      int32_t b = m_warps[3].evaluateClamped(clampInt(static_cast<int64_t>(mulX(clampInt(sB), rWB)) + HALF));
      // The warped average is multiplied back by its total weight, then the hashes join it. They
      // stay outside the warp map but share in the final average.
      const int64_t a2 = static_cast<int64_t>(mulX(a - HALF, WA)) + mulX(f[14] - HALF, m_weightsA[14]) +
                         mulX(f[15] - HALF, m_weightsA[15]);
      const int64_t b2 = static_cast<int64_t>(mulX(b - HALF, WB)) + mulX(f[14] - HALF, m_weightsB[14]) +
                         mulX(f[15] - HALF, m_weightsB[15]);
      a = clampUnit(clampInt(static_cast<int64_t>(mulX(clampInt(a2), rWA16)) + HALF));
      b = clampUnit(clampInt(static_cast<int64_t>(mulX(clampInt(b2), rWB16)) + HALF));

      // A blend in two directions: a runs from colour 1 to 0 and from colour 3 to 2, then b runs
      // from the first result to the second.
      CkvColor P = m_colors[0];
      P.subtract(m_colors[1]);
      P.scaleX(a);
      P.add(m_colors[1]);
      CkvColor Q = m_colors[2];
      Q.subtract(m_colors[3]);
      Q.scaleX(a);
      Q.add(m_colors[3]);
      CkvColor R = Q;
      R.subtract(P);
      R.scaleX(b);
      R.add(P);
      // Rows are stored in reverse, so y = 0 lands in the last row.
      uint8_t* p = pixels + (static_cast<size_t>(H - 1 - y) * W + x) * 3;
      const int32_t rgb[3] = {R.red, R.green, R.blue};
      for (int32_t c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(rgb[c] < 0 ? 0 : rgb[c] > 255 ? 255 : rgb[c]);
    }
  }
  markModified();
  // Cleared last, so a leave during the generation keeps the request and the next query tries
  // again.
  m_needsRegeneration = 0;
}
