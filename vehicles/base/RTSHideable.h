// Something the strategy mode's fog of war hides and shows. The vehicles implement it (a gun fires unseen
// while hidden); the fog of war, in the strategy layer, drives it without knowing the vehicle types.
#pragma once

namespace Halvorn::Core {

class RTSHideable {
public:
    virtual ~RTSHideable() = default;
    // The object went into the fog: it goes on working but shows and sounds nothing.
    virtual void OnHide() = 0;
    // The object is in sight again.
    virtual void OnShow() = 0;
};

}  // namespace Halvorn::Core
