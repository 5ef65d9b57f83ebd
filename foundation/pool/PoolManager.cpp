// Registering pool kinds, making their instances in batches, handing them out and taking them back.
#include "foundation/pool/PoolManager.h"

#include "engine/assets/EntityTemplate.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Routine.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/pool/ExternalPoolResourceManager.h"
#include "foundation/state/StateLayers.h"

#include <algorithm>

namespace Halvorn::Core {

using Engine::Debug;

// Both statics are shared by the free functions and routines below. Instance is a Ref, so it reads
// as null after the pool entity dies, while caches keeps its contents until the next Init or
// ResetStatics.
Engine::Ref<PoolManager> PoolManager::Instance;
std::vector<std::shared_ptr<PoolManager::Cache>> PoolManager::caches;

namespace {

constexpr int kBatch = 10;

// A linear search by exact, case-sensitive name. Null means the name is not registered, which
// AddSpawnRes takes as leave to add it and CreateObject as a failure.
std::shared_ptr<PoolManager::Cache> FindCache(const std::string& spawnName) {
    for (const auto& c : PoolManager::caches)
        if (c->spawnRes.spawnName == spawnName) return c;
    return nullptr;
}

// A new instance of the kind under parent (null: a root of the active scene).
Engine::Entity* MakeInstance(const SpawnRes& res, Engine::Transform* parent) {
    Engine::Entity* e = nullptr;
    // The template wins when both sources are set; the live entity is looked up only without one,
    // and may have died since the kind was registered.
    if (res.spawnObject) e = res.spawnObject->Instantiate(parent);
    else if (Engine::Entity* original = res.spawnEntity.get()) e = Engine::Instantiate(*original, parent);
    if (!e) Debug::LogError("Pool kind '" + res.spawnName + "': its spawnObject could not be copied");
    return e;
}

// An entity marked for destruction still has a valid Ref for a while, so the flag is tested as
// well as the Ref.
bool Usable(const PoolManager::Cache::Entry& e) { return e.instance && !e.instance->isDestroying(); }

// Runs up to its first wait inside StartRoutine, then once per batch. It shares ownership of the
// cache, so an Init that clears the list cannot free the cache under it.
Engine::Routine PreMake(Engine::Ref<PoolManager> pool, std::shared_ptr<PoolManager::Cache> cache) {
    // Registered at once, inside AddSpawnRes, so a second registration of the name is refused straight away.
    PoolManager::caches.push_back(cache);
    const std::int32_t count = cache->spawnRes.instanceCount;
    // Only -1 means unbounded. With 0 or another negative count the loop makes nothing and the
    // kind stays bounded, so CreateObject has nothing to hand out.
    if (count == -1) co_return;
    for (std::int32_t i = 0; i < count; ++i) {
        // Spread over frames so a big kind does not stall one.
        if (i % kBatch == 0) co_await Engine::WaitForEndOfFrame();
        // Looked up again on each pass because the pool may have gone during the wait.
        PoolManager* p = pool.get();
        if (!p) co_return;
        Engine::Entity* e = MakeInstance(cache->spawnRes, &p->transform());
        // A failed copy ends the whole batch run, since the same source would be copied again;
        // instances already made stay usable.
        if (!e) co_return;
        e->SetActive(false);
        cache->instanceDic.push_back({e, true, true});
    }
}

// One of these runs for each hand-out. The entry stays not free until it finishes, so an instance
// has one pending return at a time. The parameters are taken by value because they must outlive
// the caller across the wait.
Engine::Routine ReturnAfter(std::shared_ptr<PoolManager::Cache> cache, Engine::Ref<Engine::Entity> instance,
                            float lifeTime) {
    co_await Engine::WaitForSeconds(lifeTime);
    Engine::Entity* e = instance.get();
    // Destroyed with whatever it was attached to: the next hand-out drops it.
    if (!e || e->isDestroying()) co_return;
    e->SetActive(false);
    // Searched by entity rather than by a remembered index, because CreateObject erases dead
    // entries and shifts the rest. The entity is inactive before its entry is marked free.
    for (auto& entry : cache->instanceDic) {
        if (entry.instance.get() == e) {
            entry.free = true;
            break;
        }
    }
}

}  // namespace

void PoolManager::Initialize() {
    AssetBundleManager::Request("PoolManager", "Utility", [](Engine::AssetPtr asset) {
        // The cast gives null both for a missing asset and for one of another type; the raw asset
        // pointer then tells the two messages apart.
        auto pool = Engine::AssetCast<Engine::EntityTemplate>(asset);
        if (!pool) {
            if (asset)
                Debug::LogError("The object pool bundle poolmanager.utility starts with a " + asset->TypeName() +
                                " instead of the pool entity; this battle has no pool");
            else
                Debug::LogError("The object pool bundle poolmanager.utility did not load; this battle has no pool");
            return;
        }
        Engine::Entity* e = pool->Instantiate(nullptr);
        PoolManager* manager = e ? e->GetComponent<PoolManager>() : nullptr;
        if (!manager) {
            Debug::LogError("The object pool template '" + pool->name + "' has no PoolManager component");
            return;
        }
        manager->Init();
    });
}

void PoolManager::Init() {
    // Instance must be set before anything is registered, since AddSpawnRes is static and does
    // nothing without it. The list is cleared first too, or names left from an earlier pool would
    // be refused as duplicates.
    Instance = this;
    caches.clear();
    auto registerAll = [this](const std::vector<std::shared_ptr<PoolResource>>& list, const char* from) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) {
                Debug::LogWarning(std::string(from) + " poolResources[" + std::to_string(i) +
                                  "] is empty; it is left out");
                continue;
            }
            for (const SpawnRes& res : list[i]->spawnReses) AddSpawnRes(res);
        }
    };
    // The mods' kinds first, so they win over the template's kinds of the same name.
    if (ExternalPoolResourceManager* mods = ExternalPoolResourceManager::Instance)
        registerAll(mods->poolResources, "Mod pool list:");
    // The temporary string behind c_str() lives until the end of this full expression, so the
    // pointer holds for the whole call.
    registerAll(poolResources, ("Pool '" + entity()->name + "':").c_str());
}

