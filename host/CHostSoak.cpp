/*
 * Drives the extra work of a soak run around each frame and gathers its verdict. BeforeTick sends
 * the planned events, the frame is drawn, and AfterDraw records the heap, does a pending focus
 * comparison and plans the events of the next frame. Planning one frame ahead lets AfterDraw keep
 * the picture that precedes a focus loss. m_plan, m_beforeLoss and m_compareNext carry this state
 * from call to call; OnRelaunch drops the focus part, and Finish prints the totals.
 */
#include "host/CHostSoak.h"

#include <cinttypes>
#include <cstdio>
#include <utility>

#include "host/CHostHeap.h"
#include "host/CHostOptions.h"
#include "host/CHostShot.h"
#include "host/CModuleLink.h"

namespace {

// Maps one planned event to the module's entry points. A Tap is both press and release within the
// same frame, yet BeforeTick counts it as one event.
void Send(const CModuleLink& module, const CMonkeyEvent& event) {
    const int* a = event.args;
    switch (event.kind) {
    case EMonkeyEvent::Tap:
        module.pointerPressed(a[0], a[1]);
        module.pointerReleased(a[0], a[1]);
        break;
    case EMonkeyEvent::Press: module.pointerPressed(a[0], a[1]); break;
    case EMonkeyEvent::Drag: module.pointerDragged(a[0], a[1]); break;
    case EMonkeyEvent::Release: module.pointerReleased(a[0], a[1]); break;
    case EMonkeyEvent::Key: module.keyPressed(a[0]); break;
    case EMonkeyEvent::KeyUp: module.keyReleased(a[0]); break;
    case EMonkeyEvent::FocusLost: module.systemEvent(kSystemFocusLost); break;
    case EMonkeyEvent::FocusGained: module.systemEvent(kSystemFocusGained); break;
    case EMonkeyEvent::Pause: module.systemEvent(kSystemPause); break;
    case EMonkeyEvent::Accel: module.reportAccelerometerPosition(a[0], a[1], a[2]); break;
    case EMonkeyEvent::Audio: module.requestAudioData(); break;
    }
}

bool Has(const std::vector<CMonkeyEvent>& plan, EMonkeyEvent kind) {
    for (const CMonkeyEvent& event : plan)
        if (event.kind == kind) return true;
    return false;
}

}  // namespace

CHostSoak::CHostSoak(const CHostOptions& options)
    : m_trace(options.trace),
      m_focusCheck(options.focusCheck),
      m_heapEvery(options.heapEvery),
      m_width(options.width),
      m_height(options.height),
      m_seed(static_cast<uint64_t>(options.monkeySeed)),
      m_shotsDir(options.shotsDir) {
    // A negative seed means no monkey; 0 is a valid seed. The null m_monkey is what the other
    // methods test.
    if (options.monkeySeed >= 0)
        m_monkey.reset(new CHostMonkey(m_seed, options.width, options.height, options.focusCheck));
    // A monkey run counts the heap even when no periodic heap lines were asked for.
    m_counted = m_monkey || m_heapEvery > 0;
    if (m_monkey && m_trace) {
        std::fprintf(stderr, "[host] monkey seed %" PRIu64 ", chances per frame:", m_seed);
        // Chances are in 65536ths: 32768 prints as 50.00%.
        for (int g = 0; g < kMonkeyGestures; ++g)
            std::fprintf(stderr, "%s %s %.2f%%", g ? "," : "", MonkeyGestureName(static_cast<EMonkeyGesture>(g)),
                         m_monkey->Chance(static_cast<EMonkeyGesture>(g)) * 100.0 / 65536.0);
        std::fputc('\n', stderr);
    }
}

void CHostSoak::BeforeTick(const CModuleLink& module, int64_t moduleMs) {
    if (!m_monkey) return;
    // Each frame's events are drawn at the end of the frame before, so that
    // the picture before a loss can be kept while it is still on the surface.
    if (!m_planned) {
        // Reached when AfterDraw made no plan, as during start-up; clearing the list keeps old
        // events from being sent again.
        m_plan.clear();
        if (m_frames + 1 > kSoakStartupFrames) m_monkey->NextFrame(m_plan);
    }
    // Spends the plan, so it is sent for one frame only.
    m_planned = false;
    for (const CMonkeyEvent& event : m_plan) {
        if (m_trace)
            std::fprintf(stderr, "[host] t=%lld monkey %s\n", static_cast<long long>(moduleMs),
                         DescribeMonkeyEvent(event).c_str());
        Send(module, event);
        ++m_sent[static_cast<int>(event.kind)];
    }
}

