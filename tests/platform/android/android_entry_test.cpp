// Drives the module through its exported entry points, with callback doubles
// standing in for the host and a listener recording what the application receives.
#include "game/CGameApp.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/CEvent.h"
#include "platform/core/CEventListener.h"
#include "platform/core/CHandleFactory.h"
#include "platform/core/ICCore.h"
#include "platform/media/ICMediaPlayer.h"
#include "platform/android/CMediaPlayer_Android.h"
#include "platform/android/CFileMgr_Android.h"
#include "platform/android/CFile_Android.h"
#include "platform/android/kavjni.h"
#include "platform/android/kavjni_globals.h"

#include "platform/resource/CResourceManager.h"
#include "support/GlContext.h"
#include "support/HostDoubles.h"
#include "support/ModulePack.h"
#include "support/TempDir.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// --- host doubles ---

struct HostCalls {
    // Counts the destroy callbacks and keeps the requested URLs. The callbacks are plain functions
    // without a context argument, so the record has to be a global.
    int destroy = 0;
    std::vector<std::string> urls;
} g_host;

void OnDestroy() { ++g_host.destroy; }
void OnPlatformRequest(const char* url, int length) { g_host.urls.emplace_back(url, static_cast<size_t>(length)); }

// The record is replaced before the callbacks go in, so each test counts from zero.
void InstallHost() {
    g_host = HostCalls();
    InstallHostDoubles(OnDestroy, OnPlatformRequest);
}

// --- what the application receives ---

struct Received {
    uint32_t id;
    uint32_t param1;
    uint32_t param2;
};

// Register gets no element count, so the trailing 0 ends the list. An event id missing here would
// not show up in the expected sequences below.
const uint32_t kSystemEvents[] = {
    EVENT_APP_START,     EVENT_APP_STOP,         EVENT_REFRESH,          EVENT_FOCUS_GAINED,
    EVENT_FOCUS_LOST,    EVENT_IN_GAME_PAUSE,    EVENT_POINTER_PRESSED,  EVENT_POINTER_DRAGGED,
    EVENT_POINTER_RELEASED, EVENT_KEY_PRESSED,   EVENT_KEY_RELEASED,     EVENT_ACCELEROMETER,
    0,
};

// Keeps the events in the order of delivery. The listener holds a raw pointer to this object, so a
// Recorder must stay at one address while registered; the fixture keeps it on the heap for that
// reason.
class Recorder {
public:
    Recorder() : m_listener(CHandleFactory::GetNameHandle("Recorder"), this, &Recorder::OnEvent) {
        // Registration waits for the constructor body: m_events and m_exitOn are declared after
        // m_listener, so they are not yet initialised while the listener is being built.
        m_registered = m_listener.Register(kSystemEvents, CEventListener::DefaultPriority) != 0;
    }

    bool registered() const { return m_registered; }
    // Swapping hands over the events and leaves the list empty, so each call returns just what
    // arrived since the one before.
    std::vector<Received> take() {
        std::vector<Received> out;
        out.swap(m_events);
        return out;
    }
    // Requests the exit while handling the next event with this id.
    void exitOn(uint32_t id) { m_exitOn = id; }

private:
    // Static because the listener takes a plain function; the Recorder comes back through the
    // context pointer given at construction.
    static unsigned char OnEvent(CEvent* event, CEventListener* listener) {
        Recorder* self = static_cast<Recorder*>(listener->m_pContext);
        self->m_events.push_back({event->m_eventId, static_cast<uint32_t>(CMessage::GetEventParameter(event, 0)),
                                  static_cast<uint32_t>(CMessage::GetEventParameter(event, 1))});
        // The event is recorded before the exit is requested, so it is in the list either way.
        // m_exitOn stays set, so a second event with the same id requests the exit again; m_pCore
        // is tested because it is null once the application has gone.
        if (self->m_exitOn != 0 && event->m_eventId == self->m_exitOn && CApplet::m_pCore)
            CApplet::m_pCore->ExitApp(ICCore::EXIT_STATUS_OK);
        return 0;
    }

    CEventListener m_listener;
    std::vector<Received> m_events;
    uint32_t m_exitOn = 0;
    bool m_registered = false;
};

std::vector<uint32_t> Ids(const std::vector<Received>& events) {
    std::vector<uint32_t> ids;
    for (const Received& e : events) ids.push_back(e.id);
    return ids;
}

