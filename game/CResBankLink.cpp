// The resource bank as the toolkit's loading screen reaches it.
#include "ui/CResBankLink.h"

#include "game/CResBank.h"

// GetState passes the bank's number on as a plain int, so the two constants must agree or the
// build stops.
static_assert(CResBankLink::kStateFailed == CResBank::RESBANK_STATE_FAILED, "the failed state the screen looks for");

void CResBankLink::Create(CResBank* bank, int keySetId) {
    if (bank) bank->Create(static_cast<uint32_t>(keySetId));
}

void CResBankLink::HandleUpdate(CResBank* bank, int ms) {
    if (bank) bank->HandleUpdate(ms);
}

// With no bank the state reads as failed and the progress as 0.
int CResBankLink::GetState(const CResBank* bank) { return bank ? bank->GetState() : kStateFailed; }

int CResBankLink::GetProgressPercent(const CResBank* bank) { return bank ? bank->GetProgressPercent() : 0; }
