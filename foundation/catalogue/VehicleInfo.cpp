// Repair, research and era rules of a vehicle's catalogue entry.
#include "foundation/catalogue/VehicleInfo.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace Halvorn::Core {

VehicleInfo::ResearchedQuery VehicleInfo::researchedQuery = nullptr;

namespace {
// Content or a mod can put absurd numbers in an entry; costs saturate instead of wrapping around.
int Saturate(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }
}  // namespace

int VehicleInfo::GetRepairCost(bool multiplayer) const {
    if (extraRepairCost == -1) return 0;
    long long cost = static_cast<long long>(extraRepairCost) + static_cast<long long>(RepairCostPerRank) * rank;
    if (cost < 0) cost = 0;
    if (multiplayer) cost *= MultiplayerRepairFactor;
    return Saturate(cost);
}

int VehicleInfo::GetResearchExp() const {
    if (!isRequireResearch) return 0;
    return Saturate(std::llabs(static_cast<long long>(extraResearchExp)) +
                    static_cast<long long>(ResearchExpPerRank) * rank);
}

bool VehicleInfo::IsResearched() const {
    if (!isRequireResearch) return true;
    return researchedQuery && researchedQuery(vehicleName);
}

bool VehicleInfo::BelongsToYear(GameYearEnum year) const {
    if (!allowMultipleYears) return vehicleYear == year;
    const int bit = static_cast<int>(year);
    if (bit < 0 || bit >= 31) return false;
    return (static_cast<unsigned>(multipleYears) >> bit & 1u) != 0;
}

}  // namespace Halvorn::Core
