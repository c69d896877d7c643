// What the score pop-up reads of an animal's record, in one place, so that the
// pop-up depends on no species class: the short description, the weight and,
// for a buck (a deer above category 0), its antler points.
#include "game/animals/AnimalInstance.h"
#include "game/frontend/CRK_ScoreWidget.h"

void CRK_ScoreWidget::ReadRecord(const AnimalInstance* record, RecordInfo& out) {
    out = RecordInfo();
    if (!record) return;
    out.shortDescription = record->getShortDescription();
    out.weight = record->getWeightFixed();
    out.antlerPoints = record->GetAntlerPoints();
    out.buck = record->getType() == AnimalInstance::ANIMAL_DEER && record->getCategory() != AnimalInstance::CATEGORY_0;
}
