#pragma once
// What clips play on. An animatable object keeps the instances playing on one
// model and the weight sum of each of its channels; AnimatableVelmorObject binds
// the channels to nodes of an engine scene through a channel-binding stream,
// blends every playing instance per channel and writes the result into the nodes.
#include <cstdint>

#include "engine3d/host/CVelmor.h"
#include "platform/io/Vector.h"
#include "platform/math/Fixed.h"

class Animation;
class AnimationInstance;
class JDataInputStream;

class AnimatableObject {
public:
    AnimatableObject();
    // Lets go of the instances still listed (they are not freed: their owners
    // stop and free them).
    virtual ~AnimatableObject();
    AnimatableObject(const AnimatableObject&) = delete;
    AnimatableObject& operator=(const AnimatableObject&) = delete;

    virtual void setRotationChannelQauternionValue(int channel, Quaternion* q) = 0;
    virtual void setPositionChannelVectorValue(int channel, int* xyz) = 0;
    virtual void setScaleChannelVectorValue(int channel, int* xyz) = 0;
    virtual void setCameraPropertyChannelValue(int channel, int value, unsigned char kind) = 0;
    virtual void setTexturePropertyChannelValue(int channel, int value, unsigned char kind) = 0;
    virtual int getChannelsCount() = 0;
    virtual void animate() = 0;

    // A new instance of the clip on this object (null without memory), its weight
    // in the channel sums, appended to the list.
    AnimationInstance* play(Animation* clip, float weight, bool looped);
    // Every listed instance by dt time units, in list order.
    void advanceTime(float dt);

    // Adds to a channel's 20.12 weight sum; a channel outside the object (a clip
    // made for another binding) is left out.
    void addChannelWeight(int channel, int32_t delta);
    int32_t getChannelWeight(int channel);
    void removeInstance(AnimationInstance* instance);
    const Vector<AnimationInstance*>& getInstances() const { return m_instances; }

protected:
    Vector<AnimationInstance*> m_instances;
    int32_t* m_channelWeights;  // one per channel, owned; allocated by the derived class
};

class AnimatableVelmorObject : public AnimatableObject {
public:
    // Binds the channels of the stream to the nodes under the group with their
    // user ids (a node not found leaves its channel unbound). A stream that is
    // short, names a kind outside 0-11, gives one kind two groups or binds more
    // channels than it declares is refused: the object then has no channels
    // (isBound() false).
    AnimatableVelmorObject(const Group& group, JDataInputStream* in);
    ~AnimatableVelmorObject() override;

    void setRotationChannelQauternionValue(int channel, Quaternion* q) override;
    void setPositionChannelVectorValue(int channel, int* xyz) override;
    void setScaleChannelVectorValue(int channel, int* xyz) override;
    void setCameraPropertyChannelValue(int channel, int value, unsigned char kind) override;
    void setTexturePropertyChannelValue(int channel, int value, unsigned char kind) override;
    int getChannelsCount() override { return m_channelCount; }
    // Blends every instance into the channels, then writes each touched channel
    // into its node.
    void animate() override;

    bool isBound() const { return m_bound; }
    // The node of a channel (null when it was not found), its kind, and whether
    // the last animate touched it.
    SkvHandle* getChannelNode(int channel) const;
    int getChannelKind(int channel) const;
    bool isChannelTouched(int channel) const;

private:
    bool Bind(const Group& group, JDataInputStream& in);
    void Free();
    void Blend();
    void Write();
    void SetVisibility(int channel, int value);
    SkvHandle* NodeOf(int channel) const;

    SkvHandle** m_nodes;       // per channel, one reference each; null where not found
    int32_t* m_blendWeights;   // accumulated shares, per channel
    uint8_t* m_touched;        // per channel
    int m_channelCount;
    uint8_t* m_kinds;          // per channel
    int m_firstIndex[12];      // first channel of each kind
    void* m_values[12];        // value slots of each kind (ints, triples or quaternions)
    SkvHandle* m_rotation;     // the Transform that carries orientations into the nodes
    bool m_bound;
};
