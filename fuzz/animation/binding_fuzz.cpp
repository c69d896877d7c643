// The channel-binding stream reader: an object bound over no scene, then clips with
// tracks of every kind played, blended and stopped on it.
#include "AnimationFuzz.h"
#include "support/FuzzApp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace animation_fuzz;
    static const std::vector<uint8_t> kClips = ClipsStream();
    Stream s(data, size);
    AnimatableVelmorObject object(Group(), &s.in());
    if (!object.isBound())
        return 0;
    Vector<AnimationImpl*> clips;
    Stream c(kClips);
    AnimationImpl::load(&c.in(), clips);
    PlayAll(object, clips, 4096, true);
    SAFE_DELETE_VECTOR(clips);
    return 0;
}
