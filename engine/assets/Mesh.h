// Triangle geometry: the primitive shapes vehicles and buildings are built from, or a shape read from an OBJ file.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Axis-aligned box around geometry.
struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};  // half the size
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
};

enum class PrimitiveShape { None, Box, Sphere, Cylinder, Capsule, Plane };

class Mesh : public Asset {
public:
    // One entry per vertex in the four arrays below.
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    // Three per triangle. Front faces wind clockwise seen from outside in the game's axes (+X right, +Y up,
    // +Z forward), i.e. cross(b - a, c - a) points out of the surface.
    std::vector<std::uint32_t> indices;
    Bounds bounds;

    // What the mesh was made from, so colliders can use the exact shape: PrimitiveShape::None for OBJ files.
    // Box: size; plane: size.x by size.z; sphere: radius; cylinder and capsule: radius and height along +Y
    // (a capsule's height includes its two caps).
    PrimitiveShape primitive = PrimitiveShape::None;
    Vector3 size{0.0f};
    float radius = 0.0f;
    float height = 0.0f;

    std::string TypeName() const override { return "Mesh"; }

    // Centred on the origin. Sizes must be positive; the capsule's height is raised to 2 * radius if shorter.
    static std::shared_ptr<Mesh> Box(const Vector3& size);
    static std::shared_ptr<Mesh> Sphere(float radius);
    static std::shared_ptr<Mesh> Cylinder(float radius, float height);
    static std::shared_ptr<Mesh> Capsule(float radius, float height);
    static std::shared_ptr<Mesh> Plane(float sizeX, float sizeZ);

    // Reads a Wavefront OBJ text (v, vt, vn and f lines; polygons are split into triangles). OBJ files are
    // right-handed with counter-clockwise faces, so X is mirrored into the game's axes. Missing normals are
    // computed from the faces. On failure returns null and names the line in error; it never logs.
    static std::shared_ptr<Mesh> FromObj(std::string_view text, std::string& error);

    void RecalculateBounds();
};

}  // namespace Engine
