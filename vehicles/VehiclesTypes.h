// Registers the ground vehicles' component and data types, so content can name them.
#pragma once

namespace Halvorn::Core {

void RegisterVehiclesTypes();

}  // namespace Halvorn::Core
