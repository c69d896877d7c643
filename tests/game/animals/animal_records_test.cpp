// Animal records: generation from the species tables, the record's bytes both
// ways (hand-built records read and written back), scores as a table, shots and
// kills through the game context, descriptions, and the behaviour scripts.
#include "game/animals/AnimalBPProps.h"
#include "game/animals/AnimalInstance.h"

#include "../GamePackFixture.h"
#include "../data/GameplayBytes.h"
#include "game/data/CRK_AnimalsData.h"
#include "game/data/GamePlayManager.h"
#include "game/hunt/Weapon.h"
#include "platform/resource/DataOutputStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace game_pack;
using gameplay_bytes::Animal;

// The bytes hold zeros, so the string is built from pointer and length; a null-terminated copy
// would stop at the first zero byte.
std::string Written(AnimalInstance& animal) {
    DataOutputStream out;
    animal.Serialize(out);
    return std::string(reinterpret_cast<const char*>(out.GetData().data()), static_cast<size_t>(out.GetData().size()));
}

// The record of the hand-built animal, read into a new record of its kind.
std::unique_ptr<AnimalInstance> ReadBack(const Animal& a, const std::string& record) {
    // The type and category come from the descriptor here, because the object has to exist as the
    // right kind before Read can fill it from the bytes.
    std::unique_ptr<AnimalInstance> animal(CRK_AnimalsData::CreateAnimal(AnimalDescriptor{a.type, a.category}, a.id));
    if (!animal) return nullptr;
    JDataInputStream in(const_cast<char*>(record.data()), static_cast<int>(record.size()), 14);
    // A refused read gives null just as an unknown kind does, so one null check in a test covers
    // both.
    if (!animal->Read(in)) return nullptr;
    return animal;
}

// The temporary record lives until the inner call returns, which is long enough for Read but no
// longer; what the animal keeps must be its own.
std::unique_ptr<AnimalInstance> ReadBack(const Animal& a) { return ReadBack(a, gameplay_bytes::Record(a)); }

// Goes into the weapon configuration as text and into the expected scores as a number, so the two
// sides cannot drift apart.
const int kBonus = 75;

class AnimalRecords : public GamePackFixture {
protected:
    // Runs the base set-up first, then opens a pack of hand-written entries. Two gaps are relied
    // on later: one weapon configuration alone gets a bonus, and the script has dummy keys for 01
    // and 03 but none for 02.
    void SetUp() override {
        GamePackFixture::SetUp();
        OpenPack(Data(Weapon::WEAPON_TYPE_2_CFG_RES_ID[0], "DIFFICULTY_BONUS = " + std::to_string(kBonus) + "\n") +
                 Texts({{0x21FF052C, "Deer"}, {0x21FF0531, "Doe"}, {0x21FF04B2, "Bear"}, {0x21FF034D, " lbs"},
                        {0x21FF0517, "points"}}) +
                 Data(0x03005400, "min_idle_time_ms = 1500\nmax_idle_time_ms = 4000\nmin_alert_time_ms = 300\n"
                                  "max_alert_time_ms = 900\nescape_routines_count = 3\n"
                                  "dummy_normal_01 = dummy_a\ndummy_normal_anim_01 = run_a\n"
                                  "dummy_normal_03 = dummy_c\ndummy_normal_anim_03 = run_c\n"
                                  "dummy_hited_01 = dummy_hit\ndummy_hited_anim_01 = run_hit\n"));
    }
};

