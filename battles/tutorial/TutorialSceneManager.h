// The tutorial map's scene manager: the start screen calls Initialize once the map is in.
#pragma once

#include "engine/scene/Component.h"
#include "foundation/startup/ITutorialSceneManager.h"

namespace Halvorn::Core {

class TutorialSceneManager : public Engine::Component, public ITutorialSceneManager {
public:
    void Initialize() override;
    bool initialized = false;
};

}  // namespace Halvorn::Core
