// Keyframe animation of an entity's children: a controller of named states, each playing one clip, with
// triggers and bools that move between states. Driven by the game clock, so it runs the same headless.
#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace Engine {

class Animator : public Component {
public:
    // Starts the named state from its beginning; an unknown name is logged and changes nothing.
    void Play(const std::string& stateName);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // The state playing now, empty before any state runs.
    const std::string& CurrentState() const { return currentState_; }
    // Time in the current state divided by its clip's length.
    float NormalizedTime() const { return normalizedTime_; }

private:
    std::string currentState_;
    float normalizedTime_ = 0.0f;
};

}  // namespace Engine
