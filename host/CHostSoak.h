#pragma once
// What game-host adds to a run for soaks: the seeded random input of
// --monkey, the comparison of the frame after each focus gain with the last
// frame before the loss (--focus-check), and the heap figures (--heap-every,
// and at the end of every monkey run).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/CHostMonkey.h"

struct CHostOptions;
struct CModuleLink;

// The frames a run starts with before the monkey sends anything, as a phone
// user cannot touch what is not yet drawn; the heap after them is the
// figure "after start-up".
constexpr int kSoakStartupFrames = 30;

class CHostSoak {
public:
    explicit CHostSoak(const CHostOptions& options);

    // The run counts the module's heap (CHostHeap.h).
    bool CountsHeap() const { return m_counted; }

    // Sends the monkey's events of this frame; before the frame's tick.
    void BeforeTick(const CModuleLink& module, int64_t moduleMs);
    // After the frame is drawn, before it is shown.
    void AfterDraw(int frame);
    // After JNILink_destroy: the summary of a monkey run and the heap figures.
    void Finish();
    // A monkey run starts the module again when it asks to exit.
    bool Relaunches() const { return m_monkey != nullptr; }
    // After the JNILink_destroy of a module that asked to exit at this frame:
    // what it left behind is a leak, which fails the run.
    void OnRelaunch(int frame);

    // A frame after a focus gain differed from the one before the loss.
    bool Failed() const { return m_differences > 0 || m_leftBehind; }

private:
    void Compare(int frame);

    bool m_counted = false;
    bool m_trace = false;
    bool m_focusCheck = false;
    int m_heapEvery = 0;
    int m_width = 0;
    int m_height = 0;
    uint64_t m_seed = 0;
    std::string m_shotsDir;
    std::unique_ptr<CHostMonkey> m_monkey;
    std::vector<CMonkeyEvent> m_plan;
    bool m_planned = false;
    uint64_t m_sent[kMonkeyEventKinds] = {};
    int m_frames = 0;
    int64_t m_startupBytes = 0;
    int64_t m_endBytes = 0;
    size_t m_endProcessBytes = 0;
    // The last frame before a focus loss, while the gain is awaited.
    std::vector<uint8_t> m_beforeLoss;
    int m_beforeLossFrame = 0;
    bool m_compareNext = false;
    int m_differences = 0;
    int m_relaunches = 0;
    bool m_leftBehind = false;
};
