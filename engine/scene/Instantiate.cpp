// Copying a live entity hierarchy: entities, their poses, and every registered component with its fields.
// References that point inside the copied hierarchy are moved to the copy; others keep their target.
#include "engine/assets/Asset.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/serial/JsonResolver.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {

namespace {

// Builds the copy in three passes: Instantiate and CopyShape create the entities, then components
// are added to them, then each component's fields go through JSON from the original to its copy.
// One CopyResolver serves the whole call. The first two passes fill its moved map, and the last
// uses it through NameOf while writing and ResolveObject while reading. The order matters, because
// NameOf can redirect a reference only if the copy of its target is already in moved.
struct CopyResolver : JsonResolver {
    std::map<const Object*, Object*> moved;  // original -> copy, for everything inside the hierarchy
    std::vector<Object*> table;              // what each written reference token stands for
    std::map<std::string, std::shared_ptr<Asset>> assets;

    // Hands out a fresh token per call, even for an object named before. The third call stores its
    // target in table[2] and returns "o2", which ResolveObject turns back into that pointer. The
    // table is kept across components, so tokens stay distinct for the whole copy.
    std::string NameOf(const Object* o) override {
        auto it = moved.find(o);
        table.push_back(it != moved.end() ? it->second : const_cast<Object*>(o));
        return "o" + std::to_string(table.size() - 1);
    }
    Object* ResolveObject(const std::string& path) override {
        if (path.size() < 2 || path[0] != 'o') return nullptr;
        std::size_t i = std::stoul(path.substr(1));
        return i < table.size() ? table[i] : nullptr;
    }
    std::shared_ptr<Asset> ResolveAsset(const std::string& name) override {
        auto it = assets.find(name);
        return it == assets.end() ? nullptr : it->second;
    }
};

struct Pair {
    const Entity* original;
    Entity* copy;
};

// Adds the parent to pairs before its children. The active flag of the returned entity is left to
// the caller, which switches it off once the subtree below exists.
Entity* CopyShape(const Entity& src, Transform* parent, CopyResolver& res, std::vector<Pair>& pairs) {
    Entity* e = Entity::Create(src.name, parent);
    e->tag = src.tag;
    e->layer = src.layer;
    e->isStatic = src.isStatic;
    e->transform().SetLocalPositionAndRotation(src.transform().localPosition(), src.transform().localRotation());
    e->transform().SetLocalScale(src.transform().localScale());
    res.moved[&src] = e;
    pairs.push_back({&src, e});
    for (int i = 0; i < src.transform().childCount(); ++i) {
        Entity* child = CopyShape(*src.transform().GetChild(i)->entity(), &e->transform(), res, pairs);
        if (!src.transform().GetChild(i)->entity()->activeSelf()) child->SetActive(false);
    }
    return e;
}

}  // namespace

Entity* Instantiate(const Entity& original, Transform* parent) {
    CopyResolver res;
    std::vector<Pair> pairs;
    // The copy's root stays inactive while it is filled, so Awake sees every field and reference in place.
    Entity* root = Entity::Create(original.name, parent);
    root->SetActive(false);
    root->tag = original.tag;
    root->layer = original.layer;
    root->isStatic = original.isStatic;
    root->transform().SetLocalPositionAndRotation(original.transform().localPosition(),
                                                  original.transform().localRotation());
    root->transform().SetLocalScale(original.transform().localScale());
    res.moved[&original] = root;
    pairs.push_back({&original, root});
    for (int i = 0; i < original.transform().childCount(); ++i) {
        const Entity* srcChild = original.transform().GetChild(i)->entity();
        Entity* child = CopyShape(*srcChild, &root->transform(), res, pairs);
        if (!srcChild->activeSelf()) child->SetActive(false);
    }

    // Components first (so references between them can be moved), then their fields.
    struct CompPair {
        const Component* original;
        Component* copy;
        const ComponentType* type;
    };
    std::vector<CompPair> comps;
    for (const Pair& p : pairs) {
        for (const auto& c : p.original->components()) {
            if (!c->IsAlive()) continue;
            const ComponentType* type = ComponentRegistry::FindFor(*c);
            if (!type) {
                Debug::LogWarning("Instantiate: component " + c->TypeName() + " on '" + p.original->name +
                                  "' is not registered and is left out of the copy");
                continue;
            }
            // The copy's root is inactive here, so adding the component does not wake it, and the
            // enabled flag is in place before any hook can run.
            Component* copy = type->add(*p.copy);
            copy->SetEnabled(c->enabled());
            res.moved[c.get()] = copy;
            comps.push_back({c.get(), copy, type});
            std::vector<std::shared_ptr<Asset>> assets;
            // Collects the assets the original holds, so that ResolveAsset can give the copy the
            // same shared instance by name. A type without an assets function adds nothing.
            if (type->assets) type->assets(*c, assets);
            for (auto& a : assets)
                if (a) res.assets[a->name] = a;
        }
    }
    // Runs only after every component has been added, because a field may refer to a component
    // that comes later in the list.
    for (const CompPair& cp : comps) {
        std::string json = cp.type->write(*cp.original, &res);
        std::string error = cp.type->read(*cp.copy, json, &res);
        // A failed read is logged and the loop goes on, so the caller still receives the entity.
        if (!error.empty()) Debug::LogError("Instantiate: " + cp.type->name + " on '" + cp.copy->entity()->name + "': " + error);
    }
    // Follows the original's own flag, not its state in the hierarchy: the copy of a switched-off
    // original is returned inactive, with Awake still to come.
    if (original.activeSelf()) root->SetActive(true);
    return root;
}

Entity* Instantiate(const Entity& original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    Entity* e = Instantiate(original, parent);
    // Replaces the position and rotation copied from the original with world-space values; the
    // scale stays as copied.
    e->transform().SetPosition(position);
    e->transform().SetRotation(rotation);
    return e;
}

}  // namespace Engine
