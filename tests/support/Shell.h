#pragma once
// Running a built program through the shell, as the tests of the command-line
// tools do: the command's own redirections decide which streams are captured.
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct RunResult {
    int status;          // exit status; -1 when the command did not exit normally
    std::string output;  // what it wrote to the pipe (its stdout)
};

inline RunResult Shell(const std::string& command) {
    RunResult r{-1, ""};
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}
