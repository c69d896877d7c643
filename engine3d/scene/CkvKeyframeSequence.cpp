/*
 * Stores timed keyframes in one block of words and samples them for animation tracks. A sequence
 * is given its size first, then its keyframes, duration and valid range; the first sample after a
 * change to these keyframes or the range runs a preparation that checks the time order, normalises
 * quaternions and computes tangents. Sampling maps world time to sequence time through the track's
 * controller, finds the segment, and adds the weighted value to the caller's buffer. It returns
 * how long that value holds. Loading from a scene file fills the same storage after checking the
 * sizes against the data left.
 */
#include "engine3d/scene/CkvKeyframeSequence.h"

#include <cstring>

#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/math/CkvQuaternion.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvAnimationController.h"
#include "engine3d/scene/CkvAnimationTrack.h"
#include "engine3d/scene/CkvFamilySupport.h"

namespace {
constexpr uint32_t KV_LARGEST_FLOAT_BITS = 0x7F7FFFFFu;
constexpr int64_t KV_MAX_WORDS = 0x7FFFFFFF;
// Scene-file value encodings: plain floats, or bytes or 16-bit words scaled
// into a bias and a range.
constexpr uint8_t KV_ENCODING_FLOAT = 0;
constexpr uint8_t KV_ENCODING_BYTE = 1;
constexpr uint8_t KV_ENCODING_SHORT = 2;

// Returned by sample as the validity of a value that will not change again as sequence time
// advances.
float largestFloat() { return kvBitsFloat(KV_LARGEST_FLOAT_BITS); }

bool isQuaternion(int32_t interpolation) {
  return interpolation == KV_INTERPOLATION_SLERP || interpolation == KV_INTERPOLATION_SQUAD;
}
bool hasTangents(int32_t interpolation) {
  return interpolation == KV_INTERPOLATION_SPLINE || interpolation == KV_INTERPOLATION_SQUAD;
}
// Words per keyframe, on 64 bits: a damaged file's component count may be any
// 32-bit value.
int64_t strideFor(int32_t interpolation, int32_t components) {
  const int64_t c = components;
  // One word holds the time, followed by the values and, for spline and squad, an outgoing and an
  // incoming tangent of the same width. Three components take 4 words when linear and 10 as a
  // spline.
  return hasTangents(interpolation) ? 1 + 3 * c : 1 + c;
}
// Whether keyframeCount keyframes of that stride fit the keyframe array (at most
// 2^31 - 1 words), checked without forming a product that could overflow.
bool fitsWords(int32_t keyframeCount, int64_t stride) {
  // The first test also keeps zero out of the division. At a stride of 10 the limit is 214748364
  // keyframes; one more makes the quotient 9 and is refused.
  return keyframeCount <= 0 || stride <= KV_MAX_WORDS / keyframeCount;
}
// The float truncated toward zero, kept a float (exact for every magnitude).
float truncF(float f) {
  // Infinities and NaN also have bits this large, so they return here and don't reach the integer
  // cast, which can't represent them.
  if (kvFloatAbsBits(f) >= 0x4B000000u) return f;  // 2^23 and beyond hold no fraction
  return static_cast<float>(static_cast<int32_t>(f));
}
}  // namespace

CkvKeyframeSequence::CkvKeyframeSequence()
    : m_interpolation(KV_INTERPOLATION_LINEAR),
      m_repeatMode(KV_REPEAT_CONSTANT),
      m_duration(0.0f),
      m_durationInt(0),
      m_validRangeFirst(0),
      m_validRangeLast(0),
      m_componentCount(0),
      m_keyframeCount(0),
      m_prepared(0) {}

// The keyframes were sized by initialize, so the stride of a filled sequence fits.
int32_t CkvKeyframeSequence::stride() const {
  return static_cast<int32_t>(strideFor(m_interpolation, m_componentCount));
}

int32_t CkvKeyframeSequence::rangeLength() const {
  if (!wraps()) return m_validRangeLast - m_validRangeFirst + 1;
  // A wrapping range runs to the end of the list and on from index 0. For 8 to 2 of 10 keyframes
  // this gives (10 - 8) + 2 + 1 = 5.
  return (m_keyframeCount - m_validRangeFirst) + m_validRangeLast + 1;
}

