// The video-advert service's front.
#include "foundation/ads/ADUtility.h"

#include "engine/core/Log.h"

namespace Halvorn::Core {

bool ADUtility::initialized = false;

void ADUtility::Initialize() {
    if (initialized) return;
    initialized = true;
    Engine::Debug::Log("Advert service: initialised (no advert ready)");
}

}  // namespace Halvorn::Core
