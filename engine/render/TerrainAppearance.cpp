// Terrain layers with built-in defaults.
#include "engine/render/TerrainAppearance.h"

namespace Engine {

TerrainLayer TerrainAppearance::LayerFor(int i) const {
    // Returns a copy, so changing the result leaves the component as it was.
    if (i >= 0 && i < static_cast<int>(layers.size())) return layers[static_cast<std::size_t>(i)];
    return DefaultLayer(i);
}

TerrainLayer TerrainAppearance::DefaultLayer(int i) {
    static const Color kColors[] = {
        {0.33f, 0.47f, 0.20f, 1.0f},  // grass
        {0.45f, 0.35f, 0.24f, 1.0f},  // earth
        {0.50f, 0.50f, 0.50f, 1.0f},  // rock
        {0.76f, 0.70f, 0.50f, 1.0f},  // sand
    };
    TerrainLayer l;
    // Negative indices take the first colour and large ones wrap round: 5 % 4 = 1 gives earth.
    // Texture and tile size keep the struct's defaults.
    l.color = kColors[(i < 0 ? 0 : i) % 4];
    return l;
}

}  // namespace Engine
