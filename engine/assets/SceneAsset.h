// A scene as content: its lighting settings and its root entities, in the same node form as templates.
#pragma once

#include "engine/assets/EntityTemplate.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {

class Scene;

struct SceneSettings {
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
};

class SceneAsset : public Asset {
public:
    SceneSettings settings;
    std::vector<EntityNode> entities;  // the scene's roots, in order
    // The assets its component fields name, found when it was loaded.
    std::map<std::string, AssetPtr> assets;

    std::string TypeName() const override { return "Scene"; }

    // Builds the roots into scene as EntityTemplate::Instantiate does; references name a root first
    // ("Garage/Camera:FreeCamera").
    void Instantiate(Scene& scene) const;
};

}  // namespace Engine
