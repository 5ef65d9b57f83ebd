// The empty defaults of a fire system's hit reports; each weapon kind fills in what it counts.
#include "vehicles/base/BaseFireSystem.h"

namespace Halvorn::Core {

void BaseFireSystem::NotPierced(int) {}
void BaseFireSystem::Ricochet() {}

}  // namespace Halvorn::Core
