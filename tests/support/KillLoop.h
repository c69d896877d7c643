#pragma once
// Kills a child process at random moments while it rewrites files, so that a
// test can show that a kill leaves every file whole: its old content or its new.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <random>

namespace kill_loop {

struct Writer {
    pid_t pid = -1;
    int reports = -1;
};

// A child that calls rewrite(1), rewrite(2), ... and reports each completed one
// with a byte on a pipe; it never returns into the test.
inline Writer Start(const std::function<void(int)>& rewrite) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        for (int n = 1;; ++n) {
            rewrite(n);
            if (write(fds[1], "w", 1) != 1) _exit(1);
        }
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return {};
    }
    return {pid, fds[0]};
}

inline bool Await(const Writer& w, int n) {
    char c;
    for (int i = 0; i < n; ++i)
        if (read(w.reports, &c, 1) != 1) return false;
    return true;
}

inline void Stop(const Writer& w) {
    kill(w.pid, SIGKILL);
    int status = 0;
    waitpid(w.pid, &status, 0);
    close(w.reports);
}

inline long long NowUs() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

}  // namespace kill_loop

// `runs` times: starts a child rewriting with rewrite(1), rewrite(2), ...,
// lets it complete one or two rewrites, kills it with SIGKILL at a random moment
// within the time of one rewrite (measured first, so that the kills land inside
// rewrites whatever the machine's pace), then calls check(run), which makes the
// test's expectations on the files.
inline void KillDuringRewrites(const std::function<void(int)>& rewrite, const std::function<void(int)>& check,
                               int runs = 200, unsigned seed = 20240611u) {
    kill_loop::Writer probe = kill_loop::Start(rewrite);
    ASSERT_GT(probe.pid, 0);
    ASSERT_TRUE(kill_loop::Await(probe, 1));
    const long long t0 = kill_loop::NowUs();
    ASSERT_TRUE(kill_loop::Await(probe, 4));
    const int rewriteUs = static_cast<int>((kill_loop::NowUs() - t0) / 4) + 1;
    kill_loop::Stop(probe);
    check(-1);

    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, rewriteUs);
    for (int run = 0; run < runs; ++run) {
        kill_loop::Writer w = kill_loop::Start(rewrite);
        ASSERT_GT(w.pid, 0);
        ASSERT_TRUE(kill_loop::Await(w, 1 + run % 2));
        usleep(static_cast<useconds_t>(delayUs(rng)));
        kill_loop::Stop(w);
        check(run);
        if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure()) return;
    }
}
