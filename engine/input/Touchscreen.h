// The touch screen: the fingers on it this frame with their phase. The desktop window (or a phone build's
// platform layer) feeds it; the widgets get touches through the event system, which the window feeds as well.
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int touchId = 0;
    Vector2 position{0.0f};
    // Movement since the previous frame.
    Vector2 delta{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Touchscreen {
public:
    static Touchscreen& current();

    // Positions in screen pixels, origin bottom left. A down for a finger already down moves it; moves and ups
    // for a finger that is not down are ignored.
    void FeedTouchDown(int touchId, const Vector2& position);
    void FeedTouchMove(int touchId, const Vector2& position);
    void FeedTouchUp(int touchId, const Vector2& position);
    // The platform took the finger away (a system gesture, the window lost focus).
    void FeedTouchCancel(int touchId);

    // The fingers of this frame, in the order they touched. A finger lifted shows once more as Ended (or
    // Canceled); one that touched and lifted between two frames shows as Began, then Ended the frame after.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }

private:
    friend class InputSystem;
    struct Finger {
        int id = 0;
        Vector2 position{0.0f};
        Vector2 framePosition{0.0f};  // where it was when this frame began
        bool isNew = true;            // not reported yet
        bool lifted = false;
        bool canceled = false;
        bool reportedEnd = false;
    };
    void BeginFrame();
    void Reset() { *this = Touchscreen(); }
    Finger* FindDown(int id);

    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
};

}  // namespace Engine
