// Heights and splat maps of a terrain: a square grid of samples in 0..1 over a size in metres.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <vector>

namespace Engine {

// Heights are stored [z][x] (row z, column x). Sample (x, z) lies at x * size.x / (resolution - 1) metres along
// the terrain's +X and z * size.z / (resolution - 1) along +Z; its height is value * size.y.
// Writes are checked: a block that does not fit, or holds a value that is not finite, is refused with a log line
// and changes nothing; finite values are clamped to 0..1.
class TerrainData {
public:
    using HeightBlock = std::vector<std::vector<float>>;      // [z][x]
    using AlphaBlock = std::vector<std::vector<std::vector<float>>>;  // [y][x][layer]

    TerrainData();

    int heightmapResolution() const { return resolution_; }
    // Resets every height to 0. Clamped to 33..4097.
    void SetHeightmapResolution(int resolution);
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& size);  // every axis above 0
    Vector3 heightmapScale() const;     // metres per sample along x and z; size.y on y

    float GetHeight(int x, int z) const;  // 0..1; clamped indices
    // The block of w x h samples from (x, z); empty when it does not fit.
    HeightBlock GetHeights(int x, int z, int w, int h) const;
    bool SetHeights(int x, int z, const HeightBlock& heights);
    // Height in metres at fractional sample coordinates, on the same two triangles per cell the collider uses.
    float InterpolatedHeightAt(float sx, float sz) const;
    // Normal at normalised coordinates u (along x) and v (along z), both 0..1.
    Vector3 GetInterpolatedNormal(float u, float v) const;

    int alphamapResolution() const { return alphaResolution_; }
    int alphamapLayers() const { return alphaLayers_; }
    // Resets the maps: layer 0 fully on.
    void SetAlphamapResolution(int resolution, int layers);
    AlphaBlock GetAlphamaps(int x, int y, int w, int h) const;
    bool SetAlphamaps(int x, int y, const AlphaBlock& maps);

    // The raw samples, row-major [z * resolution + x]; the collider reads these in place.
    const float* heightSamples() const { return heights_.data(); }
    // Raised after every change of heights (x, z, w, h of the changed block), resolution or size.
    Event<int, int, int, int>& onHeightsChanged() { return heightsChanged_; }

private:
    int resolution_ = 33;
    Vector3 size_{100.0f, 30.0f, 100.0f};
    std::vector<float> heights_;
    int alphaResolution_ = 16;
    int alphaLayers_ = 1;
    std::vector<float> alpha_;
    Event<int, int, int, int> heightsChanged_;
};

}  // namespace Engine
