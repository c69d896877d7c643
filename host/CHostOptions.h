#pragma once
// Command line of game-host: everything a phone's host program would know
// about its device, its package and its GL surface, plus the desktop tools
// (frames, scripts, screenshots, audio capture, tracing).
#include <cstdint>
#include <string>

struct CHostOptions {
    std::string libPath;  // empty: libgame.so beside the host's own folder
    std::string packPath;
    int64_t packOffset = 0;
    int64_t packLength = -1;  // -1: the rest of the file after the offset
    std::string dataDir = "./data";
    std::string sdcardDir;  // empty: none
    // The statistics service's base URL, written as BASEURL into the data
    // folder's properties.dat; empty: the properties stay as they are.
    std::string serviceUrl;
    int width = 480;
    int height = 320;
    std::string locale = "en";
    std::string language = "English";
    std::string deviceId = "desktop-host-0001";
    std::string versionMajor = "1";
    std::string versionMinor = "0";
    std::string versionMicro = "0";
    std::string platformVersion = "4";
    int audioPeriod = 2048;  // sample frames per audio buffer
    bool debug = false;
    int frames = -1;  // -1: not given
    int stepMs = 33;
    bool window = false;
    std::string scriptPath;
    std::string shotsDir;
    int shotEvery = 0;
    std::string audioPath;
    bool trace = false;
    int movieMs = 3000;
    int colorDepth = 565;
    int depthBits = 16;
    int stencilBits = 0;
    // Soak runs (CHostSoak.h): the random input's seed (-1: none), the focus
    // check, and a heap figure every Nth frame (0: none).
    int64_t monkeySeed = -1;
    bool focusCheck = false;
    int heapEvery = 0;
};

// Frames a headless run makes when --frames is not given.
constexpr int kHostDefaultHeadlessFrames = 100;

enum class EHostParse { Run, Help, Error };

// Reads argv[1..argc-1] into options; "--name value" and "--name=value" both
// work. On Error, error says which argument is wrong.
EHostParse ParseHostOptions(int argc, const char* const* argv, CHostOptions& options,
                            std::string& error);

// The text --help prints.
const char* HostUsage();
