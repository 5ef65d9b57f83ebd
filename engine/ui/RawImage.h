// A texture drawn straight into a widget rectangle (camera views, downloaded thumbnails), with a region of it.
#pragma once

#include "engine/assets/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

#include <memory>

namespace Engine {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    // The part of the texture shown, in texture coordinates.
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    HALVORN_REFLECT_DERIVED(RawImage, Graphic, texture, uvRect)

protected:
    void PopulateMesh(UIMesh& mesh) const override;
};

}  // namespace Engine
