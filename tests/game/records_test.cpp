// The options, high-score and learn-to-play records against real files in a
// temporary data folder: defaults written when missing, a damaged file reset and
// rewritten, short and long files, the migration from the older option files and
// the range checks of the option values.
#include "game/CHighscoreMgr.h"
#include "game/COptionsMgr.h"
#include "game/CSaveGameMgr.h"
#include "RecordFiles.h"

#include "platform/core/CApplet.h"
#include "platform/core/ICCore.h"
#include "platform/media/ICMediaPlayer.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/resource/CResourceManager.h"
#include "support/PackFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace {

using namespace record_files;

// The option bytes a record file holds, from offset 8.
struct Options {
    // The brace lists in the tests fill the fields by position, so the order matters: {1, 0, 0, 3,
    // 5, 0, 0, 1} is volume 3, orientation 5, locale 0 and music on.
    uint8_t effects, vibration, tilt, volume, orientation;
    // Signed, so that a stored index of -1 can be tried.
    int32_t locale;
    uint8_t fireButton, music;
};

// Builds a sealed file image. size must be at least 20, because the locale at offset 16 takes four
// bytes. Bytes without an option stay zero, and sealing comes last because a later change to the
// bytes would break the checksum.
std::string OptionsImage(const Options& o, size_t size = 32) {
    std::string image(size, '\0');
    image[8] = static_cast<char>(o.effects);
    image[9] = static_cast<char>(o.vibration);
    image[10] = static_cast<char>(o.tilt);
    image[11] = static_cast<char>(o.volume);
    image[12] = static_cast<char>(o.orientation);
    PutU32(image, 16, static_cast<uint32_t>(o.locale));
    // A 20-byte image ends right after the locale and has room for neither the fire button nor the
    // music switch; the 24-byte and 32-byte ones hold both.
    if (size > 20) image[20] = static_cast<char>(o.fireButton);
    if (size > 21) image[21] = static_cast<char>(o.music);
    return Sealed(image);
}

// Takes the values through the getters in the field order of Options, so one comparison covers the
// whole record.
Options Of(const COptionsMgr& o) {
    return Options{o.GetEffects(), o.GetVibration(), o.GetTiltAiming(), o.GetVolume(), o.GetOrientation(),
                   o.GetLocaleIndex(), o.GetFireButtonMode(), o.GetMusic()};
}

bool operator==(const Options& a, const Options& b) {
    return a.effects == b.effects && a.vibration == b.vibration && a.tilt == b.tilt && a.volume == b.volume &&
           a.orientation == b.orientation && a.locale == b.locale && a.fireButton == b.fireButton &&
           a.music == b.music;
}

// Lets a failed comparison print the options readably. The casts are needed because a uint8_t
// would be streamed as a character.
std::ostream& operator<<(std::ostream& out, const Options& o) {
    return out << "{effects " << int(o.effects) << " vibration " << int(o.vibration) << " tilt " << int(o.tilt)
               << " volume " << int(o.volume) << " orientation " << int(o.orientation) << " locale " << o.locale
               << " fire " << int(o.fireButton) << " music " << int(o.music) << "}";
}

// The defaults with the platform core's switches and the pack's first locale.
const Options kDefaults = {1, 0, 0, 3, 5, 0, 0, 1};

class Records : public PackFixture {
protected:
    // The base fixture goes first, since the steps below use its reader helper, folder and
    // application object.
    void SetUp() override {
        PackFixture::SetUp();
        CApplet::m_pCore = ICCore::CreateInstance();
        // Matches neither locale of the pack, so the default locale index is 0 unless a test sets
        // another language.
        std::strcpy(CApplet::sm_deviceLanguage, "none");
        // Two locales, so that a stored locale index can lie outside the list.
        ASSERT_EQ(m_reader.Open(MakePack("aggregate 0x0001 CAggregateResource consecutive\n"
                                         "member 0x0001 text/plain str=\"OK\"\nend\n"
                                         "aggregate 0x0002 CAggregateResource consecutive\n"
                                         "member 0x0001 text/plain str=\"Gut\"\nend\n"
                                         "locale en English 0x0001\nlocale de Deutsch 0x0002\n")
                                    .c_str()),
                  1);
        ASSERT_EQ(m_manager.Init(m_reader, 500, 33, 1), 1);
        // The application only borrows this pointer; the manager belongs to the fixture.
        m_pApp->m_pResourceManager = &m_manager;
        // The pack lives beside the records: keep it out of their way.
        m_data = m_dir.path();
    }
    // Takes things down in reverse: the application lets go of the manager before it is destroyed,
    // and the reader it was set up with closes after it. The core and the language are static and
    // would otherwise carry over into the next test.
    void TearDown() override {
        m_pApp->m_pResourceManager = nullptr;
        m_manager.Destroy();
        m_reader.Close();
        PackFixture::TearDown();
        delete CApplet::m_pCore;
        CApplet::m_pCore = nullptr;
        CApplet::sm_deviceLanguage[0] = '\0';
    }

