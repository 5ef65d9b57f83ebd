// Mouse state.
#include "engine/input/Mouse.h"

#include "engine/input/InputSystem.h"

#include <cmath>

namespace Engine {

namespace {
// NaN and infinity are dropped at each feed; one in a pending sum would spoil the whole frame's
// delta or scroll.
bool Finite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

Mouse& Mouse::current() {
    static Mouse m;
    InputSystem::Install();
    return m;
}

void Mouse::FeedPosition(const Vector2& pixels) {
    if (Finite(pixels)) position_ = pixels;
}

void Mouse::FeedMotion(const Vector2& deltaPixels) {
    if (Finite(deltaPixels)) pendingDelta_ += deltaPixels;
}

void Mouse::FeedScroll(const Vector2& notches) {
    if (Finite(notches)) pendingScroll_ += notches * kScrollUnitsPerNotch;
}

// Publishes what gathered since the last call, then zeroes the sums, so a motion counts in one
// frame only. Copying must come before clearing.
void Mouse::BeginFrame() {
    buttons_.BeginFrame();
    delta_ = pendingDelta_;
    scroll_ = pendingScroll_;
    pendingDelta_ = Vector2(0.0f);
    pendingScroll_ = Vector2(0.0f);
}

}  // namespace Engine
