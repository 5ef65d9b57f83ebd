// The bot host: navigation agent, logic, damage and death of a bot's vehicle.
#include "vehicles/bots/BotModule.h"

namespace Halvorn::Core {

void BotModule::Initialize() {}
void BotModule::Update() {}
void BotModule::ApplyHitBoxDamage(int damage, float angle, BaseFireSystem* attacker, HitBox* box) {
    BasePlayerState::ApplyHitBoxDamage(damage, angle, attacker, box);
}
void BotModule::OnRicochet(BaseFireSystem*, HitBox*) {}
void BotModule::OnNotBreakDown(BaseFireSystem*, HitBox*) {}
void BotModule::OnDeadActionCalled() {}
void BotModule::SupplyAmmuniton(SupplyState, float) {}
void BotModule::SupplyHP(SupplyState, float) {}

}  // namespace Halvorn::Core
