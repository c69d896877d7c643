#pragma once
// The animals of one game: every record created for it, in creation order, the
// ids of those in the current hunt (one map group, or a quick-game round) and the
// group sizes of the trip map. Ids count up from 0 for the life of the record.
#include "game/animals/AnimalInstance.h"
#include "platform/io/Vector.h"
#include "platform/resource/Serializable.h"

#include <cstdint>

struct AnimalDescriptor {
    int type;
    int category;
};

class CRK_AnimalsData : public Serializable {
public:
    // A period of the holiday rule: first month and day, last month and day, both
    // ends included.
    struct EggPeriod {
        int firstMonth, firstDay, lastMonth, lastDay;
    };
    enum { EGG_PERIOD_COUNT = 2, NO_EGG = 3 };
    static const EggPeriod EGGS_PERIODS[EGG_PERIOD_COUNT];
    // The wall clock the holiday rule reads, in seconds since 1970 (UTC); a test
    // sets a date of its own.
    static int64_t (*sm_pClock)();

    CRK_AnimalsData();
    ~CRK_AnimalsData() override;
    CRK_AnimalsData(const CRK_AnimalsData&) = delete;
    CRK_AnimalsData& operator=(const CRK_AnimalsData&) = delete;

    // The record of the type (0 deer to 6 turkey) with the category and id; null
    // for any other type and for a category outside 0-4.
    static AnimalInstance* CreateAnimal(const AnimalDescriptor& descriptor, int id);
    // The index of the holiday period that holds the date (UTC), else NO_EGG.
    static int getEgg(int64_t seconds);
    static int getEgg() { return getEgg(sm_pClock()); }

    // Makes the descriptors' animals with the next ids; they become the hunt.
    void AddAnimalsForHunt(const Vector<AnimalDescriptor>& descriptors);
    // Creates a new animal with the next id (a doe becomes a turkey in the holiday
    // periods of a game just started) and appends it; null when none was made.
    AnimalInstance* PasteAnimal(const AnimalDescriptor& descriptor);
    // Deletes every animal and empties the hunt; the ids go on counting.
    void CleanUp();

    AnimalInstance* GetAnimalById(int id) const;
    const Vector<AnimalInstance*>& GetAnimals() const { return m_animals; }
    // Each fills the vector (emptied first) with borrowed records.
    void GetAliveAnimals(Vector<AnimalInstance*>& out) const;
    void GetAnimalsForHunt(Vector<AnimalInstance*>& out, bool aliveOnly) const;
    void GetAnimalsByIds(const Vector<int>& ids, Vector<AnimalInstance*>& out) const;
    void GetKilledAnimals(Vector<AnimalInstance*>& out, bool huntOnly) const;
    int GetKilledAnimalsCount(bool huntOnly) const;
    void SetAnimalsForHuntIds(const Vector<int>& ids) { m_huntIds = ids; }
    const Vector<int>& GetAnimalsForHuntIds() const { return m_huntIds; }

    // Ascending kill time compared unsigned, so the living (-1) come last; equal
    // times keep their order.
    static void SortAnimalsByTimestamp(Vector<AnimalInstance*>& animals);
    // Heaviest first; equal weights keep their order.
    static void SortAnimalsByWeight(Vector<AnimalInstance*>& animals);

    int GetNextId() const { return m_nextId; }
    int GetGroupMinimum() const { return m_groupMinimum; }
    int GetGroupMaximum() const { return m_groupMaximum; }
    void SetGroupMinimum(int n) { m_groupMinimum = n; }
    void SetGroupMaximum(int n) { m_groupMaximum = n; }

    void Serialize(DataOutputStream& out) override;
    // Deletes the present animals first; an animal whose kind the game does not
    // make, or whose record is cut, ends the list and abandons the stream.
    void DeSerialize(JDataInputStream& in) override;

private:
    bool Append(AnimalInstance* animal);

    int32_t m_nextId;
    int32_t m_groupMinimum;
    int32_t m_groupMaximum;
    Vector<AnimalInstance*> m_animals;
    Vector<int> m_huntIds;
};

// A record read from the stream for an entry of i32 id, u8 type and u8 category
// followed by the animal's own record; null (stream abandoned) when the entry is
// cut or names a kind or category the game does not make.
AnimalInstance* ReadAnimalEntry(JDataInputStream& in);
void WriteAnimalEntry(AnimalInstance& animal, DataOutputStream& out);
