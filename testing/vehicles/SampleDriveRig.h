// Test and benchmark helper: a flat test ground and the sample vehicles' drives built from their data asset and
// model the way the vehicle assembly will (model instance, hull body, wheel lists, parameter block, Init).
#pragma once

#include "engine/core/Math.h"
#include "testing/vehicles/SampleContent.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Entity;
class Rigidbody;
class Terrain;
class WheelCollider;
}  // namespace Engine

namespace Halvorn::Core {
class PlayerTracksController;
class TankTracksController;
class VehicleTextData;
}  // namespace Halvorn::Core

namespace Halvorn::Core::SampleDriveRig {

// Bundle names of the sample vehicles.
inline const char* const kVehicles[] = {"t-26", "m109", "strv-103", "ebr-75"};

using SampleContent::GameDir;
using SampleContent::OpenBundle;

// Fresh scene and physics with every type the models name registered.
void ResetWorld();

// A flat square of ground, `size` metres a side, centred on the origin with its surface at y = 0.
Engine::Terrain* MakeFlatGround(float size = 4096.0f);

// The flat ground on the "Terrian" layer, the one shells, cameras and the aim hit (name the layers first).
Engine::Terrain* MakeBattleGround(float size = 4096.0f);

struct Vehicle {
    Engine::Entity* root = nullptr;
    TankTracksController* drive = nullptr;
    Engine::Rigidbody* body = nullptr;
    std::shared_ptr<VehicleTextData> data;
};

// The wheel values of the "Official" wheel override, written onto a built wheel.
void ApplyOfficialWheel(Engine::WheelCollider& w);

// Builds one sample vehicle's drive standing at `position` (its wheels just above the ground) facing +Z.
// Returns an empty Vehicle, with a log line, when its bundles cannot be read. Drive is the drive component to
// add: the plain drive (TankTracksController), or the player's drive input on top of it (PlayerTracksController).
// beforeInit, when given, runs on the built vehicle and its drive just before the drive's Init (track set-up);
// it may refuse the vehicle by returning false.
template <class Drive = TankTracksController>
Vehicle Build(const std::string& name, const Engine::Vector3& position, bool officialWheels = false,
              const std::function<bool(Vehicle&, Drive&)>& beforeInit = {});

extern template Vehicle Build<TankTracksController>(const std::string&, const Engine::Vector3&, bool,
                                                    const std::function<bool(Vehicle&, TankTracksController&)>&);
extern template Vehicle Build<PlayerTracksController>(const std::string&, const Engine::Vector3&, bool,
                                                      const std::function<bool(Vehicle&, PlayerTracksController&)>&);

}  // namespace Halvorn::Core::SampleDriveRig
