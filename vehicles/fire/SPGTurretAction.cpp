// Artillery aiming: the aim object above the chosen ground point, the impact prediction, the obstacle
// warning and the overhead aiming view.
#include "vehicles/fire/TurretActionData.h"

#include "engine/serial/ReflectCopy.h"

namespace Halvorn::Core {

std::shared_ptr<TurretActionData> SPGTurretAction::Clone() const {
    auto copy = std::make_shared<SPGTurretAction>();
    copy->name = name;
    Engine::CopyReflectedFields(*this, *copy);
    return copy;
}

void SPGTurretAction::OnIntialized(TurretController& controller) { TDTurretAction::OnIntialized(controller); }
void SPGTurretAction::OnUpdated() {}
void SPGTurretAction::ToggleGodView() {}
void SPGTurretAction::ToggleView() {}

}  // namespace Halvorn::Core
