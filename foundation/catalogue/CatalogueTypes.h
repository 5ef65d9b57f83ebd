// Registration of the catalogue's records and services by name, so content can hold them.
#pragma once

namespace Halvorn::Core {

// Data assets "VehicleInfo", "VehicleTemplate", "VehicleGraph", "MapData", "RTSMapData" and the components
// "VehicleInfoManager" and "MapDataManager". Start-up calls it before the service set is made; calling it again
// is harmless.
void RegisterCatalogueTypes();

}  // namespace Halvorn::Core
