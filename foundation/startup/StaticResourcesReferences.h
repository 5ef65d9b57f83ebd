// Shared templates and curves used across the game (vehicle physic material, gun-recoil curve, name-tag
// template, default gun sight, aircraft control curves) and the single input map. One per run.
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <functional>
#include <memory>

namespace Engine {
class Asset;
class EntityTemplate;
}  // namespace Engine

namespace Halvorn::Core {

class GameControl;
class HumanBattleRecordManager;

class StaticResourcesReferences : public Engine::Component {
public:
    static StaticResourcesReferences* Instance;

    std::shared_ptr<Engine::Asset> VehiclePhysicMaterial;
    Engine::AnimationCurve FireCurve;
    std::shared_ptr<Engine::EntityTemplate> VehicleInfoTemplate;
    std::shared_ptr<Engine::Asset> UserSightData;
    Engine::AnimationCurve RollCurve;
    Engine::AnimationCurve PitchCurve;
    Engine::AnimationCurve YawCurve;
    HALVORN_REFLECT(StaticResourcesReferences, VehiclePhysicMaterial, FireCurve, VehicleInfoTemplate, UserSightData,
                    RollCurve, PitchCurve, YawCurve)

    std::shared_ptr<GameControl> gameControl;
    // The dedicated server's battle recorder, made with the component.
    std::shared_ptr<HumanBattleRecordManager> recordManager;

    // The network game registers how its recorder is made; without it the field stays empty.
    using RecordManagerFactory = std::function<std::shared_ptr<HumanBattleRecordManager>(StaticResourcesReferences*)>;
    static void SetRecordManagerFactory(RecordManagerFactory f);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Halvorn::Core
