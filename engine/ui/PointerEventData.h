// What a pointer event carries, and the interfaces a component implements to receive pointer events from the
// event system (on its own entity or on a child it does not handle them on).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace Engine {

class Entity;
class Graphic;

// The values follow the mouse buttons; touches report Left.
enum class InputButton { Left = 0, Right = 1, Middle = 2 };

// One graphic under a screen point.
struct RaycastResult {
    Ref<Graphic> graphic;
    Ref<Entity> entity;
    int sortingOrder = 0;  // of the root canvas
    int depth = 0;         // drawing order inside the canvas; higher is drawn later, on top
    Vector2 screenPosition{0.0f};

    bool isValid() const { return entity.get() != nullptr; }
};

struct PointerEventData {
    // Mouse pointers have negative ids (-1 left, -2 right, -3 middle by convention), touches 0 and up.
    int pointerId = -1;
    Vector2 position{0.0f};
    // Movement since the previous event of this pointer. During a drag it is the movement since the previous
    // drag event, the first one counting from the press, so a drag's deltas add up to its whole movement.
    Vector2 delta{0.0f};
    Vector2 pressPosition{0.0f};
    InputButton button = InputButton::Left;

    Ref<Entity> pointerEnter;     // the entity under the pointer
    Ref<Entity> pointerPress;     // the entity that took the press (handles down or click)
    Ref<Entity> rawPointerPress;  // the entity that was hit by the press
    Ref<Entity> pointerDrag;      // the entity that handles the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<Entity>> hovered;  // the entity under the pointer and every entity above it

    bool eligibleForClick = false;
    bool dragging = false;
    bool used = false;
    void Use() { used = true; }
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
// Selection moves to the selectable widget a press lands on; an input field stops editing when it loses it.
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace Engine
