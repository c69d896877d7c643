// The animation stream reader: whatever it loads is sampled at awkward times and
// played, blended and stopped on an object with channels of every kind. The last
// byte picks the speed and looping.
#include <climits>

#include "AnimationFuzz.h"
#include "support/FuzzApp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace animation_fuzz;
    FuzzTail tail(data, size);
    const uint8_t option = tail.Take();
    Stream s(tail.data(), tail.size());
    Vector<AnimationImpl*> clips;
    if (!AnimationImpl::load(&s.in(), clips))
        return 0;
    for (int c = 0; c < clips.size(); ++c) {
        const AnimationImpl* clip = clips.elementAt(c);
        const int length = clip->getLength();
        for (int t = 0; t < clip->getTracksCount(); ++t)
            for (int time : {INT_MIN, -1, 0, length / 3, length, length + 1, INT_MAX}) {
                int v[3] = {};
                Quaternion q = {4096, 0, 0, 0};
                clip->getInterpolatedVector(t, time, v);
                clip->getInterpolatedQuaternion(t, time, &q);
                clip->getInterpolatedValue(t, time);
            }
    }
    static const int kSpeeds[] = {4096, -4096, 0, 10240, 1};
    std::unique_ptr<AnimatableVelmorObject> object = AllKindsObject();
    PlayAll(*object, clips, kSpeeds[option % 5], option & 8);
    SAFE_DELETE_VECTOR(clips);
    return 0;
}
