// The game's input-actions map.
#include "foundation/input/GameControl.h"

namespace Halvorn::Core {

GameControl::GameControl() : mapNames_{"Aviation", "Ground"} {}

}  // namespace Halvorn::Core
