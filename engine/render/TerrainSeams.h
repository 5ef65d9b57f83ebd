// Which terrain tiles lie around a tile, so the drawing joins them: a tile's right (+X) and top (+Z) edges show
// the heights their neighbours have there, so two tiles never leave a crack between them, even once a crater
// has been dug on one side of the seam. Map scenes name the neighbours when they start; headless runs keep them
// too (nothing draws them).
#pragma once

#include "engine/core/Object.h"

namespace Engine {

class Terrain;

class TerrainSeams {
public:
    struct Neighbors {
        Ref<Terrain> left, top, right, bottom;
    };

    // Replaces the tile's neighbours; any may be null (the edge of the map). A tile named as its own neighbour
    // is ignored on that side.
    static void SetNeighbors(Terrain& tile, Terrain* left, Terrain* top, Terrain* right, Terrain* bottom);
    // The tile's neighbours (all null when none were set, or once the tile is gone).
    static Neighbors Of(const Terrain& tile);
    // Counts changes, so a backend knows when to join its tiles again.
    static unsigned version();

    // The height of the tile's surface at (u, v) (fractions of its size) in metres above its own position, with
    // its right and top edges taken from the neighbours there.
    static float StitchedHeight(const Terrain& tile, const Neighbors& n, float u, float v, float ownHeight);

    // No neighbours anywhere (tests).
    static void Reset();

private:
    TerrainSeams() = delete;
};

}  // namespace Engine
