#include "game/animation/AnimationTransition.h"

#include <cstring>

#include "engine3d/host/UserIdHash.h"
#include "game/animation/AnimatableObject.h"
#include "game/animation/Animation.h"
#include "game/animation/AnimationFormat.h"
#include "game/animation/AnimationMath.h"
#include "platform/resource/DataOutputStream.h"
#include "platform/resource/JDataInputStream.h"

namespace {

using AnimationFormat::Truncate;

// The bytes of one replay entry after its name: time and speed.
const int kEntryTailSize = 8;
// The smallest entry: looped flag, five words, an empty name and the tail.
const int kMinEntrySize = 1 + 5 * 4 + 1 + kEntryTailSize;

int NameIdOf(const AnimationInstance* instance) {
    const Animation* clip = instance ? instance->getAnimation() : nullptr;
    return clip ? velmorUserIdHash(clip->getName()) : -1;
}

// A clip name of the replay bytes into a buffer of kMaxNameLength + 1: longer
// names are cut there and the rest of them skipped up to their NUL, so the
// fields after a name are read from where they stand. False when the data ends
// before the NUL.
bool ReadClipName(JDataInputStream& in, char (&name)[AnimationTransition::kMaxNameLength + 1]) {
    int n = 0;
    while (in.available() > 0) {
        const char c = static_cast<char>(in.readByte());
        if (c == 0) {
            name[n] = 0;
            return true;
        }
        if (n < AnimationTransition::kMaxNameLength) name[n++] = c;
    }
    return false;
}

// One entry of the replay bytes as it was written.
struct ReplayEntry {
    uint8_t looped;
    int32_t blendTime;
    int32_t target;
    int32_t current;
    int32_t start;
    int32_t elapsed;
    char name[AnimationTransition::kMaxNameLength + 1];
    int32_t time;
    int32_t speed;
};

}  // namespace

AnimationTransition::AnimationTransition(AnimatableVelmorObject* object, AnimationListener* listener)
    : m_object(object), m_listener(listener) {}

AnimationTransition::~AnimationTransition() { shutDownAllAnims(); }

void AnimationTransition::eventListener(const AnimationEvent& event, AnimationInstance* instance) {
    const AnimationDescriptor* d = getAnimDesc(instance);
    if (!d) return;
    if (d->looped && (event.index == AnimationEvent::kStarted || event.index == AnimationEvent::kFinished)) return;
    if (d->active && m_listener) m_listener->eventListener(event, instance);
}

AnimationInstance* AnimationTransition::startAnimation(AnimationImpl* clip, float weight, bool looped, int blendTime,
                                                       float speed) {
    if (!clip || !m_object) return nullptr;
    AnimationInstance* instance = m_object->play(clip, weight, false);
    if (!instance) return nullptr;
    if ((m_listener || looped) && !instance->isStopped()) instance->setListener(this);
    instance->setSpeed(Truncate(static_cast<double>(speed) * 4096.0));
    instance->setLooped(looped);
    const AnimationDescriptor d = {1, static_cast<uint8_t>(looped ? 1 : 0), blendTime, weight, 0.0f, 0.0f, 0,
                                   instance};
    const int before = m_descriptors.size();
    m_descriptors.addElement(d);
    if (m_descriptors.size() == before) {
        instance->stop();
        delete instance;
        return nullptr;
    }
    updateWeights(0);
    return instance;
}

AnimationInstance* AnimationTransition::startAnimation(const char* name, const Vector<AnimationImpl*>& clips,
                                                       float weight, bool looped, int blendTime, float speed) {
    return startAnimation(AnimationImpl::getAnimationByName(name, clips), weight, looped, blendTime, speed);
}

void AnimationTransition::stopAnimation(const char* name, int blendTime) {
    stopAnimation(getAnimDesc(velmorUserIdHash(name ? name : "")), blendTime);
}

void AnimationTransition::stopAnimation(AnimationDescriptor* d, int blendTime) {
    if (!d) return;
    d->targetWeight = 0.0f;
    d->startWeight = d->currentWeight;
    d->elapsed = 0;
    d->blendTime = blendTime;
}

void AnimationTransition::stopAllAnims(int blendTime) {
    for (int i = 0; i < m_descriptors.size(); ++i) {
        AnimationDescriptor& d = m_descriptors.elementAt(i);
        d.active = 0;
        stopAnimation(&d, blendTime);
    }
}

AnimationDescriptor* AnimationTransition::getAnimDesc(AnimationInstance* instance) {
    for (int i = 0; i < m_descriptors.size(); ++i)
        if (m_descriptors.elementAt(i).instance == instance) return &m_descriptors.elementAt(i);
    return nullptr;
}

AnimationDescriptor* AnimationTransition::getAnimDesc(int nameId) {
    for (int i = 0; i < m_descriptors.size(); ++i)
        if (NameIdOf(m_descriptors.elementAt(i).instance) == nameId) return &m_descriptors.elementAt(i);
    return nullptr;
}

