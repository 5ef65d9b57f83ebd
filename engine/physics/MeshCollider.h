// A collider made from a mesh's triangles, or from their convex hull when `convex` is set.
#pragma once

#include "engine/physics/Collider.h"

#include <memory>

namespace Engine {

class Mesh;

// A non-convex mesh under a body moves as its convex hull, with a warning; as static geometry it is exact.
// Only front faces (see Mesh) are seen by casts.
class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(Kind::Mesh) {}
    std::shared_ptr<Mesh> sharedMesh;
    bool convex = false;
    HALVORN_REFLECT(MeshCollider, isTrigger, queryOnly, convex)
};

}  // namespace Engine
