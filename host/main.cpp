// game-host: stands in for the phone's host program. It loads libgame.so,
// hands it the device, its pack, its storage folder and a GL context, and
// then drives frames, input and audio requests the way the phone does.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/CHostCallbacks.h"
#include "host/CHostDisplay.h"
#include "host/CHostHeap.h"
#include "host/CHostOptions.h"
#include "host/CHostPng.h"
#include "host/CHostProperties.h"
#include "host/CHostScript.h"
#include "host/CHostShot.h"
#include "host/CHostWindow.h"
#include "host/CHostSoak.h"
#include "host/CModuleLink.h"
#include "host/CWavWriter.h"

namespace {

// Exit statuses besides JNILink_destroy's own result.
constexpr int kExitSetupFailed = 1;
// Bad options, a script that cannot be used, or --window without a display.
constexpr int kExitUsage = 2;
// JNILink_init returned something other than 0, at the first start or at a relaunch.
constexpr int kExitInitFailed = 3;
// A focus check that saw a lost picture, or a monkey run whose module left
// memory behind when it quit.
constexpr int kExitSoakCheckFailed = 4;

// The module keeps host paths in 256-byte arrays and cuts longer ones, which
// would send its files somewhere else.
constexpr size_t kMaxModulePath = 255;

volatile std::sig_atomic_t g_stopRequested = 0;

void OnStopSignal(int) { g_stopRequested = 1; }

// The monotonic clock keeps frame times from jumping when the wall clock is set.
int64_t MonotonicUs() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Creates each prefix in turn: "a/b/c" makes a, a/b and a/b/c. The empty prefix before a leading
// slash is skipped. EEXIST is accepted on the way, and since a plain file of that name reports it
// too, the stat at the end decides whether the path really is a folder. An empty path fails there
// as well.
bool MakeDirs(const std::string& path, std::string& error) {
    std::string partial;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        partial = path.substr(0, end);
        if (!partial.empty() && mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            error = "cannot create " + partial + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    struct stat info = {};
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = path + " is not a folder";
        return false;
    }
    return true;
}

// Stops at one character so that "/" itself survives.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The storage folder as a phone passes it: absolute, no trailing slash.
bool PrepareDataDir(const std::string& given, std::string& out, std::string& error) {
    if (!MakeDirs(given, error)) return false;
    // realpath resolves only what exists, so the folders have to be made first. With a null buffer
    // it allocates the result, which is freed below.
    char* resolved = realpath(given.c_str(), nullptr);
    if (!resolved) {
        error = given + ": " + std::strerror(errno);
        return false;
    }
    out = resolved;
    std::free(resolved);
    // Measured after resolving, because a short relative path or a link can expand to a long
    // absolute one.
    if (out.size() > kMaxModulePath) {
        error = "the storage folder path " + out + " is longer than 255 bytes";
        return false;
    }
    return true;
}

// The part of the pack file handed to the module. An fd of -1 means no pack was given;
// CRunResources closes the descriptor.
struct CPack {
    int fd = -1;
    int offset = 0;
    int length = 0;
};

bool OpenPack(const CHostOptions& options, CPack& pack, std::string& error) {
    int fd = open(options.packPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = options.packPath + ": " + std::strerror(errno);
        return false;
    }
    // The module reads descriptor 0 as "no pack"; with stdin closed open()
    // can hand that out.
    if (fd < 3) {
        // The duplicate takes the lowest free descriptor from 3 upwards, which keeps the pack off
        // the slots of stdout and stderr too. The original is closed whether or not the
        // duplication worked.
        const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
        close(fd);
        if (moved < 0) {
            error = options.packPath + ": " + std::strerror(errno);
            return false;
        }
        fd = moved;
    }
    struct stat info = {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = options.packPath + " is not a regular file";
        close(fd);
        return false;
    }
    const int64_t size = info.st_size;
    // Comes before the subtraction below, which would otherwise give a negative length.
    if (options.packOffset > size) {
        error = options.packPath + " is " + std::to_string(size) + " bytes long: --pack-offset " +
                std::to_string(options.packOffset) + " is past its end";
        close(fd);
        return false;
    }
    // A negative packLength means the rest of the file: 1000 bytes with an offset of 200 leave
    // 800.
    const int64_t length = options.packLength >= 0 ? options.packLength : size - options.packOffset;
    if (options.packOffset + length > size) {
        error = options.packPath + " (" + std::to_string(size) + " bytes) has no " +
                std::to_string(length) + " bytes at offset " + std::to_string(options.packOffset);
        close(fd);
        return false;
    }
    // The module takes the length as an int, so it is checked before the narrowing cast.
    if (length > INT_MAX) {
        error = options.packPath + ": a pack over 2 GiB cannot be passed to the module";
        close(fd);
        return false;
    }
    pack.fd = fd;
    pack.offset = static_cast<int>(options.packOffset);
    pack.length = static_cast<int>(length);
    return true;
}

// Turns one script line into module calls; how many of args are read depends on the kind. A tap
// sends press and release back to back with no frame between them, so a script that needs a held
// touch uses Press and Release on separate times.
void Deliver(const CModuleLink& module, const CHostAction& action) {
    const int* a = action.args;
    switch (action.kind) {
    case EHostAction::Tap:
        module.pointerPressed(a[0], a[1]);
        module.pointerReleased(a[0], a[1]);
        break;
    case EHostAction::Press: module.pointerPressed(a[0], a[1]); break;
    case EHostAction::Drag: module.pointerDragged(a[0], a[1]); break;
    case EHostAction::Release: module.pointerReleased(a[0], a[1]); break;
    case EHostAction::Key: module.keyPressed(a[0]); break;
    case EHostAction::KeyUp: module.keyReleased(a[0]); break;
    case EHostAction::FocusLost: module.systemEvent(kSystemFocusLost); break;
    case EHostAction::FocusGained: module.systemEvent(kSystemFocusGained); break;
    case EHostAction::Pause: module.systemEvent(kSystemPause); break;
    case EHostAction::Accel: module.reportAccelerometerPosition(a[0], a[1], a[2]); break;
    case EHostAction::Shot: break;  // taken after the frame is drawn
    }
}

// Window input goes straight to the module, as the phone's touch and key
// handlers do.
class CModuleInput : public IHostInput {
public:
    // Keeps a reference to the link, not a copy, so the link must outlive this object. A relaunch
    // does not reload the library, and the pointers stay valid across it.
    explicit CModuleInput(const CModuleLink& module) : m_module(module) {}
    void OnPointerPressed(int x, int y) override { m_module.pointerPressed(x, y); }
    void OnPointerDragged(int x, int y) override { m_module.pointerDragged(x, y); }
    void OnPointerReleased(int x, int y) override { m_module.pointerReleased(x, y); }
    void OnKey(int code, bool pressed) override {
        if (pressed) m_module.keyPressed(code);
        else m_module.keyReleased(code);
    }
    void OnFocus(bool gained) override {
        m_module.systemEvent(gained ? kSystemFocusGained : kSystemFocusLost);
    }
    void OnTilt(int x, int y, int z) override { m_module.reportAccelerometerPosition(x, y, z); }

private:
    const CModuleLink& m_module;
};

// Owns what a run opens, so that every early return in RunHost cleans up through the destructor.
// The display goes before the library is unloaded. module.destroy is not called here: RunHost does
// that while the module is still running.
struct CRunResources {
    CModuleLink module;
    CHostDisplay display;
    CWavWriter wav;
    CPack pack;
    CHostPngEncoder shots;

