// The turret behaviours: the tank destroyer's hull aim and the turretless tank's adjustable suspension.
#include "vehicles/fire/TurretActionData.h"

#include "engine/serial/ReflectCopy.h"

namespace Halvorn::Core {

namespace {
template <class T> std::shared_ptr<TurretActionData> CopyOf(const T& from) {
    auto copy = std::make_shared<T>();
    copy->name = from.name;
    Engine::CopyReflectedFields(from, *copy);
    return copy;
}
}  // namespace

std::shared_ptr<TurretActionData> TurretActionData::Clone() const { return CopyOf(*this); }
std::shared_ptr<TurretActionData> TDTurretAction::Clone() const { return CopyOf(*this); }
std::shared_ptr<TurretActionData> StrvTurretAction::Clone() const { return CopyOf(*this); }

void TDTurretAction::OnIntialized(TurretController&) {}
void TDTurretAction::OnUpdated() {}
void TDTurretAction::HullAim() {}
void StrvTurretAction::OnIntialized(TurretController& controller) { TDTurretAction::OnIntialized(controller); }
void StrvTurretAction::OnUpdated() {}
void StrvTurretAction::SwichMode() {}
void StrvTurretAction::OnSwitchToNormalMode() {}
void StrvTurretAction::OnSwitchToAttackingMode() {}
void StrvTurretAction::ElvateWheels(float) {}

}  // namespace Halvorn::Core