// Lets a test check one kind of event when the full sequence is long, as with the 499 key presses
// of the full queue.
int Count(const std::vector<Received>& events, uint32_t id) {
    int n = 0;
    for (const Received& e : events) n += e.id == id ? 1 : 0;
    return n;
}

// Gives the usual host strings: locale, language, device id, three version parts and the platform
// version. The result is 0 on success and -1 when no resource pack is found.
int Init(int width, int height) {
    return JNILink_init(width, height, 2048, "en", "English", "device-1", "1", "2", "3", "4");
}

// Null before the init and again after an unload, so a test may use the result only while the
// application is running.
CGameApp* App() { return static_cast<CGameApp*>(CApplet::m_pApp); }

// --- fixture ---

class ModuleTest : public ::testing::Test {
protected:
    // The module needs a resource pack to start: a small one in the storage folder,
    // with properties that switch test localisation on.
    static void SetUpTestSuite() {
        // The GL context, the folder and the pack are made once and shared by all tests of the
        // suite; only the module itself is started and destroyed per test.
        s_gl = new GlContext(800, 480);
        s_storage = new TempDir();
        s_storage->write("properties.dat", "# test\nKav-Test-Localisation=true\n");
        // The properties file is written first because the pack is built from it. It is then
        // removed from the folder, so a later read can find the properties only in the pack.
        const std::string packError =
            WriteModulePack(*s_storage, "resource 0x03000347 text/plain zlib file=properties.dat\n");
        ASSERT_TRUE(packError.empty()) << packError;
        // The data folder holds no properties of its own: they come from the pack.
        std::remove(s_storage->file("properties.dat").c_str());
    }
    static void TearDownTestSuite() {
        delete s_gl;
        s_gl = nullptr;
        delete s_storage;
        s_storage = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(s_gl->ok());
        // The storage path is a static of the module that some tests point elsewhere, so it is set
        // again before each test, as are the callbacks.
        InstallHost();
        UseStorage(s_storage->path());
    }

    static void UseStorage(const std::string& path) {
        JNILink_initStoreDirPath(path.c_str(), static_cast<int>(path.size()));
    }

    // The recorder goes before the module it listens to. Tests that destroyed the module
    // themselves leave pApplet null, and the second destroy is skipped.
    void TearDown() override {
        m_recorder.reset();
        if (pApplet) JNILink_destroy();
    }

    // Starts the module and registers the recorder; the first frame is left to the test.
    void Start(int width = 800, int height = 480) {
        // The recorder can register only once the init has built the event system, yet must exist
        // before the first frame, or the start event would be missed.
        ASSERT_EQ(Init(width, height), 0);
        m_recorder.reset(new Recorder());
        ASSERT_TRUE(m_recorder->registered());
    }

    // Starts the module and runs its first frame, so the start event is out of the way.
    void StartAndSettle() {
        Start();
        // This frame also delivers its own refresh; taking the list here drops both events, so the
        // next Frame returns only what the test caused plus that frame's refresh.
        ASSERT_EQ(JNILink_tickAndDraw(0), 0);
        m_recorder->take();
    }

    // Runs one frame, which moves the module clock on by elapsedMs. With the default of 0 the
    // queue is delivered while the clock stands still, so no accelerometer sample falls due in
    // tests that are not about it.
    std::vector<Received> Frame(int elapsedMs = 0) {
        EXPECT_EQ(JNILink_tickAndDraw(elapsedMs), 0);
        return m_recorder->take();
    }

    static GlContext* s_gl;
    static TempDir* s_storage;
    std::unique_ptr<Recorder> m_recorder;
};

GlContext* ModuleTest::s_gl = nullptr;
TempDir* ModuleTest::s_storage = nullptr;

TEST_F(ModuleTest, StartNeedsTheResourcePack) {
    // An empty folder stands for an installation without a pack, so the init gives -1.
    TempDir empty;
    UseStorage(empty.path());
    EXPECT_EQ(Init(480, 320), -1);
    // The applet exists after a failed start; destroying it frees what was built.
    EXPECT_EQ(JNILink_destroy(), 0);

    UseStorage(s_storage->path());
    ASSERT_EQ(Init(480, 320), 0);
    ASSERT_NE(App()->m_pResourceManager, nullptr);
    // Still false after the init: the flag turns true only when the frame below delivers the start
    // event.
    EXPECT_FALSE(App()->m_pResourceManager->GetTestLocalisation());
    // The properties are read on the start event, delivered by the first frame.
    ASSERT_EQ(JNILink_tickAndDraw(0), 0);
    EXPECT_TRUE(App()->m_pResourceManager->GetTestLocalisation());
    EXPECT_EQ(JNILink_destroy(), 0);
}