bool CkvKeyframeSequence::inValidRange(int32_t index) const {
  if (!wraps()) return index >= m_validRangeFirst && index <= m_validRangeLast;
  // With the range 8 to 2 of 10, indices 8, 9, 0, 1 and 2 are inside and 3 to 7 are outside.
  return index >= m_validRangeFirst || index <= m_validRangeLast;
}

void CkvKeyframeSequence::initialize(int32_t keyframeCount, int32_t componentCount, int32_t interpolation) {
  // This check and the size check come before any member is touched, so a refused call leaves the
  // earlier keyframes usable.
  if (isQuaternion(interpolation) && componentCount != 4) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  const int64_t stride = strideFor(interpolation, componentCount);
  if (!fitsWords(keyframeCount, stride)) kvLeave(KV_ERR_NO_MEMORY);
  const int64_t words = static_cast<int64_t>(keyframeCount) * stride;
  // Until the new block stands the sequence is empty, so a failed allocation
  // leaves nothing that indexes past the keyframes.
  m_prepared = 0;
  m_keyframeCount = 0;
  m_keyframes.setCapacity(0);
  m_keyframes.resizeExact(static_cast<int32_t>(words));
  m_keyframeCount = keyframeCount;
  m_validRangeLast = keyframeCount - 1;
  // A first index kept from a longer list would point past this one.
  if (m_validRangeFirst >= keyframeCount) m_validRangeFirst = 0;
  // stride() is computed from these two members, so keyframes can be addressed correctly only from
  // here on.
  m_componentCount = componentCount;
  m_interpolation = interpolation;
}

void CkvKeyframeSequence::setDuration(int32_t duration) {
  // Both forms are kept: the integer goes to the controller and into the end clamp of sample, the
  // float into the time arithmetic.
  m_durationInt = duration;
  m_duration = static_cast<float>(duration);
}

void CkvKeyframeSequence::setKeyframe(int32_t index, int32_t time, int32_t count, const float* values) {
  if (index < 0 || index >= m_keyframeCount) kvLeave(KV_ERR_RANGE);
  if (count < m_componentCount) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  // All values are checked before the first one is written, so a refused value leaves the keyframe
  // as it was. Values beyond the component count are ignored.
  for (int32_t c = 0; c < m_componentCount; ++c) kvCheckFloat(values[c]);
  // The time is not compared with its neighbours here, which lets keyframes be set in any order;
  // prepare checks the order before sampling.
  m_keyframes[index * stride()].time = time;
  for (int32_t c = 0; c < m_componentCount; ++c) valueOf(index, c) = values[c];
  // A keyframe outside the valid range takes no part in the preparation.
  if (m_prepared && inValidRange(index)) m_prepared = 0;
}

int32_t CkvKeyframeSequence::getKeyframe(int32_t index, int32_t count, float* out) const {
  if (index < 0 || index >= m_keyframeCount) kvLeave(KV_ERR_RANGE);
  // The count matters only when values are wanted; with a null out the call just returns the time.
  // After preparation, quaternion keyframes in the valid range read back normalised.
  if (out && count < m_componentCount) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  const int32_t base = index * stride();
  if (out)
    for (int32_t c = 0; c < m_componentCount; ++c) out[c] = m_keyframes[base + 1 + c].value;
  return m_keyframes[base].time;
}

void CkvKeyframeSequence::setValidRange(int32_t first, int32_t last) {
  // A first index greater than the last is accepted and means a range that wraps. Without
  // keyframes every index is refused.
  if (first < 0 || first >= m_keyframeCount || last < 0 || last >= m_keyframeCount) kvLeave(KV_ERR_RANGE);
  m_validRangeFirst = first;
  m_validRangeLast = last;
  // Tangents at the ends and the time check both depend on the range, so they have to be worked
  // out again.
  m_prepared = 0;
}

int32_t CkvKeyframeSequence::nextIndex(int32_t j) const {
  // Takes a running position, which goes past the keyframe count in the wrapped part, and returns
  // a real index. For 8 to 2 of 10, positions run from 8 to 12: 9 gives 0, 10 gives 1, and 12
  // gives 8 again.
  const int32_t first = m_validRangeFirst;
  const int32_t last = m_validRangeLast;
  if (!wraps()) return j < last ? j + 1 : first;
  if (j < m_keyframeCount) return j < m_keyframeCount - 1 ? j + 1 : 0;
  const int32_t b = j - m_keyframeCount;
  return b < last ? b + 1 : first;
}

