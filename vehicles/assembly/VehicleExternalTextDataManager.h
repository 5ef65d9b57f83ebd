// The catalogue of vehicle parameter overrides read from the mod folder's "External Data", and the garage's
// export of a vehicle's parameters into that folder. A service component, one per run.
#pragma once

#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Halvorn::Core {

class VehicleExternalTextData;
class VehicleTextData;

class VehicleExternalTextDataManager : public Engine::Component {
public:
    // Set when the component is created; null after its life.
    static VehicleExternalTextDataManager* Instance;

    // In reading order; several entries may name one vehicle, and the first one counts.
    std::vector<std::shared_ptr<VehicleExternalTextData>> externalDataList;

    void Awake() override;
    void OnDestroy() override;

    // The first entry whose vehicleName is exactly that name, or null.
    std::shared_ptr<VehicleExternalTextData> GetVehicleData(const std::string& vehicleName) const;

    // Reads an "External Data" folder: every "*.txt" file, then every "*.json" file at its top, each kind in
    // ordinal name order, appending the files that read cleanly. Returns how many were appended. A missing
    // folder reads as empty.
    int ReadFolder(const std::string& folder);
    // One override file; null when it cannot be read, is not valid JSON, holds a value of the wrong type or a
    // bad index or count. Refusals are logged with the file and the field.
    static std::shared_ptr<VehicleExternalTextData> ReadFile(const std::string& path);
    // The same for a text already in memory; `source` names it in the log.
    static std::shared_ptr<VehicleExternalTextData> Parse(std::string_view text, const std::string& source);

    // Where the garage's export of a vehicle goes: folder + "/" + the vehicle name made one safe file-name
    // component + ".json". A mod's vehicle name never leads the file out of the folder.
    static std::string ExportPath(const std::string& folder, const std::string& vehicleName);
    // Writes {vehicleName, the data's whole drive block, its whole turret block} as JSON to ExportPath.
    // Returns the path written, or "" (logged) when the file could not be written.
    static std::string Export(const std::string& folder, const std::string& vehicleName, const VehicleTextData& data);
};

}  // namespace Halvorn::Core
