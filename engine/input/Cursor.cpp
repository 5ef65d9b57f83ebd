// The cursor's lock and visibility as the game asked for them.
#include "engine/input/Cursor.h"

#include "engine/core/GameState.h"

namespace Engine {

namespace {
CursorLockMode gLock = CursorLockMode::None;
bool gVisible = true;
}  // namespace

CursorLockMode Cursor::lockState() { return gLock; }
void Cursor::SetLockState(CursorLockMode mode) { gLock = mode; }
bool Cursor::visible() { return gVisible; }
void Cursor::SetVisible(bool visible) { gVisible = visible; }

void Cursor::Reset() {
    gLock = CursorLockMode::None;
    gVisible = true;
}

namespace {
const GameStateRegistrar kCursorState{"Engine::Cursor", {GameState::kEngineLayer, 0}, &Cursor::Reset};
}

}  // namespace Engine
