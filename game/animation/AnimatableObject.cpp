/*
 * Plays clips on a model and writes their blend into the engine's nodes. A playing instance sits
 * in m_instances and counts in m_channelWeights, the per-channel sums that Blend divides by to
 * turn weights into shares. Each frame takes two steps: advanceTime moves the instances on, then
 * animate blends them into value slots and writes the touched slots into the nodes. The channels
 * come from a binding stream that groups them by kind, so one first index and one value block per
 * kind are enough to find a slot. Values stay in 20.12 until they are written as floats.
 */
#include "game/animation/AnimatableObject.h"

#include <new>

#include "engine3d/runtime/CkvSystem.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvNode.h"
#include "engine3d/scene/CkvTransform.h"
#include "engine3d/scene/CkvTransformable.h"
#include "game/animation/Animation.h"
#include "game/animation/AnimationFormat.h"
#include "game/animation/AnimationInstance.h"
#include "game/animation/AnimationMath.h"
#include "platform/core/np_memory.h"
#include "platform/resource/JDataInputStream.h"

namespace {

namespace Format = AnimationFormat;

// Public class ids of the engine's interfaces the channels write through.
constexpr int32_t kCameraInterface = 5;
constexpr int32_t kMeshInterface = 16;
constexpr int32_t kTransformInterface = 26;
constexpr int32_t kTransformableInterface = 27;

// The mesh's parent shows from a little below half the mesh's own alpha on
// (float 0x3EFDFDFE), fully from half on.
constexpr float kParentAlphaLift = 0x1.fbfbfcp-2f;

// Picks the interface that a channel's handle is queried for, and with it the engine calls that
// Write may make on that handle. Texture kinds fall through to the transformable interface
// together with translation, scale and orientation.
int32_t InterfaceOfKind(uint8_t kind) {
    if (kind >= Format::kCameraFieldOfView && kind <= Format::kCameraFar) return kCameraInterface;
    if (kind == Format::kVisibility) return kMeshInterface;
    return kTransformableInterface;
}

// Bytes of one value slot of the kind.
int SlotSize(uint8_t kind) {
    // A slot of a vector kind holds three ints, so slot 2 begins at int 6 of its block. Blend and
    // Write step through the blocks with the same widths; a change here must be made there too.
    if (Format::IsVectorKind(kind)) return 3 * static_cast<int>(sizeof(int32_t));
    if (kind == Format::kOrientation) return static_cast<int>(sizeof(Quaternion));
    return static_cast<int>(sizeof(int32_t));
}

// Turns a 20.12 value into a float: 6144 gives 1.5.
float Units(int32_t value20) { return static_cast<float>(value20) / 4096.0f; }

}  // namespace

// ---- AnimatableObject ----

AnimatableObject::AnimatableObject() : m_channelWeights(nullptr) {}

// The derived part is already gone here, and its Free has set m_channelWeights to null. A weight
// change made during the loop therefore returns at the null test of addChannelWeight, before it
// reaches getChannelsCount(), which is pure virtual by now.
AnimatableObject::~AnimatableObject() {
    for (int i = 0; i < m_instances.size(); ++i) m_instances.elementAt(i)->detachObject();
}

// The instance gets its weight and loop flag before it is listed, and from then on belongs to the
// caller: removing it from the list does not free it.
AnimationInstance* AnimatableObject::play(Animation* clip, float weight, bool looped) {
    AnimationInstance* instance = new (std::nothrow) AnimationInstance(clip, this);
    if (!instance) return nullptr;
    instance->setWeight(weight);
    instance->setLooped(looped);
    const int before = m_instances.size();
    m_instances.addElement(instance);
    // An append that fails shows only in the unchanged size.
    if (m_instances.size() == before) {
        // The weight goes back to 0 before the instance is freed, so that its part does not stay
        // in the channel sums and thin out the other clips.
        instance->setWeight(0.0f);
        delete instance;
        return nullptr;
    }
    return instance;
}

