// mkm3g: the scene-file tool. Lists scene files and archives, and writes archives
// (the tests build their scene files with the writer library, M3GWriter.h).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/mkm3g/ArchiveWriter.h"
#include "tools/mkm3g/M3GLister.h"

namespace {
const char kUsage[] =
    "usage: mkm3g --list FILE\n"
    "       mkm3g --archive OUT NAME=FILE...\n"
    "--list prints the sections and object records of a scene file (type, length,\n"
    "object index, user id), or the members of an archive, and for a damaged file\n"
    "where and why it stops.\n"
    "--archive writes an archive whose members are the files given, each under its\n"
    "NAME (loaded as \"vlmarc:OUT!NAME\").\n"
    "Exit status: 0 a sound file (or the archive written), 1 a damaged or unreadable\n"
    "file, 2 wrong arguments.\n";

int WriteArchive(int argc, char** argv) {
    std::vector<mkm3g::ArchiveMember> members;
    for (int i = 3; i < argc; ++i) {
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
}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--archive") == 0) return WriteArchive(argc, argv);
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
    const bool sound = mkm3g::IsArchive(data) ? mkm3g::ListArchive(data, listing) : mkm3g::ListSceneFile(data, listing);
    std::fputs(listing.c_str(), stdout);
    return sound ? 0 : 1;
}
