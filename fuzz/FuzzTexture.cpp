// Pictures (bundle textures, decals, thumbnails): PNG and JPEG bytes into RGBA pixels.
#include "engine/assets/Texture.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool once = [] {
        // Smaller limits than the game's keep each run fast; the checks are the same.
        Engine::TextureLimits::Set({2048, 2048, 2048 * 1024});
        return true;
    }();
    (void)once;
    std::string error;
    auto tex = Engine::Texture::FromImageBytes(Fuzz::Bytes(data, size), error);
    if (tex) {
        if (tex->width <= 0 || tex->height <= 0 ||
            tex->pixels.size() != std::size_t(tex->width) * std::size_t(tex->height) * 4)
            Fuzz::Fail("a decoded picture's pixels do not match its size");
    } else if (error.empty()) {
        Fuzz::Fail("a refused picture gave no reason");
    }
    return 0;
}
