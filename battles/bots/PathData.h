// An authored bot path: the nodes a bot follows in order, each with the facing wanted there and what the bot
// is meant to do at it.
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/serial/Reflect.h"

#include <vector>

namespace Halvorn::Core {

enum class PathType : int { Aggressive = 0, Defensive = 1, Snipersive = 2 };
enum class PathNodeUnitState : int { WayPoint = 0, Attack = 1, Defence = 2, Sniper = 3 };

struct PathNode {
    // World position of the node.
    Engine::Vector3 pos{0.0f};
    // The facing wanted at the node, Euler angles in degrees.
    Engine::Vector3 rot{0.0f};
    PathNodeUnitState unitState = PathNodeUnitState::WayPoint;

    HALVORN_REFLECT(PathNode, pos, rot, unitState)
};

class PathData : public Engine::DataAsset {
public:
    PathType pathType = PathType::Aggressive;
    std::vector<PathNode> pathList;

    HALVORN_REFLECT(PathData, pathType, pathList)
};

}  // namespace Halvorn::Core
