// mkanim: the animation tool. Writes the game's animation stream and channel-
// binding stream from the named animations of a glTF 2.0 model, and lists either
// stream.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/mkanim/AnimStream.h"
#include "tools/mkanim/Gltf.h"
#include "tools/mkanim/GltfAnim.h"

namespace {

const char kUsage[] =
    "usage: mkanim [--packing byte|short] [--scale S] MODEL.gltf|MODEL.glb ANIMS BINDING\n"
    "       mkanim --list anim|binding FILE\n"
    "       mkanim --help\n"
    "The first form writes the animation stream of the model's named animations\n"
    "(one clip each, times in milliseconds, events from each animation's\n"
    "extras.events) to ANIMS and the channel-binding stream that ties every\n"
    "animated node's translation, rotation and scale to the node's user id to\n"
    "BINDING. --packing stores orientation, scale and scalar keys as 8-bit or\n"
    "16-bit values (default short); --scale multiplies translations (default 1).\n"
    "--list prints a stream (clips, events, tracks, kinds and keys; or channel\n"
    "groups and user ids), and for a damaged one where and why it stops.\n"
    "Exit status: 0 written (or a sound stream listed), 1 a model or stream that\n"
    "cannot be read or written, 2 wrong arguments.\n";

// Prints to stderr and hands back the status for wrong arguments, so a caller can leave with
// `return Usage();`.
int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Replaces whatever `out` held. Opened as binary so that no byte is translated, and an empty file
// counts as read, with zero bytes.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// An existing file is emptied first. The flush pushes the buffered bytes out before the result is
// taken; left to the destructor, a full disk would go unnoticed.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

int List(const std::string& what, const std::string& path) {
    // Tested before the file is opened, so a wrong kind gives status 2 even when the file is
    // missing. The choice below relies on it: what is not "anim" is then "binding".
    if (what != "anim" && what != "binding") return Usage();
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, bytes)) {
        std::fprintf(stderr, "mkanim: cannot read %s\n", path.c_str());
        return 1;
    }
    std::string listing;
    const bool sound = what == "anim" ? mkanim::ListAnimStream(bytes.data(), bytes.size(), listing)
                                      : mkanim::ListBindingStream(bytes.data(), bytes.size(), listing);
    // Printed for a damaged stream too, since the listing says where it stops; the exit status
    // tells the two cases apart.
    std::fputs(listing.c_str(), stdout);
    return sound ? 0 : 1;
}

int Write(const mkanim::ConvertOptions& options, const std::string& model, const std::string& animsPath,
          const std::string& bindingPath) {
    mkanim::GltfModel gltf;
    std::string error;
    std::vector<std::string> warnings;
    mkanim::Streams streams;
    std::vector<uint8_t> anims, binding;
    // Each step needs the one before, and && stops at the first failure, so `error` holds that
    // step's reason. Both streams are built in memory, and no output file is opened until all four
    // steps have succeeded.
    const bool ok = mkanim::LoadGltf(model, gltf, error) &&
                    mkanim::ConvertAnimations(gltf, options, streams, error, warnings) &&
                    mkanim::WriteAnimStream(streams.clips, anims, error, &warnings) &&
                    mkanim::WriteBindingStream(streams.binding, binding, error);
    // Printed before the result is looked at, so warnings gathered ahead of a failure are shown as
    // well.
    for (const std::string& w : warnings) std::fprintf(stderr, "mkanim: warning: %s\n", w.c_str());
    if (!ok) {
        std::fprintf(stderr, "mkanim: %s\n", error.c_str());
        return 1;
    }
    if (!WriteFile(animsPath, anims)) {
        std::fprintf(stderr, "mkanim: cannot write %s\n", animsPath.c_str());
        return 1;
    }
    if (!WriteFile(bindingPath, binding)) {
        std::fprintf(stderr, "mkanim: cannot write %s\n", bindingPath.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// --help counts when it is the sole argument and --list when it comes first. Anywhere else they
// reach the loop as unknown options and give the usage text.
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--list") == 0) return argc == 4 ? List(argv[2], argv[3]) : Usage();
    mkanim::ConvertOptions options;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that ends the command line without its value matches neither branch below and
        // falls through to the '-' test, hence Usage.
        const bool hasValue = i + 1 < argc;
        if (a == "--packing" && hasValue) {
            const std::string v = argv[++i];
            if (v == "byte")
                options.packing = 1;
            else if (v == "short")
                options.packing = 2;
            else
                return Usage();
        } else if (a == "--scale" && hasValue) {
            char* end = nullptr;
            // The value is consumed whatever it starts with, so `--scale -2` gets the message
            // about a positive number, not the usage text. strtof leaves `end` at the first
            // character it cannot use, which refuses "1.5x"; "1e99" becomes infinity and fails
            // isfinite.
            options.scale = std::strtof(argv[++i], &end);
            if (!end || *end || !std::isfinite(options.scale) || !(options.scale > 0)) {
                std::fputs("mkanim: --scale must be a positive number\n", stderr);
                return 2;
            }
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else {
            // Files may stand between options; their order alone decides which is the model, the
            // animation stream and the binding stream.
            files.push_back(a);
        }
    }
    if (files.size() != 3) return Usage();
    return Write(options, files[0], files[1], files[2]);
}
