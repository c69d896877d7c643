#pragma once
// Cross-fades between the clips playing on one animatable object: a started clip
// fades in from weight 0 to its target over a blend time, a stopped one fades out
// to 0 and is then removed. The whole state can be written to bytes and read back,
// which is how a kill keeps its replay.
#include <cstdint>

#include "game/animation/AnimationInstance.h"
#include "platform/io/Vector.h"

class AnimatableVelmorObject;
class AnimationImpl;
class DataOutputStream;
class JDataInputStream;

struct AnimationDescriptor {
    uint8_t active;
    uint8_t looped;
    int32_t blendTime;  // in the unit of the update step; -1 once a fade has ended
    float targetWeight;
    float currentWeight;
    float startWeight;
    int32_t elapsed;
    AnimationInstance* instance;  // owned
};

class AnimationTransition : public AnimationListener {
public:
    // The longest clip name the replay bytes restore (a 32-byte buffer).
    static constexpr int kMaxNameLength = 31;

    // The listener, which may be null, gets the events of the active clips.
    AnimationTransition(AnimatableVelmorObject* object, AnimationListener* listener);
    ~AnimationTransition() override;
    AnimationTransition(const AnimationTransition&) = delete;
    AnimationTransition& operator=(const AnimationTransition&) = delete;

    // Drops the started and finished events of looped clips; forwards every other
    // event of an active clip to the listener.
    void eventListener(const AnimationEvent& event, AnimationInstance* instance) override;

    // Plays the clip, fading in over blendTime; speed 1.0 is normal. Null for a
    // null clip (nothing is started) or without memory.
    AnimationInstance* startAnimation(AnimationImpl* clip, float weight, bool looped, int blendTime, float speed);
    AnimationInstance* startAnimation(const char* name, const Vector<AnimationImpl*>& clips, float weight,
                                      bool looped, int blendTime, float speed);
    // Fades the first clip of that name out over blendTime (it stays listed, at
    // weight 0, while it is active).
    void stopAnimation(const char* name, int blendTime);
    void stopAnimation(AnimationDescriptor* descriptor, int blendTime);
    // Fades every clip out; each is removed once its fade has ended.
    void stopAllAnims(int blendTime);

    AnimationDescriptor* getAnimDesc(AnimationInstance* instance);
    AnimationDescriptor* getAnimDesc(int nameId);
    AnimationInstance* GetAnimationByName(const char* name);
    const Vector<AnimationDescriptor>& getDescriptors() const { return m_descriptors; }

    void update(int dt);
    // Stops and frees every instance.
    void shutDownAllAnims();

    // The replay bytes: the count of active clips (one byte) and, per active clip,
    // its fade state, name, time and speed.
    void Serialize(DataOutputStream& out);
    // Starts the clips the bytes name from the vector (a name not in it is
    // skipped) and restores their state. Bytes that end early or are damaged
    // start nothing and answer false.
    bool DeSerialize(JDataInputStream& in, const Vector<AnimationImpl*>& clips);

private:
    void updateWeights(int dt);

    Vector<AnimationDescriptor> m_descriptors;
    AnimatableVelmorObject* m_object;
    AnimationListener* m_listener;
};
