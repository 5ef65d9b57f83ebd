// The game-community platform's SDK. No such platform exists on the desktop: the service logs what it is asked.
#pragma once

namespace Engine {

class CommunityService {
public:
    static void Initialize();
    static bool initialized();
};

}  // namespace Engine
