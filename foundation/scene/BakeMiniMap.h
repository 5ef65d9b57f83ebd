// Authoring tool on a map scene: renders a top-down picture of the map for its minimap. Run by hand while
// making a map; the game itself never calls it.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <functional>
#include <string>

namespace Halvorn::Core {

class BakeMiniMap : public Engine::Component {
public:
    Engine::Vector2 center{0.0f, 0.0f};
    // Width and height of the picture in pixels.
    Engine::Vector2 size{0.0f, 0.0f};
    // The camera that looks down on the map.
    Engine::Ref<Engine::Entity> renderCamera;

    HALVORN_REFLECT(BakeMiniMap, center, size, renderCamera)

    // Renders renderCamera once into a width x height target (32-bit depth, 8-bit RGBA) and writes it as PNG to
    // "Others/Renderering/{scene}.png" under the working folder. Returns the path written, or "" (logged).
    std::string Bake() const;

    // Renders a camera into an off-screen target and gives the PNG bytes ("" with the reason in error when it
    // cannot). Start-up installs it: the window's renderer draws the camera, a headless run says it cannot.
    using RenderToPng = std::function<std::string(Engine::Entity& camera, int width, int height, std::string& error)>;
    static RenderToPng renderToPng;
};

}  // namespace Halvorn::Core
