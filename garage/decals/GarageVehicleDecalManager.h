// The garage's decal component. The garage edits no decals: stored placements are projected by the battle
// modes when they spawn the player's vehicle, and the garage model shows none. All this component does is
// remember where the garage camera stood when it started.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <vector>

namespace Engine {
class Button;
class Camera;
class Entity;
class Slider;
}  // namespace Engine

namespace Halvorn::Core {

class GarageTouchBar;
class GarageVehicleManager;

class GarageVehicleDecalManager : public Engine::Component {
public:
    // Decal slots per vehicle, numbered 0 to 3 in the stored placements.
    static constexpr int maxDecalSlot = 4;

    Engine::Ref<GarageVehicleManager> vehicleManager;
    Engine::Ref<GarageTouchBar> garageTouchBar;
    Engine::Ref<Engine::Entity> decalListTemplate, decalSlotTemplate;
    Engine::Ref<Engine::Button> editBtn, activeEditBtn, decalBtn, activeDecalBtn;
    Engine::Ref<Engine::Entity> decalUpgradeBar;
    Engine::Ref<Engine::Button> localDecalBtn;
    Engine::Ref<Engine::Entity> localDecalBar;
    Engine::Ref<Engine::Button> decalUpgradeBtn;
    Engine::Ref<Engine::Slider> sizeXSlider, sizeYSlider, rotSlider, cameraSlider;
    Engine::Ref<Engine::Camera> garageCamera;
    std::vector<Engine::Ref<Engine::Entity>> hideUIs;
    Engine::Ref<Engine::Entity> decalBar;

    HALVORN_REFLECT(GarageVehicleDecalManager, vehicleManager, garageTouchBar, decalListTemplate, decalSlotTemplate,
                    editBtn, activeEditBtn, decalBtn, activeDecalBtn, decalUpgradeBar, localDecalBtn, localDecalBar,
                    decalUpgradeBtn, sizeXSlider, sizeYSlider, rotSlider, cameraSlider, garageCamera, hideUIs,
                    decalBar)

    void Start() override;

    Engine::Vector3 originCamPos{0.0f};
    Engine::Quaternion originCamRot{1.0f, 0.0f, 0.0f, 0.0f};

private:
    int currentSelectSlot = -1;
    bool isEditDecalMode = false;
    float cameraDis = 10.0f;
};

}  // namespace Halvorn::Core
