#include "game/CStandInStats.h"

#include "net/NetStatistic.h"

#include "platform/core/CSingleton.h"

const char CStandInStats::kApplicationId[] = "tv7k_android";

namespace {

// Only a reporter that exists: getInstance would make a new one.
NetStatistic* Reporter() {
    return static_cast<NetStatistic*>(CSingleton::GetFromSingletonTable(SINGLETON_NET_STATISTIC));
}

}  // namespace

void CStandInStats::Start() { NetStatistic::initialize(); }

void CStandInStats::OnBankLoaded() {
    // Sound is always on in the stand-in.
    if (NetStatistic* reporter = Reporter()) reporter->submit(kApplicationId, true, true);
}

void CStandInStats::Update(int elapsedMs) {
    // The game's update caps the frame time it hands on.
    if (elapsedMs > kMaxUpdateMs) elapsedMs = kMaxUpdateMs;
    if (NetStatistic* reporter = Reporter()) reporter->update(elapsedMs);
}

void CStandInStats::Stop() {
    // The game records its usage counters here first; the stand-in has none.
    if (Reporter()) NetStatistic::destroy();
}
