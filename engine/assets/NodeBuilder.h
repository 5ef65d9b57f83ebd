// Makes real entities from template or scene nodes. Used only inside engine/assets.
#pragma once

#include "engine/assets/EntityTemplate.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {

class Entity;
class Scene;
class Transform;

class NodeBuilder {
public:
    // Builds the nodes under parent (or as roots of scene), adds their components and only then reads the
    // components' fields, so references ("Turret/Gun:GunController") can name any entity of the copy. The copy
    // stays inactive while it is built; each root then takes its node's active flag, which is when Awake and
    // OnEnable run. Problems are logged with `what` and the node path and skip the component they concern.
    static std::vector<Entity*> Build(const std::vector<const EntityNode*>& roots, Transform* parent, Scene* scene,
                                      const std::map<std::string, AssetPtr>& assets, const std::string& what);
};

}  // namespace Engine
