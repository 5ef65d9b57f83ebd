// Registration of the input map's scene components by name.
#include "foundation/input/InputTypes.h"

#include "engine/scene/ComponentRegistration.h"
#include "foundation/input/DefaultKeyMapSetup.h"

namespace Halvorn::Core {

void RegisterInputTypes() { Engine::RegisterComponent<DefaultKeyMapSetup>("DefaultKeyMapSetup"); }

}  // namespace Halvorn::Core
