#pragma once
// Game-play files written by hand from their layout, independent of the game's
// own writers: big-endian words, the animal record and its entry, the trip record
// and the player record of versions 11, 13 and 14. The tests build their files
// with it, and the fuzz target's seeds come from it.
#include <cstdint>
#include <string>
#include <vector>

namespace gameplay_bytes {

class Bytes {
public:
    Bytes& U8(int v) {
        m_bytes += static_cast<char>(v & 0xFF);
        return *this;
    }
    Bytes& I32(int64_t v) {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int shift = 24; shift >= 0; shift -= 8) m_bytes += static_cast<char>((u >> shift) & 0xFF);
        return *this;
    }
    // Little endian, as the kill's four words lie in memory.
    Bytes& LE32(int64_t v) {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int shift = 0; shift <= 24; shift += 8) m_bytes += static_cast<char>((u >> shift) & 0xFF);
        return *this;
    }
    Bytes& Raw(const std::string& bytes) {
        m_bytes += bytes;
        return *this;
    }
    const std::string& str() const { return m_bytes; }
    size_t size() const { return m_bytes.size(); }

private:
    std::string m_bytes;
};

struct Animal {
    int type = 0;
    int category = 1;
    int id = 0;
    // Stored values: floats x 4096.
    int hit[3] = {0, 0, 0};
    int camera[3] = {0, 0, 0};
    // 20.12 fixed point.
    int weight = 200 * 4096;
    int health = 0;
    int startHealth = 2;
    int killed = 1;
    int vital = 0;
    int identified = 0;
    int special = 0;
    int killTime = 1000;
    std::string replay;
    int killLocation = 0;
    int killWeapon = 0;
    int killMinutes = 0;
    int cover = 0;
    int antlers = 8;
};

inline bool HasAntlers(int type) { return type == 0 || type == 6; }

// The animal's own record.
inline std::string Record(const Animal& a) {
    Bytes b;
    for (int v : a.hit) b.I32(v);
    for (int v : a.camera) b.I32(v);
    b.I32(a.weight).U8(a.health).U8(a.startHealth).U8(a.killed).U8(a.vital).I32(a.id);
    b.U8(a.type).U8(a.category).U8(a.identified).U8(a.special).I32(a.killTime);
    b.I32(static_cast<int64_t>(a.replay.size())).Raw(a.replay);
    b.LE32(a.killLocation).LE32(a.killWeapon).LE32(a.killMinutes).LE32(a.cover);
    if (HasAntlers(a.type)) b.U8(a.antlers);
    return b.str();
}

// i32 id, u8 type, u8 category, then the record.
inline std::string Entry(const Animal& a) { return Bytes().I32(a.id).U8(a.type).U8(a.category).Raw(Record(a)).str(); }

inline std::string IdList(const std::vector<int>& ids) {
    Bytes b;
    b.I32(static_cast<int64_t>(ids.size()));
    for (int id : ids) b.I32(id);
    return b.str();
}

struct Trip {
    bool running = false;
    bool finished = false;
    int difficulty = 0, location = 0, weather = 0, area = 0, camera = 255, weaponIndex = 0;
    int nextId = 0, groupMin = 5, groupMax = 5;
    std::vector<int> huntIds;
    std::vector<Animal> animals;
    int noBloodTrail = 1;
    std::vector<int> dayAchievements;
    std::string mapState;
};

inline std::string TripRecord(const Trip& t) {
    Bytes b;
    b.U8(t.running ? 1 : 0).U8(t.finished ? 1 : 0);
    if (t.running) {
        b.U8(t.difficulty).U8(t.location).U8(t.weather).U8(t.area).U8(t.camera).U8(t.weaponIndex);
        b.I32(t.nextId).I32(t.groupMin).I32(t.groupMax).Raw(IdList(t.huntIds));
        b.I32(static_cast<int64_t>(t.animals.size()));
        for (const Animal& a : t.animals) b.Raw(Entry(a));
    }
    b.U8(t.noBloodTrail).Raw(IdList(t.dayAchievements));
    if (t.running) b.I32(static_cast<int64_t>(t.mapState.size())).Raw(t.mapState);
    return b.str();
}

