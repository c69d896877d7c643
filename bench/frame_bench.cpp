// The engine's cost of one frame of the demo world, as DemoWorld draws it
// (animate, bind the target, render the world, release), against replaying the
// GL calls of that same frame, recorded once, with no engine work, in the same
// run; both end with glFinish, so that llvmpipe's rasterising is inside the time
// and the ratio shows what the engine adds to the GL work. Targets of 480 x 320
// and 800 x 480, each on its own headless context. Two ratios: of the wall-clock
// times (the goal), and of the CPU times of the calling thread (llvmpipe still
// rasterises on a thread of its own with LP_NUM_THREADS=1, so this one leaves
// most of the rasterising out and shows the engine's share more sharply).
//
// The frame's step is one whole turn of the world's clock, which brings the
// clock back to the same time: every timed engine frame animates and draws the
// recorded frame again, and the replay makes exactly its calls. The recording
// (see GlRecorder.h) copies what the engine hands GL from memory it may reuse:
// vectors, buffer data, and at each draw its indices and the vertices it reaches
// in client arrays. Buffer-object offsets and texture pixels are kept as given:
// they belong to the loaded world, which stays loaded and unchanged while the
// recording is replayed. Before timing, the replay must draw the engine frame's
// pixels, and the frame must not be blank.
#include <benchmark/benchmark.h>
#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "GlRecorder.h"
#include "engine3d/host/CVelmor.h"
#include "DemoWorld.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/resource/CResourceManager.h"
#include "support/AppEnvironment.h"
#include "support/GlContext.h"
#include "support/Recording2d.h"

