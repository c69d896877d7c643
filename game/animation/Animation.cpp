/*
 * Stores a clip's named events and keyed tracks, and samples a track at a given time. Events live
 * in two parallel lists, times and owned name copies, which must keep the same length and order.
 * For a sample, Locate finds the key at or before the time and the fraction toward the next one,
 * and the getter for the track's type blends the two keys in 20.12. Clips are looked up by the
 * hash of their name.
 */
#include "game/animation/Animation.h"

#include <cstring>

#include "engine3d/host/UserIdHash.h"
#include "game/animation/AnimationFormat.h"
#include "game/animation/AnimationMath.h"
#include "platform/core/np_memory.h"

namespace {

// The caller owns the copy and frees it with np_free. A null name becomes an empty one, so a null
// result means only that memory ran out.
char* CopyName(const char* name) {
    if (!name) name = "";
    const size_t n = std::strlen(name);
    char* copy = static_cast<char*>(np_malloc(static_cast<int>(n + 1)));
    if (copy) np_memcpy(copy, name, n + 1);
    return copy;
}

}  // namespace

// ---- Animation: the event list ----

Animation::Animation() {}

Animation::~Animation() { clearEvents(); }

void Animation::clearEvents() {
    // The list holds bare pointers, so the names must be freed before it is emptied.
    for (int i = 0; i < m_eventNames.size(); ++i) np_free(m_eventNames.elementAt(i));
    m_eventNames.removeAllElements();
    m_eventTimes.removeAllElements();
}

// Replaces the whole list with copies, in the order given and without sorting; addEvent counts on
// ascending times. A count beyond the shorter list is cut to it, and if memory runs out the events
// copied so far remain.
void Animation::setEvents(Vector<float>& times, Vector<const char*>& names, int count) {
    clearEvents();
    if (count > times.size()) count = times.size();
    if (count > names.size()) count = names.size();
    for (int i = 0; i < count; ++i) {
        char* copy = CopyName(names.elementAt(i));
        if (!copy) break;
        const int before = m_eventNames.size();
        m_eventNames.addElement(copy);
        if (m_eventNames.size() == before) {
            np_free(copy);
            break;
        }
        m_eventTimes.addElement(times.elementAt(i));
        // Both lists keep one length even when memory runs out.
        if (m_eventTimes.size() != m_eventNames.size()) {
            np_free(m_eventNames.lastElement());
            m_eventNames.setSize(m_eventTimes.size());
            break;
        }
    }
}

void Animation::addEvent(float time, const char* name) {
    char* copy = CopyName(name);
    if (!copy) return;
    // Searches from the end for the place that keeps the times ascending. An event goes behind
    // those of equal time: 200 added to 100, 200, 300 lands at index 2.
    int at = m_eventTimes.size();
    while (at > 0 && m_eventTimes.elementAt(at - 1) > time) --at;
    const int before = m_eventTimes.size();
    m_eventTimes.insertElementAt(time, at);
    if (m_eventTimes.size() == before) {
        np_free(copy);
        return;
    }
    m_eventNames.insertElementAt(copy, at);
    if (m_eventNames.size() == before) {
        // Takes the time out again, or each later name would belong to the wrong time.
        m_eventTimes.removeElementAt(at);
        np_free(copy);
    }
}

// ---- AnimationImpl ----

AnimationImpl::AnimationTrack::AnimationTrack()
    : times(nullptr), values{nullptr, nullptr, nullptr, nullptr}, targetChannel(0), keyCount(0), duration(0),
      looped(0), kind(AnimationFormat::kKindCount) {}

AnimationImpl::AnimationTrack::~AnimationTrack() {
    np_free(times);
    for (int32_t* v : values) np_free(v);
}

// Takes over the tracks, their array and the name. The length is subtracted unsigned, so extreme
// bounds wrap instead of overflowing a signed int.
AnimationImpl::AnimationImpl(AnimationTrack** tracks, char* name, int start, int end, int trackCount)
    : m_tracks(tracks),
      m_length(static_cast<int32_t>(static_cast<uint32_t>(end) - static_cast<uint32_t>(start))),
      m_name(name),
      m_velmorID(velmorUserIdHash(name ? name : "")),
      m_trackCount(tracks ? trackCount : 0) {}

AnimationImpl::~AnimationImpl() {
    // The tracks must come from new, their array and the name from the np_ allocator, to match how
    // they are freed here.
    for (int i = 0; i < m_trackCount; ++i) delete m_tracks[i];
    np_free(m_tracks);
    np_free(m_name);
}

float AnimationImpl::getDuration() const { return static_cast<float>(m_length) * Fixed::FIXED_TO_FLOAT_COEF; }

// The per-track getters go through this check, so a bad index gives them a default: channel -1,
// for one, which Blend skips.
const AnimationImpl::AnimationTrack* AnimationImpl::track(int index) const {
    return index >= 0 && index < m_trackCount ? m_tracks[index] : nullptr;
}

