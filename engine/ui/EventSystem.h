// Routes pointer presses, moves and releases to widgets: a raycast over the root canvases finds the topmost
// graphic under the pointer, and the nearest entity at or above it that handles the event receives it. The
// desktop input feeds it from the mouse and touches; tests call it directly.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

#include <map>
#include <vector>

namespace Engine {

class EventSystem {
public:
    static EventSystem& Current();

    // Pixels a pressed pointer must move before a drag begins.
    float pixelDragThreshold = 10.0f;

    void PointerDown(int pointerId, const Vector2& position, InputButton button = InputButton::Left);
    void PointerMove(int pointerId, const Vector2& position);
    void PointerUp(int pointerId, const Vector2& position);

    // Every raycast target under the point, topmost first: higher canvas sorting order first, then the canvas
    // enabled later, then the graphic drawn later. Inactive, disabled and non-target graphics are skipped, and
    // so are world-space canvases, which need a camera.
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPosition) const;

    // The state of a pointer the system has seen, or null.
    const PointerEventData* Pointer(int pointerId) const;

    Entity* currentSelected() const { return selected_.get(); }
    void SetSelected(Entity* e);

    // Forgets every pointer and the selection (tests, scene changes).
    void Reset();

private:
    struct PointerState {
        PointerEventData data;
        bool pressed = false;
        Vector2 lastDragPosition{0.0f};
    };
    PointerState& StateFor(int pointerId, const Vector2& position);
    void UpdateHover(PointerState& s);
    void Release(PointerState& s, bool allowClick);

    std::map<int, PointerState> pointers_;
    Ref<Entity> selected_;
};

}  // namespace Engine
