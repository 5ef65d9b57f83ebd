// Terrain heights and splat maps with checked block reads and writes.
#include "engine/physics/TerrainData.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Engine {

namespace {
// Stores heights as fractions from 0 to 1 of size_.y in a square grid, row by row along z, and
// splat weights as a group of layers per sample. Block writes are checked in full before the first
// value is stored, so a refused write changes nothing. Changes to resolution, size or heights
// invoke heightsChanged_ with the affected sample rectangle; splat changes do not. Point queries
// clamp to the grid, so positions outside read the nearest edge.
std::string Block(int x, int z, int w, int h) {
    return "(" + std::to_string(x) + ", " + std::to_string(z) + ") size " + std::to_string(w) + " x " +
           std::to_string(h);
}
}  // namespace

TerrainData::TerrainData() {
    heights_.assign(static_cast<std::size_t>(resolution_) * resolution_, 0.0f);
    alpha_.assign(static_cast<std::size_t>(alphaResolution_) * alphaResolution_ * alphaLayers_, 1.0f);
}

// Discards all heights and starts flat, so it has to come before SetHeights. Only the range is
// enforced here, not the 2^n + 1 rule.
void TerrainData::SetHeightmapResolution(int resolution) {
    int r = std::clamp(resolution, 33, 4097);
    if (r != resolution) Debug::LogWarning("TerrainData: heightmap resolution " + std::to_string(resolution) +
                                           " is outside 33..4097; using " + std::to_string(r));
    resolution_ = r;
    heights_.assign(static_cast<std::size_t>(r) * r, 0.0f);
    heightsChanged_.Invoke(0, 0, r, r);
}

// Samples are fractions, so a new size stretches the terrain without touching them; the whole grid
// is still reported as changed because every real height and spacing may differ.
void TerrainData::SetSize(const Vector3& size) {
    if (!(size.x > 0.0f) || !(size.y > 0.0f) || !(size.z > 0.0f) || !std::isfinite(size.x) ||
        !std::isfinite(size.y) || !std::isfinite(size.z)) {
        Debug::LogError("TerrainData: size " + Math::ToString(size) + " must be above 0 on every axis; kept " +
                        Math::ToString(size_));
        return;
    }
    size_ = size;
    heightsChanged_.Invoke(0, 0, resolution_, resolution_);
}

Vector3 TerrainData::heightmapScale() const {
    // Samples sit on cell corners, so 33 samples span 32 cells and a 64 m side gives 2 m spacing.
    float cells = static_cast<float>(resolution_ - 1);
    return Vector3(size_.x / cells, size_.y, size_.z / cells);
}

float TerrainData::GetHeight(int x, int z) const {
    x = std::clamp(x, 0, resolution_ - 1);
    z = std::clamp(z, 0, resolution_ - 1);
    return heights_[static_cast<std::size_t>(z) * resolution_ + x];
}

// The result is indexed [z][x] relative to the block's corner. A block that leaves the grid is
// logged and gives an empty result, while a zero width or height inside it is allowed.
TerrainData::HeightBlock TerrainData::GetHeights(int x, int z, int w, int h) const {
    if (x < 0 || z < 0 || w < 0 || h < 0 || x + w > resolution_ || z + h > resolution_) {
        Debug::LogError("TerrainData: GetHeights block " + Block(x, z, w, h) + " leaves the " +
                        std::to_string(resolution_) + " x " + std::to_string(resolution_) + " heightmap");
        return {};
    }
    HeightBlock out(static_cast<std::size_t>(h), std::vector<float>(static_cast<std::size_t>(w)));
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out[j][i] = heights_[static_cast<std::size_t>(z + j) * resolution_ + x + i];
    return out;
}

