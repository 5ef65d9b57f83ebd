// Registration of the input map's scene components by name, so content can place them.
#pragma once

namespace Halvorn::Core {

// The component "DefaultKeyMapSetup". Calling it again is harmless.
void RegisterInputTypes();

}  // namespace Halvorn::Core
