/*
 * Turns the argument vector of game-host into a filled CHostOptions, or into one error line.
 * ParseHostOptions walks the arguments once, splits each into a name and an optional inline value,
 * and passes numbers, sizes and versions to small parsers that check format and range before a
 * value is used. Checks that involve two options wait until the walk is over, so the options may
 * come in any order. Values are written into the caller's struct as they are met, so the defaults
 * already in it stand for whatever is not given, and after an error it may be partly filled.
 */
#include "host/CHostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The defaults and ranges quoted in this text are typed by hand. They repeat the initialisers of
// CHostOptions, kHostDefaultHeadlessFrames and the limits in ParseHostOptions, so a change there
// has to be made here as well.
const char kUsage[] =
    "usage: game-host [options]\n"
    "Loads libgame.so and drives it the way a phone's host program does.\n"
    "\n"
    "Module and files:\n"
    "  --lib PATH             the module (default: libgame.so in the folder above game-host)\n"
    "  --pack FILE            resource pack, passed as descriptor, offset and length\n"
    "  --pack-offset N        byte offset of the pack inside FILE (default 0)\n"
    "  --pack-length N        byte length of the pack (default: the rest of FILE)\n"
    "  --data DIR             storage folder, created if missing (default ./data)\n"
    "  --sdcard DIR           SD-card resource folder (default: none)\n"
    "  --service-url URL      statistics service base URL, e.g. http://127.0.0.1:8080/netkav/,\n"
    "                         written as BASEURL into DIR/properties.dat before the start\n"
    "Device:\n"
    "  --size WxH             physical screen size (default 480x320)\n"
    "  --locale TEXT          (default en)\n"
    "  --language TEXT        (default English)\n"
    "  --device-id TEXT       (default desktop-host-0001)\n"
    "  --version A.B.C        application version (default 1.0.0)\n"
    "  --platform-version T   (default 4)\n"
    "  --audio-period N       sample frames per audio buffer (default 2048)\n"
    "  --debug                module logging on (also KAVJNI_DEBUG=1)\n"
    "GL surface:\n"
    "  --color-depth 565|888|444  (default 565; 8888 when no such config exists)\n"
    "  --depth-bits N         (default 16)\n"
    "  --stencil-bits N       (default 0)\n"
    "Running:\n"
    "  --window               an X11 window (needs DISPLAY), real time until closed;\n"
    "                         refused (status 2) when no X display can be opened\n"
    "  --frames N             frames to run (headless default 100; a window runs until closed)\n"
    "  --step-ms MS           module time per headless frame; a window's frame period (default 33)\n"
    "  --script FILE          input replay: lines 'at <ms> <action> [args]' with the actions\n"
    "                         tap X Y, press X Y, drag X Y, release X Y, key N, keyup N,\n"
    "                         focus-lost, focus-gained, pause, accel X Y Z (16.16), shot NAME\n"
    "  --shots DIR            folder for screenshots, created if missing\n"
    "  --shot-every N         also save frame-NNNNNN.png every Nth frame\n"
    "  --audio FILE.wav       write the module's audio output as a WAV file\n"
    "  --movie-ms MS          how long a requested movie plays, in module time (default 3000)\n"
    "  --trace                print every callback of the module on stderr (and each monkey event)\n"
    "Soak runs:\n"
    "  --monkey SEED          random taps, drags, keys, tilts, focus losses, pauses and audio\n"
    "                         requests, chosen by SEED (0 to 2^63-1), after 30 quiet frames;\n"
    "                         prints the events sent and the heap at the end\n"
    "  --focus-check          (with --monkey) compare the first frame after each focus gain with\n"
    "                         the last frame before the loss\n"
    "  --heap-every N         print the heap in use every Nth frame\n"
    "  --help                 this text\n"
    "\n"
    "Window keys: arrows, Enter (centre), Escape/Backspace (back), A-Z, 0-9, F1 (menu).\n"
    "Exit status: 0 after a clean run; 1 when the module or the GL context cannot be set up;\n"
    "2 for a bad command line or script, or --window without a display; 3 when JNILink_init\n"
    "fails; 4 when --focus-check found a frame that differs; otherwise the low byte of a\n"
    "non-zero JNILink_destroy result (never 0).\n";

// Accepts a whole decimal number between minimum and maximum, both included, and leaves out
// untouched on failure. A lone "-" passes the first-character test but converts nothing, so end ==
// begin refuses it; a leading "+" is refused at once.
bool ParseInt64(const std::string& text, int64_t minimum, int64_t maximum, int64_t& out) {
    if (text.empty()) return false;
    const char* begin = text.c_str();
    // strtoll alone would skip leading blanks and accept "12abc" partly.
    if (!(begin[0] == '-' || (begin[0] >= '0' && begin[0] <= '9'))) return false;
    char* end = nullptr;
    // strtoll reports overflow only through errno and does not clear it on success, so a value
    // left by an earlier call would look like a failure here.
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    if (errno != 0 || end == begin || *end != '\0') return false;
    if (value < minimum || value > maximum) return false;
    out = value;
    return true;
}

