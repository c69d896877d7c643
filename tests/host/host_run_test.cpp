// game-host run as a process, in a temporary folder, against a stand-in
// module that logs every entry point call (the protocol with the module) and
// against the real libgame.so.
#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "IntroTaps.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"

// POSIX leaves it to the program to declare this variable. Run copies the environment from it,
// leaving out some names.
extern char** environ;

namespace {

struct CRun {
    int status = -1;  // exit status; -1 when the host did not exit normally
    std::string err;  // its stderr
    std::vector<std::string> log;
};

// GoogleTest builds a new fixture for each test, so each test has its own folder, while several
// runs within one test share it and see each other's files.
class HostRun : public ::testing::Test {
protected:
    // Runs game-host with args, "--lib lib" unless lib is empty, and the extra
    // environment; the stand-in module logs into dir/module.log.
    CRun Run(std::vector<std::string> args, const std::map<std::string, std::string>& env = {},
             const std::string& lib = FAKE_MODULE_PATH) {
        const std::string logPath = m_dir.file("module.log");
        std::remove(logPath.c_str());
        std::vector<std::string> argv = {GAME_HOST_EXE};
        if (!lib.empty()) argv.insert(argv.end(), {"--lib", lib});
        // Unless the test names a data folder itself, the host gets one inside the temporary
        // folder.
        if (std::find(args.begin(), args.end(), "--data") == args.end())
            argv.insert(argv.end(), {"--data", m_dir.file("data")});
        argv.insert(argv.end(), args.begin(), args.end());

        std::vector<std::string> envStrings;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (name.rfind("FAKE_", 0) == 0 || name == "KAVJNI_DEBUG" || env.count(name)) continue;
            envStrings.push_back(entry);
        }
        envStrings.push_back("FAKE_MODULE_LOG=" + logPath);
        for (const auto& [name, value] : env) envStrings.push_back(name + "=" + value);

        // posix_spawn wants arrays of char pointers ended by a null. They point into the strings
        // of argv and envStrings, so neither vector may change from here until the process is
        // spawned.
        std::vector<char*> argvPtrs;
        for (std::string& a : argv) argvPtrs.push_back(a.data());
        argvPtrs.push_back(nullptr);
        std::vector<char*> envPtrs;
        for (std::string& e : envStrings) envPtrs.push_back(e.data());
        envPtrs.push_back(nullptr);

        const std::string errPath = m_dir.file("stderr.txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard output is dropped and standard error goes to a file. With no pipe to drain, the
        // host cannot stall on a full one while the test waits for it.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        CRun run;
        // The host runs in the temporary folder so that nothing lands beside
        // the test.
        const std::string cwd = m_dir.path();
        // Relative paths among the host's arguments count from this folder too, which is why the
        // tests pass paths made by m_dir.file.
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        // Failure comes back as the return value and not in errno, so that value goes to strerror.
        const int spawned = posix_spawn(&pid, argvPtrs[0], &actions, nullptr, argvPtrs.data(),
                                        envPtrs.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0) << std::strerror(spawned);
        if (spawned != 0) return run;
        int wstatus = 0;
        // Both files are read only after the host has ended, when they are complete.
        waitpid(pid, &wstatus, 0);
        // After a signal WIFEXITED is false and status stays -1, which no real exit status can
        // equal.
        if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
        run.err = TempDir::read(errPath);
        std::istringstream lines(TempDir::read(logPath));
        for (std::string line; std::getline(lines, line);) run.log.push_back(line);
        return run;
    }

    // The lines after the first one that starts with prefix, without that line itself. The result
    // is empty when no line matches, and also when the match is the last line.
    static std::vector<std::string> After(const std::vector<std::string>& log,
                                          const std::string& prefix) {
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].rfind(prefix, 0) == 0) return {log.begin() + i + 1, log.end()};
        return {};
    }

    // Compares whole lines: "tick 33" does not count "tick 330".
    static size_t Count(const std::vector<std::string>& log, const std::string& line) {
        return static_cast<size_t>(std::count(log.begin(), log.end(), line));
    }

    static bool Exists(const std::string& path) {
        struct stat info = {};
        return stat(path.c_str(), &info) == 0;
    }

    TempDir m_dir;
};

