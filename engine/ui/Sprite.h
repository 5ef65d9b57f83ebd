// A picture for widgets: a region of a texture with a pivot and, for nine-slice drawing, the widths of its borders.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/Texture.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

#include <memory>
#include <string>

namespace Engine {

class Sprite : public Asset {
public:
    std::shared_ptr<Texture> texture;
    // In texture pixels, origin at the bottom left of the texture.
    Rect rect;
    // Fractions of rect.
    Vector2 pivot{0.5f, 0.5f};
    // Border widths in pixels for sliced drawing: left, bottom, right, top.
    Vector4 border{0.0f};

    std::string TypeName() const override { return "Sprite"; }

    // The whole texture (or the given region of it) as a sprite named after the texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                          const Vector2& pivot = Vector2(0.5f));
};

}  // namespace Engine
