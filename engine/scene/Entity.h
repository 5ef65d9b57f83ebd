// A named object in a scene: transform, tag, layer, active flag and components.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Engine {

class Component;
class Scene;

// An entity's tag. It reads as a string; every change is noted, so the scene-wide tag look-ups can keep their
// answers until something that could change them happens.
class EntityTag {
public:
    static constexpr std::string_view kUntagged = "Untagged";
    EntityTag() : value_(kUntagged) {}
    EntityTag(const char* s) : value_(s ? s : "") {}
    EntityTag(std::string s) : value_(std::move(s)) {}
    EntityTag(const EntityTag&) = default;
    EntityTag& operator=(const EntityTag& o) { return *this = o.value_; }
    EntityTag& operator=(std::string s);
    EntityTag& operator=(const char* s) { return *this = std::string(s ? s : ""); }

    const std::string& str() const { return value_; }
    operator const std::string&() const { return value_; }
    bool tagged() const { return value_ != kUntagged; }
    bool empty() const { return value_.empty(); }
    friend bool operator==(const EntityTag& a, std::string_view b) { return a.value_ == b; }
    friend bool operator==(const EntityTag& a, const char* b) { return b && a.value_ == b; }
    friend bool operator==(const EntityTag& a, const std::string& b) { return a.value_ == b; }
    friend bool operator==(const EntityTag& a, const EntityTag& b) { return a.value_ == b.value_; }
    friend std::string operator+(const std::string& a, const EntityTag& b) { return a + b.value_; }
    friend std::string operator+(const EntityTag& a, const std::string& b) { return a.value_ + b; }
    friend std::ostream& operator<<(std::ostream& o, const EntityTag& t);

private:
    std::string value_;
};

class Entity final : public Object {
public:
    // A new active root entity in the active scene (or under parent).
    static Entity* Create(std::string name = "Entity", Transform* parent = nullptr);
    static Entity* Create(std::string name, Scene* scene);
    ~Entity() override;

    std::string name;
    EntityTag tag;
    int layer = 0;
    bool isStatic = false;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const;

    bool activeSelf() const { return activeSelf_; }
    // Kept per entity and taken again only after an active flag or a parent changed somewhere, so the frame
    // loop's checks of thousands of components do not walk up to the root each time.
    bool activeInHierarchy() const {
        return activeStamp_ == activeEpoch_ ? activeCached_ : ComputeActiveInHierarchy();
    }
    // Marks every entity's kept active-in-hierarchy answer stale (an active flag or a parent changed).
    static void NoteActiveChange() { ++activeEpoch_; }
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // True once Destroy was asked for this entity or one above it.
    bool isDestroying() const;

    // Components.
    template <class T, class... A> T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsPendingRemoval(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsPendingRemoval(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then children depth-first.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const Entity& e) {
            if (!found) found = e.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](const Entity& e) {
            for (T* t : e.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // Self first, then the parents up to the root.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->entity()->GetComponent<T>()) return c;
        return nullptr;
    }

    // Child by name or "/" path.
    Entity* Find(std::string_view path) const;

    // Scene-wide look-ups over the open scenes (active entities only, like a player would see them).
    static Entity* FindByName(std::string_view name);
    static Entity* FindWithTag(std::string_view tag);
    static std::vector<Entity*> FindAllWithTag(std::string_view tag);
    static void FindAllWithTagUncached(std::string_view tag, std::vector<Entity*>& out);
    // Answers are kept (found or not) until the hierarchy changes: an entity made, destroyed, moved, switched
    // on or off, a component added or destroyed, a tag changed.
    template <class T> static T* FindObjectOfType(bool includeInactive = false) {
        return static_cast<T*>(CachedTypeSearch(typeid(T), includeInactive, [](bool inactive) -> void* {
            T* found = nullptr;
            ForEachOpenEntity(inactive, [&](Entity& e) {
                if (!found) found = e.GetComponent<T>();
                return found == nullptr;
            });
            return found;
        }));
    }
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        ForEachOpenEntity(includeInactive, [&](Entity& e) {
            for (T* t : e.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }

    // Visits this entity and its descendants; the visitor returns false to stop.
    template <class F> void VisitSubtree(bool includeInactive, F&& f) const { VisitImpl(includeInactive, f); }

private:
    friend class Transform;
    friend class Scene;
    friend class Component;
    friend class Runtime;
    friend void Destroy(Object* o, float delay);
    friend void DestroyImmediate(Object* o);

    explicit Entity(std::string n);
    Component* Attach(std::unique_ptr<Component> c);
    static bool IsPendingRemoval(const Component* c);
    template <class F> bool VisitImpl(bool includeInactive, F& f) const {
        if (!includeInactive && !activeInHierarchy()) return true;
        if (!f(*this)) return false;
        for (int i = 0; i < transform_.childCount(); ++i)
            if (!transform_.GetChild(i)->entity()->VisitImpl(includeInactive, f)) return false;
        return true;
    }
    static void ForEachOpenEntity(bool includeInactive, const std::function<bool(Entity&)>& f);
    static void* CachedTypeSearch(std::type_index type, bool includeInactive, void* (*search)(bool));
    // Notes a change that may alter what the look-ups find; tagChange: it may alter a tag look-up too.
    static void NoteChange(bool tagChange);
    // True when this entity or one below it has a tag other than "Untagged".
    bool HasTagInSubtree() const;
    friend class EntityTag;
    void PropagateActive(bool becameActive);
    void PropagateActiveFrom(bool becameActive, bool origin);
    void RunDestroy();  // OnDisable/OnDestroy for the subtree, then marks everything dead

    Transform transform_{this};
    Scene* scene_ = nullptr;  // set on roots; children ask their root
    bool activeSelf_ = true;
    bool destroyQueued_ = false;
    bool ComputeActiveInHierarchy() const;
    static inline std::uint64_t activeEpoch_ = 1;
    mutable std::uint64_t activeStamp_ = 0;  // the epoch activeCached_ was taken in; 0: never
    mutable bool activeCached_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

// Destroys an entity (with its children) or a component at the end of the frame, or after `delay` game seconds.
void Destroy(Object* o, float delay = 0.0f);
// Destroys at once; for tools, tests and scene teardown.
void DestroyImmediate(Object* o);
// Copies an entity with its children and components (their reflected fields; references inside the copied
// hierarchy are moved to the copy). The copy is placed under parent (or in the active scene).
Entity* Instantiate(const Entity& original, Transform* parent = nullptr);
Entity* Instantiate(const Entity& original, const Vector3& position, const Quaternion& rotation,
                    Transform* parent = nullptr);
// Keeps a root entity alive across scene loads.
void DontDestroyOnLoad(Entity* e);

}  // namespace Engine
