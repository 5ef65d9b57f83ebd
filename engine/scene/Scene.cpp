// Open scenes, the persistent scene and scene loading by name.
#include "engine/scene/Scene.h"

#include "engine/core/GameState.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"

#include <algorithm>
#include <map>

namespace Engine {

namespace {
// Owns the active and the persistent scene and swaps the active one on request. A scene owns its
// root entities, and each child is owned by its parent's transform, so dropping a root frees its
// whole tree. LoadScene just records an operation in gPending; ProcessPendingLoad carries it out
// when the frame loop calls it, so no scene is replaced while components are being updated.
// Callers follow the outcome through the shared operation.
std::unique_ptr<Scene> gActive;
std::unique_ptr<Scene> gPersistent;
std::map<std::string, SceneManager::SceneBuilder> gBuilders;
std::function<bool(const std::string&, Scene&)> gFallback;
std::shared_ptr<SceneLoadOperation> gPending;
Event<const std::string&> gSceneLoaded;
}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() { DestroyAll(); }

std::vector<Entity*> Scene::GetRootEntities() const {
    std::vector<Entity*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

void Scene::AddRoot(std::unique_ptr<Entity> e) {
    e->scene_ = this;
    e->transform_.parent_ = nullptr;
    Entity::NoteActiveChange();
    Entity::NoteChange(e->HasTagInSubtree());
    roots_.push_back(std::move(e));
}

// Passes ownership to the caller: the entity is freed if the result is dropped. Returns null when
// e is not a root of this scene.
std::unique_ptr<Entity> Scene::TakeRoot(Entity* e) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == e; });
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    out->scene_ = nullptr;
    Entity::NoteChange(out->HasTagInSubtree());
    return out;
}

void Scene::DestroyAll() {
    // Hooks first for every root, while the scene is whole; then free.
    auto roots = GetRootEntities();
    // Walks a copy of the list, so a hook that changes roots_ does not upset the loop. IsAlive
    // keeps a root already destroyed from running its hooks twice.
    for (Entity* r : roots)
        if (r->IsAlive()) r->RunDestroy();
    roots_.clear();
    loaded_ = false;
    Entity::NoteChange(true);
}

// The tag check has to come first, because the erase frees e and its subtree; the pointer is dead
// on return.
void Scene::ReleaseEntity(Entity* e) {
    Entity::NoteChange(e->HasTagInSubtree());
    Transform& t = e->transform();
    if (Transform* p = t.parent()) {
        auto& v = p->children_;
        std::erase_if(v, [&](const std::unique_ptr<Entity>& c) { return c.get() == e; });
    } else if (Scene* s = e->scene_) {
        std::erase_if(s->roots_, [&](const std::unique_ptr<Entity>& c) { return c.get() == e; });
    }
}

void SceneManager::RegisterScene(const std::string& name, SceneBuilder b) { gBuilders[name] = std::move(b); }
void SceneManager::UnregisterScene(const std::string& name) { gBuilders.erase(name); }
bool SceneManager::HasScene(const std::string& name) { return gBuilders.count(name) > 0; }
void SceneManager::SetFallbackBuilder(std::function<bool(const std::string&, Scene&)> f) { gFallback = std::move(f); }

std::shared_ptr<SceneLoadOperation> SceneManager::LoadScene(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = name;
    // The replaced operation is closed as failed, so a caller polling isDone does not wait
    // forever.
    if (gPending && !gPending->isDone) {
        // A later request replaces one not yet carried out.
        gPending->isDone = true;
        gPending->failed = true;
    }
    gPending = op;
    return op;
}

Scene* SceneManager::GetActiveScene() {
    if (!gActive) gActive = std::make_unique<Scene>("Untitled");
    return gActive.get();
}

Scene* SceneManager::PersistentScene() {
    if (!gPersistent) gPersistent = std::make_unique<Scene>("DontDestroyOnLoad");
    return gPersistent.get();
}

// Lists what exists and creates nothing, unlike the two getters above, so the result may be empty.
std::vector<Scene*> SceneManager::OpenScenes() {
    std::vector<Scene*> out;
    if (gActive) out.push_back(gActive.get());
    if (gPersistent) out.push_back(gPersistent.get());
    return out;
}

Event<const std::string&>& SceneManager::sceneLoaded() { return gSceneLoaded; }

bool SceneManager::ProcessPendingLoad() {
    if (!gPending) return false;
    // Taken out of gPending before any hook or builder runs, so a LoadScene made from one of them
    // is kept for a later call.
    auto op = std::move(gPending);
    gPending.reset();
    if (op->isDone) return false;

    std::function<bool(Scene&)> build;
    // The builder is copied, so it stays valid if the scene is unregistered while it runs. A
    // registered name wins over the fallback.
    if (auto it = gBuilders.find(op->sceneName); it != gBuilders.end()) build = it->second;
    else if (gFallback) build = [name = op->sceneName](Scene& s) { return gFallback(name, s); };
    if (!build) {
        Debug::LogError("Scene '" + op->sceneName +
                        "' couldn't be loaded because it is not among the built-in scenes or a loaded bundle");
        op->isDone = true;
        op->failed = true;
        return false;
    }

    // The old scene goes first, so the new one's Awake calls never see it.
    if (gActive) {
        // gActive is empty while the old scene's hooks run. If one calls GetActiveScene it gets a
        // fresh "Untitled" scene, which the assignment below replaces.
        auto old = std::move(gActive);
        old->DestroyAll();
    }
    // Set before the build, so code run by the builder already sees the new scene as the active
    // one.
    gActive = std::make_unique<Scene>(op->sceneName);
    bool ok = false;
    try {
        // On false or an exception the new scene stays active with whatever was added so far; the
        // old one is already gone.
        ok = build(*gActive);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
    if (!ok) Debug::LogError("Scene '" + op->sceneName + "' failed to build");
    op->failed = !ok;
    op->progress = 1.0f;
    // The operation is complete before the event goes out, so handlers that hold it see its final
    // state.
    op->isDone = true;
    gSceneLoaded.Invoke(op->sceneName);
    return true;
}

void SceneManager::Reset() {
    gPending.reset();
    if (gActive) gActive->DestroyAll();
    // Both scenes are emptied before either is released, so hooks of persistent entities still
    // find an existing active scene object. Registered builders and the fallback are kept.
    if (gPersistent) gPersistent->DestroyAll();
    gActive.reset();
    gPersistent.reset();
    gSceneLoaded.Clear();
}

namespace {
const GameStateRegistrar kSceneState{"Engine::SceneManager", {GameState::kWorldLayer, GameState::kScenesStep},
                                     &SceneManager::Reset};
}

}  // namespace Engine
