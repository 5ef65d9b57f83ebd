// Registration of the gun-sight record and catalogue by name, so content can hold them.
#pragma once

namespace Halvorn::Core {

// The data asset "UserSightData" and the component "UserSightDataManager". Start-up calls it before the
// service set is made; calling it again is harmless.
void RegisterSightTypes();

}  // namespace Halvorn::Core
