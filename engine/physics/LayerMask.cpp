// Layer names: built-in ones plus the names content gives the game's layers.
#include "engine/physics/LayerMask.h"

#include "engine/core/GameState.h"
#include "engine/core/Log.h"

#include <array>

namespace Engine {

namespace {
// Keeps one table of 32 layer names and turns names into indexes and bit masks and back. The table
// fills itself with the built-in names on first use, which is why the functions that touch it go
// through Init; ResetNames clears the flag to force a refill.
std::array<std::string, LayerMask::kLayerCount> gNames;
bool gInit = false;

void Init() {
    if (gInit) return;
    gInit = true;
    gNames.fill("");
    gNames[0] = "Default";
    gNames[1] = "TransparentFX";
    gNames[2] = "Ignore Raycast";
    gNames[4] = "Water";
    gNames[5] = "UI";
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    Init();
    // Unnamed slots hold an empty string, so an empty name would otherwise match the first of
    // them, layer 3.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (gNames[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    Init();
    if (layer < 0 || layer >= kLayerCount) return {};
    return gNames[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    // "Default" and "Water" give 1 | 16 = 17.
    int mask = 0;
    for (std::string_view n : names) {
        int l = NameToLayer(n);
        if (l < 0) Debug::LogWarning("LayerMask: no layer is named '" + std::string(n) + "'");
        else mask |= 1 << l;
    }
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    Init();
    if (layer < 0 || layer >= kLayerCount) {
        Debug::LogError("LayerMask: layer " + std::to_string(layer) + " is outside 0..31");
        return false;
    }
    // An empty name has no owner here, so it passes and clears the layer's name; repeating a
    // layer's present name passes too.
    int other = NameToLayer(name);
    if (other >= 0 && other != layer) {
        Debug::LogError("LayerMask: the name '" + std::string(name) + "' already belongs to layer " +
                        std::to_string(other));
        return false;
    }
    gNames[layer] = std::string(name);
    return true;
}

void LayerMask::ResetNames() {
    gInit = false;
    Init();
}

namespace {
const GameStateRegistrar kLayerMaskState{"Engine::LayerMask", {GameState::kEngineLayer, 0}, &LayerMask::ResetNames};
}

}  // namespace Engine
