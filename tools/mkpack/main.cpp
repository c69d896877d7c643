// mkpack: writes a resource pack from a manifest, or lists an existing pack.
#include "PackBuilder.h"
#include "PackLister.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: mkpack MANIFEST OUT.big [--depfile FILE]\n"
                 "       mkpack --list PACK\n");
    return 2;
}

// A make-style dependency file, so a build tool rebuilds the pack when any
// file the manifest names changes.
bool WriteDepfile(const std::string& path, const std::string& target, const std::vector<std::string>& inputs) {
    auto escape = [](const std::string& s) {
        std::string o;
        for (char c : s) {
            if (c == ' ' || c == '#' || c == '\\') o += '\\';
            if (c == '$') o += '$';
            o += c;
        }
        return o;
    };
    std::string text = escape(target) + ":";
    for (const auto& in : inputs) text += " \\\n  " + escape(in);
    text += "\n";
    return mkpack::WriteWholeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--list") {
        std::vector<uint8_t> pack;
        if (!mkpack::ReadWholeFile(argv[2], pack)) {
            std::fprintf(stderr, "mkpack: cannot read %s\n", argv[2]);
            return 1;
        }
        std::string err;
        const bool ok = mkpack::ListPack(pack, std::cout, err);
        std::cout.flush();
        if (!ok) {
            std::fprintf(stderr, "mkpack: %s: %s\n", argv[2], err.c_str());
            return 1;
        }
        return 0;
    }
    std::string depfile;
    if (argc == 5 && std::string(argv[3]) == "--depfile")
        depfile = argv[4];
    else if (argc != 3)
        return Usage();
    if (argv[1][0] == '-') return Usage();

    mkpack::BuildResult result;
    if (!mkpack::BuildPackFromFile(argv[1], result)) {
        std::fprintf(stderr, "mkpack: %s: %s\n", argv[1], result.error.c_str());
        return 1;
    }
    if (!mkpack::WriteWholeFile(argv[2], result.pack)) {
        std::fprintf(stderr, "mkpack: cannot write %s\n", argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    if (!depfile.empty() && !WriteDepfile(depfile, argv[2], result.inputs)) {
        std::fprintf(stderr, "mkpack: cannot write %s\n", depfile.c_str());
        return 1;
    }
    return 0;
}