int32_t CkvKeyframeSequence::previousIndex(int32_t j) const {
  // The mirror of nextIndex, with the same positions: for 8 to 2 of 10, position 8 gives 2, 10
  // gives 9 and 12 gives 1.
  if (!wraps() || j < m_keyframeCount) return j <= m_validRangeFirst ? m_validRangeLast : j - 1;
  const int32_t b = j - m_keyframeCount;
  return b <= 0 ? m_keyframeCount - 1 : b - 1;
}

// ---- Preparation ----

void CkvKeyframeSequence::prepare() {
  const int32_t n = m_keyframeCount;
  if (n > 0) {
    const int32_t first = m_validRangeFirst;
    const int32_t last = m_validRangeLast;
    const int32_t length = rangeLength();
    // Compares neighbours in range order, across the wrap too. Equal times pass, and keyframes
    // outside the range are not looked at.
    for (int32_t j = first; j < first + length - 1; ++j)
      if (timeOf((j + 1) % n) < timeOf(j % n)) kvLeave(KV_ERR_ILLEGAL_STATE);
    if (static_cast<float>(timeOf(last)) > m_duration) kvLeave(KV_ERR_ILLEGAL_STATE);
  }
  // Set only after the checks, so a sequence with times out of order fails again on the next
  // sample and is not taken as ready.
  m_prepared = 1;
  if (n == 0) return;
  // Runs before the tangents because the squad ones are built from these same values and need unit
  // quaternions.
  if (isQuaternion(m_interpolation)) {
    const int32_t length = rangeLength();
    for (int32_t j = m_validRangeFirst; j < m_validRangeFirst + length; ++j) {
      const int32_t k = j % n;
      CkvQuaternion q = {valueOf(k, 0), valueOf(k, 1), valueOf(k, 2), valueOf(k, 3)};
      CkvQuaternion::normalize(q);
      valueOf(k, 0) = q.x;
      valueOf(k, 1) = q.y;
      valueOf(k, 2) = q.z;
      valueOf(k, 3) = q.w;
    }
  }
  if (hasTangents(m_interpolation)) computeTangents();
}

