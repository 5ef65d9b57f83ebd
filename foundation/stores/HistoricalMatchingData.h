// A historical line-up: the red and blue teams' vehicle templates and a short description. Built-in ones are
// content; player-made ones live in the progress store as JSON texts.
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/serial/Reflect.h"
#include "foundation/catalogue/VehicleInfo.h"

#include <memory>
#include <string>

namespace Halvorn::Core {

class HistoricalMatchingData : public Engine::DataAsset {
public:
    // Team A, the red side.
    std::shared_ptr<VehicleTemplateAsset> teamATemplate;
    // Team B, the blue side.
    std::shared_ptr<VehicleTemplateAsset> teamBTemplate;
    std::string briefDescription;
    HALVORN_REFLECT(HistoricalMatchingData, teamATemplate, teamBTemplate, briefDescription)
};

}  // namespace Halvorn::Core
