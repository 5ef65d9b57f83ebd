// The mesh an entity shows; a MeshRenderer on the same entity draws it.
#pragma once

#include "engine/assets/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <memory>

namespace Engine {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;

    HALVORN_REFLECT(MeshFilter, mesh)

    // Meshes are shared data: code that edits the mesh edits it for every filter holding it.
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh; }
};

}  // namespace Engine
