// Entity lifetime: creation, activation, component hooks, deferred destruction and look-ups across scenes.
#include "engine/scene/Entity.h"

#include "engine/core/GameState.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentSet.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <unordered_map>

namespace Engine {

// ---- look-up caches ------------------------------------------------------------------------------------

namespace {
// Any change to what the look-ups see bumps the first; only those that could change a tag look-up bump the
// second (a new untagged shell leaves the search for the battle canvas as it was).
std::uint64_t gHierarchyGeneration = 1;
std::uint64_t gTagGeneration = 1;

// Generation 0 never matches the counters, which start at 1, so a new entry is searched on first
// use.
struct TagAnswer {
    std::uint64_t generation = 0;
    std::vector<Entity*> found;  // in look-up order
};
std::unordered_map<std::string, TagAnswer> gTagAnswers;

struct TypeAnswer {
    std::uint64_t generation = 0;
    void* found = nullptr;
};
// The flag is part of the key because a search that includes inactive entities can give another
// answer for the same type.
std::map<std::pair<std::type_index, bool>, TypeAnswer> gTypeAnswers;

// The untagged are everything else: never kept.
bool Cacheable(std::string_view tag) { return tag != EntityTag::kUntagged; }

// The returned reference points into the cache and its contents change at the next refresh of this
// tag, so callers that keep the list must copy it.
const std::vector<Entity*>& AllWithTag(std::string_view t) {
    TagAnswer& a = gTagAnswers[std::string(t)];
    if (a.generation != gTagGeneration) {
        a.found.clear();
        Entity::FindAllWithTagUncached(t, a.found);
        a.generation = gTagGeneration;
    }
    return a.found;
}
}  // namespace

EntityTag& EntityTag::operator=(std::string s) {
    // Assigning the same tag again changes nothing and leaves the kept answers valid.
    if (s != value_) {
        value_ = std::move(s);
        Entity::NoteChange(true);
    }
    return *this;
}

std::ostream& operator<<(std::ostream& o, const EntityTag& t) { return o << t.value_; }

void Entity::NoteChange(bool tagChange) {
    ++gHierarchyGeneration;
    if (tagChange) ++gTagGeneration;
}

// Inactive entities are visited too: when SetActive switches a subtree off, it is already inactive
// by the time this runs, and a search of active ones would find nothing.
bool Entity::HasTagInSubtree() const {
    bool tagged = false;
    VisitSubtree(true, [&](const Entity& e) {
        tagged = e.tag.tagged();
        return !tagged;
    });
    return tagged;
}

// Stores the search result as void*. The caller's search and its cast back use the same T, so the
// pointer returns to the type it came from. A null result is kept like any other.
void* Entity::CachedTypeSearch(std::type_index type, bool includeInactive, void* (*search)(bool)) {
    TypeAnswer& a = gTypeAnswers[{type, includeInactive}];
    if (a.generation != gHierarchyGeneration) {
        a.found = search(includeInactive);
        a.generation = gHierarchyGeneration;
    }
    return a.found;
}

namespace {
// The shared flag outlives the object, so ProcessDestroys can tell that an object is gone without
// touching its memory.
struct PendingDestroy {
    Object* object;
    std::shared_ptr<LiveFlag> alive;
    double time;
};
std::vector<PendingDestroy> gPendingDestroys;

}  // namespace

// ---- component set -------------------------------------------------------------------------------------

namespace {
// Removed components leave a null here until Compact; each component's slot_ is its index in this
// list.
std::vector<Component*> gSlots;
std::vector<unsigned char> gSkips;  // beside gSlots
std::vector<Component*> gStartQueue;
// Counts the slots that are not null, so Compact can tell from the sizes alone whether there are
// holes.
std::size_t gLive = 0;
}  // namespace

std::vector<Component*>& ComponentSet::Slots() { return gSlots; }
std::vector<unsigned char>& ComponentSet::Skips() { return gSkips; }

void ComponentSet::NoteSkip(const Component* c, unsigned char bits) {
    // slot_ is 0 before Add, so the slot's owner is checked to avoid marking another component's
    // hooks.
    if (c->slot_ < gSlots.size() && gSlots[c->slot_] == c) gSkips[c->slot_] = bits;
}

void Component::SkipHook(unsigned char bit) {
    // Bits add up: after the default Update (1) and LateUpdate (4) have run, the mask is 5, and a
    // pass for FixedUpdate (2) still visits the component.
    noHook_ |= bit;
    ComponentSet::NoteSkip(this, noHook_);
}

void ComponentSet::Add(Component* c) {
    c->slot_ = gSlots.size();
    gSlots.push_back(c);
    // Both lists must grow together, as ForEachWithHook reads them with one index.
    gSkips.push_back(c->noHook_);
    ++gLive;
}

// Empties the slot instead of erasing it, because a ForEach pass may be walking the list by index.
// Calling it again does nothing to the count, since the slot no longer holds c.
void ComponentSet::Remove(Component* c) {
    if (c->slot_ < gSlots.size() && gSlots[c->slot_] == c) {
        gSlots[c->slot_] = nullptr;
        gSkips[c->slot_] = 0;
        --gLive;
    }
    std::replace(gStartQueue.begin(), gStartQueue.end(), c, static_cast<Component*>(nullptr));
}

void ComponentSet::QueueStart(Component* c) {
    if (c->startQueued_ || c->started_) return;
    c->startQueued_ = true;
    gStartQueue.push_back(c);
}

void ComponentSet::RunPendingStarts() {
    // Start may add components that want a Start of their own; they go on the queue and run in this loop.
    for (std::size_t i = 0; i < gStartQueue.size(); ++i) {
        // Read by index each time: Start can push to the queue and move its storage.
        Component* c = gStartQueue[i];
        if (!c) continue;
        if (!c->isActiveAndEnabled()) {
            continue;  // stays queued until it is enabled
        }
        // The entry and flags are settled before the call, so Start runs once even if it throws or
        // something inside it asks to queue the component again.
        gStartQueue[i] = nullptr;
        c->startQueued_ = false;
        c->started_ = true;
        try {
            c->Start();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    // Nulls go first because the next loop dereferences every entry.
    std::erase(gStartQueue, nullptr);
    // Components still waiting (disabled) are re-queued when they get enabled.
    for (Component* c : gStartQueue) c->startQueued_ = false;
    // With startQueued_ cleared, SetEnabled or PropagateActiveFrom can queue these components
    // later.
    gStartQueue.clear();
}

// Closes the holes and keeps creation order: [A, null, C] becomes [A, C] and C's slot_ goes from 2
// to 1. It must not run inside a ForEach pass, which holds on to the old length.
void ComponentSet::Compact() {
    if (gLive == gSlots.size()) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < gSlots.size(); ++r) {
        if (Component* c = gSlots[r]) {
            c->slot_ = w;
            gSkips[w] = gSkips[r];
            gSlots[w++] = c;
        }
    }
    gSlots.resize(w);
    gSkips.resize(w);
}

bool ComponentSet::Runnable(const Component* c) {
    return c->started_ && c->enabled_ && c->IsAlive() && c->entity()->activeInHierarchy();
}

std::size_t ComponentSet::Count() { return gLive; }

void ComponentSet::Clear() {
    gSlots.clear();
    gSkips.clear();
    gStartQueue.clear();
    gLive = 0;
}

// ---- entity --------------------------------------------------------------------------------------------

Entity::Entity(std::string n) : name(std::move(n)) { NoteChange(false); }

Entity::~Entity() {
    NoteChange(tag.tagged());
    // Children and components go with it; their hooks ran in RunDestroy (or the scene's teardown).
    for (auto& c : components_) ComponentSet::Remove(c.get());
}

Entity* Entity::Create(std::string n, Transform* parent) {
    // Uses new because the constructor is private and make_unique cannot reach it.
    auto e = std::unique_ptr<Entity>(new Entity(std::move(n)));
    Entity* raw = e.get();
    if (parent) {
        raw->transform_.parent_ = parent;
        NoteActiveChange();
        parent->children_.push_back(std::move(e));
    } else {
        SceneManager::GetActiveScene()->AddRoot(std::move(e));
    }
    return raw;
}

Entity* Entity::Create(std::string n, Scene* scene) {
    auto e = std::unique_ptr<Entity>(new Entity(std::move(n)));
    Entity* raw = e.get();
    (scene ? scene : SceneManager::GetActiveScene())->AddRoot(std::move(e));
    return raw;
}

Scene* Entity::scene() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    // Only roots carry scene_, so moving a root to another scene takes its whole subtree along.
    return t->entity()->scene_;
}

bool Entity::ComputeActiveInHierarchy() const {
    // The parent's answer is kept too, so after a change each entity costs one step up, not a walk to the root.
    const Transform* parent = transform_.parent();
    // An entity whose own flag is off is inactive whatever its parent says, so the parent is not
    // asked.
    activeCached_ = activeSelf_ && (!parent || parent->entity()->activeInHierarchy());
    activeStamp_ = activeEpoch_;
    return activeCached_;
}

bool Entity::isDestroying() const {
    // Destroy with a positive delay does not set destroyQueued_, so such an entity reports false
    // while it waits.
    for (const Transform* t = &transform_; t; t = t->parent())
        if (t->entity()->destroyQueued_) return true;
    return false;
}

// The component is owned, listed and linked to its entity before Awake, so the hook can already
// use entity() and GetComponent. On an inactive entity no hook runs here; PropagateActiveFrom
// sends them when the entity first becomes active.
Component* Entity::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->entity_ = this;
    components_.push_back(std::move(c));
    ComponentSet::Add(raw);
    NoteChange(false);
    if (activeInHierarchy()) {
        raw->awoken_ = true;
        try {
            raw->Awake();
            // Awake may have disabled the component or its entity, or switched it off and on so
            // that SetEnabled already sent OnEnable; each case is checked to avoid a wrong or
            // second call.
            if (raw->IsAlive() && raw->enabled_ && activeInHierarchy() && !raw->enableSent_) {
                raw->enableSent_ = true;
                raw->OnEnable();
            }
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
        // Queued even when disabled; RunPendingStarts checks whether it may start.
        if (raw->IsAlive()) ComponentSet::QueueStart(raw);
    }
    return raw;
}

Component* Entity::AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

bool Entity::IsPendingRemoval(const Component* c) { return !c->IsAlive(); }

void Entity::SetActive(bool on) {
    if (activeSelf_ == on) return;
    bool was = activeInHierarchy();
    activeSelf_ = on;
    // Must come before the second activeInHierarchy call, which would otherwise return the kept
    // old answer.
    NoteActiveChange();
    bool now = activeInHierarchy();
    // Under an inactive parent the flag changes but the entity stays inactive, so no hooks run and
    // the look-up answers stand.
    if (was != now) {
        NoteChange(HasTagInSubtree());
        PropagateActive(now);
    }
}

void Entity::PropagateActive(bool becameActive) { PropagateActiveFrom(becameActive, true); }

void Entity::PropagateActiveFrom(bool becameActive, bool origin) {
    // Below the entity that changed, only entities whose own flag is on change with their parent.
    if (!origin && !activeSelf_) return;
    // Copy: hooks may add components.
    std::vector<Component*> comps;
    comps.reserve(components_.size());
    for (auto& c : components_) comps.push_back(c.get());
    for (Component* c : comps) {
        if (!c->IsAlive()) continue;
        try {
            if (becameActive) {
                if (!c->awoken_) {
                    c->awoken_ = true;
                    c->Awake();
                }
                // Tested again because Awake may have switched the component or the entity off.
                if (c->enabled_ && !c->enableSent_ && activeInHierarchy()) {
                    c->enableSent_ = true;
                    c->OnEnable();
                }
                if (!c->started_) ComponentSet::QueueStart(c);
            } else {
                if (c->enableSent_) {
                    c->enableSent_ = false;
                    c->OnDisable();
                }
                // Stops routines for disabled components too, since SetEnabled(false) leaves them
                // running.
                Routines::StopAll(c);
            }
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    // childCount is read on each step, so children appended by the hooks above are reached as
    // well.
    for (int i = 0; i < transform_.childCount(); ++i) transform_.GetChild(i)->entity()->PropagateActiveFrom(becameActive, false);
}

void Entity::RunDestroy() {
    // Disable first (while the hierarchy is whole), then destroy, children before their parent.
    for (int i = 0; i < transform_.childCount(); ++i) transform_.GetChild(i)->entity()->RunDestroy();
    for (auto& up : components_) {
        Component* c = up.get();
        // Skips components already destroyed on their own, so their hooks do not run twice.
        if (!c->IsAlive()) continue;
        try {
            if (c->enableSent_) {
                c->enableSent_ = false;
                c->OnDisable();
            }
            // A component whose entity was never active has had no Awake and gets no OnDestroy.
            if (c->awoken_) c->OnDestroy();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
        Routines::StopAll(c);
        ComponentSet::Remove(c);
        c->MarkDestroyed();
    }
    // Only marks the entity dead; DestroyImmediate asks the scene to release it afterwards.
    MarkDestroyed();
    NoteChange(tag.tagged());
}

Entity* Entity::Find(std::string_view path) const {
    Transform* t = transform_.Find(path);
    return t ? t->entity() : nullptr;
}

void Entity::ForEachOpenEntity(bool includeInactive, const std::function<bool(Entity&)>& f) {
    for (Scene* s : SceneManager::OpenScenes()) {
        for (Entity* root : s->GetRootEntities()) {
            bool go = true;
            root->VisitSubtree(includeInactive, [&](const Entity& e) {
                // VisitSubtree returns nothing, so go carries the visitor's stop out to end the
                // loops over roots and scenes too.
                go = f(const_cast<Entity&>(e));
                return go;
            });
            if (!go) return;
        }
    }
}

Entity* Entity::FindByName(std::string_view n) {
    // A path "A/B" starts at a root named A.
    std::size_t slash = n.find('/');
    // Without a slash this is the whole name. For "A/B/C" it is "A", and "B/C" is then looked up
    // below each active root of that name.
    std::string_view first = n.substr(0, slash);
    Entity* found = nullptr;
    ForEachOpenEntity(false, [&](Entity& e) {
        if (e.name != first) return true;
        if (slash == std::string_view::npos) found = &e;
        else if (!e.transform_.parent()) found = e.Find(n.substr(slash + 1));
        // The path search can end at an inactive entity; dropping it lets the search go on to
        // another root with the same name.
        if (found && !found->activeInHierarchy()) found = nullptr;
        return found == nullptr;
    });
    return found;
}

Entity* Entity::FindWithTag(std::string_view t) {
    // The cached path collects every match once and serves both tag look-ups; the untagged search
    // walks the scenes on each call but stops at the first hit.
    if (Cacheable(t)) {
        const std::vector<Entity*>& all = AllWithTag(t);
        return all.empty() ? nullptr : all.front();
    }
    Entity* found = nullptr;
    ForEachOpenEntity(false, [&](Entity& e) {
        if (e.tag == t) found = &e;
        return found == nullptr;
    });
    return found;
}

std::vector<Entity*> Entity::FindAllWithTag(std::string_view t) {
    if (Cacheable(t)) return AllWithTag(t);
    std::vector<Entity*> out;
    FindAllWithTagUncached(t, out);
    return out;
}

void Entity::FindAllWithTagUncached(std::string_view t, std::vector<Entity*>& out) {
    ForEachOpenEntity(false, [&](Entity& e) {
        // Appends without clearing, so the caller supplies an empty list.
        if (e.tag == t) out.push_back(&e);
        return true;
    });
}

// ---- destruction ---------------------------------------------------------------------------------------

void Destroy(Object* o, float delay) {
    if (!o || !o->IsAlive()) return;
    if (auto* e = dynamic_cast<Entity*>(o)) {
        // Marked right away so isDestroying reports it although the object lives until
        // ProcessDestroys runs.
        if (delay <= 0.0f) e->destroyQueued_ = true;
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (delay <= 0.0f) c->destroyQueued_ = true;
    } else {
        return;  // assets are shared and freed with their last user
    }
    // A second Destroy of the same object adds another entry, which is dropped once the first has
    // run. At time 10 a delay of 2.5 falls due at 12.5; a negative delay counts as 0.
    gPendingDestroys.push_back({o, o->liveFlag(), Time::timeAsDouble() + std::max(0.0f, delay)});
}

void DestroyImmediate(Object* o) {
    if (!o || !o->IsAlive()) return;
    if (auto* e = dynamic_cast<Entity*>(o)) {
        e->RunDestroy();
        Scene::ReleaseEntity(e);
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        // Taken now because c is freed by the erase below, while its owner's list is still needed.
        Entity* owner = c->entity();
        try {
            if (c->enableSent_) {
                c->enableSent_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
        } catch (const std::exception& ex) {
            Debug::LogException(ex);
        }
        Routines::StopAll(c);
        ComponentSet::Remove(c);
        c->MarkDestroyed();
        Entity::NoteChange(false);
        auto& v = owner->components_;
        // Frees the component, so nothing after this may use c.
        std::erase_if(v, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
}

void ProcessDestroys() {
    if (gPendingDestroys.empty()) return;
    const double now = Time::timeAsDouble();
    // Destroys queued by OnDestroy hooks run in this same pass.
    for (std::size_t i = 0; i < gPendingDestroys.size(); ++i) {
        // A copy, because hooks run by DestroyImmediate can queue more destroys and move the
        // vector's storage.
        PendingDestroy d = gPendingDestroys[i];
        if (!d.alive->alive) continue;
        // Entries not yet due stay in the list for a later pass.
        if (d.time > now) continue;
        // Gives this entry a dead flag of its own before the hooks run, so a nested pass skips it
        // and the clean-up below removes it.
        gPendingDestroys[i].alive = std::make_shared<LiveFlag>(LiveFlag{false});  // done
        DestroyImmediate(d.object);
    }
    std::erase_if(gPendingDestroys, [](const PendingDestroy& d) { return !d.alive->alive; });
}

// Forgets the requests without running any hooks.
void ClearPendingDestroys() { gPendingDestroys.clear(); }
std::size_t PendingDestroyCount() { return gPendingDestroys.size(); }

void DontDestroyOnLoad(Entity* e) {
    if (!e || !e->IsAlive()) return;
    if (e->transform().parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root entities: " + e->name);
        return;
    }
    Scene* from = e->scene();
    Scene* to = SceneManager::PersistentScene();
    if (from == to) return;
    // Children need no step of their own: they find their scene through the root.
    to->AddRoot(from->TakeRoot(e));
}

namespace {
const GameStateRegistrar kDestroyState{"Engine::PendingDestroys", {GameState::kWorldLayer, GameState::kDestroysStep},
                                       &ClearPendingDestroys};
const GameStateRegistrar kComponentState{"Engine::ComponentSet",
                                         {GameState::kWorldLayer, GameState::kComponentsStep}, &ComponentSet::Clear};
}

}  // namespace Engine