void AnimatableObject::advanceTime(float dt) {
    // One conversion serves the whole walk, so every instance moves by the same step: a dt of 16.5
    // becomes 67584.
    const int32_t dt20 = Format::Truncate(static_cast<double>(dt) * 4096.0);
    // A listener may stop an instance (which leaves the list) or start one while
    // the list is walked: go on after wherever the advanced instance now stands.
    for (int i = 0; i < m_instances.size();) {
        AnimationInstance* instance = m_instances.elementAt(i);
        instance->advanceTime(dt20);
        if (i < m_instances.size() && m_instances.elementAt(i) == instance) {
            ++i;
        } else {
            // Only the pointer is compared here, as the instance may be gone. With A, B, C listed
            // and i at 1, B leaving the list puts C at 1: B is not found, i stays, and C comes
            // next. If B's listener removes A instead, B is found at 0 and i becomes 1, again C.
            // An instance started meanwhile stands at the end and still gets this dt.
            const int at = m_instances.indexOf(instance);
            if (at >= 0) i = at + 1;
        }
    }
}

// The delta may be negative: whoever added a weight must take the same amount out again, or Blend
// divides by too large a sum.
void AnimatableObject::addChannelWeight(int channel, int32_t delta) {
    if (!m_channelWeights || channel < 0 || channel >= getChannelsCount()) return;
    m_channelWeights[channel] = AnimAdd(m_channelWeights[channel], delta);
}

int32_t AnimatableObject::getChannelWeight(int channel) {
    if (!m_channelWeights || channel < 0 || channel >= getChannelsCount()) return 0;
    return m_channelWeights[channel];
}

// Takes the instance off the list and nothing more; its weight stays in the channel sums until it
// is taken out through addChannelWeight. An instance that is not listed is ignored.
void AnimatableObject::removeInstance(AnimationInstance* instance) {
    const int at = m_instances.indexOf(instance);
    if (at >= 0) m_instances.removeElementAt(at);
}

// ---- AnimatableVelmorObject: binding ----

AnimatableVelmorObject::AnimatableVelmorObject(const Group& group, JDataInputStream* in)
    : m_nodes(nullptr),
      m_blendWeights(nullptr),
      m_touched(nullptr),
      m_channelCount(0),
      m_kinds(nullptr),
      m_firstIndex{},
      m_values{},
      m_rotation(nullptr),
      m_bound(false) {
    m_bound = in && Bind(group, *in);
    // Bind can give up halfway with arrays and node references already held, so Free clears them
    // and sets the count to 0. A stream that declares no channels still counts as bound.
    if (!m_bound) Free();
}

AnimatableVelmorObject::~AnimatableVelmorObject() {
    Free();
    // Free covers what Bind acquired; this Transform is created later, by the first orientation
    // write.
    if (m_rotation) velmorhandle_Release(m_rotation);
}

void AnimatableVelmorObject::Free() {
    // The test of m_nodes matters because Bind sets the count before it allocates: after a failed
    // allocation the count is positive and the array null. Channels that Bind did not reach are
    // null from the calloc and are skipped.
    for (int i = 0; m_nodes && i < m_channelCount; ++i)
        if (m_nodes[i]) velmorhandle_Release(m_nodes[i]);
    np_free(m_nodes);
    np_free(m_blendWeights);
    np_free(m_touched);
    np_free(m_kinds);
    np_free(m_channelWeights);
    for (void*& v : m_values) {
        np_free(v);
        v = nullptr;
    }
    m_nodes = nullptr;
    m_blendWeights = nullptr;
    m_touched = nullptr;
    m_kinds = nullptr;
    // Must end up null, since the base destructor and addChannelWeight take null to mean that
    // there are no sums.
    m_channelWeights = nullptr;
    m_channelCount = 0;
    for (int& first : m_firstIndex) first = 0;
}

