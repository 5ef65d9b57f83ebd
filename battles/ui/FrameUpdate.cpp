// The frames-per-second read-out.
#include "battles/ui/FrameUpdate.h"

#include "engine/scene/Time.h"
#include "engine/ui/Text.h"

#include <string>

namespace Halvorn::Core {

namespace {
// Real time: the engine's frame clock without the time scale, which keeps running while the battle pauses.
double Now() { return static_cast<double>(Engine::Time::unscaledTime()); }
}  // namespace

void FrameUpdate::Initialized() {
    lastInterval = Now();
    frames = 0;
}

void FrameUpdate::Updated() {
    ++frames;
    const double now = Now();
    if (now > lastInterval + updateInterval) {
        fps = static_cast<float>(frames / (now - lastInterval));
        frames = 0;
        lastInterval = now;
    }
    if (frameText) frameText->text = "FPS:" + std::to_string(static_cast<long long>(fps));
}

}  // namespace Halvorn::Core
