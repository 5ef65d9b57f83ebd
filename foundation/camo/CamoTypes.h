// Registration of the camouflage and decal records and catalogues by name, so content can hold them.
#pragma once

namespace Halvorn::Core {

// The data assets "CamouflageData" and "VehicleDecalData" and the components "CamouflageManager" and
// "VehicleDecalDataManager". Start-up calls it before the service set is made; calling it again is harmless.
void RegisterCamoTypes();

}  // namespace Halvorn::Core
