// Draws a sprite as a flat picture in its entity's XY plane, facing along +Z, seen from both sides (damage marks
// on armour, signs). Its size is the sprite's pixel size at 100 pixels a metre, times the entity's scale.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/ui/Sprite.h"

#include <array>
#include <memory>

namespace Engine {

class SpriteRenderer : public Renderer {
public:
    // Pixels of the sprite that make one metre at scale 1.
    static constexpr float kPixelsPerUnit = 100.0f;

    std::shared_ptr<Sprite> sprite;
    // Multiplies the sprite's colours; its alpha fades the picture.
    Color color = Color::White();

    HALVORN_REFLECT_DERIVED(SpriteRenderer, Renderer, sprite, color)

    SpriteRenderer() : Renderer(Kind::Sprite) {}

    // The picture's four corners in world space (bottom left, top left, top right, bottom right), empty size
    // without a sprite.
    std::array<Vector3, 4> WorldCorners() const;
    // The part of the sprite's texture shown, as fractions: x, y of the bottom left, width, height.
    Rect uvRect() const;
    Bounds bounds() const override;
};

}  // namespace Engine
