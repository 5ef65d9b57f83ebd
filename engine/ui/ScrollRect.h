// A viewport onto larger content that the player drags; the scroll position reads and sets as fractions, 0 at the
// left and bottom, 1 at the right and top.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // The values are stored in content files. Without springs, Elastic stops at the edges like Clamped.
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    // The visible area; the scroll rect's own rectangle when unset.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    Event<const Vector2&> onValueChanged;

    HALVORN_REFLECT(ScrollRect, content, viewport, horizontal, vertical, movementType)

    // 0 when the content fits the viewport along an axis.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(const Vector2& p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

    bool isDragging() const { return dragging_; }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    RectTransform* view() const;
    // Content and view bounds in the view's local units.
    bool Bounds(Vector2& contentMin, Vector2& contentMax, Vector2& viewMin, Vector2& viewMax) const;
    // Moves the content by an offset in the view's local units.
    void MoveContent(const Vector2& viewDelta);
    void SetAxis(int axis, float value);
    void ClampContent();

    bool dragging_ = false;
};

}  // namespace Engine
