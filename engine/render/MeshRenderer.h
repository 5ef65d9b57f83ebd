// Draws the mesh of the entity's MeshFilter with the renderer's materials (one pass per material).
#pragma once

#include "engine/render/Renderer.h"

namespace Engine {

class MeshFilter;

class MeshRenderer : public Renderer {
public:
    MeshRenderer() : Renderer(Kind::Mesh) {}

    HALVORN_REFLECT_DERIVED(MeshRenderer, Renderer)

    // The entity's mesh, or null without a filter or mesh.
    const Mesh* mesh() const;
    Bounds bounds() const override;
};

}  // namespace Engine
