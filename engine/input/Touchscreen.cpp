// Touch state, folded into one picture per frame.
#include "engine/input/Touchscreen.h"

#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
bool Finite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

Touchscreen& Touchscreen::current() {
    static Touchscreen t;
    InputSystem::Install();
    return t;
}

// Skips lifted fingers, so an id reused before its old end was shown gets a Finger of its own. The
// pointer leads into fingers_ and holds only until that vector grows or shrinks.
Touchscreen::Finger* Touchscreen::FindDown(int id) {
    for (auto& f : fingers_)
        if (f.id == id && !f.lifted) return &f;
    return nullptr;
}

void Touchscreen::FeedTouchDown(int touchId, const Vector2& position) {
    if (!Finite(position)) return;
    if (Finger* f = FindDown(touchId)) {
        f->position = position;
        return;
    }
    Finger f;
    f.id = touchId;
    f.position = f.framePosition = position;
    fingers_.push_back(f);
}

void Touchscreen::FeedTouchMove(int touchId, const Vector2& position) {
    if (!Finite(position)) return;
    if (Finger* f = FindDown(touchId)) f->position = position;
}

void Touchscreen::FeedTouchUp(int touchId, const Vector2& position) {
    Finger* f = FindDown(touchId);
    if (!f) return;
    // A position that is not finite is ignored, but the finger still lifts; otherwise it would
    // stay down for good.
    if (Finite(position)) f->position = position;
    f->lifted = true;
}

void Touchscreen::FeedTouchCancel(int touchId) {
    if (Finger* f = FindDown(touchId)) {
        f->lifted = true;
        f->canceled = true;
    }
}

void Touchscreen::BeginFrame() {
    // Fingers whose end was shown last frame are gone now.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.reportedEnd; }),
                   fingers_.end());
    touches_.clear();
    for (auto& f : fingers_) {
        Touch t;
        t.touchId = f.id;
        t.position = f.position;
        t.delta = f.position - f.framePosition;
        // Began comes before the lifted check, so a quick tap is not lost. Down and up before one
        // frame: this call reports Began, the next finds lifted set and reports Ended, and the one
        // after that erases the finger.
        if (f.isNew) {
            t.phase = TouchPhase::Began;
            f.isNew = false;
        } else if (f.lifted) {
            t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            f.reportedEnd = true;
        } else {
            t.phase = t.delta != Vector2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        // The next frame's delta starts here; moves fed between two frames merge into one.
        f.framePosition = f.position;
        touches_.push_back(t);
    }
}

}  // namespace Engine