namespace {

// The frames drawn before the recording, so that every texture and buffer is uploaded.
const int kWarmUpFrames = 5;
const int kWarmUpStepMs = 40;
// One turn of the world's clock, which it keeps modulo this.
const int kFrameStepMs = DemoWorld::kTurnMs * 1000;

ICRenderSurface* g_target = nullptr;
GlRecording* g_frame = nullptr;

void EngineFrame() {
    DemoWorld::Update(kFrameStepMs);
    DemoWorld::Render(g_target);
}

void BM_EngineFrame(benchmark::State& state) {
    for (auto _ : state) {
        EngineFrame();
        glFinish();
    }
}

void BM_ReplayFrame(benchmark::State& state) {
    for (auto _ : state) {
        g_frame->Replay();
        glFinish();
    }
}

// The pixels unlike the first one's colour: a frame with too few of them shows no world.
size_t PixelsUnlike(const std::vector<uint8_t>& rgba, size_t first) {
    size_t n = 0;
    for (size_t i = 0; i + 4 <= rgba.size(); i += 4)
        n += rgba[i] != rgba[first] || rgba[i + 1] != rgba[first + 1] || rgba[i + 2] != rgba[first + 2];
    return n;
}

// Fills the colour buffer with a colour no frame has, so that a frame drawn next
// must paint every pixel to match another; the GL state the frame left is kept.
void Blot() {
    GLfloat clear[4];
    GLboolean mask[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(1.0f, 0.0f, 1.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

// Where the two readbacks first differ, or -1.
long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return static_cast<long>(i / 4);
    return -1;
}

void PrintRecording(const GlRecording& frame) {
    std::printf("recorded frame: %zu GL calls (%zu draws reading arrays given before it):", frame.size(),
                frame.uncopiedDraws());
    for (int id = 0; id < kGlCallCount; ++id)
        if (const size_t n = frame.Count(static_cast<GlCallId>(id)))
            std::printf(" %s %zu", GlRecording::Name(static_cast<GlCallId>(id)), n);
    std::printf("\n");
}

// Loads the world on a context of the size, warms up, records a frame, checks the
// replay and times both; false when any step fails.
bool RunSize(int width, int height, RatioReporter& reporter) {
    AppEnvironment environment(width, height);
    CBigFileReader reader;
    if (reader.Open(FRAME_BENCH_PACK) != 1) {
        std::fprintf(stderr, "frame_bench: the game's pack %s did not open\n", FRAME_BENCH_PACK);
        return false;
    }
    CResourceManager_v1 manager;
    if (manager.Init(reader, CResourceManager::DefaultTableSize, CResourceManager::DefaultNumOfElementsInInitialAlloc,
                     1) != 1) {
        std::fprintf(stderr, "frame_bench: the game pack's table did not load\n");
        reader.Close();
        return false;
    }
    environment.app()->m_pResourceManager = &manager;
    bool ok = false;
    {
        GlContext gl(width, height);
        SizedSurface target(static_cast<unsigned>(width), static_cast<unsigned>(height));
        GlRecording frame;
        g_target = &target;
        g_frame = &frame;
        if (!gl.ok()) {
            std::fprintf(stderr, "frame_bench: no GL context of %dx%d\n", width, height);
        } else if (!CVelmor::GetInstance() || DemoWorld::Load() != 1) {
            std::fprintf(stderr, "frame_bench: the demo world did not load\n");
        } else {
            for (int i = 0; i < kWarmUpFrames; ++i) {
                DemoWorld::Update(kWarmUpStepMs);
                DemoWorld::Render(&target);
            }
            glFinish();
            frame.Start();
            EngineFrame();
            frame.Stop();
            glFinish();
            const std::vector<uint8_t> engine = gl.readPixels();
            Blot();
            EngineFrame();
            glFinish();
            const std::vector<uint8_t> again = gl.readPixels();
            Blot();
            frame.Replay();
            glFinish();
            const std::vector<uint8_t> replay = gl.readPixels();
            const size_t unlike = PixelsUnlike(engine, 0);
            const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
            const long changed = FirstDifference(engine, again);
            const long differs = FirstDifference(engine, replay);
            std::printf("%dx%d: ", width, height);
            PrintRecording(frame);
            if (unlike < pixels / 100) {
                std::fprintf(stderr, "frame_bench: the %dx%d frame is blank (%zu pixels unlike the first)\n", width,
                             height, unlike);
            } else if (changed >= 0) {
                std::fprintf(stderr, "frame_bench: a second engine frame differs at pixel %ld\n", changed);
            } else if (differs >= 0) {
                std::fprintf(stderr, "frame_bench: the replay differs from the engine frame at pixel %ld\n",
                             differs);
            } else {
                benchmark::RegisterBenchmark("BM_EngineFrame", BM_EngineFrame)
                    ->Args({width, height})
                    ->UseRealTime()
                    ->Unit(benchmark::kMicrosecond);
                benchmark::RegisterBenchmark("BM_ReplayFrame", BM_ReplayFrame)
                    ->Args({width, height})
                    ->UseRealTime()
                    ->Unit(benchmark::kMicrosecond);
                benchmark::RunSpecifiedBenchmarks(&reporter);
                benchmark::ClearRegisteredBenchmarks();
                const std::string args = "/" + std::to_string(width) + "/" + std::to_string(height);
                const std::string what = "engine frame/replay, " + std::to_string(width) + "x" + std::to_string(height);
                reporter.PrintRatio(what.c_str(), "BM_EngineFrame" + args, "BM_ReplayFrame" + args, 1.5);
                const std::string cpu = what + ", calling thread's CPU";
                reporter.PrintRatio(cpu.c_str(), "BM_EngineFrame" + args, "BM_ReplayFrame" + args, 1.5, true);
                ok = true;
            }
        }
        // The world and the engine's GL names go while their context is current.
        DemoWorld::Free();
        delete CVelmor::GetInstance();
        g_target = nullptr;
        g_frame = nullptr;
    }
    environment.app()->m_pResourceManager = nullptr;
    manager.Destroy();
    reader.Close();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // llvmpipe reads this when EGL starts: rasterise on the calling thread only.
    setenv("LP_NUM_THREADS", "1", 1);
    std::vector<char*> args;
    DefaultRepetitions(argc, argv, args, "--benchmark_repetitions=9");
    benchmark::Initialize(&argc, argv);
    int status = 0;
    RatioReporter reporter;
    const int sizes[][2] = {{480, 320}, {800, 480}};
    for (const auto& size : sizes)
        if (!RunSize(size[0], size[1], reporter)) status = 1;
    benchmark::Shutdown();
    return status;
}
