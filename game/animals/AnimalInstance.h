#pragma once
// The persistent record of one animal: its generated weight, health and trophy
// features, whether and how it was killed, where the bullet hit, the replay bytes
// of the kill and the circumstances its score is made of. Every animal of a game
// has one (the game-mode record's animals), and a killed animal's record is kept
// as the player's trophy. The species records generate the animal from their
// per-category tables, describe it and score it.
#include "platform/resource/Serializable.h"
#include "platform/text/CStrWChar.h"

#include <cstdint>

class AnimalInstance : public Serializable {
public:
    enum animal_type_t {
        ANIMAL_NONE = -1,
        ANIMAL_DEER = 0,
        ANIMAL_MOOSE = 1,
        ANIMAL_BEAR = 2,
        ANIMAL_BLACK_BEAR = 3,
        ANIMAL_BIG_HORN = 4,
        ANIMAL_ANTELOPE = 5,
        ANIMAL_TURKEY = 6,
        // Two further kinds of the trophy wall that no location spawns.
        ANIMAL_CROCO = 7,
        ANIMAL_VULTURE = 8,
        ANIMAL_TROPHY_KINDS = 9,
        // The bonus round's pets.
        ANIMAL_SQUIRREL = 10,
        ANIMAL_PRAIRIE_DOG = 11,
        ANIMAL_RABBIT = 12
    };
    // The size class that indexes the species' tables; a category-0 deer is a doe.
    enum animal_category_type_t { CATEGORY_0 = 0, CATEGORY_1, CATEGORY_2, CATEGORY_3, CATEGORY_4, CATEGORY_COUNT };

    // What a species' tables hold, per category where there are five.
    struct Species {
        animal_type_t type;
        int animationsFile;
        // The animations of category 0 when they differ (the doe's); else -1.
        int category0AnimationsFile;
        int minWeight[CATEGORY_COUNT];
        int maxWeight[CATEGORY_COUNT];
        int hitPoints[CATEGORY_COUNT];
        int shortDescription;
        // The short description of category 0 when it differs; else -1.
        int category0ShortDescription;
        bool antlers;
    };

    static const int CATEGORY_MIN_ANTLER_POINTS[CATEGORY_COUNT];
    static const int CATEGORY_MAX_ANTLER_POINTS[CATEGORY_COUNT];
    // The weight unit, and the word after a buck's antler points.
    static constexpr int kWeightUnitText = 0x21FF034D;
    static constexpr int kAntlerPointsText = 0x21FF0517;
    // A wounded animal that got away costs this much.
    static constexpr int kWoundedScore = -1000;
    // Kills with this weapon type score nothing.
    static constexpr int kUnscoredWeaponType = 5;
    static constexpr int kNotKilled = -1;
    // The smallest record: two vectors, the weight, four flags, the id, type and
    // category, two flags, the kill time, an empty replay and the kill's words.
    static constexpr int kMinRecordSize = 64;

    ~AnimalInstance() override;
    AnimalInstance(const AnimalInstance&) = delete;
    AnimalInstance& operator=(const AnimalInstance&) = delete;

    static bool IsValidCategory(int category) { return category >= 0 && category < CATEGORY_COUNT; }
    // The tables of the kinds the game makes (0 deer to 6 turkey); null for others.
    static const Species* GetSpecies(int type);

    void Serialize(DataOutputStream& out) override;
    void DeSerialize(JDataInputStream& in) override { Read(in); }
    // Reads the record; false when the bytes left cannot hold a whole one (the
    // record is then unusable and the stream abandoned).
    bool Read(JDataInputStream& in);
    // The bytes the record takes at least; the replay's come on top.
    int RecordSize() const { return kMinRecordSize + (m_species.antlers ? 1 : 0); }

    virtual int getAnimationsFileId() const;
    virtual CStrWChar getShortDescription() const;
    virtual CStrWChar getDescription() const { return m_description; }
    virtual int getHealth() const { return m_health; }
    virtual int getStartHealth() const { return m_startHealth; }
    virtual bool isKilled() const { return m_killed != 0; }
    virtual int GetBaseScores() const;
    virtual int GetAntlerScores() const { return 0; }
    virtual int GetVitalScores() const;
    virtual int GetWeaponScores() const;
    virtual int GetCoverScores() const { return m_coverScores; }
    virtual void ShotImpl(int damage, bool vital);

