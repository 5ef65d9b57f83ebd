// A map the game can load: how its scene is built and loaded, its season, the modes it supports and a camera
// pose for it. Content entries are data assets; mod maps come from ".mapdata" bundles.
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/serial/Reflect.h"
#include "foundation/catalogue/RTSMapData.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvorn::Core {

class MapData : public Engine::DataAsset {
public:
    // The vehicle assembly picks the camouflage of the map's season. Stored as ints.
    enum class Season : int { Spring = 0, Summer = 1, Autumn = 2, Winter = 3 };
    enum class Mode : int { InfiniteMode = 0, RTSHistoricalMode = 1, Training = 2, Utility = 3, HostRandom = 4 };

    // Where the scene comes from. Built in and not cooked: a scene of the game; built in and cooked: the scene
    // sceneName + "_Cooked", whose heavy pieces stream in from bundles; not built in: the scene sceneName inside
    // the bundle file assetBundleName.
    struct BuildInfo {
        bool isBuiltIn = false;
        bool isCooked = false;
        std::string sceneName;
        std::string assetBundleName;
        HALVORN_REFLECT(BuildInfo, isBuiltIn, isCooked, sceneName, assetBundleName)
    };

    // The key every scene request and look-up uses ("garage", "Tutorial").
    std::string mapName;
    Engine::Vector3 sceneCameraPos{0.0f, 0.0f, 0.0f};
    Engine::Quaternion sceneCameraRot{1.0f, 0.0f, 0.0f, 0.0f};
    Season mapSeason = Season::Spring;
    std::vector<Mode> supportModes;
    BuildInfo buildInfo;
    // Only strategy maps have one.
    std::shared_ptr<RTSMapData> rtsMapData;

    HALVORN_REFLECT(MapData, mapName, sceneCameraPos, sceneCameraRot, mapSeason, supportModes, buildInfo, rtsMapData)

    bool SupportsMode(Mode mode) const;
    // A separate entry with the same field values (the mod scan keeps its own changed copy of a mod's map).
    std::shared_ptr<MapData> Clone() const;
};

}  // namespace Halvorn::Core
