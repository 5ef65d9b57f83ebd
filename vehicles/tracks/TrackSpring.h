// A track node that hangs from the hull on a short stiff spring, so the free run of the track sags and bounces.
#pragma once

#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

namespace Halvorn::Core {

class TankTracksController;

class TrackSpring : public Engine::Component {
public:
    // Spring settings of every track node.
    static constexpr float kDrag = 5.0f;
    static constexpr float kSpring = 5000.0f;
    static constexpr float kMaxDistance = 0.015f;

    // Set by Init; not read.
    bool Inited = false;

    HALVORN_REFLECT(TrackSpring, Inited)

    // Gives the node a body (gravity, drag, no turning) on a spring joint to the hull body of the drive's
    // entity. A node that has a body already is left as it is. From then on the node moves under physics.
    void Init(TankTracksController* drive);
};

}  // namespace Halvorn::Core