TEST_F(AnimalRecords, EachSpeciesDrawsItsAnimalFromItsCategorysRanges) {
    // The arrays are indexed by category, with weights in whole units. The antlers flag is true
    // for types 0 and 6, and type 0 is the one kind whose category 0 has an animations file of its
    // own.
    const struct {
        int type;
        int minWeight[5], maxWeight[5], hitPoints[5];
        bool antlers;
        int animations0, animations;
    } species[] = {
        {0, {90, 120, 130, 150, 280}, {110, 210, 250, 280, 300}, {1, 2, 3, 3, 3}, true, 0x03000363, 0x0300050C},
        {1, {600, 751, 901, 1051, 1250}, {750, 900, 1050, 1200, 1250}, {2, 3, 4, 4, 4}, false, 0x030004EF, 0x030004EF},
        {2, {90, 221, 301, 451, 451}, {220, 300, 450, 600, 600}, {3, 4, 4, 5, 5}, false, 0x0300042C, 0x0300042C},
        {3, {120, 200, 280, 350, 400}, {200, 280, 350, 400, 460}, {3, 4, 4, 5, 5}, false, 0x03000406, 0x03000406},
        {4, {80, 120, 200, 250, 300}, {120, 200, 250, 300, 350}, {2, 3, 4, 4, 4}, false, 0x030002CA, 0x030002CA},
        {5, {600, 751, 901, 1051, 1250}, {750, 900, 1050, 1200, 1250}, {2, 3, 4, 4, 4}, false, 0x030003F8, 0x030003F8},
        {6, {90, 120, 130, 150, 280}, {110, 210, 250, 280, 300}, {1, 2, 3, 3, 3}, true, 0x030002C5, 0x030002C5},
    };
    // Weights and antler points are drawn at random, so each pair of kind and category is made
    // twenty times to give a value outside its range a chance to show.
    for (const auto& s : species)
        for (int c = 0; c < 5; ++c)
            for (int draw = 0; draw < 20; ++draw) {
                SCOPED_TRACE("type " + std::to_string(s.type) + " category " + std::to_string(c));
                // The id is offset by 40 so that it cannot be mistaken for the category in the
                // checks below.
                std::unique_ptr<AnimalInstance> a(CRK_AnimalsData::CreateAnimal(AnimalDescriptor{s.type, c}, 40 + c));
                ASSERT_NE(a, nullptr);
                EXPECT_EQ(a->getType(), s.type);
                EXPECT_EQ(a->getCategory(), c);
                EXPECT_EQ(a->getId(), 40 + c);
                // Whole tenths of a unit, in 20.12.
                const int tenths = (a->getWeightFixed() * 10 + 4095) / 4096;
                // Rounding up undoes the cut made when a tenth is stored. 90.1 is stored as 901 *
                // 4096 / 10 = 369049; times 10 plus 4095, over 4096, gives 901 again, where a
                // plain division would give 900.
                EXPECT_GE(tenths, s.minWeight[c] * 10);
                EXPECT_LE(tenths, s.maxWeight[c] * 10);
                // Pins the weight to the grid of tenths. The two range checks alone would accept a
                // weight slightly under the minimum, since it rounds up to it.
                EXPECT_EQ(a->getWeightFixed(), tenths * 4096 / 10);
                EXPECT_EQ(a->getHealth(), s.hitPoints[c]);
                // Health equal to start health is what marks an animal as unhurt; the score cases
                // tell a wounded animal from an untouched one by this pair.
                EXPECT_EQ(a->getStartHealth(), s.hitPoints[c]);
                EXPECT_FALSE(a->isKilled());
                EXPECT_EQ(a->GetKillTime(), -1);
                EXPECT_EQ(a->getAnimationsFileId(), c == 0 ? s.animations0 : s.animations);
                if (s.antlers) {
                    EXPECT_GE(a->GetAntlerPoints(), AnimalInstance::CATEGORY_MIN_ANTLER_POINTS[c]);
                    EXPECT_LE(a->GetAntlerPoints(), AnimalInstance::CATEGORY_MAX_ANTLER_POINTS[c]);
                } else {
                    EXPECT_EQ(a->GetAntlerPoints(), 0);
                }
            }
    // Kinds and categories no table has make no record.
    for (const AnimalDescriptor& d : {AnimalDescriptor{7, 0}, AnimalDescriptor{10, 1}, AnimalDescriptor{-1, 0},
                                      AnimalDescriptor{0, 5}, AnimalDescriptor{2, -1}})
        EXPECT_EQ(CRK_AnimalsData::CreateAnimal(d, 1), nullptr) << d.type << " " << d.category;
}

