// Who the local player is in this battle, for the parts (name tags, displays) that ask without knowing the
// vehicle's kind.
#pragma once

#include "engine/core/Object.h"

namespace Engine {
class Camera;
}  // namespace Engine

namespace Halvorn::Core {

class Identity;
class PlayerState;

// The identity, state and camera of the vehicle assembled last that is not a bot.
struct PlayerGameData {
    static inline Engine::Ref<Identity> playerIdentity;
    static inline Engine::Ref<PlayerState> playerState;
    static inline Engine::Ref<Engine::Camera> playerCamera;
    static void Reset() {
        playerIdentity = nullptr;
        playerState = nullptr;
        playerCamera = nullptr;
    }
};

}  // namespace Halvorn::Core