TEST_F(ModuleTest, ScaleFactorsPerAxis) {
    struct Row {
        int width, height;
        int logicalWidth, logicalHeight;
        // Up is real size over logical size and down is the inverse, both times 65536 and
        // truncated. For 800x480 on 480x320: 800/480 gives 109226.67, kept as 109226; 480/320
        // gives 98304; 480/800 gives 39321.6, kept as 39321; 320/480 gives 43690.67, kept as
        // 43690.
        int upX, upY, downX, downY;
    };
    const int one = 0x10000;
    const Row rows[] = {
        // A short side of 320 shows the logical screen 1:1, whatever the long side.
        {480, 320, 480, 320, one, one, one, one},
        {320, 480, 320, 480, one, one, one, one},
        {533, 320, 480, 320, one, one, one, one},
        // Otherwise each axis has its own truncated 16.16 quotient.
        {800, 480, 480, 320, 109226, 98304, 39321, 43690},
        {480, 800, 320, 480, 98304, 109226, 43690, 39321},
        {854, 480, 480, 320, 116599, 98304, 36835, 43690},
        // A square surface is portrait.
        {600, 600, 320, 480, 122880, 81920, 34952, 52428},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.width) + "x" + std::to_string(r.height));
        // The sizes and factors are worked out by the init, so each row needs its own start and
        // destroy.
        ASSERT_EQ(Init(r.width, r.height), 0);
        EXPECT_EQ(pApplet->GetWidth(), r.logicalWidth);
        EXPECT_EQ(pApplet->GetHeight(), r.logicalHeight);
        // The comparison is strict, so 600x600 gives 0 and the portrait screen of 320x480.
        EXPECT_EQ(KAVJNI_LANDSCAPE, r.height < r.width ? 1 : 0);
        EXPECT_EQ(__kavjni_real_width, r.width);
        EXPECT_EQ(__kavjni_real_height, r.height);
        EXPECT_EQ(__kavjni_upscale_factor_x, r.upX);
        EXPECT_EQ(__kavjni_upscale_factor_y, r.upY);
        EXPECT_EQ(__kavjni_downscale_factor_x, r.downX);
        EXPECT_EQ(__kavjni_downscale_factor_y, r.downY);
        EXPECT_EQ(JNILink_destroy(), 0);
    }
}

TEST_F(ModuleTest, TouchesAreScaledToLogicalPixelsAndPacked) {
    StartAndSettle();
    struct Row {
        void (*entry)(int, int);
        uint32_t id;
        int x, y;
        int logicalX, logicalY;
    };
    // Each axis is multiplied by its down factor and shifted right by 16. For 799: 799 * 39321 =
    // 31417479, and shifted that is 479. For -10: -393210 shifted is -6, where a division would
    // give -5. For 65636 the low 16 bits are 100, which scales to 59.
    const Row rows[] = {
        // The far corner of an 800x480 surface stays inside the 480x320 screen.
        {JNILink_pointerPressed, EVENT_POINTER_PRESSED, 799, 479, 479, 319},
        {JNILink_pointerDragged, EVENT_POINTER_DRAGGED, 0, 0, 0, 0},
        {JNILink_pointerDragged, EVENT_POINTER_DRAGGED, 400, 240, 239, 159},
        // Left of the screen: the product is shifted arithmetically (toward minus infinity).
        {JNILink_pointerReleased, EVENT_POINTER_RELEASED, -10, 5, -6, 3},
        // Coordinates are taken as signed 16-bit values.
        {JNILink_pointerPressed, EVENT_POINTER_PRESSED, 65536 + 100, 5, 59, 3},
    };
    // The entry points only queue. Nothing reaches the recorder until the frame below, which
    // delivers the touches in the order of the calls.
    for (const Row& r : rows) r.entry(r.x, r.y);
    const std::vector<Received> got = Frame();
    ASSERT_EQ(got.size(), std::size(rows) + 1);  // and the frame's refresh
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].id, rows[i].id);
        EXPECT_EQ(got[i].param1, 0u);
        // Y fills the upper half and X the lower. X is masked because a negative one would
        // otherwise spread its sign bits over Y: X = -6 and Y = 3 pack to 0x0003FFFA.
        EXPECT_EQ(got[i].param2,
                  (static_cast<uint32_t>(rows[i].logicalY) << 16) | (static_cast<uint32_t>(rows[i].logicalX) & 0xFFFF));
    }
    EXPECT_EQ(got.back().id, EVENT_REFRESH);
}

