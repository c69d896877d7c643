// mkpack: writes a resource pack from a manifest, lists an existing pack, or
// checks loose images against the module's decoder.
#include "PackBuilder.h"
#include "PackLister.h"
#include "tools/mkpack/ImageCheck.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// Chooses between three jobs by the argument count and the first argument: main checks loose
// images, prints a pack's directory, or builds a pack and, if asked, a dependency file for it.
// Results go to standard output, complaints about files to standard error, and the return values
// follow the exit statuses in the usage text. A build runs strictly in order, pack first and
// dependency file last, since the inputs to list are known only once the pack has been built.
const char kUsage[] =
    "usage: mkpack MANIFEST OUT.big [--depfile FILE]\n"
    "       mkpack --list PACK\n"
    "       mkpack --check IMAGE...\n"
    "Writes the resource pack MANIFEST describes (see tools/README.md), refusing images\n"
    "the module cannot decode; --list prints the directory of a pack; --check says for\n"
    "each PNG file whether the module decodes it.\n"
    "Exit status: 0 done, 1 a fault in the manifest, its files, the pack or an image,\n"
    "2 wrong arguments.\n";

// Returns the exit status as well, so that main can end with return Usage().
int Usage() {
    std::fputs(kUsage, stderr);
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

int Check(int count, char** files) {
    // One bad file marks the whole run as failed, yet the remaining files are still checked.
    int status = 0;
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> bytes;
        if (!mkpack::ReadWholeFile(files[i], bytes)) {
            std::fprintf(stderr, "mkpack: cannot read %s\n", files[i]);
            status = 1;
            continue;
        }
        std::string why;
        // Loose files are taken as PNG: the decoder says what is not one.
        if (mkpack::CheckImage(0xB7178678u, bytes, why)) {
            std::printf("%s: ok\n", files[i]);
        } else {
            std::printf("%s: %s\n", files[i], why.c_str());
            status = 1;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc >= 3 && std::string(argv[1]) == "--check") return Check(argc - 2, argv + 2);
    if (argc == 3 && std::string(argv[1]) == "--list") {
        std::vector<uint8_t> pack;
        if (!mkpack::ReadWholeFile(argv[2], pack)) {
            std::fprintf(stderr, "mkpack: cannot read %s\n", argv[2]);
            return 1;
        }
        std::string err;
        const bool ok = mkpack::ListPack(pack, std::cout, err);
        // Flushed before the error message, so that a partial listing appears ahead of the reason
        // it stopped.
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
    // Stops a misspelt option from being taken for a manifest: mkpack --lst PACK has the argument
    // count of a build.
    if (argv[1][0] == '-') return Usage();

    mkpack::BuildResult result;
    if (!mkpack::BuildPackFromFile(argv[1], result, &mkpack::CheckImage)) {
        std::fprintf(stderr, "mkpack: %s: %s\n", argv[1], result.error.c_str());
        return 1;
    }
    if (!mkpack::WriteWholeFile(argv[2], result.pack)) {
        std::fprintf(stderr, "mkpack: cannot write %s\n", argv[2]);
        // A half-written pack left behind could pass for a finished one in a later build.
        std::remove(argv[2]);
        return 1;
    }
    if (!depfile.empty() && !WriteDepfile(depfile, argv[2], result.inputs)) {
        std::fprintf(stderr, "mkpack: cannot write %s\n", depfile.c_str());
        return 1;
    }
    return 0;
}