// Checks reading and writing separately against bytes built by hand, so a mistake made the same
// way in both directions cannot cancel out. A deer is used because its record also carries antler
// points at the end.
TEST_F(AnimalRecords, TheRecordReadsAndWritesItsLayout) {
    Animal deer;
    deer.type = 0;
    deer.category = 3;
    // Four different bytes, so a swapped byte order shows.
    deer.id = 0x01020304;
    // Vectors are stored in 4096ths and handed out as floats: 4096 * 3 + 2048 = 14336, which reads
    // back as 3.5.
    deer.hit[0] = 4096 * 3 + 2048;
    deer.hit[1] = -4096;
    deer.hit[2] = 7;
    deer.camera[0] = -1;
    deer.camera[2] = 4096 * 100;
    deer.weight = 250 * 4096 + 410;
    deer.health = -2;
    deer.startHealth = 3;
    deer.vital = 1;
    deer.identified = 1;
    deer.special = 1;
    deer.killTime = -7;
    // The length is given because the replay starts with a zero byte; without it the string would
    // be empty.
    deer.replay = std::string("\x00\xFF\x10", 3);
    deer.killLocation = 3;
    deer.killWeapon = 8;
    deer.killMinutes = 611;
    deer.cover = -20;
    deer.antlers = 13;
    const std::string record = gameplay_bytes::Record(deer);
    std::unique_ptr<AnimalInstance> a = ReadBack(deer, record);
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->GetHitPoint()[0], 3.5f);
    EXPECT_FLOAT_EQ(a->GetHitPoint()[1], -1.0f);
    EXPECT_FLOAT_EQ(a->GetCameraVector()[2], 100.0f);
    EXPECT_EQ(a->getWeightFixed(), 250 * 4096 + 410);
    EXPECT_EQ(a->getHealth(), -2);
    EXPECT_EQ(a->getStartHealth(), 3);
    EXPECT_TRUE(a->isKilled());
    EXPECT_TRUE(a->isVitalKill());
    EXPECT_EQ(a->getId(), 0x01020304);
    EXPECT_TRUE(a->isIdentified());
    EXPECT_TRUE(a->isSpecialZone());
    EXPECT_EQ(a->GetKillTime(), -7);
    // Stops the test on a wrong length, since the next line reads exactly three bytes through the
    // returned pointer.
    ASSERT_EQ(a->GetReplayLength(), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a->GetReplayData()), 3), deer.replay);
    EXPECT_EQ(a->GetKillLocationType(), 3);
    EXPECT_EQ(a->GetKillWeaponType(), 8);
    EXPECT_EQ(a->GetKillTimeInMinutes(), 611);
    EXPECT_EQ(a->GetCoverScores(), -20);
    EXPECT_EQ(a->GetAntlerPoints(), 13);
    EXPECT_EQ(Written(*a), record);

    // Without antler points the record ends after the kill's words.
    Animal moose;
    moose.type = 1;
    // With no replay and no antler points nothing of variable length is left, which makes this the
    // shortest record there is.
    moose.replay.clear();
    const std::string mooseRecord = gameplay_bytes::Record(moose);
    EXPECT_EQ(mooseRecord.size(), static_cast<size_t>(AnimalInstance::kMinRecordSize));
    std::unique_ptr<AnimalInstance> m = ReadBack(moose, mooseRecord);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Written(*m), mooseRecord);

    // A cut record, a replay longer than what is left and a negative replay
    // length are not records.
    const std::pair<int, std::string> bad[] = {
        {0, record.substr(0, record.size() - 1)},
        {1, mooseRecord.substr(0, 40)},
        {1, mooseRecord.substr(0, 44) + std::string("\x00\x00\x01\x00", 4) + mooseRecord.substr(48)},
        {1, mooseRecord.substr(0, 44) + std::string("\xFF\xFF\xFF\xFF", 4) + mooseRecord.substr(48)}};
    // The replay length sits in the four bytes at offset 44. The cut at 40 ends before it, the two
    // patched records replace just those bytes, and the deer record loses its last byte, which
    // belongs to the antler points.
    for (const auto& b : bad) {
        std::unique_ptr<AnimalInstance> r(CRK_AnimalsData::CreateAnimal(AnimalDescriptor{b.first, 1}, 0));
        JDataInputStream in(const_cast<char*>(b.second.data()), static_cast<int>(b.second.size()), 14);
        EXPECT_FALSE(r->Read(in)) << b.second.size();
        // A refused read also uses up the stream, so a reader that carries on finds nothing
        // instead of bytes from the middle of a broken record.
        EXPECT_EQ(in.available(), 0);
    }
}