    ~CRunResources() {
        display.Destroy();
        module.Close();
        if (pack.fd >= 0) close(pack.fd);
        // The sizes in the WAV header are settled only at this close, and a destructor cannot
        // return a failure, so it is printed.
        if (wav.IsOpen() && !wav.Close()) std::fprintf(stderr, "game-host: the WAV file could not be finished\n");
    }
};

// A failed screenshot is reported but neither stops the run nor changes its exit status.
void SaveShot(const std::string& path, const CHostOptions& options, bool trace, CHostPngEncoder& encoder) {
    std::string error;
    if (!SaveFramePng(path, options.width, options.height, error, &encoder))
        std::fprintf(stderr, "game-host: screenshot failed: %s\n", error.c_str());
    else if (trace)
        std::fprintf(stderr, "[host] screenshot %s\n", path.c_str());
}

// Checks script and display first, then prepares files, library and GL surface, starts the module,
// and runs frames until the limit, a stop signal, a closed window or the module's own request to
// quit. Failures before the first frame return directly and leave the cleanup to CRunResources.
int RunHost(const CHostOptions& givenOptions) {
    CHostOptions options = givenOptions;
    const char* debugEnv = std::getenv("KAVJNI_DEBUG");
    // The variable can only switch debugging on; unset, empty or exactly "0" leaves the option as
    // given.
    if (debugEnv && *debugEnv && std::strcmp(debugEnv, "0") != 0) options.debug = true;

    std::vector<CHostAction> script;
    std::string error;
    if (!options.scriptPath.empty() && !LoadHostScript(options.scriptPath, script, error)) {
        std::fprintf(stderr, "game-host: %s\n", error.c_str());
        return kExitUsage;
    }
    // Looks through the whole script up front, so that a missing folder is reported now and not
    // when the first shot falls due.
    for (const CHostAction& action : script)
        if (action.kind == EHostAction::Shot && options.shotsDir.empty()) {
            std::fprintf(stderr, "game-host: %s:%d: 'shot' needs --shots DIR\n",
                         options.scriptPath.c_str(), action.line);
            return kExitUsage;
        }

    // A window asked for and not to be had is refused before anything starts: a
    // headless run in its place would pass for the run that was meant.
    const bool window = options.window;
    if (window) {
        CHostWindow* probe = CHostWindow::OpenDisplay(error);
        if (!probe) {
            std::fprintf(stderr, "game-host: --window needs a display: %s\n", error.c_str());
            return kExitUsage;
        }
        delete probe;
    }
    // -1 stands for no limit. An explicit frame count applies to a window as well.
    const int frameLimit = options.frames >= 0 ? options.frames
                           : window             ? -1
                                                : kHostDefaultHeadlessFrames;

    // Declared ahead of callbacks, which is given a pointer to run.wav. Locals are destroyed in
    // reverse order, so the writer outlives that pointer.
    CRunResources run;
    std::string dataDir;
    // The first failing step ends the chain and leaves its message in error. PrepareDataDir has to
    // lead because the service URL is written into the resolved folder.
    if (!PrepareDataDir(options.dataDir, dataDir, error) ||
        (!options.serviceUrl.empty() && !WriteServiceUrl(dataDir, options.serviceUrl, error)) ||
        (!options.shotsDir.empty() && !MakeDirs(options.shotsDir, error)) ||
        (!options.audioPath.empty() && !run.wav.Open(options.audioPath, error)) ||
        (!options.packPath.empty() && !OpenPack(options, run.pack, error))) {
        std::fprintf(stderr, "game-host: %s\n", error.c_str());
        return kExitSetupFailed;
    }
    // Unlike the storage folder, this path is neither created nor resolved, only trimmed and
    // measured.
    const std::string sdcard = WithoutTrailingSlash(options.sdcardDir);
    if (sdcard.size() > kMaxModulePath) {
        std::fprintf(stderr, "game-host: the SD-card path is longer than 255 bytes\n");
        return kExitSetupFailed;
    }

    const std::string libPath = options.libPath.empty() ? DefaultModulePath() : options.libPath;
    if (libPath.empty()) {
        std::fprintf(stderr, "game-host: cannot find libgame.so beside game-host; use --lib\n");
        return kExitSetupFailed;
    }
    if (!run.module.Open(libPath, error)) {
        std::fprintf(stderr, "game-host: %s\n", error.c_str());
        return kExitSetupFailed;
    }
    CHostSoak soak(options);
    // Needs the loaded module, and runs before the host calls its first entry point.
    if (soak.CountsHeap() && !CountModuleHeap(run.module, error)) {
        std::fprintf(stderr, "game-host: %s\n", error.c_str());
        return kExitSetupFailed;
    }
    const CModuleLink& module = run.module;

    CGlRequest request;
    request.colorDepth = options.colorDepth;
    request.depthBits = options.depthBits;
    request.stencilBits = options.stencilBits;
    const bool displayReady =
        window ? run.display.CreateWindow(options.width, options.height, request, error)
               : run.display.CreateHeadless(options.width, options.height, request, error);
    if (!displayReady) {
        std::fprintf(stderr, "game-host: %s\n", error.c_str());
        return kExitSetupFailed;
    }
    if (!run.display.Note().empty())
        std::fprintf(stderr, "game-host: %s\n", run.display.Note().c_str());

    CHostCallbackSettings settings;
    settings.trace = options.trace;
    settings.movieMs = options.movieMs;
    settings.wav = run.wav.IsOpen() ? &run.wav : nullptr;
    CHostCallbacks callbacks(settings);

    // The order a phone's host keeps: everything JNILink_init reads first,
    // and the GL context current before it.
    // 0 once the module runs, else the host's exit status.
    const auto startModule = [&]() -> int {
        // This sequence runs again in full at a relaunch, after module.destroy has ended the
        // previous life. It therefore reads just what outlives a life: the options, the resolved
        // paths, the pack descriptor and the display.
        module.setJavaGeneratedConstants(0, options.debug ? 1 : 0, 0, 0, 1);
        callbacks.Install(module);
        if (run.pack.fd >= 0) module.initFileFixes(run.pack.length, run.pack.fd, run.pack.offset);
        module.initStoreDirPath(dataDir.c_str(), static_cast<int>(dataDir.size()));
        if (!sdcard.empty()) module.initSDCardResPath(sdcard.c_str(), static_cast<int>(sdcard.size()));
        module.initGLAttributes(options.colorDepth, 1, 1, options.depthBits, options.stencilBits);
        if (!run.display.MakeCurrent(error)) {
            std::fprintf(stderr, "game-host: %s\n", error.c_str());
            return kExitSetupFailed;
        }
        const int initResult =
            module.init(options.width, options.height, options.audioPeriod, options.locale.c_str(),
                        options.language.c_str(), options.deviceId.c_str(),
                        options.versionMajor.c_str(), options.versionMinor.c_str(),
                        options.versionMicro.c_str(), options.platformVersion.c_str());
        if (initResult != 0) {
            std::fprintf(stderr, "game-host: JNILink_init returned %d%s\n", initResult,
                         options.debug ? " (see the module's log above)"
                                       : "; run with --debug to see the module's log of why");
            // A failed start may still have left an applet behind.
            module.destroy();
            return kExitInitFailed;
        }
        return 0;
    };
    // Zero is success and converts to false, so the body is entered only with a real exit status.
    if (const int failed = startModule()) return failed;

    // Installed after the start, so until here an interrupt still ends the process by default
    // instead of setting a flag that nobody polls yet.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    CModuleInput input(module);
    // Two cursors over one script: input is delivered before the tick and shots are taken after
    // it, so a shot shows the effect of input due in the same frame. Each cursor stops at the
    // first entry that is not due yet, which means entries need ascending times to be on schedule.
    size_t nextAction = 0;
    size_t nextShot = 0;
    int64_t moduleMs = 0;
    int64_t audioOwed = 0;  // sample frames owed to the output, times 1000
    // The price of one buffer in the units of audioOwed. At 44100 Hz a 16 ms frame adds 705600; a
    // period of 1024 costs 1024000, so the second frame reaches 1411200, requests one buffer and
    // carries 387200 over. Scaling by 1000 avoids dividing and loses no fraction.
    const int64_t bufferCost = static_cast<int64_t>(options.audioPeriod) * 1000;
    int64_t lastUs = MonotonicUs();
    int64_t carryUs = 0;
    bool tickWarned = false;
    for (int frame = 1; frameLimit < 0 || frame <= frameLimit; ++frame) {
        if (g_stopRequested) break;
        if (callbacks.DestroyRequested()) {
            // A player whose game quit starts it again: random input runs on
            // through its frames in a new life of the module, on the same
            // stored files.
            if (!soak.Relaunches() || frame == 1) break;
            // The old life has to end before startModule begins another. The request is cleared
            // before the start, not after, so one raised during the new start is still seen.
            // moduleMs and the script cursors run on, so actions already delivered are not
            // replayed. A request found at frame 1 ends the run instead.
            module.destroy();
            soak.OnRelaunch(frame);
            callbacks.ClearDestroyRequest();
            audioOwed = 0;
            if (const int failed = startModule()) return failed;
        }
        // Taken before the events are pumped, so handling them counts against the frame's time
        // budget.
        const int64_t frameStartUs = MonotonicUs();
        if (!run.display.PumpEvents(input)) break;

        // Headless runs advance by this fixed step however long a frame takes, so script times
        // fall on the same frames on any machine. Only a window measures real time.
        int elapsedMs = options.stepMs;
        if (window) {
            const int64_t spentUs = frameStartUs - lastUs + carryUs;
            lastUs = frameStartUs;
            const int64_t ms = spentUs / 1000;
            // Keeps the part below a millisecond for the next frame. Frames of 16667 us give 16,
            // 17 and 17 ms, 50 in all, where plain truncation would give 48 and let the module's
            // clock fall behind.
            carryUs = spentUs % 1000;
            elapsedMs = ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
        }
        moduleMs += elapsedMs;
        // Set before input and tick, so callbacks made during either see the time of this step.
        callbacks.SetModuleTime(moduleMs);

        // Input of the script that is due by the end of this step reaches the
        // module before the frame, as the phone queues touches between ticks.
        for (; nextAction < script.size() && script[nextAction].atMs <= moduleMs; ++nextAction) {
            const CHostAction& action = script[nextAction];
            if (options.trace && action.kind != EHostAction::Shot)
                std::fprintf(stderr, "[host] t=%lld script line %d\n",
                             static_cast<long long>(moduleMs), action.line);
            Deliver(module, action);
        }
        // Placed after the script's input and before the tick, so whatever it sends reaches the
        // module in this same frame.
        soak.BeforeTick(module, moduleMs);

        const int tickResult = module.tickAndDraw(elapsedMs);
        // A failing tick does not end the run. Only the first one is printed, or the log would get
        // a line per frame.
        if (tickResult != 0 && !tickWarned) {
            std::fprintf(stderr, "game-host: JNILink_tickAndDraw returned %d\n", tickResult);
            tickWarned = true;
        }

        for (; nextShot < script.size() && script[nextShot].atMs <= moduleMs; ++nextShot)
            if (script[nextShot].kind == EHostAction::Shot)
                SaveShot(options.shotsDir + "/" + script[nextShot].name + ".png", options,
                         options.trace, run.shots);
        // Shots come before Swap, as the back buffer's contents are undefined by default once it
        // is swapped. Frames count from 1, so an interval of 30 saves frames 30, 60 and so on.
        if (options.shotEvery > 0 && frame % options.shotEvery == 0) {
            char name[32];
            std::snprintf(name, sizeof(name), "/frame-%06d.png", frame);
            SaveShot(options.shotsDir + name, options, options.trace, run.shots);
        }
        soak.AfterDraw(frame);
        run.display.Swap();

        // A phone's audio thread pulls one buffer per period of played
        // samples, and only while the stream is started.
        if (callbacks.AudioStreaming() && !callbacks.DestroyRequested()) {
            audioOwed += static_cast<int64_t>(elapsedMs) * callbacks.SampleRate();
            // The conditions are tested again for each buffer, because the module may stop the
            // stream or ask to quit while it is filling one.
            while (audioOwed >= bufferCost && callbacks.AudioStreaming() &&
                   !callbacks.DestroyRequested()) {
                module.requestAudioData();
                audioOwed -= bufferCost;
            }
        } else {
            // Drops the debt while nothing plays; a restarted stream would otherwise begin with a
            // burst of requests.
            audioOwed = 0;
        }

        if (window) {
            // Sleeps for what is left of the step: 5 ms of work in a 16 ms step leaves 11. A frame
            // that overran gives a negative rest and no sleep, and its extra time shows up in the
            // next elapsedMs.
            const int64_t restUs = static_cast<int64_t>(options.stepMs) * 1000 -
                                   (MonotonicUs() - frameStartUs);
            if (restUs > 0) usleep(static_cast<useconds_t>(restUs));
        }
    }

    // Each break out of the loop arrives here, so the module is shut down whichever way the run
    // ended. The soak check finishes afterwards, once the module has had its chance to release
    // memory.
    const int destroyResult = module.destroy();
    soak.Finish();
    if (destroyResult != 0) {
        std::fprintf(stderr, "game-host: JNILink_destroy returned %d\n", destroyResult);
        // An exit status carries just the low 8 bits. A result of 256 would come out as 0 and pass
        // for success, so it becomes 1; -1 comes out as 255.
        const int status = destroyResult & 0xFF;
        return status != 0 ? status : kExitSetupFailed;
    }
    return soak.Failed() ? kExitSoakCheckFailed : 0;
}

}  // namespace

int main(int argc, char** argv) {
    CHostOptions options;
    std::string error;
    // Requested help goes to stdout with status 0, so it can be piped; a parse error goes to
    // stderr with the usage status.
    switch (ParseHostOptions(argc, argv, options, error)) {
    case EHostParse::Help:
        std::fputs(HostUsage(), stdout);
        return 0;
    case EHostParse::Error:
        std::fprintf(stderr, "game-host: %s (see --help)\n", error.c_str());
        return kExitUsage;
    case EHostParse::Run:
        break;
    }
    return RunHost(options);
}