// The limits are ints, so a value that passes them fits the cast without loss.
bool ParseInt(const std::string& text, int minimum, int maximum, int& out) {
    int64_t value = 0;
    if (!ParseInt64(text, minimum, maximum, value)) return false;
    out = static_cast<int>(value);
    return true;
}

// Splits at the first 'x': "480x320" gives "480" and "320". A second 'x' stays in the height text,
// as in "480x320x2", and is refused there as trailing characters. An empty side fails too, because
// ParseInt64 refuses empty text.
bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    // Bounded so that a pbuffer and its screenshot stay addressable.
    return ParseInt(text.substr(0, x), 1, 16384, width) &&
           ParseInt(text.substr(x + 1), 1, 16384, height);
}

// Needs exactly two dots with text around each. For "1.10.0" the dots are at 1 and 4, so the parts
// are "1", "10" and "0". The parts stay text and are not checked for digits. Nothing is stored
// until all three have passed, so a refused version leaves the earlier one in place.
bool ParseVersion(const std::string& text, CHostOptions& options) {
    const size_t a = text.find('.');
    if (a == std::string::npos) return false;
    const size_t b = text.find('.', a + 1);
    if (b == std::string::npos || text.find('.', b + 1) != std::string::npos) return false;
    const std::string major = text.substr(0, a);
    const std::string minor = text.substr(a + 1, b - a - 1);
    const std::string micro = text.substr(b + 1);
    if (major.empty() || minor.empty() || micro.empty()) return false;
    options.versionMajor = major;
    options.versionMinor = minor;
    options.versionMicro = micro;
    return true;
}

}  // namespace

const char* HostUsage() { return kUsage; }

