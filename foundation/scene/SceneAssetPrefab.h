// A placeholder in a cooked scene for one heavy piece that streams in from its own bundle after the base scene
// is up; the piece takes the placeholder's place, lightmap settings and scene number.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Asset;
}

namespace Halvorn::Core {

// How a renderer blends reflection probes; the values are stored in scene files.
enum class ReflectionProbeUsage : int { Off = 0, BlendProbes = 1, BlendProbesAndSkybox = 2, Simple = 3 };

class SceneAssetPrefab : public Engine::Component {
public:
    // The baked lighting of one renderer of the piece, restored on the streamed copy.
    struct MeshParameter {
        // Lightmap scale x, scale y, offset x, offset y.
        Engine::Vector4 LightingMapTilingOffset{1.0f, 1.0f, 0.0f, 0.0f};
        // -1: no lightmap.
        int LightingMapIndex = -1;
        bool RendererPathinChild = false;
        // Path of the child that holds the renderer, when RendererPathinChild is set.
        std::string RendererPath;
        ReflectionProbeUsage reflectionusage = ReflectionProbeUsage::BlendProbes;
        HALVORN_REFLECT(MeshParameter, LightingMapTilingOffset, LightingMapIndex, RendererPathinChild, RendererPath,
                        reflectionusage)
    };

    // Handed to the streamed copy's SceneObjectWithSerializedID.
    int SerializedID = 0;
    std::string assetBundleName;
    std::string assetBundleVariant;
    // Authored with the piece; the game does not read them.
    std::string assetName;
    bool HasParticleSystem = false;
    bool UseStandardShader = false;
    bool LoadingDone = false;
    bool inLoading = false;
    std::vector<MeshParameter> meshParameters;
    // Set by the scene request; runs once the piece's bundle has answered (with or without the piece).
    std::function<void()> onFinish;

    HALVORN_REFLECT(SceneAssetPrefab, SerializedID, assetBundleName, assetBundleVariant, assetName, HasParticleSystem,
                    UseStandardShader, LoadingDone, inLoading, meshParameters, onFinish)

    // Queues the piece's bundle ("{assetBundleName}.{scene variant}{assetBundleVariant}") on the asset queue; the
    // copy is placed when the bundle's first asset arrives.
    void LoadAsset();

private:
    void Place(const std::shared_ptr<Engine::Asset>& asset);
};

}  // namespace Halvorn::Core
