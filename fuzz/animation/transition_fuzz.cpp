// The replay bytes of a transition: read back against a fixed set of clips, then
// updated, written again and shut down.
#include "AnimationFuzz.h"
#include "game/animation/AnimationTransition.h"
#include "platform/resource/DataOutputStream.h"
#include "support/FuzzApp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace animation_fuzz;
    static const std::vector<uint8_t> kClips = ClipsStream();
    Vector<AnimationImpl*> clips;
    Stream c(kClips);
    AnimationImpl::load(&c.in(), clips);
    {
        std::unique_ptr<AnimatableVelmorObject> object = AllKindsObject();
        AnimationTransition transition(object.get(), nullptr);
        Stream s(data, size);
        if (transition.DeSerialize(s.in(), clips)) {
            for (int dt : {0, 4096, 409600, -5}) {
                object->advanceTime(16.0f);
                transition.update(dt);
                object->animate();
            }
            DataOutputStream out;
            transition.Serialize(out);
            transition.stopAllAnims(0);
            transition.update(0);
        }
    }
    SAFE_DELETE_VECTOR(clips);
    return 0;
}
