// The damage-intake base: every operation is empty here; the vehicle kinds give them their meaning.
#include "vehicles/base/BasePlayerState.h"

namespace Halvorn::Core {

void BasePlayerState::ApplyHitBoxDamage(int, float, BaseFireSystem*, HitBox*) {}
void BasePlayerState::OnRicochet(BaseFireSystem*, HitBox*) {}
void BasePlayerState::OnNotBreakDown(BaseFireSystem*, HitBox*) {}
void BasePlayerState::OnDeadActionCalled() {}

}  // namespace Halvorn::Core
