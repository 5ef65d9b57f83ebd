// Brings the garage's shared utility objects in from the built-in resource "GarageUtility" and retires the
// scene's placeholder camera once they are in.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

namespace Engine {
class Entity;
}

namespace Halvorn::Core {

class GarageUtilityLoader : public Engine::Component {
public:
    static constexpr const char* kResource = "GarageUtility";
    Engine::Ref<Engine::Entity> sceneDefaultCamera;
    HALVORN_REFLECT(GarageUtilityLoader, sceneDefaultCamera)

    void Start() override;
    void OnUtilityLoaded(const Engine::AssetPtr& asset);
};

}  // namespace Halvorn::Core
