// An entity hierarchy kept as data (names, poses, components and their field values), copied into the scene
// each time the game instantiates it: vehicles, effects, UI screens, pooled objects.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Entity;
class Transform;

// One component of a node: its registered type name and the reflected fields the file sets. Fields the file
// leaves out keep the component's defaults.
struct ComponentData {
    std::string type;
    std::shared_ptr<const nlohmann::ordered_json> fields;  // an object, keys in the file's order
};

// One entity of a template or scene, with its children.
struct EntityNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position{0.0f};
    Vector3 rotation{0.0f};  // Euler angles in degrees
    Vector3 scale{1.0f};
    std::vector<ComponentData> components;
    std::vector<EntityNode> children;
};

class EntityTemplate : public Asset {
public:
    EntityNode root;
    // The assets its component fields name, found when it was loaded.
    std::map<std::string, AssetPtr> assets;

    std::string TypeName() const override { return "Template"; }

    // A copy of the hierarchy under parent (or a new root of the active scene): entities, then components
    // from the component registry, then their fields, with references resolved inside the copy
    // ("." is the copy's root, "Turret/Gun" a descendant, "Turret/Gun:GunController" a component of it).
    // Awake and OnEnable run once the whole copy is built. Unknown component types and fields that do not
    // fit are logged and skipped.
    Entity* Instantiate(Transform* parent = nullptr) const;
};

}  // namespace Engine
