#pragma once
// What the tests of the game's screens and widgets stand on: the 2D renderer on a
// real GL context, the platform's media player over a recording host, an
// executor that delivers posted answers, and a pack made by mkpack's builder in a
// temporary folder: the five game fonts made to chosen heights (every character 8
// pixels wide), every front-end image as a plain PNG of the size the widgets lay
// out for, the texts the screens show, the click and the bonus round's summary
// sound, the banks the tests load, and a data folder of its own. The font
// manager, the sound manager and the menu tools are the game's own.
#include "UiTestSupport.h"
#include "support/MediaFixture.h"
#include "support/OpenPack.h"
#include "support/PngFixture.h"
#include "support/Renderer2dFixture.h"
#include "support/TempDir.h"
#include "tools/mkpack/PackBuilder.h"

#include "game/COptionsMgr.h"
#include "game/CRK_MenuTools.h"
#include "game/CRK_SoundManager.h"
#include "platform/android/CFileMgr_Android.h"
#include "platform/core/CEvent.h"
#include "platform/core/CEventListener.h"
#include "platform/media/ICMediaPlayer.h"
#include "ui/CFontMgr.h"
#include "ui/CNode.h"
#include "ui/UIEvents.h"
#include "ui/widgets/CWidget.h"

#include <GLES/gl.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The test's GL surface keeps 5 or 6 bits a channel: one step of a 5-bit channel.
#define EXPECT_COLOUR(actual, expected)                                                                \
    EXPECT_PRED2([](uint32_t a, uint32_t e) { return NearRgb(a, e, 8); }, (actual), (expected))        \
        << "actual " << Hex(actual) << " expected " << Hex(expected)

