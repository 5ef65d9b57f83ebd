// Registers the garage's component types, so the garage scene can name them.
#pragma once

namespace Halvorn::Core {

void RegisterGarageTypes();

}  // namespace Halvorn::Core