    std::string File(const char* name) const { return TempDir::read(m_dir.file(name)); }
    // Asks the file system without opening the file, so the check itself cannot create it.
    bool Exists(const char* name) const {
        struct stat st;
        return stat(m_dir.file(name).c_str(), &st) == 0;
    }
    void Put(const char* name, const std::string& bytes) { m_dir.write(name, bytes); }

    CBigFileReader m_reader;
    CResourceManager_v1 m_manager;
    std::string m_data;
};

TEST_F(Records, NoFilesGiveTheDefaultsWrittenAtOnce) {
    COptionsMgr* options = COptionsMgr::GetInstance();
    CHighscoreMgr* scores = CHighscoreMgr::GetInstance();
    CSaveGameMgr* save = CSaveGameMgr::GetInstance();
    ASSERT_TRUE(options && scores && save);
    // Read returns 0 when it had to fall back to the defaults and 1 when it took values from a
    // file.
    EXPECT_EQ(scores->Read(), 0);
    EXPECT_EQ(options->Read(), 0);
    EXPECT_EQ(save->Read(), 0);
    EXPECT_EQ(Of(*options), kDefaults);
    // A missing file is not damage, although both end in the defaults.
    EXPECT_FALSE(options->IsDamaged() || scores->IsDamaged() || save->IsDamaged());

    const std::string prefs = File("prefs_6.dat");
    const std::string hs = File("hs.dat");
    const std::string flag = File("savetv7k.dat");
    ASSERT_EQ(prefs.size(), 32u);
    ASSERT_EQ(hs.size(), 20u);
    ASSERT_EQ(flag.size(), 8u);
    EXPECT_EQ(prefs, OptionsImage(kDefaults));
    EXPECT_EQ(hs, Sealed(std::string(20, '\0')));
    EXPECT_EQ(flag, Sealed(std::string(8, '\0')));
    // No temporary file may be left behind after the records are written.
    EXPECT_FALSE(Exists("temp.dat"));

    // Read back, every record is valid now.
    EXPECT_EQ(options->Read(), 1);
    EXPECT_EQ(scores->Read(), 1);
    EXPECT_EQ(save->Read(), 1);
}

// Each record alike: a whole file with one changed byte is damaged, reset and
// rewritten; a file one byte short counts as missing; bytes past the image are
// ignored.
TEST_F(Records, DamagedShortAndLongFiles) {
    // The function members hide the three unrelated managers, so one loop can put them through the
    // same steps.
    struct Record {
        const char* file;
        size_t size;
        std::function<int()> read;
        std::function<bool()> damaged;
        std::function<uint32_t()> field;  // a field at offset 4 or later that the valid file sets
        size_t fieldOffset;
    };
    COptionsMgr* options = COptionsMgr::GetInstance();
    CHighscoreMgr* scores = CHighscoreMgr::GetInstance();
    CSaveGameMgr* save = CSaveGameMgr::GetInstance();
    const Record records[] = {
        {"prefs_6.dat", 32, [&] { return options->Read(); }, [&] { return options->IsDamaged(); },
         [&] { return static_cast<uint32_t>(options->GetVolume()); }, 11},
        {"hs.dat", 20, [&] { return scores->Read(); }, [&] { return scores->IsDamaged(); },
         [&] { return static_cast<uint32_t>(scores->GetBestHunt()); }, 16},
        {"savetv7k.dat", 8, [&] { return save->Read(); }, [&] { return save->IsDamaged(); },
         [&] { return static_cast<uint32_t>(save->GetState()); }, 4},
    };
    for (const Record& r : records) {
        SCOPED_TRACE(r.file);
        // A valid image whose field is 2 (a volume, a best hunt, "ask later").
        std::string valid(r.size, '\0');
        if (r.size == 32) valid = OptionsImage(kDefaults);
        // Sets the low byte only. In the four-byte best hunt at offset 16 this still reads as 2,
        // as the number is stored low byte first.
        valid[r.fieldOffset] = 2;
        // The field was changed after OptionsImage had sealed its bytes, so the checksum must be
        // made anew.
        valid = Sealed(valid);

        Put(r.file, valid + "tail");
        EXPECT_EQ(r.read(), 1);
        EXPECT_FALSE(r.damaged());
        EXPECT_EQ(r.field(), 2u);
        EXPECT_EQ(File(r.file), valid + "tail");  // not rewritten

        std::string flipped = valid;
        // Changes the last byte after sealing. In the options file that is byte 31, which holds no
        // option, so only the checksum can give it away.
        flipped[r.size - 1] ^= 0x01;
        Put(r.file, flipped);
        EXPECT_EQ(r.read(), 0);
        EXPECT_TRUE(r.damaged());
        // The reset must replace the 2: the default volume is 3, and the other two fields go back
        // to 0.
        EXPECT_NE(r.field(), 2u);
        EXPECT_EQ(File(r.file).size(), r.size);
        EXPECT_TRUE(ChecksumHolds(File(r.file)));

        Put(r.file, valid.substr(0, r.size - 1));
        EXPECT_EQ(r.read(), 0);
        // A short file is reset and rewritten like a damaged one but does not raise the damage
        // flag.
        EXPECT_FALSE(r.damaged());
        EXPECT_NE(r.field(), 2u);
        EXPECT_EQ(File(r.file).size(), r.size);
        EXPECT_TRUE(ChecksumHolds(File(r.file)));
    }
}

