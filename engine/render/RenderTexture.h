// A texture a camera draws into instead of the screen (mirrors, minimaps, picture-in-picture sights). Its pixels
// are read back only when asked, because that stalls the graphics card.
#pragma once

#include "engine/assets/Texture.h"

#include <memory>

namespace Engine {

class RenderTexture : public Texture {
public:
    // Bits of the depth buffer: 0, 16 or 24.
    int depth = 24;

    std::string TypeName() const override { return "RenderTexture"; }

    // A texture of at least one pixel each way; sizes outside 1..16384 are refused with an error (null).
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 24);

    // Changes the size; the backend makes its target again at the next draw. Bad sizes are refused.
    bool Resize(int width, int height);
    // Counts size changes, so backends know when to rebuild their copy.
    unsigned version() const { return version_; }

private:
    unsigned version_ = 0;
};

}  // namespace Engine