TEST_F(ModuleTest, KeysWithARowAreQueuedAsFrameworkCodes) {
    StartAndSettle();
    // Code 25 is dropped on press and on release alike, so five calls leave three events. Code 29
    // becomes 97 ('a') and 82 becomes 128, carried in param1 with param2 zero.
    JNILink_keyPressed(25);  // volume: no row
    JNILink_keyPressed(29);
    JNILink_keyReleased(25);
    JNILink_keyReleased(29);
    JNILink_keyPressed(82);
    const std::vector<Received> got = Frame();
    ASSERT_EQ(Ids(got), (std::vector<uint32_t>{EVENT_KEY_PRESSED, EVENT_KEY_RELEASED, EVENT_KEY_PRESSED,
                                               EVENT_REFRESH}));
    EXPECT_EQ(got[0].param1, 97u);
    EXPECT_EQ(got[0].param2, 0u);
    EXPECT_EQ(got[1].param1, 97u);
    EXPECT_EQ(got[2].param1, 128u);
}

TEST_F(ModuleTest, WithoutAnAppletTheFrameOnlyAdvancesTheClockAndClears) {
    ASSERT_EQ(pApplet, nullptr);
    __kavjni_uptimeMS = 100;
    // The surface is painted red first, so the opaque black pixel read afterwards (0x000000FF,
    // alpha in the low byte) can only come from the frame's own clear.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // -505 is the answer when there is no applet, but the clock still advances, here from 100 to
    // 116.
    EXPECT_EQ(JNILink_tickAndDraw(16), -505);
    EXPECT_EQ(__kavjni_uptimeMS, 116);
    EXPECT_EQ(s_gl->pixel(400, 240), 0x000000FFu);

    // Input and focus reports without an applet are ignored.
    JNILink_pointerPressed(1, 1);
    JNILink_keyPressed(29);
    JNILink_reportAccelerometerPosition(1, 2, 3);
    JNILink_systemEvent(1);
    JNILink_requestAudioData();
    EXPECT_EQ(JNILink_destroy(), -505);
}

TEST_F(ModuleTest, TheFrameSetsTheViewportClearsAndRenders) {
    Start();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // An odd scissor box that no render would choose, so a changed box later shows that a render
    // took place.
    glScissor(1, 2, 3, 4);
    ASSERT_EQ(JNILink_tickAndDraw(16), 0);
    GLint box[4] = {};
    glGetIntegerv(GL_VIEWPORT, box);
    EXPECT_EQ(box[2], 800);
    EXPECT_EQ(box[3], 480);
    // The start event cleared the device's buffers after the frame's own blue
    // clear, and the intro's first screen (the logo's black) drew over them.
    EXPECT_EQ(s_gl->pixel(10, 10) & 0xFFFFFF00u, 0x00000000u);
    EXPECT_EQ(s_gl->pixel(799, 479) & 0xFFFFFF00u, 0x00000000u);
    // The start event started the executor, so the first frame already rendered;
    // the render leaves the scissor on the render target's (logical) size.
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 0);
    EXPECT_EQ(box[2], 480);
    EXPECT_EQ(box[3], 320);
    EXPECT_EQ(App()->GetUpdateCount(), 1);
    EXPECT_EQ(App()->GetRenderCount(), 1);
}

TEST_F(ModuleTest, DestroyTwiceGives505TheSecondTime) {
    Start();
    // The recorder is released first because the test destroys the module itself, ahead of
    // TearDown.
    m_recorder.reset();
    EXPECT_EQ(JNILink_destroy(), 0);
    EXPECT_EQ(pApplet, nullptr);
    EXPECT_EQ(CApplet::m_pApp, nullptr);
    EXPECT_EQ(CApplet::m_pCore, nullptr);
    EXPECT_EQ(JNILink_destroy(), -505);
    EXPECT_EQ(JNILink_tickAndDraw(16), -505);
}