// Runs on the first frame drawn after a focus gain and counts the pixels that differ from the
// saved picture. One differing pixel is enough to fail the run.
void CHostSoak::Compare(int frame) {
    m_compareNext = false;
    const std::vector<uint8_t> after = ReadFrameRgb(m_width, m_height);
    const std::vector<uint8_t> beforeLoss = std::move(m_beforeLoss);
    // A moved-from vector has no promised content; AfterDraw takes an empty m_beforeLoss to mean
    // that no loss is pending.
    m_beforeLoss.clear();
    if (after.size() != beforeLoss.size()) return;
    size_t differing = 0;
    // Steps by whole pixels, so one that differs in two channels still counts once.
    for (size_t i = 0; i + 2 < after.size(); i += 3)
        if (after[i] != beforeLoss[i] || after[i + 1] != beforeLoss[i + 1] || after[i + 2] != beforeLoss[i + 2])
            ++differing;
    if (differing == 0) {
        if (m_trace) std::fprintf(stderr, "[host] focus check: frame %d shows frame %d again\n", frame, m_beforeLossFrame);
        return;
    }
    ++m_differences;
    std::fprintf(stderr,
                 "game-host: focus check: frame %d, the first after a focus gain, differs from frame %d, the last "
                 "before the loss, in %zu pixels",
                 frame, m_beforeLossFrame, differing);
    if (!m_shotsDir.empty()) {
        char name[64];
        std::string error;
        // Frame 120 gives /focus-000120-before.png; the slash joins it to the folder name.
        std::snprintf(name, sizeof(name), "/focus-%06d-before.png", frame);
        const std::string before = m_shotsDir + name;
        std::snprintf(name, sizeof(name), "/focus-%06d-after.png", frame);
        const std::string afterPath = m_shotsDir + name;
        // If the first picture fails, the second is not tried, and error holds the reason for the
        // one that failed.
        if (WritePngRgb(before, m_width, m_height, beforeLoss, error) &&
            WritePngRgb(afterPath, m_width, m_height, after, error))
            std::fprintf(stderr, " (%s, %s)", before.c_str(), afterPath.c_str());
        else
            std::fprintf(stderr, " (not saved: %s)", error.c_str());
    }
    std::fputc('\n', stderr);
}

// Must run while the drawn frame can still be read from the surface, since both the comparison and
// the kept picture read it back.
void CHostSoak::AfterDraw(int frame) {
    m_frames = frame;
    if (!m_counted) return;
    m_endBytes = ModuleHeapBytes();
    m_endProcessBytes = HostHeapInUse();
    // Overwritten on each start-up frame, so it ends as the figure of frame 30, or of the last
    // frame in a shorter run.
    if (frame <= kSoakStartupFrames) m_startupBytes = m_endBytes;
    if (m_heapEvery > 0 && frame % m_heapEvery == 0)
        std::fprintf(stderr, "game-host: heap at frame %d: module %lld bytes in %lld blocks, process %zu bytes\n",
                     frame, static_cast<long long>(m_endBytes), static_cast<long long>(ModuleHeapBlocks()),
                     m_endProcessBytes);
    if (!m_monkey) return;
    // Goes before the new plan is looked at: Compare empties m_beforeLoss, which lets a loss
    // planned for the very next frame keep a picture of its own.
    if (m_compareNext) Compare(frame);

    // Frame 30 is the first to plan, so the earliest events go out ahead of frame 31.
    if (frame < kSoakStartupFrames) return;
    m_monkey->NextFrame(m_plan);
    m_planned = true;
    if (!m_focusCheck) return;
    // A second loss before any gain keeps the older picture. With a loss planned after frame 100
    // and the gain after frame 140, frame 141 is compared with frame 100.
    if (Has(m_plan, EMonkeyEvent::FocusLost) && m_beforeLoss.empty()) {
        m_beforeLoss = ReadFrameRgb(m_width, m_height);
        m_beforeLossFrame = frame;
    } else if (Has(m_plan, EMonkeyEvent::FocusGained) && !m_beforeLoss.empty()) {
        // Compared after the gain's frame is drawn; the next loss keeps its own.
        m_compareNext = true;
    }
}

// Reads the heap after the module was destroyed and before it runs again, so any byte still
// counted was left by the old instance. m_leftBehind is not reset by later restarts.
void CHostSoak::OnRelaunch(int frame) {
    ++m_relaunches;
    const long long left = static_cast<long long>(ModuleHeapBytes());
    std::fprintf(stderr, "game-host: the module asked to exit before frame %d: started again (%lld bytes left after "
                 "JNILink_destroy)\n", frame, left);
    if (left != 0) m_leftBehind = true;
    // The figures of a focus loss that spans the restart mean nothing.
    m_compareNext = false;
    m_beforeLoss.clear();
}

// Called after JNILink_destroy; the module's figure at the end is the one
// after the last frame.
void CHostSoak::Finish() {
    if (!m_counted) return;
    if (m_monkey) {
        uint64_t total = 0;
        for (uint64_t n : m_sent) total += n;
        std::fprintf(stderr, "game-host: monkey seed %" PRIu64 ": %d frames, %" PRIu64 " events (", m_seed, m_frames,
                     total);
        for (int k = 0; k < kMonkeyEventKinds; ++k)
            std::fprintf(stderr, "%s%s %" PRIu64, k ? ", " : "", MonkeyEventName(static_cast<EMonkeyEvent>(k)),
                         m_sent[k]);
        std::fprintf(stderr, ")\n");
    }
    // Mixes stored and fresh figures: m_endBytes dates from the last AfterDraw, while
    // ModuleHeapBytes is read now, after the destroy. A run of 12 frames names frame 12 as its
    // start-up frame.
    std::fprintf(stderr,
                 "game-host: heap: module %lld bytes at the end (frame %d), %lld after start-up (frame %d), "
                 "%lld after JNILink_destroy; process %zu bytes at the end\n",
                 static_cast<long long>(m_endBytes), m_frames, static_cast<long long>(m_startupBytes),
                 m_frames < kSoakStartupFrames ? m_frames : kSoakStartupFrames,
                 static_cast<long long>(ModuleHeapBytes()), m_endProcessBytes);
}
