// A picture decoded to RGBA8 pixels: vehicle images, decals, thumbnails, material textures.
#pragma once

#include "engine/assets/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The largest picture the game decodes. Pictures come from mods, decal folders and downloads, so their
// header is checked against these before any pixel memory is taken.
struct TextureLimits {
    int maxWidth = 16384;
    int maxHeight = 16384;
    // width * height; the default keeps one decoded picture at 256 MiB.
    std::int64_t maxPixels = std::int64_t(64) << 20;

    static TextureLimits Current();
    static void Set(const TextureLimits& limits);
    // Back to the defaults above.
    static void Reset();
};

class Texture : public Asset {
public:
    int width = 0;
    int height = 0;
    // width * height * 4 bytes, rows from the top of the picture down, as they are stored in the file.
    std::vector<std::uint8_t> pixels;

    std::string TypeName() const override { return "Texture"; }

    // Decodes PNG or JPEG bytes (bundle entries, decal files, downloaded thumbnails). On failure returns null
    // and says why in error; it never logs, so it can run on a loader thread.
    static std::shared_ptr<Texture> FromImageBytes(std::string_view bytes, std::string& error);
};

}  // namespace Engine
