// The state parameters' derived view radius.
#include "vehicles/player/PlayerStateParameter.h"

#include <algorithm>
#include <cmath>

namespace Halvorn::Core {

int PlayerStateParameter::rtsViewRange() const {
    // nearbyint rounds in the default mode, to nearest with halves to even (110.5 -> 110, 111.5 -> 112).
    const double quarter = std::nearbyint(static_cast<double>(viewRange) * 0.25);
    return static_cast<int>(std::clamp(quarter, 35.0, 100.0));
}

}  // namespace Halvorn::Core
