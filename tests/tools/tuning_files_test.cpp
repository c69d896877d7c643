// The pack's tuning files (content/tuning/) as the game's tuning reader takes
// them: every file holds each key its reader looks up exactly once, and gives it
// an integer or a name in the range the game can use. A stray quote or a
// missing separator shifts the pairs after it, which shows as keys nobody reads.
#include "support/AppEnvironment.h"
#include "support/DemoPack.h"

#include "game/data/ConfigReader.h"

#include "platform/resource/CBinary.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Hex(uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", id);
    return text;
}

// A value as a whole decimal integer of 32 bits; false for anything atoi would
// read only in part ("1.5", "12abc", an empty value).
bool WholeInteger(const std::string& text, long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && out >= INT32_MIN && out <= INT32_MAX &&
           text.find_first_of(" +") == std::string::npos;
}

// One tuning file out of the built pack, checked against the keys its reader
// looks up: no other name may stand in it.
class TuningFile {
public:
    TuningFile(uint32_t id, const std::set<std::string>& keys) : m_where(Hex(id)) {
        CResource* resource = nullptr;
        if (DemoPack::Manager()->CreateResource(id, &resource) != CResource::RESULT_LOADED || !resource) {
            ADD_FAILURE() << m_where << " is not in the pack";
            return;
        }
        // The game's reader takes the bytes of a data resource.
        if (resource->GetClassId() == CResourceBinary::kClassId) {
            const CBinary& data = *static_cast<const CBinary*>(resource->GetData());
            const ConfigReader reader(reinterpret_cast<const char*>(data.GetData()), static_cast<int>(data.GetSize()));
            for (int i = 0; i < reader.GetCount(); ++i)
                m_pairs.emplace_back(reader.GetUnit(i)->name, reader.GetUnit(i)->value);
        } else {
            ADD_FAILURE() << m_where << " is not a data resource";
        }
        DemoPack::Manager()->ReleaseResource(id);
        if (m_pairs.empty()) ADD_FAILURE() << m_where << " holds no pair";
        for (const auto& p : m_pairs) {
            if (!keys.count(p.first))
                ADD_FAILURE() << m_where << ": " << p.first << " = " << p.second << " is no key of the file";
            else if (!m_values.emplace(p.first, p.second).second)
                ADD_FAILURE() << m_where << ": " << p.first << " stands twice";
        }
    }

    bool Has(const std::string& key) const { return m_values.count(key) != 0; }

    // The key's integer, which must lie in [lo, hi]; lo when missing or malformed.
    long Int(const std::string& key, long lo, long hi) const {
        const auto it = m_values.find(key);
        long v = 0;
        if (it == m_values.end()) {
            ADD_FAILURE() << m_where << ": " << key << " is missing";
        } else if (!WholeInteger(it->second, v)) {
            ADD_FAILURE() << m_where << ": " << key << " = \"" << it->second << "\" is no whole number";
        } else if (v < lo || v > hi) {
            ADD_FAILURE() << m_where << ": " << key << " = " << v << " is outside " << lo << ".." << hi;
        } else {
            return v;
        }
        return lo;
    }

    // The key's name: a node or clip name of one word.
    std::string Name(const std::string& key) const {
        const auto it = m_values.find(key);
        if (it == m_values.end()) {
            ADD_FAILURE() << m_where << ": " << key << " is missing";
            return std::string();
        }
        const std::string& v = it->second;
        const bool word = !v.empty() && std::none_of(v.begin(), v.end(), [](char c) {
            return static_cast<unsigned char>(c) <= 0x20 || c == '"';
        });
        if (!word) ADD_FAILURE() << m_where << ": " << key << " = \"" << v << "\" is no name";
        return v;
    }

    const std::string& where() const { return m_where; }

private:
    std::string m_where;
    std::vector<std::pair<std::string, std::string>> m_pairs;
    std::map<std::string, std::string> m_values;
};

class TuningFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_pack.ok()) << m_pack.error(); }

    AppEnvironment m_env{480, 320};
    DemoPack m_pack;
};

// The weapons' files by weapon type 0-9.
const uint32_t kWeaponFiles[10] = {0x0300035D, 0x03000295, 0x0300021F, 0x03000362, 0x030003F1,
                                   0x030004BC, 0x03000325, 0x03000287, 0x030004F4, 0x030001B1};
enum { BOLT_RIFLE, SHOTGUN, SINGLE_SHOT, BOW, BLACK_POWDER, AUTOMATIC, CROSSBOW, X_RIFLE, PISTOL, BLOW_GUN };

