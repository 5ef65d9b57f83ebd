// Plugging the engine's rendering services into the scene request, the terrain tiles and the minimap bake.
#include "apps/game/EngineHooks.h"

#include "engine/physics/Terrain.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/StaticBatching.h"
#include "engine/render/TerrainSeams.h"
#include "engine/scene/Entity.h"
#include "foundation/scene/BakeMiniMap.h"
#include "foundation/scene/SceneRequestServices.h"
#include "foundation/scene/TerrainNeighbors.h"

namespace Halvorn {

namespace {

// A streamed piece's baked lighting is renderer data that headless runs keep too (tests and the server read it).
void ApplyMeshParameter(Engine::Entity& holder, const Core::SceneAssetPrefab::MeshParameter& p) {
    auto* r = holder.GetComponent<Engine::MeshRenderer>();
    // A holder without a MeshRenderer is left as it is, so a parameter meant for a piece with
    // nothing to draw is dropped quietly.
    if (!r) return;
    r->lightmapIndex = p.LightingMapIndex;
    r->lightmapScaleOffset = p.LightingMapTilingOffset;
    // The enum is stored as its plain number, so the values of the content's enum and the
    // renderer's must stay in step.
    r->reflectionProbeUsage = static_cast<int>(p.reflectionusage);
}

}  // namespace

// The flag decides the minimap hook alone; the other four are the same for both kinds of run.
// GameApp::Run calls this after the front-end's Open and before the start scene is opened, so the
// flag tells whether a window really came up, not whether one was asked for.
void InstallEngineHooks(bool windowed) {
    using Core::SceneRequestServices;
    SceneRequestServices::applyMeshParameter = ApplyMeshParameter;
    SceneRequestServices::combineStaticBatch = [](Engine::Entity& res) { Engine::StaticBatching::Combine(res); };
    SceneRequestServices::renderReflections = [] {
        // Renders the first probe only; with no probe the request does nothing.
        if (Engine::ReflectionProbe* probe = Engine::ReflectionProbe::first()) probe->RenderProbe();
    };
    Core::TerrainNeighbors::connect = [](Engine::Terrain& tile, Engine::Terrain* left, Engine::Terrain* top,
                                         Engine::Terrain* right, Engine::Terrain* bottom) {
        Engine::TerrainSeams::SetNeighbors(tile, left, top, right, bottom);
    };
    if (windowed) {
        Core::BakeMiniMap::renderToPng = [](Engine::Entity& camera, int width, int height, std::string& error) {
            auto* c = camera.GetComponent<Engine::Camera>();
            // A failed bake is an empty string with the reason in error, here and in the headless
            // form below, so a caller handles both in one way.
            if (!c) {
                error = "'" + camera.name + "' has no Camera";
                return std::string();
            }
            return c->RenderToPng(width, height, error);
        };
    } else {
        Core::BakeMiniMap::renderToPng = [](Engine::Entity&, int, int, std::string& error) {
            error = "this run is headless and has no renderer to draw the map (start the game with its window)";
            return std::string();
        };
    }
}

}  // namespace Halvorn
