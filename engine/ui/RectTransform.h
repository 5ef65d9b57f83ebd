// The rectangle a widget occupies, anchored to its parent's rectangle. It places the entity's Transform, so
// widgets are ordinary entities; under a screen-space canvas world units are screen pixels, origin bottom left.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/Rect.h"

#include <array>

namespace Engine {

class RectTransform : public Component {
public:
    // Anchors and pivot are fractions of the parent's rectangle and of this one's; sizes are in the parent's units.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};

    HALVORN_REFLECT(RectTransform, anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot)

    enum class Axis { Horizontal = 0, Vertical = 1 };

    // The entity's rectangle, added with the default values when it has none yet (every widget needs one).
    // Null, with an error, for a null entity.
    static RectTransform* Of(Entity* e);

    // The rectangle in local units with the pivot at the origin; its size comes from the parent's rectangle.
    // A root screen-space canvas spans the screen (divided by its scale factor).
    Rect rect() const;
    // The parent entity's rectangle (a canvas parent always has one), or null when it has none.
    RectTransform* parentRect() const;
    // True for the rectangle of a root screen-space canvas, which the screen sizes and places.
    bool drivenByCanvas() const;

    // Distances of the lower left and upper right corners from their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(const Vector2& v);
    void SetOffsetMax(const Vector2& v);
    // Makes the rectangle `size` long along the axis without moving its anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // World position of the pivot (screen pixels under a screen-space canvas).
    Vector3 position() const;
    // Moves the pivot to a world point by changing anchoredPosition.
    void SetPosition(const Vector3& world);
    // World corners: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetWorldCorners() const;

    // Writes the anchored placement of this rectangle and of the rectangles above it into their Transforms.
    // World queries call it themselves. A rectangle with no rectangle above it (a world-space canvas, a loose
    // widget) is placed by its Transform alone.
    void ApplyLayout() const;
};

// Screen points are in pixels, origin bottom left. Until the game has cameras, a screen point is a ray along +Z,
// which is exact for screen-space canvases.
class RectTransformUtility {
public:
    // Where the ray through the screen point meets the rectangle's plane; false when it is parallel to it.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   Vector3& worldPoint);
    // The same point in the rectangle's local units (pivot at the origin).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint);

private:
    RectTransformUtility() = delete;
};

}  // namespace Engine