TEST_F(AnimalRecords, TheReplayLengthIsHeldWhole) {
    std::unique_ptr<AnimalInstance> a(CRK_AnimalsData::CreateAnimal(AnimalDescriptor{2, 1}, 5));
    // No replay: length 0.
    EXPECT_EQ(Written(*a).substr(44, 4), std::string(4, '\0'));
    // More than 16 bits of replay, set and read from a record.
    const std::string replay(70000, 'r');
    // 70000 is past 65535; a length kept in 16 bits would come back as 70000 - 65536 = 4464.
    a->SetReplayData(reinterpret_cast<const unsigned char*>(replay.data()), static_cast<int>(replay.size()));
    EXPECT_EQ(a->GetReplayLength(), 70000);
    Animal bear;
    bear.type = 2;
    bear.replay = replay;
    std::unique_ptr<AnimalInstance> b = ReadBack(bear);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetReplayLength(), 70000);
    // The record string built inside ReadBack is gone by now, so this also shows that the animal
    // holds its own replay bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b->GetReplayData()), 70000), replay);
    // A null pointer with length 0 drops the replay set above, leaving a null pointer and not a
    // stale one.
    a->SetReplayData(nullptr, 0);
    EXPECT_EQ(a->GetReplayLength(), 0);
    EXPECT_EQ(a->GetReplayData(), nullptr);
}

