// Mixing eight playing sounds into one host buffer, reported as the share of the
// buffer's real time it takes (goal: under 0.1 percent of one core), and decoding
// the same Ogg Vorbis file through the module's sound source and through Tremor's
// own ov_read loop (goal: a ratio of at most 1.1). The Ogg file comes from mksound
// and Debian's encoder at build time (BENCH_SOUND_DIR).
#include "platform/io/CArrayInputStream.h"
#include "platform/media/CMedia.h"
#include "platform/media/CMediaEvent.h"
#include "platform/android/CMediaPlayer_Android.h"
#include "tools/mksound/SoundSynth.h"

#include <benchmark/benchmark.h>
#include <tremor/ivorbisfile.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const int kFramesPerBuffer = 2048;
// 2048 frames at 44100 per second last about 46.4 ms, so the goal of 0.1 percent allows about 46
// us of mixing per buffer.
const double kBufferSeconds = double(kFramesPerBuffer) / 44100.0;

// Filled by main before the benchmarks run; both Ogg benchmarks read these same bytes, so neither
// time includes file access.
std::vector<uint8_t> g_ogg;

// Returns null when CMedia refuses the bytes; otherwise the caller owns the result.
std::unique_ptr<CMedia> Load(const std::vector<uint8_t>& bytes, uint32_t mime) {
    std::unique_ptr<CMedia> media(new CMedia());
    CArrayInputStream in;
    in.Open(bytes.data(), static_cast<unsigned>(bytes.size()));
    if (!media->Load(in, mime)) return nullptr;
    return media;
}

void BM_Mix8Sounds(benchmark::State& state) {
    CMediaPlayer_Android::sm_notificationPeriod = kFramesPerBuffer;
    CMediaPlayer_Android player;
    player.SetSoundEnabled(1);
    std::vector<std::unique_ptr<CMedia>> sounds;
    // Loops of different lengths and levels, so that the buffer edges fall at
    // different places and both mixing paths (full level and shifted) run.
    const int volumes[8] = {100, 100, 90, 85, 70, 50, 30, 100};
    for (int i = 0; i < 8; ++i) {
        mksound::SynthOptions options;
        // Lengths run from 700 to 1610 ms in steps of 130, and the tones from 220 to 1760 Hz.
        options.ms = 700 + 130 * i;
        options.freq = 220.0 * (i + 1);
        options.gain = 30;
        mksound::Pcm pcm;
        std::string error;
        if (!mksound::Synthesize("tone", options, pcm, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        sounds.push_back(Load(mksound::EncodeRaw(pcm), MIME_AUDIO_BASIC));
        const uint32_t id = player.Play(sounds.back().get(), CMediaEvent::FLAG_LOOP, 0);
        player.SetProperty(id, ICMediaPlayer::SOUND_PROPERTY_VOLUME, volumes[i]);
    }
    // Four bytes per frame, 8192 in all.
    std::vector<unsigned char> buffer(kFramesPerBuffer * 4);
    for (auto _ : state) {
        player.OnBufferCB(buffer.data(), static_cast<uint32_t>(buffer.size()));
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    // The sounds are declared after the player and so are destroyed before it; playback is stopped
    // here while the media it was given still exist.
    player.Stop(0);
    // Counts the input of all eight sounds, 8 * 8192 = 65536 bytes per iteration, not the single
    // mixed buffer.
    state.SetBytesProcessed(int64_t(state.iterations()) * 8 * int64_t(buffer.size()));
}

// Each iteration loads a new CMedia and destroys it, so allocation and release are timed too, as
// they are in the Tremor loop.
void BM_OggThroughSoundSource(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<CMedia> media = Load(g_ogg, MIME_AUDIO_OGG);
        if (!media) {
            state.SkipWithError("the sound source refused the file");
            break;
        }
        benchmark::DoNotOptimize(media->GetData());
    }
}

// A read cursor over bytes it does not own. at never exceeds size, which keeps the subtraction in
// ReadMemory from wrapping.
struct Memory {
    const uint8_t* data;
    size_t size;
    size_t at;
};

// Cuts a request to what is left: with 100 bytes and at = 90, asking for 50 gives 10, and the next
// call gives 0, the end of the data.
size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
    Memory* m = static_cast<Memory*>(source);
    size_t n = size * count;
    if (n > m->size - m->at) n = m->size - m->at;
    std::memcpy(out, m->data + m->at, n);
    m->at += n;
    return n;
}

// whence follows fseek: 0 from the start, 1 from the current position, otherwise from the end. A
// target equal to size is accepted, because Tremor seeks to the end and asks for the position to
// learn the length. A refused seek leaves at unchanged.
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    Memory* m = static_cast<Memory*>(source);
    const ogg_int64_t base = whence == 0 ? 0 : whence == 1 ? ogg_int64_t(m->at) : ogg_int64_t(m->size);
    if (base + offset < 0 || base + offset > ogg_int64_t(m->size)) return -1;
    m->at = size_t(base + offset);
    return 0;
}

