// Takes over the buildings of the loaded map so that shells and rams can bring them down.
#pragma once

#include "engine/scene/Component.h"

namespace Halvorn::Core {

class ClientBuildingManagerModule : public Engine::Component {
public:
    void Start() override;
};

}  // namespace Halvorn::Core