void CkvKeyframeSequence::computeTangents() {
  const int32_t n = m_keyframeCount;
  const int32_t first = m_validRangeFirst;
  // Positions here run on past the keyframe count when the range wraps, so i is compared with
  // first and end while k is the real index.
  const int32_t end = first + rangeLength() - 1;
  const int32_t cc = m_componentCount;
  const bool squad = m_interpolation == KV_INTERPOLATION_SQUAD;
  const int32_t wrapSpan = kvFloatToInt(m_duration + 0.5f);
  for (int32_t i = first; i <= end; ++i) {
    const int32_t k = i % n;
    const int32_t p = previousIndex(i);
    const int32_t q = nextIndex(i);
    // With constant repeat the outer keyframes have no neighbour on one side. A spline gets zero
    // tangents there, so the curve leaves the first keyframe and reaches the last one flat.
    const bool endPoint = m_repeatMode == KV_REPEAT_CONSTANT && (i == first || i == end);
    if (endPoint && !squad) {
      for (int32_t c = 0; c < cc; ++c) outgoingOf(k, c) = incomingOf(k, c) = 0.0f;
      continue;
    }
    // The neighbours across the end of a looping range lie one duration away.
    int64_t tp = timeOf(p);
    const int64_t ti = timeOf(k);
    int64_t tn = timeOf(q);
    // With times 0, 400 and 800 and a duration of 1000, the first keyframe sees its predecessor at
    // -200. The span is then 600, fIn is 1/3 and fOut is 2/3. For a single keyframe only this
    // branch applies, which makes the span one duration instead of 0.
    if (i == first) tp -= wrapSpan;
    else if (i == end) tn += wrapSpan;
    const float span = static_cast<float>(tn - tp);
    float fIn = static_cast<float>(ti - tp) / span;
    float fOut = static_cast<float>(tn - ti) / span;
    // Squad end points still need control quaternions, so only the factors are cleared; below,
    // eOut becomes -a2 / 2 and eIn becomes a1 / 2.
    if (endPoint) fIn = fOut = 0.0f;
    if (!squad) {
      for (int32_t c = 0; c < cc; ++c) {
        // The change between the two neighbours, scaled by each segment's share of the span. This
        // gives the slope per unit of u on that segment, as the spline in sample expects when
        // keyframes are unevenly spaced.
        const float delta = valueOf(q, c) - valueOf(p, c);
        outgoingOf(k, c) = fOut * delta;
        incomingOf(k, c) = fIn * delta;
      }
      continue;
    }
    const CkvQuaternion vp = {valueOf(p, 0), valueOf(p, 1), valueOf(p, 2), valueOf(p, 3)};
    const CkvQuaternion vi = {valueOf(k, 0), valueOf(k, 1), valueOf(k, 2), valueOf(k, 3)};
    const CkvQuaternion vq = {valueOf(q, 0), valueOf(q, 1), valueOf(q, 2), valueOf(q, 3)};
    CkvQuaternion l1;
    CkvQuaternion l2;
    // The logarithms of the steps from the previous keyframe to this one and from this one to the
    // next turn rotations into vectors that can be added and scaled.
    CkvQuaternion::logRelative(l1, vp, vi);
    CkvQuaternion::logRelative(l2, vi, vq);
    const float a1[4] = {l1.x, l1.y, l1.z, l1.w};
    const float a2[4] = {l2.x, l2.y, l2.z, l2.w};
    float eOut[4];
    float eIn[4];
    for (int32_t j = 0; j < 4; ++j) {
      const float a = a1[j] + a2[j];
      // For evenly spaced keyframes both factors are 0.5 and both results come to (a1 - a2) / 4.
      // Equal steps therefore give zero, and the control quaternions coincide with the keyframe
      // itself.
      eOut[j] = (fOut * a - a2[j]) / 2.0f;
      eIn[j] = (a1[j] - fIn * a) / 2.0f;
    }
    CkvQuaternion qOut = {eOut[0], eOut[1], eOut[2], eOut[3]};
    CkvQuaternion qIn = {eIn[0], eIn[1], eIn[2], eIn[3]};
    CkvQuaternion::exp(qOut);
    CkvQuaternion::exp(qIn);
    CkvQuaternion out = vi;
    CkvQuaternion::postMultiply(out, qOut);
    CkvQuaternion in = vi;
    CkvQuaternion::postMultiply(in, qIn);
    const float o[4] = {out.x, out.y, out.z, out.w};
    const float m[4] = {in.x, in.y, in.z, in.w};
    for (int32_t c = 0; c < 4; ++c) {
      // For squad these slots hold whole quaternions, the inner control points, and not
      // differences as they do for a spline.
      outgoingOf(k, c) = o[c];
      incomingOf(k, c) = m[c];
    }
  }
}

// ---- Sampling ----

