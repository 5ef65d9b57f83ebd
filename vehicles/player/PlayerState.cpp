// The local player's vehicle state.
#include "vehicles/player/PlayerState.h"

namespace Halvorn::Core {

void PlayerState::UpdataGameNote(const std::string& text) { lastGameNote = text; }

}  // namespace Halvorn::Core