long TellMemory(void* source) { return long(static_cast<Memory*>(source)->at); }

// Tremor's documented way: open on callbacks, then ov_read until the end.
void BM_OggThroughTremor(benchmark::State& state) {
    for (auto _ : state) {
        Memory memory = {g_ogg.data(), g_ogg.size(), 0};
        // The close callback is null because the bytes belong to g_ogg.
        ov_callbacks callbacks = {ReadMemory, SeekMemory, nullptr, TellMemory};
        OggVorbis_File file;
        if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) < 0) {
            state.SkipWithError("Tremor refused the file");
            break;
        }
        const vorbis_info* info = ov_info(&file, -1);
        // ov_pcm_total counts samples per channel, and Tremor writes 16-bit samples: one second of
        // 44100 Hz stereo needs 44100 * 2 * 2 = 176400 bytes.
        const size_t total = size_t(ov_pcm_total(&file, -1)) * size_t(info->channels) * 2;
        std::unique_ptr<char[]> pcm(new char[total]);
        size_t done = 0;
        int section = 0;
        long got;
        // ov_read usually returns less than asked, so the loop gathers pieces; zero (end) or a
        // negative value (error) stops it.
        while (done < total && (got = ov_read(&file, pcm.get() + done, int(total - done), &section)) > 0)
            done += size_t(got);
        benchmark::DoNotOptimize(pcm.get());
        ov_clear(&file);
    }
}

BENCHMARK(BM_Mix8Sounds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OggThroughSoundSource)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OggThroughTremor)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps each benchmark's CPU time per iteration in seconds (the
// mean when the run is repeated).
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // A failed benchmark gets no entry, so main leaves out its summary line.
            if (r.error_occurred) continue;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "mean") continue;
            // The adjusted time is in the benchmark's own unit; dividing by units per second gives
            // seconds, so 25 us becomes 25 / 1e6. With repetitions, the mean arrives after the
            // single runs and overwrites them.
            m_seconds[r.run_name.function_name] =
                r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> m_seconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::string path = std::string(BENCH_SOUND_DIR) + "/music.ogg";
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        // An int, so that a 0xFF byte stays distinct from EOF.
        int c;
        while ((c = std::fgetc(f)) != EOF) g_ogg.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    // Catches a file that cannot be opened as well as an empty one.
    if (g_ogg.empty()) {
        std::fprintf(stderr, "media_bench: cannot read %s\n", path.c_str());
        return 1;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& s = reporter.m_seconds;
    const auto mix = s.find("BM_Mix8Sounds");
    // An entry is also missing when a command-line filter left the benchmark out. As an example of
    // the figure, 20 us per buffer is printed as 0.0431 %.
    if (mix != s.end())
        std::printf("mixing 8 sounds: %.2f us per buffer of %.1f ms = %.4f %% of one core (goal: under 0.1 %%)\n",
                    mix->second * 1e6, kBufferSeconds * 1e3, 100.0 * mix->second / kBufferSeconds);
    const auto ours = s.find("BM_OggThroughSoundSource");
    const auto tremor = s.find("BM_OggThroughTremor");
    if (ours != s.end() && tremor != s.end() && tremor->second > 0)
        std::printf("ratio sound source/Tremor: %.3f (goal: at most 1.1)\n", ours->second / tremor->second);
    benchmark::Shutdown();
    // The goals are only printed; missing one does not change the exit status.
    return 0;
}
