#include "game/data/CRK_AnimalsData.h"

#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/data/RecordStream.h"
#include "platform/android/CStdUtil_Android.h"
#include "platform/resource/DataOutputStream.h"
#include "platform/time/timelib.h"

// Does turn into turkeys from 26 November to 2 December and from 24 December to
// 1 January.
const CRK_AnimalsData::EggPeriod CRK_AnimalsData::EGGS_PERIODS[EGG_PERIOD_COUNT] = {{11, 26, 12, 2},
                                                                                 {12, 24, 1, 1}};

namespace {

int64_t WallClock() { return CStdUtil_Android::GetTimeSeconds(); }

// An entry's id, type and category before the animal's own record.
const int kEntryHeaderSize = 6;

}  // namespace

int64_t (*CRK_AnimalsData::sm_pClock)() = WallClock;

CRK_AnimalsData::CRK_AnimalsData() : m_nextId(0), m_groupMinimum(0), m_groupMaximum(0) {}

CRK_AnimalsData::~CRK_AnimalsData() { CleanUp(); }

AnimalInstance* CRK_AnimalsData::CreateAnimal(const AnimalDescriptor& descriptor, int id) {
    const int c = descriptor.category;
    if (!AnimalInstance::IsValidCategory(c)) return nullptr;
    switch (descriptor.type) {
    case AnimalInstance::ANIMAL_DEER: return new DeerInstance(c, id);
    case AnimalInstance::ANIMAL_MOOSE: return new MooseInstance(c, id);
    case AnimalInstance::ANIMAL_BEAR: return new BearInstance(c, id);
    case AnimalInstance::ANIMAL_BLACK_BEAR: return new BlackBearInstance(c, id);
    case AnimalInstance::ANIMAL_BIG_HORN: return new BigHornInstance(c, id);
    case AnimalInstance::ANIMAL_ANTELOPE: return new AntelopeInstance(c, id);
    case AnimalInstance::ANIMAL_TURKEY: return new TurkeyInstance(c, id);
    default: return nullptr;
    }
}

int CRK_AnimalsData::getEgg(int64_t seconds) {
    timelib_time today = {};
    timelib_time2gmt(&today, seconds);
    const timelib_sll day = timelib_day_of_year(today.year, today.month, today.day);
    for (int i = 0; i < EGG_PERIOD_COUNT; ++i) {
        const EggPeriod& p = EGGS_PERIODS[i];
        const timelib_sll first = timelib_day_of_year(today.year, p.firstMonth, p.firstDay);
        const timelib_sll last = timelib_day_of_year(today.year, p.lastMonth, p.lastDay);
        // A period whose end lies before its start runs over the new year.
        const bool inside = first <= last ? (day >= first && day <= last) : (day >= first || day <= last);
        if (inside) return i;
    }
    return NO_EGG;
}

bool CRK_AnimalsData::Append(AnimalInstance* animal) {
    if (!animal) return false;
    const int before = m_animals.size();
    m_animals.addElement(animal);
    if (m_animals.size() != before) return true;
    delete animal;
    return false;
}

AnimalInstance* CRK_AnimalsData::PasteAnimal(const AnimalDescriptor& descriptor) {
    AnimalDescriptor made = descriptor;
    // Only the animals of a game just started change for the holidays: records
    // rebuilt from saved bytes (a trip continued, a trophy) stay what they were.
    const GamePlayManager* manager = HKHelper::GetGamePlayManager();
    if (made.type == AnimalInstance::ANIMAL_DEER && made.category == AnimalInstance::CATEGORY_0 && manager &&
        manager->IsStarted() && getEgg() < EGG_PERIOD_COUNT)
        made.type = AnimalInstance::ANIMAL_TURKEY;
    AnimalInstance* animal = CreateAnimal(made, m_nextId);
    return Append(animal) ? animal : nullptr;
}

void CRK_AnimalsData::AddAnimalsForHunt(const Vector<AnimalDescriptor>& descriptors) {
    m_huntIds.removeAllElements();
    for (int i = 0; i < descriptors.size(); ++i) {
        const int id = m_nextId;
        if (!PasteAnimal(descriptors.elementAt(i))) continue;
        m_huntIds.addElement(id);
        ++m_nextId;
    }
}

void CRK_AnimalsData::CleanUp() {
    for (int i = 0; i < m_animals.size(); ++i) delete m_animals.elementAt(i);
    m_animals.removeAllElements();
    m_huntIds.removeAllElements();
}

AnimalInstance* CRK_AnimalsData::GetAnimalById(int id) const {
    for (int i = 0; i < m_animals.size(); ++i)
        if (m_animals.elementAt(i)->getId() == id) return m_animals.elementAt(i);
    return nullptr;
}

void CRK_AnimalsData::GetAliveAnimals(Vector<AnimalInstance*>& out) const {
    out.removeAllElements();
    for (int i = 0; i < m_animals.size(); ++i)
        if (m_animals.elementAt(i)->getHealth() > 0) out.addElement(m_animals.elementAt(i));
}

