// Render texture sizes.
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"

#include <string>

namespace Engine {

namespace {
// Creates and resizes render textures within fixed size limits. Both paths check the size before
// changing anything, so a refused call leaves an existing texture as it was.
constexpr int kMaxSize = 16384;
bool SizeOk(int w, int h, const char* what) {
    if (w >= 1 && h >= 1 && w <= kMaxSize && h <= kMaxSize) return true;
    Debug::LogError(std::string(what) + ": refused " + std::to_string(w) + " x " + std::to_string(h) +
                    ", a render texture is 1 to 16384 pixels each way");
    return false;
}
}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits) {
    if (!SizeOk(width, height, "RenderTexture::Create")) return nullptr;
    auto t = std::make_shared<RenderTexture>();
    t->width = width;
    t->height = height;
    // An odd depth is corrected, not refused: 32 logs a warning and becomes 24.
    if (depthBits != 0 && depthBits != 16 && depthBits != 24) {
        Debug::LogWarning("RenderTexture::Create: depth " + std::to_string(depthBits) + " bits is not 0, 16 or 24; using 24");
        depthBits = 24;
    }
    t->depth = depthBits;
    return t;
}

bool RenderTexture::Resize(int w, int h) {
    if (!SizeOk(w, h, "RenderTexture::Resize")) return false;
    // An equal size keeps the pixels and the version, so backends do not rebuild for nothing.
    if (w == width && h == height) return true;
    width = w;
    height = h;
    // Pixels read back earlier no longer fit the new size.
    pixels.clear();
    ++version_;
    return true;
}

}  // namespace Engine
