// What the score pop-up reads of an animal's record, in one place, so that the
// pop-up depends on no species class. The game has no animal records yet: every
// record reads as an unnamed animal of no weight, and a pop-up about one shows
// its captions and a weight of 0.0.
#include "game/frontend/CRK_ScoreWidget.h"

void CRK_ScoreWidget::ReadRecord(const AnimalInstance*, RecordInfo& out) { out = RecordInfo(); }
