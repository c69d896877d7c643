// (a) One frame of a hunt on the game's pack, as the module makes it, against
// replaying that frame's recorded GL calls (GlRecorder.h) in the same run: a
// quick-game round of the American Midwest's first area in the rain, with eight
// animals (four deer, a moose, two bears and an antelope) at their stands, the
// weather's 200 particles, the HUD and the aim. The module's frame is the hunt's
// update and its drawing, both ending with glFinish; the update's step is 0 ms, so
// that every timed frame draws the recorded picture again (the animals, the
// particles and the sway stand still, but every part is updated, skinned, culled
// and drawn). llvmpipe on one thread (LP_NUM_THREADS=1); the ratio of the calling
// thread's CPU times is the goal's, the wall-clock one is printed beside it.
//
// (b) The module's own heap during a hunt, from game-host's count of the blocks
// the module's code holds (host/README.md): game-host plays a quick game from the
// main menu (its first round with a tilt, a drag and the fire button; the round's
// area and animals are drawn at random here, as the clock is not held still) for
// 37 s, past the first round's summary, printing the heap every 30 frames; the
// largest figure from the game's start on is printed against the goal.
#include <benchmark/benchmark.h>
#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchRatio.h"
#include "GlRecorder.h"
#include "engine3d/host/CVelmor.h"
#include "game/CRK_SoundManager.h"
#include "game/data/CRK_AnimalsData.h"
#include "game/data/CRK_GameData.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/hunt/CVelmorGame.h"
#include "platform/media/ICMediaPlayer.h"
#include "platform/resource/CRandGen.h"
#include "support/MediaFixture.h"
#include "support/OpenPack.h"
#include "support/Renderer2dFixture.h"

namespace {

const int kWidth = 480;
const int kHeight = 320;
const int kStepMs = 35;
const int kWarmUpFrames = 5;
const double kFrameGoal = 1.5;
const double kHeapGoalBytes = 16.0 * 1024 * 1024;

Renderer2dEnvironment* g_env = nullptr;
CVelmorGame* g_game = nullptr;
GlRecording* g_frame = nullptr;

void HuntFrame() {
    g_game->HandleUpdate(0);
    g_env->BeginFrame();
    g_game->HandleRender();
    g_env->EndFrame();
}

void BM_HuntFrame(benchmark::State& state) {
    for (auto _ : state) HuntFrame();
}

void BM_ReplayFrame(benchmark::State& state) {
    for (auto _ : state) {
        g_frame->Replay();
        glFinish();
    }
}

size_t PixelsUnlike(const std::vector<uint8_t>& rgba, size_t first) {
    size_t n = 0;
    for (size_t i = 0; i + 4 <= rgba.size(); i += 4)
        n += rgba[i] != rgba[first] || rgba[i + 1] != rgba[first + 1] || rgba[i + 2] != rgba[first + 2];
    return n;
}

long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return static_cast<long>(i / 4);
    return -1;
}