TEST_F(AnimalRecords, ScoresAddTheKillsParts) {
    ASSERT_NE(StartGameContext(), nullptr);
    const int cover = 40;
    // Weights are in 4096ths and scores are written as the sum of their parts. The weight 100.5
    // tells the order of rounding apart: a bear gives 3 * 100.5 = 301.5, cut to 301, while a black
    // bear cuts first and gives 6 * 100 = 600, not 603, and a big horn 2 * 100 = 200, not 201. In
    // the overflow case the cover is 15 below the int maximum, so 800 for the weight goes past it.
    const struct {
        const char* what;
        int type, category, weight, antlers, health, startHealth, killed, vital, weapon, cover;
        int score;
    } cases[] = {
        {"a doe with a vital shot", 0, 0, 95 * 4096, 0, 0, 1, 1, 1, 0, cover, 0},
        {"a buck of 250.0 and 10 points, body shot", 0, 2, 250 * 4096, 10, 0, 3, 1, 0, 0, cover,
         250 + 400 + 0 + kBonus + cover},
        {"the same buck, vital shot", 0, 2, 250 * 4096, 10, -1, 3, 1, 1, 0, cover, 250 + 400 + 650 + kBonus + cover},
        {"a weapon without a bonus adds none", 0, 2, 250 * 4096, 10, 0, 3, 1, 0, 4, cover,
         250 + 400 + cover},
        {"a bear: three times its weight, cut once", 2, 1, 100 * 4096 + 2048, 0, 0, 4, 1, 0, 0, 0, 301 + kBonus},
        {"a black bear: six times its whole weight", 3, 1, 100 * 4096 + 2048, 0, 0, 4, 1, 0, 0, 0, 600 + kBonus},
        {"a big horn: twice", 4, 1, 100 * 4096 + 2048, 0, 0, 3, 1, 1, 0, 0, 200 + 200 + kBonus},
        {"a turkey: its antler points count for nothing", 6, 1, 20 * 4096, 9, 0, 2, 1, 0, 0, 5, 20 + kBonus + 5},
        {"a wounded animal still alive", 1, 1, 800 * 4096, 0, 1, 3, 0, 0, 0, 0, -1000},
        {"an animal alive and unhurt", 1, 1, 800 * 4096, 0, 3, 3, 0, 0, 0, 0, 0},
        {"a kill with weapon type 5", 1, 1, 800 * 4096, 0, 0, 3, 1, 1, 5, cover, 0},
        {"a cover that would overflow stops at the int range", 1, 1, 800 * 4096, 0, 0, 3, 1, 0, 0, 0x7FFFFFF0,
         0x7FFFFFFF},
    };
    // Health, kill flag and weapon come straight from a record and not from shots, so a case can
    // set up any combination and depends on none before it.
    for (const auto& c : cases) {
        Animal a;
        a.type = c.type;
        a.category = c.category;
        a.weight = c.weight;
        a.antlers = c.antlers;
        a.health = c.health;
        a.startHealth = c.startHealth;
        a.killed = c.killed;
        a.vital = c.vital;
        a.killWeapon = c.weapon;
        a.cover = c.cover;
        std::unique_ptr<AnimalInstance> animal = ReadBack(a);
        ASSERT_NE(animal, nullptr) << c.what;
        EXPECT_EQ(animal->getScores(), c.score) << c.what;
    }
}

TEST_F(AnimalRecords, AShotWoundsThenKillsAndTheKillTakesTheGamesCircumstances) {
    ASSERT_NE(StartGameContext(), nullptr);
    GamePlayManager* manager = HKHelper::GetGamePlayManager();
    // Game type, location, clock and weapon are set before the shots because the kill copies them
    // at that moment; changing them afterwards would not reach the bear.
    manager->SetGameType(GamePlayTypes::GAME_TYPE_HUNTING_TRIP);
    manager->GetGameData().SetLocation(2);
    // A trip minute is 1000 ms here: 125500 / 1000 is 125.5, and the kill records 125.
    manager->SetHuntingTripTimeMS(125500);
    ASSERT_TRUE(manager->SetWeapon(Weapon::WEAPON_X_RIFLE));

    // Category 1, whose row in the species table gives the 4 hit points; one point of damage
    // leaves 3.
    BearInstance bear(1, 3);  // 4 hit points
    bear.Shot(1, false);
    EXPECT_EQ(bear.getHealth(), 3);
    EXPECT_TRUE(bear.isIdentified());
    EXPECT_FALSE(bear.isKilled());
    EXPECT_EQ(bear.getScores(), -1000);
    EXPECT_EQ(bear.GetKillTime(), -1);
    // A hit far past the health still kills: the health stops at its range.
    bear.Shot(300, true);
    EXPECT_TRUE(bear.isKilled());
    EXPECT_LE(bear.getHealth(), 0);
    EXPECT_TRUE(bear.isVitalKill());
    // The clock is read again after the shot, so the comparison relies on it standing still in
    // between.
    EXPECT_EQ(bear.GetKillTime(), HKHelper::GetTimeInMillis());
    EXPECT_EQ(bear.GetKillLocationType(), 2);
    EXPECT_EQ(bear.GetKillWeaponType(), Weapon::WEAPON_X_RIFLE);
    EXPECT_EQ(bear.GetKillTimeInMinutes(), 125);
    // A dead animal takes no more shots.
    const int health = bear.getHealth();
    bear.Shot(1, false);
    // Compared with the health read after the kill, since the exact value where it stops is not
    // fixed by this test.
    EXPECT_EQ(bear.getHealth(), health);

    // In the bonus round the trip clock and the cover are not taken.
    manager->SetGameType(GamePlayTypes::GAME_TYPE_BONUS_ROUND);
    MooseInstance moose(0, 4);
    moose.Shot(10, false);
    EXPECT_TRUE(moose.isKilled());
    EXPECT_FALSE(moose.isVitalKill());
    // The manager's trip clock was set to 125500 earlier and not reset, so the 0 comes from the
    // game type and not from an empty clock.
    EXPECT_EQ(moose.GetKillTimeInMinutes(), 0);
}

