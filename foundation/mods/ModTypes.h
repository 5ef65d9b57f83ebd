// Registers the mod folder's data and component types, so content can name them.
#pragma once

namespace Halvorn::Core {

void RegisterModTypes();

}  // namespace Halvorn::Core
