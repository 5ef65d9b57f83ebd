// Named layers (0..31) and masks built from them; content names the game's own layers.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }

    static constexpr int kLayerCount = 32;

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or one outside 0..31.
    static std::string LayerToName(int layer);
    // Bits of the named layers; unknown names are left out with a warning.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Names a layer (content does this at start-up). A name already used by another layer is refused.
    static bool SetLayerName(int layer, std::string_view name);
    // Back to the built-in names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
    static void ResetNames();
};

}  // namespace Engine
