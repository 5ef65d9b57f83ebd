// Link-by-link track data of a vehicle: the link template, the link spacing, the track nodes around each
// side's loop (road-wheel bones first) and which of them hang on springs.
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/core/Math.h"
#include "engine/serial/Reflect.h"

#include <memory>
#include <vector>

namespace Halvorn::Core {

class VehicleTrackData : public Engine::DataAsset {
public:
    // One track link; the left side uses LeftTrackMesh when it is set.
    std::shared_ptr<Engine::EntityTemplate> TrackMesh;
    std::shared_ptr<Engine::EntityTemplate> LeftTrackMesh;
    // Spacing of the links along the track, metres.
    float TrackDistance = 0.12f;
    // Node numbers, counted from 1, that hang from the hull on a spring.
    std::vector<int> SpringNode;
    // Authoring values the game does not read.
    Engine::Vector3 TrackCenterOffSet{0.0f, 0.5f, 0.0f};
    std::vector<Engine::Vector3> AdvanceLeftBones;
    std::vector<Engine::Vector3> AdvanceRightBones;
    // Local position of each side's track entity under the vehicle's dynamics root.
    Engine::Vector3 LeftTrackCenter{0.0f};
    Engine::Vector3 RightTrackCenter{0.0f};
    // Local positions of the track nodes in loop order; the first ones are the road-wheel bones.
    std::vector<Engine::Vector3> RelativeBones;

    HALVORN_REFLECT(VehicleTrackData, TrackMesh, LeftTrackMesh, TrackDistance, SpringNode, TrackCenterOffSet,
                    AdvanceLeftBones, AdvanceRightBones, LeftTrackCenter, RightTrackCenter, RelativeBones)
};

}  // namespace Halvorn::Core
