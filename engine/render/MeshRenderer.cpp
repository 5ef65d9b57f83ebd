// Mesh renderer bounds from the entity's mesh.
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"
#include "engine/scene/Entity.h"

namespace Engine {

// Looks the mesh up through the entity's MeshFilter on each call and caches nothing, so bounds
// follow a swapped mesh at once.
const Mesh* MeshRenderer::mesh() const {
    const MeshFilter* f = GetComponent<MeshFilter>();
    return f ? f->mesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    // Stays default-constructed when there is no mesh.
    Bounds local;
    if (m) local = m->bounds;
    return TransformBounds(local, transform().localToWorldMatrix());
}

}  // namespace Engine
