// The local player's vehicle state: what the player's guns need of it so far, the touch-controls flag and the
// game note shown on the battle display (the display itself shows the note; the state keeps the last text).
#pragma once

#include "vehicles/ballistics/BasePlayerState.h"

#include <string>

namespace Halvorn::Core {

class PlayerState : public BasePlayerState {
public:
    // Touch controls (the assembly sets it from the platform).
    bool IsMobile = true;

    HALVORN_REFLECT_DERIVED(PlayerState, BasePlayerState, IsMobile)

    // A short note for the player ("OnReloading", the chosen ammunition, ...), already localized.
    void UpdataGameNote(const std::string& text);
    // The text of the last note.
    const std::string& LastGameNote() const { return lastGameNote; }

private:
    std::string lastGameNote;
};

}  // namespace Halvorn::Core