// Fills the colour buffer with a colour no frame has, keeping the GL state.
void Blot() {
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1.0f, 0.0f, 1.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

// The round with its eight animals, hunting; null when it does not get there.
CVelmorGame* NewHunt(GamePlayManager& manager) {
    typedef AnimalInstance A;
    manager.ResetGame(GamePlayTypes::GAME_TYPE_QUICK_GAME);
    manager.StartGame(GamePlayTypes::GAME_TYPE_QUICK_GAME, GamePlayTypes::LOCATION_AMERICAN_MIDWEST,
                      GamePlayTypes::DIFF_LEVEL_R);
    manager.SetWeapon(0);
    CRK_BasicGameData& day = manager.GetGameData();
    day.SetArea(0);
    day.SetWeatherVariant(2);
    day.GetAnimalsData().CleanUp();
    Vector<AnimalDescriptor> animals;
    const AnimalDescriptor kinds[] = {{A::ANIMAL_DEER, 0}, {A::ANIMAL_DEER, 2},   {A::ANIMAL_DEER, 2},
                                      {A::ANIMAL_DEER, 3}, {A::ANIMAL_MOOSE, 2},  {A::ANIMAL_BEAR, 2},
                                      {A::ANIMAL_BEAR, 2}, {A::ANIMAL_ANTELOPE, 2}};
    for (const AnimalDescriptor& d : kinds) animals.addElement(d);
    day.GetAnimalsData().AddAnimalsForHunt(animals);
    CVelmorGame* game = new CVelmorGame(nullptr, 0);
    game->Start();
    game->Activate();
    for (int i = 0; i < 400 && game->GetState() != CVelmorGame::STATE_HUNTING; ++i) game->HandleUpdate(kStepMs);
    if (game->GetState() != CVelmorGame::STATE_HUNTING || game->GetAnimals().size() != 8 ||
        game->GetParticleSystem().GetAreaCount() != 1) {
        std::fprintf(stderr, "hunt_bench: the round did not reach its hunting with 8 animals and rain\n");
        delete game;
        return nullptr;
    }
    return game;
}

bool RunFrame(RatioReporter& reporter) {
    struct MediaHost {
        MediaHost() { media_test::InstallHost(); }
        ~MediaHost() { media_test::RemoveHost(); }
    } media;
    Renderer2dEnvironment env(kWidth, kHeight);
    if (!env.ok()) {
        std::fprintf(stderr, "hunt_bench: no GL context and 2D renderer of %dx%d\n", kWidth, kHeight);
        return false;
    }
    OpenPack pack(HUNT_BENCH_PACK);
    if (!pack.ok()) {
        std::fprintf(stderr, "hunt_bench: %s\n", pack.error().c_str());
        return false;
    }
    if (!CVelmor::GetInstance()) return false;
    std::unique_ptr<CRK_SoundManager> sounds(new CRK_SoundManager());
    CRandGen::GetInstance()->Seed(37);
    GamePlayManager* manager = HKHelper::GetGamePlayManager();
    bool ok = false;
    {
        GlRecording frame;
        g_env = &env;
        g_frame = &frame;
        g_game = manager ? NewHunt(*manager) : nullptr;
        if (g_game) {
            for (int i = 0; i < kWarmUpFrames; ++i) HuntFrame();
            frame.Start();
            HuntFrame();
            frame.Stop();
            const std::vector<uint8_t> module = env.device().gl().readPixels();
            Blot();
            HuntFrame();
            const std::vector<uint8_t> again = env.device().gl().readPixels();
            Blot();
            frame.Replay();
            glFinish();
            const std::vector<uint8_t> replay = env.device().gl().readPixels();
            std::printf("hunt frame %dx%d: %zu GL calls recorded (%zu draws reading arrays given before it)\n",
                        kWidth, kHeight, frame.size(), frame.uncopiedDraws());
            const long changed = FirstDifference(module, again);
            const long differs = FirstDifference(module, replay);
            if (PixelsUnlike(module, 0) < static_cast<size_t>(kWidth * kHeight / 100)) {
                std::fprintf(stderr, "hunt_bench: the hunt frame is blank\n");
            } else if (changed >= 0) {
                std::fprintf(stderr, "hunt_bench: a second hunt frame differs at pixel %ld\n", changed);
            } else if (differs >= 0) {
                std::fprintf(stderr, "hunt_bench: the replay differs from the hunt frame at pixel %ld\n", differs);
            } else {
                benchmark::RegisterBenchmark("BM_HuntFrame", BM_HuntFrame)->UseRealTime()->Unit(benchmark::kMicrosecond);
                benchmark::RegisterBenchmark("BM_ReplayFrame", BM_ReplayFrame)
                    ->UseRealTime()
                    ->Unit(benchmark::kMicrosecond);
                benchmark::RunSpecifiedBenchmarks(&reporter);
                benchmark::ClearRegisteredBenchmarks();
                reporter.PrintRatio("hunt frame/replay, 8 animals and rain, calling thread's CPU", "BM_HuntFrame",
                                    "BM_ReplayFrame", kFrameGoal, true);
                reporter.PrintRatio("hunt frame/replay, 8 animals and rain, wall clock", "BM_HuntFrame",
                                    "BM_ReplayFrame", kFrameGoal);
                ok = true;
            }
        }
        delete g_game;
        g_game = nullptr;
        g_frame = nullptr;
        g_env = nullptr;
    }
    if (manager) {
        manager->ResetGame(GamePlayTypes::GAME_TYPE_QUICK_GAME);
        manager->SetGameType(GamePlayTypes::GAME_TYPE_NONE);
    }
    delete CVelmor::GetInstance();
    ICMediaPlayer::GetInstance()->Stop(0);
    return ok;
}

// The options file: tilt aiming and the fire button on (CRC-32/BZIP2 first).
std::string Options() {
    std::vector<uint8_t> image(32, 0);
    image[8] = 1;
    image[10] = 1;
    image[11] = 3;
    image[12] = 5;
    image[20] = 1;
    image[21] = 1;
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 4; i < image.size(); ++i) {
        crc ^= static_cast<uint32_t>(image[i]) << 24;
        for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : (crc << 1);
    }
    crc = ~crc;
    for (int i = 0; i < 4; ++i) image[static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
    return std::string(image.begin(), image.end());
}

bool RunHeap() {
    char folder[] = "/tmp/hunt_bench_XXXXXX";
    if (!mkdtemp(folder)) return false;
    const std::string dir = folder;
    const auto write = [&](const std::string& name, const std::string& bytes) {
        FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
        if (!f) return false;
        const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        return std::fclose(f) == 0 && whole;
    };
    // The intro tapped through, the main menu's quick hunt (the learn-to-play
    // question answered "later"), the set-up's start, then in the round a tilt, a
    // drag and the fire button, and the summary.
    std::string script = "at 100 tap 240 160\nat 1000 tap 240 160\nat 1500 tap 240 160\n";
    const auto at = [&](int ms, const char* action) { script += "at " + std::to_string(ms) + " " + action + "\n"; };
    for (const auto& key : {std::make_pair(3100, 23), std::make_pair(4100, 20), std::make_pair(4300, 20),
                            std::make_pair(4500, 23)}) {
        at(key.first, ("key " + std::to_string(key.second)).c_str());
        at(key.first + 66, ("keyup " + std::to_string(key.second)).c_str());
    }
    const int startMs = 5600;
    at(startMs, "tap 364 264");
    at(11033, "accel 0 -16000 62000");
    at(11300, "accel 0 0 65536");
    at(12100, "press 240 200");
    at(12133, "drag 235 201");
    at(12166, "drag 230 203");
    at(12199, "drag 226 204");
    at(12232, "release 226 204");
    at(13000, "tap 437 277");
    if (system(("mkdir -p '" + dir + "/data'").c_str()) != 0 || !write("data/prefs_6.dat", Options()) ||
        !write("hunt.txt", script))
        return false;
    const int frames = 37100 / 33;
    const std::string command = "cd '" + dir + "' && '" HUNT_BENCH_HOST "' --pack '" HUNT_BENCH_PACK
                                "' --data data --frames " + std::to_string(frames) +
                                " --heap-every 30 --script hunt.txt 2>&1";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return false;
    // The game starts with the tap on the set-up's start.
    const int huntFrame = startMs / 33;
    long long largest = -1, atFrame = 0, startUp = -1;
    char line[512];
    while (std::fgets(line, sizeof line, out)) {
        long long frame = 0, bytes = 0;
        if (std::sscanf(line, "game-host: heap at frame %lld: module %lld bytes", &frame, &bytes) == 2) {
            if (frame <= huntFrame) startUp = bytes;
            if (frame > huntFrame && bytes > largest) {
                largest = bytes;
                atFrame = frame;
            }
        }
    }
    const int status = pclose(out);
    system(("rm -rf '" + dir + "'").c_str());
    if (status != 0 || largest < 0) {
        std::fprintf(stderr, "hunt_bench: game-host's hunt did not run (status %d)\n", status);
        return false;
    }
    std::printf("hunt heap: the module's own blocks at most %lld bytes (%.2f MB, frame %lld) during the hunt, "
                "%lld before it (goal: at most %.0f MB)%s\n",
                largest, largest / 1048576.0, atFrame, startUp, kHeapGoalBytes / 1048576.0,
                largest <= kHeapGoalBytes ? "" : "  ABOVE GOAL");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "1", 1);
    std::vector<char*> args;
    DefaultRepetitions(argc, argv, args, "--benchmark_repetitions=9");
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    int status = RunFrame(reporter) ? 0 : 1;
    if (!RunHeap()) status = 1;
    benchmark::Shutdown();
    return status;
}
