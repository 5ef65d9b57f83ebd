// Writing the minimap picture of the open map.
#include "foundation/scene/BakeMiniMap.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"

#include <cmath>

namespace Halvorn::Core {

// Turns the open scene into a PNG through a replaceable render function, which is empty until
// something installs it. Bake checks the camera, the size and the renderer in that order before it
// touches the disk, and each failure is logged and gives an empty path.
BakeMiniMap::RenderToPng BakeMiniMap::renderToPng;

namespace {
// The scene's name becomes a file name: anything that could leave the folder is replaced.
std::string FileNameOf(const std::string& scene) {
    std::string out;
    // The cast matters where char is signed: the bytes of a non-ASCII letter would be negative,
    // count as below 32 and be replaced. "a/b:c" becomes "a_b_c".
    for (char c : scene) out += (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) ? '_' : c;
    if (out.empty() || out == "." || out == "..") out = "Untitled";
    return out;
}
}  // namespace

std::string BakeMiniMap::Bake() const {
    Engine::Entity* camera = renderCamera.get();
    if (!camera) {
        Engine::Debug::LogError("BakeMiniMap on '" + entity()->name + "': renderCamera is not set");
        return {};
    }
    const float w = std::round(size.x), h = std::round(size.y);
    // Written as a negated "in range" so that NaN, which fails each comparison, is refused before
    // the casts to int. A width of 0.4 rounds to 0 and is refused too.
    if (!(w >= 1.0f && h >= 1.0f && w <= 16384.0f && h <= 16384.0f)) {
        Engine::Debug::LogError("BakeMiniMap on '" + entity()->name + "': size must be 1 to 16384 pixels each way");
        return {};
    }
    if (!renderToPng) {
        Engine::Debug::LogWarning("BakeMiniMap: this build has no renderer; nothing was baked");
        return {};
    }
    std::string why;
    const std::string png = renderToPng(*camera, static_cast<int>(w), static_cast<int>(h), why);
    if (png.empty()) {
        Engine::Debug::LogError("BakeMiniMap: the camera '" + camera->name + "' could not be rendered" +
                                (why.empty() ? std::string() : ": " + why) + "; nothing was baked");
        return {};
    }
    const std::string path = "Others/Renderering/" + FileNameOf(Engine::SceneManager::GetActiveScene()->name()) + ".png";
    Engine::FileSystem::CreateDirectory("Others/Renderering");
    if (!Engine::FileSystem::WriteAllBytes(path, png.data(), png.size())) {
        Engine::Debug::LogError("BakeMiniMap: could not write " + path);
        return {};
    }
    return path;
}

}  // namespace Halvorn::Core
