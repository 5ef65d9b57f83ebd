// Listener registry and the global volume and pause.
#include "engine/audio/AudioListener.h"

#include "engine/core/GameState.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Engine {

namespace {
// Keeps the master volume, the pause flag and a registry of enabled listeners, all shared by the
// whole process. A listener adds itself in OnEnable and removes itself in OnDisable, so Active
// only walks the list in order. ResetGlobals is handed to GameState under the engine layer; it
// restores volume and pause and leaves the registry alone.
float gVolume = 1.0f;
bool gPause = false;

std::vector<Ref<AudioListener>>& Listeners() {
    static std::vector<Ref<AudioListener>> v;
    return v;
}
}  // namespace

float AudioListener::volume() { return gVolume; }

void AudioListener::SetVolume(float v) {
    // Infinity is refused here as well, where Clamp01 alone would have to make something of it.
    if (!std::isfinite(v)) {
        Debug::LogWarning("AudioListener::SetVolume: volume is not a number; kept at " + std::to_string(gVolume));
        return;
    }
    gVolume = Math::Clamp01(v);
}

bool AudioListener::pause() { return gPause; }
void AudioListener::SetPause(bool paused) { gPause = paused; }

void AudioListener::ResetGlobals() {
    gVolume = 1.0f;
    gPause = false;
}

AudioListener* AudioListener::Active() {
    auto& v = Listeners();
    // References that have gone empty are dropped first, because the loop below dereferences what
    // is left.
    std::erase_if(v, [](const Ref<AudioListener>& r) { return !r; });
    for (const auto& r : v)
        if (r->isActiveAndEnabled()) return r.get();
    return nullptr;
}

void AudioListener::OnEnable() {
    auto& v = Listeners();
    // A second enable keeps the earlier place, which matters because order decides who is active.
    if (std::none_of(v.begin(), v.end(), [this](const Ref<AudioListener>& r) { return r.get() == this; }))
        v.emplace_back(this);
}

void AudioListener::OnDisable() {
    std::erase_if(Listeners(), [this](const Ref<AudioListener>& r) { return !r || r.get() == this; });
}

namespace {
const GameStateRegistrar kListenerState{"Engine::AudioListener", {GameState::kEngineLayer, 0},
                                        &AudioListener::ResetGlobals};
}

}  // namespace Engine
