// The ears of the scene (usually on the camera), and the global volume and pause every source obeys.
#pragma once

#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

namespace Engine {

class AudioListener : public Component {
public:
    HALVORN_REFLECT(AudioListener)

    // Master volume in [0, 1]; values outside are clamped, a value that is not a number is refused.
    static float volume();
    static void SetVolume(float v);
    // While paused, sources hold their place and make no sound.
    static bool pause();
    static void SetPause(bool paused);
    // Full volume, not paused (tests, a fresh start).
    static void ResetGlobals();

    // The first enabled listener in an active entity, in the order they were enabled; null when there is none.
    static AudioListener* Active();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
