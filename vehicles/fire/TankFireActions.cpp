// The fire hooks of a gun: the twin gun that fires a second gun of the vehicle shortly after the hooked one.
#include "vehicles/fire/TankFireActionData.h"

#include "engine/core/Log.h"
#include "engine/scene/Routine.h"
#include "engine/serial/ReflectCopy.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/fire/TankFire.h"

namespace Halvorn::Core {

std::shared_ptr<TankFireActionData> TankFireActionData::Clone() const {
    auto copy = std::make_shared<TankFireActionData>();
    copy->name = name;
    Engine::CopyReflectedFields(*this, *copy);
    return copy;
}

std::shared_ptr<TankFireActionData> TwinFireActionData::Clone() const {
    auto copy = std::make_shared<TwinFireActionData>();
    copy->name = name;
    Engine::CopyReflectedFields(*this, *copy);
    return copy;
}

namespace {

// The second gun fires after the delay when it was loaded at the hooked gun's shot; it checks its own
// readiness again when it fires.
Engine::Routine TwinRoutine(Engine::Ref<TankFire> second, float delay) {
    if (!second || !second->IsReloaded()) co_return;
    if (delay != 0.0f) co_await Engine::WaitForSeconds(delay);
    if (second) second->FireActionToClient();
}

}  // namespace

void TwinFireActionData::OnIntialized(TankFire& gun) { currentTankFire = &gun; }

void TwinFireActionData::OnBeforeFired() {
    TankFire* gun = currentTankFire.get();
    if (!gun) return;
    // The vehicle's gun list is read at each shot, so it is the list as it stands now.
    TankInitSystem* vehicle = gun->tankInitSystem.get();
    if (!vehicle) return;
    const auto& guns = vehicle->vehicleComponents.fireSystemList;
    if (twinTurretID < 0 || twinTurretID >= static_cast<int>(guns.size())) {
        Engine::Debug::LogWarning("TwinFireActionData \"" + name + "\": gun " + std::to_string(twinTurretID) +
                                  " is not on the vehicle (it has " + std::to_string(guns.size()) +
                                  "); the twin does not fire");
        return;
    }
    TankFire* second = guns[static_cast<std::size_t>(twinTurretID)].tankFire.get();
    if (!second) return;
    if (second == gun) {
        Engine::Debug::LogWarning("TwinFireActionData \"" + name + "\": the twin gun is the hooked gun itself; ignored");
        return;
    }
    gun->StartRoutine(TwinRoutine(second, twinFireDelay));
}

}  // namespace Halvorn::Core
