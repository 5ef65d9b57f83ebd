// A sprite (or a plain coloured rectangle) in a widget rectangle: stretched whole, nine-sliced by the sprite's
// borders, or filled part way for bars and gauges.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <memory>

namespace Engine {

class Image : public Graphic {
public:
    // The values are stored in content files.
    enum class Type { Simple = 0, Sliced = 1, Filled = 2 };
    enum class FillMethod { Horizontal = 0, Vertical = 1 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // 0 fills from the left (or bottom), 1 from the right (or top).
    int fillOrigin = 0;

    HALVORN_REFLECT_DERIVED(Image, Graphic, sprite, type, fillMethod, fillOrigin, HALVORN_FIELD_AS("fillAmount", fillAmount_))

    // Fraction shown by a filled image, kept in [0, 1]; a value that is not a number is refused with a warning.
    float fillAmount() const { return Math::Clamp01(fillAmount_); }
    void SetFillAmount(float amount);

protected:
    void PopulateMesh(UIMesh& mesh) const override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace Engine