namespace frontend_test {

struct Image {
    uint32_t id;
    int w, h;
    uint32_t argb;
};

// Colours the pixel tests look for; the images' textures keep 4 bits a channel,
// so each channel repeats its nibble.
constexpr uint32_t kFrameInside = 0xFF22AA44u;
constexpr uint32_t kFrameEdge = 0xFF4466CCu;
constexpr uint32_t kFrameCorner = 0xFFCC4466u;

// Every image the front end names, at the sizes the tests count with.
inline std::vector<Image> Images() {
    std::vector<Image> images = {
        // The big frame: 8 x 8 corners and edges around a 16 x 16 inside.
        {712, 8, 8, kFrameEdge}, {365, 8, 8, kFrameEdge}, {461, 8, 8, kFrameEdge}, {779, 8, 8, kFrameEdge},
        {1317, 8, 8, kFrameCorner}, {531, 8, 8, kFrameCorner}, {792, 8, 8, kFrameCorner}, {1029, 8, 8, kFrameCorner},
        {1204, 16, 16, kFrameInside},
        // The thin border: 4 x 4 pieces.
        {1359, 4, 4, 0xFF808080u}, {1063, 4, 4, 0xFF808080u}, {785, 4, 4, 0xFF808080u}, {412, 4, 4, 0xFF808080u},
        {769, 4, 4, 0xFFA0A0A0u}, {1344, 4, 4, 0xFFA0A0A0u}, {1150, 4, 4, 0xFFA0A0A0u}, {1340, 4, 4, 0xFFA0A0A0u},
        // Button caps and middle, close button, lines, separators.
        {440, 8, 30, 0xFF602010u}, {436, 8, 30, 0xFF602010u}, {580, 8, 30, 0xFF803020u}, {992, 20, 20, 0xFFE0E0E0u},
        {1023, 180, 4, 0xFFB02020u}, {838, 120, 2, 0xFF806040u}, {1197, 100, 10, 0xFFC0A000u},
        {925, 100, 10, 0xFFC0A000u},
        // Red line, badge, regions and difficulties.
        {909, 10, 20, 0xFFA00000u}, {1111, 10, 20, 0xFFA00000u}, {1180, 10, 20, 0xFFC00000u},
        {1345, 100, 150, 0xFF303030u}, {1358, 60, 40, 0xFF305030u}, {1088, 60, 40, 0xFF305030u},
        {1210, 60, 40, 0xFF305030u}, {569, 60, 40, 0xFF305030u}, {1075, 60, 20, 0xFF503030u},
        {1074, 60, 20, 0xFF503030u}, {1073, 60, 20, 0xFF503030u}, {1072, 60, 20, 0xFF503030u},
        // Carousel arrows and lock, selector circles.
        {1224, 20, 30, 0xFFFFFF00u}, {521, 20, 30, 0xFFFFFF00u}, {369, 24, 24, 0xFF00FFFFu},
        {1056, 16, 16, 0xFF404040u}, {684, 16, 16, 0xFFF0F0F0u}, {1201, 12, 12, 0xFF404040u},
        {1331, 12, 12, 0xFFF0F0F0u},
        // The intro's logo and splash, the loading screen's picture, the softkey.
        {530, 160, 60, 0xFFFFFFFFu}, {469, 480, 320, 0xFF2255AAu}, {884, 480, 320, 0xFF112233u},
        {691, 30, 20, 0xFF808080u},
        // The progression screens: the pop-up's pictures of achievements,
        // equipment and weapons, the list's awarded and open marks, the weapon
        // list's pictures.
        {312, 40, 40, 0xFFEE8800u}, {315, 40, 40, 0xFFEE8800u}, {314, 40, 40, 0xFFEE8800u},
        {317, 40, 40, 0xFFEE8800u}, {316, 40, 40, 0xFFEE8800u}, {319, 40, 40, 0xFFEE8800u},
        {318, 40, 40, 0xFFEE8800u}, {310, 40, 40, 0xFFEE8800u}, {309, 40, 40, 0xFF00EE88u},
        {1146, 40, 40, 0xFFEE8800u}, {475, 40, 40, 0xFFEE8800u}, {1195, 40, 40, 0xFFEE8800u},
        {1360, 40, 40, 0xFFEE8800u}, {1318, 40, 40, 0xFF8800EEu}, {459, 40, 40, 0xFF8800EEu},
        {424, 40, 40, 0xFF8800EEu}, {794, 40, 40, 0xFF8800EEu}, {1169, 40, 40, 0xFF8800EEu},
        {372, 120, 40, 0xFF00CCCCu}, {724, 120, 40, 0xFF00CCCCu}, {1342, 120, 40, 0xFF00CCCCu},
        {377, 120, 40, 0xFF00CCCCu}, {373, 120, 40, 0xFF00CCCCu}, {357, 120, 40, 0xFF00CCCCu},
        {524, 120, 40, 0xFF00CCCCu}, {936, 20, 20, 0xFF00FF00u}, {1305, 20, 20, 0xFFFF0000u},
        {1365, 100, 30, 0xFF0066FFu}, {546, 100, 30, 0xFF0066FFu}, {1133, 100, 30, 0xFF0066FFu},
        {877, 100, 30, 0xFF0066FFu}, {1014, 100, 30, 0xFF0066FFu}, {1083, 100, 30, 0xFF0066FFu},
        {734, 100, 30, 0xFF0066FFu}, {275, 100, 30, 0xFF0066FFu}, {1247, 100, 30, 0xFF0066FFu},
        {947, 100, 30, 0xFF0066FFu},
        // The set-ups' game kinds and weapons.
        {1085, 60, 40, 0xFF446688u}, {756, 60, 40, 0xFF664488u}, {1219, 60, 30, 0xFF886644u},
        {337, 60, 30, 0xFF886644u}, {790, 60, 30, 0xFF886644u}, {1213, 60, 30, 0xFF886644u},
        {1218, 60, 30, 0xFF886644u}, {1266, 60, 30, 0xFF886644u}, {640, 60, 30, 0xFF886644u},
        {595, 60, 30, 0xFF886644u}, {1205, 60, 30, 0xFF886644u}, {791, 60, 30, 0xFF886644u},
        // The main menu's icon strip and the images it keeps.
        {699, 114, 40, 0xFFFF00FFu}, {905, 8, 8, 0xFF111111u}, {614, 8, 8, 0xFF111111u},
        {1076, 8, 8, 0xFF111111u}, {1095, 8, 8, 0xFF111111u}, {269, 8, 8, 0xFF111111u},
        // Images of the banks the bank tests load: one of the nearest-filter ids
        // and one of any other.
        {777, 4, 4, 0xFF0000FFu}, {1500, 4, 4, 0xFF00FF00u}};
    return images;
}

// Texts by id.
inline std::vector<std::pair<uint32_t, std::string>> Texts() {
    return {{0x21FF03D7, "OK"},         {0x21FF0421, "Loading"},      {0x21FF047F, "Tap to go on"},
            {0x21FF01A4, "High Scores"}, {0x21FF02EC, "Score"},        {0x21FF052B, "Kills"},
            {0x21FF0445, "Head shots"}, {0x21FF0489, "Best hunt"},    {0x21FF02BE, "Soon"},
            {0x21FF014A, "Sound?"},     {0x21FF017F, "Yes"},          {0x21FF0559, "No"},
            {0x21FF015F, "Reset"},      {0x21FF0231, "Data reset."},  {0x21FF04B7, "Hit"},
            {0x21FF0132, "Note"},       {0x21FF04F8, "Killed"},       {0x21FF0349, "Tagged"},
            {0x21FF0520, "Weight"},     {0x21FF034D, "kg"},           {0x21FF02E3, "Antlers"},
            {0x21FF04EB, "pts"},
            // The shot summary: captions, labels, a location, a difficulty and the
            // animals it lists.
            {0x21FF048F, "Hunt Results"}, {0x21FF0252, "Bonus Round"}, {0x21FF04FC, "Quick Hunt Results"},
            {0x21FF01A2, "Results"},      {0x21FF0404, "No kills"},    {0x21FF049B, "Wounded"},
            {0x21FF024D, "Total"},        {0x21FF047C, "Russia"},      {0x21FF024B, "Sportsman"},
            // The progression screens.
            {0x21FF030C, "Awards %d/%d"}, {0x21FF03D6, "Bullseye"},   {0x21FF01DD, "Hit the zone."},
            {0x21FF0493, "Master"},       {0x21FF02C4, "All skills."}, {0x21FF042B, "New level"},
            {0x21FF02A2, "Scent"},        {0x21FF0166, "Scope"},       {0x21FF0180, "Binoculars"},
            {0x21FF0572, "Hides you."},   {0x21FF0573, "Zooms."},      {0x21FF0523, "Locked"},
            {0x21FF03E5, "Bolt"},         {0x21FF0416, "AK"},          {0x21FF04D6, "Blow"},
            {0x21FF0400, "Weapons"},      {0x21FF0570, "Range"},       {0x21FF0571, "Shots"},
            {0x21FF0496, "Bonus"},        {0x21FF0480, "Equipment"},   {0x21FF02C3, "Skills"},
            {0x21FF0272, "Points"},       {0x21FF04CB, "Cost"},        {0x21FF0387, "Buy"},
            {0x21FF04FF, "Aim"},          {0x21FF0481, "Speed"},       {0x21FF0250, "Legs"},
            {0x21FF04E6, "Eyes"},         {0x21FF03F4, "Less sway."},  {0x21FF04BE, "Trophies"},
            {0x21FF0337, "No trophies."}, {0x21FF049A, "Tap to watch."}, {0x21FF0517, "points"},
            // The options and the set-ups.
            {0x21FF0339, "Fire"},         {0x21FF04FD, "Effects"},     {0x21FF020B, "Music"},
            {0x21FF0564, "On"},           {0x21FF021C, "Off"},         {0x21FF02CF, "Reset all"},
            {0x21FF042A, "Quick"},        {0x21FF03D4, "Trip"},        {0x21FF0476, "Start"},
            // The main menu's items.
            {0x21FF053D, "Quick Hunt"},   {0x21FF049F, "Trip"},        {0x21FF04E5, "Profile"},
            {0x21FF052C, "Buck"},         {0x21FF0531, "Doe"},         {0x21FF02A8, "Moose"},
            {0x21FF04B2, "Bear"}};
}

// Banks of the pack.
constexpr uint32_t kTwelveBank = 0x05000201u;
constexpr uint32_t kEmptyBank = 0x05000202u;
constexpr uint32_t kBrokenBank = 0x05000203u;
constexpr uint32_t kImageBank = 0x05000204u;
constexpr uint32_t kNotABank = 0x03003200u;
// The resources of the twelve-key bank: small texts.
constexpr uint32_t kFirstBankText = 0x03003000u;
constexpr int kBankTexts = 12;
// A key that names nothing in the pack, third in the broken bank.
constexpr uint32_t kMissingKey = 0x03003100u;

// Font metrics of 8-pixel cells of the given height for '!' to '~', and space.
inline std::string FontMetrics(int height) {
    std::string b = {0, 0, 0, 0, 0, static_cast<char>(height), 0, 0};
    const int glyphs = 0x7E - 0x21 + 1;
    b += static_cast<char>(glyphs);
    b += static_cast<char>(glyphs >> 8);
    b += static_cast<char>(1);
    b += static_cast<char>(0);
    for (int c = 0x21; c <= 0x7E; ++c) {
        const int x = (c - 0x21) * 8;
        for (int v : {c, x, 0}) {
            b += static_cast<char>(v & 0xFF);
            b += static_cast<char>((v >> 8) & 0xFF);
        }
        for (int v : {8, height, 0, 0, 8, 0}) b += static_cast<char>(v);
    }
    b += ' ';
    b += static_cast<char>(0);
    b += static_cast<char>(0);
    b += static_cast<char>(8);
    return b;
}

inline std::string Hex32(uint32_t v) {
    char t[16];
    std::snprintf(t, sizeof t, "0x%08X", v);
    return t;
}

// A render-surface record naming the PNG resource it decodes.
inline std::string SurfaceRecord(uint32_t pngId) {
    char t[32];
    std::snprintf(t, sizeof t, "0E000000%02X%02X%02X%02X", pngId & 0xFF, (pngId >> 8) & 0xFF, (pngId >> 16) & 0xFF,
                  (pngId >> 24) & 0xFF);
    return t;
}

inline PngImage Solid(int w, int h, uint32_t argb) {
    PngImage png;
    png.width = w;
    png.height = h;
    png.colorType = PNG_COLOR_TYPE_RGBA;
    for (int i = 0; i < w * h; ++i) {
        png.rows.push_back(static_cast<uint8_t>(argb >> 16));
        png.rows.push_back(static_cast<uint8_t>(argb >> 8));
        png.rows.push_back(static_cast<uint8_t>(argb));
        png.rows.push_back(static_cast<uint8_t>(argb >> 24));
    }
    return png;
}

// Delivers posted answers to one node, as the application's listener passes them
// down the tree.
class Forwarder {
public:
    explicit Forwarder(CNode* node) : m_node(node), m_listener(0xC0DE0036u, this, &Forwarder::Forward) {
        const uint32_t ids[] = {EVENT_WIDGET_ACTIVATED, EVENT_WIDGET_BACK, EVENT_WIDGET_OTHER, 0};
        m_listener.Register(ids, 0x3FFFFFFF);
    }
    // The answers delivered, with their first parameter (the widget).
    std::vector<std::pair<uint32_t, uintptr_t>> answers;

private:
    static unsigned char Forward(CEvent* e, CEventListener* l) {
        Forwarder* self = static_cast<Forwarder*>(l->m_pContext);
        const uintptr_t p1 = CMessage::GetEventParameter(e, 0);
        self->answers.push_back({e->m_eventId, p1});
        self->m_node->HandleEvent(e->m_eventId, p1, CMessage::GetEventParameter(e, 1));
        return 1;
    }
    CNode* m_node;
    CEventListener m_listener;
};

// A temporary data folder, the platform's for as long as it lives: records and
// statistics the screens write land there. Made before anything reads the path.
class DataFolder {
public:
    DataFolder() {
        std::strncpy(CFileMgr_Android::sm_wcsResPath, dir.path().c_str(), CFileMgr_Android::kPathSize - 1);
    }
    ~DataFolder() { CFileMgr_Android::sm_wcsResPath[0] = 0; }
    std::string read(const std::string& name) const { return TempDir::read(dir.file(name)); }
    TempDir dir;
};

class FrontendStage {
public:
    // Fonts 0-4 of these heights; the extra manifest lines join the pack.
    explicit FrontendStage(std::vector<int> fontHeights = {20, 14, 16, 18, 12}, int w = 480, int h = 320,
                           const std::string& extraManifest = "")
        : env(w, h), executor(env.device().app()) {
        media_test::InstallHost();
        std::string manifest;
        for (const Image& image : Images()) {
            const uint32_t png = 0x4000 + image.id;
            const std::string name = "image" + std::to_string(image.id) + ".png";
            WritePng(m_dir, name, Solid(image.w, image.h, image.argb));
            manifest += "resource " + std::to_string(image.id) + " 0xE179F4BE stored hex=" + SurfaceRecord(png) + "\n";
            manifest += "resource " + std::to_string(png) + " image/png stored file=" + name + "\n";
        }
        for (int i = 0; i < CFontMgr::kFontCount; ++i) {
            const CFontMgr::FontInfo& font = CFontMgr::kTableGameFontInfo[i];
            const int height = fontHeights[static_cast<size_t>(i)];
            const std::string metrics = "font" + std::to_string(i) + ".fnt";
            m_dir.write(metrics, FontMetrics(height));
            const uint32_t png = 0x4800 + static_cast<uint32_t>(i);
            const std::string glyphs = "font" + std::to_string(i) + ".png";
            WritePng(m_dir, glyphs, Solid(8 * 94, height, 0xFFFFFFFFu));
            manifest += "resource " + Hex32(font.metricsId) + " CBinary stored file=" + metrics + "\n";
            manifest += "resource " + std::to_string(font.imageId) + " 0xE179F4BE stored hex=" + SurfaceRecord(png) +
                        "\n";
            manifest += "resource " + std::to_string(png) + " image/png stored file=" + glyphs + "\n";
        }
        // The click: raw PCM that never ends, as nothing mixes here.
        manifest += "resource " + Hex32(CRK_SoundManager::SOUND_TO_RESOURCE_REFLECTION[kClick]) +
                    " audio/basic hex=" + std::string(512, '1') + "\n";
        // The bonus round's summary sound, alike.
        manifest += "resource " + Hex32(CRK_SoundManager::SOUND_TO_RESOURCE_REFLECTION[kBonusSummary]) +
                    " audio/basic hex=" + std::string(512, '1') + "\n";
        std::string twelve;
        for (int i = 0; i < kBankTexts; ++i) {
            manifest += "resource " + Hex32(kFirstBankText + i) + " text/plain str=\"t" + std::to_string(i) + "\"\n";
            twelve += " " + Hex32(kFirstBankText + i);
        }
        manifest += "keyset " + Hex32(kTwelveBank) + " stored" + twelve + "\n";
        manifest += "keyset " + Hex32(kEmptyBank) + " stored\n";
        manifest += "keyset " + Hex32(kBrokenBank) + " stored " + Hex32(kFirstBankText) + " " +
                    Hex32(kFirstBankText + 1) + " " + Hex32(kMissingKey) + " " + Hex32(kFirstBankText + 2) + "\n";
        manifest += "keyset " + Hex32(kImageBank) + " stored 777 1500\n";
        manifest += "resource " + Hex32(kNotABank) + " text/plain str=\"no keys\"\n";
        manifest += extraManifest;
        manifest += "aggregate 0x0001 CAggregateResource\n";
        for (const auto& text : Texts()) manifest += "member " + Hex32(text.first) + " text/plain str=\"" + text.second + "\"\n";
        manifest += "end\nlocale en English 0x0001\n";
        mkpack::BuildResult result;
        if (!mkpack::BuildPack(manifest, m_dir.path(), result)) {
            error = result.error;
            return;
        }
        m_pack.emplace(m_dir.write("front.big", std::string(result.pack.begin(), result.pack.end())));
        if (!m_pack->ok()) {
            error = m_pack->error();
            return;
        }
        if (!env.ok()) {
            error = "no 2D renderer";
            return;
        }
        options = COptionsMgr::GetInstance();
        if (options) options->Reset();
        player = ICMediaPlayer::GetInstance();
        if (player) player->SetSoundEnabled(1);
        sounds = new CRK_SoundManager();
        fonts = CFontMgr::GetInstance();
        tools = new CRK_MenuTools();
        tools->loadResources();
    }

