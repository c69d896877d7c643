#include "game/animation/AnimationInstance.h"

#include "game/animation/AnimatableObject.h"
#include "game/animation/Animation.h"
#include "game/animation/AnimationFormat.h"
#include "game/animation/AnimationMath.h"

namespace {

using AnimationFormat::Truncate;

int64_t Magnitude(int64_t v) { return v < 0 ? -v : v; }

}  // namespace

AnimationInstance::AnimationInstance(Animation* clip, AnimatableObject* object)
    : m_animation(clip),
      m_object(object),
      m_time(0),
      m_weight(0),
      m_speed(AnimationFormat::kOne),
      m_listener(nullptr),
      m_nextEvent(0),
      m_stopped(0),
      m_looped(0) {}

void AnimationInstance::setLooped(bool looped) { m_looped = looped ? 1 : 0; }

void AnimationInstance::setWeight(float weight) {
    if (m_stopped) return;
    const int32_t w = Truncate(static_cast<double>(weight) * 4096.0);
    if (w == m_weight) return;
    const int32_t delta = AnimSub(w, m_weight);
    if (m_object && m_animation) {
        const int tracks = m_animation->getTracksCount();
        for (int i = 0; i < tracks; ++i) m_object->addChannelWeight(m_animation->getTrackTargetChannelIndex(i), delta);
    }
    m_weight = w;
}

void AnimationInstance::setTime(float t) {
    if (m_stopped) return;
    const int32_t t20 = Truncate(static_cast<double>(t) * 4096.0);
    if (t20 == m_time) return;
    m_time = t20;
    const int count = m_animation ? m_animation->getEventsCount() : 0;
    int next = 0;
    while (next < count && m_animation->getEventTime(next) < t) ++next;
    m_nextEvent = next;
}

void AnimationInstance::notify(int index, const char* name) {
    const AnimationEvent event = {index, name};
    m_listener->eventListener(event, this);
}

// Each pass of the loop is one run of the step; a pass that wraps at either end
// hands the rest of the step, in the caller's units, to the next pass (a loop, so
// that a long step over a short clip cannot exhaust the stack). The rest shrinks
// by about a clip's length every pass, except once when backward play wraps from
// the start; a rest no smaller than two passes before could only repeat for ever
// (a clip of one or two 20.12 steps played backward): the advance ends there.
void AnimationInstance::advanceTime(int dt) {
    int64_t before[2] = {-1, -1};
    for (;;) {
        if (m_stopped || !m_animation || m_speed == 0 || dt == 0) return;
        if (before[0] >= 0 && Magnitude(dt) >= before[0]) return;
        before[0] = before[1];
        before[1] = Magnitude(dt);
        const int32_t length = Truncate(static_cast<double>(m_animation->getDuration()) * 4096.0);
        if (m_time >= length) return;
        if (m_time <= 0 && m_listener) {
            notify(AnimationEvent::kStarted, nullptr);
            if (m_stopped) return;
        }
        int64_t step = AnimMul(dt, m_speed);
        while (m_listener && !m_stopped && step != 0 && m_nextEvent < m_animation->getEventsCount()) {
            const int32_t e = Truncate(static_cast<double>(m_animation->getEventTime(m_nextEvent)) * 4096.0);
            if (m_time + step < e) break;
            step -= static_cast<int64_t>(e) - m_time;
            m_time = e;
            const int index = m_nextEvent++;
            notify(index, m_animation->getEventName(index));
        }
        if (m_stopped) return;
        m_time = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(m_time) + step));
        if (m_time < length) {
            if (m_time >= 0 || !m_looped) return;
            // Backward play wraps to the end.
            dt = static_cast<int>(static_cast<int64_t>(m_time) * 4096 / m_speed);
            m_time = length - 1;
            continue;
        }
        const int64_t rest = m_looped ? (static_cast<int64_t>(m_time) - length) * 4096 / m_speed : 0;
        m_time = length;
        if (m_listener) {
            notify(AnimationEvent::kFinished, nullptr);
            if (m_stopped) return;
        }
        // A clip that does not loop stays at its end: later calls do nothing.
        if (!m_looped) return;
        m_time = 0;
        dt = static_cast<int>(rest);
        if (dt == 0) return;
    }
}

void AnimationInstance::stop() {
    if (m_stopped) return;
    setWeight(0.0f);
    if (m_object) m_object->removeInstance(this);
    m_animation = nullptr;
    m_object = nullptr;
    m_listener = nullptr;
    m_stopped = 1;
}