// The stream holds a short channel count, then groups of a short n, a kind byte and n user ids as
// ints. Channels are numbered in stream order: a group of two translations followed by one of a
// single scale gives channels 0 and 1, then 2, with first indices 0 and 2. Bytes after the last
// channel are not read.
bool AnimatableVelmorObject::Bind(const Group& group, JDataInputStream& in) {
    if (in.available() < 2) return false;
    const int count = in.readShort();
    if (count < 0) return false;
    // Each group of channels takes at least three bytes and four per channel.
    if (static_cast<int64_t>(count) * 4 > in.available()) return false;
    m_channelCount = count;
    if (count == 0) return true;
    m_nodes = static_cast<SkvHandle**>(np_calloc(count, static_cast<int>(sizeof(SkvHandle*))));
    m_blendWeights = static_cast<int32_t*>(np_calloc(count, static_cast<int>(sizeof(int32_t))));
    m_touched = static_cast<uint8_t*>(np_calloc(count, 1));
    m_kinds = static_cast<uint8_t*>(np_calloc(count, 1));
    m_channelWeights = static_cast<int32_t*>(np_calloc(count, static_cast<int>(sizeof(int32_t))));
    if (!m_nodes || !m_blendWeights || !m_touched || !m_kinds || !m_channelWeights) return false;
    // A second group of a kind would overwrite that kind's first index and value block, leaving
    // the earlier channels with wrong slots and the earlier block unfreed.
    bool seen[Format::kKindCount] = {};
    int channel = 0;
    while (channel < count) {
        if (in.available() < 3) return false;
        const int n = in.readShort();
        const uint8_t kind = static_cast<uint8_t>(in.readByte());
        // A group must bind channels, of a kind the game knows, once per kind,
        // within the declared count and the data present.
        if (n <= 0 || n > count - channel || !Format::IsKnownKind(kind) || seen[kind] || n * 4 > in.available())
            return false;
        seen[kind] = true;
        m_firstIndex[kind] = channel;
        m_values[kind] = np_calloc(n, SlotSize(kind));
        if (!m_values[kind]) return false;
        if (kind == Format::kOrientation) {
            Quaternion* q = static_cast<Quaternion*>(m_values[kind]);
            // A zeroed quaternion is no rotation, so the slots start at identity, with the real
            // part first.
            for (int i = 0; i < n; ++i) Quaternion::set(q[i], Format::kOne, 0, 0, 0);
        }
        for (int i = 0; i < n; ++i, ++channel) {
            m_kinds[channel] = kind;
            const Object3D found = group.find(in.readInt());
            // An object of another class than the kind writes through (a user id
            // that some material or image also carries) counts as not found.
            SkvHandle* node = nullptr;
            // The reference gained by the query belongs to the channel until Free releases it.
            if (found.get() && velmorhandle_QueryInterface(found.get(), InterfaceOfKind(kind), &node) != 0)
                node = nullptr;
            m_nodes[channel] = node;
        }
    }
    return true;
}

// Lends the handle without adding a reference. The setters get null for an unbound channel or an
// index out of range, and then do nothing.
SkvHandle* AnimatableVelmorObject::NodeOf(int channel) const {
    return channel >= 0 && channel < m_channelCount ? m_nodes[channel] : nullptr;
}

SkvHandle* AnimatableVelmorObject::getChannelNode(int channel) const { return NodeOf(channel); }

int AnimatableVelmorObject::getChannelKind(int channel) const {
    return channel >= 0 && channel < m_channelCount ? m_kinds[channel] : -1;
}

bool AnimatableVelmorObject::isChannelTouched(int channel) const {
    return channel >= 0 && channel < m_channelCount && m_touched[channel];
}

// ---- AnimatableVelmorObject: blending and writing ----

void AnimatableVelmorObject::animate() {
    // Without channels the arrays are null, so neither step may run.
    if (m_channelCount == 0) return;
    Blend();
    Write();
}

