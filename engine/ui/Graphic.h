// Base of every visible widget: a colour, whether pointer events hit it, and the triangles it draws, computed
// here so the desktop drawing and the tests read the same vertices.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Canvas;
class RectTransform;

struct UIVertex {
    Vector2 position{0.0f};  // local units of the widget's rectangle, pivot at the origin
    Color color;
    Vector2 uv{0.0f};
};

struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, three per

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Adds a quad from four corners in order (bottom left, top left, top right, bottom right).
    void AddQuad(const UIVertex& a, const UIVertex& b, const UIVertex& c, const UIVertex& d);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Smallest rectangle around every vertex; zero for an empty mesh.
    void Bounds(Vector2& min, Vector2& max) const;
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    HALVORN_REFLECT(Graphic, color, raycastTarget)

    // The widget's rectangle (added when the entity has none yet).
    RectTransform* rectTransform() const;
    // The nearest canvas at or above the widget.
    Canvas* canvas() const;

    // The triangles of the widget in its rectangle's local units.
    UIMesh BuildMesh() const;

    // Whether a screen point lies on the widget for pointer events (inside its rectangle).
    virtual bool Raycast(const Vector2& screenPoint) const;

protected:
    // Default: the whole rectangle in the widget's colour.
    virtual void PopulateMesh(UIMesh& mesh) const;
};

}  // namespace Engine
