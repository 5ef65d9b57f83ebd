// The kinds of pooled effects and sounds: one SpawnRes per kind, grouped in PoolResource data assets that the
// pool template and mod pool files carry.
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/core/Object.h"
#include "engine/scene/Entity.h"
#include "engine/serial/Reflect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Halvorn::Core {

struct SpawnRes {
    // The key callers ask for; unique within a pool.
    std::string spawnName = "DefaultName";
    // What each instance is copied from.
    std::shared_ptr<Engine::EntityTemplate> spawnObject;
    bool isBuff = false;
    // Instances made in advance; -1: none in advance, a new one whenever none is free.
    std::int32_t instanceCount = -1;
    // Seconds of game time an instance stays out before it returns.
    float lifeTime = 3.0f;

    HALVORN_REFLECT(SpawnRes, spawnName, spawnObject, isBuff, instanceCount, lifeTime)

    // Kinds registered while the game runs may be copied from a live entity instead (a vehicle's own muzzle
    // flash, a crew voice); used when spawnObject is empty. Not stored.
    Engine::Ref<Engine::Entity> spawnEntity;
};

class PoolResource : public Engine::DataAsset {
public:
    std::vector<SpawnRes> spawnReses;
    HALVORN_REFLECT(PoolResource, spawnReses)
};

}  // namespace Halvorn::Core
