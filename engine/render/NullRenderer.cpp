// The headless backend's records and flat pictures.
#include "engine/render/NullRenderer.h"

#include "engine/render/DecalProjector.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Screen.h"

#include <cstdint>

namespace Engine {

namespace {
// Turns each camera view into a record of names and counts instead of drawing it. BeginFrame
// empties the records and resets the screen colour, RenderView adds one record per view, and
// CaptureScreen fills a picture with the colour the last clearing screen view left. Views with a
// texture target leave that colour alone.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(Math::Clamp01(v) * 255.0f + 0.5f); }

std::vector<std::uint8_t> Flat(int w, int h, const Color& c) {
    // Both sides are widened before multiplying, so the byte count is not worked out in int.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // Alpha is written as 255 whatever c.a holds.
    const std::uint8_t rgba[4] = {Byte(c.r), Byte(c.g), Byte(c.b), 255};
    for (std::size_t i = 0; i < px.size(); i += 4) std::copy(rgba, rgba + 4, px.begin() + static_cast<std::ptrdiff_t>(i));
    return px;
}
}  // namespace

void NullRenderer::BeginFrame(int, int) {
    views_.clear();
    screenColor_ = Color::Black();
    ++frames_;
}

void NullRenderer::RenderView(const CameraView& v) {
    ViewRecord r;
    r.camera = v.camera ? v.camera->entity()->name : std::string();
    r.toTexture = v.target != nullptr;
    r.clearColor = v.background;
    // Opaque names go in before transparent ones, which gives the list its drawing order.
    for (const MeshDraw& d : v.opaque) r.meshes.push_back(d.renderer->entity()->name);
    for (const MeshDraw& d : v.transparent) r.meshes.push_back(d.renderer->entity()->name);
    r.lines = static_cast<int>(v.lines.size());
    r.particleSystems = static_cast<int>(v.particles.size());
    r.terrains = static_cast<int>(v.terrains.size());
    for (const DecalDraw& d : v.decals) r.decals.push_back(d.projector->entity()->name);
    for (const SpriteRenderer* sp : v.sprites) r.sprites.push_back(sp->entity()->name);
    const bool clears = v.clearFlags == CameraClearFlags::SolidColor || v.clearFlags == CameraClearFlags::Skybox;
    if (v.target) {
        // Without a read-back request the target keeps the pixels it had.
        if (v.readBack && v.target->width > 0 && v.target->height > 0)
            v.target->pixels = Flat(v.target->width, v.target->height, v.background);
    } else if (clears) {
        // A later clearing view replaces the colour of an earlier one.
        screenColor_ = v.background;
    }
    views_.push_back(std::move(r));
}

bool NullRenderer::CaptureScreen(const std::string& path, int superSize, std::string& error) {
    const int w = Screen::width() * superSize, h = Screen::height() * superSize;
    const auto px = Flat(w, h, screenColor_);
    return PngWriter::Write(path, w, h, px.data(), error);
}

}  // namespace Engine