float CkvKeyframeSequence::sample(int32_t worldTime, CkvAnimationTrack* track, int32_t count, float* buffer,
                                  float weight) {
  // Compares the bits as a signed integer, so zero and negative durations both fail. A new
  // sequence has duration 0 and can't be sampled until setDuration has been called.
  if (kvFloatSignedBits(m_duration) <= 0) kvLeave(KV_ERR_ILLEGAL_STATE);
  if (!m_prepared) prepare();
  const int32_t n = m_keyframeCount;
  if (n == 0) return 0.0f;

  const int32_t first = m_validRangeFirst;
  const int32_t length = rangeLength();
  // Position of the last keyframe in range order; it is reduced modulo the count wherever a
  // keyframe is read.
  const int32_t lastVirtual = first + length - 1;
  const float tFirst = static_cast<float>(timeOf(first));
  const float tLast = static_cast<float>(timeOf(lastVirtual % n));
  const float d = m_duration;
  float validity = -1.0f;
  bool pending = true;
  CkvAnimationController* controller = track ? track->getController() : nullptr;

  float s;
  bool before = false;
  if (m_repeatMode == KV_REPEAT_LOOP) {
    s = controller ? controller->sequenceTime(worldTime, m_durationInt) : 0.0f;
    // Folds the time into one duration: with 1000, a time of 2300 becomes 300, and -300 stays -300
    // until the next line makes it 700.
    s = s - truncF(s / d) * d;
    if (s < 0.0f) s += d;
  } else {
    s = controller ? controller->sequenceTime(worldTime, 0) : 0.0f;
    if (s < tFirst) {
      // Before the first keyframe its value is held, and it stays valid until that keyframe is
      // reached: for a first time of 200 and s of 50, that is 150.
      validity = tFirst - s;
      pending = false;
      s = tFirst;
      before = true;
    } else {
      // Time stops one unit short of the duration. For 1000 it stays at 999, which holds the last
      // keyframe if that lies at 800 but still interpolates towards one at 1000.
      if (s >= d) s = static_cast<float>(m_durationInt - 1);
      if (s > tLast) {
        validity = largestFloat();
        pending = false;
        s = tLast;
      }
    }
  }

  // The segment: keyframe k taken directly, or interpolated from k to next by u.
  int32_t k = first;
  int32_t next = first;
  float u = 0.0f;
  bool direct = true;
  if (length == 1) {
    // A single keyframe gives the same value at all times, in either repeat mode.
    validity = largestFloat();
    pending = false;
  } else if (!before && tFirst <= s && s < tLast) {
    while (k + 1 < first + length && static_cast<float>(timeOf((k + 1) % n)) <= s) ++k;
    // The walk ends at the last keyframe not later than s, so of several with equal times the
    // final one is used. The next time is then greater than s, which keeps the divisor below above
    // zero.
    const float tp = static_cast<float>(timeOf(k % n));
    next = nextIndex(k);
    const float tn = static_cast<float>(timeOf(next));
    // Exactly on a keyframe the stored value is used as it is, without interpolation.
    if (s != tp) {
      u = (s - tp) / (tn - tp);
      direct = false;
    }
  } else if (m_repeatMode == KV_REPEAT_LOOP) {
    k = lastVirtual;
    next = first;
    if (m_interpolation != KV_INTERPOLATION_STEP && s != tLast) {
      // The segment that crosses the end of the loop. With duration 1000, last time 800 and first
      // time 100 the gap is 300: s of 900 gives u = 1/3, and s of 50 gives 250 / 300.
      const float gap = (d - tLast) + tFirst;
      u = s < tFirst ? ((d - tLast) + s) / gap : (s - tLast) / gap;
      direct = false;
    }
  } else {
    k = before ? first : lastVirtual;
  }

  const int32_t kk = k % n;
  // The smaller of the two counts, so neither the keyframe nor the caller's buffer is overrun.
  const int32_t c = m_componentCount < count ? m_componentCount : count;
  const bool scaled = weight != 1.0f;
  if (direct || m_interpolation == KV_INTERPOLATION_STEP) {
    // Values are added to what the buffer holds, which lets several weighted tracks blend into one
    // property; the caller has to start from a cleared buffer.
    for (int32_t i = 0; i < c; ++i) buffer[i] += scaled ? valueOf(kk, i) * weight : valueOf(kk, i);
  } else if (m_interpolation == KV_INTERPOLATION_LINEAR) {
    for (int32_t i = 0; i < c; ++i) {
      const float v = (valueOf(next, i) - valueOf(kk, i)) * u + valueOf(kk, i);
      buffer[i] += scaled ? v * weight : v;
    }
  } else if (m_interpolation == KV_INTERPOLATION_SPLINE) {
    const float u2 = u * u;
    const float u3 = u2 * u;
    // Cubic Hermite weights: h1 and h2 sum to 1 and blend the values, h3 and h4 weigh the
    // tangents. At u = 0.5 they are 0.5, 0.5, 0.125 and -0.125.
    const float h1 = (1.0f - 3.0f * u2) + 2.0f * u3;
    const float h2 = 3.0f * u2 - 2.0f * u3;
    const float h3 = (u - 2.0f * u2) + u3;
    const float h4 = u3 - u2;
    for (int32_t i = 0; i < c; ++i) {
      const float v = ((h1 * valueOf(kk, i) + h2 * valueOf(next, i)) + h3 * outgoingOf(kk, i)) +
                      h4 * incomingOf(next, i);
      buffer[i] += scaled ? v * weight : v;
    }
  } else {
    const CkvQuaternion a = {valueOf(kk, 0), valueOf(kk, 1), valueOf(kk, 2), valueOf(kk, 3)};
    const CkvQuaternion b = {valueOf(next, 0), valueOf(next, 1), valueOf(next, 2), valueOf(next, 3)};
    CkvQuaternion r;
    if (m_interpolation == KV_INTERPOLATION_SLERP) {
      CkvQuaternion::slerp(r, a, b, u);
    } else {
      const CkvQuaternion aOut = {outgoingOf(kk, 0), outgoingOf(kk, 1), outgoingOf(kk, 2), outgoingOf(kk, 3)};
      const CkvQuaternion bIn = {incomingOf(next, 0), incomingOf(next, 1), incomingOf(next, 2),
                                 incomingOf(next, 3)};
      // The inner control points are the outgoing one of the segment's start and the incoming one
      // of its end, both written by computeTangents.
      CkvQuaternion::squad(r, a, aOut, bIn, b, u);
    }
    const float v[4] = {r.x, r.y, r.z, r.w};
    // All four components, but never past the end of a narrower buffer.
    const int32_t q = count < 4 ? count : 4;
    for (int32_t i = 0; i < q; ++i) buffer[i] += scaled ? v[i] * weight : v[i];
  }

  if (pending) {
    // With tangents the curve can move even between two equal keyframes, so the result is reported
    // as valid for no time at all.
    if (hasTangents(m_interpolation)) return 0.0f;
    // The value holds until the next keyframe only when it already equals it.
    const int32_t following = nextIndex(k);
    bool equal = true;
    for (int32_t i = 0; i < c && equal; ++i) equal = buffer[i] == valueOf(following, i);
    if (!equal) return 0.0f;
    validity = static_cast<float>(timeOf(following)) - s;
    // Negative when the following keyframe comes after the loop restarts: with duration 1000, s of
    // 900 and a next time of 100, -800 becomes 200.
    if (validity < 0.0f) validity += d;
  }
  return validity;
}

