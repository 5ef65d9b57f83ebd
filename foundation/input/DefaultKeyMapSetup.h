// The default desktop keys of the older key-and-axis mapper: when its scene starts it defines the named keys and
// axes a few places still read ("CameraZoom" for the strategy camera; "Camera Horizontal", "Camera Vertical" and
// "CameraZoom" for artillery aiming). It has to start before those read their axes.
#pragma once

#include "engine/scene/Component.h"

namespace Halvorn::Core {

class DefaultKeyMapSetup : public Engine::Component {
public:
    void Start() override;
    // Initialises the mapper and defines the keys and axes (what Start does).
    static void Setup();
};

}  // namespace Halvorn::Core
