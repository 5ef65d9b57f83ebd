// Registration of the bot host and the bot logic base by name.
#include "vehicles/VehiclesTypes.h"

namespace Halvorn::Core {

void RegisterBotTypes() {}

}  // namespace Halvorn::Core