AnimationInstance* AnimationTransition::GetAnimationByName(const char* name) {
    const AnimationDescriptor* d = getAnimDesc(velmorUserIdHash(name ? name : ""));
    return d ? d->instance : nullptr;
}

void AnimationTransition::update(int dt) { updateWeights(dt); }

void AnimationTransition::updateWeights(int dt) {
    for (int i = 0; i < m_descriptors.size(); ++i) {
        AnimationDescriptor& d = m_descriptors.elementAt(i);
        float weight = d.targetWeight;
        if (d.blendTime >= 1) {
            d.elapsed = AnimAdd(d.elapsed, dt);
            if (d.elapsed < d.blendTime) {
                const int32_t progress = AnimDiv(d.elapsed, d.blendTime);
                weight = d.startWeight +
                         (d.targetWeight - d.startWeight) * (static_cast<float>(progress) * Fixed::FIXED_TO_FLOAT_COEF);
            } else {
                d.blendTime = -1;
            }
        }
        d.currentWeight = weight;
        d.instance->setWeight(weight);
    }
    for (int i = m_descriptors.size() - 1; i >= 0; --i) {
        const AnimationDescriptor& d = m_descriptors.elementAt(i);
        if (d.active || d.blendTime >= 1) continue;
        AnimationInstance* instance = d.instance;
        m_descriptors.removeElementAt(i);
        instance->stop();
        delete instance;
    }
}

void AnimationTransition::shutDownAllAnims() {
    for (int i = 0; i < m_descriptors.size(); ++i) {
        AnimationInstance* instance = m_descriptors.elementAt(i).instance;
        instance->stop();
        delete instance;
    }
    m_descriptors.removeAllElements();
}

void AnimationTransition::Serialize(DataOutputStream& out) {
    // The count is one byte: past 255 active clips the rest are left out rather
    // than written under a count that cannot say so.
    int active = 0;
    for (int i = 0; i < m_descriptors.size(); ++i)
        if (m_descriptors.elementAt(i).active) ++active;
    if (active > 255) active = 255;
    out.writeByte(static_cast<unsigned char>(active));
    for (int i = 0, written = 0; i < m_descriptors.size() && written < active; ++i) {
        const AnimationDescriptor& d = m_descriptors.elementAt(i);
        if (!d.active) continue;
        ++written;
        out.writeByte(d.looped);
        out.writeInt(d.blendTime);
        out.writeInt(Truncate(static_cast<double>(d.targetWeight) * 4096.0));
        out.writeInt(Truncate(static_cast<double>(d.currentWeight) * 4096.0));
        out.writeInt(Truncate(static_cast<double>(d.startWeight) * 4096.0));
        out.writeInt(d.elapsed);
        const Animation* clip = d.instance->getAnimation();
        const char* name = clip ? clip->getName() : "";
        out.write(reinterpret_cast<const unsigned char*>(name), static_cast<unsigned>(std::strlen(name)));
        out.writeByte(0);
        const float time = static_cast<float>(d.instance->getTime()) * Fixed::FIXED_TO_FLOAT_COEF;
        const float speed = static_cast<float>(d.instance->getSpeed()) * Fixed::FIXED_TO_FLOAT_COEF;
        out.writeInt(Truncate(static_cast<double>(time) * 4096.0));
        out.writeInt(Truncate(static_cast<double>(speed) * 4096.0));
    }
}

bool AnimationTransition::DeSerialize(JDataInputStream& in, const Vector<AnimationImpl*>& clips) {
    if (in.available() < 1) return false;
    const int count = static_cast<uint8_t>(in.readByte());
    if (count * kMinEntrySize > in.available()) return false;
    // Every entry is read before any clip starts, so damaged bytes start none.
    Vector<ReplayEntry> entries;
    for (int i = 0; i < count; ++i) {
        ReplayEntry e;
        if (in.available() < 1 + 5 * 4) return false;
        e.looped = static_cast<uint8_t>(in.readByte());
        e.blendTime = in.readInt();
        e.target = in.readInt();
        e.current = in.readInt();
        e.start = in.readInt();
        e.elapsed = in.readInt();
        if (!ReadClipName(in, e.name) || in.available() < kEntryTailSize) return false;
        e.time = in.readInt();
        e.speed = in.readInt();
        entries.addElement(e);
        if (entries.size() != i + 1) return false;
    }
    for (int i = 0; i < entries.size(); ++i) {
        const ReplayEntry& e = entries.elementAt(i);
        AnimationInstance* instance =
            startAnimation(AnimationImpl::getAnimationByName(e.name, clips), static_cast<float>(e.start) / 4096.0f,
                           e.looped != 0, e.blendTime, static_cast<float>(e.speed) / 4096.0f);
        if (!instance) continue;
        AnimationDescriptor& d = m_descriptors.lastElement();
        d.targetWeight = static_cast<float>(e.target) / 4096.0f;
        d.currentWeight = static_cast<float>(e.current) / 4096.0f;
        d.elapsed = e.elapsed;
        instance->setTime(static_cast<float>(e.time) / 4096.0f);
    }
    return true;
}