TEST_F(TuningFiles, WeaponsHoldEveryKeyWithinItsField) {
    const std::set<std::string> keys = {"EFFECTIVE_RANGE", "SCOPE_ATTACHMENT", "RATE_OF_FIRE_MS",
                                        "NUM_OF_SHOTS", "SPEED_TYPE", "WANDER_AMOUNT", "DIFFICULTY_BONUS",
                                        "WANDER_TIME_X_MS", "WANDER_TIME_Y_MS", "RELOAD_SOUND_DELAY_MS",
                                        "RELOAD_TIME_MS"};
    // The types that have a picture of their own with a scope.
    const std::set<int> scoped = {BOLT_RIFLE, SINGLE_SHOT, AUTOMATIC, X_RIFLE, PISTOL};
    long range[10], shots[10], rate[10], reload[10];
    for (int type = 0; type < 10; ++type) {
        const TuningFile f(kWeaponFiles[type], keys);
        SCOPED_TRACE("weapon type " + std::to_string(type) + ", " + f.where());
        range[type] = f.Int("EFFECTIVE_RANGE", 1, INT32_MAX);
        EXPECT_EQ(f.Int("SCOPE_ATTACHMENT", 0, 1), scoped.count(type) ? 1 : 0);
        // The field widths: u16 pause, u8 magazine, i16 times.
        rate[type] = f.Int("RATE_OF_FIRE_MS", 1, 65535);
        shots[type] = f.Int("NUM_OF_SHOTS", 1, 255);
        f.Int("SPEED_TYPE", 0, 2);
        f.Int("WANDER_AMOUNT", 0, INT32_MAX);
        f.Int("DIFFICULTY_BONUS", 0, INT32_MAX);
        f.Int("WANDER_TIME_X_MS", 1, 32767);
        f.Int("WANDER_TIME_Y_MS", 1, 32767);
        reload[type] = std::max(f.Int("RELOAD_TIME_MS", 0, 32767), rate[type]);
        // The reload sound starts within the reload, before the weapon is ready.
        f.Int("RELOAD_SOUND_DELAY_MS", 0, reload[type] - 1);
    }
    // The weapons differ the way their names say.
    EXPECT_EQ(std::max_element(range, range + 10) - range, BOLT_RIFLE);
    EXPECT_EQ(std::min_element(range, range + 10) - range, BLOW_GUN);
    EXPECT_LT(range[SHOTGUN], range[SINGLE_SHOT]);
    EXPECT_EQ(shots[SHOTGUN], 2);
    for (int type : {SINGLE_SHOT, BOW, BLACK_POWDER, CROSSBOW, BLOW_GUN}) EXPECT_EQ(shots[type], 1) << type;
    EXPECT_EQ(std::max_element(shots, shots + 10) - shots, AUTOMATIC);
    EXPECT_EQ(std::min_element(rate, rate + 10) - rate, AUTOMATIC);
    EXPECT_EQ(std::max_element(reload, reload + 10) - reload, BLACK_POWDER);
}

TEST_F(TuningFiles, SpawnsGiveEveryLocationAndDifficultyAHuntingDay) {
    // By difficulty R, S, V, M, then location.
    const uint32_t files[4][4] = {{0x03000443, 0x030001D1, 0x0300034A, 0x03000285},
                                  {0x03000307, 0x0300041D, 0x03000264, 0x03000143},
                                  {0x0300017A, 0x030002E9, 0x0300026B, 0x03000191},
                                  {0x03000169, 0x0300033E, 0x03000158, 0x030001EC}};
    const char* const species[] = {"DEERS_COUNT", "MOOSES_COUNT", "ANTELOPES_COUNT", "TURKEYS_COUNT",
                                   "BEARS_COUNT", "BLACK_BEARS_COUNT", "BIG_HORNS_COUNT"};
    std::set<std::string> keys(std::begin(species), std::end(species));
    keys.insert({"ANIMALS_IN_GROUP_MIN", "ANIMALS_IN_GROUP_MAX", "ANIMALS_WEIGHT_RANGE"});
    for (const auto& row : files) {
        for (uint32_t id : row) {
            const TuningFile f(id, keys);
            long scoring = 0;
            for (const char* key : species) scoring += f.Int(key, 0, 100);
            // Does score nothing, and a day of fewer than five scoring kills earns nothing.
            scoring -= f.Int("DEERS_COUNT", 0, 100) * 34 / 100;
            EXPECT_GE(scoring, 5) << f.where();
            // A group fits on the six stands of a kind; the map divides by the minimum.
            const long least = f.Int("ANIMALS_IN_GROUP_MIN", 1, 6);
            f.Int("ANIMALS_IN_GROUP_MAX", least, 6);
            // Bucks take one size class more, and the tables hold five.
            f.Int("ANIMALS_WEIGHT_RANGE", 0, 3);
        }
    }
}

