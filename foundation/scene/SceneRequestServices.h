// What a scene request asks of rendering and shader settings. Those services install these when they start;
// headless runs leave them empty and the steps do nothing.
#pragma once

#include "foundation/scene/SceneAssetPrefab.h"

#include <functional>

namespace Engine {
class Entity;
}

namespace Halvorn::Core {

struct SceneRequestServices {
    // Combines the scene's "Res" hierarchy for static batching.
    static std::function<void(Engine::Entity& res)> combineStaticBatch;
    // True when the shader target is Desktop; only then are reflections rendered after a load.
    static std::function<bool()> isDesktopShaderTarget;
    // Renders the scene's first reflection probe, if it has one, and updates the environment lighting.
    static std::function<void()> renderReflections;
    // Converts a streamed piece's shaders to the shader target (without forcing).
    static std::function<void(Engine::Entity& piece)> replaceShaders;
    // Puts baked lighting on the mesh renderer of the entity, if it has one.
    static std::function<void(Engine::Entity& renderer, const SceneAssetPrefab::MeshParameter& p)> applyMeshParameter;

    // All empty again (tests).
    static void Reset();
};

}  // namespace Halvorn::Core
