/*
 * Locates the staged game's bundles and prepares layers and bodies for the vehicle rigs. Opening
 * and copying both start from GameDir, so the environment variable redirects the two together. The
 * layer helpers skip names that already have a layer, so calling them again adds nothing.
 */
#include "testing/vehicles/SampleContent.h"

#include "engine/assets/AssetBundle.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"

#include <cstdlib>
#include <map>

namespace Halvorn::Core::SampleContent {

std::filesystem::path GameDir() {
    if (const char* env = std::getenv("HALVORN_GAME_DIR")) return env;
    return HALVORN_STAGED_GAME_DIR;
}

std::shared_ptr<Engine::AssetBundle> OpenBundle(const std::string& file) {
    static std::map<std::string, std::shared_ptr<Engine::AssetBundle>> open;
    // The first request for a file inserts a null entry. A failed load leaves it null, so a later
    // call tries again instead of remembering the failure.
    auto& b = open[file];
    if (!b) b = Engine::AssetBundle::LoadFromFile((GameDir() / "packages" / file).string());
    return b;
}

void NameLayers(std::initializer_list<const char*> names) {
    int layer = 8;
    for (const char* n : names) {
        // The counter stays on the layer just named, and the search loop steps past it for the
        // next name. With 8 and 9 taken, two new names get 10 and 11 if those are free.
        if (Engine::LayerMask::NameToLayer(n) >= 0) continue;
        while (!Engine::LayerMask::LayerToName(layer).empty()) ++layer;
        Engine::LayerMask::SetLayerName(layer, n);
    }
}

void NameShellLayers() { NameLayers({"Terrian", "HitBox", "Building", "RagDoll"}); }

void NameAssemblyLayers() {
    NameShellLayers();
    if (Engine::LayerMask::NameToLayer("VehicleRig") >= 0) return;
    for (int layer = 8; layer < Engine::LayerMask::kLayerCount; ++layer)
        if (Engine::LayerMask::LayerToName(layer).empty() && Engine::LayerMask::SetLayerName(layer, "VehicleRig"))
            break;
}

void CopyStagedPackages(const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    for (const auto& f : fs::directory_iterator(GameDir() / "packages"))
        fs::copy(f.path(), to / f.path().filename(), fs::copy_options::overwrite_existing);
}

void HoldStill(Engine::Rigidbody* body) {
    if (!body) return;
    body->isKinematic = true;
    body->useGravity = false;
}

}  // namespace Halvorn::Core::SampleContent