struct Player {
    int points = 0;
    int skills[4] = {0, 0, 0, 0};
    std::vector<int> awarded, recent;
    // Earned points per level in table order.
    std::vector<int> unlocks = std::vector<int>(16, 0);
    int streak = 0;
    Trip trip;
    // Versions 13 and 14: one per slot (present when its flag is set). Older
    // versions: the list of trophies as they stand.
    std::vector<std::pair<bool, Animal>> slots = std::vector<std::pair<bool, Animal>>(9);
    std::vector<Animal> list;
};

// The player record as version 14, 13 or 11 lays it out (version 13 and older
// hold twelve unlock levels and no count; 11 holds the trophies as a list).
inline std::string PlayerRecord(const Player& p, int version) {
    Bytes b;
    b.I32(p.points);
    for (int s : p.skills) b.I32(s);
    b.Raw(IdList(p.awarded)).Raw(IdList(p.recent));
    const size_t levels = version > 13 ? p.unlocks.size() : 12;
    if (version > 13) b.U8(static_cast<int>(levels));
    for (size_t i = 0; i < levels; ++i) b.I32(i < p.unlocks.size() ? p.unlocks[i] : 0);
    b.U8(p.streak).Raw(TripRecord(p.trip));
    if (version >= 13) {
        b.I32(static_cast<int64_t>(p.slots.size()));
        for (const auto& slot : p.slots) {
            b.U8(slot.first ? 1 : 0);
            if (slot.first) b.Raw(Entry(slot.second));
        }
    } else {
        b.I32(static_cast<int64_t>(p.list.size()));
        for (const Animal& a : p.list) b.Raw(Entry(a));
    }
    return b.str();
}

// A full profile: points and skills, achievements, progress on several levels, a
// running trip with a map state and animals (one with replay bytes), trophies.
inline Player FullPlayer() {
    Player p;
    p.points = 123456;
    p.skills[0] = 2;
    p.skills[3] = 5;
    p.awarded = {3, 0, 6};
    p.recent = {6};
    p.unlocks = {1500, 2600, 100, 0, 2000, 0, 0, 0, 0, 0, 0, 0, 900, 0, 0, 0};
    p.streak = 4;
    p.trip.running = true;
    p.trip.difficulty = 1;
    p.trip.location = 2;
    p.trip.weather = 2;
    p.trip.area = 1;
    p.trip.camera = 3;
    p.trip.weaponIndex = 1;
    p.trip.nextId = 3;
    p.trip.groupMin = 2;
    p.trip.groupMax = 4;
    p.trip.huntIds = {1, 2};
    Animal deer;
    deer.id = 0;
    deer.type = 0;
    deer.category = 2;
    deer.hit[0] = 4096;
    deer.hit[1] = -2048;
    deer.camera[2] = 123;
    deer.replay = std::string("\x01\x02\x03\x04\x05", 5);
    deer.killLocation = 2;
    deer.killWeapon = 1;
    deer.killMinutes = 77;
    deer.cover = 40;
    deer.special = 1;
    Animal moose;
    moose.id = 1;
    moose.type = 1;
    moose.category = 3;
    moose.killed = 0;
    moose.health = 3;
    moose.startHealth = 4;
    moose.identified = 1;
    moose.killTime = -1;
    Animal turkey;
    turkey.id = 2;
    turkey.type = 6;
    turkey.category = 1;
    turkey.antlers = 7;
    turkey.killTime = 5000;
    p.trip.animals = {deer, moose, turkey};
    p.trip.noBloodTrail = 0;
    p.trip.dayAchievements = {0, 6};
    p.trip.mapState = "map state bytes";
    p.slots[0] = {true, deer};
    Animal bear;
    bear.type = 2;
    bear.category = 4;
    bear.id = 40;
    bear.weight = 500 * 4096 + 2048;
    bear.vital = 1;
    p.slots[2] = {true, bear};
    p.slots[6] = {true, turkey};
    return p;
}

}  // namespace gameplay_bytes