// ---- Scene-file body and duplication ----

void CkvKeyframeSequence::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvObject3D::readFrom(in);
  const int32_t interpolation = in->readByteInRange(KV_INTERPOLATION_LINEAR - 1, KV_INTERPOLATION_STEP + 1);
  const int32_t repeatMode = in->readByteInRange(KV_REPEAT_CONSTANT - 1, KV_REPEAT_LOOP + 1);
  const uint8_t encoding = in->readByte();
  if (encoding > KV_ENCODING_SHORT) kvLeave(KV_ERR_INVALID_DATA);
  const int32_t duration = static_cast<int32_t>(in->readUInt32());
  // The field is read unsigned and cast, so values from 2^31 upwards turn negative and are refused
  // here; the component and keyframe counts below work the same way.
  if (duration < 1) kvLeave(KV_ERR_INVALID_DATA);
  const int32_t rangeFirst = static_cast<int32_t>(in->readUInt32());
  const int32_t rangeLast = static_cast<int32_t>(in->readUInt32());
  const int32_t components = static_cast<int32_t>(in->readUInt32());
  if (components < 1 || (isQuaternion(interpolation) && components != 4)) kvLeave(KV_ERR_INVALID_DATA);
  const int32_t keyframes = static_cast<int32_t>(in->readUInt32());
  if (keyframes < 1) kvLeave(KV_ERR_INVALID_DATA);
  // Also bounds the byte count computed below, so that product can't overflow 64 bits.
  if (!fitsWords(keyframes, strideFor(interpolation, components))) kvLeave(KV_ERR_NO_MEMORY);
  // A count the body cannot hold would only fail once read; refusing it first
  // keeps a damaged record from claiming a huge keyframe block.
  const int64_t valueBytes = encoding == KV_ENCODING_FLOAT ? 4 : encoding == KV_ENCODING_BYTE ? 1 : 2;
  const int64_t biasBytes = encoding == KV_ENCODING_FLOAT ? 0 : 8 * static_cast<int64_t>(components);
  // Ten keyframes of three byte-encoded components need 24 bytes of bias and scale plus 10 * (4 +
  // 3), 94 in all.
  if (biasBytes + static_cast<int64_t>(keyframes) * (4 + valueBytes * components) > in->bytesLeft())
    kvLeave(KV_ERR_DATA_END);

  // Has to come before the keyframes are stored, because it allocates the block and fixes the
  // stride used to address it.
  initialize(keyframes, components, interpolation);
  setDuration(duration);
  m_repeatMode = repeatMode;
  CkvArray<float> bias;
  CkvArray<float> scale;
  if (encoding != KV_ENCODING_FLOAT) {
    // One bias and one scale per component, shared by all keyframes and stored ahead of them.
    in->readFloat32Array(bias, components);
    in->readFloat32Array(scale, components);
  }
  for (int32_t k = 0; k < keyframes; ++k) {
    const int32_t time = in->readInt32();
    if (time < 0) kvLeave(KV_ERR_INVALID_DATA);
    m_keyframes[k * stride()].time = time;
    for (int32_t c = 0; c < components; ++c) {
      // Encoded values are mapped from the full integer range to bias up to bias plus scale: a
      // byte of 51 is 0.2, so bias 10 and scale 5 give 11.
      float v;
      if (encoding == KV_ENCODING_FLOAT) v = in->readFloat32();
      else if (encoding == KV_ENCODING_BYTE) v = bias[c] + scale[c] * (static_cast<float>(in->readByte()) / 255.0f);
      else v = bias[c] + scale[c] * (static_cast<float>(in->readUInt16()) / 65535.0f);
      valueOf(k, c) = v;
    }
  }
  // Comes last because initialize resets the range to its own defaults; this also checks both
  // indices from the file against the keyframe count.
  setValidRange(rangeFirst, rangeLast);
}

