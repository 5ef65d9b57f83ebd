// Instantiation of template and scene nodes: entities first, then components, then their fields.
#include "engine/assets/NodeBuilder.h"
#include "engine/render/RenderSettings.h"

#include "engine/assets/SceneAsset.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/serial/JsonResolver.h"

#include <nlohmann/json.hpp>

namespace Engine {

namespace {

// Turns a tree of node data into live entities in separate passes. MakeNode walks the tree depth
// first, creating entities and components and recording each component as a Made; Build then reads
// the saved fields into them, with CopyResolver turning names into entities, components and
// assets. Fields wait for the whole tree because one may name an entity created later in the walk.
// Template and scene instantiation share Build, and whether a scene is passed decides both where
// roots go and how paths are read. Made points into the node data, so the nodes must outlive the
// build.
struct Made {
    const ComponentData* data;
    Component* component;
    std::string where;  // for messages
};

// Names inside a copy: "." is the (only) root of a template copy; "A/B" walks child names from the root (for a
// scene, "A" names a root); ":Type" after a path picks that entity's component of the registered type.
class CopyResolver : public JsonResolver {
public:
    // Holds the roots and assets by reference, so both must outlive the resolver.
    CopyResolver(const std::vector<Entity*>& roots, bool rootIsDot, const std::map<std::string, AssetPtr>& assets)
        : roots_(roots), rootIsDot_(rootIsDot), assets_(assets) {}

    // An unknown name yields null without logging.
    std::shared_ptr<Asset> ResolveAsset(const std::string& name) override {
        auto it = assets_.find(name);
        return it == assets_.end() ? nullptr : it->second;
    }

    // Splits at the last colon: "Turret/Gun:GunController" looks up "Turret/Gun", then its
    // GunController. Without a colon the entity itself is returned.
    Object* ResolveObject(const std::string& path) override {
        std::string entityPath = path, type;
        if (auto colon = path.rfind(':'); colon != std::string::npos) {
            entityPath = path.substr(0, colon);
            type = path.substr(colon + 1);
        }
        Entity* e = FindEntity(entityPath);
        if (!e || type.empty()) return e;
        for (const auto& c : e->components()) {
            const ComponentType* t = ComponentRegistry::FindFor(*c);
            // Either the registered name or the component's own TypeName matches. With several of
            // one type, the first live one wins.
            if (c->IsAlive() && ((t && t->name == type) || c->TypeName() == type)) return c.get();
        }
        return nullptr;
    }

private:
    Entity* FindEntity(const std::string& path) const {
        if (rootIsDot_) {
            if (path == ".") return roots_.empty() ? nullptr : roots_[0];
            // Paths in a template copy start below the root, so the root's own name is not part of
            // them.
            return roots_.empty() ? nullptr : roots_[0]->Find(path);
        }
        // "A/B/C" gives first = "A", and the rest, from index 2, is "B/C". Without a slash, find
        // returns npos and first is the whole path. When roots share a name, only the first is
        // searched, even if the rest of the path is not found in it.
        std::string first = path.substr(0, path.find('/'));
        for (Entity* r : roots_)
            if (r->name == first) return first.size() == path.size() ? r : r->Find(path.substr(first.size() + 1));
        return nullptr;
    }

    const std::vector<Entity*>& roots_;
    bool rootIsDot_;
    const std::map<std::string, AssetPtr>& assets_;
};

// Recurses so that a parent's components are recorded before its children's, which is also the
// order their fields are read in. The path only serves messages.
void MakeNode(const EntityNode& n, Entity* e, const std::string& path, const std::string& what, std::vector<Made>& made) {
    e->tag = n.tag;
    e->layer = n.layer;
    Transform& t = e->transform();
    t.SetLocalPosition(n.position);
    t.SetLocalEulerAngles(n.rotation);
    t.SetLocalScale(n.scale);
    for (std::size_t i = 0; i < n.components.size(); ++i) {
        const ComponentData& c = n.components[i];
        std::string where = what + ": " + path + ": components[" + std::to_string(i) + "] (" + c.type + ")";
        const ComponentType* type = ComponentRegistry::Find(c.type);
        if (!type) {
            Debug::LogError(where + ": no component type of that name is registered");
            // Skips just this component; the entity, its other components and its children are
            // still built.
            continue;
        }
        // A null from add leaves no record, so no fields are read for it.
        if (Component* comp = type->add(*e)) made.push_back({&c, comp, where});
    }
    for (const EntityNode& k : n.children) {
        Entity* child = Entity::Create(k.name, &t);
        child->SetActive(k.active);  // the copy's root is still inactive, so no hooks run yet
        MakeNode(k, child, path + "/" + k.name, what, made);
    }
}

}  // namespace

// A non-null scene takes precedence over parent. The result has one root per node, in the same
// order.
std::vector<Entity*> NodeBuilder::Build(const std::vector<const EntityNode*>& nodes, Transform* parent, Scene* scene,
                                        const std::map<std::string, AssetPtr>& assets, const std::string& what) {
    std::vector<Entity*> roots;
    std::vector<Made> made;
    for (const EntityNode* n : nodes) {
        Entity* e = scene ? Entity::Create(n->name, scene) : Entity::Create(n->name, parent);
        e->SetActive(false);
        roots.push_back(e);
        MakeNode(*n, e, n->name, what, made);
    }
    CopyResolver resolver(roots, scene == nullptr, assets);
    for (const Made& m : made) {
        const ComponentType* type = ComponentRegistry::FindFor(*m.component);
        // With no reader or no saved fields, the component keeps the values it was added with.
        if (!type || !type->read || m.data->fields->empty()) continue;
        std::string error = type->read(*m.component, m.data->fields->dump(), &resolver);
        // A failed read is logged, but the component stays on its entity and the remaining ones
        // are still read.
        if (!error.empty()) Debug::LogError(m.where + ": " + error);
    }
    // Runs after all fields are read, so hooks of the first root already find the later roots
    // filled in, though those are still inactive.
    for (std::size_t i = 0; i < roots.size(); ++i) roots[i]->SetActive(nodes[i]->active);
    return roots;
}

Entity* EntityTemplate::Instantiate(Transform* parent) const {
    // One node goes in, so exactly one root comes back and [0] is valid.
    return NodeBuilder::Build({&root}, parent, nullptr, assets, "Template '" + name + "'")[0];
}

void SceneAsset::Instantiate(Scene& scene) const {
    // Applied before building, so hooks that run when the roots activate already see this scene's
    // settings.
    RenderSettings::Apply(settings);  // ambient light and fog of the scene
    std::vector<const EntityNode*> nodes;
    for (const EntityNode& n : entities) nodes.push_back(&n);
    NodeBuilder::Build(nodes, nullptr, &scene, assets, "Scene '" + name + "'");
}

}  // namespace Engine