    // The kill's score: -1000 for a wounded animal that is alive, 0 for one alive
    // and unhurt or killed with weapon type 5, else base, antler, vital, weapon and
    // cover scores (kept to the int range).
    int getScores() const;
    // A hit of damage points; the kill, when it is one, takes the clock, the game's
    // location and weapon and, outside the bonus round, the trip minutes and the
    // camera spot's bonus.
    void Shot(int damage, bool vital);

    // A copy of the bytes replaces the replay; none for n <= 0.
    void SetReplayData(const unsigned char* bytes, int n);
    const unsigned char* GetReplayData() const { return m_replay; }
    int GetReplayLength() const { return m_replayLength; }

    int getId() const { return m_id; }
    animal_type_t getType() const { return m_species.type; }
    int getCategory() const { return m_category; }
    // The weight in 20.12 fixed point, and as a float.
    int32_t getWeightFixed() const { return m_weight; }
    float getWeight() const;
    bool isVitalKill() const { return m_vitalKill != 0; }
    bool isIdentified() const { return m_identified != 0; }
    void SetIdentified(bool on) { m_identified = on ? 1 : 0; }
    bool isSpecialZone() const { return m_specialZone != 0; }
    void SetSpecialZone(bool on) { m_specialZone = on ? 1 : 0; }
    int32_t GetKillTime() const { return m_killTime; }
    int GetKillLocationType() const { return m_killLocationType; }
    int GetKillWeaponType() const { return m_killWeaponType; }
    int GetKillTimeInMinutes() const { return m_killTimeInMinutes; }
    int GetAntlerPoints() const { return m_antlerPoints; }
    // Where the bullet hit and where the camera looked from, in the animal's
    // coordinates.
    void SetHitPoint(float x, float y, float z);
    void SetCameraVector(float x, float y, float z);
    const float* GetHitPoint() const { return m_hitPoint; }
    const float* GetCameraVector() const { return m_cameraVector; }

protected:
    AnimalInstance(const Species& species, int category, int id);
    // The table index of the category (the factory only makes 0-4).
    int CategoryIndex() const { return IsValidCategory(m_category) ? m_category : 0; }
    int WholeWeight() const { return m_weight / 4096; }
    // For the kinds whose weight is no draw from their tables (20.12).
    void SetWeightFixed(int32_t weight) { m_weight = weight; }
    void MakeDescription();

    const Species& m_species;

private:
    void Generate();

    int32_t m_weight;
    int8_t m_health;
    uint8_t m_startHealth;
    uint8_t m_killed;
    uint8_t m_vitalKill;
    int32_t m_id;
    int32_t m_category;
    uint8_t m_identified;
    // Held whole: a replay of more than 65535 bytes keeps its length.
    int32_t m_replayLength;
    unsigned char* m_replay;
    uint8_t m_specialZone;
    int32_t m_killTime;
    float m_hitPoint[3];
    float m_cameraVector[3];
    int32_t m_killLocationType;
    int32_t m_killWeaponType;
    int32_t m_killTimeInMinutes;
    int32_t m_coverScores;
    uint8_t m_antlerPoints;
    CStrWChar m_description;
};

class DeerInstance : public AnimalInstance {
public:
    DeerInstance(int category, int id);
    bool IsDoe() const { return getCategory() == CATEGORY_0; }
    // A doe's weight, weapon and cover count for nothing.
    int GetBaseScores() const override;
    int GetAntlerScores() const override;
    int GetWeaponScores() const override;
    int GetCoverScores() const override;
};

class MooseInstance : public AnimalInstance {
public:
    MooseInstance(int category, int id);
};

class BearInstance : public AnimalInstance {
public:
    BearInstance(int category, int id);
    int GetBaseScores() const override;
};

class BlackBearInstance : public AnimalInstance {
public:
    BlackBearInstance(int category, int id);
    int GetBaseScores() const override;
};

class BigHornInstance : public AnimalInstance {
public:
    BigHornInstance(int category, int id);
    int GetBaseScores() const override;
};

class AntelopeInstance : public AnimalInstance {
public:
    AntelopeInstance(int category, int id);
};

class TurkeyInstance : public AnimalInstance {
public:
    TurkeyInstance(int category, int id);
};
