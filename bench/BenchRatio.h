#pragma once
// Reports each benchmark as usual and keeps the time of every repetition, so that
// a benchmark's ratio against the library doing the same work can be given as the
// ratio of their minimum and of their median times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration)
                continue;
            const std::string& args = r.run_name.args;
            const std::string name = r.run_name.function_name + (args.empty() ? "" : "/" + args);
            m_times[name].push_back(r.GetAdjustedRealTime());
            m_cpuTimes[name].push_back(r.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    static double Min(std::vector<double> v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
    static double Median(std::vector<double> v)
    {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

    // Prints "ratio WHAT: min M, median D (goal: at most G)" for ours / reference,
    // of the wall-clock times, or of the benchmark thread's CPU times when cpu is set.
    void PrintRatio(const char* what, const std::string& ours, const std::string& reference, double goal,
                    bool cpu = false) const
    {
        const std::map<std::string, std::vector<double>>& times = cpu ? m_cpuTimes : m_times;
        const auto a = times.find(ours);
        const auto b = times.find(reference);
        if (a == times.end() || b == times.end() || Min(b->second) <= 0) {
            std::printf("ratio %s: not measured\n", what);
            return;
        }
        const double min = Min(a->second) / Min(b->second);
        const double median = Median(a->second) / Median(b->second);
        std::printf("ratio %s: min %.3f, median %.3f over %zu runs (goal: at most %.2f)%s\n", what, min, median,
                    a->second.size(), goal, median <= goal ? "" : "  ABOVE GOAL");
    }

    std::map<std::string, std::vector<double>> m_times;
    std::map<std::string, std::vector<double>> m_cpuTimes;
};

// Repeats every benchmark, with the repetitions of all benchmarks interleaved in
// random order (so that a drift of the machine's speed, or one benchmark's wake,
// does not fall on one side of a ratio), unless the command line says otherwise.
inline void DefaultRepetitions(int& argc, char**& argv, std::vector<char*>& storage, const char* repetitions)
{
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    bool given = false;
    bool order = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a(argv[i]);
        given = given || a.rfind("--benchmark_repetitions", 0) == 0;
        order = order || a.rfind("--benchmark_enable_random_interleaving", 0) == 0;
    }
    storage.assign(argv, argv + argc);
    if (!given)
        storage.push_back(const_cast<char*>(repetitions));
    if (!order)
        storage.push_back(interleave);
    storage.push_back(nullptr);
    argc = int(storage.size()) - 1;
    argv = storage.data();
}