void PoolManager::AddSpawnRes(const SpawnRes& spawnRes) {
    PoolManager* pool = Instance.get();
    if (!pool) return;
    if (FindCache(spawnRes.spawnName)) {
        Debug::Log("Duplicate key naming!");
        return;
    }
    if (!spawnRes.spawnObject && !spawnRes.spawnEntity) {
        Debug::LogError("Pool kind '" + spawnRes.spawnName + "' has no spawnObject; it is left out");
        return;
    }
    auto cache = std::make_shared<Cache>();
    // The cache keeps its own copy of the record, so later changes to the caller's SpawnRes do not
    // reach the pool.
    cache->spawnRes = spawnRes;
    pool->StartRoutine(PreMake(Engine::Ref<PoolManager>(pool), std::move(cache)));
}

Engine::Entity* PoolManager::CreateObject(const std::string& spawnName, const Engine::Vector3& position,
                                          const Engine::Vector3& eulerAngles) {
    PoolManager* pool = Instance.get();
    if (!pool) return nullptr;
    std::shared_ptr<Cache> cache = FindCache(spawnName);
    if (!cache) {
        Debug::Log("Missing Resources");
        return nullptr;
    }
    // Instances destroyed while out (with a vehicle a caller attached them to) leave the pool.
    std::erase_if(cache->instanceDic, [](const Cache::Entry& e) { return !Usable(e); });

    Engine::Entity* instance = nullptr;
    // Entries are in order of making, so the first free one is the oldest. Taking it by iterator
    // is sound here because nothing is added or erased before its last use.
    auto it = std::find_if(cache->instanceDic.begin(), cache->instanceDic.end(),
                           [](const Cache::Entry& e) { return e.free; });
    if (it != cache->instanceDic.end()) {
        it->free = false;
        instance = it->instance.get();
        // A caller may have re-parented it during its last time out; it goes out again from where the pool keeps it.
        Engine::Transform* home = it->premade ? &pool->transform() : nullptr;
        if (instance->transform().parent() != home) instance->transform().SetParent(home);
    } else if (cache->spawnRes.instanceCount != -1) {
        Debug::Log("No inactive resources");
        return nullptr;
    } else {
        instance = MakeInstance(cache->spawnRes, nullptr);
        if (!instance) return nullptr;
        // Entered as already out and not premade, so after its lifetime it can be reused, with the
        // scene root as its home.
        cache->instanceDic.push_back({instance, false, false});
    }

    // Placed after the re-parenting and before activation, so the world position holds under the
    // new parent and the instance does not become active at its previous spot.
    instance->transform().SetPositionAndRotation(position, Engine::Math::Euler(eulerAngles));
    instance->SetActive(true);
    // The timer runs on the pool rather than on the instance, which is itself switched off when
    // the time is up.
    pool->StartRoutine(ReturnAfter(cache, Engine::Ref<Engine::Entity>(instance), cache->spawnRes.lifeTime));
    return instance;
}

void PoolManager::ResetStatics() {
    Instance = nullptr;
    caches.clear();
}

namespace {
const Engine::GameStateRegistrar kPoolManagerState{"PoolManager", {kFoundationStateLayer, 0},
                                                   &PoolManager::ResetStatics};
}

}  // namespace Halvorn::Core