// Starts at argv[1], since argv[0] is the program. The first problem ends the parse with its
// message in error; when an option is repeated, the last value wins.
EHostParse ParseHostOptions(int argc, const char* const* argv, CHostOptions& options,
                            std::string& error) {
    // Remembers that an offset or length was typed. The values cannot tell: "--pack-offset 0"
    // leaves packOffset equal to its default, yet still needs --pack.
    bool packPlaceGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::string value;
        bool hasInlineValue = false;
        const size_t eq = name.find('=');
        // Only the first '=' splits, so "--device-id=a=b" gives the value "a=b". An argument
        // without the leading "--" is kept whole and ends up reported as unknown.
        if (name.compare(0, 2, "--") == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasInlineValue = true;
        }

        // For options that are switched on by their presence: "--debug=1" is an error, and there
        // is no form that switches one off again.
        const auto flag = [&](bool& target) {
            if (hasInlineValue) {
                error = name + " takes no value";
                return false;
            }
            target = true;
            return true;
        };
        // Takes the inline value or else the next argument, whatever it looks like: in "--frames
        // --trace" the text "--trace" becomes the value, which ParseInt then refuses. Since i is
        // captured by reference, ++i also keeps the loop from reading the value as an option.
        // Testing hasInlineValue instead of an empty value lets "--sdcard=" pass an empty text.
        const auto takeValue = [&]() {
            if (hasInlineValue) return true;
            if (i + 1 >= argc) {
                error = name + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        // Builds the message and returns Error, so that a failed check below can report and leave
        // in one statement.
        const auto bad = [&](const char* what) {
            error = "bad value '" + value + "' for " + name + " (" + what + ")";
            return EHostParse::Error;
        };

        // Returns at once, so arguments after --help are not looked at, while a mistake before it
        // is still reported as an error.
        if (name == "--help" || name == "-h") return EHostParse::Help;
        if (name == "--debug") {
            if (!flag(options.debug)) return EHostParse::Error;
        } else if (name == "--window") {
            if (!flag(options.window)) return EHostParse::Error;
        } else if (name == "--trace") {
            if (!flag(options.trace)) return EHostParse::Error;
        } else if (name == "--focus-check") {
            if (!flag(options.focusCheck)) return EHostParse::Error;
        } else {
            // Each name here needs a branch in the chain below, and the other way round: a name
            // without a branch would swallow its value silently, and a branch without a name could
            // not be reached. Looking the name up before taking a value makes a mistyped last
            // option "unknown" instead of "needs a value".
            static const char* const kWithValue[] = {
                "--lib",      "--pack",           "--pack-offset",  "--pack-length", "--data",
                "--sdcard",   "--service-url", "--size",           "--locale",       "--language",    "--device-id",
                "--version",  "--platform-version", "--audio-period", "--frames",    "--step-ms",
                "--script",   "--shots",          "--shot-every",   "--audio",       "--movie-ms",
                "--color-depth", "--depth-bits",  "--stencil-bits", "--monkey", "--heap-every"};
            bool known = false;
            for (const char* candidate : kWithValue) known = known || name == candidate;
            if (!known) {
                error = "unknown option '" + name + "'";
                return EHostParse::Error;
            }
            if (!takeValue()) return EHostParse::Error;

            if (name == "--lib") {
                options.libPath = value;
            } else if (name == "--pack") {
                options.packPath = value;
            } else if (name == "--pack-offset") {
                if (!ParseInt64(value, 0, INT32_MAX, options.packOffset)) return bad("0 to 2^31-1");
                packPlaceGiven = true;
            } else if (name == "--pack-length") {
                // The minimum of 0 keeps the default of -1, the rest of the file, out of reach of
                // the command line; leaving the option out is how to ask for it.
                if (!ParseInt64(value, 0, INT32_MAX, options.packLength)) return bad("0 to 2^31-1");
                packPlaceGiven = true;
            } else if (name == "--data") {
                options.dataDir = value;
            } else if (name == "--sdcard") {
                options.sdcardDir = value;
            } else if (name == "--service-url") {
                // One properties line: a line break would add lines of its own.
                if (value.empty() || value.find_first_of("\r\n") != std::string::npos)
                    return bad("a URL on one line");
                options.serviceUrl = value;
            } else if (name == "--size") {
                if (!ParseSize(value, options.width, options.height)) return bad("WxH, 1 to 16384");
            } else if (name == "--locale") {
                options.locale = value;
            } else if (name == "--language") {
                options.language = value;
            } else if (name == "--device-id") {
                options.deviceId = value;
            } else if (name == "--version") {
                if (!ParseVersion(value, options)) return bad("A.B.C");
            } else if (name == "--platform-version") {
                options.platformVersion = value;
            } else if (name == "--audio-period") {
                if (!ParseInt(value, 1, 1 << 20, options.audioPeriod)) return bad("1 to 1048576");
            } else if (name == "--frames") {
                // 0 is a valid count and differs from the default of -1, which means that no count
                // was given.
                if (!ParseInt(value, 0, INT32_MAX, options.frames)) return bad("0 or more");
            } else if (name == "--step-ms") {
                if (!ParseInt(value, 0, 1000000, options.stepMs)) return bad("0 to 1000000");
            } else if (name == "--script") {
                options.scriptPath = value;
            } else if (name == "--shots") {
                options.shotsDir = value;
            } else if (name == "--shot-every") {
                // Starting at 1 keeps 0 free to mean that no periodic screenshots are wanted,
                // which the check after the loop relies on.
                if (!ParseInt(value, 1, INT32_MAX, options.shotEvery)) return bad("1 or more");
            } else if (name == "--audio") {
                options.audioPath = value;
            } else if (name == "--monkey") {
                // Seeds start at 0 so that -1 can stand for no random input; the --focus-check
                // test below depends on that.
                if (!ParseInt64(value, 0, INT64_MAX, options.monkeySeed)) return bad("0 to 2^63-1");
            } else if (name == "--heap-every") {
                if (!ParseInt(value, 1, INT32_MAX, options.heapEvery)) return bad("1 or more");
            } else if (name == "--movie-ms") {
                if (!ParseInt(value, 0, INT32_MAX, options.movieMs)) return bad("0 or more");
            } else if (name == "--color-depth") {
                // ParseInt stores the number first and the comparisons then read it back; the ||
                // skips them when parsing failed. A number such as 16 is therefore already in
                // options when it is refused.
                if (!ParseInt(value, 0, INT32_MAX, options.colorDepth) ||
                    (options.colorDepth != 565 && options.colorDepth != 888 &&
                     options.colorDepth != 444))
                    return bad("565, 888 or 444");
            } else if (name == "--depth-bits") {
                if (!ParseInt(value, 0, 32, options.depthBits)) return bad("0 to 32");
            } else if (name == "--stencil-bits") {
                if (!ParseInt(value, 0, 32, options.stencilBits)) return bad("0 to 32");
            }
        }
    }

    // These checks run after the loop so that "--pack-offset 10 --pack FILE" is as good as the
    // reverse order.
    if (packPlaceGiven && options.packPath.empty()) {
        error = "--pack-offset and --pack-length need --pack";
        return EHostParse::Error;
    }
    // The default folder is not empty, so this catches an explicitly empty value such as
    // "--data=".
    if (options.dataDir.empty()) {
        error = "--data needs a folder";
        return EHostParse::Error;
    }
    if (options.focusCheck && options.monkeySeed < 0) {
        error = "--focus-check needs --monkey SEED";
        return EHostParse::Error;
    }
    if (options.shotEvery > 0 && options.shotsDir.empty()) {
        error = "--shot-every needs --shots DIR";
        return EHostParse::Error;
    }
    return EHostParse::Run;
}
