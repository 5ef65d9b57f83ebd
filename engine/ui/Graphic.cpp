// Meshes of widgets and the pointer hit test on their rectangles.
#include "engine/ui/Graphic.h"

#include "engine/scene/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine {

// The two triangles share the diagonal from a to c. `base` is read before the vertices are added,
// so quads can be appended to a filled mesh: with 4 vertices present the indices are 4, 5, 6 and
// 6, 7, 4.
void UIMesh::AddQuad(const UIVertex& a, const UIVertex& b, const UIVertex& c, const UIVertex& d) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    vertices.push_back(d);
    AddTriangle(base, base + 1, base + 2);
    AddTriangle(base + 2, base + 3, base);
}

void UIMesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void UIMesh::Bounds(Vector2& min, Vector2& max) const {
    if (vertices.empty()) {
        min = max = Vector2(0.0f);
        return;
    }
    // Starting from the first vertex instead of zero keeps the origin out of the bounds of a mesh
    // that lies away from it.
    min = max = vertices.front().position;
    for (const auto& v : vertices) {
        min = glm::min(min, v.position);
        max = glm::max(max, v.position);
    }
}

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(entity()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

// Builds a new mesh on each call through the virtual PopulateMesh, so a subclass changes its shape
// by overriding that alone.
UIMesh Graphic::BuildMesh() const {
    UIMesh mesh;
    PopulateMesh(mesh);
    return mesh;
}

bool Graphic::Raycast(const Vector2& screenPoint) const {
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint);
}

void Graphic::PopulateMesh(UIMesh& mesh) const {
    const Rect r = rectTransform()->rect();
    // The parameter `w` is the second texture coordinate. The corners below follow the order
    // AddQuad expects, with texture coordinates from 0 to 1 across the rectangle.
    auto v = [&](float x, float y, float u, float w) { return UIVertex{{x, y}, color, {u, w}}; };
    mesh.AddQuad(v(r.xMin(), r.yMin(), 0, 0), v(r.xMin(), r.yMax(), 0, 1), v(r.xMax(), r.yMax(), 1, 1),
                 v(r.xMax(), r.yMin(), 1, 0));
}

}  // namespace Engine
