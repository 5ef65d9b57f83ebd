// How a terrain on the same entity looks: one layer per alpha-map layer (a colour, optionally a texture tiled
// every tileSize metres), the terrain material and the height-map pixel error the quality settings set.
// Terrains without it draw with built-in grass, earth, rock and sand layers.
#pragma once

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <memory>
#include <vector>

namespace Engine {

struct TerrainLayer {
    Color color = Color::White();
    std::shared_ptr<Texture> texture;
    Vector2 tileSize{15.0f, 15.0f};

    HALVORN_REFLECT(TerrainLayer, color, texture, tileSize)
};

class TerrainAppearance : public Component {
public:
    std::vector<TerrainLayer> layers;
    std::shared_ptr<Material> materialTemplate;
    float heightmapPixelError = 5.0f;

    HALVORN_REFLECT(TerrainAppearance, layers, materialTemplate, heightmapPixelError)

    // The layer drawn for alpha-map layer i: this component's, else a built-in one.
    TerrainLayer LayerFor(int i) const;
    static TerrainLayer DefaultLayer(int i);
};

}  // namespace Engine
