// Registration of the two stores' services and the line-up record by name, so content can hold them.
#pragma once

namespace Halvorn::Core {

// The components "CommonDataManager" and "AchievementManager" and the data asset "HistoricalMatchingData".
// Start-up calls it before the service set is made; calling it again is harmless.
void RegisterStoreTypes();

}  // namespace Halvorn::Core
