// The settings store's record: nickname, control and graphics settings, the movable-button layout, camera
// heights per vehicle, vehicles kept out of bot line-ups, placement-editor presets and the tutorial flag.
// Its field order is the key order of the stored text.
#pragma once

#include "engine/core/Math.h"
#include "engine/serial/Reflect.h"
#include "foundation/settings/GraphicSetting.h"
#include "foundation/state/TeamManager.h"
#include "foundation/stores/ControlSetting.h"
#include "foundation/stores/UICustom.h"

#include <string>
#include <vector>

namespace Halvorn::Core {

struct CommonData {
    using UICustom = Halvorn::Core::UICustom;

    // The camera height the player set for one vehicle in the graphics settings.
    struct CameraHeight {
        std::string vehicleName;
        float height = 0.0f;
        HALVORN_REFLECT(CameraHeight, vehicleName, height)
    };

    // A saved line-up of the placement editor.
    struct PlaceablePreset {
        struct PlaceableData {
            std::string vehicleName;
            TeamManager::Team team = TeamManager::Team::red;
            Engine::Vector3 pos{0.0f, 0.0f, 0.0f};
            HALVORN_REFLECT(PlaceableData, vehicleName, team, pos)
        };
        std::string presetName;
        std::string mapName;
        std::vector<PlaceableData> placeableList;
        HALVORN_REFLECT(PlaceablePreset, presetName, mapName, placeableList)
    };

    std::string nickName = "Nameless";
    ControlSetting controlSetting;
    GraphicSetting graphicSetting;
    std::vector<UICustom> uiCustomList;
    std::vector<CameraHeight> cameraHeightList;
    // Vehicles the player keeps out of computer-controlled line-ups.
    std::vector<std::string> bpVehicleList;
    std::vector<PlaceablePreset> placeablePresets;
    bool hasEnterTutorial = false;

    HALVORN_REFLECT(CommonData, nickName, controlSetting, graphicSetting, uiCustomList, cameraHeightList,
                    bpVehicleList, placeablePresets, hasEnterTutorial)
};

}  // namespace Halvorn::Core
