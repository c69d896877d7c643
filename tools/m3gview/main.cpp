// m3gview: looks at one scene file through the engine, without a pack: in a
// window (orbit, zoom and pan with the mouse and keys) or headless, writing
// screenshots of a number of frames.
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tools/m3gview/SceneView.h"
#include "tools/m3gview/ViewerDisplay.h"

namespace {

// Goes to stdout for --help and to stderr through Usage(). The defaults and exit codes it quotes
// are set in main, so the two have to change together.
const char kUsage[] =
    "usage: m3gview [--size WxH] [--step MS] FILE.m3g\n"
    "       m3gview --frames N [--out DIR] [--size WxH] [--step MS] FILE.m3g\n"
    "       m3gview --help\n"
    "Renders a scene file with the engine: with its active camera and lights, or,\n"
    "where it has none, a camera that frames the whole scene and a light from the\n"
    "camera; its animations play (world time advances MS milliseconds a frame,\n"
    "default 40). Images and scenes it refers to are read beside it.\n"
    "Without --frames it opens a window (default 640x480): drag with the left\n"
    "button to orbit, with another button to pan, wheel or +/- to zoom; arrows\n"
    "orbit, shift+arrows pan, r resets the view, c switches between the scene's\n"
    "camera and the viewer's, space pauses, q or Escape quits.\n"
    "--frames N renders N frames headless (no display needed) and writes each as\n"
    "DIR/frame-NNNNNN.png (DIR default: the current folder), naming them on stdout.\n"
    "Exit status: 0 shown or written, 1 the file does not load or a frame cannot\n"
    "be rendered or written, 2 wrong arguments or no display for a window.\n";

// Answers with the exit status for wrong arguments, so that main can end with a plain return of
// this call.
int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// strtol shows failure in three ways and each is tested: no digits at all (end == text),
// characters left over as in "12x", and overflow through errno, which is cleared first because
// strtol leaves it alone on success. Both bounds are inclusive, and out keeps its old value on
// failure.
bool ParseInt(const char* text, long low, long high, long& out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end || errno || v < low || v > high) return false;
    out = v;
    return true;
}

// "640x480" is split at the first x into "640" and "480". Both halves are parsed before either is
// stored, so a bad height, as in "640x", leaves width and height as they were.
bool ParseSize(const char* text, int& width, int& height) {
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    long w = 0, h = 0;
    const std::string first(text, static_cast<size_t>(x - text));
    if (!ParseInt(first.c_str(), 16, 4096, w) || !ParseInt(x + 1, 16, 4096, h)) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // The 0 after rgb.data() is the row stride and means tightly packed rows, so rgb must hold
    // width * height * 3 bytes: 921600 for 640x480.
    const int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
    png_image_free(&image);
    return ok != 0;
}

// The window's input turned into moves of the view.
class Controls : public ViewerInput {
public:
    // Keeps a reference, so the view must outlive the controls; main declares the view first.
    explicit Controls(SceneView& view) : m_view(view) {}
    // Panning goes by fractions of the window height, so the same sweep pans equally at any size:
    // 48 pixels of 480 give 0.1, as do 96 of 960. Orbiting goes by pixels: 100 to the left give
    // +40, as much as eight presses of Left.
    void OnDrag(int dx, int dy, bool pan) override {
        if (pan) m_view.Pan(-static_cast<float>(dx) / m_height, static_cast<float>(dy) / m_height);
        else m_view.Orbit(-0.4f * static_cast<float>(dx), -0.4f * static_cast<float>(dy));
    }
    // Only the sign of steps counts. The two factors are reciprocals, so one step in and one step
    // out cancel.
    void OnZoom(int steps) override { m_view.Zoom(steps > 0 ? 0.85f : 1.0f / 0.85f); }
    void OnKey(const std::string& key) override {
        if (key == "Left") m_view.Orbit(5, 0);
        else if (key == "Right") m_view.Orbit(-5, 0);
        else if (key == "Up") m_view.Orbit(0, 5);
        else if (key == "Down") m_view.Orbit(0, -5);
        else if (key == "ShiftLeft") m_view.Pan(-0.05f, 0);
        else if (key == "ShiftRight") m_view.Pan(0.05f, 0);
        else if (key == "ShiftUp") m_view.Pan(0, 0.05f);
        else if (key == "ShiftDown") m_view.Pan(0, -0.05f);
        else if (key == "r") m_view.ResetView();
        else if (key == "c") m_view.ToggleCamera();
        else if (key == "space") paused = !paused;
    }
    void OnResize(int width, int height) override {
        // Kept at 1 or more because OnDrag divides by it.
        m_height = height > 0 ? height : 1;
        m_view.Resize(width, height);
    }
    // Gives OnDrag its divisor before the first OnResize arrives.
    void SetHeight(int height) { m_height = height > 0 ? height : 1; }
    bool paused = false;

private:
    SceneView& m_view;
    int m_height = 1;
};

}  // namespace

