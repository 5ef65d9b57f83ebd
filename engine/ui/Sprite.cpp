// Sprites made from textures.
#include "engine/ui/Sprite.h"

#include "engine/core/Log.h"

namespace Engine {

// Builds a sprite from a texture and a pixel region of it. The short form measures the whole
// texture and hands over to the long form, which checks the region and copies the texture's name.
// Bad input is logged rather than refused, so callers get a sprite object even without a texture.
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    // The size has to be read before the move below, which leaves the local pointer empty.
    const Rect whole(0.0f, 0.0f, texture ? static_cast<float>(texture->width) : 0.0f,
                     texture ? static_cast<float>(texture->height) : 0.0f);
    return Create(std::move(texture), whole);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& rect, const Vector2& pivot) {
    auto s = std::make_shared<Sprite>();
    if (!texture) {
        Debug::LogWarning("Sprite::Create: no texture given; the sprite draws as a plain rectangle");
    } else {
        s->name = texture->name;
        const Rect whole(0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height));
        // Touching the edge is allowed: in a texture 64 wide, a region from 54 to 64 passes, while
        // one from 60 to 70 is replaced by the whole texture.
        if (rect.width < 0.0f || rect.height < 0.0f || rect.xMin() < 0.0f || rect.yMin() < 0.0f ||
            rect.xMax() > whole.xMax() || rect.yMax() > whole.yMax()) {
            Debug::LogWarning("Sprite::Create: region lies outside texture '" + texture->name +
                              "'; using the whole texture");
            s->rect = whole;
        } else {
            s->rect = rect;
        }
    }
    // Moved last because the name and size above are read through this pointer.
    s->texture = std::move(texture);
    s->pivot = pivot;
    return s;
}

}  // namespace Engine