void CkvKeyframeSequence::copyFrom(CkvKeyframeSequence* source) {
  CkvObject3D::copyFrom(source);
  m_keyframes.setCapacity(0);
  m_keyframes.resizeExact(source->m_keyframes.count());
  // An empty source is skipped, since memcpy must not be given a null pointer even for zero bytes.
  if (source->m_keyframes.count() > 0)
    std::memcpy(m_keyframes.data(), source->m_keyframes.data(),
                static_cast<size_t>(source->m_keyframes.count()) * sizeof(SkvWord));
  m_interpolation = source->m_interpolation;
  m_repeatMode = source->m_repeatMode;
  m_duration = source->m_duration;
  m_durationInt = source->m_durationInt;
  m_validRangeFirst = source->m_validRangeFirst;
  m_validRangeLast = source->m_validRangeLast;
  m_componentCount = source->m_componentCount;
  m_keyframeCount = source->m_keyframeCount;
  // The flag can be copied because the words above include the normalised values and tangents, so
  // a prepared source gives a copy that samples at once.
  m_prepared = source->m_prepared;
}

CkvObject3D* CkvKeyframeSequence::duplicate() {
  return kvDuplicateAs<CkvKeyframeSequence>([this](CkvKeyframeSequence* copy) { copy->copyFrom(this); });
}

// ---- C interface ----

namespace {
CkvKeyframeSequence* sequenceOf(SkvHandle* handle) {
  return static_cast<CkvKeyframeSequence*>(CkvObject3D::fromHandle(handle));
}
}  // namespace

void keyframesequence_initialiseVtable(TkvOperation* table) {
  object3d_initialiseVtable(table);
  // Entries follow those of the base object, and the order of these lines is the table layout; a
  // line inserted in the middle shifts every later operation.
  int32_t slot = KV_OBJECT3D_SLOT_END;
  table[slot++] = kvOp(&keyframesequence_initialize);
  table[slot++] = kvOp(&keyframesequence_getDuration);
  table[slot++] = kvOp(&keyframesequence_setDuration);
  table[slot++] = kvOp(&keyframesequence_getRepeatMode);
  table[slot++] = kvOp(&keyframesequence_setRepeatMode);
  table[slot++] = kvOp(&keyframesequence_getKeyframeCount);
  table[slot++] = kvOp(&keyframesequence_getComponentCount);
  table[slot++] = kvOp(&keyframesequence_getInterpolationType);
  table[slot++] = kvOp(&keyframesequence_getValidRangeFirst);
  table[slot++] = kvOp(&keyframesequence_getValidRangeLast);
  table[slot++] = kvOp(&keyframesequence_getKeyframe);
  table[slot++] = kvOp(&keyframesequence_setKeyframe);
  table[slot++] = kvOp(&keyframesequence_setValidRange);
}

