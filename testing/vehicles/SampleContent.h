// What every vehicle rig takes from the staged sample content: where the staged game is, its bundles opened
// once per process, the content's layer names, and a vehicle body held still.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

namespace Engine {
class AssetBundle;
class Rigidbody;
}  // namespace Engine

namespace Halvorn::Core::SampleContent {

// The staged game folder (build/game), or HALVORN_GAME_DIR when the test run names one.
std::filesystem::path GameDir();

// A staged bundle of packages/, opened once per process.
std::shared_ptr<Engine::AssetBundle> OpenBundle(const std::string& file);

// Gives each of the names a free layer from 8 up, unless a layer already has it.
void NameLayers(std::initializer_list<const char*> names);

// The layers the shells hit: "Terrian", "HitBox", "Building", "RagDoll".
void NameShellLayers();

// The shell layers and the "VehicleRig" layer the assembly puts the vehicle's body on.
void NameAssemblyLayers();

// Copies every staged bundle of packages/ into `to`, as an installed game has them.
void CopyStagedPackages(const std::filesystem::path& to);

// Keeps a vehicle's body where it was put: kinematic, no gravity. Nothing when there is no body.
void HoldStill(Engine::Rigidbody* body);

}  // namespace Halvorn::Core::SampleContent
