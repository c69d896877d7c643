#pragma once
// Keyframe clips: the abstract clip with its named events, and the clip read from
// an animation stream, whose tracks are sampled at any 20.12 time. The game moves
// its 3D nodes only through these (the engine's own animation never runs).
#include <cstdint>

#include "platform/io/Vector.h"
#include "platform/math/Fixed.h"

class JDataInputStream;

class Animation {
public:
    Animation();
    virtual ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // A track out of range, or one without the values asked for, leaves the
    // output as it was (0 for a single value).
    virtual void getInterpolatedQuaternion(int track, int time, Quaternion* out) const = 0;
    virtual void getInterpolatedVector(int track, int time, int out[3]) const = 0;
    virtual int getInterpolatedValue(int track, int time) const = 0;
    virtual int getTracksCount() const = 0;
    virtual int getTrackTargetChannelIndex(int track) const = 0;
    // The track's 20.12 duration.
    virtual int getDuration(int track) const = 0;
    virtual const char* getName() const = 0;
    // The clip's length in time units.
    virtual float getDuration() const = 0;
    // The channel kind of a track's values (a kind the game does not bind for a
    // track without values), so that a channel is only ever driven by values of
    // its own shape.
    virtual uint8_t getTrackKind(int track) const = 0;

    // Replaces the events with the first count of the lists (names copied); the
    // times must be ascending.
    void setEvents(Vector<float>& times, Vector<const char*>& names, int count);
    // Inserts one event with a copy of its name after every event at the same
    // time or earlier, so that the list stays ascending.
    void addEvent(float time, const char* name);

    int getEventsCount() const { return m_eventTimes.size(); }
    // In the clip's time units (not 20.12).
    float getEventTime(int index) const { return m_eventTimes.elementAt(index); }
    const char* getEventName(int index) const { return m_eventNames.elementAt(index); }

private:
    void clearEvents();

    Vector<float> m_eventTimes;
    Vector<char*> m_eventNames;  // owned copies
};

class AnimationImpl : public Animation {
public:
    // One animated channel: ascending 20.12 key times and up to four value arrays
    // (x, y, z for vectors; x, y, z, w for quaternions; one array for scalars).
    struct AnimationTrack {
        AnimationTrack();
        ~AnimationTrack();
        AnimationTrack(const AnimationTrack&) = delete;
        AnimationTrack& operator=(const AnimationTrack&) = delete;

        int32_t* times;
        int32_t* values[4];
        int targetChannel;
        int keyCount;
        int duration;  // 20.12
        uint8_t looped;
        uint8_t kind;
    };

    // Takes ownership of the tracks (an np_malloc array of owned tracks) and the
    // name (an np_malloc string); start and end in 20.12.
    AnimationImpl(AnimationTrack** tracks, char* name, int start, int end, int trackCount);
    ~AnimationImpl() override;

    void getInterpolatedQuaternion(int track, int time, Quaternion* out) const override;
    void getInterpolatedVector(int track, int time, int out[3]) const override;
    int getInterpolatedValue(int track, int time) const override;
    int getTracksCount() const override { return m_trackCount; }
    int getTrackTargetChannelIndex(int track) const override;
    int getDuration(int track) const override;
    const char* getName() const override { return m_name ? m_name : ""; }
    float getDuration() const override;
    uint8_t getTrackKind(int track) const override;

    // The user-id hash of the name (0 for an empty name).
    int getVelmorID() const { return m_velmorID; }
    // The 20.12 length (end minus start).
    int getLength() const { return m_length; }

    // Reads one animation stream and appends its clips to the vector, in stream
    // order. Every count and length is held against the bytes present: a short or
    // damaged stream appends nothing and answers false, never reading past its
    // data.
    static bool load(JDataInputStream* in, Vector<AnimationImpl*>& out);
    // The first clip whose name id is that of the name (or the id); null if none.
    static AnimationImpl* getAnimationByName(const char* name, const Vector<AnimationImpl*>& clips);
    static AnimationImpl* getAnimationByVelmorID(int id, const Vector<AnimationImpl*>& clips);
    // One packed value of the stream as its float.
    static float unpackValue(JDataInputStream* in, int packing);

private:
    // The key at or before the time (looped tracks wrapped), and the 20.12
    // fraction toward the next: -1 fraction when the key's value stands alone.
    struct KeySpan {
        int key;
        int32_t fraction;
    };
    const AnimationTrack* track(int index) const;
    static KeySpan Locate(const AnimationTrack& t, int time);

    AnimationTrack** m_tracks;
    int32_t m_length;
    char* m_name;
    int32_t m_velmorID;
    int m_trackCount;
};