// A running weighted mean per channel: each further instance moves the value
// toward its own by its share over the shares so far.
void AnimatableVelmorObject::Blend() {
    // Starts each frame with no channel touched. A channel that no playing clip reaches stays so,
    // and Write leaves its node as it was.
    np_memset(m_touched, 0, static_cast<size_t>(m_channelCount));
    for (int n = 0; n < m_instances.size(); ++n) {
        const AnimationInstance* instance = m_instances.elementAt(n);
        const Animation* clip = instance->getAnimation();
        const int32_t w = instance->getWeight();
        if (!clip || w < 1) continue;
        const int t = instance->getTime();
        const int tracks = clip->getTracksCount();
        for (int i = 0; i < tracks; ++i) {
            const int ch = clip->getTrackTargetChannelIndex(i);
            if (ch < 0 || ch >= m_channelCount) continue;
            const int32_t sum = m_channelWeights[ch];
            // Also keeps the division below from a zero or negative sum.
            if (sum < 1) continue;
            const uint8_t kind = m_kinds[ch];
            if (!Format::TrackFitsChannel(clip->getTrackKind(i), kind)) continue;
            // With weights 0.75 and 0.25 on one channel and samples 0 and 8, the shares are 0.75
            // and 0.25. The first sample is stored as it is; the second moves the value by 0.25 /
            // (0.75 + 0.25) of the difference, giving 2.
            const int32_t share = AnimDiv(w, sum);
            const int slot = ch - m_firstIndex[kind];
            if (kind == Format::kOrientation) {
                Quaternion& q = static_cast<Quaternion*>(m_values[kind])[slot];
                // The first instance overwrites the slot, so nothing of the last frame's value
                // gets into the blend.
                if (!m_touched[ch]) {
                    clip->getInterpolatedQuaternion(i, t, &q);
                    m_blendWeights[ch] = share;
                    m_touched[ch] = 1;
                    continue;
                }
                Quaternion sample;
                // Preset because getInterpolatedQuaternion may return without writing, as it does
                // for a track without keys.
                Quaternion::set(sample, Format::kOne, 0, 0, 0);
                clip->getInterpolatedQuaternion(i, t, &sample);
                const int32_t total = AnimAdd(m_blendWeights[ch], share);
                // A tiny weight against a large sum can give a share of 0; when all shares so far
                // are 0 there is nothing to divide by, and the value stays.
                if (total != 0) {
                    const int32_t u = AnimDiv(share, total);
                    // A quaternion and its negative are the same rotation; without the flip two
                    // nearly equal poses could blend the long way round.
                    if (Quaternion::dot(q, sample) < 0) Quaternion::inverse(sample);
                    Quaternion::interpolate(q, sample, u);
                }
                m_blendWeights[ch] = total;
                continue;
            }
            const int components = Format::IsVectorKind(kind) ? 3 : 1;
            int32_t* value = static_cast<int32_t*>(m_values[kind]) + slot * components;
            int32_t v[3] = {0, 0, 0};
            if (components == 3)
                clip->getInterpolatedVector(i, t, v);
            else
                v[0] = clip->getInterpolatedValue(i, t);
            if (!m_touched[ch]) {
                for (int c = 0; c < components; ++c) value[c] = v[c];
                m_blendWeights[ch] = share;
                m_touched[ch] = 1;
                continue;
            }
            const int32_t total = AnimAdd(m_blendWeights[ch], share);
            if (total != 0) {
                const int32_t u = AnimDiv(share, total);
                for (int c = 0; c < components; ++c) value[c] = AnimAdd(value[c], AnimMul(u, AnimSub(v[c], value[c])));
            }
            m_blendWeights[ch] = total;
        }
    }
}

void AnimatableVelmorObject::Write() {
    for (int ch = 0; ch < m_channelCount; ++ch) {
        if (!m_touched[ch]) continue;
        const uint8_t kind = m_kinds[ch];
        const int slot = ch - m_firstIndex[kind];
        if (kind == Format::kOrientation) {
            setRotationChannelQauternionValue(ch, &static_cast<Quaternion*>(m_values[kind])[slot]);
            continue;
        }
        // The tests below rely on the numeric order of the kinds: camera kinds up to kCameraFar,
        // then texture kinds up to kTextureRotation, then visibility. A new kind has to fit this
        // order or get a test of its own.
        int32_t* value = static_cast<int32_t*>(m_values[kind]) + slot * (Format::IsVectorKind(kind) ? 3 : 1);
        if (kind == Format::kTranslation)
            setPositionChannelVectorValue(ch, value);
        else if (kind == Format::kScale)
            setScaleChannelVectorValue(ch, value);
        else if (kind <= Format::kCameraFar)
            setCameraPropertyChannelValue(ch, *value, kind);
        else if (kind <= Format::kTextureRotation)
            setTexturePropertyChannelValue(ch, *value, kind);
        else
            SetVisibility(ch, *value);
    }
}

void AnimatableVelmorObject::setPositionChannelVectorValue(int channel, int* xyz) {
    SkvHandle* node = NodeOf(channel);
    if (!node || !xyz) return;
    const float t[3] = {Units(xyz[0]), Units(xyz[1]), Units(xyz[2])};
    transformable_setTranslation(node, t);
}

void AnimatableVelmorObject::setScaleChannelVectorValue(int channel, int* xyz) {
    SkvHandle* node = NodeOf(channel);
    if (!node || !xyz) return;
    const float s[3] = {Units(xyz[0]), Units(xyz[1]), Units(xyz[2])};
    transformable_setScale(node, s);
}