TEST_F(ModuleTest, FirstFrameDeliversTheStartThenInputThenSampleThenRefresh) {
    Start();
    JNILink_pointerPressed(10, 10);
    JNILink_keyPressed(23);
    JNILink_reportAccelerometerPosition(1, 2, 3);
    // The 20 ms are needed: with a shorter frame no accelerometer sample would be due. The start
    // comes out ahead of input reported before the frame, and the sample follows the queued input
    // although it was reported before the frame too.
    const std::vector<Received> got = Frame(20);
    EXPECT_EQ(Ids(got), (std::vector<uint32_t>{EVENT_APP_START, EVENT_POINTER_PRESSED, EVENT_KEY_PRESSED,
                                               EVENT_ACCELEROMETER, EVENT_REFRESH}));
}

TEST_F(ModuleTest, AFullQueueKeepsFourHundredNinetyNineEventsAndLosesTheRefresh) {
    StartAndSettle();
    // The queue has 500 slots and holds at most 499 events. The 500th key press is dropped, and so
    // is the refresh, which the frame queues behind the keys.
    for (int i = 0; i < 500; ++i) JNILink_keyPressed(29);
    std::vector<Received> got = Frame();
    EXPECT_EQ(got.size(), 499u);
    EXPECT_EQ(Count(got, EVENT_KEY_PRESSED), 499);
    EXPECT_EQ(Count(got, EVENT_REFRESH), 0);
    // The queue is empty again for the next frame.
    got = Frame();
    EXPECT_EQ(Ids(got), (std::vector<uint32_t>{EVENT_REFRESH}));
}

TEST_F(ModuleTest, FocusLostTwiceThenGained) {
    StartAndSettle();
    // System event 1 reports the focus as lost, 2 as gained, and 6 asks for an in-game pause. The
    // loss sets the texture flag at once, without waiting for a frame.
    JNILink_systemEvent(1);
    EXPECT_EQ(__kavjni_gl_textures_need_reloading, 1);
    // A repeated loss queues nothing, so the frame delivers a single focus-lost event.
    JNILink_systemEvent(1);
    JNILink_systemEvent(6);  // an in-game pause without focus queues nothing
    std::vector<Received> got = Frame(16);
    EXPECT_EQ(Ids(got), (std::vector<uint32_t>{EVENT_FOCUS_LOST, EVENT_REFRESH}));

    // Suspended: frames neither update nor render.
    const int updates = App()->GetUpdateCount();
    // The counts are read after the frame that delivered the loss, so they are the baseline for
    // the suspended frame and for the resume.
    const int renders = App()->GetRenderCount();
    Frame(16);
    EXPECT_EQ(App()->GetUpdateCount(), updates);
    EXPECT_EQ(App()->GetRenderCount(), renders);

    JNILink_systemEvent(2);
    got = Frame(16);
    EXPECT_EQ(Ids(got), (std::vector<uint32_t>{EVENT_FOCUS_GAINED, EVENT_REFRESH}));
    // The first frame after the resume renders without updating.
    EXPECT_EQ(App()->GetUpdateCount(), updates);
    EXPECT_EQ(App()->GetRenderCount(), renders + 1);
    // The second frame after the resume updates again, so the pause costs exactly one update once
    // the focus is back.
    Frame(16);
    EXPECT_EQ(App()->GetUpdateCount(), updates + 1);
    // Only a new start clears the texture flag.
    EXPECT_EQ(__kavjni_gl_textures_need_reloading, 1);
}

TEST_F(ModuleTest, FocusGainedWhileFocusedRefreshesAndAPauseIsQueued) {
    StartAndSettle();
    // With the focus already held, a gain is queued as a refresh instead of a focus event. The
    // expected list therefore has two refreshes: this one before the pause and the frame's own at
    // the end.
    JNILink_systemEvent(2);
    JNILink_systemEvent(6);
    JNILink_systemEvent(3);  // not a system event type
    EXPECT_EQ(Ids(Frame()), (std::vector<uint32_t>{EVENT_REFRESH, EVENT_IN_GAME_PAUSE, EVENT_REFRESH}));
    EXPECT_EQ(__kavjni_gl_textures_need_reloading, 0);
}

