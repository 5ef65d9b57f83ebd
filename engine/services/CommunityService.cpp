// The game-community platform's SDK, as a local service that logs what it is asked.
#include "engine/services/CommunityService.h"

#include "engine/core/Log.h"

namespace Engine {

namespace {
bool gInitialized = false;
}

void CommunityService::Initialize() {
    if (gInitialized) return;
    gInitialized = true;
    Debug::Log("Community service: initialised (no community platform on this system)");
}

bool CommunityService::initialized() { return gInitialized; }

}  // namespace Engine
