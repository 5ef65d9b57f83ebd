// One gun of a ground vehicle: ammunition, reload models, the shot and the hit reports.
#include "vehicles/fire/TankFire.h"

namespace Halvorn::Core {

void TankFire::AddDamage(int damage, const std::string&, const Engine::Vector3& point) { OnDamaged(damage, point); }
void TankFire::KillFriend(const std::string&) {}
void TankFire::DestroyVehicle(const std::string&) { OnDestroyed(); }
void TankFire::NotPierced(int armor) { OnNotPierced(armor); }
void TankFire::Ricochet() { OnRicochet(); }
void TankFire::OnHide() { isPlayVFX = false; }
void TankFire::OnShow() { isPlayVFX = true; }
void TankFire::SetBotMode() { isBotControl = true; }
void TankFire::Initialize() { HasInitedSystem = true; }
void TankFire::LoadBulletData() {}
void TankFire::Fire(const Engine::PointerEventData*) {}
void TankFire::FireActionToClient() {}
bool TankFire::IsReloaded() const { return false; }
void TankFire::SelectAmmo(int) {}
void TankFire::OnAmmoOut() {}
void TankFire::CheckAmmoCount() {}
void TankFire::RestoreAmmunition(bool) {}
void TankFire::ReSetAmmoSprits() {}
void TankFire::ReloadMaga() {}
void TankFire::UpdateMagaGUI(bool) {}
void TankFire::ActiveFireButton() {}
void TankFire::DisActiveFireButton() {}
bool TankFire::IsVehicleDead() const { return false; }
void TankFire::Update() {}
void TankFire::OnDestroy() {}

}  // namespace Halvorn::Core
