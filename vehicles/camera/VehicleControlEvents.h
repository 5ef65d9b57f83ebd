// The hub through which the touch camera bar turns the ground vehicle's camera. The bar is its only publisher;
// the player camera and artillery aiming listen.
//
// cameraInput is the bar's own ground-vehicle event (the bar lives in the foundation layer and cannot name this
// hub), so the bar's "does the hub have listeners" test and the hub's clearing act on one and the same list.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "foundation/touch/MobileCameraBar.h"

namespace Halvorn::Core {

class VehicleControlEvents {
public:
    VehicleControlEvents() = delete;

    // A finger's drag on the camera bar: (dx, -dy), scaled to the screen.
    static inline Engine::Event<Engine::Vector2>& cameraInput = MobileCameraBar::vehicleCameraInput;

    // Drops every listener; the assembly calls it for each new local ground vehicle before its camera exists,
    // so the cameras of earlier vehicles stop hearing the bar.
    static void CleanEvents() { cameraInput.Clear(); }
};

}  // namespace Halvorn::Core
