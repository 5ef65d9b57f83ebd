// Test helper: link-by-link tracks built the way the vehicle assembly builds them, on a sample vehicle's drive
// (SampleDriveRig) or on any parent and drive a test sets up.
#pragma once

#include "engine/core/Object.h"
#include "testing/vehicles/SampleDriveRig.h"

#include <string>
#include <vector>

namespace Halvorn::Core {
class TracksController;
class VehicleTrackData;
}  // namespace Halvorn::Core

namespace Halvorn::Core::TrackTestRig {

// One side's track under `parent`: entity "Track" + "True"/"False" (the left flag), a node per RelativeBones
// entry, a spring on each node the spring list names (once per mention), then Initialized. Returns the nodes.
std::vector<Engine::Ref<Engine::Entity>> CreateTrack(bool isLeft, Engine::Entity* parent, TankTracksController* drive,
                                                     const VehicleTrackData& data);

struct TrackedVehicle {
    SampleDriveRig::Vehicle vehicle;
    TracksController* left = nullptr;
    TracksController* right = nullptr;
    std::vector<Engine::Ref<Engine::Entity>> leftNodes, rightNodes;
};

// A sample vehicle standing at `position` with its drive set up as SampleDriveRig::Build does, and with
// link-by-link tracks from its track data: the tracks go under the dynamics root, their nodes become the
// drive's track bones, and the model's own track meshes are hidden. Empty, with a log line, when the vehicle
// cannot be read or carries no track data.
TrackedVehicle Build(const std::string& name, const Engine::Vector3& position);

}  // namespace Halvorn::Core::TrackTestRig