TEST_F(Records, OlderOptionFilesAreTakenOverUntilTheNextWrite) {
    COptionsMgr* options = COptionsMgr::GetInstance();
    // The 24-byte file: everything up to the music switch.
    const Options v3 = {0, 1, 1, 7, 2, 1, 1, 0};
    Put("prefs_3.dat", OptionsImage(v3, 24));
    EXPECT_EQ(options->Read(), 1);
    EXPECT_EQ(Of(*options), v3);
    EXPECT_FALSE(Exists("prefs_6.dat"));
    // Bytes 24 to 31 lie past the end of the older file and must be zero rather than left over.
    for (int i = 22; i < 32; ++i) EXPECT_EQ(options->GetImage()[i], 0) << i;

    // The 20-byte file ends before the fire button; the music byte past it keeps
    // what the record held, the fire button is cleared.
    std::remove(m_dir.file("prefs_3.dat").c_str());
    // Music is 0 here because the earlier read left it so, while the default would be 1. The fire
    // button was 1 after that read and must now be 0.
    const Options v1 = {1, 1, 0, 10, 5, 0, 0, 0};
    Put("prefs.dat", OptionsImage(v1, 20));
    EXPECT_EQ(options->Read(), 1);
    EXPECT_EQ(Of(*options), v1);
    EXPECT_FALSE(Exists("prefs_6.dat"));

    // Only this write creates the current file, at the full 32 bytes. The older file stays as it
    // was, and later reads find the current one first.
    EXPECT_EQ(options->Write(), 1);
    EXPECT_EQ(File("prefs_6.dat"), OptionsImage(v1));
    EXPECT_EQ(File("prefs.dat"), OptionsImage(v1, 20));
    EXPECT_EQ(options->Read(), 1);
}

TEST_F(Records, ADamagedCurrentFileIsNotReplacedByAnOlderOne) {
    COptionsMgr* options = COptionsMgr::GetInstance();
    // The volumes tell the files apart: 7 and 9 in the older ones, 8 in the damaged current one.
    // The defaults have 3, so the result shows whether any of them was used.
    Put("prefs_3.dat", OptionsImage({0, 1, 1, 7, 2, 1, 1, 0}, 24));
    Put("prefs.dat", OptionsImage({0, 1, 1, 9, 2, 1, 0, 0}, 20));
    // One file is a byte short, the other has a byte changed after sealing. Even the short one,
    // which elsewhere counts as missing, must keep the older files from being read.
    for (const std::string& current : {std::string(31, '\0'), OptionsImage({0, 1, 1, 8, 2, 1, 1, 0}).replace(30, 1, "x")}) {
        Put("prefs_6.dat", current);
        EXPECT_EQ(options->Read(), 0);
        EXPECT_EQ(Of(*options), kDefaults);
        EXPECT_EQ(File("prefs_6.dat"), OptionsImage(kDefaults));
    }
    // A damaged 24-byte file is not replaced by the oldest one either.
    std::remove(m_dir.file("prefs_6.dat").c_str());
    // Byte 23 lies past the music switch at 21, so the options themselves still look right and
    // only the checksum fails.
    Put("prefs_3.dat", OptionsImage({0, 1, 1, 7, 2, 1, 1, 0}, 24).replace(23, 1, "x"));
    EXPECT_EQ(options->Read(), 0);
    EXPECT_TRUE(options->IsDamaged());
    EXPECT_EQ(Of(*options), kDefaults);
}

