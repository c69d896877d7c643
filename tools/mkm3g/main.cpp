// mkm3g: the scene-file tool. Lists scene files and archives, and writes archives
// (the tests build their scene files with the writer library, M3GWriter.h).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/mkm3g/ArchiveWriter.h"
#include "tools/mkm3g/M3GLister.h"
#ifdef MKM3G_HAVE_CONVERT
#include "tools/mkm3g/Convert.h"
#endif

namespace {
// Goes to stdout with status 0 when help is asked for, and to stderr with status 2 when the
// arguments are wrong.
const char kUsage[] =
    "usage: mkm3g --list FILE\n"
    "       mkm3g --archive OUT NAME=FILE...\n"
    "       mkm3g convert [--scale S] [--identifier standard|engine] [--compression zlib|none]\n"
    "                     [--world NAME] [--embed-images] [--no-animations] IN OUT.m3g\n"
    "       mkm3g --help\n"
    "--list prints the sections and object records of a scene file (type, length,\n"
    "object index, user id), or the members of an archive, and for a damaged file\n"
    "where and why it stops.\n"
    "--archive writes an archive whose members are the files given, each under its\n"
    "NAME (loaded as \"vlmarc:OUT!NAME\").\n"
    "convert imports a model (glTF 2.0, OBJ, Collada, FBX and the other formats Assimp\n"
    "reads) and writes it as a scene file; its images are written beside OUT as PNG\n"
    "files (inside it with --embed-images); --no-animations leaves its animations out\n"
    "(for a model whose clips the game plays from mkanim's streams).\n"
    "Exit status: 0 the file listed is undamaged (or the archive or scene written),\n"
    "1 a damaged or unreadable file (or a model that cannot be converted), 2 wrong\n"
    "arguments.\n";

// Takes OUT from argv[2] and the members from argv[3] on; main calls it with argc of 3 or more, so
// argv[2] exists. All members are read before WriteWholeFile is called, so one that cannot be read
// leaves an existing OUT as it was.
int WriteArchive(int argc, char** argv) {
    std::vector<mkm3g::ArchiveMember> members;
    for (int i = 3; i < argc; ++i) {
        // The first = splits the word, so a path may hold more of them but a NAME may not: a=b=c
        // stores the file b=c as a. An empty name or path is a usage error.
        const char* eq = std::strchr(argv[i], '=');
        if (!eq || eq == argv[i] || !eq[1]) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        mkm3g::ArchiveMember m;
        m.name.assign(argv[i], static_cast<size_t>(eq - argv[i]));
        if (!mkm3g::ReadWholeFile(eq + 1, m.data)) {
            std::fprintf(stderr, "mkm3g: cannot read %s\n", eq + 1);
            return 1;
        }
        members.push_back(std::move(m));
    }
    if (!mkm3g::WriteWholeFile(argv[2], mkm3g::BuildArchive(members))) {
        std::fprintf(stderr, "mkm3g: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
// Takes the words after "convert" in any order; what is no option is a file name, and exactly two
// of these, IN then OUT, must remain.
int Convert(int argc, char** argv) {
#ifdef MKM3G_HAVE_CONVERT
    mkm3g::ConvertOptions options;
    std::vector<std::string> files;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that lacks its value matches none of the value branches and ends in the --
        // branch below, which refuses it.
        const bool hasValue = i + 1 < argc;
        if (a == "--scale" && hasValue) {
            const char* text = argv[++i];
            char* end = nullptr;
            options.scale = std::strtof(text, &end);
            // Refuses text with no number (end == text), text after the number ("2x"), NaN,
            // infinity and an overflow, which strtof returns as infinity. The negated comparison
            // refuses zero and negative values.
            if (end == text || *end || !std::isfinite(options.scale) || !(options.scale > 0)) {
                std::fprintf(stderr, "mkm3g: --scale takes a positive number, not \"%s\"\n", text);
                return 2;
            }
        } else if (a == "--identifier" && hasValue) {
            // An unknown value fills files with three entries; later words can only add to them or
            // set them to three again, so the count cannot be 2 at the check after the loop.
            const std::string v = argv[++i];
            if (v == "standard") options.identifier = mkm3g::Identifier::Standard;
            else if (v == "engine") options.identifier = mkm3g::Identifier::Engine;
            else files.assign(3, std::string());  // refused below
        } else if (a == "--compression" && hasValue) {
            const std::string v = argv[++i];
            if (v == "zlib") options.compression = mkm3g::Compression::ZLib;
            else if (v == "none") options.compression = mkm3g::Compression::None;
            else files.assign(3, std::string());
        } else if (a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--embed-images") {
            options.embedImages = true;
        } else if (a == "--no-animations") {
            options.animations = false;
        } else if (a == "--world" && hasValue) {
            options.worldName = argv[++i];
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            files.assign(3, std::string());
        } else {
            // A word with a single dash, such as -x, ends here as a file name.
            files.push_back(a);
        }
    }
    if (files.size() != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string error;
    if (!mkm3g::ConvertModel(files[0], files[1], options, error)) {
        std::fprintf(stderr, "mkm3g: %s\n", error.c_str());
        return 1;
    }
    return 0;
#else
    (void)argc;
    (void)argv;
    std::fputs("mkm3g: this build has no converter (Assimp was not found)\n", stderr);
    return 2;
#endif
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // With no OUT (argc of 2) this does not match, and the call ends in the usage error below.
    if (argc >= 3 && std::strcmp(argv[1], "--archive") == 0) return WriteArchive(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "convert") == 0) return Convert(argc, argv);
    if (argc != 3 || std::strcmp(argv[1], "--list") != 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    mkm3g::Bytes data;
    if (!mkm3g::ReadWholeFile(argv[2], data)) {
        std::fprintf(stderr, "mkm3g: cannot read %s\n", argv[2]);
        return 1;
    }
    std::string listing;
    // The kind is judged from the bytes, not the file name. The listing is printed for a damaged
    // file too, since it tells where reading stopped; only the exit status differs.
    const bool sound = mkm3g::IsArchive(data) ? mkm3g::ListArchive(data, listing) : mkm3g::ListSceneFile(data, listing);
    std::fputs(listing.c_str(), stdout);
    return sound ? 0 : 1;
}