extern "C" {

uint32_t keyframesequence_create(SkvHandle** out) {
  return kvTrap([&] {
    // Checked before the factory is called, so no object is made that could not be handed back.
    if (!out) kvLeave(KV_ERR_NULL_POINTER);
    IkvSerializable* object = kvFactoryCreate(KV_CLASS_KEYFRAME_SEQUENCE);
    if (!object) kvLeave(KV_ERR_ILLEGAL_STATE);
    return kvWrapHandle(object, out);
  });
}

uint32_t keyframesequence_initialize(SkvHandle* self, int32_t keyframeCount, int32_t componentCount,
                                     int32_t interpolation) {
  return kvTrap([&] {
    // The interpolation test is a plain range check and relies on the constants running without
    // gaps from KV_INTERPOLATION_LINEAR to KV_INTERPOLATION_STEP.
    if (keyframeCount < 1 || componentCount < 1 || interpolation < KV_INTERPOLATION_LINEAR ||
        interpolation > KV_INTERPOLATION_STEP)
      kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    sequenceOf(self)->initialize(keyframeCount, componentCount, interpolation);
  });
}

uint32_t keyframesequence_getDuration(SkvHandle* self, int32_t* out) {
  if (out) *out = sequenceOf(self)->getDuration();
  return 0;
}

uint32_t keyframesequence_setDuration(SkvHandle* self, int32_t duration) {
  return kvTrap([&] {
    // Zero is refused here because sample would raise an error on it later.
    if (duration <= 0) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    sequenceOf(self)->setDuration(duration);
  });
}

uint32_t keyframesequence_getRepeatMode(SkvHandle* self, int32_t* out) {
  if (out) *out = sequenceOf(self)->getRepeatMode();
  return 0;
}

uint32_t keyframesequence_setRepeatMode(SkvHandle* self, int32_t mode) {
  return kvTrap([&] {
    if (mode != KV_REPEAT_CONSTANT && mode != KV_REPEAT_LOOP) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    sequenceOf(self)->setRepeatMode(mode);
  });
}

uint32_t keyframesequence_getKeyframeCount(SkvHandle* self, int32_t* out) {
  if (out) *out = sequenceOf(self)->getKeyframeCount();
  return 0;
}

uint32_t keyframesequence_getComponentCount(SkvHandle* self, int32_t* out) {
  if (out) *out = sequenceOf(self)->getComponentCount();
  return 0;
}

uint32_t keyframesequence_getInterpolationType(SkvHandle* self, int32_t* out) {
  if (out) *out = sequenceOf(self)->getInterpolation();
  return 0;
}

uint32_t keyframesequence_getValidRangeFirst(SkvHandle* self, int32_t* out) {
  if (out) *out = sequenceOf(self)->getValidRangeFirst();
  return 0;
}

uint32_t keyframesequence_getValidRangeLast(SkvHandle* self, int32_t* out) {
  if (out) *out = sequenceOf(self)->getValidRangeLast();
  return 0;
}

uint32_t keyframesequence_getKeyframe(SkvHandle* self, int32_t index, int32_t count, float* out,
                                      int32_t* outTime) {
  return kvTrap([&] {
    // The time is written only after this call succeeds, so a bad index or too small a count
    // leaves outTime untouched. A null out asks for the time alone.
    const int32_t time = sequenceOf(self)->getKeyframe(index, count, out);
    if (outTime) *outTime = time;
  });
}

uint32_t keyframesequence_setKeyframe(SkvHandle* self, int32_t index, int32_t time, int32_t count,
                                      const float* values) {
  return kvTrap([&] {
    // The method itself does not test the sign of the time, so this is where negative times from
    // callers are stopped, as readFrom does for files.
    if (time < 0) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    if (!values) kvLeave(KV_ERR_NULL_POINTER);
    sequenceOf(self)->setKeyframe(index, time, count, values);
  });
}

uint32_t keyframesequence_setValidRange(SkvHandle* self, int32_t first, int32_t last) {
  return kvTrap([&] { sequenceOf(self)->setValidRange(first, last); });
}
}