void AnimatableVelmorObject::setRotationChannelQauternionValue(int channel, Quaternion* q) {
    SkvHandle* node = NodeOf(channel);
    if (!node || !q) return;
    // The rotation goes into the node's matrix through a Transform, and the
    // orientation component is reset so that it does not turn the node twice.
    if (!m_rotation) {
        // Called for its effect alone, ahead of the creation of an engine object. The Transform
        // then serves all orientation channels; if it cannot be created, the next orientation
        // write tries again.
        CVelmor::GetInstance();
        if (velmor_createObject(kTransformInterface, &m_rotation) != 0) m_rotation = nullptr;
        if (!m_rotation) return;
    }
    float m[16];
    Quaternion::toMatrix(*q, m);
    transform_setMatrix(m_rotation, 16, m);
    transformable_setTransform(node, m_rotation);
    const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    transformable_setOrientation(node, none);
}

void AnimatableVelmorObject::setCameraPropertyChannelValue(int channel, int value, unsigned char kind) {
    SkvHandle* camera = NodeOf(channel);
    if (!camera) return;
    float p[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t type = 0;
    // The projection can only be set as a whole, so the current four values are read first and
    // three go back unchanged. A near value of 8192 turns {60, 1.5, 1, 1000} into {60, 1.5, 2,
    // 1000}. If the read fails or the projection is of another type, the camera is left alone.
    if (camera_getProjectionParams(camera, 4, p, &type) != 0) return;
    const int index = kind == Format::kCameraFieldOfView ? 0 : kind == Format::kCameraNear ? 2 : 3;
    p[index] = Units(value);
    if (type == KV_PROJECTION_PARALLEL)
        camera_setParallel(camera, p[0], p[1], p[2], p[3]);
    else if (type == KV_PROJECTION_PERSPECTIVE)
        camera_setPerspective(camera, p[0], p[1], p[2], p[3]);
}

void AnimatableVelmorObject::setTexturePropertyChannelValue(int channel, int value, unsigned char kind) {
    SkvHandle* texture = NodeOf(channel);
    if (!texture) return;
    if (kind == Format::kTextureRotation) {
        // The turn is about the z axis, which keeps the texture coordinates in their plane.
        const float angleAxis[4] = {Units(value), 0.0f, 0.0f, 1.0f};
        transformable_setOrientation(texture, angleAxis);
        return;
    }
    // S and T come in separate channels, so the present vector is read and one component replaced:
    // an S translation of 2048 turns {0.25, 0.5, 0} into {0.5, 0.5, 0}. Writing S alone would wipe
    // out T.
    float v[3] = {0.0f, 0.0f, 0.0f};
    const bool translation = kind == Format::kTextureTranslationS || kind == Format::kTextureTranslationT;
    if (translation)
        transformable_getTranslation(texture, v);
    else
        transformable_getScale(texture, v);
    v[kind == Format::kTextureTranslationS || kind == Format::kTextureScaleS ? 0 : 1] = Units(value);
    if (translation)
        transformable_setTranslation(texture, v);
    else
        transformable_setScale(texture, v);
}

void AnimatableVelmorObject::SetVisibility(int channel, int value) {
    SkvHandle* mesh = NodeOf(channel);
    if (!mesh) return;
    const int32_t clamped = value < 0 ? 0 : value > Format::kOne ? Format::kOne : value;
    const float alpha = static_cast<float>(clamped) / 4096.0f;
    // Tests the unclamped value, so the smallest positive one, 1/4096, already switches the mesh
    // on.
    node_setRenderingEnable(mesh, value >= 1 ? 1 : 0);
    node_setAlphaFactor(mesh, alpha);
    SkvHandle* parent = nullptr;
    if (node_getParent(mesh, &parent) != 0 || !parent) return;
    // The parent runs ahead of the mesh: at mesh alpha 0 it gets about 0.496 and is switched off,
    // at 0.25 about 0.746, and from about 0.504 on it is held at 1. Meshes that share a parent
    // each write it, so the last channel written decides.
    float parentAlpha = alpha + kParentAlphaLift;
    if (parentAlpha > 1.0f) parentAlpha = 1.0f;
    node_setAlphaFactor(parent, parentAlpha);
    node_setRenderingEnable(parent, parentAlpha >= 0.5f ? 1 : 0);
    velmorhandle_Release(parent);
}
