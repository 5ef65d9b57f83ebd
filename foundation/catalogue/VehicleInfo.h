// Catalogue records of vehicles: one VehicleInfo per vehicle (era, rank, unlock, research and repair rules),
// team line-ups (VehicleTemplate) and plain lists of entries (VehicleGraph).
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvorn::Core {

// Era of a vehicle and of a battle. The values are stored in content and save files.
enum class GameYearEnum : int { WW1 = 0, WW2Early = 1, WW2Middle = 2, WW2Late = 3, ColdWar = 4, ModernWar = 5, FutureWar = 6 };

enum class NationType : int { CN = 0, RU = 1, GER = 2, US = 3, UK = 4, JP = 5, FR = 6, CZ = 7, SW = 8 };

// The catalogue entry of one vehicle. Content entries come as data assets; mod entries are read from JSON
// text with the same keys, so the field list below is also a file format.
class VehicleInfo : public Engine::DataAsset {
public:
    enum class Type : int { Ground = 0, Aviation = 1 };

    // Coins a repair costs per rank, before the entry's own extra cost.
    static constexpr int RepairCostPerRank = 950;
    // Network battles charge this many times the offline repair.
    static constexpr int MultiplayerRepairFactor = 2;
    // Experience a research costs per rank, before the entry's own extra.
    static constexpr int ResearchExpPerRank = 1600;

    // Unique key; also the name of the vehicle's bundles and of its thumbnail resource.
    std::string vehicleName = "Default";
    int rank = 1;
    // Offered to the player and listed; a bonus unlock sets it while the game runs.
    bool isUnlock = true;
    bool isBotDirveable = true;
    GameYearEnum vehicleYear = GameYearEnum::WW1;
    // When set, multipleYears decides the eras instead of vehicleYear.
    bool allowMultipleYears = false;
    // Bit n set: the vehicle belongs to era n (GameYearEnum value n).
    int multipleYears = 0;
    // -1 when unknown.
    int vehicleProduceYear = -1;
    std::shared_ptr<Engine::Sprite> thumbnail;
    // A mod vehicle's thumbnail: Base64 text of PNG or JPEG bytes.
    std::string thumbnailBase64;
    // Added to the repair cost; -1 makes repairs free.
    int extraRepairCost = 0;
    // The entry came from the mod folder.
    bool isExtraFile = false;
    int coolDownTime = 0;
    bool isArtillery = false;
    bool isRequireResearch = false;
    // Its absolute value is added to the research cost.
    int extraResearchExp = 0;
    // The vehicle whose experience pays for the research.
    std::string researchDependVehicle;
    // Credit text shown when the vehicle is picked in battle.
    std::string copyRightClaim;
    // When false the vehicle's models get the game's own shaders.
    bool allowCustomShader = false;
    Type type = Type::Ground;

    HALVORN_REFLECT(VehicleInfo, vehicleName, rank, isUnlock, isBotDirveable, vehicleYear, allowMultipleYears,
                    multipleYears, vehicleProduceYear, thumbnail, thumbnailBase64, extraRepairCost, isExtraFile,
                    coolDownTime, isArtillery, isRequireResearch, extraResearchExp, researchDependVehicle,
                    copyRightClaim, allowCustomShader, type)

    // Coins for a repair: 0 when repairs are free, else rank x 950 plus the extra (never below 0), doubled in
    // network battles.
    int GetRepairCost(bool multiplayer) const;
    // Experience a research costs: 0 for a vehicle that needs none, else |extra| + rank x 1600.
    int GetResearchExp() const;
    // True for a vehicle that needs no research, else whether the player's progress lists it as researched.
    bool IsResearched() const;
    // Whether the vehicle is listed for the era: by the era bits when allowMultipleYears is set, else by
    // vehicleYear.
    bool BelongsToYear(GameYearEnum year) const;

    // How IsResearched asks the player's progress; the progress store installs it when it starts. Until then
    // (and in tools) every vehicle that needs research reads as not researched.
    using ResearchedQuery = bool (*)(const std::string& vehicleName);
    static ResearchedQuery researchedQuery;
};

// A team line-up for the historical modes: how many of which vehicle each side fields. A plain value, so the
// progress store can keep line-ups inside its own records.
struct VehicleTemplate {
    struct VehicleData {
        std::string vehicleName;
        int count = 0;
        HALVORN_REFLECT(VehicleData, vehicleName, count)
        // One entry of a line-up is the same as another when both the name and the count are, so a line-up can
        // find and take out exactly the entry it was given.
        bool operator==(const VehicleData&) const = default;
    };

    std::vector<VehicleData> vehicleList;
    std::string teamName = "Default Name";
    HALVORN_REFLECT(VehicleTemplate, vehicleList, teamName)
};

// A line-up as content (the data asset "VehicleTemplate"); its fields are exactly those of VehicleTemplate.
class VehicleTemplateAsset : public Engine::DataAsset, public VehicleTemplate {
public:
    HALVORN_REFLECT_DERIVED(VehicleTemplateAsset, VehicleTemplate)
};

// A list of catalogue entries authored as content; the game only reads it.
class VehicleGraph : public Engine::DataAsset {
public:
    std::vector<std::shared_ptr<VehicleInfo>> vehicleList;
    HALVORN_REFLECT(VehicleGraph, vehicleList)
};

}  // namespace Halvorn::Core