int AnimationImpl::getTrackTargetChannelIndex(int index) const {
    const AnimationTrack* t = track(index);
    return t ? t->targetChannel : -1;
}

int AnimationImpl::getDuration(int index) const {
    const AnimationTrack* t = track(index);
    return t ? t->duration : 0;
}

uint8_t AnimationImpl::getTrackKind(int index) const {
    const AnimationTrack* t = track(index);
    // A track without key times reports a kind outside the known ones, as there is nothing in it
    // to sample.
    return t && t->times ? t->kind : static_cast<uint8_t>(AnimationFormat::kKindCount);
}

// Needs key times and at least one key; the getters check both first. A fraction of -1 means the
// key's value is used alone, and then the caller must not read key + 1, which lies past the end
// for the last key.
AnimationImpl::KeySpan AnimationImpl::Locate(const AnimationTrack& t, int time) {
    // A looped track repeats over its duration; the remainder keeps the sign of
    // the time, so a negative time falls before the first key. A duration of 0
    // has nothing to repeat over.
    if (t.looped && t.duration != 0) time = static_cast<int>(static_cast<int64_t>(time) % t.duration);
    const int last = t.keyCount - 1;
    if (time < t.times[0]) return {0, -1};
    if (time >= t.times[last]) return {last, -1};
    // Halves the range while times[lo] <= time < times[hi] holds, until hi is lo + 1. With keys at
    // 0, 4096 and 12288 and time 6144, lo ends at 1; the time lies 2048 into a span of 8192, so
    // the fraction is 1024, a quarter.
    int lo = 0;
    int hi = last;
    while (lo < hi - 1) {
        const int mid = (lo + hi) >> 1;
        if (time < t.times[mid])
            hi = mid;
        else
            lo = mid;
    }
    if (time == t.times[lo]) return {lo, -1};
    // Keys out of order (only in damaged data) give no span to divide by.
    const int64_t span = static_cast<int64_t>(t.times[lo + 1]) - t.times[lo];
    if (span <= 0) return {lo, -1};
    // Kept in 64 bits because the product with 4096 outgrows 32 bits from 524288 on, which is 128
    // time units.
    const int64_t into = static_cast<int64_t>(time) - t.times[lo];
    return {lo, static_cast<int32_t>(into * 4096 / span)};
}

// Leaves out untouched when the track has no usable keys, so the caller must preset it.
void AnimationImpl::getInterpolatedVector(int index, int time, int out[3]) const {
    const AnimationTrack* t = track(index);
    if (!t || !t->times || t->keyCount <= 0 || !t->values[0] || !t->values[1] || !t->values[2]) return;
    const KeySpan s = Locate(*t, time);
    for (int c = 0; c < 3; ++c) {
        const int32_t* v = t->values[c];
        out[c] = s.fraction < 0 ? v[s.key] : AnimAdd(v[s.key], AnimMul(s.fraction, AnimSub(v[s.key + 1], v[s.key])));
    }
}

int AnimationImpl::getInterpolatedValue(int index, int time) const {
    const AnimationTrack* t = track(index);
    if (!t || !t->times || t->keyCount <= 0 || !t->values[0]) return 0;
    const KeySpan s = Locate(*t, time);
    const int32_t* v = t->values[0];
    return s.fraction < 0 ? v[s.key] : AnimAdd(v[s.key], AnimMul(s.fraction, AnimSub(v[s.key + 1], v[s.key])));
}

void AnimationImpl::getInterpolatedQuaternion(int index, int time, Quaternion* out) const {
    const AnimationTrack* t = track(index);
    if (!out || !t || !t->times || t->keyCount <= 0 || !t->values[0] || !t->values[1] || !t->values[2] ||
        !t->values[3])
        return;
    const int32_t* const* v = t->values;
    const KeySpan s = Locate(*t, time);
    // The tracks store x, y, z, w in arrays 0 to 3, while set takes w first.
    Quaternion::set(*out, v[3][s.key], v[0][s.key], v[1][s.key], v[2][s.key]);
    if (s.fraction < 0) return;
    Quaternion next;
    Quaternion::set(next, v[3][s.key + 1], v[0][s.key + 1], v[1][s.key + 1], v[2][s.key + 1]);
    // The same rotation on the near hemisphere, so that the blend takes the
    // shorter way round.
    if (Quaternion::dot(*out, next) < 0) Quaternion::inverse(next);
    Quaternion::interpolate(*out, next, s.fraction);
}

// Only hashes are compared, so two names with the same hash count as one, and the first such clip
// in the list is returned.
AnimationImpl* AnimationImpl::getAnimationByName(const char* name, const Vector<AnimationImpl*>& clips) {
    return getAnimationByVelmorID(velmorUserIdHash(name ? name : ""), clips);
}

AnimationImpl* AnimationImpl::getAnimationByVelmorID(int id, const Vector<AnimationImpl*>& clips) {
    for (int i = 0; i < clips.size(); ++i) {
        AnimationImpl* clip = clips.elementAt(i);
        if (clip && clip->getVelmorID() == id) return clip;
    }
    return nullptr;
}