bool TerrainData::SetHeights(int x, int z, const HeightBlock& block) {
    int h = static_cast<int>(block.size());
    // The first row sets the width; the loop below refuses the block if another row differs, which
    // keeps the copy from reading past a short row.
    int w = h > 0 ? static_cast<int>(block[0].size()) : 0;
    if (x < 0 || z < 0 || x + w > resolution_ || z + h > resolution_) {
        Debug::LogError("TerrainData: SetHeights block " + Block(x, z, w, h) + " leaves the " +
                        std::to_string(resolution_) + " x " + std::to_string(resolution_) + " heightmap; refused");
        return false;
    }
    for (const auto& row : block) {
        if (static_cast<int>(row.size()) != w) {
            Debug::LogError("TerrainData: SetHeights rows differ in length; refused");
            return false;
        }
        for (float v : row)
            if (!std::isfinite(v)) {
                Debug::LogError("TerrainData: SetHeights block " + Block(x, z, w, h) +
                                " holds a value that is not finite; refused");
                return false;
            }
    }
    // An empty block in range counts as success, but listeners are not called.
    if (w == 0 || h == 0) return true;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            heights_[static_cast<std::size_t>(z + j) * resolution_ + x + i] = std::clamp(block[j][i], 0.0f, 1.0f);
    heightsChanged_.Invoke(x, z, w, h);
    return true;
}

// Takes grid units, not metres, and returns a height in the units of size_.y.
float TerrainData::InterpolatedHeightAt(float sx, float sz) const {
    float maxI = static_cast<float>(resolution_ - 1);
    sx = std::clamp(sx, 0.0f, maxI);
    sz = std::clamp(sz, 0.0f, maxI);
    // Capping at the second-to-last sample keeps x + 1 on the grid: at sx = 32 of 33 samples, x is
    // 31 and fx is 1, which reads the last sample exactly.
    int x = std::min(static_cast<int>(sx), resolution_ - 2);
    int z = std::min(static_cast<int>(sz), resolution_ - 2);
    // fx + fz up to 1 means the triangle at (x, z), beyond that the one at (x + 1, z + 1). With
    // h10 = 1 and the other corners 0, both (0.25, 0.25) and (0.75, 0.75) give 0.25. Splitting the
    // cell along another diagonal would make queried heights disagree with the collider.
    float fx = sx - x, fz = sz - z;
    float h00 = GetHeight(x, z), h10 = GetHeight(x + 1, z), h01 = GetHeight(x, z + 1), h11 = GetHeight(x + 1, z + 1);
    // The cell's diagonal runs from (x + 1, z) to (x, z + 1), as in the collider's triangles.
    float v = (fx + fz <= 1.0f) ? h00 + fx * (h10 - h00) + fz * (h01 - h00)
                                : h11 + (1.0f - fx) * (h01 - h11) + (1.0f - fz) * (h10 - h11);
    return v * size_.y;
}

Vector3 TerrainData::GetInterpolatedNormal(float u, float v) const {
    float maxI = static_cast<float>(resolution_ - 1);
    float sx = std::clamp(u, 0.0f, 1.0f) * maxI, sz = std::clamp(v, 0.0f, 1.0f) * maxI;
    Vector3 s = heightmapScale();
    // Central differences over one sample in each direction (bilinear between neighbours).
    float e = 1.0f;
    // At an edge the outer look-up clamps to the edge itself, so the difference becomes one-sided.
    float hl = InterpolatedHeightAt(sx - e, sz), hr = InterpolatedHeightAt(sx + e, sz);
    float hd = InterpolatedHeightAt(sx, sz - e), hu = InterpolatedHeightAt(sx, sz + e);
    // Measures the distance really covered, so edge slopes are not halved: two samples inside the
    // grid, one at sx = 0.
    float dx = (std::min(sx + e, maxI) - std::max(sx - e, 0.0f)) * s.x;
    float dz = (std::min(sz + e, maxI) - std::max(sz - e, 0.0f)) * s.z;
    // The surface normal is (-slope x, 1, -slope z) before normalising; a rise of 2 m over 2 m
    // along x gives (-0.71, 0.71, 0). The lower bound guards the division when the spacing is
    // tiny.
    Vector3 n(-(hr - hl) / std::max(dx, 1e-6f), 1.0f, -(hu - hd) / std::max(dz, 1e-6f));
    return glm::normalize(n);
}