TEST_F(ModuleTest, AccelerometerIsSampledAtMostEveryTwentyMsWithTheLatestAxes) {
    StartAndSettle();
    std::vector<Received> samples;
    // With 5 ms per frame a sample falls due at each fourth one, so 20 frames give 5 samples. The
    // frame number is pushed as Y and its negative as Z, so each sample shows which push it took.
    for (int frame = 1; frame <= 20; ++frame) {  // 100 ms in frames of 5 ms
        JNILink_reportAccelerometerPosition(-65536, frame, -frame);
        for (const Received& e : Frame(5))
            if (e.id == EVENT_ACCELEROMETER) samples.push_back(e);
    }
    ASSERT_EQ(samples.size(), 5u);
    for (size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(i);
        const int frame = static_cast<int>(4 * (i + 1));  // the frames at 20, 40, ... ms
        // The 64-bit sample is split over the two parameters, low half in param1. For frame 4,
        // param1 is 0x1F0000 for X plus 4 << 21, together 0x9F0000; param2 holds Z, the low 21
        // bits of -4 moved up by 10, which is 0x7FFFF000.
        const uint64_t expected = CApplet::PackAccelerometerSample(-65536, frame, -frame);
        EXPECT_EQ(samples[i].param1 & 0x1FFFFFu, 0x1F0000u);
        EXPECT_EQ(samples[i].param1, static_cast<uint32_t>(expected));
        EXPECT_EQ(samples[i].param2, static_cast<uint32_t>(expected >> 32));
    }
}

TEST_F(ModuleTest, LaunchUrlWithExitUnloadsAtTheEndOfTheFrameAndCallsDestroy) {
    StartAndSettle();
    // The second argument asks for an exit as well. The URL reaches the host within the call,
    // while the destroy callback waits for the end of the next frame.
    EXPECT_EQ(CApplet::m_pCore->LaunchURL("http://example.org", 1), 1);
    ASSERT_EQ(g_host.urls, (std::vector<std::string>{"http://example.org"}));
    EXPECT_EQ(g_host.destroy, 0);

    // The frame still runs in full before the unload.
    EXPECT_EQ(Ids(Frame()), (std::vector<uint32_t>{EVENT_REFRESH}));
    EXPECT_EQ(g_host.destroy, 1);
    EXPECT_EQ(CApplet::m_pApp, nullptr);
    EXPECT_EQ(CApplet::m_pCore, nullptr);

    // The module idles until the host destroys it; the second unload finds nothing.
    EXPECT_EQ(JNILink_tickAndDraw(16), 0);
    EXPECT_EQ(g_host.destroy, 1);
    m_recorder.reset();
    // The unload did not replace the host's destroy: it still finds the applet and returns 0.
    EXPECT_EQ(JNILink_destroy(), 0);
}

TEST_F(ModuleTest, ExitRequestedDuringAnEventTakesEffectAfterThatFrame) {
    StartAndSettle();
    // Both key events below match this id, so the exit is requested twice in one frame, yet the
    // destroy callback runs once.
    m_recorder->exitOn(EVENT_KEY_PRESSED);
    JNILink_keyPressed(29);
    JNILink_keyPressed(30);
    glScissor(1, 2, 3, 4);
    EXPECT_EQ(JNILink_tickAndDraw(16), 0);
    // Every queued event was still delivered and the frame rendered (its render
    // sets the scissor box) before the application went.
    EXPECT_EQ(Ids(m_recorder->take()),
              (std::vector<uint32_t>{EVENT_KEY_PRESSED, EVENT_KEY_PRESSED, EVENT_REFRESH}));
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[2], 480);
    EXPECT_EQ(g_host.destroy, 1);
    EXPECT_EQ(CApplet::m_pApp, nullptr);
}

