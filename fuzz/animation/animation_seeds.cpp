// animation_seeds TARGET OUTDIR: the seed corpora of the animation targets,
// written with the animation tool's writers and the game's own transition code:
// clips of every kind in both packings (the stream target's seeds end in its
// option byte), bindings of one and of every kind, and the replay bytes of
// transitions in several states.
#include <fstream>
#include <string>

#include "AnimationFuzz.h"
#include "game/animation/AnimationTransition.h"
#include "platform/resource/DataOutputStream.h"

namespace {

void Write(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> With(std::vector<uint8_t> bytes, uint8_t option) {
    bytes.push_back(option);
    return bytes;
}

std::vector<uint8_t> Replay(const Vector<AnimationImpl*>& clips, int state) {
    using namespace animation_fuzz;
    std::unique_ptr<AnimatableVelmorObject> object = AllKindsObject();
    AnimationTransition t(object.get(), nullptr);
    for (int i = 0; i < clips.size() && i <= state; ++i)
        t.startAnimation(clips.elementAt(i), 1.0f - 0.2f * i, i % 2 == 0, 409600 * (i % 3), 1.0f + i);
    t.update(4096 * 50);
    object->advanceTime(33.0f);
    if (state == 3) t.stopAnimation("run_fast", 4096);
    DataOutputStream out;
    t.Serialize(out);
    const Vector<unsigned char>& d = out.GetData();
    return std::vector<uint8_t>(d.data(), d.data() + d.size());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace animation_fuzz;
    if (argc != 3) return 2;
    const std::string target = argv[1];
    const std::string dir = argv[2];
    if (target == "fuzz_anim_stream") {
        Write(dir, "every_kind_short", With(ClipsStream(2), 0));
        Write(dir, "every_kind_byte_backward", With(ClipsStream(1), 9));
        Write(dir, "every_kind_fast", With(ClipsStream(2), 3));
    } else if (target == "fuzz_binding") {
        Write(dir, "every_kind", AllKindsBinding());
        std::vector<uint8_t> one;
        std::string error;
        mkanim::WriteBindingStream({{Format::kOrientation, {1, 2, 3}}}, one, error);
        Write(dir, "orientations", one);
    } else if (target == "fuzz_transition") {
        Vector<AnimationImpl*> clips;
        Stream c(ClipsStream());
        AnimationImpl::load(&c.in(), clips);
        for (int state = 0; state < 5; ++state) Write(dir, "state_" + std::to_string(state), Replay(clips, state));
        SAFE_DELETE_VECTOR(clips);
    } else {
        return 2;
    }
    return 0;
}
