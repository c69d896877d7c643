#pragma once
// Running the mkm3g program (MKM3G_PATH, set by the test's CMake file) through the
// shell, its error stream with its output.
#include "support/Shell.h"

#include <string>

// Runs mkm3g with the arguments; the output and the exit status.
inline std::string RunMkm3g(const std::string& args, int& status) {
    const RunResult r = Shell(std::string(MKM3G_PATH) + " " + args + " 2>&1");
    status = r.status;
    return r.output;
}
