// Image meshes: simple, nine-sliced and filled quads with texture coordinates from the sprite.
#include "engine/ui/Image.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Engine {

namespace {
// The sprite's region of its texture in texture coordinates (0..1), the whole texture without a sprite.
Rect UvRect(const Sprite* s) {
    // The size checks also keep the divisions below from dividing by zero.
    if (!s || !s->texture || s->texture->width <= 0 || s->texture->height <= 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(s->texture->width), h = static_cast<float>(s->texture->height);
    // A region (32, 0, 32, 32) of a 64 x 32 texture gives (0.5, 0, 0.5, 1), its right half.
    return {s->rect.x / w, s->rect.y / h, s->rect.width / w, s->rect.height / h};
}
}  // namespace

void Image::SetFillAmount(float amount) {
    // Infinity is refused along with NaN instead of being clamped to 1, and the previous amount
    // stays in place.
    if (!std::isfinite(amount)) {
        Debug::LogWarning("Image::SetFillAmount on '" + entity()->name + "': amount is not a number");
        return;
    }
    fillAmount_ = Math::Clamp01(amount);
}

void Image::PopulateMesh(UIMesh& mesh) const {
    const Rect r = rectTransform()->rect();
    const Rect uv = UvRect(sprite.get());
    auto vert = [&](float x, float y, float u, float v) { return UIVertex{{x, y}, color, {u, v}}; };
    // A quad over the local rectangle [x0, x1] x [y0, y1] with matching texture coordinates.
    auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        // The corners go lower left, upper left, upper right, lower right, so vertices 0 and 2 of
        // a quad are opposite corners.
        mesh.AddQuad(vert(x0, y0, u0, v0), vert(x0, y1, u0, v1), vert(x1, y1, u1, v1), vert(x1, y0, u1, v0));
    };

    if (type == Type::Filled) {
        // Read through the accessor, which clamps again, because the field is also reflected and
        // may hold a value that did not come through SetFillAmount.
        const float amount = fillAmount();
        if (amount <= 0.0f) return;
        float x0 = r.xMin(), x1 = r.xMax(), y0 = r.yMin(), y1 = r.yMax();
        float u0 = uv.xMin(), u1 = uv.xMax(), v0 = uv.yMin(), v1 = uv.yMax();
        // Any origin other than 1 fills from the left or bottom.
        const bool fromFar = fillOrigin == 1;
        if (fillMethod == FillMethod::Vertical) {
            if (fromFar) {
                // The texture range is cut by the same fraction as the quad, so the picture is
                // cropped and not squeezed. With y from -50 to 50 and amount 0.1 from the top, y0
                // = 50 - 10 = 40.
                y0 = y1 - r.height * amount;
                v0 = v1 - uv.height * amount;
            } else {
                y1 = y0 + r.height * amount;
                v1 = v0 + uv.height * amount;
            }
        } else {
            if (fromFar) {
                x0 = x1 - r.width * amount;
                u0 = u1 - uv.width * amount;
            } else {
                x1 = x0 + r.width * amount;
                u1 = u0 + uv.width * amount;
            }
        }
        quad(x0, y0, x1, y1, u0, v0, u1, v1);
        return;
    }

    const bool hasBorder = sprite && (sprite->border.x > 0 || sprite->border.y > 0 || sprite->border.z > 0 ||
                                      sprite->border.w > 0);
    // A sliced image without a usable border falls through to the single quad at the end.
    if (type == Type::Sliced && hasBorder && sprite->rect.width > 0 && sprite->rect.height > 0) {
        // Borders keep their pixel size (shrunk together when the rectangle is smaller than both of them).
        const Vector4 b = sprite->border;
        // Borders of 8 + 8 in a width of 10 give a scale of 10 / 16 = 0.625, so each takes 5 and
        // the middle column vanishes. The tiny minimum avoids dividing by zero when both borders
        // are 0.
        const float sx = std::min(1.0f, r.width / std::max(b.x + b.z, 1e-6f));
        const float sy = std::min(1.0f, r.height / std::max(b.y + b.w, 1e-6f));
        const float xs[4] = {r.xMin(), r.xMin() + b.x * sx, r.xMax() - b.z * sx, r.xMax()};
        const float ys[4] = {r.yMin(), r.yMin() + b.y * sy, r.yMax() - b.w * sy, r.yMax()};
        // Uses the unscaled borders, so a shrunken border still shows its whole strip of the
        // sprite. In a 32 wide region, a border of 8 takes a quarter of the texture range.
        const float us[4] = {uv.xMin(), uv.xMin() + uv.width * b.x / sprite->rect.width,
                             uv.xMax() - uv.width * b.z / sprite->rect.width, uv.xMax()};
        const float vs[4] = {uv.yMin(), uv.yMin() + uv.height * b.y / sprite->rect.height,
                             uv.yMax() - uv.height * b.w / sprite->rect.height, uv.yMax()};
        // Goes row by row from the lower left. Cells with no width or height are skipped, so fewer
        // than nine quads may come out.
        for (int iy = 0; iy < 3; ++iy)
            for (int ix = 0; ix < 3; ++ix)
                if (xs[ix + 1] > xs[ix] && ys[iy + 1] > ys[iy])
                    quad(xs[ix], ys[iy], xs[ix + 1], ys[iy + 1], us[ix], vs[iy], us[ix + 1], vs[iy + 1]);
        return;
    }

    quad(r.xMin(), r.yMin(), r.xMax(), r.yMax(), uv.xMin(), uv.yMin(), uv.xMax(), uv.yMax());
}

}  // namespace Engine
