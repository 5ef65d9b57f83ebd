// Registers the foundation's component and data types, so content can name them.
#pragma once

namespace Halvorn::Core {

void RegisterFoundationTypes();

}  // namespace Halvorn::Core
