// An axis-aligned rectangle: position of its minimum corner and its size. The immediate GUI reads it with the
// origin at the top left of the screen, the retained widgets with the origin at their pivot.
#pragma once

#include "engine/core/Math.h"
#include "engine/serial/Reflect.h"

namespace Engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    Rect(const Vector2& position, const Vector2& size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Edges count as inside, so a point on the border of two touching rectangles hits both.
    bool Contains(const Vector2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    HALVORN_REFLECT(Rect, x, y, width, height)
};

}  // namespace Engine