    ~FrontendStage() {
        delete tools;
        delete fonts;
        if (player) player->Stop(0);
        delete sounds;
        m_pack.reset();
        media_test::RemoveHost();
    }

    bool ok() const { return error.empty(); }

    // The clicks started so far: every sound the player was asked to play in this
    // test is the click (unless it showed a bonus round's summary), and none of
    // them ends.
    int Clicks() const {
        int n = 0;
        for (uint32_t id = 1; id < 200; ++id)
            if (player && player->IsPlaying(id)) ++n;
        return n;
    }

    // One frame of a node that opens its own 2D frame, on a black screen.
    void Draw(CNode& node) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        node.HandleEvent(EVENT_REFRESH, 0, 0);
        node.HandleRender();
        glFinish();
    }
    uint32_t Pixel(int x, int y) const { return env.Logical(x, y); }

    // A pointer press at (x, y) as a screen receives it.
    static uintptr_t At(int x, int y) { return static_cast<uintptr_t>(static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x)); }
    // The centre of a widget's clip rectangle.
    static uintptr_t Centre(CWidget& w) {
        CRectangle r;
        w.GetClipRect(r);
        return At(r.x + r.width / 2, r.y + r.height / 2);
    }

    static constexpr int kClick = 42;
    static constexpr int kBonusSummary = 37;

    std::string error;
    DataFolder data;
    Renderer2dEnvironment env;
    UiExecutor executor;
    COptionsMgr* options = nullptr;
    ICMediaPlayer* player = nullptr;
    CRK_SoundManager* sounds = nullptr;
    CFontMgr* fonts = nullptr;
    CRK_MenuTools* tools = nullptr;

private:
    TempDir m_dir;
    std::optional<OpenPack> m_pack;
};

}  // namespace frontend_test