TEST_F(AnimalRecords, TheDescriptionNamesKindWeightAndABucksPoints) {
    Animal buck;
    buck.type = 0;
    buck.category = 2;
    // A tenth is 409.6 in 4096ths, so 410 is the smallest whole fraction that reaches .1.
    buck.weight = 250 * 4096 + 410;  // 250.1
    buck.antlers = 10;
    EXPECT_STREQ(ReadBack(buck)->getDescription().GetBuffer(), "Deer, 250.1 lbs, 10 points");
    // The doe keeps the buck's 10 antler points from this copy. Category 0 alone changes the name
    // and leaves the points out of the text.
    Animal doe = buck;
    doe.category = 0;
    doe.weight = 95 * 4096 + 2048;
    EXPECT_STREQ(ReadBack(doe)->getDescription().GetBuffer(), "Doe, 95.5 lbs.");
    EXPECT_STREQ(ReadBack(doe)->getShortDescription().GetBuffer(), "Doe");
    Animal bear;
    bear.type = 2;
    bear.weight = 300 * 4096;
    EXPECT_STREQ(ReadBack(bear)->getDescription().GetBuffer(), "Bear, 300.0 lbs.");
}

// The script's getters take no routine argument: the dummy names depend on the routine last set,
// while the times and the count are shared by all routines.
TEST_F(AnimalRecords, TheBehaviourScriptReadsTheRoutinesKeys) {
    AnimalBPProps script(0x03005400);
    ASSERT_TRUE(script.HasScript());
    EXPECT_EQ(script.GetEscapeRoutine(), 0);
    EXPECT_EQ(script.GetMinIdleTimeMS(), 1500);
    EXPECT_EQ(script.GetMaxIdleTimeMS(), 4000);
    EXPECT_EQ(script.GetMinAlertTimeMS(), 300);
    EXPECT_EQ(script.GetMaxAlertTimeMS(), 900);
    EXPECT_EQ(script.GetEscapeRoutinesCount(), 3);
    // Routine 0 reads the keys ending in 01.
    EXPECT_STREQ(script.GetDummyName(), "dummy_a");
    EXPECT_STREQ(script.GetDummyAnimName(), "run_a");
    EXPECT_STREQ(script.GetHitedDummyName(), "dummy_hit");
    EXPECT_STREQ(script.GetHitedDummyAnimName(), "run_hit");
    // Routines count from 0 and keys from 1, so routine 2 reads the keys ending in 03.
    script.SetEscapeRoutine(2);
    EXPECT_STREQ(script.GetDummyName(), "dummy_c");
    EXPECT_STREQ(script.GetDummyAnimName(), "run_c");
    script.SetEscapeRoutine(1);
    // Routine 1 needs the key ending in 02, which the pack's script lacks; a missing key gives
    // null and does not fall back to another routine's name.
    EXPECT_EQ(script.GetDummyName(), nullptr);

    // A script the pack does not have leaves no reader.
    script.ChangeScript(0x03005401);
    EXPECT_FALSE(script.HasScript());
    // The getters can still be called without a reader: numbers come back as 0 and names as null.
    EXPECT_EQ(script.GetMinIdleTimeMS(), 0);
    EXPECT_EQ(script.GetHitedDummyName(), nullptr);
    script.ChangeScript(0x03005400);
    EXPECT_EQ(script.GetMaxAlertTimeMS(), 900);
}

}  // namespace
