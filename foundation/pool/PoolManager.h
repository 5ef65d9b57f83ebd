// The object pool of a battle: short-lived effect and sound entities handed out by kind name, placed, and
// taken back after the kind's lifetime. One pool per battle, made from the pool template once the map is in;
// it goes with the map scene.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "foundation/pool/PoolResource.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvorn::Core {

class PoolManager : public Engine::Component {
public:
    // One per registered kind.
    struct Cache {
        struct Entry {
            Engine::Ref<Engine::Entity> instance;
            // True while inactive and free to hand out.
            bool free = true;
            // Made in advance under the pool entity, rather than on demand at the scene root.
            bool premade = false;
        };
        SpawnRes spawnRes;
        // In the order the instances were made, so the earliest-made free one goes out first.
        std::vector<Entry> instanceDic;
    };

    // The pool of the current battle; reads as null once its scene is gone.
    static Engine::Ref<PoolManager> Instance;
    // The registered kinds; a fresh list whenever a pool is set up.
    static std::vector<std::shared_ptr<Cache>> caches;

    // Set on the pool template.
    std::vector<std::shared_ptr<PoolResource>> poolResources;
    HALVORN_REFLECT(PoolManager, poolResources)

    // Asks the asset queue for the pool template (bundle "PoolManager", variant "Utility") and sets it up in the
    // current scene when it arrives. Returns at once.
    static void Initialize();
    // Makes this the pool and registers the mods' kinds, then the template's own (the first of a name wins).
    void Init();
    // Registers a kind; its instances are made in batches of 10 at the ends of the following frames. Nothing
    // without a pool; a name already registered is refused.
    static void AddSpawnRes(const SpawnRes& spawnRes);
    // An instance of the kind, active, at the world position with the rotation of the Euler angles (degrees);
    // it returns to the pool after the kind's lifetime of game time. Null without a pool, for an unknown name,
    // or when every instance of a bounded kind is out.
    static Engine::Entity* CreateObject(const std::string& spawnName, const Engine::Vector3& position,
                                        const Engine::Vector3& eulerAngles);

    // Back to the state at program start (tests).
    static void ResetStatics();
};

}  // namespace Halvorn::Core