// Out-of-range values are clamped with a warning, and all earlier weights are lost.
void TerrainData::SetAlphamapResolution(int resolution, int layers) {
    int r = std::clamp(resolution, 16, 4096), l = std::clamp(layers, 1, 32);
    if (r != resolution || l != layers)
        Debug::LogWarning("TerrainData: alphamap " + std::to_string(resolution) + " x " + std::to_string(layers) +
                          " layers is out of range; using " + std::to_string(r) + " x " + std::to_string(l));
    alphaResolution_ = r;
    alphaLayers_ = l;
    alpha_.assign(static_cast<std::size_t>(r) * r * l, 0.0f);
    // Gives the first layer full weight at each sample, so with 3 layers the entries 0, 3, 6 and
    // so on become 1.
    for (std::size_t i = 0; i < static_cast<std::size_t>(r) * r; ++i) alpha_[i * l] = 1.0f;
}

// Indexed [y][x][layer] from the block's corner; a block outside the map is logged and gives an
// empty result.
TerrainData::AlphaBlock TerrainData::GetAlphamaps(int x, int y, int w, int h) const {
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > alphaResolution_ || y + h > alphaResolution_) {
        Debug::LogError("TerrainData: GetAlphamaps block " + Block(x, y, w, h) + " leaves the alphamap");
        return {};
    }
    AlphaBlock out(static_cast<std::size_t>(h),
                   std::vector<std::vector<float>>(static_cast<std::size_t>(w),
                                                   std::vector<float>(static_cast<std::size_t>(alphaLayers_))));
    // Layers of one sample lie next to each other: with resolution 16 and 3 layers, sample (2, 1)
    // layer 1 is at (16 + 2) x 3 + 1 = 55.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            for (int l = 0; l < alphaLayers_; ++l)
                out[j][i][l] = alpha_[(static_cast<std::size_t>(y + j) * alphaResolution_ + x + i) * alphaLayers_ + l];
    return out;
}

bool TerrainData::SetAlphamaps(int x, int y, const AlphaBlock& maps) {
    int h = static_cast<int>(maps.size());
    int w = h > 0 ? static_cast<int>(maps[0].size()) : 0;
    if (x < 0 || y < 0 || x + w > alphaResolution_ || y + h > alphaResolution_) {
        Debug::LogError("TerrainData: SetAlphamaps block " + Block(x, y, w, h) + " leaves the alphamap; refused");
        return false;
    }
    for (const auto& row : maps) {
        if (static_cast<int>(row.size()) != w) {
            Debug::LogError("TerrainData: SetAlphamaps rows differ in length; refused");
            return false;
        }
        for (const auto& px : row) {
            // Each sample must bring exactly the current layer count, so a block read before
            // SetAlphamapResolution changed that count is refused.
            if (static_cast<int>(px.size()) != alphaLayers_) {
                Debug::LogError("TerrainData: SetAlphamaps needs " + std::to_string(alphaLayers_) +
                                " layers per sample; refused");
                return false;
            }
            for (float v : px)
                if (!std::isfinite(v)) {
                    Debug::LogError("TerrainData: SetAlphamaps holds a value that is not finite; refused");
                    return false;
                }
        }
    }
    // Each weight is clamped on its own and the layers are not rescaled to sum to 1; that is left
    // to the caller.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            for (int l = 0; l < alphaLayers_; ++l)
                alpha_[(static_cast<std::size_t>(y + j) * alphaResolution_ + x + i) * alphaLayers_ + l] =
                    std::clamp(maps[j][i][l], 0.0f, 1.0f);
    return true;
}

}  // namespace Engine
