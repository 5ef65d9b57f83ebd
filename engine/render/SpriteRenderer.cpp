// Where a sprite renderer's picture lies.
#include "engine/render/SpriteRenderer.h"

#include "engine/scene/Entity.h"

#include <algorithm>

namespace Engine {

namespace {
// The sprite's rectangle in metres around the entity's origin, before the entity's scale.
Rect LocalRect(const Sprite* s) {
    // An empty rectangle puts all four corners on the entity's origin, which gives bounds of zero
    // size there.
    if (!s) return {};
    const float w = s->rect.width / SpriteRenderer::kPixelsPerUnit, h = s->rect.height / SpriteRenderer::kPixelsPerUnit;
    // The pivot is a fraction of the sprite's size: 100 by 100 pixels with pivot (0.5, 0.5) runs
    // from -0.5 to 0.5 metres on both axes.
    return {-s->pivot.x * w, -s->pivot.y * h, w, h};
}
}  // namespace

std::array<Vector3, 4> SpriteRenderer::WorldCorners() const {
    const Rect r = LocalRect(sprite.get());
    const Matrix4x4 m = transform().localToWorldMatrix();
    auto at = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0.0f, 1.0f)); };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

Rect SpriteRenderer::uvRect() const {
    const Texture* t = sprite ? sprite->texture.get() : nullptr;
    // Without a usable texture size the whole picture is named, which also keeps the divisions
    // below from dividing by zero.
    if (!t || t->width <= 0 || t->height <= 0) return {0.0f, 0.0f, 1.0f, 1.0f};
    const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    return {sprite->rect.x / w, sprite->rect.y / h, sprite->rect.width / w, sprite->rect.height / h};
}

Bounds SpriteRenderer::bounds() const {
    const auto c = WorldCorners();
    // Starting from a real corner, not from zero, keeps the world origin out of the box.
    Vector3 lo = c[0], hi = c[0];
    for (const Vector3& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Bounds b;
    b.center = (lo + hi) * 0.5f;
    b.extents = (hi - lo) * 0.5f;
    return b;
}

}  // namespace Engine