int main(int argc, char** argv) {
    long frames = 0, step = 40;
    int width = 640, height = 480;
    std::string out = ".", file;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that takes a value but comes last fails this test, falls through to the branch
        // for a leading '-' and ends in the usage text.
        const bool hasValue = i + 1 < argc;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--frames" && hasValue) {
            if (!ParseInt(argv[++i], 1, 100000, frames)) {
                std::fprintf(stderr, "m3gview: --frames takes 1 to 100000\n");
                return 2;
            }
        } else if (a == "--step" && hasValue) {
            if (!ParseInt(argv[++i], 0, 100000, step)) {
                std::fprintf(stderr, "m3gview: --step takes 0 to 100000 milliseconds\n");
                return 2;
            }
        } else if (a == "--size" && hasValue) {
            if (!ParseSize(argv[++i], width, height)) {
                std::fprintf(stderr, "m3gview: --size takes WxH, each 16 to 4096\n");
                return 2;
            }
        } else if (a == "--out" && hasValue) {
            out = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else if (file.empty()) {
            file = a;
        } else {
            return Usage();
        }
    }
    if (file.empty() || out.empty()) return Usage();

    ViewerDisplay display;
    std::string error;
    // ParseInt admits no count below 1, so frames is 0 only when --frames was not given.
    const bool headless = frames > 0;
    if (headless) {
        if (!display.OpenHeadless(width, height, error)) {
            std::fprintf(stderr, "m3gview: %s\n", error.c_str());
            return 1;
        }
    } else {
        bool noDisplay = false;
        if (!display.OpenWindow(width, height, "m3gview: " + file, error, noDisplay)) {
            std::fprintf(stderr, "m3gview: %s%s\n", error.c_str(),
                         noDisplay ? " (a window needs a display; --frames N renders without one)" : "");
            return noDisplay ? 2 : 1;
        }
    }

    // Declared after the display, so it is destroyed first.
    SceneView view;
    view.Resize(display.width(), display.height());
    if (!view.Load(file, error)) {
        std::fprintf(stderr, "m3gview: %s\n", error.c_str());
        return 1;
    }

    if (headless) {
        // mkdir makes one level only, so the parents of the folder must exist. A folder that is
        // already there is accepted.
        if (mkdir(out.c_str(), 0755) != 0 && errno != EEXIST) {
            std::fprintf(stderr, "m3gview: cannot make the folder %s: %s\n", out.c_str(), std::strerror(errno));
            return 1;
        }
        for (long k = 0; k < frames; ++k) {
            // The time follows from the frame number and not from a clock, so it does not depend
            // on how long rendering takes: at --step 40, frame 3 shows 120 ms. The largest
            // product, 99999 * 100000, is past int32_t and is held at 0x7FFFFFFF before the cast.
            view.Animate(static_cast<int32_t>(std::min<long>(k * step, 0x7FFFFFFF)));
            if (!view.Render(error)) {
                std::fprintf(stderr, "m3gview: frame %ld: %s\n", k, error.c_str());
                return 1;
            }
            display.Present();
            char name[32];
            std::snprintf(name, sizeof name, "/frame-%06ld.png", k);
            const std::string path = out + name;
            if (!WritePng(path, display.width(), display.height(), display.ReadRgb())) {
                std::fprintf(stderr, "m3gview: cannot write %s\n", path.c_str());
                return 1;
            }
            // Printed only once the file is written, so stdout names finished images even when a
            // later frame fails.
            std::printf("%s\n", path.c_str());
        }
        return 0;
    }

    Controls controls(view);
    controls.SetHeight(display.height());
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    // A double, so that the fractions of a millisecond add up from frame to frame instead of being
    // lost in the cast.
    double worldTime = 0;
    while (display.Pump(controls)) {
        const Clock::time_point now = Clock::now();
        const double elapsed = std::chrono::duration<double, std::milli>(now - last).count();
        // Moves on while paused too; otherwise the whole pause would be added to the world time in
        // the first frame after it.
        last = now;
        // The window's world time runs at --step per 40 ms of real time.
        if (!controls.paused) worldTime += elapsed * static_cast<double>(step) / 40.0;
        // Starts over short of the int32_t limit of 2147483647, which keeps the cast below in
        // range.
        if (worldTime > 2.0e9) worldTime = 0;
        view.Animate(static_cast<int32_t>(worldTime));
        if (!view.Render(error)) {
            std::fprintf(stderr, "m3gview: %s\n", error.c_str());
            return 1;
        }
        display.Present();
        // Gives up the processor between frames, which holds the loop to about 200 frames a second
        // at most.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
}
