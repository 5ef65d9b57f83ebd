// Scenes own root entities. Loading a scene by name replaces the open scenes; entities kept with
// DontDestroyOnLoad live on in a scene of their own.
#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Entity;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<Entity*> GetRootEntities() const;
    bool isLoaded() const { return loaded_; }

private:
    friend class Entity;
    friend class Transform;
    friend class SceneManager;
    friend void DontDestroyOnLoad(Entity*);
    friend void DestroyImmediate(class Object*);
    void AddRoot(std::unique_ptr<Entity> e);
    std::unique_ptr<Entity> TakeRoot(Entity* e);
    void DestroyAll();
    // Removes a destroyed entity from its parent or scene and frees it.
    static void ReleaseEntity(Entity* e);

    std::string name_;
    std::vector<std::unique_ptr<Entity>> roots_;
    bool loaded_ = true;
};

// Progress of a scene load; done in a later frame.
struct SceneLoadOperation {
    bool isDone = false;
    bool failed = false;
    float progress = 0.0f;
    std::string sceneName;
};

class SceneManager {
public:
    // Fills a new scene with its entities; returns false when the scene cannot be built.
    using SceneBuilder = std::function<bool(Scene& scene)>;

    // A scene that can be loaded by name (built-in scenes, scenes of a loaded bundle). Re-registering replaces.
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static void UnregisterScene(const std::string& name);
    static bool HasScene(const std::string& name);
    // Asked for names no registered scene has (for example built-in scenes read from disk on demand).
    static void SetFallbackBuilder(std::function<bool(const std::string& name, Scene& scene)> fallback);

    // Replaces the open scenes at the end of the current frame. An unknown name logs an error and the
    // operation ends failed, leaving the open scenes as they are.
    static std::shared_ptr<SceneLoadOperation> LoadScene(const std::string& name);
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name) { return LoadScene(name); }

    static Scene* GetActiveScene();
    static Scene* PersistentScene();
    static std::vector<Scene*> OpenScenes();  // active scene first, then the persistent one
    static Event<const std::string&>& sceneLoaded();

    // Frame loop: performs a pending load. Returns true when one happened.
    static bool ProcessPendingLoad();
    // Destroys every scene (end of run, tests).
    static void Reset();
};

}  // namespace Engine
