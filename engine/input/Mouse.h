// The mouse: pointer position, movement and wheel since the previous frame, and its buttons. The desktop window
// feeds it; tests feed it directly. Screen coordinates are pixels with the origin at the bottom left, so +y is up.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/ButtonStates.h"

namespace Engine {

enum class MouseButton { Left = 0, Right = 1, Middle = 2, Forward = 3, Back = 4 };

class Mouse {
public:
    static constexpr int kButtonCount = 5;
    // The wheel reads 120 units per notch: the game's zoom and throttle factors were tuned for that scale.
    static constexpr float kScrollUnitsPerNotch = 120.0f;

    static Mouse& current();

    void FeedPosition(const Vector2& pixels);
    // Relative movement in pixels (+y up); with the cursor locked this is the only movement there is.
    void FeedMotion(const Vector2& deltaPixels);
    void FeedButton(MouseButton b, bool down) { buttons_.Feed(static_cast<int>(b), down); }
    // Wheel notches (+y away from the player, +x to the right); smooth wheels send fractions.
    void FeedScroll(const Vector2& notches);
    void ReleaseAllButtons() { buttons_.ReleaseAll(); }

    Vector2 position() const { return position_; }
    // Movement and wheel of this frame (what was fed since the previous frame began); the wheel in units.
    Vector2 delta() const { return delta_; }
    Vector2 scroll() const { return scroll_; }
    bool isPressed(MouseButton b) const { return buttons_.held(static_cast<int>(b)); }
    bool wasPressedThisFrame(MouseButton b) const { return buttons_.down(static_cast<int>(b)); }
    bool wasReleasedThisFrame(MouseButton b) const { return buttons_.up(static_cast<int>(b)); }
    bool isActuated(MouseButton b) const { return buttons_.actuated(static_cast<int>(b)); }

private:
    friend class InputSystem;
    void BeginFrame();
    void Reset() { *this = Mouse(); }

    Vector2 position_{0.0f};
    Vector2 pendingDelta_{0.0f};
    Vector2 pendingScroll_{0.0f};
    Vector2 delta_{0.0f};
    Vector2 scroll_{0.0f};
    ButtonStates<kButtonCount> buttons_;
};

}  // namespace Engine