TEST_F(TuningFiles, BehaviourScriptsNameTheirOwnStandsAndPaths) {
    const uint32_t scripts[4][6] = {
        {0x03000236, 0x03000281, 0x030004D9, 0x030002AA, 0x030003D3, 0x030001E2},  // deer and its sharers
        {0x03000423, 0x0300024A, 0x030002B2, 0x0300030A, 0x0300011C, 0x03000514},  // bear
        {0x03000483, 0x030003BC, 0x030003C3, 0x0300017E, 0x03000224, 0x030002E7},  // black bear
        {0x03000306, 0x0300022C, 0x03000134, 0x0300050D, 0x030004D5, 0x0300035E},  // antelope
    };
    std::set<std::string> keys = {"min_idle_time_ms",     "max_idle_time_ms", "min_alert_time_ms",
                                  "max_alert_time_ms",    "escape_routines_count", "dummy_hited_01",
                                  "dummy_hited_anim_01"};
    for (char digit = '1'; digit <= '9'; ++digit) {
        keys.insert(std::string("dummy_normal_0") + digit);
        keys.insert(std::string("dummy_normal_anim_0") + digit);
    }
    // No two animals of a hunt share a stand or a path, and no stand is also a
    // wounded start.
    std::set<std::string> nodes, clips;
    for (const auto& kind : scripts) {
        for (uint32_t id : kind) {
            const TuningFile f(id, keys);
            f.Int("max_idle_time_ms", f.Int("min_idle_time_ms", 1, INT32_MAX), INT32_MAX);
            f.Int("max_alert_time_ms", f.Int("min_alert_time_ms", 1, INT32_MAX), INT32_MAX);
            // Routine n's keys end in the one digit n.
            const long routines = f.Int("escape_routines_count", 1, 9);
            for (long n = 1; n <= routines; ++n) {
                const std::string digit(1, static_cast<char>('0' + n));
                EXPECT_TRUE(nodes.insert(f.Name("dummy_normal_0" + digit)).second) << f.where();
                EXPECT_TRUE(clips.insert(f.Name("dummy_normal_anim_0" + digit)).second) << f.where();
            }
            EXPECT_TRUE(nodes.insert(f.Name("dummy_hited_01")).second) << f.where();
            EXPECT_TRUE(clips.insert(f.Name("dummy_hited_anim_01")).second) << f.where();
        }
    }
    EXPECT_EQ(nodes.size(), 48u);
}

TEST_F(TuningFiles, CameraSpotsOfTheAmericanMidwestNameTheirCameras) {
    // By area, then weather variant: one file serves an area's three weathers.
    const uint32_t files[3][3] = {{0x0300506C, 0x0300506D, 0x0300506E},
                                  {0x0300506F, 0x03005070, 0x03005071},
                                  {0x03005072, 0x03005073, 0x03005074}};
    std::set<std::string> keys = {"CAMERAS_COUNT"};
    for (char digit = '1'; digit <= '9'; ++digit) {
        keys.insert(std::string("CAMERA_NAME_0") + digit);
        keys.insert(std::string("LOCATION_0") + digit + "_BONUS_PTS");
    }
    for (const auto& area : files) {
        for (uint32_t id : area) {
            const TuningFile f(id, keys);
            // A second spot lets every hunt move away from the last one; spot n's
            // keys end in the one digit n.
            const long spots = f.Int("CAMERAS_COUNT", 2, 9);
            std::set<std::string> cameras;
            for (long n = 1; n <= spots; ++n) {
                const std::string digit(1, static_cast<char>('0' + n));
                EXPECT_TRUE(cameras.insert(f.Name("CAMERA_NAME_0" + digit)).second) << f.where();
                f.Int("LOCATION_0" + digit + "_BONUS_PTS", 0, INT32_MAX);
            }
            for (long n = spots + 1; n <= 9; ++n) EXPECT_FALSE(f.Has("CAMERA_NAME_0" + std::to_string(n)));
        }
    }
}

}  // namespace
