// The dedicated server's renderer, which keeps nothing of a frame.
#include "apps/halvorn-server/ServerRenderer.h"

#include "engine/core/Math.h"
#include "engine/render/RenderTexture.h"

#include <cstdint>

namespace Halvorn {

namespace {
// Fills a texture that will be read back with the camera's background colour and ignores other
// views. Byte clamps a channel to 0..1 and rounds it to the nearest of 0..255: 0.5 gives 127.5 +
// 0.5, which is stored as 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(Engine::Math::Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

void ServerRenderer::RenderView(const Engine::CameraView& view) {
    Engine::RenderTexture* target = view.target;
    if (!view.readBack || !target || target->width <= 0 || target->height <= 0) return;
    const std::uint8_t rgba[4] = {Byte(view.background.r), Byte(view.background.g), Byte(view.background.b), 255};
    // Four bytes a pixel; widening before the multiplication keeps a large width times height from
    // overflowing int.
    target->pixels.resize(static_cast<std::size_t>(target->width) * static_cast<std::size_t>(target->height) * 4);
    for (std::size_t i = 0; i < target->pixels.size(); i += 4)
        for (int c = 0; c < 4; ++c) target->pixels[i + c] = rgba[c];
}

}  // namespace Halvorn
