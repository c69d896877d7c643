#pragma once
// One clip playing on one animatable object: its 20.12 time, weight and speed,
// looping, and the events it fires to its listener as it advances.
#include <cstdint>

class Animation;
class AnimatableObject;
class AnimationInstance;

struct AnimationEvent {
    // Indices of the two events that are no keyframe event of the clip (their
    // name is null).
    enum : int { kStarted = 0x7FFFFFFF, kFinished = 0x7FFFFFFE };

    int index;
    const char* name;
};

class AnimationListener {
public:
    virtual ~AnimationListener() {}
    // May stop the instance (not delete it) while it advances.
    virtual void eventListener(const AnimationEvent& event, AnimationInstance* instance) = 0;
};

class AnimationInstance {
public:
    // Made by AnimatableObject::play; freed by whoever removes it.
    AnimationInstance(Animation* clip, AnimatableObject* object);

    void setLooped(bool looped);
    bool getLooped() const { return m_looped != 0; }
    // Ignored once stopped. The change of the 20.12 weight goes into the object's
    // weight sum of every channel the clip drives.
    void setWeight(float weight);
    // Ignored once stopped; also moves the next event to the first at or after t.
    void setTime(float t);
    // By dt (20.12 time units) times the speed, firing started, keyframe and
    // finished events; a looping instance wraps at either end.
    void advanceTime(int dt);
    // Weight 0, out of its object's list, and inert from then on (not freed).
    void stop();

    void setSpeed(int speed20) { m_speed = speed20; }
    int getSpeed() const { return m_speed; }
    void setListener(AnimationListener* listener) { m_listener = listener; }
    AnimationListener* getListener() const { return m_listener; }
    int getTime() const { return m_time; }
    int getWeight() const { return m_weight; }
    int getNextEvent() const { return m_nextEvent; }
    bool isStopped() const { return m_stopped != 0; }
    Animation* getAnimation() const { return m_animation; }
    AnimatableObject* getObject() const { return m_object; }

    // The object lets its instances go when it is destroyed before them.
    void detachObject() { m_object = nullptr; }

private:
    void notify(int index, const char* name);

    Animation* m_animation;
    AnimatableObject* m_object;
    int32_t m_time;
    int32_t m_weight;
    int32_t m_speed;
    AnimationListener* m_listener;
    int32_t m_nextEvent;
    uint8_t m_stopped;
    uint8_t m_looped;
};