TEST_F(Records, OptionValuesOutsideTheirRangeCountAsDamage) {
    COptionsMgr* options = COptionsMgr::GetInstance();
    const struct {
        const char* what;
        int32_t locale;
        uint8_t volume;
        int read;
    } cases[] = {
        {"the last locale and the loudest volume", 1, 10, 1},
        {"a locale past the pack's two", 2, 3, 0},
        {"a negative locale", -1, 3, 0},
        {"a volume above 10", 0, 11, 0},
        {"a volume byte of 255", 0, 255, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The image is sealed with the bad value in it, so the checksum holds and only the range
        // check can refuse it. Apart from volume and locale these are the defaults.
        Options stored = {1, 0, 0, c.volume, 5, c.locale, 0, 1};
        Put("prefs_6.dat", OptionsImage(stored));
        EXPECT_EQ(options->Read(), c.read);
        EXPECT_EQ(options->IsDamaged(), c.read == 0);
        EXPECT_EQ(Of(*options), c.read ? stored : kDefaults);
    }
    // The older files are checked the same way.
    std::remove(m_dir.file("prefs_6.dat").c_str());
    // Reached only because the current file was removed first; the refused reads above had
    // rewritten it with valid defaults.
    Put("prefs.dat", OptionsImage({1, 0, 0, 12, 5, 0, 0, 0}, 20));
    EXPECT_EQ(options->Read(), 0);
    EXPECT_EQ(Of(*options), kDefaults);
}

TEST_F(Records, TheDefaultLocaleIsTheDetectedLanguage) {
    COptionsMgr* options = COptionsMgr::GetInstance();
    // The language is matched without regard to case, so DE finds the second locale, index 1.
    // French is not in the pack and falls back to index 0.
    for (const auto& c : {std::make_pair("DE", 1), std::make_pair("en", 0), std::make_pair("fr", 0)}) {
        std::strcpy(CApplet::sm_deviceLanguage, c.first);
        options->Reset();
        EXPECT_EQ(options->GetLocaleIndex(), c.second) << c.first;
    }
}

TEST_F(Records, SettersReachTheMediaPlayerAndTheFile) {
    COptionsMgr* options = COptionsMgr::GetInstance();
    ICMediaPlayer* player = ICMediaPlayer::GetInstance();
    ASSERT_NE(player, nullptr);
    options->Reset();
    options->SetVolume(7);
    EXPECT_EQ(options->GetVolume(), 7);
    EXPECT_EQ(player->GetVolume(), 7);
    // Switching the player off directly comes first; the later call with 1 then proves that the
    // option setter reaches the player.
    player->SetSoundEnabled(0);
    options->SetSoundEnabled(0);
    EXPECT_EQ(options->GetEffects(), 0);
    EXPECT_EQ(player->GetSoundEnabled(), 0);
    options->SetSoundEnabled(1);
    EXPECT_EQ(player->GetSoundEnabled(), 1);
    EXPECT_FALSE(Exists("prefs_6.dat"));  // none of these writes

    CHighscoreMgr* scores = CHighscoreMgr::GetInstance();
    scores->Reset();
    // Unlike the option setters, these save by themselves: the file is compared below without a
    // call to Write.
    scores->SetTotalScore(1234);
    scores->SetTotalKills(5);
    scores->SetTotalHeadShots(-2);
    scores->SetBestHunt(900);
    std::string expected(20, '\0');
    PutU32(expected, 4, 1234);
    PutU32(expected, 8, 5);
    // A negative count is stored in two's complement, so -2 becomes 0xFFFFFFFE.
    PutU32(expected, 12, static_cast<uint32_t>(-2));
    PutU32(expected, 16, 900);
    EXPECT_EQ(File("hs.dat"), Sealed(expected));
}

}  // namespace