TEST_F(ModuleTest, GlAttributeTable) {
    struct Row {
        int color, depth, stencil;
        uint32_t colorCode, depthCode, stencilCode;
    };
    // Colour, depth and stencil are looked up separately, so each row tests three independent
    // codes. A depth or stencil of 0 is accepted and gives code 0.
    const Row rows[] = {
        {444, 16, 8, 0x00075402, 0x005A0102, 0x005F0101},
        {565, 24, 16, 0x00021302, 0x005B0103, 0x00600102},
        {888, 32, 32, 0x000E4404, 0x005C0104, 0x00610104},
        {565, 0, 0, 0x00021302, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.color);
        JNILink_initGLAttributes(r.color, 1, 1, r.depth, r.stencil);
        EXPECT_EQ(CApplet::sm_glColorDepth, r.colorCode);
        EXPECT_EQ(CApplet::sm_glDepthFormat, r.depthCode);
        EXPECT_EQ(CApplet::sm_glStencilFormat, r.stencilCode);
    }

    // Unsupported values keep the previous code and warn; the versions are stored.
    JNILink_initGLAttributes(888, 1, 1, 16, 8);
    JNILink_setJavaGeneratedConstants(0, 1, 0, 0, 0);
    testing::internal::CaptureStderr();
    JNILink_initGLAttributes(666, 2, 0, 24, 8);
    JNILink_initGLAttributes(565, 2, 0, 20, 9);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("E/KavGame: !!!!WARNING!!!! Unsupported color depth passed: 666   GL: 2.0\n"),
              std::string::npos);
    EXPECT_NE(log.find("E/KavGame: Using R5G6B5.\n"), std::string::npos);
    EXPECT_NE(log.find("E/KavGame: !!!!WARNING!!!! Unsupported depth format passed: 20   GL: 2.0\n"),
              std::string::npos);
    EXPECT_NE(log.find("E/KavGame: !!!!WARNING!!!! Unsupported stencil format passed: 9   GL: 2.0\n"),
              std::string::npos);
    EXPECT_EQ(CApplet::sm_glColorDepth, 0x00021302u);
    EXPECT_EQ(CApplet::sm_glDepthFormat, 0x005B0103u);
    EXPECT_EQ(CApplet::sm_glStencilFormat, 0x005F0101u);
    // The version comes from the second and third arguments and is stored even though other values
    // in the same calls were not supported.
    EXPECT_EQ(CApplet::sm_glVersionMajor, 2);
    EXPECT_EQ(CApplet::sm_glVersionMinor, 0);

    CApplet::sm_glStencilFormat = 0x005A0102;
    CApplet::sm_glDepthFormat = 0x005A0102;
    CApplet::sm_glVersionMajor = CApplet::sm_glVersionMinor = 1;
}

