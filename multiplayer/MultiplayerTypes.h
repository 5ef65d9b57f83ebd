// Registers the network game's component types, so content can name them.
#pragma once

namespace Halvorn::Core::MultiPlayer {

void RegisterMultiplayerTypes();

}  // namespace Halvorn::Core::MultiPlayer
