// What the start screen needs of the tutorial map's scene manager: set the tutorial battle up once the map is in.
#pragma once

namespace Halvorn::Core {

class ITutorialSceneManager {
public:
    virtual ~ITutorialSceneManager() = default;
    virtual void Initialize() = 0;
};

}  // namespace Halvorn::Core
