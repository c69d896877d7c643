#pragma once
// The smallest resource pack the module starts on (an English locale over an
// aggregate of one text), after the caller's own records, built with mkpack's
// library and written as tv7k.big, the name the module opens in its data folder.
// The test links mkpack_lib.
#include "support/TempDir.h"
#include "tools/mkpack/PackBuilder.h"

#include <string>

// "" when written, else why not. Files the records name are read from the folder.
inline std::string WriteModulePack(const TempDir& folder, const std::string& records = "") {
    mkpack::BuildResult pack;
    if (!mkpack::BuildPack(records + "aggregate 0x0001 CAggregateResource consecutive\n"
                                     "member 0x0001 text/plain str=\"OK\"\n"
                                     "end\n"
                                     "locale en English 0x0001\n",
                           folder.path(), pack))
        return pack.error;
    const std::string path = folder.file("tv7k.big");
    return mkpack::WriteWholeFile(path, pack.pack) ? "" : "cannot write " + path;
}
