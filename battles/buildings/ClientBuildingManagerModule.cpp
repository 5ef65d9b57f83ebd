#include "battles/buildings/ClientBuildingManagerModule.h"

namespace Halvorn::Core {

void ClientBuildingManagerModule::Start() {}

}  // namespace Halvorn::Core