void CRK_AnimalsData::GetAnimalsForHunt(Vector<AnimalInstance*>& out, bool aliveOnly) const {
    out.removeAllElements();
    for (int i = 0; i < m_huntIds.size(); ++i) {
        AnimalInstance* animal = GetAnimalById(m_huntIds.elementAt(i));
        if (animal && (!aliveOnly || animal->getHealth() > 0)) out.addElement(animal);
    }
}

void CRK_AnimalsData::GetAnimalsByIds(const Vector<int>& ids, Vector<AnimalInstance*>& out) const {
    out.removeAllElements();
    for (int i = 0; i < ids.size(); ++i)
        if (AnimalInstance* animal = GetAnimalById(ids.elementAt(i))) out.addElement(animal);
}

void CRK_AnimalsData::GetKilledAnimals(Vector<AnimalInstance*>& out, bool huntOnly) const {
    out.removeAllElements();
    for (int i = 0; i < m_animals.size(); ++i) {
        AnimalInstance* animal = m_animals.elementAt(i);
        if (!animal->isKilled()) continue;
        if (huntOnly && m_huntIds.indexOf(animal->getId()) < 0) continue;
        out.addElement(animal);
    }
}

int CRK_AnimalsData::GetKilledAnimalsCount(bool huntOnly) const {
    Vector<AnimalInstance*> killed;
    GetKilledAnimals(killed, huntOnly);
    return killed.size();
}

void CRK_AnimalsData::SortAnimalsByTimestamp(Vector<AnimalInstance*>& animals) {
    const int n = animals.size();
    for (int pass = 0; pass + 1 < n; ++pass)
        for (int i = 0; i + 1 < n - pass; ++i) {
            const uint32_t a = static_cast<uint32_t>(animals.elementAt(i)->GetKillTime());
            const uint32_t b = static_cast<uint32_t>(animals.elementAt(i + 1)->GetKillTime());
            if (a > b) {
                AnimalInstance* swap = animals.elementAt(i);
                animals.elementAt(i) = animals.elementAt(i + 1);
                animals.elementAt(i + 1) = swap;
            }
        }
}

void CRK_AnimalsData::SortAnimalsByWeight(Vector<AnimalInstance*>& animals) {
    const int n = animals.size();
    for (int pass = 0; pass + 1 < n; ++pass)
        for (int i = 0; i + 1 < n - pass; ++i)
            if (animals.elementAt(i)->getWeightFixed() < animals.elementAt(i + 1)->getWeightFixed()) {
                AnimalInstance* swap = animals.elementAt(i);
                animals.elementAt(i) = animals.elementAt(i + 1);
                animals.elementAt(i + 1) = swap;
            }
}

void CRK_AnimalsData::Serialize(DataOutputStream& out) {
    out.writeInt(m_nextId);
    out.writeInt(m_groupMinimum);
    out.writeInt(m_groupMaximum);
    SERIALIZE_VECTOR(m_huntIds, out);
    out.writeInt(m_animals.size());
    for (int i = 0; i < m_animals.size(); ++i) WriteAnimalEntry(*m_animals.elementAt(i), out);
}

void CRK_AnimalsData::DeSerialize(JDataInputStream& in) {
    CleanUp();
    if (!RecordStream::Need(in, 12)) return;
    m_nextId = in.readInt();
    m_groupMinimum = in.readInt();
    m_groupMaximum = in.readInt();
    if (!RecordStream::Need(in, 4)) return;
    const int32_t ids = in.readInt();
    if (!RecordStream::Need(in, 4LL * ids)) return;
    for (int i = 0; i < ids; ++i) m_huntIds.addElement(in.readInt());
    if (!RecordStream::Need(in, 4)) return;
    const int32_t count = in.readInt();
    // Every entry takes its header and a record at least: a larger count is damage.
    if (!RecordStream::Need(in, static_cast<int64_t>(count) * (kEntryHeaderSize + AnimalInstance::kMinRecordSize)))
        return;
    for (int i = 0; i < count; ++i) {
        AnimalInstance* animal = ReadAnimalEntry(in);
        if (!animal) return;
        if (!Append(animal)) {
            RecordStream::Abandon(in);
            return;
        }
    }
}

AnimalInstance* ReadAnimalEntry(JDataInputStream& in) {
    if (!RecordStream::Need(in, kEntryHeaderSize)) return nullptr;
    const int32_t id = in.readInt();
    const int type = static_cast<uint8_t>(in.readByte());
    const int category = static_cast<uint8_t>(in.readByte());
    AnimalInstance* animal = CRK_AnimalsData::CreateAnimal(AnimalDescriptor{type, category}, id);
    if (!animal) {
        RecordStream::Abandon(in);
        return nullptr;
    }
    if (!animal->Read(in)) {
        delete animal;
        return nullptr;
    }
    return animal;
}

void WriteAnimalEntry(AnimalInstance& animal, DataOutputStream& out) {
    out.writeInt(animal.getId());
    out.writeByte(static_cast<unsigned char>(animal.getType()));
    out.writeByte(static_cast<unsigned char>(animal.getCategory()));
    animal.Serialize(out);
}
