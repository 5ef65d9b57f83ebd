// The video-advert service's front: start it, play a video when one is ready, tell whether one is.
#pragma once

namespace Halvorn::Core {

class ADUtility {
public:
    static void Initialize();
    static bool initialized;
};

}  // namespace Halvorn::Core