// A decoded picture, three bytes a pixel, rows from the top with no padding. The other fields mean
// something only when ok is true.
struct CPng {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    // Gives the pixel as 0xRRGGBB. In a picture 64 wide, (63, 15) is pixel 15 * 64 + 63 = 1023 and
    // starts at byte 3069. The point has to lie inside the picture, as nothing here checks it.
    uint32_t At(int x, int y) const {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

CPng ReadPng(const std::string& path) {
    CPng out;
    png_image image;
    // libpng's simplified reader needs the structure zeroed and its version set before the first
    // call.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    // Set between the two calls, this makes libpng convert whatever the file holds to RGB, and
    // PNG_IMAGE_SIZE depends on it, so it has to come before the resize.
    image.format = PNG_FORMAT_RGB;
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without gaps, as At expects.
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return out;
    out.ok = true;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}

// The casts to uint8_t matter where char is signed: a byte such as 0xAC would otherwise widen to a
// negative number and fill the upper bits. The bytes 44 AC 00 00 give 44100. The caller makes sure
// that four bytes follow at.
uint32_t Le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

uint32_t Le16(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8;
}

// Checks a 16-bit stereo PCM WAV file of the host and returns its data bytes.
std::string WavData(const std::string& bytes, uint32_t rate) {
    EXPECT_GE(bytes.size(), 44u);
    // EXPECT_GE records a failure but goes on, so a short file has to leave here before the fixed
    // offsets below are read.
    if (bytes.size() < 44) return {};
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes.
    EXPECT_EQ(Le32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le32(bytes, 16), 16u);
    // Format 1 is plain PCM, and the next field is the number of channels.
    EXPECT_EQ(Le16(bytes, 20), 1u);
    EXPECT_EQ(Le16(bytes, 22), 2u);
    EXPECT_EQ(Le32(bytes, 24), rate);
    // Bytes a second: two channels of two bytes make 4 a frame, so 44100 Hz gives 176400.
    EXPECT_EQ(Le32(bytes, 28), rate * 4);
    EXPECT_EQ(Le16(bytes, 32), 4u);
    EXPECT_EQ(Le16(bytes, 34), 16u);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    // The samples start after 44 bytes: 12 of RIFF header, 24 of format chunk and 8 of data chunk
    // header. The size has to cover all the rest of the file.
    EXPECT_EQ(Le32(bytes, 40), bytes.size() - 44);
    return bytes.substr(44);
}

}  // namespace

// Compares the whole log, so a call that is missing, added or out of order fails as well as a
// wrong value. The options differ from the defaults where possible, to show that each one reaches
// its entry point.
TEST_F(HostRun, StartsTheModuleInThePhoneOrder) {
    // With offset 2 the four bytes the module reads are CDEF, which shows that it was given the
    // offset and a descriptor of this file.
    const std::string pack = m_dir.write("outer.bin", "ABCDEFGH");
    mkdir(m_dir.file("sd").c_str(), 0755);
    // The folder data/nested does not exist yet, and the SD card path ends in a slash that the
    // module must not see.
    const CRun run = Run({"--data", m_dir.file("data/nested"), "--pack", pack, "--pack-offset", "2",
                          "--pack-length", "6", "--sdcard", m_dir.file("sd") + "/", "--size",
                          "640x360", "--locale", "de", "--language", "Deutsch", "--device-id",
                          "dev-7", "--version", "2.3.4", "--platform-version", "9",
                          "--audio-period", "1024", "--color-depth", "888", "--depth-bits", "24",
                          "--stencil-bits", "8", "--frames", "2", "--step-ms", "20"},
                         {{"KAVJNI_DEBUG", "1"}});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> expected = {
        "constants 0 1 0 0 1",
        "callbacks 16",
        "pack 6 2 CDEF",
        "store " + m_dir.file("data/nested"),
        "sdcard " + m_dir.file("sd"),
        "gl 888 1 1 24 8",
        "init 640 360 1024 de Deutsch dev-7 2 3 4 9 current=1",
        "tick 20",
        "tick 20",
        "destroy",
    };
    EXPECT_EQ(run.log, expected) << run.err;
    EXPECT_TRUE(Exists(m_dir.file("data/nested")));
}

TEST_F(HostRun, ScriptInputReachesTheModuleBeforeTheFrameItFallsIn) {
    const std::string script = m_dir.write("s.txt",
                                           "# one action of each kind\n"
                                           "at 0 tap 10 20\n"
                                           "at 40 key 29\n"
                                           "at 66 keyup 29\n"
                                           "at 66 shot after-two\n"
                                           "at 67 drag 5 6\n"
                                           "at 99 release 5 6\n"
                                           "at 100 focus-lost\n"
                                           "at 100 focus-gained\n"
                                           "at 100 pause\n"
                                           "at 132 accel 0 65536 -65536\n"
                                           "at 132 press 7 8\n"
                                           "at 500 key 4\n");  // after the last frame
    // With steps of 33 ms a frame takes the actions after the end of the frame before, up to and
    // including its own end: 66 still belongs to frame 2, 67 and 99 to frame 3, 100 and 132 to
    // frame 4. Time 0 falls into frame 1. Four frames end at 132 ms, so the key at 500 is never
    // sent.
    const CRun run = Run({"--script", script, "--shots", m_dir.file("shots"), "--frames", "4"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> expected = {
        "pointerPressed 10 20", "pointerReleased 10 20", "tick 33",
        "keyPressed 29", "keyReleased 29", "tick 33",
        "pointerDragged 5 6", "pointerReleased 5 6", "tick 33",
        "systemEvent 1", "systemEvent 2", "systemEvent 6", "accel 0 65536 -65536",
        "pointerPressed 7 8", "tick 33",
        "destroy",
    };
    // The calls before the first frame are cut off, as the start order has its own test. The shot
    // calls no entry point, so it leaves no line here and is checked by its file.
    EXPECT_EQ(After(run.log, "init "), expected);
    const CPng shot = ReadPng(m_dir.file("shots/after-two.png"));
    EXPECT_TRUE(shot.ok);
    EXPECT_EQ(shot.width, 480);
    EXPECT_EQ(shot.height, 320);
}

TEST_F(HostRun, PeriodicScreenshotsAreTopDownPngsOfTheSurface) {
    const CRun run = Run({"--size", "64x32", "--frames", "4", "--shots", m_dir.file("out"),
                          "--shot-every", "2"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Frames count from 1 and only multiples of 2 are saved, so the odd ones must have no file.
    EXPECT_FALSE(Exists(m_dir.file("out/frame-000001.png")));
    EXPECT_FALSE(Exists(m_dir.file("out/frame-000003.png")));
    for (const char* name : {"out/frame-000002.png", "out/frame-000004.png"}) {
        SCOPED_TRACE(name);
        const CPng png = ReadPng(m_dir.file(name));
        ASSERT_TRUE(png.ok);
        EXPECT_EQ(png.width, 64);
        EXPECT_EQ(png.height, 32);
        // The stand-in draws red over the upper half of the screen.
        EXPECT_EQ(png.At(0, 0), 0xFF0000u);
        // The last red row and the first blue one meet at y 15 and 16. A picture upside down or
        // shifted by a row fails here.
        EXPECT_EQ(png.At(63, 15), 0xFF0000u);
        EXPECT_EQ(png.At(0, 16), 0x0000FFu);
        EXPECT_EQ(png.At(63, 31), 0x0000FFu);
    }
}

TEST_F(HostRun, AudioIsPulledAtThePeriodRateWhileTheStreamPlays) {
    // 441 frames are 10 ms at 44100 Hz; ten frames of 33 ms owe 33 buffers.
    const struct {
        const char* name;
        std::map<std::string, std::string> env;
        size_t requests;
    } cases[] = {
        {"output never opened", {}, 0},
        {"stream plays throughout", {{"FAKE_AUDIO", "1"}}, 33},
        // Stopped during frame 5: only frames 1-4 (132 ms) were played.
        {"stream stopped in frame 5", {{"FAKE_AUDIO", "1"}, {"FAKE_AUDIO_STOP_AT", "5"}}, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string wav = m_dir.file("out.wav");
        const CRun run = Run({"--audio", wav, "--audio-period", "441", "--frames", "10"}, c.env);
        EXPECT_EQ(run.status, 0) << run.err;
        // A buffer is due for each full 10 ms played: 330 ms give 33, and 132 ms give 13 with 2 ms
        // left over.
        EXPECT_EQ(Count(run.log, "audio"), c.requests);
        const std::string data = WavData(TempDir::read(wav), 44100);
        // Each request adds 441 frames of 4 bytes, 1764 bytes. The test stops here when the size
        // is wrong, before going through the content.
        ASSERT_EQ(data.size(), c.requests * 441 * 4);
        for (size_t i = 0; i < data.size(); ++i)
            if (uint8_t(data[i]) != uint8_t(i)) {
                ADD_FAILURE() << "audio byte " << i << " is " << int(uint8_t(data[i]));
                // One wrong byte usually means that all after it are wrong too, so only the first
                // is reported.
                break;
            }
    }
}

TEST_F(HostRun, MoviePlaysForItsTimeInModuleTime) {
    // Started in frame 2 at 66 ms, it plays until 166 ms: frames at 99, 132
    // and 165 ms see it, the frame at 198 ms does not.
    const CRun run = Run({"--movie-ms", "100", "--frames", "6"}, {{"FAKE_MOVIE_AT", "2"}});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> answers;
    for (const std::string& line : run.log)
        if (line.rfind("movie ", 0) == 0) answers.push_back(line);
    EXPECT_EQ(answers, (std::vector<std::string>{"movie 1", "movie 1", "movie 1", "movie 0"}));
}

TEST_F(HostRun, ExitFollowsTheModule) {
    const struct {
        const char* name;
        std::map<std::string, std::string> env;
        // An exit status keeps only the low eight bits, so a result of -505 arrives as -505 &
        // 0xFF, which is 7.
        int status;
        size_t ticks;
        const char* message;
    } cases[] = {
        // kavjni_destroy ends the loop; the host still destroys the module.
        {"exit request", {{"FAKE_EXIT_AT", "3"}}, 0, 3, nullptr},
        {"destroy fails", {{"FAKE_DESTROY_RESULT", "-505"}}, -505 & 0xFF, 50,
         "JNILink_destroy returned -505"},
        // A failed start is cleaned up and no frame runs.
        {"init fails", {{"FAKE_INIT_RESULT", "-1"}}, 3, 0, "JNILink_init returned -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CRun run = Run({"--frames", "50"}, c.env);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(Count(run.log, "tick 33"), c.ticks);
        // Calling back() on an empty vector is undefined, so the test has to stop here if nothing
        // was logged.
        ASSERT_FALSE(run.log.empty());
        EXPECT_EQ(run.log.back(), "destroy");
        if (c.message) {
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        }
    }
}

// Bad arguments, scripts and displays end with status 2, packs and libraries that cannot be used
// with status 1. The message has to name the cause.
TEST_F(HostRun, SetupFailuresStopBeforeTheModuleStarts) {
    const std::string badScript = m_dir.write("script.txt", "at 0 tap 1 1\n\nat 10 tap 1\n");
    const std::string pack = m_dir.write("small.big", "1234");
    // In the pack cases the file has 4 bytes: offset 2 with length 3 would need 5, and offset 9
    // lies past its end. An env entry replaces the variable of the surrounding shell, so the
    // window cases do not depend on a real display.
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string lib;
        int status;
        std::string message;
        std::map<std::string, std::string> env;
    } cases[] = {
        {"bad script line", {"--script", badScript}, FAKE_MODULE_PATH, 2,
         badScript + ":3: 'tap' takes 2 arguments", {}},
        {"shot without a folder", {"--script", m_dir.write("s2.txt", "at 0 shot a\n")},
         FAKE_MODULE_PATH, 2, "needs --shots", {}},
        // Neither replays nothing as if it were an empty script.
        {"script is a folder", {"--script", m_dir.path()}, FAKE_MODULE_PATH, 2,
         m_dir.path() + ": is a folder, not a script", {}},
        {"script cannot be read", {"--script", "/proc/self/mem"}, FAKE_MODULE_PATH, 2,
         "/proc/self/mem: cannot be read: ", {}},
        // Nor does a window that cannot be had turn into a headless run.
        {"window without DISPLAY", {"--window"}, FAKE_MODULE_PATH, 2,
         "--window needs a display: DISPLAY is not set", {{"DISPLAY", ""}}},
        {"window without an X server", {"--window"}, FAKE_MODULE_PATH, 2,
         "--window needs a display: cannot open the X display :9999", {{"DISPLAY", ":9999"}}},
        {"bad option", {"--size", "big"}, FAKE_MODULE_PATH, 2, "--size", {}},
        {"pack too short", {"--pack", pack, "--pack-offset", "2", "--pack-length", "3"},
         FAKE_MODULE_PATH, 1, "small.big", {}},
        {"offset past the end", {"--pack", pack, "--pack-offset", "9"}, FAKE_MODULE_PATH, 1,
         "small.big is 4 bytes long: --pack-offset 9 is past its end", {}},
        {"no library", {}, m_dir.file("nothing.so"), 1, "cannot load", {}},
        {"entry point missing", {}, FAKE_MODULE_NO_DESTROY_PATH, 1,
         "has no entry point JNILink_destroy", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CRun run = Run(c.args, c.env, c.lib);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(run.log.empty());
    }
}

TEST_F(HostRun, TracePrintsCallbacksAndPageRequestsAreOnlyPrinted) {
    const std::map<std::string, std::string> env = {{"FAKE_AUDIO", "1"}, {"FAKE_URL_AT", "1"}};
    // The escaped form the host has to print: the quote as \", the line feed as \n and the escape
    // character as \x1B, all on one line.
    const std::string request =
        "[host] kavjni_platformRequest url=\"http://example.invalid/a\\\"b\\n\\x1B[2J\"\n";
    const CRun traced = Run({"--trace", "--frames", "2"}, env);
    EXPECT_EQ(traced.status, 0) << traced.err;
    EXPECT_NE(traced.err.find(request), std::string::npos) << traced.err;
    EXPECT_NE(traced.err.find("[host] kavjni_moreGames"), std::string::npos);
    EXPECT_NE(traced.err.find("[host] kavjni_initAudioPlayback bits=16 channels=2 rate=44100\n"),
              std::string::npos);
    EXPECT_NE(traced.err.find("[host] kavjni_javaSoundEvent event=2"), std::string::npos);
    // 8192 bytes are one default period of 2048 frames. Two steps of 33 ms last 2910 frames at
    // 44100 Hz, enough for one buffer.
    EXPECT_NE(traced.err.find("[host] kavjni_writeAudioData bytes=8192\n"), std::string::npos);
    // The module's text never reaches the terminal raw.
    EXPECT_EQ(traced.err.find('\x1b'), std::string::npos);

    // Without --trace the page request is still reported, while the ordinary callbacks are silent.
    const CRun quiet = Run({"--frames", "2"}, env);
    EXPECT_NE(quiet.err.find(request), std::string::npos) << quiet.err;
    EXPECT_EQ(quiet.err.find("kavjni_initAudioPlayback"), std::string::npos);
}

// The module itself, beside the host in the build tree (no --lib).
#ifdef DEMO_PACK_PATH
TEST_F(HostRun, RealModuleRunsHeadlessWithShotsAndAudio) {
    const std::string wav = m_dir.file("run.wav");
    // An empty lib makes Run leave out --lib, so the host looks for the module itself.
    const CRun run = Run({"--pack", DEMO_PACK_PATH, "--frames", "10", "--size", "800x480", "--shots",
                          m_dir.file("out"), "--shot-every", "5", "--audio", wav, "--trace", "--debug"},
                         {}, "");
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* name : {"out/frame-000005.png", "out/frame-000010.png"}) {
        SCOPED_TRACE(name);
        const CPng png = ReadPng(m_dir.file(name));
        ASSERT_TRUE(png.ok);
        EXPECT_EQ(png.width, 800);
        EXPECT_EQ(png.height, 480);
    }
    const std::string bytes = TempDir::read(wav);
    // Called for its header checks alone. What the module plays is not compared.
    WavData(bytes, 44100);
    EXPECT_NE(run.err.find("KavGame"), std::string::npos) << run.err;
}

// The main menu's first frame over its 3D landscape, compared with the image
// stored in tests/host/golden/ with the allowances of a world frame (see
// support/GoldenImage.h and tests/host/golden/README.md).
TEST_F(HostRun, RealModuleDrawsTheMainMenu) {
    const struct {
        const char* text;
        int width, height;
    } sizes[] = {{"480x320", 480, 320}, {"320x480", 320, 480}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.text);
        // The shell's first frame (its second had it been the first screen).
        const std::string script = m_dir.write(std::string("intro-") + size.text + ".txt",
                                               intro_taps::Script(size.width, size.height));
        const std::string shots = m_dir.file(std::string("shots-") + size.text);
        // Frame(2) is 2 + 45 = 47. The run ends at that frame and the shot interval is the same
        // number, so exactly one picture is written.
        const std::string frames = std::to_string(intro_taps::Frame(2));
        const CRun run = Run({"--pack", DEMO_PACK_PATH, "--frames", frames, "--size", size.text, "--shots", shots,
                              "--shot-every", frames, "--script", script},
                             {}, "");
        ASSERT_EQ(run.status, 0) << run.err;
        char name[32];
        // Has to match the host's file names, with the number padded to six digits:
        // /frame-000047.png.
        std::snprintf(name, sizeof name, "/frame-%06d.png", intro_taps::Frame(2));
        const std::string shot = shots + name;
        golden::Image actual;
        ASSERT_TRUE(golden::ReadPng(shot, actual)) << shot;
        // Each size has its own stored image, as the name ends in the size text.
        golden::CheckWorld(HOST_GOLDEN_DIR, std::string("main_menu_") + size.text, actual);
    }
}

TEST_F(HostRun, RealModuleSaysWhyItCannotStart) {
    // A header whose id directory (100 entries at offset 32) runs past the file.
    std::string header = "RPAK";
    // The length is given because the text contains zeros. Without it the string would end after
    // its first byte and every later field would move.
    header += std::string("\x01\0\0\0", 4);
    // Six values written low byte first bring the header to 4 + 4 + 24 = 32 bytes. The directory
    // would start at offset 32, exactly where the file ends, so none of its 100 entries is there.
    for (uint32_t v : {32u, 100u, 0u, 0u, 0u, 0u})
        for (int i = 0; i < 4; ++i) header += char((v >> (8 * i)) & 0xFF);
    const std::string truncated = m_dir.write("truncated.big", header);
    // Tables that fit but no metadata resource: the resource manager refuses it.
    std::string empty = header;
    // Byte 12 is the low byte of the 100, after the tag, the four bytes behind it and the offset.
    // Its other bytes are zero already, so the directory now has no entries.
    empty[12] = 0;
    const std::string noMetadata = m_dir.write("empty.big", empty);
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* why;
    } cases[] = {
        {"no pack", {}, "cannot be opened"},
        {"truncated pack", {"--pack", truncated}, "runs past the end of the file"},
        {"no metadata", {"--pack", noMetadata}, "no readable metadata resource (257)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--frames", "3"});
        const CRun quiet = Run(args, {}, "");
        EXPECT_EQ(quiet.status, 3) << quiet.err;
        EXPECT_NE(quiet.err.find("JNILink_init returned -1; run with --debug"), std::string::npos) << quiet.err;
        args.push_back("--debug");
        const CRun debug = Run(args, {}, "");
        EXPECT_EQ(debug.status, 3) << debug.err;
        EXPECT_NE(debug.err.find(std::string("E/KavGame: resource pack ")), std::string::npos) << debug.err;
        EXPECT_NE(debug.err.find(c.why), std::string::npos) << debug.err;
    }
}
#endif