TEST_F(ModuleTest, StartIsLoggedOnlyWhileDebugIsOn) {
    // The first run has debug off, so a start, the call after it and a destroy must leave the
    // error stream empty.
    testing::internal::CaptureStderr();
    ASSERT_EQ(Init(800, 480), 0);
    JNILink_javaToNativeFacebook();
    ASSERT_EQ(JNILink_destroy(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // The 1 as second argument turns the debug output on; it has to come before the init, whose
    // lines are checked.
    JNILink_setJavaGeneratedConstants(0, 1, 0, 0, 0);
    testing::internal::CaptureStderr();
    ASSERT_EQ(Init(800, 480), 0);
    JNILink_javaToNativeFacebook();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("E/KavGame: w,h=(800,480) scaledw,h=(480,320) landscape=1 basew,h=(480,320)\n"),
              std::string::npos);
    // The printed factors are the truncated 16.16 values turned back into decimals: 109226 / 65536
    // gives 1.666656, not 1.666667.
    EXPECT_NE(log.find("E/KavGame: upscalexy: (1.666656,1.500000)   downscalexy: (0.599991,0.666656)\n"),
              std::string::npos);
    EXPECT_NE(log.find("E/KavGame: locale: en    language: English    deviceID: device-1    version: 1.2.3    "
                       "platform: 4\n"),
              std::string::npos);
    EXPECT_NE(log.find("E/KavGame: aaa\n"), std::string::npos);
}

TEST_F(ModuleTest, HostStringsAreCutToFit) {
    // Each string is longer than its field in most cases, and each field has its own limit: 9
    // characters for the locale, 49 for the language, 256 for the device id, 2 for a version part
    // and 10 for the platform version.
    ASSERT_EQ(JNILink_init(480, 320, 1024, "en_GB_extra_long", std::string(80, 'L').c_str(),
                           std::string(300, 'd').c_str(), "123", "4", "56", "platform-12345"),
              0);
    EXPECT_STREQ(CApplet::sm_deviceLocale, "en_GB_ext");
    EXPECT_EQ(std::strlen(CApplet::sm_deviceLanguage), 49u);
    EXPECT_EQ(std::strlen(CApplet::sm_deviceID), 256u);
    EXPECT_STREQ(CApplet::sm_versionMajor, "12");
    EXPECT_STREQ(CApplet::sm_versionMinor, "4");
    EXPECT_STREQ(CApplet::sm_versionMicro, "56");
    EXPECT_STREQ(CApplet::sm_platformVersion, "platform-1");
    // The third argument of the init ends up as the media player's notification period.
    EXPECT_EQ(CMediaPlayer_Android::sm_notificationPeriod, 1024);
    ASSERT_EQ(JNILink_destroy(), 0);

    // A host that passes no string leaves the previous one.
    ASSERT_EQ(JNILink_init(480, 320, 2048, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_STREQ(CApplet::sm_deviceLocale, "en_GB_ext");
    ASSERT_EQ(JNILink_destroy(), 0);
    ASSERT_EQ(Init(480, 320), 0);  // put the usual strings back
    EXPECT_STREQ(CApplet::sm_deviceLocale, "en");
}

TEST_F(ModuleTest, PackLocationAndPathsAreStored) {
    // The arguments are length, descriptor and offset, in that order; three different values show
    // up any mix-up.
    JNILink_initFileFixes(1000, 7, 64);
    EXPECT_EQ(CFileMgr_Android::sm_resourceFileDescriptor, 7);
    EXPECT_EQ(CFile_Android::sm_resourceFileOffset, 64);
    EXPECT_EQ(CFile_Android::sm_resourceFileLength, 1000);

    // length bytes are copied, not the whole text.
    JNILink_initStoreDirPath("/data/app/files-and-more", 15);
    EXPECT_STREQ(CFileMgr_Android::sm_wcsResPath, "/data/app/files");
    // A length above the field's limit is cut: of 400 characters 255 are kept.
    const std::string longPath(400, 'p');
    JNILink_initStoreDirPath(longPath.c_str(), static_cast<int>(longPath.size()));
    EXPECT_EQ(std::strlen(CFileMgr_Android::sm_wcsResPath), 255u);

    EXPECT_EQ(CFileMgr_Android::sm_bResFileIsOnSDCard, 0);
    // Giving a card path also switches the flag that says the resource file is on the card.
    JNILink_initSDCardResPath("/sdcard/game", 12);
    EXPECT_STREQ(CFileMgr_Android::sm_SDCardResFilePath, "/sdcard/game");
    EXPECT_EQ(CFileMgr_Android::sm_bResFileIsOnSDCard, 1);

    JNILink_setAdOffsets(0, 50);
    EXPECT_EQ(__kavjni_screen_offset_x, 0);
    EXPECT_EQ(__kavjni_screen_offset_y, 50);

    // All of these are statics that later tests would read. The card flag is cleared directly, and
    // after the path call, because that call can set it.
    JNILink_initFileFixes(0, -1, 0);
    JNILink_initStoreDirPath("", 0);
    JNILink_initSDCardResPath("", 0);
    CFileMgr_Android::sm_bResFileIsOnSDCard = 0;
    JNILink_setAdOffsets(0, 0);
}

TEST_F(ModuleTest, AudioRequestRecreatesAMissingMediaPlayer) {
    Start();
    ASSERT_NE(CApplet::m_pApp->m_pMediaPlayer, nullptr);
    // The destructor clears the cached pointer as well, so the null check below reads no dangling
    // pointer.
    delete CApplet::m_pApp->m_pMediaPlayer;  // leaves the table and the cache
    ASSERT_EQ(CApplet::m_pApp->m_pMediaPlayer, nullptr);
    JNILink_requestAudioData();
    EXPECT_NE(CApplet::m_pApp->m_pMediaPlayer, nullptr);
    // The new player must be in the cache and in the singleton table. The cast matters for the
    // comparison, since the CSingleton part of an object may lie at another address than the
    // object itself.
    EXPECT_EQ(CSingleton::GetFromSingletonTable(SINGLETON_MEDIA_PLAYER),
              static_cast<CSingleton*>(CApplet::m_pApp->m_pMediaPlayer));
}

}  // namespace
